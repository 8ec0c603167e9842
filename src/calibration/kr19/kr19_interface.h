// The "KR19 LVP DATA REDUCTION" interface: input of KR19 polar images (one
// file, or two raw images and a dark current), their conversion to a
// Cartesian image, cake re-binning, calibrant refinement, and the usual
// display, mask, maths, re-binning and output commands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calibration/calibration_state.h"
#include "records/input_options.h"

// Works on the current and memory records (record pointers). Returns on
// "EXIT" (status good) or with the bad status of a command other than the
// user escape. file_name is the current file name.
void TVO_GUI_KR19LVP(const talvo::INPUT_OPTIONS_BLOCK& input_options, std::string& file_name, int32_t& status);

namespace talvo {
// What the interface keeps for the run.
KR19_STATE& kr19_state();

// The menu items in the order of their boxes, and their help lines.
const std::vector<std::string>& kr19_items();
const std::vector<std::string>& kr19_help();

// True unless the file name ends in ".tvo" or ".talvo" (any case): other
// files are taken as KR19 polar images.
bool kr19_polar_file(const std::string& file_name);
}  // namespace talvo
