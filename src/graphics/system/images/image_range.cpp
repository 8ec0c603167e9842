/*
 * Checks image records before display, settles the intensity range and finds the pixel nearest a
 * coordinate. GS_CAL_ZRANGE is the checked entry to gs_settle_zrange, which itself relies on the
 * caller having passed the record through gs_image_ok.
 */
#include "graphics/system/images/image_range.h"

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/image_checks.h"
#include "maths/arrays/rebin_minmax.h"
#include "maths/fitting/display_range.h"

using namespace talvo;

namespace talvo {

bool gs_image_ok(const IMAGE_RECORD& image, std::string_view position, int32_t& status) {
  // The record's check gets its own status, so that its class can be added to GS_BASE before it
  // reaches the caller's.
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(image, check);
  if (check != STATUS_GOOD) {
    status_fail(status, GS_BASE + check, position);
    return false;
  }
  int32_t fault = pg_image_fault(image);
  // Axis arrays longer than the dimension pass; only shorter ones are refused.
  if (fault == 0 && image.XAXIS.size() < static_cast<std::size_t>(image.dim.x)) fault = 5;
  if (fault == 0 && image.YAXIS.size() < static_cast<std::size_t>(image.dim.y)) fault = 6;
  if (fault != 0) {
    status_fail(status, GS_BASE + fault, position);
    return false;
  }
  return true;
}

bool gs_settle_zrange(const IMAGE_RECORD& image, int32_t block_size, int32_t mode, float& minimum, float& maximum,
                      int32_t& status) {
  // Mode 0 returns at once, so flat data gives equal limits with no widening and no warning.
  switch (mode) {
    case 0:
      MA_REBINMINMAX(image.dim, image.roi, image.data.data(), block_size, block_size, minimum, maximum, status);
      return true;
    case 2:
      MA_REBINMAX(image.dim, image.roi, image.data.data(), block_size, block_size, maximum, status);
      break;
    case 3:
      MA_REBINMIN(image.dim, image.roi, image.data.data(), block_size, block_size, minimum, status);
      break;
    case 4:
      MA_DIFZSCALE(image.dim, image.roi, image.data.data(), minimum, maximum, status);
      break;
    default:
      break;
  }
  // A failed status also gives true; callers must test it themselves.
  if (status != STATUS_GOOD || minimum < maximum) return true;
  // The limit taken from the data stays and the other moves: in mode 2 a given minimum of 500 over
  // a data maximum of 200 becomes -800.
  if (mode == 2) {
    IO_WRITE("WARNING: The maximum data value is less than the user input minimum", status);
    minimum = maximum - 1000.0f;
  } else {
    IO_WRITE("WARNING: The minimum data value is greater than the user input maximum", status);
    maximum = minimum + 1000.0f;
  }
  IO_WRITE("         Z-value (intensity)", status);
  IO_WRITE("         Use \"Z-SCALE\" to change values or scaling mode", status);
  return false;
}

}  // namespace talvo

void GS_CAL_ZRANGE(const IMAGE_RECORD& image, int32_t block_size, int32_t mode, float& minimum, float& maximum,
                   int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_CAL_ZRANGE ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!gs_image_ok(image, POSITION, status)) return;
  gs_settle_zrange(image, block_size, mode, minimum, maximum, status);
}

void GS_CAL_WCTOPIX(int32_t declared_size, int32_t n, const float* axis, float coordinate, int32_t& pixel,
                    int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_CAL_WCTOPIX ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (n < 1 || n > declared_size || axis == nullptr) return status_fail(status, GS_BASE + 5, POSITION);
  // axis[i - 1] is the centre of pixel i.
  if (!(coordinate > axis[0])) {
    pixel = 1;
    return;
  }
  // The walk needs ascending centres and stops at the first one not below the coordinate, or at n.
  // With centres 1, 2, 3 and coordinate 2.4 it stops at 3; 2.4 is under the midpoint 2.5, so pixel
  // 2 results.
  int32_t i = 1;
  while (i < n) {
    ++i;
    if (!(coordinate > axis[i - 1])) break;
  }
  pixel = (i > 1 && coordinate < (axis[i - 1] + axis[i - 2]) * 0.5f) ? i - 1 : i;
}
