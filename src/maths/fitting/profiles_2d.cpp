/*
 * Adds two-dimensional peaks and radial profiles to the pixels of an image region, on top of what
 * is already there. Each routine leaves at once on a bad incoming status, then settles its
 * argument checks into one error class before it touches the image. The peak routines next shrink
 * the region to a box of columns and rows around the feature and test the pixels in it against the
 * cut-off, while the radial table routine visits the whole region. The two elliptical routines
 * share one loop and differ in how they measure a pixel's offset from the centre. The polar
 * routine keeps its exponential table in the shared function state, filled on first need.
 */
#include "maths/fitting/profiles_2d.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "maths/fitting/coordinates.h"
#include "maths/fitting/function_state.h"
#include "maths/fitting/profiles_1d.h"

using namespace talvo;

namespace {

constexpr float kProfilePi = 3.14159265f;
constexpr float kProfileTwoPi = 6.2831853f;

// A run of pixel indices, empty when lo > hi.
struct Span {
  int64_t lo = 1;
  int64_t hi = 0;
  bool empty() const { return lo > hi; }
};

// The pixels touched by the pixel coordinates from p_lo to p_hi, within
// start to end.
Span pixels_between(float p_lo, float p_hi, int32_t start, int32_t end) {
  // Pixel i covers coordinates i - 1 to i, so the whole part plus 1 is its number: 2.3 to 5.8
  // gives pixels 3 to 6. Widening before the addition keeps a value at the top of the 32-bit range
  // from overflowing. A range that misses start to end comes out with lo above hi.
  return {std::max<int64_t>(start, int64_t{real_to_int(p_lo)} + 1),
          std::min<int64_t>(end, int64_t{real_to_int(p_hi)} + 1)};
}

bool mode_bad(int32_t mode) { return mode != 0 && mode != 1 && mode != 9; }

// The region check, then the argument checks, each overwriting the class;
// any failure becomes 20000 + class under the routine's position.
bool checks_failed(int32_t check_class, int32_t& status, const char* position) {
  if (check_class == STATUS_GOOD) return false;
  status_fail(status, MA_BASE + check_class, position);
  return true;
}

int32_t elliptical_checks(const DIM_RECORD& dim, const REGION_RECORD& region, float sigma1, float sigma2,
                          float cut_off, int32_t mode) {
  // Later tests overwrite earlier ones, so a bad mode (17) hides a bad width or cut-off (21),
  // which in turn hides a region error.
  int32_t c = STATUS_GOOD;
  IO_REGION_CHECK(dim, region, c);
  // The negated comparison also refuses a width that is not a number.
  if (!(sigma1 > 0.0f) || !(sigma2 > 0.0f)) c = 21;
  if (!(cut_off > 0.0f)) c = 21;
  if (mode_bad(mode)) c = 17;
  return c;
}

// Adds the rotated Gaussian over the box; offset_of(x, y, dx, dy) gives the
// offsets of a pixel centre from the feature's centre.
template <typename Offsets>
void add_elliptical(const DIM_RECORD& dim, Span cols, Span rows, float intensity, float sigma1, float sigma2,
                    float angle, float cut_off, int32_t mode, float* image, int32_t& status, Offsets offset_of) {
  const float s = std::sin(angle);
  const float c = std::cos(angle);
  for (int64_t y = rows.lo; y <= rows.hi; ++y) {
    for (int64_t x = cols.lo; x <= cols.hi; ++x) {
      float dx = 0.0f;
      float dy = 0.0f;
      offset_of(x, y, dx, dy);
      // The offset is resolved along the feature's own rotated axes and measured in standard
      // deviations. The sign is dropped because MA_GAUSSIAN takes distances of zero or more: with
      // angle 0, sigma1 2 and dx -3, u is 1.5.
      const float u = std::fabs(dx * c + dy * s) / sigma1;
      const float v = std::fabs(-dx * s + dy * c) / sigma2;
      // The cut-off applies to each axis separately, so the accepted area is a rotated rectangle,
      // not an ellipse. The exponential of the two summed squares splits into a product of
      // one-dimensional factors. In modes 0 and 1 these are 0 beyond 5, so a larger cut-off adds
      // nothing more there.
      if (std::max(u, v) <= cut_off)
        image[element(dim, x, y)] += MA_GAUSSIAN(u, mode, status) * intensity * MA_GAUSSIAN(v, mode, status);
    }
  }
}

const float* polar_table() {
  MFIT_FUNCTION_STATE& st = mfit_function_state();
  if (!st.polar_built) {
    // Entry j holds exp(-s/2) at s = j/20, so s = 1 is entry 20 with exp(-0.5). The last entry,
    // 720, belongs to s = 36.
    for (int j = 0; j <= 720; ++j) st.polar[j] = std::exp(-static_cast<float>(j) / 40.0f);
    st.polar_built = true;
  }
  return st.polar.data();
}

// True when the direction phi lies in the angular extent lo to hi in any turn.
bool direction_covered(double phi, double lo, double hi) {
  constexpr double kTurn = 6.283185307179586;
  // The smallest whole number of turns that brings phi up to lo or beyond; if that already passes
  // hi, no other turn can fit. For phi 0 and an extent of 6.0 to 6.5, one turn gives 6.283, which
  // is covered.
  const double turns = std::ceil((lo - phi) / kTurn);
  return phi + turns * kTurn <= hi;
}

}  // namespace

void MA_2DGAUSSIAN(const DIM_RECORD& dim, const REGION_RECORD& region, const float* x_axis, const float* y_axis,
                   float intensity, float x_centre, float y_centre, float sigma1, float sigma2, float angle,
                   float cut_off, int32_t mode, float* image, int32_t& status) {
  constexpr const char* kPosition = "Subroutine MA_2DGAUSSIAN V0.4";
  if (status_bad_on_entry(status, kPosition)) return;
  if (checks_failed(elliptical_checks(dim, region, sigma1, sigma2, cut_off, mode), status, kPosition)) return;

  // The box of cut_off times the larger width, turned into pixels.
  const float h = std::max(sigma1, sigma2) * cut_off;
  float px_lo = 0.0f, px_hi = 0.0f, py_lo = 0.0f, py_hi = 0.0f;
  MA_DC2PIXC(dim.x, region.x_end, x_axis, x_centre - h, px_lo, status);
  MA_DC2PIXC(dim.x, region.x_end, x_axis, x_centre + h, px_hi, status);
  MA_DC2PIXC(dim.y, region.y_end, y_axis, y_centre - h, py_lo, status);
  MA_DC2PIXC(dim.y, region.y_end, y_axis, y_centre + h, py_hi, status);
  const Span cols = pixels_between(px_lo, px_hi, region.x_start, region.x_end);
  const Span rows = pixels_between(py_lo, py_hi, region.y_start, region.y_end);
  // A feature that misses the region is no error; the image just stays as it was.
  if (cols.empty() || rows.empty()) return;
  add_elliptical(dim, cols, rows, intensity, sigma1, sigma2, angle, cut_off, mode, image, status,
                 [&](int64_t x, int64_t y, float& dx, float& dy) {
                   // Pixels count from 1 and the axis arrays from 0. Reading the axis at each
                   // pixel follows unevenly spaced axes too.
                   dx = x_axis[x - 1] - x_centre;
                   dy = y_axis[y - 1] - y_centre;
                 });
}

void MA_2GAUSSIAN(const DIM_RECORD& dim, const REGION_RECORD& region, float intensity, float x_centre,
                  float y_centre, float sigma1, float sigma2, float angle, float cut_off, int32_t mode, float* image,
                  int32_t& status) {
  constexpr const char* kPosition = "Subroutine MA_2GAUSSIAN V0.2";
  if (status_bad_on_entry(status, kPosition)) return;
  if (checks_failed(elliptical_checks(dim, region, sigma1, sigma2, cut_off, mode), status, kPosition)) return;

  // With centre 10, sigmas 2 and 1 and cut-off 3, h is 6 and the columns run from 5 to 17. Pixel
  // 17 has its centre at 16.5, so at angle 0 the loop's own cut-off test still drops it.
  const float h = std::max(sigma1, sigma2) * cut_off;
  const Span cols = pixels_between(x_centre - h, x_centre + h, region.x_start, region.x_end);
  const Span rows = pixels_between(y_centre - h, y_centre + h, region.y_start, region.y_end);
  if (cols.empty() || rows.empty()) return;
  add_elliptical(dim, cols, rows, intensity, sigma1, sigma2, angle, cut_off, mode, image, status,
                 [&](int64_t x, int64_t y, float& dx, float& dy) {
                   dx = (static_cast<float>(x) - 0.5f) - x_centre;
                   dy = (static_cast<float>(y) - 0.5f) - y_centre;
                 });
}

void MA_2DPOLARGAU(const DIM_RECORD& dim, const REGION_RECORD& region, const float* x_axis, const float* y_axis,
                   float intensity, float x_peak, float y_peak, float x_centre, float y_centre, float radial_sigma,
                   float angular_sigma, float cut_off, int32_t mode, float* image, int32_t& status) {
  constexpr const char* kPosition = "Subroutine MA_2DPOLARGAU V0.4";
  if (status_bad_on_entry(status, kPosition)) return;
  int32_t c = STATUS_GOOD;
  IO_REGION_CHECK(dim, region, c);
  if (radial_sigma < 0.0f || angular_sigma < 0.0f || std::isnan(radial_sigma) || std::isnan(angular_sigma))
    c = 21;
  if (!(cut_off > 0.0f)) c = 21;
  if (mode_bad(mode)) c = 17;
  if (checks_failed(c, status, kPosition)) return;
  // Tested after the checks, so a bad mode is reported even with a zero width. Leaving here also
  // keeps zero out of the divisions by the widths below.
  if (radial_sigma == 0.0f || angular_sigma == 0.0f) return;

  // The table ends at s = 36, the square of 6. The limit holds for mode 9 as well, so the extent
  // of the feature does not depend on the mode.
  const float cut = std::min(cut_off, 6.0f);
  const float r0 = std::sqrt((x_peak - x_centre) * (x_peak - x_centre) + (y_peak - y_centre) * (y_peak - y_centre));
  float theta0 = 0.0f;
  // A peak on the centre itself has no direction and keeps angle 0.
  if (r0 != 0.0f) {
    theta0 = std::atan2(y_peak - y_centre, x_peak - x_centre);
    if (theta0 < 0.0f) theta0 += kProfileTwoPi;
  }

  // Bounding rectangle of the sector: the ends of both arcs and the outer
  // radius in every axis direction that the angular extent covers.
  const float r_in = r0 - cut * radial_sigma;
  const float r_out = r0 + cut * radial_sigma;
  const float a_lo = theta0 - cut * angular_sigma;
  const float a_hi = theta0 + cut * angular_sigma;
  float x_min = 1.7e38f, x_max = -1.7e38f, y_min = 1.7e38f, y_max = -1.7e38f;
  auto include = [&](float r, float a) {
    const float x = x_centre + r * std::cos(a);
    const float y = y_centre + r * std::sin(a);
    x_min = std::min(x_min, x);
    x_max = std::max(x_max, x);
    y_min = std::min(y_min, y);
    y_max = std::max(y_max, y);
  };
  for (const float r : {r_in, r_out})
    for (const float a : {a_lo, a_hi}) include(r, a);
  // Between its ends an arc reaches an extreme x or y only where it crosses an axis direction. An
  // extent of 0.5 to 2.0 covers 1.571, so the top of the outer arc has to be included separately.
  for (int quarter = 0; quarter < 4; ++quarter) {
    const float phi = 0.5f * kProfilePi * static_cast<float>(quarter);
    if (direction_covered(phi, a_lo, a_hi)) include(r_out, phi);
  }

  float px_lo = 0.0f, px_hi = 0.0f, py_lo = 0.0f, py_hi = 0.0f;
  MA_DC2PIXC(dim.x, region.x_end, x_axis, x_min, px_lo, status);
  MA_DC2PIXC(dim.x, region.x_end, x_axis, x_max, px_hi, status);
  MA_DC2PIXC(dim.y, region.y_end, y_axis, y_min, py_lo, status);
  MA_DC2PIXC(dim.y, region.y_end, y_axis, y_max, py_hi, status);
  const Span cols = pixels_between(px_lo, px_hi, region.x_start, region.x_end);
  const Span rows = pixels_between(py_lo, py_hi, region.y_start, region.y_end);
  if (cols.empty() || rows.empty()) return;

  const float* table = polar_table();
  const float cut2 = cut * cut;
  auto add_block = [&](Span bc, Span br) {
    for (int64_t y = br.lo; y <= br.hi; ++y) {
      for (int64_t x = bc.lo; x <= bc.hi; ++x) {
        const float dx = x_axis[x - 1] - x_centre;
        const float dy = y_axis[y - 1] - y_centre;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float theta = r == 0.0f ? 0.0f : std::atan2(dy, dx);
        float dtheta = theta - theta0;
        // theta lies within -pi to pi and theta0 within 0 to 2 pi, so a single turn is enough to
        // get the shorter way round. With theta0 6.0 and theta 0.1, the difference -5.9 becomes
        // about 0.38.
        if (dtheta > kProfilePi) {
          dtheta -= kProfileTwoPi;
        } else if (dtheta < -kProfilePi) {
          dtheta += kProfileTwoPi;
        }
        const float a = (r - r0) / radial_sigma;
        const float b = dtheta / angular_sigma;
        const float s = a * a + b * b;
        // Here the cut-off bounds the combined distance, unlike the separate axis limits of the
        // elliptical loop. The negated form also skips a sum that is not a number.
        if (!(s <= cut2)) continue;
        float e = 0.0f;
        if (mode == 9) {
          e = std::exp(-s / 2.0f);
        } else if (mode == 0) {
          e = table[std::clamp(real_to_nearest_int(20.0f * s), 0, 720)];
        } else {
          // For s = 1.03 the table position is 20.6: mode 0 takes entry 21, while this branch
          // takes 0.4 of entry 20 plus 0.6 of entry 21.
          const int j = std::clamp(real_to_int(20.0f * s), 0, 720);
          const float f = 20.0f * s - static_cast<float>(j);
          // Entry 720 has no successor, so it is used alone.
          e = j >= 720 ? table[720] : (1.0f - f) * table[j] + f * table[j + 1];
        }
        image[element(dim, x, y)] += intensity * e;
      }
    }
  };

  // Pixels whose centres lie in the square inscribed in the inner circle
  // cannot receive anything; when that block is at least 2 x 2 pixels the
  // box is done as the four rectangles around it.
  const float f = r_in * 0.7071067f;
  float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;
  MA_DC2PIXC(dim.x, region.x_end, x_axis, x_centre - f, left, status);
  MA_DC2PIXC(dim.x, region.x_end, x_axis, x_centre + f, right, status);
  MA_DC2PIXC(dim.y, region.y_end, y_axis, y_centre - f, bottom, status);
  MA_DC2PIXC(dim.y, region.y_end, y_axis, y_centre + f, top, status);
  // The pixels that hold the square's edges are left out of the inner block. With left at 10.3 and
  // right at 20.7 the edges fall in pixels 11 and 21, so the block runs from 12 to 20.
  const Span inner_cols{std::max<int64_t>(cols.lo, int64_t{real_to_int(left)} + 2),
                        std::min<int64_t>(cols.hi, real_to_int(right))};
  const Span inner_rows{std::max<int64_t>(rows.lo, int64_t{real_to_int(bottom)} + 2),
                        std::min<int64_t>(rows.hi, real_to_int(top))};
  // A radius r_in of zero or less leaves no inner circle, and f is then not positive.
  if (f > 0.0f && inner_cols.hi - inner_cols.lo >= 1 && inner_rows.hi - inner_rows.lo >= 1) {
    // The four rectangles do not overlap, so no pixel receives the feature twice. One that is
    // empty, because the inner block touches the edge of the box, simply runs no loop.
    add_block(cols, Span{rows.lo, inner_rows.lo - 1});
    add_block(Span{cols.lo, inner_cols.lo - 1}, inner_rows);
    add_block(Span{inner_cols.hi + 1, cols.hi}, inner_rows);
    add_block(cols, Span{inner_rows.hi + 1, rows.hi});
  } else {
    add_block(cols, rows);
  }
}

void MA_SYMFUN(float bin_size, int32_t declared, int32_t n, const float* table, float x_centre, float y_centre,
               int32_t mode, float x_pixel_size, float y_pixel_size, const DIM_RECORD& dim,
               const REGION_RECORD& region, float* image, int32_t& status) {
  constexpr const char* kPosition = "Subroutine MA_SYMFUN V0.4";
  if (status_bad_on_entry(status, kPosition)) return;
  int32_t c = STATUS_GOOD;
  IO_REGION_CHECK(dim, region, c);
  // The used length n is compared with declared only when declared itself is valid, and either
  // error replaces a region error. The bound matters because the loop reads as far as table[n -
  // 1].
  if (declared < 1) {
    c = 1;
  } else if (n < 1 || n > declared) {
    c = 5;
  }
  if (!(bin_size > 0.0f)) c = 21;
  if (mode != 0 && mode != 1) c = 17;
  if (checks_failed(c, status, kPosition)) return;

  // There is no cut-off: pixels beyond the end of the table receive its last value.
  for (int64_t y = region.y_start; y <= region.y_end; ++y) {
    // Each axis is scaled by its own pixel size before the two are combined, so the radius is
    // right for oblong pixels. The sign is lost in the squares.
    const float dy = (y_centre - (static_cast<float>(y) - 0.5f)) * y_pixel_size;
    for (int64_t x = region.x_start; x <= region.x_end; ++x) {
      const float dx = (x_centre - (static_cast<float>(x) - 0.5f)) * x_pixel_size;
      const float r = std::sqrt(dx * dx + dy * dy) / bin_size;
      float value = 0.0f;
      if (mode == 0) {
        // A radius of 2.4 bins rounds to 2 and gives k = 3, which is table[2].
        const int64_t k = int64_t{real_to_nearest_int(r)} + 1;
        value = k <= 1 ? table[0] : (k >= n ? table[n - 1] : table[k - 1]);
      } else {
        // k is the upper of the two values around r. Radii below half a bin give k = 1 and have no
        // lower neighbour, so they take the first value unchanged.
        const int64_t k = int64_t{real_to_int(r + 0.5f)} + 1;
        if (k <= 1) {
          value = table[0];
        } else if (k > n) {
          value = table[n - 1];
        } else {
          // For r = 2.25, k is 3 and f is 0.75, so the result is a quarter of table[1] (radius
          // 1.5) plus three quarters of table[2] (radius 2.5).
          const float f = r + 1.5f - static_cast<float>(k);
          value = (1.0f - f) * table[k - 2] + f * table[k - 1];
        }
      }
      image[element(dim, x, y)] += value;
    }
  }
}
