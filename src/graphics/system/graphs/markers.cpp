#include "graphics/system/graphs/markers.h"

#include <algorithm>
#include <cmath>

#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/attributes/curve_attributes.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/graphs/page_units.h"
#include "graphics/system/graphs/shapes.h"

using namespace talvo;

namespace {

// Half the size of a marker of size scale 1, in page units.
constexpr float MARKER_HALF_SIZE = 0.005f;
// The diagonal and triangle factors of the shapes.
constexpr float R = 0.7071f;
constexpr float SIN60 = 0.866025f;

// The details that shape the markers of one curve.
struct MarkerShape {
  int32_t type;
  float size;
  int32_t colour;
  float line_width;
  bool fill;
  int32_t fill_colour;
  float dx;  // half-size in data units
  float dy;
};

void diagonal_cross(float x, float y, const MarkerShape& m, int32_t& status) {
  GS_LINE(x - R * m.dx, y - R * m.dy, x + R * m.dx, y + R * m.dy, status);
  GS_LINE(x - R * m.dx, y + R * m.dy, x + R * m.dx, y - R * m.dy, status);
}

void upright_cross(float x, float y, const MarkerShape& m, int32_t& status) {
  GS_LINE(x - m.dx, y, x + m.dx, y, status);
  GS_LINE(x, y - m.dy, x, y + m.dy, status);
}

void circle(float x, float y, const MarkerShape& m, int32_t& status) {
  // Larger circles get more segments, so they stay round.
  const int32_t segments = std::clamp(real_to_int(9.0 * m.size), 12, 199);
  GS_ELLIPSE(x, y, m.dx, m.dy, true, m.fill, segments, status);
}

void triangle_up(float x, float y, const MarkerShape& m, bool outline, bool fill, int32_t& status) {
  GS_TRIANGLE(x, y + m.dy, x + SIN60 * m.dx, y - 0.5f * m.dy, x - SIN60 * m.dx, y - 0.5f * m.dy, outline, fill,
              status);
}

void triangle_down(float x, float y, const MarkerShape& m, bool outline, bool fill, int32_t& status) {
  GS_TRIANGLE(x, y - m.dy, x + SIN60 * m.dx, y + 0.5f * m.dy, x - SIN60 * m.dx, y + 0.5f * m.dy, outline, fill,
              status);
}

void shape(float x, float y, const MarkerShape& m, int32_t& status) {
  switch (m.type) {
    case 2:
      return diagonal_cross(x, y, m, status);
    case 3:
      upright_cross(x, y, m, status);
      return diagonal_cross(x, y, m, status);
    case 4:
      return circle(x, y, m, status);
    case 5:
      return upright_cross(x, y, m, status);
    case 6:
      return GS_RECTANGLE(GS_REGION{x - R * m.dx, y - R * m.dy, x + R * m.dx, y + R * m.dy}, true, m.fill, status);
    case 7:
      return GS_KITE(x, y, x + m.dx, y, x, y + m.dy, true, m.fill, status);
    case 8:
      return triangle_up(x, y, m, true, m.fill, status);
    case 9:
      return triangle_down(x, y, m, true, m.fill, status);
    case 10:
      if (m.fill) {
        // Both triangles filled, with both outlines on top of the areas.
        triangle_up(x, y, m, false, true, status);
        triangle_down(x, y, m, true, true, status);
        return triangle_up(x, y, m, true, false, status);
      }
      triangle_up(x, y, m, true, false, status);
      return triangle_down(x, y, m, true, false, status);
    case 11:
      circle(x, y, m, status);
      return diagonal_cross(x, y, m, status);
    case 12:
      circle(x, y, m, status);
      return upright_cross(x, y, m, status);
    case 13:
      GS_LINESTYLE(1, m.line_width, m.fill_colour, status);
      upright_cross(x, y, m, status);
      GS_LINESTYLE(1, m.line_width, m.colour, status);
      return diagonal_cross(x, y, m, status);
    default:
      return;
  }
}

}  // namespace

void GS_MARKERS(int32_t max_points, int32_t first, int32_t last, const float* x, const float* y, int32_t curve,
                int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_MARKERS ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (max_points < 1) return status_fail(status, GS_BASE + 1, POSITION);
  if (last < first) return;
  if (first < 1 || last > max_points) return status_fail(status, GS_BASE + 5, POSITION);
  MarkerShape m{};
  GS_INQ_CURVEMARKERS(curve, m.type, m.colour, m.size, status);
  GS_INQ_CURVESOFTMARKERS(curve, m.line_width, m.fill, m.fill_colour, status);
  if (status != STATUS_GOOD) return;

  if (m.type == 1) {
    // The device's dot: one call for all points, not scaled.
    GS_MARKERSTYLE(m.type, m.size, m.colour, status);
    PG_POLYMARKER(last - first + 1, x + (first - 1), y + (first - 1), status);
    return;
  }
  // The half-size in data units, so markers keep their page size.
  float x_scale = 1.0f;
  float y_scale = 1.0f;
  PG_INQ_SCALING(x_scale, y_scale, status);
  m.dx = MARKER_HALF_SIZE * m.size / x_scale;
  m.dy = MARKER_HALF_SIZE * m.size / y_scale;
  GS_LINESTYLE(1, m.line_width, m.colour, status);
  GS_FILLSTYLE(1, m.fill_colour, status);
  if (status != STATUS_GOOD) return;
  // The smallest offsets of the shapes are half the half-size.
  bool holds = true;
  for (int32_t i = first; i <= last && holds; ++i)
    holds = gs_offset_holds(x[i - 1], 0.5f * m.dx) && gs_offset_holds(y[i - 1], 0.5f * m.dy);
  if (holds) {
    for (int32_t i = first; i <= last && status == STATUS_GOOD; ++i) shape(x[i - 1], y[i - 1], m, status);
    return;
  }
  // On a range of few single-precision steps the shapes are drawn on the
  // page about their points' page positions.
  const GsPageUnits page(status);
  MarkerShape on_page = m;
  on_page.dx = MARKER_HALF_SIZE * m.size;
  on_page.dy = on_page.dx;
  for (int32_t i = first; i <= last && status == STATUS_GOOD; ++i)
    shape(page.x(x[i - 1]), page.y(y[i - 1]), on_page, status);
}

void GS_MARKER(float x, float y, int32_t curve, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_MARKER ")) return;
  GS_MARKERS(1, 1, 1, &x, &y, curve, status);
}
