// The "SAXS / GISAXS" interface: input of small-angle images, beam centre,
// calibrant, integration, cake, projection of a strip to a scan, meridian
// modulation, transforms of q scans, and display, printing and output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/input_options.h"

// Works on the current and memory records (record pointers). Returns on
// "EXIT" (status good) or with the bad status of a command other than the
// user escape. file_name is the current file name.
void TVO_GUI_SAXS(const talvo::INPUT_OPTIONS_BLOCK& input_options, std::string& file_name, int32_t& status);

namespace talvo {
// The menu items and help lines with item 23 as the remember flag sets it.
std::vector<std::string> saxs_items(bool offer_forget);
std::vector<std::string> saxs_help(bool offer_forget);
}  // namespace talvo
