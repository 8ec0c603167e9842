// The warning given when the compressed data of an image file end before
// the number of elements that its header gives: the file is damaged, and
// no part of it is taken for the image.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talvo {

// The lines of the warning for the file whose compressed data end after
// `held` of the `expected` elements that its header gives.
std::vector<std::string> short_data_lines(std::string_view file, int64_t held, int64_t expected);

}  // namespace talvo
