/*
 * Turns the outcome of the record checks into a yes or no for an operation. A failure leaves
 * TVO_BASE plus a code in the status, recorded with the caller's position, so an operation only
 * has to return on false.
 */
#include "imageops/record_guards.h"

#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"

namespace talvo {

bool records_checked(const IMAGE_RECORD& current, const IMAGE_RECORD* memory, std::string_view position,
                     int32_t& status) {
  if (memory != nullptr)
    IO_IMAGE_CROSSCHECK(current, *memory, status);
  else
    IO_IMAGE_CHECK(current, status);
  if (status != STATUS_GOOD) {
    status_fail(status, TVO_BASE + IO_STATUS_ERRNUM(status), position);
    return false;
  }
  // Code 1 covers either record, so the status alone does not tell which one is too small.
  if (!holds_arrays(current) || (memory != nullptr && !holds_arrays(*memory))) {
    status_fail(status, TVO_BASE + 1, position);
    return false;
  }
  // The record checks compare the start of the region with its end only;
  // an element loop starting before element 1 would read outside the arrays.
  if (current.roi.x_start < 1 || current.roi.y_start < 1) {
    // The message gets its own status, so a failed write cannot change the one recorded next.
    int32_t ignore = STATUS_GOOD;
    if (current.roi.x_start < 1) {
      IO_WRITE("x_start = " + format_i(current.roi.x_start, 10), ignore);
      status_fail(status, TVO_BASE + 5, position);
    } else {
      IO_WRITE("y_start = " + format_i(current.roi.y_start, 10), ignore);
      status_fail(status, TVO_BASE + 6, position);
    }
    return false;
  }
  return true;
}

bool dimensions_checked(const IMAGE_RECORD& image, std::string_view position, int32_t& status) {
  IO_IMAGE_DIMCHECK(image, status);
  // Left without the base here, since the last status_fail adds it: 1 becomes TVO_BASE + 1.
  if (status == STATUS_GOOD && !holds_arrays(image)) status = 1;
  if (status == STATUS_GOOD) return true;
  status_fail(status, TVO_BASE + status, position);
  return false;
}

const uint8_t* applied_mask(const IMAGE_RECORD& image, std::vector<uint8_t>& scratch) {
  // The result points into the image or the scratch vector, and resizing its owner invalidates it.
  if (image.mask_defined && image.mask.size() == image.data.size()) return image.mask.data();
  scratch.assign(image.data.size(), 0);
  return scratch.data();
}

}  // namespace talvo
