// Choosers of a fixed list for two kinds of form variable: the scan type of
// an integration and the data type of a binary data file. Each draws a
// small menu over the interface region with the buttons "?" and "HELP" and
// waits until one of its four types is chosen; there is no cancel.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talvo {
// Scan-type codes of the form's scan-type variables.
inline constexpr int32_t GS_SCAN_RADIAL = 0;
inline constexpr int32_t GS_SCAN_2THETA = 1;
inline constexpr int32_t GS_SCAN_Q = 2;
inline constexpr int32_t GS_SCAN_D = 3;
}  // namespace talvo

// The chosen scan-type code into scan_type, unchanged when nothing was
// chosen. The prompt is the menu's title once it is drawn again; the info
// lines are shown by "HELP". The gui and error arguments are not read.
void GS_INP_SCANTYPE(bool gui, std::string_view prompt, int32_t num_info, const std::vector<std::string>& info,
                     int32_t num_error, const std::vector<std::string>& error, int32_t& scan_type,
                     int32_t& status);
// The chosen data-type item text, blank-padded to the width of data_type
// (at least the item's 20 characters), unchanged when nothing was chosen.
void GS_INP_DATATYPE(bool gui, std::string_view prompt, int32_t num_info, const std::vector<std::string>& info,
                     int32_t num_error, const std::vector<std::string>& error, std::string& data_type,
                     int32_t& status);
