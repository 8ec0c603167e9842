/*
 * Finds the pixel span of each row of a triangle by walking its edges. PG_RAS_SORT3Y puts the
 * vertices into the order that PG_RAS_TRIXLIMITS relies on. The latter decides on which side the
 * long edge from a to c lies, then has PG_RAS_EDGESCAN write that edge into one limit array and
 * the two short edges into the other.
 */
#include "graphics/lowlevel/raster/triangle_limits.h"

#include <algorithm>
#include <cstdlib>

#include "dialogue/status.h"

using namespace talvo;

namespace {

// The bare class of an array limit that a triangle exceeds.
constexpr int32_t ARRAY_LIMIT_EXCEEDED = 37;

}  // namespace

void PG_RAS_SORT3Y(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t& xa,
                   int32_t& ya, int32_t& xb, int32_t& yb, int32_t& xc, int32_t& yc, int32_t&) {
  struct Vertex {
    int32_t x;
    int32_t y;
  };
  // The vertices are copied before any output is written, so the outputs may be the caller's own
  // input variables.
  Vertex v[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
  std::stable_sort(v, v + 3, [](const Vertex& a, const Vertex& b) { return a.y < b.y; });
  xa = v[0].x;
  ya = v[0].y;
  xb = v[1].x;
  yb = v[1].y;
  xc = v[2].x;
  yc = v[2].y;
}

void PG_RAS_EDGESCAN(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool left, int32_t y_origin, int32_t max_rows,
                     int32_t* limits) {
  const int64_t dx = std::llabs(static_cast<int64_t>(x1) - x0);
  const int64_t dy = std::llabs(static_cast<int64_t>(y1) - y0);
  const int32_t sx = x1 - x0 >= 0 ? 1 : -1;
  const int32_t sy = y1 - y0 >= 0 ? 1 : -1;
  // Null for a row outside the array: its pixels are skipped while the walk goes on, so later rows
  // still come out right.
  auto entry = [&](int32_t y) -> int32_t* {
    const int64_t k = static_cast<int64_t>(y) - y_origin;
    return k >= 0 && k < max_rows ? limits + k : nullptr;
  };
  int32_t x = x0;
  int32_t y = y0;
  if (dy < dx) {
    // Every row of the edge starts from the far end of its span, then each
    // pixel pulls it towards the edge's own outermost column.
    const int32_t start = left ? std::max(x0, x1) : std::min(x0, x1);
    for (int64_t k = 0, row = y0; k <= dy; ++k, row += sy)
      if (int32_t* e = entry(static_cast<int32_t>(row))) *e = start;
    int64_t e = 2 * dy - dx;
    for (int64_t k = 0; k <= dx; ++k) {
      // A left edge from (0, 0) to (5, 2) starts its rows at 5 and ends with 0, 2 and 4; as a
      // right edge it ends with 1, 3 and 5.
      if (int32_t* p = entry(y)) *p = left ? std::min(*p, x) : std::max(*p, x);
      if (e >= 0) {
        y += sy;
        e -= 2 * dx;
      }
      x += sx;
      e += 2 * dy;
    }
  } else {
    int64_t e = 2 * dx - dy;
    for (int64_t k = 0; k <= dy; ++k) {
      // A steep edge has one pixel per row, which is both its smallest and its largest column, so
      // left plays no part.
      if (int32_t* p = entry(y)) *p = x;
      if (e >= 0) {
        x += sx;
        e -= 2 * dy;
      }
      y += sy;
      e += 2 * dx;
    }
  }
}

void PG_RAS_TRIXLIMITS(int32_t xa, int32_t ya, int32_t xb, int32_t yb, int32_t xc, int32_t yc, int32_t max_rows,
                       int32_t* left_limits, int32_t* right_limits, int32_t& status) {
  static constexpr const char* POSITION = "Function PG_RAS_TRIXLIMITS V0.1 ";
  if (status_bad_on_entry(status, POSITION)) return;
  // A triangle of max_rows rows or more is refused.
  const int64_t h = static_cast<int64_t>(yc) - ya;
  if (h + 1 >= max_rows || left_limits == nullptr || right_limits == nullptr)
    return status_fail(status, ARRAY_LIMIT_EXCEEDED, POSITION);
  if (h == 0) {
    left_limits[0] = std::min({xa, xb, xc});
    right_limits[0] = std::max({xa, xb, xc});
    return;
  }
  bool long_edge_left = false;
  if (yb != ya) {
    // Slopes are columns per row. For a (0, 0), b (6, 2) and c (2, 4) the long edge has 0.5 and
    // the short one 3: on row 2 the long edge is at column 1, left of b at 6.
    const float long_slope = static_cast<float>(xc - xa) / static_cast<float>(yc - ya);
    const float short_slope = static_cast<float>(xb - xa) / static_cast<float>(yb - ya);
    long_edge_left = long_slope <= short_slope;
  } else {
    long_edge_left = xb >= xa;
  }
  if (long_edge_left) {
    PG_RAS_EDGESCAN(xa, ya, xc, yc, true, ya, max_rows, left_limits);
    // Row yb belongs to both short edges; the second call overwrites it, so the edge from b to c
    // decides its limit.
    PG_RAS_EDGESCAN(xa, ya, xb, yb, false, ya, max_rows, right_limits);
    PG_RAS_EDGESCAN(xb, yb, xc, yc, false, ya, max_rows, right_limits);
  } else {
    PG_RAS_EDGESCAN(xa, ya, xb, yb, true, ya, max_rows, left_limits);
    PG_RAS_EDGESCAN(xb, yb, xc, yc, true, ya, max_rows, left_limits);
    PG_RAS_EDGESCAN(xa, ya, xc, yc, false, ya, max_rows, right_limits);
  }
}
