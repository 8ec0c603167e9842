// What the scaled-integer writers (raw binary output and the DENZO
// "corrected image" output) say around their dialogue: the size of the
// region written, and the failures of the output file, on the console
// from the keyboard dialogue or in a warning box from the graphical
// interface.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace talvo {

// "INFO: Data region is NX * NY pixels" on the console.
void report_output_region(int32_t nx, int32_t ny);

// One failure, in the words of the console or of the warning box.
void scaled_output_warning(bool graphical, std::string_view console_text, std::string_view box_text,
                           int32_t& status);

// The output file's path translated. A name that cannot be translated is
// named, as the what ("binary file"), with the reason, and the
// translation's code given back in return_code; false then.
bool scaled_output_path(bool graphical, std::string_view what, std::string_view file_name, std::string& path,
                        int32_t& return_code, int32_t& status);

}  // namespace talvo
