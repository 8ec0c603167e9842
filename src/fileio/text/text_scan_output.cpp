/*
 * Writes the region of interest, or one scan of it, as text in three layouts: one integer per
 * line, fixed-point values packed eight to a line, and one line of exponent values per row. Each
 * writer tests the status and the record, opens its file on the shared text unit, and only then
 * creates the closer for that unit. Lines are written until one fails, and the explicit close is
 * part of the test for success. Defaults such as names, the scan choice and the scaling constant
 * live in the shared fileio state and carry over to the next call.
 */
#include "fileio/text/text_scan_output.h"

#include <cmath>

#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/files/paths.h"
#include "dialogue/console/prompts.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "dialogue/files/text_units.h"
#include "fileio/fileio_state.h"
#include "graphics/system/session/macro_graphics.h"
#include "graphics/system/widgets/value_questions.h"
#include "fileio/text/scan_selection.h"
#include "fileio/text/text_unit.h"
#include "maths/arrays/extremes.h"

namespace {

// Eight fields of width 10 make a full line of 80 characters.
constexpr int kMcaValuesPerLine = 8;

// Ends an output whose line did not reach the file: the message and the
// status tell the user and the caller (the closer then leaves the old file
// as it was).
void write_failed(int32_t& status, std::string_view position) {
  talvo::text_output_lost(talvo::TEXT_FORMAT_UNIT, talvo::FIO_BASE, status, position);
}

// Closes the finished file; a close that loses lines is a failed write.
bool close_text_unit(talvo::text_unit_closer& closer, int32_t& status, std::string_view position) {
  if (closer.close() == talvo::UNIT_OK) return true;
  write_failed(status, position);
  return false;
}

// Asks for the name (default the kept one) and opens the file for writing,
// asking again while the open fails; false when no file opened. what names
// the kind of file in the messages ("MCA file").
bool open_with_prompt(std::string& name, std::string_view what, int& return_code, int32_t& status) {
  IO_WRITE("Enter name of output file ", status);
  talvo::open_text_file(true, "WRITE", talvo::TEXT_FORMAT_UNIT, name, what, return_code, status);
  if (return_code == 0) return true;
  // The status may become good here, but return_code stays nonzero, so the caller can still tell
  // that no file was opened.
  talvo::escape_ends_quietly(status);
  return false;
}

// 1PG12.5: the fixed form with five significant digits where it applies,
// else the exponent form with one digit before the point.
std::string general_value(float value) {
  std::string text = talvo::format_g(value, 12, 5);
  if (text.find('E') != std::string::npos) text = talvo::format_e(value, 12, 5, 1);
  return text;
}

}  // namespace

void FIO_OUT_3CAM(const talvo::IMAGE_RECORD& data, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_OUT_3CAM V0.3";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (talvo::scan_record_fails(data, talvo::TVO_BASE, status, position)) return;
  talvo::scan_output_state_block& kept = talvo::fileio_state().scan_output;
  int code = 0;
  if (!open_with_prompt(kept.three_cam_name, "3CAM file", code, status)) return;
  talvo::text_unit_closer closer(talvo::TEXT_FORMAT_UNIT);

  // The direction is always asked: the shape of the region does not choose.
  talvo::scan_choice& choice = kept.three_cam;
  // The fit must come before the question: it puts the defaults inside the ranges offered, and
  // after an escape the kept row or column is used by take_scan as it stands.
  talvo::fit_scan_choice(data.roi, false, choice);
  talvo::ask_scan_choice(data.roi, choice, status);

  const talvo::scan_points scan = talvo::take_scan(data, choice);
  // Taking the first and last position needs a scan of at least one point.
  const float first = scan.positions.front();
  const float last = scan.positions.back();
  // The chain stops at the first line that fails. The header is the title, an empty line, then
  // first position, last position and mean step in fields of 15.
  bool written =
      talvo::write_text_line(talvo::TEXT_FORMAT_UNIT, talvo::trim_blanks(data.title)) &&
      talvo::write_text_line(talvo::TEXT_FORMAT_UNIT, "") &&
      talvo::write_text_line(talvo::TEXT_FORMAT_UNIT, talvo::format_g(first, 15, 8) + talvo::format_g(last, 15, 8) +
                                                          talvo::format_g(talvo::scan_step(scan), 15, 8));
  // Values are rounded to whole numbers, one per line, so 2.7 is written as 3 and fractions are
  // lost.
  for (std::size_t i = 0; i < scan.values.size() && written; ++i)
    written = talvo::write_text_line(talvo::TEXT_FORMAT_UNIT,
                                     talvo::format_i(talvo::real_to_nearest_int(scan.values[i]), 12));
  if (!written) return write_failed(status, position);
  // The choice moves on only after a close without loss, so a failed output offers the same row or
  // column again.
  if (close_text_unit(closer, status, position)) talvo::advance_scan_choice(choice);
}

void FIO_OUT_MCA(const talvo::IMAGE_RECORD& data, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_OUT_MCA V0.2";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (talvo::scan_record_fails(data, talvo::FIO_BASE, status, position)) return;
  talvo::scan_output_state_block& kept = talvo::fileio_state().scan_output;
  int code = 0;
  if (!open_with_prompt(kept.mca_name, "MCA file", code, status)) return;
  talvo::text_unit_closer closer(talvo::TEXT_FORMAT_UNIT);

  float minimum = 0.0f;
  float maximum = 0.0f;
  // The extremes are taken over the region and shown before the scaling question, so that the user
  // can pick a divisor that suits the field of width 10 with three decimals.
  MA_RMINMAX(data.dim, data.roi, data.data.data(), minimum, maximum, status);
  IO_WRITE("INFO: Minimum data value = " + general_value(minimum), status);
  IO_WRITE("INFO: Maximum data value = " + general_value(maximum), status);

  // A division by zero would write no usable value: zero is asked again. A
  // user escape keeps the previous constant and the file is still written.
  for (;;) {
    // The answer goes to a local value, so neither a zero nor an escape can overwrite the kept
    // constant that the division below uses.
    float scale = kept.mca_scale;
    IO_INPR(false, 0.0f, 0.0f, true, "SCALING (DIVISION) CONSTANT", 1,
            {"Enter scaling value by which all data values will be divided"}, 1, {"Enter real number"}, scale,
            status);
    if (status != talvo::STATUS_GOOD) {
      talvo::escape_ends_quietly(status);
      break;
    }
    if (scale != 0.0f) {
      kept.mca_scale = scale;
      break;
    }
    IO_WRITE("Enter real number", status);
  }

  std::string line;
  int on_line = 0;
  bool written = true;
  for (int32_t y = data.roi.y_start; y <= data.roi.y_end && written; ++y) {
    for (int32_t x = data.roi.x_start; x <= data.roi.x_end && written; ++x) {
      line += talvo::format_f(data.data[data.index(x, y)] / kept.mca_scale, 10, 3);
      // The count runs on across rows, so line breaks do not mark row ends: a region 5 wide and 2
      // high gives one line of 8 values and one of 2.
      if (++on_line == kMcaValuesPerLine) {
        written = talvo::write_text_line(talvo::TEXT_FORMAT_UNIT, line);
        line.clear();
        on_line = 0;
      }
    }
  }
  // Writes the last, partly filled line. When the number of values is a multiple of 8 nothing is
  // left over, and no empty line is added.
  if (written && on_line > 0) written = talvo::write_text_line(talvo::TEXT_FORMAT_UNIT, line);
  if (!written) return write_failed(status, position);
  close_text_unit(closer, status, position);
}

void FIO_OUT_SPREAD(bool graphical, std::string_view input_file_name, bool name_given,
                    const talvo::IMAGE_RECORD& data, std::string& output_file_name, int32_t& return_code,
                    int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_OUT_SPREAD V0.3";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (talvo::scan_record_fails(data, talvo::FIO_BASE, status, position)) return;
  return_code = 0;
  // Held in 64 bits because the size estimate can pass the 32-bit range: 20000 by 20000 values
  // need about 5.2 thousand million bytes.
  const int64_t columns = IO_REGION_NX(data.roi);
  const int64_t rows = IO_REGION_NY(data.roi);
  // Each value takes 12 characters plus a blank or line end, hence 13. The header's 49 characters
  // and its line end make the 50, so 100 columns by 10 rows give 13050 bytes.
  IO_WRITE("INFO: The ASCII file created will be of size " + talvo::format_i(13 * columns * rows + 50, 12) +
               " bytes",
           status);
  IO_WRITE("      (Much more size efficient output options are available.)", status);

  // A reference into the kept state, so the answer given now is the default offered next time.
  bool& confirm = talvo::fileio_state().scan_output.spread_confirm;
  const PromptLines help{"\"YES\" to output data, \"NO\" to quit option"};
  const PromptLines error{"Enter \"YES\" or \"NO\""};
  if (!graphical) {
    IO_INPL(false, false, false, true, "OUTPUT FILE", 1, help, 1, error, confirm, status);
  } else if (!name_given) {
    GS_INPL(false, false, false, true, "OUTPUT FILE", 1, help, 1, error, confirm, status);
  }
  if (status != talvo::STATUS_GOOD) {
    talvo::escape_ends_quietly(status);
    return;
  }
  if (!confirm) return;

  int code = 0;
  if (!graphical) {
    std::string name;
    IO_OUTFILE(2, input_file_name, ".spr", "spread.spr", name, status);
    if (!open_with_prompt(name, "spread sheet file", code, status)) {
      return_code = code;
      return;
    }
    // The name is handed back only once the file is open; a failed open leaves the caller's string
    // as it was.
    output_file_name = name;
  } else {
    if (!name_given) {
      IO_OUTFILE(2, input_file_name, ".spr", "spread.spr", output_file_name, status);
      bool cancelled = false;
      talvo::macro_graphics().GS_FILESELECTION(
          {"SELECT OUTPUT FILE FOR ASCII", "SPREAD SHEET FORMAT"},
          {"Use the file selection tool to select a directory", "and an output file to contain the data, storage in",
           "ASCII format. Normally such a file ends", "with the extension \".asc\" or \".ascii\"."},
          talvo::GS_FILE_OUTPUT, cancelled, output_file_name, status);
      // Leaving the file selection gives return code 1; a plain cancel or escape does so with a
      // good status, while other failures keep theirs.
      if (status != talvo::STATUS_GOOD || cancelled) {
        talvo::escape_ends_quietly(status);
        return_code = 1;
        return;
      }
    }
    talvo::open_text_file(false, "WRITE", talvo::TEXT_FORMAT_UNIT, output_file_name, "spread sheet file", code, status);
    if (code != 0) {
      talvo::escape_ends_quietly(status);
      return_code = code;
      return;
    }
  }
  // Both branches arrive here with the file open on the same unit, so one closer serves the
  // keyboard and the graphical path.
  talvo::text_unit_closer closer(talvo::TEXT_FORMAT_UNIT);

  // The header gives columns, then rows, then the region's first X and Y in full-image
  // coordinates, each in a field of 8, so a reader can place the block in the image.
  bool written = talvo::write_text_line(
      talvo::TEXT_FORMAT_UNIT, talvo::format_i(columns, 8) + talvo::format_i(rows, 8) + " Start pixel = (" +
                                   talvo::format_i(data.roi.x_start, 8) + talvo::format_i(data.roi.y_start, 8) + ")");
  for (int32_t y = data.roi.y_start; y <= data.roi.y_end && written; ++y) {
    std::string line;
    for (int32_t x = data.roi.x_start; x <= data.roi.x_end; ++x) {
      // The blank goes before each value but the first, so no line ends in a separator and
      // neighbouring fields stay apart even when a value fills all 12 characters.
      if (x > data.roi.x_start) line += ' ';
      line += talvo::format_e(data.data[data.index(x, y)], 12, 5, 1);
    }
    written = talvo::write_text_line(talvo::TEXT_FORMAT_UNIT, line);
  }
  // A failed row has already stopped the loop; the return here skips the explicit close, so the
  // output is never reported as finished.
  if (!written) return write_failed(status, position);
  close_text_unit(closer, status, position);
}
