#include "maths/fitting/coordinates.h"

#include <cmath>

#include "dialogue/real_to_int.h"
#include "dialogue/status.h"

using namespace talvo;

namespace {

// The axis must hold at least one value and no more than its declared size.
bool axis_bad(int32_t declared, int32_t n, int32_t& status, const char* position) {
  if (n < 1) {
    status_fail(status, MA_BASE + 1, position);
    return true;
  }
  if (n > declared) {
    status_fail(status, MA_BASE + 5, position);
    return true;
  }
  return false;
}

// The outer edges of the first and last pixels: each reaches as far beyond
// its centre as its neighbour's centre lies inside; a single pixel is one
// data unit wide.
struct OuterEdges {
  float low, high;
};

OuterEdges outer_edges(int32_t n, const float* axis) {
  const float first = axis[0];
  const float last = axis[n - 1];
  if (n > 1) return {first - 0.5f * (axis[1] - first), last + 0.5f * (last - axis[n - 2])};
  return {first - 0.5f, first + 0.5f};
}

// The pixel coordinate of x, held to 0.0 to n.
float held_pixel_coordinate(int32_t n, const float* axis, const OuterEdges& e, float x) {
  const float first = axis[0];
  const float last = axis[n - 1];
  // The order of the tests keeps every divisor a positive difference; a
  // coordinate that is not a number goes to the low end.
  if (x <= e.low || std::isnan(x)) return 0.0f;
  if (x >= e.high) return static_cast<float>(n);
  if (x <= first) return 0.5f * (x - e.low) / (first - e.low);
  if (x >= last) return (static_cast<float>(n) - 0.5f) + 0.5f * (x - last) / (e.high - last);
  int32_t k = 2;
  while (k < n && axis[k - 1] < x) ++k;
  const float a = axis[k - 2];
  const float b = axis[k - 1];
  return static_cast<float>(k - 1) - 0.5f + (x - a) / (b - a);
}

}  // namespace

void MA_DC2PIXC(int32_t declared, int32_t n, const float* axis, float data_coordinate, float& pixel_coordinate,
                int32_t& status) {
  constexpr const char* kPosition = "Subroutine MA_DC2PIXC V0.1 ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (axis_bad(declared, n, status, kPosition)) return;
  pixel_coordinate = held_pixel_coordinate(n, axis, outer_edges(n, axis), data_coordinate);
}

bool talvo::pixel_coordinate_continued(int32_t n, const float* axis, float data_coordinate, float& pixel_coordinate) {
  if (n < 1 || std::isnan(data_coordinate)) return false;
  const float x = data_coordinate;
  const float first = axis[0];
  const float last = axis[n - 1];
  const OuterEdges e = outer_edges(n, axis);
  // Beyond an outer edge the half pixel's rate goes on; an end whose half
  // pixel has no width gives no rate.
  float p = 0.0f;
  if (x < e.low) {
    if (!(first > e.low)) return false;
    p = 0.5f * (x - e.low) / (first - e.low);
  } else if (x > e.high) {
    if (!(e.high > last)) return false;
    p = (static_cast<float>(n) - 0.5f) + 0.5f * (x - last) / (e.high - last);
  } else {
    p = held_pixel_coordinate(n, axis, e, x);
  }
  if (!std::isfinite(p)) return false;
  pixel_coordinate = p;
  return true;
}

void MA_PC2DC(int32_t declared, int32_t n, const float* axis, float pixel_coordinate, float& data_coordinate,
              int32_t& status) {
  constexpr const char* kPosition = "Subroutine MA_PC2DC V0.1 ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (axis_bad(declared, n, status, kPosition)) return;
  const float p = pixel_coordinate;
  const int64_t k = int64_t{real_to_int(p + 0.5f)} + 1;
  if (k <= 1) {
    data_coordinate = axis[0];
  } else if (k > n) {
    data_coordinate = axis[n - 1];
  } else {
    const float f = p + 1.5f - static_cast<float>(k);
    data_coordinate = (1.0f - f) * axis[k - 2] + f * axis[k - 1];
  }
}
