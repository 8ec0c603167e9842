/*
 * Lets the user look through the table of grid holes, remove single holes and write the table to a
 * text file. Viewing and removing walk the grid in row order, each offering the next hole as the
 * default, and both show a hole through the same formatted line. Removal marks a hole as missing
 * in place, so the other holes keep their grid numbers and the saved file still has a line for
 * each grid position.
 */
#include "distortion/grid_peak_tools.h"

#include <string>
#include <vector>

#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "dialogue/files/text_units.h"
#include "distortion/distortion_state.h"

using namespace talvo;

namespace {

constexpr int kPeakFileUnit = 17;
const std::vector<std::string> kPeakToolsRange = {"Value must be within given range"};

// The hole after (column, row) in row order, round to (1, 1).
void advance(const GRID_PEAK_TABLE& t, int32_t& column, int32_t& row) {
  if (++column > t.columns) {
    column = 1;
    if (++row > t.rows) row = 1;
  }
}

}  // namespace

namespace talvo {

std::string grid_hole_line(const GRID_PEAK_TABLE& t, int32_t column, int32_t row) {
  // Tested before any value is read, so the marker of a missing hole is not shown as a position.
  if (!t.found(column, row)) return "INFO: Peak was not found";
  const std::size_t e = t.at(column, row);
  return "INFO: Position/Distortion = " + format_f(t.x[e], 12, 4) + format_f(t.y[e], 12, 4) +
         format_f(t.x_distortion[e], 12, 4) + format_f(t.y_distortion[e], 12, 4);
}

}  // namespace talvo

void TVO_VIEW2DPEAKS(const GRID_PEAK_TABLE& t, int32_t& status) {
  constexpr const char* kPosition = "Subroutine TVO_VIEW2DPEAKS ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (!grid_table_checks(t, status, kPosition)) return;
  // These are the defaults of the first prompts; afterwards advance sets them, so accepting each
  // default steps through the whole grid.
  int32_t column = 1, row = 1;
  for (;;) {
    // Only the column prompt admits 0, which ends this loop and leads on to the output of whole
    // rows or columns.
    IO_INPI(true, 0, t.columns, true, "X-PEAK NUMBER TO VIEW (0 to exit)", 1,
            {"Enter X-peak number to see it's position"}, 1, kPeakToolsRange, column, status);
    if (status != STATUS_GOOD || column == 0) break;
    IO_INPI(true, 1, t.rows, true, "Y-PEAK NUMBER TO VIEW", 1, {"Enter Y-peak number to see it's position"}, 1,
            kPeakToolsRange, row, status);
    if (status != STATUS_GOOD) return;
    IO_WRITE(grid_hole_line(t, column, row), status);
    advance(t, column, row);
  }
  // The loop is left both by the answer 0 and by a failed prompt; this tells them apart.
  if (status != STATUS_GOOD) return;
  bool more = true, by_row = true;
  // Rows and columns have separate counters, so switching between them does not lose the place in
  // either. Like the two answers above, they last only for this call.
  int32_t next_row = 1, next_column = 1;
  for (;;) {
    IO_INPL(false, false, false, true, "OUTPUT VALUES OF ROW OR COLUMN", 1, {"YES for choice of row or column output"},
            1, {"Enter \"YES\" or \"NO\""}, more, status);
    if (status != STATUS_GOOD || !more) return;
    IO_INPL(false, false, false, true, "OUTPUT VALUES OF ROW OF PEAKS", 1, {"YES for grid row, \"NO\" for grid column"},
            1, {"Enter \"YES\" or \"NO\""}, by_row, status);
    if (by_row) {
      IO_INPI(true, 1, t.rows, true, "NUMBER OF ROW", 1, {"Enter number of row to output"}, 1,
              {"Enter integer in given range"}, next_row, status);
      if (status != STATUS_GOOD) return;
      for (int32_t c = 1; c <= t.columns; ++c) IO_WRITE(grid_hole_line(t, c, next_row), status);
      // Moves the default to the next row and from the last back to 1, so that it stays inside the
      // prompt's range.
      if (++next_row > t.rows) next_row = 1;
    } else {
      IO_INPI(true, 1, t.columns, true, "NUMBER OF COLUMN", 1, {"Enter number of column to output"}, 1,
              {"Enter integer in given range"}, next_column, status);
      if (status != STATUS_GOOD) return;
      for (int32_t r = 1; r <= t.rows; ++r) IO_WRITE(grid_hole_line(t, next_column, r), status);
      if (++next_column > t.columns) next_column = 1;
    }
  }
}

void TVO_DESTROYPEAKS(GRID_PEAK_TABLE& t, int32_t& status) {
  constexpr const char* kPosition = "Subroutine TVO_DESTROYPEAKS ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (!grid_table_checks(t, status, kPosition)) return;
  int32_t column = 1, row = 1;
  for (;;) {
    IO_INPI(true, 0, t.columns, true, "X-PEAK NUMBER TO DESTROY (0 to exit)", 1,
            {"Enter X-peak number to see it's position"}, 1, kPeakToolsRange, column, status);
    if (status != STATUS_GOOD || column == 0) return;
    IO_INPI(true, 1, t.rows, true, "Y-PEAK NUMBER TO DESTROY", 1, {"Enter Y-peak number to see it's position"}, 1,
            kPeakToolsRange, row, status);
    if (status != STATUS_GOOD) return;
    if (t.found(column, row)) {
      IO_WRITE(grid_hole_line(t, column, row), status);
      // Set afresh for each hole, so the default is to keep it even straight after another was
      // destroyed.
      bool destroy = false;
      IO_INPL(false, false, false, true, "DESTROY PEAK", 1,
              {"Enter \"YES\" to destroy the peak, \"NO\" to leave it"}, 1, kPeakToolsRange, destroy, status);
      if (status != STATUS_GOOD) return;
      if (destroy) {
        const std::size_t e = t.at(column, row);
        // The marker goes into x alone and y keeps its old value. The former x is lost, so the
        // hole cannot be restored from the table. The zero distortions match what TVO_2DDISTORTION
        // stores for a missing hole.
        t.x[e] = GRID_MISSING;
        t.x_distortion[e] = 0.0f;
        t.y_distortion[e] = 0.0f;
      }
    } else {
      IO_WRITE("INFO: Peak is missing", status);
    }
    // Moves on whether the hole was destroyed, kept or already missing.
    advance(t, column, row);
  }
}

void TVO_SAVE2DPEAKS(const GRID_PEAK_TABLE& t, int32_t& status) {
  constexpr const char* kPosition = "Subroutine TVO_SAVE2DPEAKS ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (!grid_table_checks(t, status, kPosition)) return;
  IO_WRITE("Name of file for peak positions", status);
  // A reference to the stored answer, so the name chosen here is kept for the next time.
  std::string& name = distortion_state().answers.peaks_file;
  int return_code = 0;
  open_text_file(true, "WRITE", kPeakFileUnit, name, "peak positions file", return_code, status);
  // A non-zero return code ends the call even with a good status, and nothing is written.
  if (return_code != 0 || status != STATUS_GOOD) return;
  // Made only once the file is open, and handed to close_text_output at the end.
  text_unit_closer closer(kPeakFileUnit);
  // Lines are written as they are, their closing blanks included.
  unit_write(kPeakFileUnit, "Peaks positions and estimated distortions for a " + format_i(t.columns, 6) + " times " +
                        format_i(t.rows, 6) + " grid",
             true);
  unit_write(kPeakFileUnit, "  X-PEAK   Y_PEAK  X-POSITIONS    Y-POSITIONS   X-DISTORTIONS  Y-DISTORTIONS ", true);
  // The column number changes fastest, and missing holes are written too, with the marker as their
  // X position. A 3 by 2 grid therefore gives six lines below the two heading lines, and a line's
  // place follows from its grid numbers.
  for (int32_t j = 1; j <= t.rows; ++j)
    for (int32_t i = 1; i <= t.columns; ++i) {
      const std::size_t e = t.at(i, j);
      std::string line = format_i(i, 8) + format_i(j, 8) + " ";
      for (float v : {t.x[e], t.y[e], t.x_distortion[e], t.y_distortion[e]}) line += format_e(v, 14, 7, 1) + " ";
      unit_write(kPeakFileUnit, line, true);
    }
  close_text_output(closer, status);
}
