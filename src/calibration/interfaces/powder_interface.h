// The "POWDER DIFFRACTION (2-D)" interface: input and correction of an
// image, beam centre, calibrant and tilt refinement, integration to a scan
// or a cake, and display, printing and output of the result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/input_options.h"

// Works on the current and memory records (record pointers). Returns on
// "EXIT" (status good) or with the bad status of a command other than the
// user escape. file_name is the current file name.
void TVO_GUI_PD(const talvo::INPUT_OPTIONS_BLOCK& input_options, std::string& file_name, int32_t& status);

namespace talvo {
// The menu items in the order of their boxes, and their help lines.
const std::vector<std::string>& powder_items();
const std::vector<std::string>& powder_help();
}  // namespace talvo
