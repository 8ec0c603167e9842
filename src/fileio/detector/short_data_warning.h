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
// `held` of the `expected` elements that its header gives (before the last
// of them, for a `held` below 0: a count the decoder does not give); data
// stored without compression are named as data.
std::vector<std::string> short_data_lines(std::string_view file, int64_t held, int64_t expected,
                                          bool compressed = true);

// The lines of the warning for the file that ends inside its compressed
// data, after `held` of the `expected` elements that its header gives.
std::vector<std::string> cut_data_lines(std::string_view file, int64_t held, int64_t expected);

// The lines of the warning for the file that ends inside its binary
// section, after `held` of the `expected` bytes that the section's header
// gives.
std::vector<std::string> cut_section_lines(std::string_view file, int64_t held, int64_t expected);

}  // namespace talvo
