#include "maths/arrays/bad_pixels.h"

#include <algorithm>

namespace talvo {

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
