// Sizes given on the page (tick lengths, marker sizes) drawn beside data
// positions. A size turned into data units and added to a single-precision
// value keeps its length only while it spans enough steps of that value;
// on a range of few steps it is drawn in page units instead, from page
// positions worked out in double precision.
#pragma once

#include <cstdint>

#include "graphics/lowlevel/transformations.h"

namespace talvo {

// True when a single-precision value and that value plus or minus an
// offset (in the same units, not negative) lie the offset apart to within
// 1 % of it.
bool gs_offset_holds(float value, float offset);

// The point half way between two single-precision values, finite wherever
// both are, also where their sum is not (two values near the largest).
float gs_midpoint(float a, float b);

// The page position of a data position along the x (x_axis) or the y axis
// of the transformation in force, worked out in double precision.
float gs_page_position(bool x_axis, double data, int32_t& status);

// While it lives drawing is in page units: the data window and the viewport
// are both the unit square. Data positions of the transformation in force
// when it was made are turned into page positions in double precision; that
// transformation is put back when it ends. Made with a bad status it
// changes nothing.
class GsPageUnits {
 public:
  explicit GsPageUnits(int32_t& status);
  ~GsPageUnits();
  GsPageUnits(const GsPageUnits&) = delete;
  GsPageUnits& operator=(const GsPageUnits&) = delete;

  float x(double data_x) const;
  float y(double data_y) const;

 private:
  bool switched_ = false;
  float window_[4] = {0.0f, 0.0f, 1.0f, 1.0f};  // x_min, y_min, x_max, y_max
  float viewport_[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  PG_DEVICE_AXIS x_axis_;  // the data window's axes on the page
  PG_DEVICE_AXIS y_axis_;
};

// A line along the x axis (along_x) or the y axis from `from` to `to`,
// standing across it at `at`: an axis line, a grid line. With page units
// (page not null) it is placed on the page from the data values in double
// precision; otherwise drawn in the transformation in force.
void gs_line_along(bool along_x, double at, float from, float to, const GsPageUnits* page, int32_t& status);

}  // namespace talvo
