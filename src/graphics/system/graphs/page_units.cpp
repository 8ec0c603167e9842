/*
 * Converts data positions to page positions in double precision and draws lines at them. A
 * GsPageUnits object saves the window and viewport in force, makes both the unit square, converts
 * through the saved axes, and restores the saved pair when it is destroyed. gs_line_along takes
 * such an object when one is given and otherwise draws directly in data units.
 */
#include "graphics/system/graphs/page_units.h"

#include <cmath>

#include "dialogue/status.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/graphs/shapes.h"

namespace talvo {

bool gs_offset_holds(float value, float offset) {
  // The negated test lets a zero or NaN offset pass as holding.
  if (!(offset > 0.0f)) return true;
  const float up = value + offset;
  const float down = value - offset;
  // Both sides are tested because float spacing changes at powers of two. With value 16777216 and
  // offset 1, up rounds back to 16777216, a difference of 0 instead of 1, so the result is false.
  const double tolerance = 0.01 * offset;
  return std::fabs((static_cast<double>(up) - value) - offset) <= tolerance &&
         std::fabs((static_cast<double>(value) - down) - offset) <= tolerance;
}

float gs_midpoint(float a, float b) {
  const float sum = a + b;
  // For 3e38 and 3e38 the sum is infinite, so each is halved first: 1.5e38 + 1.5e38 = 3e38.
  return std::isfinite(sum) ? sum / 2.0f : 0.5f * a + 0.5f * b;
}

float gs_page_position(bool x_axis, double data, int32_t& status) {
  float w[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  float v[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  PG_INQ_DATAWINDOW(w[0], w[1], w[2], w[3], status);
  PG_INQ_VIEWPORT(v[0], v[1], v[2], v[3], status);
  const PG_DEVICE_AXIS axis = x_axis ? pg_page_axis(w[0], w[2], v[0], v[2]) : pg_page_axis(w[1], w[3], v[1], v[3]);
  return static_cast<float>(axis.at(data));
}

GsPageUnits::GsPageUnits(int32_t& status) {
  if (status != STATUS_GOOD) return;
  PG_INQ_DATAWINDOW(window_[0], window_[1], window_[2], window_[3], status);
  PG_INQ_VIEWPORT(viewport_[0], viewport_[1], viewport_[2], viewport_[3], status);
  if (status != STATUS_GOOD) return;
  x_axis_ = pg_page_axis(window_[0], window_[2], viewport_[0], viewport_[2]);
  y_axis_ = pg_page_axis(window_[1], window_[3], viewport_[1], viewport_[3]);
  // Set before the two calls below, so that the destructor restores the transformation even if one
  // of them fails.
  switched_ = true;
  PG_DATAWINDOW(0.0f, 0.0f, 1.0f, 1.0f, status);
  PG_VIEWPORT(0.0f, 0.0f, 1.0f, 1.0f, status);
}

GsPageUnits::~GsPageUnits() {
  if (!switched_) return;
  // Put back even after a failure while drawing, so that later drawing in
  // data units lands on the graph.
  int32_t own = STATUS_GOOD;
  PG_DATAWINDOW(window_[0], window_[1], window_[2], window_[3], own);
  PG_VIEWPORT(viewport_[0], viewport_[1], viewport_[2], viewport_[3], own);
}

float GsPageUnits::x(double data_x) const { return static_cast<float>(x_axis_.at(data_x)); }

float GsPageUnits::y(double data_y) const { return static_cast<float>(y_axis_.at(data_y)); }

void gs_line_along(bool along_x, double at, float from, float to, const GsPageUnits* page, int32_t& status) {
  if (page && along_x)
    GS_LINE(page->x(from), page->y(at), page->x(to), page->y(at), status);
  else if (page)
    GS_LINE(page->x(at), page->y(from), page->x(at), page->y(to), status);
  else if (along_x)
    GS_LINE(from, static_cast<float>(at), to, static_cast<float>(at), status);
  else
    GS_LINE(static_cast<float>(at), from, static_cast<float>(at), to, status);
}

}  // namespace talvo
