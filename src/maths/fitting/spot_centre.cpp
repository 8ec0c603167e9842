#include "maths/fitting/spot_centre.h"

#include <algorithm>
#include <cstddef>

#include "dialogue/element_index.h"
#include "dialogue/status.h"

using namespace talvo;

namespace {

constexpr float kSpotCentreHuge = 1.7e38f;


// The class of a failed check: the region check runs first and prints its
// lines; a failed argument check (template of at least one element, box
// inside the template) takes precedence over it.
int32_t template_checks(const DIM_RECORD& dim, const REGION_RECORD& region, int32_t tx, int32_t ty, int32_t bx,
                        int32_t by, int32_t sx = 1, int32_t sy = 1) {
  int32_t c = STATUS_GOOD;
  IO_REGION_CHECK(dim, region, c);
  if (tx < 1) return 1;
  if (ty < 1) return 2;
  if (bx < 1 || bx > tx) return 5;
  if (by < 1 || by > ty) return 6;
  if (sx < 1) return 17;
  if (sy < 1) return 18;
  return c;
}

// Floor division for sub-positions, so that sub-positions left of the first
// pixel fall outside the data.
int64_t pixel_of(int64_t sub, int64_t per_pixel) {
  const int64_t q = (sub - 1) / per_pixel;
  return ((sub - 1) % per_pixel < 0 ? q - 1 : q) + 1;
}

}  // namespace

void MA_CENTRE(const DIM_RECORD& dim, const REGION_RECORD& region, const float* data, int32_t tx, int32_t ty,
               int32_t bx, int32_t by, const float* templ, const REGION_RECORD& search, int32_t& best_x,
               int32_t& best_y, int32_t& status) {
  constexpr const char* kPosition = "Subroutine MA_CENTRE V0.1 ";
  if (status_bad_on_entry(status, kPosition)) return;
  const int32_t c = template_checks(dim, region, tx, ty, bx, by);
  if (c != STATUS_GOOD) return status_fail(status, MA_BASE + c, kPosition);

  double best = -kSpotCentreHuge;
  for (int64_t y = search.y_start; y <= search.y_end; ++y) {
    const int64_t j0 = std::max<int64_t>(y - by / 2, region.y_start);
    const int64_t j1 = std::min<int64_t>(y + (by - 1) / 2, region.y_end);
    for (int64_t x = search.x_start; x <= search.x_end; ++x) {
      const int64_t i0 = std::max<int64_t>(x - bx / 2, region.x_start);
      const int64_t i1 = std::min<int64_t>(x + (bx - 1) / 2, region.x_end);
      double sum = 0.0;
      for (int64_t j = j0; j <= j1; ++j)
        for (int64_t i = i0; i <= i1; ++i)
          sum += data[element(dim.x, i, j)] * templ[element(tx, i - x + bx / 2 + 1, j - y + by / 2 + 1)];
      if (sum > best) {
        best = sum;
        best_x = static_cast<int32_t>(x);
        best_y = static_cast<int32_t>(y);
      }
    }
  }
}

void MA_BESTCENTRE(const DIM_RECORD& dim, const REGION_RECORD& region, const float* data, int32_t tx, int32_t ty,
                   int32_t bx, int32_t by, int32_t sx, int32_t sy, const float* templ, int32_t max_x_shift,
                   int32_t max_y_shift, int32_t& x_position, int32_t& y_position, bool& converged, float& best_sum,
                   int32_t& status) {
  constexpr const char* kPosition = "Subroutine MA_BESTCENTRE V0.1 ";
  if (status_bad_on_entry(status, kPosition)) return;
  const int32_t c = template_checks(dim, region, tx, ty, bx, by, sx, sy);
  if (c != STATUS_GOOD) return status_fail(status, MA_BASE + c, kPosition);

  // The match with the template's first column at sub-position col0 and
  // its first row at row0.
  auto score = [&](int64_t col0, int64_t row0) {
    float sum = 0.0f;
    for (int64_t r = 1; r <= by; ++r) {
      const int64_t py = pixel_of(row0 + r - 1, sy);
      if (py < region.y_start || py > region.y_end) continue;
      for (int64_t k = 1; k <= bx; ++k) {
        const int64_t px = pixel_of(col0 + k - 1, sx);
        if (px < region.x_start || px > region.x_end) continue;
        sum += templ[element(tx, k, r)] * data[element(dim.x, px, py)];
      }
    }
    return sum;
  };

  // Hill climb over the 3 x 3 neighbourhood. The best sum only ever grows,
  // so no position is visited twice and the climb ends.
  const int64_t x0 = x_position;
  const int64_t y0 = y_position;
  int64_t x = x0;
  int64_t y = y0;
  float best = -kSpotCentreHuge;
  for (;;) {
    int dx_best = 0;
    int dy_best = 0;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const float s = score(x + dx - bx / 2, y + dy - by / 2);
        if (s > best) {
          best = s;
          dx_best = dx;
          dy_best = dy;
        }
      }
    }
    if (dx_best == 0 && dy_best == 0) {
      converged = true;
      best_sum = best;
      return;
    }
    x += dx_best;
    y += dy_best;
    x_position = static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX));
    y_position = static_cast<int32_t>(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX));
    if (std::abs(x - x0) > max_x_shift || std::abs(y - y0) > max_y_shift) {
      converged = false;
      best_sum = best;
      return;
    }
  }
}
