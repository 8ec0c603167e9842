/*
 * Draws polylines and polygons into a caller's raster, using the transform, colours and row
 * direction kept in the workstation table. PG_RAS_PL turns each pair of neighbouring points into
 * raster coordinates, and draw_segment walks between them through set_pixel, which does the bounds
 * check. PG_RAS_FA works row by row instead and limits its spans itself. The raster must hold nx
 * times ny bytes, and the table's transform must be the one made for it.
 */
#include "graphics/lowlevel/raster/raster_primitives.h"

#include <algorithm>
#include <cmath>

#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/workstation_table.h"

using namespace talvo;

namespace {

// A polygon holds at most this many vertices.
constexpr int32_t MAX_VERTICES = 19;
// Raster coordinates beyond this distance from the raster are brought back
// to its border before a segment is stepped, so that no far-off point makes
// the walk run for ever.
constexpr double FAR_AWAY = 1.0e6;

// Columns and rows count from 1, and pixels off the raster are dropped, so a walk may leave it.
// With ny 100, r = 1 goes to stored row 100 when raster_origin is set and to row 1 otherwise.
void set_pixel(int32_t c, int32_t r, int32_t nx, int32_t ny, uint8_t* raster, uint8_t value) {
  if (c < 1 || c > nx || r < 1 || r > ny) return;
  const int32_t row = pg_table().raster_origin ? ny + 1 - r : r;
  raster[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(nx) + static_cast<std::size_t>(c - 1)] = value;
}

// Cuts the segment to the box [lo_u, hi_u] x [lo_v, hi_v]; false when nothing
// of it lies inside.
bool clip_segment(double& u0, double& v0, double& u1, double& v1, double lo_u, double lo_v, double hi_u,
                  double hi_v) {
  // Liang-Barsky clipping: t runs from 0 to 1 along the segment, and each side of the box raises
  // the entry t0 or lowers the exit t1. From u = -10 to 30 against -1 to 11, t0 is 9/40 and t1 is
  // 21/40, which puts the ends at -1 and 11.
  double t0 = 0.0;
  double t1 = 1.0;
  const double du = u1 - u0;
  const double dv = v1 - v0;
  const double p[4] = {-du, du, -dv, dv};
  const double q[4] = {u0 - lo_u, hi_u - u0, v0 - lo_v, hi_v - v0};
  for (int k = 0; k < 4; ++k) {
    // The segment runs parallel to this side, so it is inside or outside of it for its whole
    // length.
    if (p[k] == 0.0) {
      if (q[k] < 0.0) return false;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0.0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  const double su = u0;
  const double sv = v0;
  u0 = su + t0 * du;
  v0 = sv + t0 * dv;
  u1 = su + t1 * du;
  v1 = sv + t1 * dv;
  return true;
}

void draw_segment(double u0, double v0, double u1, double v1, int32_t nx, int32_t ny, uint8_t* raster,
                  uint8_t value) {
  if (std::isnan(u0) || std::isnan(v0) || std::isnan(u1) || std::isnan(v1)) return;
  // Only far segments are cut, to a box one pixel wider than the raster; nearer ones keep their
  // end points and lose their outside pixels in set_pixel.
  const bool far = std::max({std::fabs(u0), std::fabs(v0), std::fabs(u1), std::fabs(v1)}) > FAR_AWAY;
  if (far && !clip_segment(u0, v0, u1, v1, -1.0, -1.0, nx + 1.0, ny + 1.0)) return;
  const int32_t c0 = real_to_int(u0) + 1;
  const int32_t r0 = real_to_int(v0) + 1;
  const int32_t c1 = real_to_int(u1) + 1;
  const int32_t r1 = real_to_int(v1) + 1;
  const int32_t dx = std::abs(c1 - c0);
  const int32_t dy = std::abs(r1 - r0);
  const int32_t sx = c1 - c0 >= 0 ? 1 : -1;
  const int32_t sy = r1 - r0 >= 0 ? 1 : -1;
  int32_t c = c0;
  int32_t r = r0;
  if (dx <= dy) {
    // Bresenham's method in integers: one pixel per row, with a column step whenever e reaches 0.
    // For dx 2 and dy 4 the five rows get columns 0, 1, 1, 2 and 2 from the start. A segment of no
    // length comes here too and sets one pixel.
    int32_t e = 2 * dx - dy;
    for (int32_t k = 0; k <= dy; ++k) {
      set_pixel(c, r, nx, ny, raster, value);
      if (e >= 0) {
        c += sx;
        e -= 2 * dy;
      }
      r += sy;
      e += 2 * dx;
    }
  } else {
    int32_t e = 2 * dy - dx;
    for (int32_t k = 0; k <= dx; ++k) {
      set_pixel(c, r, nx, ny, raster, value);
      if (e >= 0) {
        r += sy;
        e -= 2 * dx;
      }
      c += sx;
      e += 2 * dy;
    }
  }
}

}  // namespace

void PG_RAS_PL(int32_t n, const float* x, const float* y, int32_t nx, int32_t ny, uint8_t* raster,
               int32_t& status) {
  static constexpr const char* POSITION = "Function PG_RAS_PL V0.4 ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (n < 2 || x == nullptr || y == nullptr) return status_fail(status, PG_BAD_ARGUMENT, POSITION);
  // A missing or empty raster is not an error: status stays as it was and nothing is drawn.
  if (raster == nullptr || nx < 1 || ny < 1) return;
  const PG_WORKSTATION_TABLE& t = pg_table();
  const uint8_t value = static_cast<uint8_t>(t.line_colour & 0xFF);
  for (int32_t i = 0; i + 1 < n; ++i) {
    const double u0 = static_cast<double>(t.raster_x_scale * x[i] + t.raster_x_offset);
    const double v0 = static_cast<double>(t.raster_y_scale * y[i] + t.raster_y_offset);
    const double u1 = static_cast<double>(t.raster_x_scale * x[i + 1] + t.raster_x_offset);
    const double v1 = static_cast<double>(t.raster_y_scale * y[i + 1] + t.raster_y_offset);
    draw_segment(u0, v0, u1, v1, nx, ny, raster, value);
  }
}

void PG_RAS_FA(int32_t n, const float* x, const float* y, int32_t nx, int32_t ny, uint8_t* raster,
               int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_RAS_FA V0.4 ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (n < 3 || x == nullptr || y == nullptr) return status_fail(status, PG_BAD_ARGUMENT, POSITION);
  if (n > MAX_VERTICES) return status_fail(status, PG_TOO_MANY_VERTICES, POSITION);
  if (raster == nullptr || nx < 1 || ny < 1) return;
  const PG_WORKSTATION_TABLE& t = pg_table();

  float u[MAX_VERTICES + 1];
  float v[MAX_VERTICES + 1];
  for (int32_t i = 0; i < n; ++i) {
    u[i] = t.raster_x_scale * x[i] + t.raster_x_offset;
    v[i] = t.raster_y_scale * y[i] + t.raster_y_offset;
  }
  // Repeating the first vertex closes the polygon, so edge i can run from i to i + 1 up to the
  // last; the arrays have one extra element for it.
  u[n] = u[0];
  v[n] = v[0];
  float v_min = v[0];
  float v_max = v[0];
  for (int32_t i = 1; i < n; ++i) {
    v_min = std::min(v_min, v[i]);
    v_max = std::max(v_max, v[i]);
  }

  // Each edge as slope and intercept; vertical edges and points are flagged.
  float slope[MAX_VERTICES];
  float intercept[MAX_VERTICES];
  bool vertical[MAX_VERTICES];
  bool point[MAX_VERTICES];
  for (int32_t i = 0; i < n; ++i) {
    point[i] = u[i] == u[i + 1] && v[i] == v[i + 1];
    vertical[i] = !point[i] && u[i] == u[i + 1];
    slope[i] = 0.0f;
    intercept[i] = 0.0f;
    if (u[i] != u[i + 1]) {
      slope[i] = (v[i + 1] - v[i]) / (u[i + 1] - u[i]);
      intercept[i] = v[i] - slope[i] * u[i];
    }
  }

  const int32_t r_first = std::max(real_to_int(v_min + 0.5f), 0) + 1;
  const int32_t r_last = std::min(real_to_int(v_max + 0.5f) + 1, ny);
  const uint8_t value = static_cast<uint8_t>(t.raster_fill_colour & 0xFF);
  for (int32_t r = r_first; r <= r_last; ++r) {
    const float scan = static_cast<float>(r) - 0.5f;
    // right starts below left, so a row that no edge crosses fails the test after the loop.
    float left = static_cast<float>(nx + 1);
    float right = -1.0f;
    for (int32_t i = 0; i < n; ++i) {
      if (point[i]) continue;
      // Both ends count, so a line through a vertex can meet two edges; that does no harm, as only
      // the outermost crossings are kept. For the same reason a notch in a concave polygon is
      // filled over.
      if (!((v[i] <= scan && scan <= v[i + 1]) || (v[i + 1] <= scan && scan <= v[i]))) continue;
      float crossing = 0.0f;
      if (vertical[i]) {
        crossing = u[i];
      } else if (std::fabs(slope[i]) <= 0.0001f) {
        // Dividing by a slope this small would magnify rounding errors. The edge counts with its
        // whole length instead, and only when the scan line lies on it within 0.0001.
        if (std::fabs(scan - intercept[i]) > 0.0001f) continue;
        left = std::min({left, u[i], u[i + 1]});
        right = std::max({right, u[i], u[i + 1]});
        continue;
      } else {
        crossing = (scan - intercept[i]) / slope[i];
      }
      if (!((u[i] <= crossing && crossing <= u[i + 1]) || (u[i + 1] <= crossing && crossing <= u[i]))) continue;
      left = std::min(left, crossing);
      right = std::max(right, crossing);
    }
    if (!(right >= left)) continue;
    const int32_t c_first = std::max(real_to_int(left + 0.5f), 0) + 1;
    const int32_t c_last = std::min(real_to_int(right + 0.5f) + 1, nx);
    if (c_last < c_first) continue;
    const int32_t row = t.raster_origin ? ny + 1 - r : r;
    uint8_t* line = raster + static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(nx);
    // The end pointer is exclusive: columns 3 to 6 fill elements 2 to 5.
    std::fill(line + (c_first - 1), line + c_last, value);
  }
}
