// The scan that the one-dimensional writers take from the current data: one
// row or one column of the region of interest with its axis values, the
// user's choice of it, and the values each writer keeps for the run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/records.h"

namespace talvo {

// Row or column to write, as kept by one writer between its calls.
struct scan_choice {
  bool rows = true;
  int32_t row = 1;
  int32_t column = 1;
};

// The positions and values of one scan, and its variances when the record
// keeps them.
struct scan_points {
  std::vector<float> positions;
  std::vector<float> values;
  std::vector<float> variances;
};

// The record check of the scan writers: IO_IMAGE_CHECK, and arrays that hold
// the record's dimensions. A failure sets base + class and records the
// position; true when the writer must stop.
bool scan_record_fails(const IMAGE_RECORD& data, int32_t base, int32_t& status, std::string_view position);

// Fits a kept choice to the region: a region one column wide writes a
// column, one row high a row (when follow_shape is true); a row or column
// outside the region restarts at its first.
void fit_scan_choice(const REGION_RECORD& roi, bool follow_shape, scan_choice& choice);

// The keyboard questions "OUTPUT ROWS" and the row or column number. The
// answers are not tested: a user escape keeps the kept values and the status
// comes back good, so that the file is still written.
void ask_scan_choice(const REGION_RECORD& roi, scan_choice& choice, int32_t& status);

// The graphical form of the output name and the scan (FIO_INP_1DOUT); false
// with return code 1 and a good status when the user leaves it.
bool scan_form(const REGION_RECORD& roi, scan_choice& choice, std::string& output_name, int32_t& return_code,
               int32_t& status);

// The scan of the chosen row or column (the choice must lie in the region).
scan_points take_scan(const IMAGE_RECORD& data, const scan_choice& choice);

// (last - first) / (points - 1); 0 for a scan of one point.
float scan_step(const scan_points& scan);

// The next call offers the next row or column.
void advance_scan_choice(scan_choice& choice);

// Writes one line to a text unit exactly as given (trailing blanks and empty
// lines kept); false when the bytes did not reach the file.
bool write_text_line(int unit, std::string_view text);

// Ends a text output on the unit whose lines did not all reach the file:
// the failed write's message, and the status base + 1010 at the writer's
// position.
void text_output_lost(int unit, int32_t base, int32_t& status, std::string_view position);

// A user escape or the end of the input at a file question ends a writer
// quietly: the status comes back good.
void escape_ends_quietly(int32_t& status);

}  // namespace talvo
