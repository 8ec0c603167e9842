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

}  // namespace

void MA_DC2PIXC(int32_t declared, int32_t n, const float* axis, float data_coordinate, float& pixel_coordinate,
                int32_t& status) {
  constexpr const char* kPosition = "Subroutine MA_DC2PIXC V0.1 ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (axis_bad(declared, n, status, kPosition)) return;
  const float x = data_coordinate;
  const float first = axis[0];
  const float last = axis[n - 1];
  float low = first - 0.5f;
  float high = first + 0.5f;
  if (n > 1) {
    low = first - 0.5f * (axis[1] - first);
    high = last + 0.5f * (last - axis[n - 2]);
  }
  // The order of the tests keeps every divisor a positive difference; a
  // coordinate that is not a number goes to the low end.
  if (x <= low || std::isnan(x)) {
    pixel_coordinate = 0.0f;
  } else if (x >= high) {
    pixel_coordinate = static_cast<float>(n);
  } else if (x <= first) {
    pixel_coordinate = 0.5f * (x - low) / (first - low);
  } else if (x >= last) {
    pixel_coordinate = (static_cast<float>(n) - 0.5f) + 0.5f * (x - last) / (high - last);
  } else {
    int32_t k = 2;
    while (k < n && axis[k - 1] < x) ++k;
    const float a = axis[k - 2];
    const float b = axis[k - 1];
    pixel_coordinate = static_cast<float>(k - 1) - 0.5f + (x - a) / (b - a);
  }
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
