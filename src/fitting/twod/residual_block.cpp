#include "fitting/twod/residual_block.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dialogue/status.h"
#include "maths/fitting/coordinates.h"

namespace talvo {

ResidualBlock residual_block(const IMAGE_RECORD& data, const IMAGE_RECORD& memory, float x, float y,
                             int32_t& status) {
  ResidualBlock b;
  float px = 0.0f;
  float py = 0.0f;
  MA_DC2PIXC(data.dim.x, data.roi.x_end, data.XAXIS.data(), x, px, status);
  MA_DC2PIXC(data.dim.y, data.roi.y_end, data.YAXIS.data(), y, py, status);
  if (status != STATUS_GOOD) return b;
  // Integer parts, held to a range that cannot overflow.
  const auto whole = [](float v) { return static_cast<int32_t>(std::clamp(std::trunc(v), -1.0e6f, 1.0e6f)); };
  const int32_t ix = whole(px);
  const int32_t iy = whole(py);
  // The region, cut to the memory so that no read leaves its array.
  REGION_RECORD r = data.roi;
  r.x_end = std::min(r.x_end, memory.dim.x);
  r.y_end = std::min(r.y_end, memory.dim.y);
  const int32_t x1 = std::max({ix, 1, r.x_start});
  int32_t x2 = std::min(ix + 2, r.x_end);
  const int32_t y1 = std::max({iy, 1, r.y_start});
  const int32_t y2 = std::min(iy + 2, r.y_end);
  b.inside = ix + 1 >= r.x_start && ix + 1 <= r.x_end && iy + 1 >= r.y_start && iy + 1 <= r.y_end;
  if (b.inside) b.centre = memory.data[memory.index(ix + 1, iy + 1)];
  // The conversion holds a point off the axes to the first or last pixel;
  // such a point has no block of its own.
  const auto beyond = [](const std::vector<float>& axis, int32_t n, float v) {
    if (n < 1 || static_cast<std::size_t>(n) > axis.size()) return false;
    const float low = n > 1 ? axis[0] - (axis[1] - axis[0]) / 2.0f : axis[0] - 0.5f;
    const float high = n > 1 ? axis[static_cast<std::size_t>(n - 1)] +
                                   (axis[static_cast<std::size_t>(n - 1)] - axis[static_cast<std::size_t>(n - 2)]) / 2.0f
                             : axis[0] + 0.5f;
    return v < low || v > high;
  };
  if (beyond(data.XAXIS, data.roi.x_end, x) || beyond(data.YAXIS, data.roi.y_end, y)) {
    b.inside = false;
    x2 = x1 - 1;
  }
  if (x1 > x2 || y1 > y2) {
    b.empty = true;
    b.mean = memory.data[memory.index(std::clamp(ix + 1, r.x_start, r.x_end), std::clamp(iy + 1, r.y_start, r.y_end))];
    if (!b.inside) b.centre = b.mean;
    return b;
  }
  double sum = 0.0;
  for (int32_t j = y1; j <= y2; ++j)
    for (int32_t i = x1; i <= x2; ++i) sum += memory.data[memory.index(i, j)];
  b.mean = static_cast<float>(sum / ((x2 - x1 + 1) * (y2 - y1 + 1)));
  if (!b.inside) b.centre = b.mean;
  return b;
}

}  // namespace talvo
