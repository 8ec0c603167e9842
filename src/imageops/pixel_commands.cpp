/*
 * Console commands that change one element of the current image or its region of interest. Each
 * checks the incoming status and its records first, then asks its questions, leaving at the first
 * failed answer. The changes are written only after the last question has succeeded, so an
 * abandoned dialogue leaves the data and the region as they were.
 */
#include "imageops/pixel_commands.h"

#include <algorithm>

#include "dialogue/console/messages.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "imageops/imageops_state.h"
#include "imageops/record_guards.h"

using namespace talvo;

void TVO_PIXEL_VALUE(IMAGE_RECORD& current, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_PIXEL_VALUE V0.3 ";
  if (status_bad_on_entry(status, position)) return;
  IO_IMAGE_CHECK(current, status);
  // A record without arrays is given status 1 so that it joins the failure path below and is
  // reported as TVO_BASE + 1.
  if (status == STATUS_GOOD && !holds_arrays(current)) status = 1;
  if (status != STATUS_GOOD) {
    status_fail(status, TVO_BASE + status, position);
    return;
  }
  // The defined size may be 0 (undefined data): no element could be chosen.
  if (current.size.x < 1 || current.size.y < 1) {
    status_fail(status, TVO_BASE + (current.size.x < 1 ? 1 : 2), position);
    return;
  }

  // The element set last is offered again, kept inside the defined data.
  imageops_values& kept = imageops_state();
  int32_t x = std::clamp(kept.pixel_x, 1, current.size.x);
  int32_t y = std::clamp(kept.pixel_y, 1, current.size.y);
  const PromptLines range_error{"Enter integer within given range"};
  IO_INPI(true, 1, current.size.x, true, "X-INDICE OF PIXEL", 1,
          PromptLines{"Enter the X (horizontal) direction indice of the pixel to set"}, 1, range_error, x, status);
  if (status != STATUS_GOOD) return;
  // Each index is kept as soon as it is accepted, so it is offered again even if a later question
  // is abandoned.
  kept.pixel_x = x;
  IO_INPI(true, 1, current.size.y, true, "Y-INDICE OF PIXEL", 1,
          PromptLines{"Enter the Y (vertical) direction indice of the pixel to set"}, 1, range_error, y, status);
  if (status != STATUS_GOOD) return;
  kept.pixel_y = y;
  // The present value is the one offered, so accepting it leaves the element unchanged.
  float value = current.data[current.index(x, y)];
  IO_INPR(false, 0.0f, 0.0f, true, "PIXEL VALUE TO SET", 1, PromptLines{"Enter value for the pixel to set"}, 1,
          PromptLines{"Enter real number"}, value, status);
  if (status != STATUS_GOOD) return;
  current.data[current.index(x, y)] = value;
}

void TVO_PIXELREGION(const DIM_RECORD& dim, const DIM_RECORD& size, REGION_RECORD& region, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_PIXELREGION V0.3 ";
  if (status_bad_on_entry(status, position)) return;
  IO_REGION_CHECK(dim, region, status);
  if (status == STATUS_GOOD) IO_SIZE_CHECK(dim, size, status);
  if (status != STATUS_GOOD) {
    status_fail(status, TVO_BASE + status, position);
    return;
  }

  // The answers collect in a copy, so that a failure part way cannot leave new lower limits beside
  // old upper ones.
  REGION_RECORD work = region;
  const PromptLines range_error{"Enter integer within given range"};
  IO_INPI(true, 1, size.x, true, "X-LOWER LIMIT", 1,
          PromptLines{"Enter integer to define lower X-limit of region of interest"}, 1, range_error, work.x_start,
          status);
  if (status != STATUS_GOOD) return;
  IO_INPI(true, 1, size.y, true, "Y-LOWER LIMIT", 1,
          PromptLines{"Enter integer to define lower Y-limit of region of interest"}, 1, range_error, work.y_start,
          status);
  if (status != STATUS_GOOD) return;
  // The accepted lower limit is the smallest upper limit allowed, so start never exceeds end. A
  // region of one pixel is permitted.
  IO_INPI(true, work.x_start, size.x, true, "X-UPPER LIMIT", 1,
          PromptLines{"Enter integer to define upper X-limit of region of interest"}, 1, range_error, work.x_end,
          status);
  if (status != STATUS_GOOD) return;
  IO_INPI(true, work.y_start, size.y, true, "Y-UPPER LIMIT", 1,
          PromptLines{"Enter integer to define upper Y-limit of region of interest"}, 1, range_error, work.y_end,
          status);
  if (status != STATUS_GOOD) return;
  region = work;
}

void TVO_BLOCKCOPY(bool graphical, const IMAGE_RECORD& current, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_BLOCKCOPY V0.2 ";
  if (status_bad_on_entry(status, position)) return;
  IO_IMAGE_CHECK(current, status);
  if (status != STATUS_GOOD) {
    status_fail(status, TVO_BASE + status, position);
    return;
  }
  IO_WRITE("WARNING: NOT CURRENTLY AVAILABLE", status);
}
