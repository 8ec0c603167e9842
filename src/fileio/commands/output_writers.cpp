/*
 * Sends one output request to the matching format writer, chosen by the text of a menu entry. The
 * keyboard chain compares that text exactly and gives false to the writers that take a leading
 * flag; the graphical chain compares through IO_SAMENAME and gives them true. In both, the return
 * value tells only whether an entry matched, not whether anything was written. The outcome of the
 * writing comes back through result and status, so a caller has to look at those as well.
 */
#include "fileio/commands/output_writers.h"

#include "dialogue/strings.h"
#include "fileio/text/ascii_2d.h"
#include "fileio/detector/binary_output.h"
#include "fileio/detector/bsl_format.h"
#include "fileio/detector/cbf_image.h"
#include "fileio/text/curvo.h"
#include "fileio/text/fullprof_output.h"
#include "fileio/text/gsas_output.h"
#include "fileio/detector/mar_style_output.h"
#include "fileio/text/powder_cif.h"
#include "fileio/text/text_scan_output.h"
#include "fileio/detector/tiff_output.h"
#include "fileio/detector/vasko_format.h"

namespace talvo {

bool write_by_keyboard_choice(const std::string& choice, std::string_view file_name, const IMAGE_RECORD& data,
                              const EXPERIMENT_RECORD& experiment, bool header_files, int32_t& result,
                              int32_t& status) {
  // Needed only because some writers take an output name by reference; what they leave in it is
  // dropped on return, while the graphical function hands it to its caller.
  std::string name;
  // Cleared first because the 3CAM, MCA and TIFF writers are not given result: after them it is
  // still 0, and only status can report a failure.
  result = 0;
  if (choice == "3CAM") {
    FIO_OUT_3CAM(data, status);
  } else if (choice == "4-BYTE INTEGERS") {
    // The same writer serves the next branch; the number tells them apart, 4 here and 2 there.
    FIO_OUT_BINARY(false, file_name, data, experiment, header_files, 4, result, status);
  } else if (choice == "BINARY (UNFORMATTED)" || choice == "DUMP") {
    FIO_OUT_BINARY(false, file_name, data, experiment, header_files, 2, result, status);
  } else if (choice == "CURVO") {
    FIO_OUT_CURVO(false, file_name, false, data, experiment, name, result, status);
  } else if (choice == "GSAS") {
    FIO_OUT_GSAS(false, file_name, false, data, name, result, status);
  } else if (choice == "MCA FORMAT") {
    FIO_OUT_MCA(data, status);
  } else if (choice == "PowderCIF") {
    FIO_OUT_POWDERCIF(false, file_name, false, data, name, result, status);
  } else if (choice == "SPREAD SHEET") {
    FIO_OUT_SPREAD(false, file_name, false, data, name, result, status);
  } else if (choice == "\"VASKO\" FORMAT") {
    // The quotation marks belong to the choice text, so plain VASKO does not match here although
    // it is an item of the graphical menu.
    FIO_OUT_VASKO(false, file_name, data, experiment, name, result, status);
  } else if (choice == "BSL FORMAT") {
    FIO_OUT_BSL(false, file_name, data, result, status);
  } else if (choice == "DENZO MAR FORMAT") {
    FIO_OUT_MAR(false, file_name, data, result, status);
  } else if (choice == "TIFF INTEGERS") {
    int32_t data_type = 16;
    FIO_OUT_TIFF(false, file_name, data, experiment, data_type, status);
  } else {
    // result is 0 and status untouched at this point, so the return value alone shows that nothing
    // was called.
    return false;
  }
  return true;
}

bool write_by_graphical_item(std::string_view item, std::string_view file_name, bool name_given,
                             const IMAGE_RECORD& data, const EXPERIMENT_RECORD& experiment, std::string& output_name,
                             int32_t& result, int32_t& status) {
  result = 0;
  auto is = [item](std::string_view name) { return IO_SAMENAME(item, name); };
  if (is("2-D ASCII")) {
    FIO_OUT_2DASCII(true, file_name, data, experiment, result, status);
  } else if (is("BINARY")) {
    // This function has no header_files parameter, so the flag that the keyboard menu passes on is
    // fixed at true here.
    FIO_OUT_BINARY(true, file_name, data, experiment, true, 2, result, status);
  } else if (is("CBF INTEGERS")) {
    // The second argument separates the two CBF items, 1 for integers and 0 for reals; file_name
    // is not handed on in either case.
    FIO_OUT_CBF(true, 1, data, experiment, result, status);
  } else if (is("CBF REALS")) {
    FIO_OUT_CBF(true, 0, data, experiment, result, status);
  } else if (is("CURVO")) {
    FIO_OUT_CURVO(true, file_name, name_given, data, experiment, output_name, result, status);
  } else if (is("GSAS")) {
    FIO_OUT_GSAS(true, file_name, name_given, data, output_name, result, status);
  } else if (is("FULLPROF")) {
    FIO_OUT_FULLPROF(true, file_name, name_given, data, output_name, result, status);
  } else if (is("PowderCIF")) {
    FIO_OUT_POWDERCIF(true, file_name, name_given, data, output_name, result, status);
  } else if (is("SPREAD SHEET")) {
    FIO_OUT_SPREAD(true, file_name, name_given, data, output_name, result, status);
  } else if (is("VASKO")) {
    FIO_OUT_VASKO(true, file_name, data, experiment, output_name, result, status);
  } else if (is("BSL/OTOKO")) {
    FIO_OUT_BSL(true, file_name, data, result, status);
  } else if (is("DENZO MAR")) {
    FIO_OUT_MAR(true, file_name, data, result, status);
  } else if (is("MULTI-CURVO")) {
    FIO_OUT_MULTICURVO(file_name, data, experiment, output_name, result, status);
  } else if (is("TIFF 8 BIT") || is("TIFF 16 BIT") || is("TIFF FLOATS")) {
    // Gives 8, 16 or -32, the negative value standing for floats. The last case needs no test of
    // its own, since the branch admits just these three names.
    int32_t data_type = is("TIFF 8 BIT") ? 8 : is("TIFF 16 BIT") ? 16 : -32;
    FIO_OUT_TIFF(true, file_name, data, experiment, data_type, status);
  } else {
    return false;
  }
  return true;
}

}  // namespace talvo
