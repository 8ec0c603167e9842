/*
 * Compares start positions, dimensions and array sizes before an image is drawn.
 */
#include "graphics/lowlevel/image_checks.h"

namespace talvo {

int32_t pg_image_fault(const IMAGE_RECORD& image) {
  if (image.dim.x < 1 || image.roi.x_start < 1) return 5;
  if (image.dim.y < 1 || image.roi.y_start < 1) return 6;
  // Multiplied in 64 bits: 50000 by 50000 elements exceed a 32-bit integer.
  const uint64_t elements = static_cast<uint64_t>(image.dim.x) * static_cast<uint64_t>(image.dim.y);
  if (image.data.size() < elements) return 5;
  if (image.mask_defined && image.mask.size() < elements) return 5;
  return 0;
}

bool pg_region_inside(int32_t x_dim, int32_t y_dim, int32_t x_start, int32_t y_start, int32_t nx, int32_t ny) {
  if (x_dim < 1 || y_dim < 1 || nx < 1 || ny < 1) return false;
  if (x_start < 1 || y_start < 1) return false;
  // Both ends count: start 9 with 2 elements ends at 10.
  return static_cast<int64_t>(x_start) + nx - 1 <= x_dim && static_cast<int64_t>(y_start) + ny - 1 <= y_dim;
}

}  // namespace talvo
