/*
 * Fits format writers with differing argument lists to one call shape, so that a menu can start
 * any of them through a table row. Each row joins a choice's name, its help line and a small
 * function that unpacks output_call for the real writer. The keyboard and graphical menus have
 * separate tables but share many of these functions, which pass c.graphical on where the writer
 * takes it. Some rows write no file: they show help, give a warning or switch the header file flag
 * in the shared fileio state, which later binary output reads.
 */
#include <algorithm>
#include <iterator>

#include "graphics/system/widgets/message_boxes.h"
#include "dialogue/messages.h"
#include "dialogue/strings.h"
#include "fileio/commands/format_table.h"
#include "fileio/commands/output_command.h"
#include "fileio/detector/binary_output.h"
#include "fileio/detector/bsl_format.h"
#include "fileio/detector/cbf_image.h"
#include "fileio/detector/mar_style_output.h"
#include "fileio/detector/tiff_output.h"
#include "fileio/detector/vasko_format.h"
#include "fileio/fileio_state.h"
#include "fileio/native/compressed_data.h"
#include "fileio/native/huffman_output.h"
#include "fileio/native/native_format.h"
#include "fileio/text/ascii_2d.h"
#include "fileio/text/curvo.h"
#include "fileio/text/fullprof_output.h"
#include "fileio/text/gsas_output.h"
#include "fileio/text/powder_cif.h"
#include "fileio/text/text_scan_output.h"

namespace talvo {

namespace {

// Binary output asks for its header file only from the keyboard menu, where
// HEADER FILES and NO HEADER FILES choose it.
bool header_files(const output_call& c) { return c.graphical || fileio_state().header_files; }

// The writer gets result and status from the call itself, so its codes reach whoever built the
// call without a step here.
void write_native(output_call& c) {
  FIO_OUT_TALVO(c.graphical, c.file_name, c.data, c.experiment, c.result, c.status);
}
// This writer and the next take neither a file name nor a result. The call's result keeps the
// value its creator gave it, and a failure can show in status alone.
void write_3cam(output_call& c) { FIO_OUT_3CAM(c.data, c.status); }
void write_mca(output_call& c) { FIO_OUT_MCA(c.data, c.status); }
void write_2d_ascii(output_call& c) {
  FIO_OUT_2DASCII(c.graphical, c.file_name, c.data, c.experiment, c.result, c.status);
}
// The 2 and the 4 in these two functions are the one difference between them; the keyboard table
// gives the 4 to its 4-BYTE INTEGERS choice. Both take the header decision from header_files,
// which is true for a graphical call whatever the flag says.
void write_binary_2(output_call& c) {
  FIO_OUT_BINARY(c.graphical, c.file_name, c.data, c.experiment, header_files(c), 2, c.result, c.status);
}
void write_binary_4(output_call& c) {
  FIO_OUT_BINARY(c.graphical, c.file_name, c.data, c.experiment, header_files(c), 4, c.result, c.status);
}
void write_bsl(output_call& c) { FIO_OUT_BSL(c.graphical, c.file_name, c.data, c.result, c.status); }
// The number after c.graphical selects the kind of values, 1 for the integers choice and 0 for the
// reals. The current file name is not passed to this writer.
void write_cbf_integers(output_call& c) { FIO_OUT_CBF(c.graphical, 1, c.data, c.experiment, c.result, c.status); }
void write_cbf_reals(output_call& c) { FIO_OUT_CBF(c.graphical, 0, c.data, c.experiment, c.result, c.status); }
// Takes name_given and output_name as well as the current file name, so the caller's own output
// name reaches the writer.
void write_curvo(output_call& c) {
  FIO_OUT_CURVO(c.graphical, c.file_name, c.name_given, c.data, c.experiment, c.output_name, c.result, c.status);
}
// Has no graphical argument to pass on, and stands in the graphical table alone.
void write_multi_curvo(output_call& c) {
  FIO_OUT_MULTICURVO(c.file_name, c.data, c.experiment, c.output_name, c.result, c.status);
}
void write_gsas(output_call& c) {
  FIO_OUT_GSAS(c.graphical, c.file_name, c.name_given, c.data, c.output_name, c.result, c.status);
}
void write_fullprof(output_call& c) {
  FIO_OUT_FULLPROF(c.graphical, c.file_name, c.name_given, c.data, c.output_name, c.result, c.status);
}
void write_powder_cif(output_call& c) {
  FIO_OUT_POWDERCIF(c.graphical, c.file_name, c.name_given, c.data, c.output_name, c.result, c.status);
}
void write_spread(output_call& c) {
  FIO_OUT_SPREAD(c.graphical, c.file_name, c.name_given, c.data, c.output_name, c.result, c.status);
}
void write_vasko(output_call& c) {
  FIO_OUT_VASKO(c.graphical, c.file_name, c.data, c.experiment, c.output_name, c.result, c.status);
}
void write_denzo(output_call& c) { FIO_OUT_MAR(c.graphical, c.file_name, c.data, c.result, c.status); }

// The writer has no result argument, so a failure of TIFF output is told by status and not by the
// call's result. The data type is 8 or 16 for integer pixels of that many bits, and -32 for 4-byte
// floating point, where the minus sign sets the reals apart.
void write_tiff(output_call& c, int32_t data_type) {
  FIO_OUT_TIFF(c.graphical, c.file_name, c.data, c.experiment, data_type, c.status);
}
void write_tiff_8(output_call& c) { write_tiff(c, 8); }
void write_tiff_16(output_call& c) { write_tiff(c, 16); }
void write_tiff_floats(output_call& c) {
  // Said before the writer is called, so the note appears even if the output then fails.
  say("NOTE: Support for floating point image data is not part of \"baseline ");
  say("      TIFF\", many programs may input this data incorrectly !");
  write_tiff(c, -32);
}

// Leaves result and status as they were, so to the caller this choice looks like one that ended
// without error.
void cbf_not_available(output_call&) { say("WARNING: NOT PRESENTLY AVAILABLE"); }
// Writes nothing by itself. The flag stays set for later calls: after HEADER FILES, a keyboard
// BINARY choice finds header_files true, until NO HEADER FILES clears it.
void with_header_files(output_call&) { fileio_state().header_files = true; }
void without_header_files(output_call&) { fileio_state().header_files = false; }
void compressed_data(output_call& c) { FIO_OUT_CDD(c.data, c.status); }
void huffman(output_call& c) { FIO_OUT_HUFFMAN(c.graphical, c.file_name, c.data, c.result, c.status); }
// The help lines of the graphical output menu, in a message box.
void message_box(output_call& c) {
  std::vector<std::string> lines;
  // Built from the table at the time of the call, so a row added to the graphical menu appears in
  // this help without a change here.
  for (const output_format& f : graphical_output_formats()) lines.emplace_back(f.help);
  GS_MESSAGE(lines, c.status);
}
void show_help(output_call& c) { FIO_HELP_LINES_OUTPUT(true, c.status); }
// Empty on purpose of its row: the table needs a function to call, and CANCEL must write nothing.
void cancel(output_call&) {}

// The first text of a row is the name that a choice is matched with, so a changed spelling changes
// what the user must give. The quotes in "VASKO" FORMAT are part of that name. Two names may share
// a function, as BINARY (UNFORMATTED) and DUMP do, and then give the same output.
constexpr output_format kKeyboard[] = {
    {"3CAM", "3CAM: 1-D powder diffraction format for input to CERIUS", write_3cam},
    {"4-BYTE INTEGERS", "4-BYTE INTEGERS: Binary integer*4 output of active data region", write_binary_4},
    {"BINARY (UNFORMATTED)", "BINARY (UNFORMATTED): Simple dump of active data region", write_binary_2},
    {"BSL FORMAT", "BSL FORMAT: Daresbury SAXS format, based on Hamburg format", write_bsl},
    {"CBF", "CBF: Crystallographic Binary Format", cbf_not_available},
    {"CURVO", "CURVO: 1-D row or column output for X/Y graph plotting", write_curvo},
    {"COMPRESSED DIFFRACTION DATA", "COMPRESSED DIFFRACTION DATA: Compacted diffraction data", compressed_data},
    {"DENZO MAR FORMAT", "DENZO MAR FORMAT: Experimental output format for DENZO", write_denzo},
    {"DUMP", "DUMP: (Same as \"BINARY (UNFORMATTED)\"; backwards compatibility)", write_binary_2},
    {"TALVO STANDARD FORMAT", "TALVO STANDARD FORMAT: Self describing readable binary", write_native},
    {"GSAS", "GSAS: GSAS powder diffraction format", write_gsas},
    {"HEADER FILES", "HEADER FILES: Output ASCII header file with \"BINARY\" file", with_header_files},
    {"HUFFMAN", "HUFFMAN: TEST ROUTINE FOR TESTING HUFFMAN CODING", huffman},
    {"\"VASKO\" FORMAT", "\"VASKO\" FORMAT: MDF subset format file", write_vasko},
    {"MCA FORMAT", "MCA FORMAT: ASCII 8 columns per line g10.3 data only", write_mca},
    {"NO HEADER FILES", "NO HEADER FILES: No ASCII header files with \"BINARY\" files", without_header_files},
    {"PowderCIF", "PowderCIF: ASCII CIF output using Powder CIF dictionary", write_powder_cif},
    {"SPREAD SHEET", "SPREAD SHEET: ASCII, one line of ADR in one record", write_spread},
    {"TIFF INTEGERS", "TIFF INTEGERS: Simple 1 or 2-byte output (no compression)", write_tiff_16},
};

// Names differ from those of the keyboard table even for the same writer, such as BINARY here and
// BINARY (UNFORMATTED) there, so a name has to be looked up in the table of its own menu.
// FIO_INP_OUTPUT handles ?, HELP and CANCEL itself and does not return them as a format.
constexpr output_format kGraphical[] = {
    {"CANCEL", "CANCEL: Exit without saving data", cancel},
    {"2-D ASCII", "2-D ASCII: Text output of numbers in ROI in ASCII format", write_2d_ascii},
    {"BINARY", "BINARY: Simple dump of active data region", write_binary_2},
    {"BSL/OTOKO", "BSL/OTOKO: Daresbury BSL / Hamburg OTOKO: KOHALA format", write_bsl},
    {"?", "?: This help text explaining the choices", message_box},
    {"CBF INTEGERS", "CBF INTEGERS: Crystallographic Binary format (converted INTEGERS)", write_cbf_integers},
    {"CBF REALS", "CBF REALS: Crystallographic Binary File format (REAL values)", write_cbf_reals},
    {"CURVO", "CURVO: 1-D row or column output for X/Y graph plotting", write_curvo},
    {"HELP", "HELP: Help text on the output choices", show_help},
    {"DENZO MAR", "DENZO MAR: Experimental output format for DENZO", write_denzo},
    {"TALVO FORMAT", "TALVO FORMAT: Self describing readable binary", write_native},
    {"GSAS", "GSAS: GSAS powder diffraction format", write_gsas},
    {"VASKO", "VASKO: Limited sub-set of MDF", write_vasko},
    {"PowderCIF", "PowderCIF: ASCII CIF output using Powder CIF dictionary", write_powder_cif},
    {"SPREAD SHEET", "SPREAD SHEET: ASCII, one line of ROI in one record", write_spread},
    {"TIFF 8 BIT", "TIFF 8 BIT: TIFF integer pixel storage with 1 byte per pixel", write_tiff_8},
    {"TIFF 16 BIT", "TIFF 16 BIT: TIFF integer pixel storage with 2 bytes per pixel", write_tiff_16},
    {"TIFF FLOATS", "TIFF FLOATS: TIFF storing 4-byte IEEE floating point reals", write_tiff_floats},
    {"FULLPROF", "FULLPROF: FULLPROF powder diffraction format", write_fullprof},
    {"MULTI-CURVO", "MULTI-CURVO: Series of CURVO format files", write_multi_curvo},
};

}  // namespace

// The spans view constant arrays that last for the whole run, so callers may keep them, and
// pointers to their rows, without owning anything.
std::span<const output_format> keyboard_output_formats() { return kKeyboard; }
std::span<const output_format> graphical_output_formats() { return kGraphical; }

// Searches in table order and returns the first row whose name matches under the file name
// comparison, so of two equal names the later could not be reached. The pointer goes into the
// caller's table and is valid as long as that table is; null means no match.
const output_format* find_output_format(std::span<const output_format> table, std::string_view name) {
  const auto row = std::find_if(table.begin(), table.end(),
                                [name](const output_format& f) { return IO_SAMENAME(name, f.name); });
  return row == table.end() ? nullptr : &*row;
}

}  // namespace talvo
