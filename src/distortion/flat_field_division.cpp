/*
 * Divides an image by a flat field and then deals with the elements that have no usable divisor.
 * The division comes first and lets a zero divisor pass; the marking step finds those elements
 * again from the flat field itself, so both need the same region.
 */
#include "distortion/flat_field_division.h"

#include <cmath>

#include "dialogue/status.h"
#include "maths/arrays/arithmetic.h"
#include "maths/arrays/region_frame.h"

namespace talvo {

namespace {

// The status of a division that met a zero divisor.
constexpr int32_t kZeroDivisor = MA_BASE + 1003;

std::size_t elements_of(const IMAGE_RECORD& image) {
  return static_cast<std::size_t>(image.dim.x) * static_cast<std::size_t>(image.dim.y);
}

}  // namespace

void divide_by_flat_field(const IMAGE_RECORD& flat, const REGION_RECORD& region, IMAGE_RECORD& data,
                          int32_t& status) {
  MA_RDIVIDE(flat.dim, region, flat.data.data(), data.dim, data.data.data(), status);
  if (status == kZeroDivisor) IO_STATUS_RESET(status);
}

int64_t mark_dead_flat_field(const IMAGE_RECORD& flat, const REGION_RECORD& region, bool make_mask,
                             IMAGE_RECORD& data) {
  const float marker = MA_DIVIDE_BY_ZERO;
  int64_t dead = 0;
  for (int32_t y = region.y_start; y <= region.y_end; ++y)
    for (int32_t x = region.x_start; x <= region.x_end; ++x) {
      if (x < 1 || y < 1 || x > flat.dim.x || y > flat.dim.y || x > data.dim.x || y > data.dim.y) continue;
      const float value = flat.data[flat.index(x, y)];
      if (value != 0.0f && std::isfinite(value)) continue;
      ++dead;
      data.data[data.index(x, y)] = marker;
      // A mask whose size does not match the image counts as no mask: with make_mask it is
      // replaced by a clear one, otherwise the element gets the marker alone.
      if (data.mask.size() != elements_of(data)) {
        if (!make_mask) continue;
        data.mask.assign(elements_of(data), 0);
      }
      data.mask[data.index(x, y)] |= 1u;
      data.mask_defined = true;
    }
  return dead;
}

}  // namespace talvo
