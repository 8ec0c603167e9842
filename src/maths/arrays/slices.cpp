/*
 * Reads image profiles along a line or an arc by walking in unit steps and taking the nearest
 * covering element, with no interpolation. Both routines check their arguments first, turn the
 * path length into a sample count capped at max_points, and then add a step vector to the position
 * after each sample. The line keeps one step vector throughout, while the arc rotates its vector
 * each time. The caller's arrays need room for max_points entries at most, and no state is kept
 * between calls.
 */
#include "maths/arrays/slices.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "maths/arrays/region_frame.h"

using namespace talvo;

namespace {

constexpr float PI = 3.1415925f;
constexpr float TWO_PI = 6.283185f;

// Written as a negated range test so that NaN, which fails both comparisons, counts as outside.
// Both 0 and size itself are accepted.
bool outside(float p, int32_t size) { return !(p >= 0.0f && p <= static_cast<float>(size)); }

// The column (or row) under position p: trunc(p) + 1, kept within 1 ... size.
int64_t under(float p, int32_t size) {
  // With size 10, p = 3.7 gives 4, and p = 10.0 would give 11 but is held at 10. The clamp needs
  // size >= 1, which both callers check before sampling.
  return std::clamp<int64_t>(static_cast<int64_t>(real_to_int(p)) + 1, 1, size);
}

// Reads the element under (px, py) into sample k.
void sample(const DIM_RECORD& dim, const float* data, const float* variances, bool variances_exist, float px,
            float py, int32_t k, float* values, float* errors) {
  const std::size_t e = element(dim, under(px, dim.x), under(py, dim.y));
  values[k] = data[e];
  // Without variances neither the variances nor the errors array is touched.
  if (variances_exist) errors[k] = std::sqrt(variances[e]);
}

// The sample count limited to the room for it.
int32_t limit_points(int64_t n, int32_t max_points, int32_t& truncated) {
  truncated = n > max_points ? 1 : 0;
  return static_cast<int32_t>(std::min<int64_t>(n, max_points));
}

}  // namespace

// A failed check returns before truncated, num_points or the output arrays are written.
void MA_SLICE(const DIM_RECORD& dim, const float* data, const float* variances, float x_start, float y_start,
              float x_end, float y_end, float ignored, bool variances_exist, int32_t max_points, int32_t& truncated,
              int32_t& num_points, float* abscissae, float* values, float* errors, int32_t& status) {
  const char* position = "Subroutine MA_SLICE V0.2 ";
  if (status_bad_on_entry(status, position)) return;
  if (dim.x < 1 || max_points < 1) return status_fail(status, MA_BASE + 1, position);
  if (dim.y < 1) return status_fail(status, MA_BASE + 2, position);
  if (outside(x_start, dim.x) || outside(x_end, dim.x)) {
    console_write("xstrco, xendco, dim%x = " + format_f(x_start, 8, 3) + format_f(x_end, 8, 3) + format_i(dim.x, 6),
                  true);
    return status_fail(status, MA_BASE + 21, position);
  }
  if (outside(y_start, dim.y) || outside(y_end, dim.y)) {
    console_write("ystrco, yendco, dim%y = " + format_f(y_start, 8, 3) + format_f(y_end, 8, 3) + format_i(dim.y, 6),
                  true);
    return status_fail(status, MA_BASE + 22, position);
  }

  const float dx = x_end - x_start, dy = y_end - y_start;
  const float length = std::sqrt(dx * dx + dy * dy);
  // Only whole units count: a length of 7.9 gives 7 samples, the last at 6.5. A length below 1
  // gives none, and the return below then keeps a zero length out of the division.
  const int32_t n = limit_points(real_to_int(length), max_points, truncated);
  num_points = n;
  if (n < 1) return;

  const float ux = dx / length, uy = dy / length;
  float px = x_start + ux / 2.0f, py = y_start + uy / 2.0f;
  for (int32_t k = 0; k < n; ++k) {
    sample(dim, data, variances, variances_exist, px, py, k, values, errors);
    abscissae[k] = static_cast<float>(k) + 0.5f;
    px += ux;
    py += uy;
  }
}

void MA_ARCSLICE(const DIM_RECORD& dim, const float* data, const float* variances, float x_start, float y_start,
                 float x_middle, float y_middle, float x_end, float y_end, float x_centre, float y_centre,
                 float ignored, bool variances_exist, int32_t max_points, int32_t& truncated, int32_t& num_points,
                 float* abscissae, float* values, float* errors, int32_t& status) {
  const char* position = "Subroutine MA_ARCSLICE V0.2 ";
  if (status_bad_on_entry(status, position)) return;
  const float sx = x_start - x_centre, sy = y_start - y_centre;
  const float radius = std::sqrt(sx * sx + sy * sy);
  const float ex = x_end - x_centre, ey = y_end - y_centre;
  // Past the checks, the end point supplies only its angle; the arc keeps the start point's
  // radius.
  const float end_radius = std::sqrt(ex * ex + ey * ey);
  if (dim.x < 1 || max_points < 1) return status_fail(status, MA_BASE + 1, position);
  if (dim.y < 1) return status_fail(status, MA_BASE + 2, position);
  if (outside(x_start, dim.x) || outside(x_end, dim.x)) return status_fail(status, MA_BASE + 21, position);
  if (outside(y_start, dim.y) || outside(y_end, dim.y)) return status_fail(status, MA_BASE + 22, position);
  // A centre that is not a finite point counts as degenerate too.
  if (!(radius >= 1.0e-36f) || !(end_radius >= 1.0e-36f) || !std::isfinite(radius) || !std::isfinite(end_radius))
    return status_fail(status, MA_BASE + 9999, position);

  // Angles from the start, anticlockwise: the middle's in [0, 2 pi), the
  // end's in (0, 2 pi].
  const float t1 = std::atan2(sy, sx);
  const float t2 = std::atan2(y_middle - y_centre, x_middle - x_centre);
  const float t3 = std::atan2(ey, ex);
  // Angles of 0, 1 and 2 for start, middle and end give d2 = 1 < d3 = 2, so the arc runs
  // anticlockwise over 2 radians. With the middle at -1, d2 becomes about 5.28 and the arc runs
  // clockwise over about 4.28.
  float d2 = t2 - t1;
  if (d2 < 0.0f) d2 += TWO_PI;
  float d3 = t3 - t1;
  if (d3 <= 0.0f) d3 += TWO_PI;
  const bool anticlockwise = d2 < d3;
  const float arc = anticlockwise ? d3 : TWO_PI - d3;

  // The added 1 counts the start point: an arc 10.3 long gives 11 samples. Widening to 64 bits
  // first keeps the addition from overflowing.
  const int32_t n =
      limit_points(static_cast<int64_t>(real_to_nearest_int(arc * radius)) + 1, max_points, truncated);
  num_points = n;
  if (n < 1) return;

  // Each step is one unit long and turns by the angle one unit of arc
  // subtends; the first runs along the chord to the next point.
  const float step_angle = 1.0f / radius;
  const float delta = anticlockwise ? step_angle : -step_angle;
  // This is the turn from the outward radius to the first chord: a quarter turn to the tangent
  // plus half a step angle. At radius 10 it is about 1.62 radians.
  const float first_turn = anticlockwise ? (PI + step_angle) / 2.0f : -(PI + step_angle) / 2.0f;
  const float ux = sx / radius, uy = sy / radius;
  const float c0 = std::cos(first_turn), s0 = std::sin(first_turn);
  float step_x = ux * c0 - uy * s0, step_y = ux * s0 + uy * c0;
  const float cd = std::cos(delta), sd = std::sin(delta);
  float px = x_start, py = y_start;
  for (int32_t k = 0; k < n; ++k) {
    sample(dim, data, variances, variances_exist, px, py, k, values, errors);
    abscissae[k] = static_cast<float>(k) + 0.5f;
    px += step_x;
    py += step_y;
    // The old step_x is still needed for step_y, so the new one waits in turned_x.
    const float turned_x = step_x * cd - step_y * sd;
    step_y = step_x * sd + step_y * cd;
    step_x = turned_x;
  }
}
