#include "graphics/system/graphs/smooth_lines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "dialogue/status.h"
#include "graphics/lowlevel/primitives.h"
#include "maths/fitting/cubic_segments.h"
#include "maths/fitting/geometry.h"

using namespace talvo;

namespace {

// An interval is drawn with at most this many points.
constexpr int32_t MAX_INTERVAL_POINTS = 100;
// Gradients of spline lines are kept within plus and minus this value, so a
// steep step does not swing far beyond its points.
constexpr float GRADIENT_LIMIT = 100.0f;
// Two points closer than this in both directions are one point.
constexpr float COINCIDENT = 1.0e-30f;

float limited(float gradient) { return std::clamp(gradient, -GRADIENT_LIMIT, GRADIENT_LIMIT); }

bool same_point(float x1, float y1, float x2, float y2) {
  return std::fabs(x2 - x1) < COINCIDENT && std::fabs(y2 - y1) < COINCIDENT;
}

// The checks shared by both smooth lines.
bool line_ok(int32_t max_points, int32_t first, int32_t last, std::string_view position, int32_t& status) {
  if (max_points < 1) {
    status_fail(status, GS_BASE + 1, position);
    return false;
  }
  if (first < 1 || first >= last || last > max_points) {
    status_fail(status, GS_BASE + 5, position);
    return false;
  }
  return true;
}

// The interval from point i to point j (indices from 1) with the gradients
// found there; coinciding points are skipped.
void interval(const float* x, const float* y, int32_t i, int32_t j, float gi, float gj, int32_t points,
              int32_t& status) {
  if (same_point(x[i - 1], y[i - 1], x[j - 1], y[j - 1])) return;
  GS_SPLINE(x[i - 1], y[i - 1], gi, x[j - 1], y[j - 1], gj, points, status);
}

// Draws every interval of a line with the gradient that the function gives
// at each point.
template <typename Gradient>
void draw_intervals(const float* x, const float* y, int32_t first, int32_t last, bool closed, int32_t points,
                    Gradient gradient, int32_t& status) {
  for (int32_t i = first; i < last; ++i) interval(x, y, i, i + 1, gradient(i), gradient(i + 1), points, status);
  if (closed) interval(x, y, last, first, gradient(last), gradient(first), points, status);
}

// The weighted harmonic mean of the gradients on both sides of a point, or
// 0 at a local extreme or a flat side, so that the line stays monotonic
// between its points.
float monotonic_gradient(float x_prev, float y_prev, float x, float y, float x_next, float y_next) {
  const float s1 = MA_LINEGRADIENT(x_prev, y_prev, x, y);
  const float s2 = MA_LINEGRADIENT(x, y, x_next, y_next);
  if (!((s1 > 0.0f && s2 > 0.0f) || (s1 < 0.0f && s2 < 0.0f))) return 0.0f;
  // Neighbours at one x value leave the weight undefined: a flat tangent.
  const float span = x_next - x_prev;
  if (span == 0.0f) return 0.0f;
  const float a = ((x_next - x) / span + 1.0f) / 3.0f;
  const float g = 1.0f / (a / s1 + (1.0f - a) / s2);
  return std::isfinite(g) ? g : 0.0f;
}

}  // namespace

void GS_CSLINE(int32_t max_points, const float* x, const float* y, int32_t first, int32_t last, bool closed,
               int32_t points, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_CSLINE ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!line_ok(max_points, first, last, POSITION, status)) return;
  auto px = [&](int32_t i) { return x[i - 1]; };
  auto py = [&](int32_t i) { return y[i - 1]; };
  auto gradient = [&](int32_t i) {
    float g = 0.0f;
    if (i == first) {
      g = closed ? MA_TANGENTGRADIENT(px(last), py(last), px(first), py(first), px(first + 1), py(first + 1))
                 : MA_LINEGRADIENT(px(first), py(first), px(first + 1), py(first + 1));
    } else if (i == last) {
      g = closed ? MA_TANGENTGRADIENT(px(last - 1), py(last - 1), px(last), py(last), px(first), py(first))
                 : MA_LINEGRADIENT(px(last - 1), py(last - 1), px(last), py(last));
    } else {
      g = MA_TANGENTGRADIENT(px(i - 1), py(i - 1), px(i), py(i), px(i + 1), py(i + 1));
    }
    return limited(g);
  };
  draw_intervals(x, y, first, last, closed, points, gradient, status);
}

void GS_PMLINE(int32_t max_points, const float* x, const float* y, int32_t first, int32_t last, bool closed,
               int32_t points, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_PMLINE ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!line_ok(max_points, first, last, POSITION, status)) return;
  auto px = [&](int32_t i) { return x[i - 1]; };
  auto py = [&](int32_t i) { return y[i - 1]; };
  // Only the gradient at the first point is limited.
  auto gradient = [&](int32_t i) {
    if (i == first) {
      return limited(closed ? monotonic_gradient(px(last), py(last), px(first), py(first), px(first + 1),
                                                 py(first + 1))
                            : MA_LINEGRADIENT(px(first), py(first), px(first + 1), py(first + 1)));
    }
    if (i == last) {
      return closed ? monotonic_gradient(px(last - 1), py(last - 1), px(last), py(last), px(first), py(first))
                    : MA_LINEGRADIENT(px(last - 1), py(last - 1), px(last), py(last));
    }
    return monotonic_gradient(px(i - 1), py(i - 1), px(i), py(i), px(i + 1), py(i + 1));
  };
  draw_intervals(x, y, first, last, closed, points, gradient, status);
}

void GS_SPLINE(float x1, float y1, float g1, float x2, float y2, float g2, int32_t n, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_SPLINE ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (n < 2 || n > MAX_INTERVAL_POINTS) return status_fail(status, GS_BASE + 9, POSITION);
  if (same_point(x1, y1, x2, y2)) return status_fail(status, GS_BASE + 13, POSITION);

  // The cubic runs along u from (u1, v1) to (u2, v2): u is x, or y for a
  // vertical interval, where x is drawn as a cubic in y.
  const bool along_x = std::fabs(x2 - x1) > COINCIDENT;
  float u1 = x1, v1 = y1, u2 = x2, v2 = y2, d1 = g1, d2 = g2;
  if (!along_x) {
    // The end gradients dx/dy; a flat gradient turns into a steep one in
    // the direction the interval runs.
    auto inverse = [&](float g) {
      if (std::fabs(g) > 0.0001f) return 1.0f / g;
      if (g > 0.0f) return 10000.0f;
      if (g < 0.0f) return -10000.0f;
      return y2 > y1 ? 10000.0f : -10000.0f;
    };
    u1 = y1, v1 = x1, u2 = y2, v2 = x2, d1 = inverse(g1), d2 = inverse(g2);
  }

  // The cubic is solved about the start of the interval: the same curve as
  // in absolute coordinates, without the loss of precision that cubes of
  // large coordinates bring.
  const float span = u2 - u1;
  bool solvable = false;
  float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
  MA_CUBSPLINE(0.0f, v1, d1, span, v2, d2, solvable, a, b, c, d, status);
  if (status != STATUS_GOOD) return;
  std::array<float, MAX_INTERVAL_POINTS> px{};
  std::array<float, MAX_INTERVAL_POINTS> py{};
  if (!solvable) {
    px[0] = x1, py[0] = y1, px[1] = x2, py[1] = y2;
    PG_POLYLINE(2, px.data(), py.data(), status);
    return;
  }
  for (int32_t k = 0; k < n; ++k) {
    const float t = static_cast<float>(k) * span / static_cast<float>(n - 1);
    const float u = u1 + t;
    const float v = MA_CAL_CUBIC(a, b, c, d, t);
    px[k] = along_x ? u : v;
    py[k] = along_x ? v : u;
  }
  PG_POLYLINE(n, px.data(), py.data(), status);
}
