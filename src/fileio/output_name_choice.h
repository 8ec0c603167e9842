// The choice of an output file in the graphical interface: the proposed name
// is offered with a yes/no question in the graphics window, and on "NO" the
// file selection lets the user choose another.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talvo {

// prompt_start is put before the name in the question ("USE " or
// "USE:  "); format_line is the help line that names the format; titles and
// info are the file selection's prompt and information lines. True with the
// name to write to; false when the selection was cancelled (status good) or
// the question ended with a bad status (the user escape included).
bool choose_output_name(std::string_view prompt_start, std::string_view format_line,
                        const std::vector<std::string>& titles, const std::vector<std::string>& info,
                        std::string& name, int32_t& status);

}  // namespace talvo
