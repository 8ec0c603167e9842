/*
 * Intersects two lines by turning each point pair into slope and intercept and then choosing the
 * case: undefined, vertical, crossing or parallel. The perpendicular foot reuses this intersection
 * with a second line built at a right angle to the first. Results go out through reference
 * arguments, with a code naming the case.
 */
#include "maths/arrays/intersect.h"

#include <cmath>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "maths/arrays/region_frame.h"

using namespace talvo;

namespace {

// A line as slope and intercept; a vertical line has the slope +-1.7e38 and
// its x value as intercept.
struct Line {
  bool defined = false;
  float slope = 0.0f;
  float intercept = 0.0f;
};

Line line_through(float x1, float y1, float x2, float y2) {
  Line l;
  if (x1 == x2 && y1 == y2) {
    l.slope = MA_HUGE;
    l.intercept = MA_HUGE;
  } else if (x1 == x2) {
    l.defined = true;
    l.slope = y2 > y1 ? MA_HUGE : -MA_HUGE;
    l.intercept = x1;
  } else {
    l.defined = true;
    l.slope = (y2 - y1) / (x2 - x1);
    l.intercept = y1 - l.slope * x1;
  }
  return l;
}

bool vertical(const Line& l) { return l.slope >= MA_HUGE || l.slope <= -MA_HUGE; }

}  // namespace

void MA_INTERSECT(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, int32_t& code,
                  float& x, float& y, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine MA_INTERSECT V0.1 ")) return;
  const Line a = line_through(x1, y1, x2, y2);
  const Line b = line_through(x3, y3, x4, y4);
  if (!a.defined || !b.defined) {
    code = -1;
    return;
  }
  const bool va = vertical(a);
  const bool vb = vertical(b);
  // Vertical lines are handled before the general formula, because their stored intercept is an x
  // value and their slope only a marker.
  if (va && vb) {
    code = std::fabs(x1 - x3) <= 1.0e-4f ? 1 : 2;
  } else if (va) {
    x = x1;
    y = b.slope * x1 + b.intercept;
    code = 0;
  } else if (vb) {
    x = x3;
    y = a.slope * x3 + a.intercept;
    code = 0;
  } else if (std::fabs(a.slope - b.slope) > 1.0e-4f) {
    // Equating both lines gives x: for y = x and y = 2 - x it is (2 - 0) / (1 + 1) = 1, and y = 1.
    x = (b.intercept - a.intercept) / (a.slope - b.slope);
    y = a.intercept + x * a.slope;
    code = 0;
  } else {
    code = std::fabs(a.intercept - b.intercept) <= 1.0e-4f ? 1 : 2;
  }
}

void MA_PERINTERSECT(float x1, float y1, float x2, float y2, float px, float py, float& fx, float& fy,
                     int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine MA_PERINTERSECT V0.1 ")) return;
  int32_t code = 0;
  // The second point is (px, py) plus the line's direction turned by 90 degrees: for the line (0,
  // 0) to (2, 0) and the point (1, 3) it is (1, 5), giving the foot (1, 0).
  MA_INTERSECT(x1, y1, x2, y2, px, py, px + y1 - y2, py + x2 - x1, code, fx, fy, status);
  if (code != 0) IO_WRITE("PANIC: This should not be possible", status);
}
