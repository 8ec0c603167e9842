// The forms of the graphical one-dimensional output (the file, row and
// column of a scan; the directory, base name and extension of a numbered
// series of curve files) and the writer of one curve file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/records.h"

// The output file, rows or columns, and the row and column number (limited
// to the region). The values passed in are the form's starting values; a
// cancelled form gives the user escape status and changes nothing.
void FIO_INP_1DOUT(const talvo::REGION_RECORD& region, std::string& file_name, bool& output_rows, int32_t& row,
                   int32_t& column, int32_t& status);

// The directory, base name and extension of a numbered series of curve
// files; a cancelled form gives the user escape status and changes nothing.
void FIO_INP_MCURVO(std::string& directory, std::string& base_name, std::string& extension, int32_t& status);

// Writes elements first to last (counted from 1) of arrays of max elements
// as one CURVO file: title, abscissa label, value label, the count (with
// " Errors" when variances exist), then one line per point in 1PE14.7
// fields. return_code is the open's code (nothing written when it fails).
// Status 180001 for max below 1, 180005 for first and last outside 1 to
// max, 111010 when a line cannot be written (the file is closed).
void FIO_OUT_CVO(int32_t max, int32_t first, int32_t last, const float* x, const float* values,
                 const float* variances, std::string_view title, std::string_view x_label,
                 std::string_view value_label, bool variances_exist, std::string_view file_name,
                 int32_t& return_code, int32_t& status);

namespace talvo {

// The lines FIO_OUT_CVO writes for elements first to last of the arrays
// (the arguments checked by the caller). Touches nothing shared, so any
// thread may make them.
std::vector<std::string> curve_file_lines(int32_t first, int32_t last, const float* x, const float* values,
                                          const float* variances, std::string_view title, std::string_view x_label,
                                          std::string_view value_label, bool variances_exist);

// Writes lines made by curve_file_lines as FIO_OUT_CVO writes its file,
// with its return code and statuses.
void write_curve_file(const std::vector<std::string>& lines, std::string_view file_name, int32_t& return_code,
                      int32_t& status);

}  // namespace talvo
