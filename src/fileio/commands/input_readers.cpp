/*
 * Turns the text of a menu choice into a call of the matching format reader and brings the outcome
 * down to one result code, where 0 means that the data record holds the new data. Most branches
 * pass the caller's references straight to the reader; the 1-D text branch works on copies and
 * commits them once the read has succeeded. Some branches also set the overload value, or the file
 * name, after a successful read. The caller has to test the returned bool before result, since an
 * unknown choice also leaves result at 0.
 */
#include "fileio/commands/input_readers.h"

#include <vector>

#include "dialogue/status.h"
#include "fileio/detector/adsc_input.h"
#include "fileio/text/ascii_2d.h"
#include "fileio/detector/binary_input.h"
#include "fileio/detector/bruker_input.h"
#include "fileio/detector/bsl_format.h"
#include "fileio/text/curvo.h"
#include "fileio/detector/dip2000_input.h"
#include "fileio/detector/fuji_input.h"
#include "fileio/detector/gas2d_input.h"
#include "fileio/detector/hamamatsu_input.h"
#include "fileio/detector/mar_input.h"
#include "fileio/detector/princeton_input.h"
#include "fileio/text/text_1d_input.h"
#include "fileio/detector/tiff_input.h"
#include "fileio/detector/vasko_format.h"

namespace talvo {

namespace {

// Value that marks no overload for formats that carry none.
constexpr float kNoOverload = 1.7e38f;

// 1-D free-format text: the values go into the first row and the abscissas
// into the X axis. They are read into copies, so a failed read leaves the
// record as it was.
void read_free_format(IMAGE_RECORD& data, int32_t& result, int32_t& status) {
  // A negative dim.x counts as 0, because the cast to an unsigned type would otherwise turn -1
  // into a huge length.
  const std::size_t n = static_cast<std::size_t>(data.dim.x > 0 ? data.dim.x : 0);
  // Both arrays must hold n elements, as the copies below run to begin() + n. With dim.x 2048 and
  // an X axis of 1024 elements, result becomes 1 before any file is asked for, and status stays as
  // it was.
  if (data.XAXIS.size() < n || data.data.size() < n) {
    result = 1;
    return;
  }
  // The copies start from the record's own values, so elements that the reader leaves alone go
  // back unchanged.
  std::vector<float> x(data.XAXIS.begin(), data.XAXIS.begin() + static_cast<std::ptrdiff_t>(n));
  std::vector<float> y(data.data.begin(), data.data.begin() + static_cast<std::ptrdiff_t>(n));
  int32_t points = data.size.x;
  std::string title = data.title;
  FIO_IN_FREEFORMAT("Enter name of file containing 1-D data", data.dim.x, points, x.data(), y.data(), title, status);
  // A good status with no points is also a failure, so size.x cannot become 0 or negative here.
  if (status != STATUS_GOOD || points < 1) {
    result = 1;
    return;
  }
  // All n elements are copied back, not just the points read. With dim.x 1000 and 200 points, the
  // size becomes 200 by 1 and elements 200 to 999 lie outside the active region.
  std::copy(x.begin(), x.end(), data.XAXIS.begin());
  std::copy(y.begin(), y.end(), data.data.begin());
  data.size.x = points;
  data.size.y = 1;
  data.title = title;
  data.x_axis_label = "X-axis";
  data.y_axis_label = " ";
  data.z_axis_label = "Intensity";
  data.overload_value = kNoOverload;
  result = 0;
}

}  // namespace

// The comparisons are exact, in case and spacing alike. True means that a branch matched, not that
// the file was read: that is told by result and status.
bool read_by_choice(const std::string& choice, const INPUT_OPTIONS_BLOCK& input_options, std::string& file_name,
                    IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment, int32_t& result, int32_t& status) {
  result = 0;
  if (choice == "1-D ASCII FREE FORMAT") {
    read_free_format(data, result, status);
  } else if (choice == "2-D ASCII FREE FORMAT") {
    FIO_IN_2DASCII(false, file_name, result, data, status);
    // Set after a good result only, so a failed read keeps the overload value of the data already
    // in the record.
    if (result == 0) data.overload_value = kNoOverload;
  } else if (choice == "ADSC DETECTOR FORMAT") {
    FIO_IN_ADSC(false, file_name, data, experiment, result, status);
  } else if (choice == "BINARY (UNFORMATTED)") {
    FIO_IN_BINARY(false, true, file_name, result, data, experiment, status);
    // The binary reader asks for its file and keeps the name in the title.
    if (status == STATUS_GOOD && result == 0) file_name = data.title;
  } else if (choice == "BRUKER FORMAT") {
    FIO_IN_BRUKER(false, file_name, data, experiment, result, status);
  } else if (choice == "CURVO FORMAT") {
    FIO_IN_CURVO(false, file_name, data, experiment, result, status);
    if (result == 0) data.overload_value = kNoOverload;
  } else if (choice == "IMAGEQUANT") {
    FIO_IN_IQ(false, true, true, file_name, result, data, status);
  } else if (choice == "TIFF") {
    FIO_IN_IQ(false, false, false, file_name, result, data, status);
    if (result == 0) data.overload_value = kNoOverload;
  } else if (choice == "MAR-PCK FORMAT") {
    FIO_IN_MAR(input_options, false, true, file_name, result, data, experiment, status);
  } else if (choice == "NEW MAR CODE") {
    FIO_IN_MAR(input_options, false, false, file_name, result, data, experiment, status);
  } else if (choice == "PRINCETON CCD FORMAT") {
    FIO_IN_PRINCETON(false, file_name, result, data, status);
  } else if (choice == "HAMAMATSU PHOTONICS") {
    FIO_IN_HAMAMATSU(file_name, data, result, status);
  } else if (choice == "DIP-2000 (MAC SCIENCE)") {
    FIO_IN_DIP2000(data, status);
    // This reader has no result argument, so the code is derived from status: 0 when good,
    // otherwise 1.
    result = status == STATUS_GOOD ? 0 : 1;
  } else if (choice == "FUJI BAS-2000") {
    FIO_IN_BAS2000(file_name, data, experiment, result, status);
  } else if (choice == "VASKO") {
    FIO_IN_VASKO(false, file_name, data, experiment, result, status);
  } else if (choice == "BSL FORMAT") {
    FIO_IN_BSL(false, file_name, result, data, status);
  } else if (choice == "GAS 2-D DETECTOR (MIRN)") {
    FIO_IN_GAS2D(data, result, status);
  } else {
    return false;
  }
  return true;
}

}  // namespace talvo
