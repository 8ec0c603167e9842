#include "maths/arrays/bad_pixels.h"

#include <algorithm>

namespace talvo {

// Both scans go through every value without a branch or an early end, so
// that the compiler vectorises them.
bool any_not_finite(const float* values, int64_t n) {
  unsigned bad = 0;
  for (int64_t i = 0; i < n; ++i)
    bad |= static_cast<unsigned>(!(std::fabs(values[i]) <= std::numeric_limits<float>::max()));
  return bad != 0;
}

bool any_bad_pixel(const float* values, int64_t n) {
  const float marker = MA_DIVIDE_BY_ZERO;
  unsigned bad = 0;
  for (int64_t i = 0; i < n; ++i) {
    const float v = values[i];
    bad |= static_cast<unsigned>(!(std::fabs(v) <= std::numeric_limits<float>::max())) |
           static_cast<unsigned>(v == marker);
  }
  return bad != 0;
}

bool carrier_needed(const float* values, int64_t n) {
  unsigned needed = 0;
  for (int64_t i = 0; i < n; ++i) needed |= static_cast<unsigned>(!(std::fabs(values[i]) < kCarrierSize));
  return needed != 0;
}

int64_t mark_bad_pixels(IMAGE_RECORD& image, const REGION_RECORD& region) {
  const int64_t elements = static_cast<int64_t>(image.dim.x) * image.dim.y;
  if (elements < 1 || static_cast<int64_t>(image.data.size()) < elements) return 0;
  const int32_t xs = std::max(region.x_start, 1);
  const int32_t ys = std::max(region.y_start, 1);
  const int32_t xe = std::min(region.x_end, image.dim.x);
  const int32_t ye = std::min(region.y_end, image.dim.y);
  int64_t bad = 0;
  for (int32_t y = ys; y <= ye; ++y) {
    float* row = image.data.data() + image.index(1, y);
    if (!any_bad_pixel(row + (xs - 1), static_cast<int64_t>(xe) - xs + 1)) continue;
    for (int32_t x = xs; x <= xe; ++x) {
      if (!bad_pixel(row[x - 1])) continue;
      row[x - 1] = MA_DIVIDE_BY_ZERO;
      // A mask not in use may hold old flags: it starts clear.
      if (!image.mask_defined || static_cast<int64_t>(image.mask.size()) != elements) {
        image.mask.assign(static_cast<std::size_t>(elements), 0);
        image.mask_defined = true;
      }
      image.mask[image.index(x, y)] |= 1u;
      ++bad;
    }
  }
  return bad;
}

}  // namespace talvo
