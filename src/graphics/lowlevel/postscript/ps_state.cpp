/*
 * Holds the PostScript driver's state inside the shared graphics state, and turns world
 * coordinates, numbers and colours into what the file is written with. The coordinate functions
 * read scales, offsets and axes at the moment of the call, so these must be set first. Likewise
 * ps_write sends its line to whatever unit the state holds then.
 */
#include "graphics/lowlevel/postscript/ps_state.h"

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "dialogue/text/value_text.h"
#include "graphics/lowlevel/pg_state.h"

namespace talvo {

PG_PS_STATE& ps_state() { return pg_state().postscript; }

void ps_state_reset_for_tests() { pg_state().postscript = PG_PS_STATE{}; }

int32_t ps_device_x(float x) {
  const PG_PS_STATE& s = ps_state();
  if (s.x_axis.exact) return real_to_int(s.x_axis.at(x));
  // With a product of 10.7 and an offset of 0.6 this gives 10 (10, then 10.6 cut), while ps_clip_x
  // gives 11 from 11.3, so the two are not interchangeable.
  return real_to_int(static_cast<float>(real_to_int(x * s.x_scale)) + s.x_offset);
}

int32_t ps_device_y(float y) {
  const PG_PS_STATE& s = ps_state();
  if (s.y_axis.exact) return real_to_int(s.y_axis.at(y));
  return real_to_int(static_cast<float>(real_to_int(y * s.y_scale)) + s.y_offset);
}

int32_t ps_clip_x(float x) {
  const PG_PS_STATE& s = ps_state();
  return real_to_int(s.x_axis.exact ? s.x_axis.at(x) : x * s.x_scale + s.x_offset);
}

int32_t ps_clip_y(float y) {
  const PG_PS_STATE& s = ps_state();
  return real_to_int(s.y_axis.exact ? s.y_axis.at(y) : y * s.y_scale + s.y_offset);
}

// The brace closes a procedure body that the caller must already have opened.
std::string ps_stroke_ending(bool colour) {
  return colour ? "pl_w setlinewidth pl_r pl_g pl_b setrgbcolor l_type stroke} bind def"
                : "pl_w setlinewidth pl_g setgray l_type stroke} bind def";
}

void ps_write(std::string_view line, int32_t& status) { IO_WRITE_FILE(ps_state().unit, line, status); }

std::string ps_int(int32_t value) {
  std::string text;
  IO_ITOC(text, value);
  return text;
}

std::string ps_field(int32_t value, int32_t width) {
  std::string text = format_i(value, width);
  // A value of 12345 in a width of 3 comes out as " 12345", so the blank still parts it from the
  // text before.
  if (text.find('*') != std::string::npos) text = " " + ps_int(value);
  return text;
}

std::string ps_component(float value) {
  std::string text;
  bool fitted = false;
  int32_t status = STATUS_GOOD;
  IO_VTOC(value, 5, 4, false, true, false, fitted, text, 80, status);
  return text;
}

// The weights add up to 1, so white stays 1 and black 0.
float ps_grey(float red, float green, float blue) { return 0.5f * red + 0.39f * green + 0.11f * blue; }

}  // namespace talvo
