// The "PRESSURE CALIBRATION" interface: the lines of up to ten calibrant
// cards over a one-dimensional spectrum at a sample pressure that the user
// varies until they match the peaks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/input_options.h"

// Works on the current and memory records (record pointers). Returns on
// "EXIT", or with a good status when the data are not a single spectrum,
// or with the bad status of a command other than the user escape.
void TVO_GUI_PRESSURECAL(const talvo::INPUT_OPTIONS_BLOCK& input_options, std::string& file_name, int32_t& status);

// The help text: in a message box in the fixed-width font when graphical,
// paged on the console otherwise; nothing under a bad status.
void TVO_PRESSURECAL_WELCOME_TEXT(bool graphical, int32_t& status);

// The sample pressure question (GPa, 0 to 100000).
void TVO_INP_PRESSURE(double& pressure, int32_t& status);

namespace talvo {
const std::vector<std::string>& pressure_items();
const std::vector<std::string>& pressure_help();
const std::vector<std::string>& pressure_welcome_text();
// The pressure after "PRESSURE +" and "PRESSURE -", and the baseline after
// "BASELINE +" and "BASELINE -".
double pressure_up(double pressure);
double pressure_down(double pressure);
float baseline_step(float baseline, bool up);
}  // namespace talvo
