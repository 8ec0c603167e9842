// Replacing a text file safely: the lines are written under a temporary name
// in the file's folder and renamed over the file only when every line
// reached the disk, so a failed write never leaves a damaged file behind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace talvo {

enum class replace_result { written, not_opened, not_written };

// Writes the lines through the text unit to a temporary file beside
// target_path (a translated path) and renames it over target_path.
// open_code is the open's return code. On not_written the temporary file
// is removed and the target is as it was.
replace_result replace_text_file(int unit, const std::string& target_path, const std::vector<std::string>& lines,
                                 int& open_code, int32_t& status);

}  // namespace talvo
