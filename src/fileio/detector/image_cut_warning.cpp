/*
 * Builds and gives the warning for an image that is larger than the program arrays.
 * image_cut_lines states what is kept and appends the advice from arrays_enlarged_lines, and
 * warn_when_image_cut sends the result to a warning box or the console.
 */
#include "fileio/detector/image_cut_warning.h"

#include <algorithm>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "graphics/system/session/macro_graphics.h"

namespace talvo {

namespace {

std::string size_text(int64_t x, int64_t y) { return std::to_string(x) + " * " + std::to_string(y); }

}  // namespace

std::vector<std::string> arrays_enlarged_lines(int64_t width, int64_t height, const DIM_RECORD& arrays) {
  // Each dimension is treated alone: a 3000 * 1000 image with 2048 * 2048 arrays gives
  // "-dim3000x2048", so following the advice never shrinks an array.
  const int64_t wanted_x = std::max<int64_t>(width, arrays.x);
  const int64_t wanted_y = std::max<int64_t>(height, arrays.y);
  return {"To input all of it, enlarge the arrays: start the program",
          "with \"-dim" + std::to_string(wanted_x) + "x" + std::to_string(wanted_y) +
              "\" or enter larger sizes in the start-up form",
          "(keyboard interface: \"DIMENSIONS\")."};
}

std::vector<std::string> image_cut_lines(int64_t width, int64_t height, const DIM_RECORD& arrays) {
  // In the same example 2048 * 1000 pixels are kept.
  const int64_t kept_x = std::min<int64_t>(width, arrays.x);
  const int64_t kept_y = std::min<int64_t>(height, arrays.y);
  std::vector<std::string> lines = {"The image (" + size_text(width, height) + " pixels) is bigger than the",
                                    "program arrays (" + size_text(arrays.x, arrays.y) + "): only " +
                                        size_text(kept_x, kept_y) + " pixels are input."};
  for (std::string& line : arrays_enlarged_lines(width, height, arrays)) lines.push_back(std::move(line));
  return lines;
}

void warn_when_image_cut(bool gui, int64_t width, int64_t height, const DIM_RECORD& arrays) {
  // An image of exactly the array size fits.
  if (width <= arrays.x && height <= arrays.y) return;
  const std::vector<std::string> lines = image_cut_lines(width, height, arrays);
  if (gui) {
    // A local status, so trouble in showing the box does not turn a finished input into a failure.
    int32_t status = STATUS_GOOD;
    macro_graphics().GS_FWARNING(lines, status);
    return;
  }
  // Later lines are indented by the nine characters of "WARNING: " to stay aligned.
  for (std::size_t i = 0; i < lines.size(); ++i) say((i == 0 ? "WARNING: " : "         ") + lines[i]);
}

}  // namespace talvo
