// The warning given when an image in a file is larger than the program's
// arrays and only the part that fits is input: what was kept, and how to
// enlarge the arrays to input all of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/records.h"

namespace talvo {

// The lines that tell how to enlarge the arrays to input all of an image of
// width x height pixels; a size within the arrays' asks nothing of its
// dimension.
std::vector<std::string> arrays_enlarged_lines(int64_t width, int64_t height, const DIM_RECORD& arrays);

// The lines of the warning for an image of width x height pixels read into
// arrays of the given dimensions.
std::vector<std::string> image_cut_lines(int64_t width, int64_t height, const DIM_RECORD& arrays);

// Gives the warning when the image does not fit the arrays: in a warning
// box for graphical input, on the console otherwise. Nothing when it fits.
void warn_when_image_cut(bool gui, int64_t width, int64_t height, const DIM_RECORD& arrays);

}  // namespace talvo
