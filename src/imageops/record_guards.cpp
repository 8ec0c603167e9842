#include "imageops/record_guards.h"

#include <string>

#include "dialogue/messages.h"
#include "dialogue/not_yet.h"
#include "dialogue/number_format.h"
#include "dialogue/status.h"
#include "imageops/record_arrays.h"

namespace talvo {

bool image_check_failed(const IMAGE_RECORD& image, int32_t& status, std::string_view position) {
  IO_IMAGE_CHECK(image, status);
  if (status != STATUS_GOOD) {
    status_fail(status, TVO_BASE + status, position);
    return true;
  }
  if (!holds_arrays(image)) {
    status_fail(status, TVO_BASE + 1, position);
    return true;
  }
  // The record check does not look at the start of the region; an element
  // loop starting before element 1 would read outside the arrays.
  if (image.roi.x_start < 1 || image.roi.y_start < 1) {
    int32_t ignore = STATUS_GOOD;
    if (image.roi.x_start < 1) {
      IO_WRITE("x_start = " + format_i(image.roi.x_start, 10), ignore);
      status_fail(status, TVO_BASE + 5, position);
    } else {
      IO_WRITE("y_start = " + format_i(image.roi.y_start, 10), ignore);
      status_fail(status, TVO_BASE + 6, position);
    }
    return true;
  }
  return false;
}

const uint8_t* applied_mask(const IMAGE_RECORD& image, std::vector<uint8_t>& scratch) {
  if (image.mask_defined && image.mask.size() == image.data.size()) return image.mask.data();
  scratch.assign(image.data.size(), 0);
  return scratch.data();
}

void graphical_questions_not_yet(std::string_view routine, std::string_view graphics_routines) {
  TVO_NOT_YET("The graphics-window path of " + std::string(routine) + " (" + std::string(graphics_routines) +
              ", graphics system)");
}

}  // namespace talvo
