// The state of the PostScript driver and the helpers every PostScript writer
// shares: device coordinates and the output of one line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/lowlevel/window/device_axis.h"

namespace talvo {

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
  // The same transformation in double precision, used where single
  // precision would misplace the points of the data window.
  PG_DEVICE_AXIS x_axis;
  PG_DEVICE_AXIS y_axis;
  bool image_operators = false;
  // The clearing operator is written again under its own name once the image
  // operator has taken the name ca.
  bool clear_operator = false;
  // The operator that strokes line pieces is written the first time a file
  // draws them.
  bool pieces_operator = false;
  int32_t text_size = 0;
};

PG_PS_STATE& ps_state();
void ps_state_reset_for_tests();

// Device coordinates of a world point: the product is cut to an integer,
// the offset added and the sum cut again; on a data window that single
// precision cannot place, the double-precision position cut once.
int32_t ps_device_x(float x);
int32_t ps_device_y(float y);

// The device coordinates of a corner of the clipping rectangle: the
// single-precision position cut once, or the double-precision one where
// single precision cannot place the data window.
int32_t ps_clip_x(float x);
int32_t ps_clip_y(float y);

// The end of every stroking operator's definition: the line width, colour
// and line type of the file's variables, then the stroke.
std::string ps_stroke_ending(bool colour);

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
