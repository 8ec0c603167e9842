// The state of the PostScript driver and the helpers every PostScript writer
// shares: device coordinates and the output of one line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace talvo {

// One axis of the world to device transformation in double precision: the
// device coordinate of the data window's minimum plus the distance from it
// times the scale. A data window far from zero beside its width (an image
// of 1000 +- 1E-4) gives a scale so large that a position times it leaves
// the range of a device coordinate, and single precision rounds it to a
// coarse grid before that; such a window is placed here, exactly.
struct PG_PS_AXIS {
  bool exact = false;  // the window is placed here, not in single precision
  double origin = 0.0;
  double world_min = 0.0;
  double scale = 0.0;
};

// The axis of the data window w_min..w_max shown on the viewport
// v_min..v_max, with `units` device units to a page unit and page 0 at
// device coordinate `page_origin`. Exact while the window's largest
// magnitude times the scale reaches 2^20 device units, where single
// precision rounds to a sixteenth of a unit or more.
PG_PS_AXIS ps_axis(float w_min, float w_max, float v_min, float v_max, double units, double page_origin);

struct PG_PS_STATE {
  int32_t unit = 0;
  int32_t orientation = 0;  // 0 portrait, 1 landscape
  bool colour = true;
  int32_t x0 = 0;
  int32_t y0 = 0;
  int32_t x1 = 0;
  int32_t y1 = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t extent = 0;
  float x_offset = 0.0f;
  float y_offset = 0.0f;
  float x_scale = 0.0f;
  float y_scale = 0.0f;
  PG_PS_AXIS x_axis;
  PG_PS_AXIS y_axis;
  bool image_operators = false;
  // The clearing operator is written again under its own name once the image
  // operator has taken the name ca.
  bool clear_operator = false;
  int32_t text_size = 0;
};

PG_PS_STATE& ps_state();
void ps_state_reset_for_tests();

// Device coordinates of a world point: the product is cut to an integer,
// the offset added and the sum cut again; on an exact axis the
// double-precision position cut once.
int32_t ps_device_x(float x);
int32_t ps_device_y(float y);

// One line of the file, through the text unit of the driver.
void ps_write(std::string_view line, int32_t& status);

// An integer in decimal without blanks.
std::string ps_int(int32_t value);

// An integer right-aligned in a field of `width` characters; one that needs
// more is written whole after a blank, never as asterisks.
std::string ps_field(int32_t value, int32_t width);

// A colour component with at most four decimals, trailing zeros removed.
std::string ps_component(float value);

// The grey level of a colour.
float ps_grey(float red, float green, float blue);

}  // namespace talvo
