/*
 * Draws lines, rectangles, triangles, kites, arrows, ellipses and elliptical arcs as polylines and
 * filled polygons. Each public routine first returns on a bad incoming status, then builds its
 * points in local arrays in world coordinates. The closed shapes and the arc go through
 * fill_and_outline, and the two full ellipses share full_ellipse. Only the arrow converts to page
 * coordinates and back, to shape its head.
 */
#include "graphics/system/graphs/shapes.h"

#include <array>
#include <cmath>
#include <string_view>

#include "dialogue/status.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/attributes/argument_checks.h"

using namespace talvo;

namespace {

// The ellipse routines build their points in arrays of this size.
constexpr int32_t MAX_ELLIPSE_POINTS = 200;
constexpr double PI = 3.14159265358979323846;

// Fills the first n points and outlines the first m, as asked.
void fill_and_outline(int32_t n, int32_t m, const float* x, const float* y, bool outline, bool fill,
                      int32_t& status) {
  // The fill goes first so that it does not cover the outline. Closed shapes pass m = n + 1,
  // because the repeated first point is needed only by the polyline.
  if (fill) PG_FILLAREA(n, x, y, status);
  if (outline) PG_POLYLINE(m, x, y, status);
}

// The checks common to the three ellipse routines.
bool ellipse_ok(float rx, float ry, int32_t n, std::string_view position, int32_t& status) {
  // A radius of zero passes and flattens the ellipse to a line.
  if (rx < 0.0f) {
    status_fail(status, GS_BASE + 21, position);
    return false;
  }
  if (ry < 0.0f) {
    status_fail(status, GS_BASE + 22, position);
    return false;
  }
  // n segments need n + 1 points, so n = 199 uses all 200 elements and n = 200 would write past
  // the end.
  if (n < 2 || n >= MAX_ELLIPSE_POINTS) {
    status_fail(status, GS_BASE + 9, position);
    return false;
  }
  return true;
}

// A full ellipse of n segments about the origin, turned by the angle:
// starting at the left end of the x axis and running clockwise, over the
// top first, back to the start.
void full_ellipse(float xc, float yc, float rx, float ry, double angle, bool outline, bool fill, int32_t n,
                  int32_t& status) {
  std::array<float, MAX_ELLIPSE_POINTS> x{};
  std::array<float, MAX_ELLIPSE_POINTS> y{};
  const double step = 2.0 * PI / n;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  for (int32_t k = 0; k <= n; ++k) {
    // With n = 4 the angles are PI, PI/2, 0, -PI/2 and -PI: left, top, right, bottom and left
    // again.
    const double a = PI - k * step;
    const double px = rx * std::cos(a);
    const double py = ry * std::sin(a);
    // Turns the point about the centre by the angle in radians. With rx = 2 and an angle of PI/2,
    // the first point (-2, 0) lands at (xc, yc - 2).
    x[static_cast<std::size_t>(k)] = static_cast<float>(xc + px * c - py * s);
    y[static_cast<std::size_t>(k)] = static_cast<float>(yc + px * s + py * c);
  }
  // The last point closes the outline exactly.
  x[static_cast<std::size_t>(n)] = x[0];
  y[static_cast<std::size_t>(n)] = y[0];
  fill_and_outline(n, n + 1, x.data(), y.data(), outline, fill, status);
}

}  // namespace

void GS_LINE(float x1, float y1, float x2, float y2, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_LINE ")) return;
  const float x[2] = {x1, x2};
  const float y[2] = {y1, y2};
  PG_POLYLINE(2, x, y, status);
}

void GS_RECTANGLE(const GS_REGION& r, bool outline, bool fill, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_RECTANGLE ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!gs_rectangle_ok(r, POSITION, status)) return;
  // Corners run from (x_min, y_min) along the lower side and round; the fifth repeats the first to
  // close the outline.
  const float x[5] = {r.x_min, r.x_max, r.x_max, r.x_min, r.x_min};
  const float y[5] = {r.y_min, r.y_min, r.y_max, r.y_max, r.y_min};
  fill_and_outline(4, 5, x, y, outline, fill, status);
}

void GS_TRIANGLE(float x1, float y1, float x2, float y2, float x3, float y3, bool outline, bool fill,
                 int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_TRIANGLE ")) return;
  const float x[4] = {x1, x2, x3, x1};
  const float y[4] = {y1, y2, y3, y1};
  fill_and_outline(3, 4, x, y, outline, fill, status);
}

void GS_KITE(float xc, float yc, float x1, float y1, float x2, float y2, bool outline, bool fill, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_KITE ")) return;
  // The third and fourth corners mirror the first two through the centre, so the shape is always a
  // parallelogram. With the centre at x = 5, a corner at 7 has its opposite at 3.
  const float x[5] = {x1, x2, 2.0f * xc - x1, 2.0f * xc - x2, x1};
  const float y[5] = {y1, y2, 2.0f * yc - y1, 2.0f * yc - y2, y1};
  fill_and_outline(4, 5, x, y, outline, fill, status);
}

void GS_ARROW(float x1, float y1, float x2, float y2, int32_t head_style, float head_length, float head_width,
              int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_ARROW ";
  if (status_bad_on_entry(status, POSITION)) return;
  // The tip is at (x1, y1) and the tail at (x2, y2). Style 0 draws an open head of two strokes,
  // style 1 a filled triangle.
  if (head_style != 0 && head_style != 1) return status_fail(status, GS_BASE + 17, POSITION);

  // The head is shaped in page coordinates.
  const float tip_x = PG_WC2PC(true, x1, status);
  const float tip_y = PG_WC2PC(false, y1, status);
  const float tail_x = PG_WC2PC(true, x2, status);
  const float tail_y = PG_WC2PC(false, y2, status);
  const float length = std::hypot(tip_x - tail_x, tip_y - tail_y);
  // With tip and tail at one page position there is no direction to divide out, so nothing is
  // drawn and the status is left alone.
  if (!(length > 0.0f)) return;
  const float ux = (tip_x - tail_x) / length;
  const float uy = (tip_y - tail_y) / length;
  // (nx, ny) is the shaft's unit direction turned by a quarter turn; it carries the head's half
  // width to either side.
  const float nx = -uy;
  const float ny = ux;
  // Head sizes are in hundredths of a page unit, and the width is halved for each side: length 2
  // and width 2 give l = 0.02 and w = 0.01.
  const float l = 0.01f * head_length;
  const float w = 0.005f * head_width;
  // The barbs go back to world coordinates for drawing, so the head keeps its page shape whatever
  // the axis scales. For a tip at (0.5, 0.5) and a shaft from the left, with l = 0.02 and w =
  // 0.01, they are at (0.48, 0.51) and (0.48, 0.49) on the page.
  const float ax = PG_PC2WC(true, tip_x - l * ux + w * nx, status);
  const float ay = PG_PC2WC(false, tip_y - l * uy + w * ny, status);
  const float cx = PG_PC2WC(true, tip_x - l * ux - w * nx, status);
  const float cy = PG_PC2WC(false, tip_y - l * uy - w * ny, status);

  GS_LINE(x1, y1, x2, y2, status);
  // Barb, tip, barb: the open head uses these three points, and the fourth closes the outline of
  // the filled one.
  const float hx[4] = {ax, x1, cx, ax};
  const float hy[4] = {ay, y1, cy, ay};
  if (head_style == 0) {
    PG_POLYLINE(3, hx, hy, status);
  } else {
    fill_and_outline(3, 4, hx, hy, true, true, status);
  }
}

void GS_ELLIPSE(float xc, float yc, float rx, float ry, bool outline, bool fill, int32_t n, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_ELLIPSE ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!ellipse_ok(rx, ry, n, POSITION, status)) return;
  full_ellipse(xc, yc, rx, ry, 0.0, outline, fill, n, status);
}

void GS_RELLIPSE(float xc, float yc, float rx, float ry, float angle, bool outline, bool fill, int32_t n,
                 int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_RELLIPSE ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!ellipse_ok(rx, ry, n, POSITION, status)) return;
  full_ellipse(xc, yc, rx, ry, angle, outline, fill, n, status);
}

void GS_ARCELLIPSE(float xc, float yc, float rx, float ry, float start, float end, bool outline, bool fill,
                   int32_t n, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_ARCELLIPSE ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!ellipse_ok(rx, ry, n, POSITION, status)) return;
  // The arc always runs anticlockwise from the start to the end.
  double s = start;
  // Moves the start back one turn when the end is not beyond it. From 3 PI/2 to PI/2 the arc runs
  // from -PI/2 to PI/2, half a turn; equal angles give a full ellipse.
  if (!(end > start)) s = start - 2.0 * PI;
  const double step = (end - s) / n;
  std::array<float, MAX_ELLIPSE_POINTS> x{};
  std::array<float, MAX_ELLIPSE_POINTS> y{};
  for (int32_t k = 0; k <= n; ++k) {
    // The angles are the ellipse's parameter, not directions from the centre, unless rx equals ry.
    // With rx = 2 and ry = 1, PI/4 gives (1.41, 0.71), which lies about 27 degrees up.
    x[static_cast<std::size_t>(k)] = static_cast<float>(xc + rx * std::cos(s + k * step));
    y[static_cast<std::size_t>(k)] = static_cast<float>(yc + ry * std::sin(s + k * step));
  }
  // The two ends generally differ, so the last point belongs to the fill as well. The filled area
  // is bounded by the chord between the ends, and the outline leaves that chord undrawn.
  fill_and_outline(n + 1, n + 1, x.data(), y.data(), outline, fill, status);
}
