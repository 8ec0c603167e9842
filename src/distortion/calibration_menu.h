// The keyboard sub-menu of detector calibration: measures the holes of a
// calibration-grid image, fits the distortion spline to them, keeps it in a
// file, turns it into a look-up table, corrects images for spatial
// distortion and applies the flat-field, linearity and decay corrections.
// It works on the program's current data (input) and memory (output) and
// keeps its grid peak table, spline and look-up table for the whole run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The sub-menu; returns when the user leaves it.
void TVO_CALIBRATION(std::string_view current_file_name, int32_t& status);

// Shows the help text of the sub-menu (when the status is good).
void TVO_CALIBRATION_HELP_TEXT(int32_t& status);

namespace talvo {

// The lines of the help text.
const std::vector<std::string>& calibration_help_lines();

}  // namespace talvo
