/*
 * Turns points of data space into world coordinates through the view held in gs_store() and passes
 * them to the flat PG primitives. The view is read afresh for each point, so a change to it
 * affects only what is drawn afterwards. Nothing is clipped at the eye: one point without a
 * picture drops the whole primitive, and status stays good, so a caller cannot tell from it that
 * nothing was drawn.
 */
#include "graphics/system/three_d/primitives_3d.h"

#include "dialogue/status.h"
#include "graphics/lowlevel/cell_arrays.h"
#include "graphics/lowlevel/colour_table.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/raster/projected_image.h"
#include "graphics/system/attributes/attribute_store.h"

using namespace talvo;

namespace {

// These limits also size the local arrays that receive the projected points, so n must be checked
// against them before project_all writes.
constexpr int32_t MAX_POLYLINE = 200;
constexpr int32_t MAX_FILLAREA = 20;
// Points whose distance in front of the eye is below this are not drawn.
constexpr float EYE_MARGIN = 1e-6f;

// Projects n points; false when one of them has no picture.
bool project_all(int32_t n, const float* x, const float* y, const float* z, float* wx, float* wy) {
  // Stops at the first failure, leaving wx and wy filled only up to that point.
  for (int32_t i = 0; i < n; ++i)
    if (!gs_project_3d(x[i], y[i], z[i], wx[i], wy[i])) return false;
  return true;
}

}  // namespace

bool talvo::gs_project_3d(float x, float y, float z, float& world_x, float& world_y) {
  const GS_3D_VIEW& view = gs_store().view_3d;
  const std::array<float, 11>& s = view.values;
  const std::array<float, 8>& d = view.derived;
  const float xs = x + s[0];
  const float ys = y + s[1];
  const float zs = z + s[2];
  // Turn about z by the azimuth, tilt by the elevation, then perspective.
  const float u = d[0] * xs - d[1] * ys;
  const float v = d[1] * xs + d[0] * ys;
  const float depth = d[2] * v - d[3] * zs;
  const float height = d[3] * v + d[2] * zs;
  const float distance = s[5];
  const float denominator = depth + distance;
  // The margin grows with distances above 1: at distance 100 the denominator must exceed 0.0001.
  // Written as a negated comparison, so a NaN denominator is refused too.
  if (!(denominator > EYE_MARGIN * (distance > 1.0f ? distance : 1.0f))) return false;
  // A point at depth 0 keeps its size; with distance 10, u = 2 and depth 10 it lands at 10 * 2 /
  // 20 = 1, half as far out.
  world_x = distance * u / denominator;
  world_y = distance * height / denominator;
  return true;
}

void GS_3POLYLINE(int32_t n, const float* x, const float* y, const float* z, int32_t& status) {
  static constexpr const char* POSITION = "Function GS_3POLYLINE ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (n < 2) return status_fail(status, GS_BASE + 17, POSITION);
  if (n > MAX_POLYLINE) return status_fail(status, GS_BASE + 9, POSITION);
  float wx[MAX_POLYLINE];
  float wy[MAX_POLYLINE];
  if (!project_all(n, x, y, z, wx, wy)) return;
  PG_POLYLINE(n, wx, wy, status);
}

void GS_3FILLAREA(int32_t n, const float* x, const float* y, const float* z, int32_t& status) {
  static constexpr const char* POSITION = "Function GS_3FILLAREA ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (n < 2) return status_fail(status, GS_BASE + 17, POSITION);
  if (n > MAX_FILLAREA) return status_fail(status, GS_BASE + 9, POSITION);
  float wx[MAX_FILLAREA];
  float wy[MAX_FILLAREA];
  if (!project_all(n, x, y, z, wx, wy)) return;
  PG_FILLAREA(n, wx, wy, status);
}

// A segment with one end at or behind the eye vanishes whole.
void GS_3LINE(float x1, float y1, float z1, float x2, float y2, float z2, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_3LINE ")) return;
  const float x[2] = {x1, x2};
  const float y[2] = {y1, y2};
  const float z[2] = {z1, z2};
  GS_3POLYLINE(2, x, y, z, status);
}

void GS_3TEXT(float x, float y, float z, std::string_view text, int32_t& status) {
  if (status_bad_on_entry(status, "Function GS_3TEXT ")) return;
  float wx = 0.0f;
  float wy = 0.0f;
  // Only the anchor point is projected; the letters do not shrink with depth.
  if (!gs_project_3d(x, y, z, wx, wy)) return;
  PG_TEXT(wx, wy, text, status);
}

void talvo::gs_widen_3d_range(bool log_scaling, float& minimum, float& maximum) {
  const float low = minimum;
  const float high = maximum;
  pg_adjust_display_range(log_scaling, low, high, minimum, maximum);
}

void GS_3DRMCELLARRAY(float ax, float ay, float az, float bx, float by, float bz, float cx, float cy, float cz,
                      const IMAGE_RECORD& image, float minimum, float maximum, int32_t masked_colour,
                      int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_3DRMCELLARRAY ")) return;
  // The fourth corner D = A - B + C; the image's corners go to A, D, C, B.
  const float dx = ax - bx + cx;
  // With A (0, 1), B (0, 0) and C (1, 0) in x and y, D is (1, 1), opposite B.
  const float dy = ay - by + cy;
  const float dz = az - bz + cz;
  float w[8];
  if (!gs_project_3d(ax, ay, az, w[0], w[1]) || !gs_project_3d(dx, dy, dz, w[2], w[3]) ||
      !gs_project_3d(cx, cy, cz, w[4], w[5]) || !gs_project_3d(bx, by, bz, w[6], w[7]))
    return;
  bool log_scaling = false;
  PG_INQ_LOGZSCALING(log_scaling, status);
  // The limits were passed by value, so the caller's range stays as it was.
  gs_widen_3d_range(log_scaling, minimum, maximum);
  PG_3DMIMAGE(minimum, maximum, w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], image, masked_colour, status);
}
