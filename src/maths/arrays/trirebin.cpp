#include "maths/arrays/trirebin.h"

#include <algorithm>
#include <cmath>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "maths/arrays/region_frame.h"

using namespace talvo;

namespace {

struct Tri {
  float x[3];
  float y[3];
};

// Cut of a triangle of area s_total by the line y = line (with horizontal
// true) or x = line. The small part is the triangle at the lone vertex on
// one side; the other part is the rest of the area. Returns false when all
// three vertices lie on one side.
inline bool single_cut(const Tri& t, bool horizontal, float line, float s_total, float& below, float& above) {
  const float* u = horizontal ? t.y : t.x;  // coordinate across the line
  const float* w = horizontal ? t.x : t.y;  // coordinate along the line
  int n = 0;
  for (int k = 0; k < 3; ++k) n += u[k] < line;
  if (n != 1 && n != 2) {
    below = 0.0f;
    above = 0.0f;
    return false;
  }
  int lone = 0;
  for (int k = 0; k < 3; ++k)
    if ((u[k] < line) == (n == 1)) lone = k;
  const int a = (lone + 1) % 3;
  const int b = (lone + 2) % 3;
  const float wa = w[lone] + (w[a] - w[lone]) * (line - u[lone]) / (u[a] - u[lone]);
  const float wb = w[lone] + (w[b] - w[lone]) * (line - u[lone]) / (u[b] - u[lone]);
  const float small = std::fabs(0.5f * (u[lone] - line) * (wa - wb));
  if (n == 1) {
    below = small;
    above = s_total - small;
  } else {
    above = small;
    below = s_total - small;
  }
  return true;
}

// The message of a cut of the quadrant kernel that finds all three vertices
// on one side of its line: a grid point handed to MA_CAL_TRILINES outside
// the triangle's span.
void trilines_message() {
  console_write("Three vertices in the same side in MA_CAL_TRILINES", true);
  console_write("This should not happen !!!!!", true);
}

struct Quadrants {
  float ll = 0.0f, lr = 0.0f, ul = 0.0f, ur = 0.0f;
};

// The quadrant areas of a triangle at the grid point (gx, gy); fail() is
// called when a cut finds all three vertices on one side.
template <typename Fail>
inline Quadrants trilines(const Tri& t, float gx, float gy, float s, const Fail& fail) {
  Quadrants q;
  // Cut by the vertical line: the small triangle T lies at the lone vertex.
  int n = 0;
  for (int k = 0; k < 3; ++k) n += t.x[k] < gx;
  if (n != 1 && n != 2) {
    fail();
    return q;
  }
  int lone = 0;
  for (int k = 0; k < 3; ++k)
    if ((t.x[k] < gx) == (n == 1)) lone = k;
  const int a = (lone + 1) % 3;
  const int b = (lone + 2) % 3;
  const float xl = t.x[lone];
  const float yl = t.y[lone];
  const float ya = yl + (t.y[a] - yl) * (gx - xl) / (t.x[a] - xl);
  const float yb = yl + (t.y[b] - yl) * (gx - xl) / (t.x[b] - xl);
  const float small = std::fabs(0.5f * (xl - gx) * (ya - yb));
  const float left = n == 1 ? small : s - small;
  const float right = n == 1 ? s - small : small;
  const float ylo = std::min(ya, yb);
  const float yhi = std::max(ya, yb);

  float w_below = 0.0f, w_above = 0.0f;
  if (!single_cut(t, true, gy, s, w_below, w_above)) {
    fail();
    return Quadrants{};
  }
  if (ylo < gy && gy < yhi) {
    const Tri small_t{{xl, gx, gx}, {yl, ya, yb}};
    float t_below = 0.0f, t_above = 0.0f;
    single_cut(small_t, true, gy, small, t_below, t_above);
    if (n == 1) {
      q.ll = t_below;
      q.ul = t_above;
      q.lr = w_below - t_below;
      q.ur = w_above - t_above;
    } else {
      q.lr = t_below;
      q.ur = t_above;
      q.ll = w_below - t_below;
      q.ul = w_above - t_above;
    }
  } else if (ylo < gy) {
    if ((n == 1 && yl <= gy) || (n == 2 && yl >= gy)) {
      q.ll = left;
      q.ul = 0.0f;
      q.lr = w_below - left;
      q.ur = w_above;
    } else {
      q.lr = right;
      q.ur = 0.0f;
      q.ll = w_below - right;
      q.ul = w_above;
    }
  } else {
    if ((n == 1 && yl >= gy) || (n == 2 && yl <= gy)) {
      q.ul = left;
      q.ll = 0.0f;
      q.lr = w_below;
      q.ur = w_above - left;
    } else {
      q.ur = right;
      q.lr = 0.0f;
      q.ll = w_below;
      q.ul = w_above - right;
    }
  }
  return q;
}

// The grid cell that holds the coordinate v: element i covers [i - 1, i),
// so it is floor(v) + 1, for negative coordinates as for positive ones.
// The coordinate is finite here and is clamped far outside any array before
// conversion.
inline int64_t cell_holding(float v) {
  const double c = std::clamp(static_cast<double>(v), -4.0e12, 4.0e12);
  const int64_t t = static_cast<int64_t>(c);
  return (static_cast<double>(t) > c ? t - 1 : t) + 1;
}

// First and last grid cell of a triangle's coordinates lo .. hi, with a
// tolerance of 0.005 on the upper side: a triangle that passes a grid line
// by less than that is taken as ending at the line. Every grid line between
// the two cells then has a vertex strictly below it and one on or above it,
// so every cut of the triangle by those lines finds both sides.
inline int64_t first_cell(float lo) { return cell_holding(lo); }

inline int64_t last_cell(float hi) { return cell_holding(hi - 0.005f); }

// The first cell of a triangle that carries a value that is not a number,
// which marks the elements it reaches: the same tolerance of 0.005 on the
// lower side, so that a triangle that starts short of a grid line by less
// than that, as a corner moved onto the line can by a rounding error, marks
// no element before the line. A triangle that ends before the line lies in
// the cell before it.
inline int64_t first_marked_cell(float lo, float hi) { return std::min(cell_holding(lo + 0.005f), cell_holding(hi)); }

}  // namespace

void MA_CAL_TRILINES(float x1, float y1, float x2, float y2, float x3, float y3, float x_line, float y_line,
                     float area, float& below_left, float& below_right, float& above_left, float& above_right,
                     int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine MA_CAL_TRILINES V0.3 ")) return;
  const Quadrants q = trilines(Tri{{x1, x2, x3}, {y1, y2, y3}}, x_line, y_line, area, trilines_message);
  below_left = q.ll;
  below_right = q.lr;
  above_left = q.ul;
  above_right = q.ur;
}

void MA_TRIREBIN(float x1, float y1, float x2, float y2, float x3, float y3, float intensity, float area,
                 const DIM_RECORD& dim, const REGION_RECORD& region, int32_t& wide_count, int32_t& tall_count,
                 float* array, int32_t& status) {
  const char* position = "Subroutine MA_TRIREBIN V0.5 ";
  if (status_bad_on_entry(status, position)) return;
  IO_REGION_CHECK(dim, region, status);
  if (ma_checks_failed(status, position)) return;
  trirebin_add(x1, y1, x2, y2, x3, y3, intensity, area, dim, region, wide_count, tall_count, array);
}

namespace {

// The re-binning of one triangle. With not_a_number the intensity is not a
// number (a bad pixel); callers choose the version, so that the usual one
// has no test for it.
template <bool not_a_number>
inline void rebin_triangle(float x1, float y1, float x2, float y2, float x3, float y3, float intensity, float area,
                           const DIM_RECORD& dim, const REGION_RECORD& region, int32_t& wide_count,
                           int32_t& tall_count, float* array) {
  // A vertex that is not finite lies outside every output.
  if (!(std::isfinite(x1) && std::isfinite(x2) && std::isfinite(x3) && std::isfinite(y1) && std::isfinite(y2) &&
        std::isfinite(y3)))
    return;
  const Tri t{{x1, x2, x3}, {y1, y2, y3}};
  // A triangle that lies wholly within the upper tolerance past a grid line
  // would end before it begins: it lies in the cell after the line alone.
  const int64_t c0 = not_a_number ? first_marked_cell(std::min({x1, x2, x3}), std::max({x1, x2, x3}))
                                   : first_cell(std::min({x1, x2, x3}));
  const int64_t c1 = std::max(c0, last_cell(std::max({x1, x2, x3})));
  const int64_t r0 = not_a_number ? first_marked_cell(std::min({y1, y2, y3}), std::max({y1, y2, y3}))
                                   : first_cell(std::min({y1, y2, y3}));
  const int64_t r1 = std::max(r0, last_cell(std::max({y1, y2, y3})));
  if (c1 < region.x_start || r1 < region.y_start || region.x_end < c0 || region.y_end < r0) return;
  const int64_t nc = c1 - c0 + 1;
  const int64_t nr = r1 - r0 + 1;
  if (nc >= 4) {
    ++wide_count;
    return;
  }
  if (nr >= 4) {
    ++tall_count;
    return;
  }
  // A triangle whose cells all lie in the region, the usual case, adds its
  // shares without testing each element.
  const bool all_inside =
      c0 >= region.x_start && c1 <= region.x_end && r0 >= region.y_start && r1 <= region.y_end;
  const int64_t width = dim.x;
  // An intensity that is not a number (a bad pixel) reaches only the
  // elements of a share greater than 0.
  auto add = [&](int64_t dc, int64_t dr, float part) __attribute__((always_inline)) {
    const int64_t x = c0 + dc;
    const int64_t y = r0 + dr;
    if (not_a_number && !(part > 0.0f)) return;
    if (all_inside || inside_region(region, x, y)) array[(y - 1) * width + (x - 1)] += intensity * part;
  };
  // The cells were chosen so that every cut below finds vertices on both
  // sides of its line.
  const auto never = [] {};
  auto trilines_at = [&](float x_line, float y_line) { return trilines(t, x_line, y_line, area, never); };
  const float gx = static_cast<float>(c0);
  const float gy = static_cast<float>(r0);
  if (nc == 1 && nr == 1) {
    add(0, 0, area);
  } else if (nc == 1) {
    if (nr == 2) {
      float below, above;
      single_cut(t, true, gy, area, below, above);
      add(0, 0, below);
      add(0, 1, above);
    } else {
      float b1, u1, b2, u2;
      single_cut(t, true, gy, area, b1, u1);
      single_cut(t, true, gy + 1.0f, area, b2, u2);
      add(0, 0, b1);
      add(0, 1, b2 - b1);
      add(0, 2, u2);
    }
  } else if (nr == 1) {
    if (nc == 2) {
      float left, right;
      single_cut(t, false, gx, area, left, right);
      add(0, 0, left);
      add(1, 0, right);
    } else {
      float l1, r1v, l2, r2v;
      single_cut(t, false, gx, area, l1, r1v);
      single_cut(t, false, gx + 1.0f, area, l2, r2v);
      add(0, 0, l1);
      add(1, 0, l2 - l1);
      add(2, 0, r2v);
    }
  } else if (nc == 2 && nr == 2) {
    const Quadrants q = trilines_at(gx, gy);
    add(0, 0, q.ll);
    add(1, 0, q.lr);
    add(0, 1, q.ul);
    add(1, 1, q.ur);
  } else if (nc == 2) {
    const Quadrants q0 = trilines_at(gx, gy);
    const Quadrants q1 = trilines_at(gx, gy + 1.0f);
    add(0, 0, q0.ll);
    add(1, 0, q0.lr);
    add(0, 1, q1.ll - q0.ll);
    add(1, 1, q1.lr - q0.lr);
    add(0, 2, q1.ul);
    add(1, 2, q1.ur);
  } else if (nr == 2) {
    const Quadrants q0 = trilines_at(gx, gy);
    const Quadrants q1 = trilines_at(gx + 1.0f, gy);
    add(0, 0, q0.ll);
    add(1, 0, q1.ll - q0.ll);
    add(2, 0, q1.lr);
    add(0, 1, q0.ul);
    add(1, 1, q1.ul - q0.ul);
    add(2, 1, q1.ur);
  } else {
    const Quadrants q00 = trilines_at(gx, gy);
    const Quadrants q10 = trilines_at(gx + 1.0f, gy);
    const Quadrants q01 = trilines_at(gx, gy + 1.0f);
    const Quadrants q11 = trilines_at(gx + 1.0f, gy + 1.0f);
    add(0, 0, q00.ll);
    add(1, 0, q10.ll - q00.ll);
    add(2, 0, q10.lr);
    add(0, 1, q01.ll - q00.ll);
    add(1, 1, q11.ll - (q01.ll - q00.ll) - q00.ll - (q10.ll - q00.ll));
    add(2, 1, q11.lr - q10.lr);
    add(0, 2, q01.ul);
    add(1, 2, q11.ul - q01.ul);
    add(2, 2, q11.ur);
  }
}

}  // namespace

void talvo::trirebin_add(float x1, float y1, float x2, float y2, float x3, float y3, float intensity, float area,
                         const DIM_RECORD& dim, const REGION_RECORD& region, int32_t& wide_count,
                         int32_t& tall_count, float* array) {
  if (std::isnan(intensity))
    rebin_triangle<true>(x1, y1, x2, y2, x3, y3, intensity, area, dim, region, wide_count, tall_count, array);
  else
    rebin_triangle<false>(x1, y1, x2, y2, x3, y3, intensity, area, dim, region, wide_count, tall_count, array);
}

void talvo::trirebin_band(float x1, float y1, float x2, float y2, float x3, float y3, float intensity, float area,
                          const DIM_RECORD& dim, const REGION_RECORD& band, float* array) {
  int32_t wide = 0, tall = 0;
  trirebin_add(x1, y1, x2, y2, x3, y3, intensity, area, dim, band, wide, tall, array);
}
