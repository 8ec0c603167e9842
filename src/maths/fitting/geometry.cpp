#include "maths/fitting/geometry.h"

#include <algorithm>
#include <cmath>

#include "dialogue/status.h"

using namespace talvo;

namespace {

constexpr float kHuge = 1.7e38f;
constexpr float kPi = 3.1415925f;
constexpr float kHalfPi = 1.5707963f;
constexpr float kTwoPi = 6.283185f;

// An angle of a triangle that is a straight angle: within 1e-10 of pi, or
// at or above it, which is what an arc cosine of -1 gives in single
// precision.
bool straight_angle(float a) { return std::fabs(a - kPi) < 1.0e-10f || a >= kPi; }

}  // namespace

void MA_SLOPE(float x1, float y1, float x2, float y2, bool& defined, float& slope, float& intercept,
              int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine MA_SLOPE V0.1 ")) return;
  if (x1 == x2 && y1 == y2) {
    defined = false;
    slope = kHuge;
    intercept = kHuge;
  } else if (x1 == x2) {
    defined = true;
    slope = y2 > y1 ? kHuge : -kHuge;
    intercept = x1;
  } else {
    defined = true;
    slope = (y2 - y1) / (x2 - x1);
    intercept = y1 - slope * x1;
  }
}

void MA_POINTVECTOR(float x1, float y1, float x2, float y2, float px, float py, int32_t& side, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine MA_POINTVECTOR V0.1 ")) return;
  bool defined = false;
  float slope = 0.0f;
  float intercept = 0.0f;
  MA_SLOPE(x1, y1, x2, y2, defined, slope, intercept, status);
  if (!defined) {
    side = -999;
    return;
  }
  if (std::fabs(slope) < 1.6e38f) {
    const float yl = slope * px + intercept;
    if (std::fabs(py - yl) < 1.0e-6f) {
      side = 0;
    } else {
      // Above the line is left of a line directed towards larger x.
      const bool above = py > yl;
      side = (above == (x2 > x1)) ? -1 : 1;
    }
    return;
  }
  // Vertical: left of an upward line is smaller x.
  const int32_t up = slope > 0.0f ? 1 : -1;
  if (px < x1) {
    side = -up;
  } else if (px > x1) {
    side = up;
  } else {
    side = 0;
  }
}

float MA_LINEGRADIENT(float x1, float y1, float x2, float y2) {
  if (std::fabs(x2 - x1) > 1.0e-30f) return (y2 - y1) / (x2 - x1);
  if (y2 > y1) return kHuge;
  if (y1 > y2) return -kHuge;
  return 0.0f;
}

float MA_TANGENTGRADIENT(float x1, float y1, float x2, float y2, float x3, float y3) {
  const float d1 = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
  const float d2 = std::sqrt((x3 - x2) * (x3 - x2) + (y3 - y2) * (y3 - y2));
  const bool long1 = d1 > 1.0e-30f;
  const bool long2 = d2 > 1.0e-30f;
  if (long1 && long2) {
    // The chord of the isosceles triangle at the middle point is
    // perpendicular to the bisector of its angle, so parallel to the tangent.
    const float qx = x2 + (x3 - x2) * d1 / d2;
    const float qy = y2 + (y3 - y2) * d1 / d2;
    return MA_LINEGRADIENT(x1, y1, qx, qy);
  }
  if (long1) return MA_LINEGRADIENT(x1, y1, x2, y2);
  if (long2) return MA_LINEGRADIENT(x2, y2, x3, y3);
  return 0.0f;
}

void MA_CLOCKWISE(float x1, float y1, float x2, float y2, float x3, float y3, int32_t& second_flag, int32_t& turn,
                  int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine MA_CLOCKWISE V0.1 ")) return;
  // Unit directions; a zero step keeps the direction (0, 0).
  auto unit = [](float dx, float dy, float& ux, float& uy) {
    const float len = std::sqrt(dx * dx + dy * dy);
    ux = len > 0.0f ? dx / len : 0.0f;
    uy = len > 0.0f ? dy / len : 0.0f;
  };
  float u1x = 0.0f, u1y = 0.0f, u2x = 0.0f, u2y = 0.0f;
  unit(x2 - x1, y2 - y1, u1x, u1y);
  unit(x3 - x2, y3 - y2, u2x, u2y);
  float a1 = std::atan2(u1y, u1x);
  if (a1 < 0.0f) a1 += kTwoPi;
  float a2 = std::atan2(u2y, u2x);
  if (a2 < 0.0f) a2 += kTwoPi;
  float d = a2 - a1;
  if (d < 0.0f) d += kTwoPi;

  second_flag = 0;
  if (d > 1.0e-6f && d < 3.1415915f) {
    turn = -1;
  } else if (d > 3.1415935f) {
    turn = 1;
  } else {
    // Straight on or straight back; a direction with both components below
    // 1e-6 is flagged.
    turn = 0;
    if ((u1x < 1.0e-6f && u1y < 1.0e-6f) || (u2x < 1.0e-6f && u2y < 1.0e-6f)) second_flag = 1;
  }
}

void MA_LINECIRCLE(float m, float c, float r, int32_t& number, float& x1, float& y1, float& x2, float& y2,
                   int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine MA_LINECIRCLE V0.1 ")) return;
  const float a = 1.0f + m * m;
  const float b = 2.0f * m * c;
  const float disc = b * b - 4.0f * a * (c * c - r * r);
  if (disc > 0.0f) {
    const float root = std::sqrt(disc);
    x1 = (-b - root) / (2.0f * a);
    x2 = (-b + root) / (2.0f * a);
    y1 = m * x1 + c;
    y2 = m * x2 + c;
    number = 2;
  } else if (disc == 0.0f) {
    x1 = -b / (2.0f * a);
    y1 = m * x1 + c;
    number = 1;
  } else {
    number = 0;
  }
}

void MA_CAL_ANGVECTORS(float vx1, float vy1, float vx2, float vy2, int32_t& code, float& angle, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine MA_CAL_ANGVECTORS V0.1 ")) return;
  const float l1 = std::sqrt(vx1 * vx1 + vy1 * vy1);
  const float l2 = std::sqrt(vx2 * vx2 + vy2 * vy2);
  if (l1 < 1.0e-36f) {
    code = 1;
  } else if (l2 < 1.0e-36f) {
    code = 2;
  } else {
    // Rounding can take the cosine of parallel vectors just beyond 1.
    const float cosine = (vx1 / l1) * (vx2 / l2) + (vy1 / l1) * (vy2 / l2);
    code = 0;
    angle = std::acos(std::clamp(cosine, -1.0f, 1.0f));
  }
}

void MA_CAL_CIRCENTRE(float x1, float y1, float x2, float y2, float x3, float y3, int32_t& code, float& xc,
                      float& yc, float& radius, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine MA_CAL_CIRCENTRE V0.1 ")) return;
  // The angles at the first and second point.
  int32_t c1 = 0, c2 = 0;
  float alpha1 = 0.0f, alpha2 = 0.0f;
  MA_CAL_ANGVECTORS(x2 - x1, y2 - y1, x3 - x1, y3 - y1, c1, alpha1, status);
  MA_CAL_ANGVECTORS(x1 - x2, y1 - y2, x3 - x2, y3 - y2, c2, alpha2, status);
  if (c1 != 0 || c2 != 0) {
    code = 1;
    return;
  }
  const float alpha3 = kPi - alpha1 - alpha2;
  // Near pi the single-precision arc cosine resolves an angle only to about
  // 3e-4, so points on one line are also recognised by the cross product of
  // the two sides at the first point.
  const double ax = double{x2} - x1, ay = double{y2} - y1, bx = double{x3} - x1, by = double{y3} - y1;
  const bool on_one_line = std::fabs(ax * by - ay * bx) <= 1.0e-6 * std::hypot(ax, ay) * std::hypot(bx, by);
  if (on_one_line || straight_angle(alpha1) || straight_angle(alpha2) || straight_angle(alpha3)) {
    code = 2;
    return;
  }
  code = 0;

  // Law of sines on a chord: the chord opposite an obtuse or right angle
  // when there is one, else the chord from the first to the second point.
  float sx = x1, sy = y1, ex = x2, ey = y2, ox = x3, oy = y3, theta = alpha3;
  if (alpha1 >= kHalfPi) {
    sx = x2, sy = y2, ex = x3, ey = y3, ox = x1, oy = y1, theta = alpha1;
  } else if (alpha2 >= kHalfPi) {
    sx = x1, sy = y1, ex = x3, ey = y3, ox = x2, oy = y2, theta = alpha2;
  }
  const float length = std::sqrt((ex - sx) * (ex - sx) + (ey - sy) * (ey - sy));
  const float ux = (ex - sx) / length;
  const float uy = (ey - sy) / length;
  const float mx = 0.5f * (sx + ex);
  const float my = 0.5f * (sy + ey);
  const bool acute = theta < kHalfPi;
  const float phi = acute ? theta : kPi - theta;
  const float half = 0.5f * length;
  const float r = half / std::sin(phi);
  const float h = std::fabs(phi - kHalfPi) < 1.0e-10f ? 0.0f : std::fabs(half / std::tan(phi));

  // Side of the opposite point relative to the directed chord.
  bool defined = false;
  float slope = 0.0f, intercept = 0.0f;
  MA_SLOPE(sx, sy, ex, ey, defined, slope, intercept, status);
  bool left = false;
  if (std::fabs(slope) < 1.0e30f) {
    const bool above = oy > slope * ox + intercept;
    left = (above && ex > sx) || (!above && ex <= sx);
  } else {
    const bool upwards = slope > 0.0f;
    left = (ox < intercept && upwards) || (ox >= intercept && !upwards);
  }
  // The centre lies on the opposite point's side when its angle is acute.
  if (left == acute) {
    xc = mx - h * uy;
    yc = my + h * ux;
  } else {
    xc = mx + h * uy;
    yc = my - h * ux;
  }
  radius = r;
}
