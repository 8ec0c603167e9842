#include "graphics/lowlevel/postscript/ps_state.h"

#include <algorithm>
#include <cmath>

#include "dialogue/messages.h"
#include "dialogue/number_format.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "dialogue/value_text.h"
#include "graphics/lowlevel/pg_state.h"

namespace talvo {

PG_PS_STATE& ps_state() { return pg_state().postscript; }

void ps_state_reset_for_tests() { pg_state().postscript = PG_PS_STATE{}; }

PG_PS_AXIS ps_axis(float w_min, float w_max, float v_min, float v_max, double units, double page_origin) {
  constexpr double SINGLE_PRECISION_HOLDS = 1048576.0;
  PG_PS_AXIS axis;
  const double width = static_cast<double>(w_max) - w_min;
  if (!(width > 0.0) || !std::isfinite(width)) return axis;
  axis.world_min = w_min;
  axis.scale = (static_cast<double>(v_max) - v_min) * units / width;
  axis.origin = page_origin + static_cast<double>(v_min) * units;
  const double largest = std::max(std::fabs(static_cast<double>(w_min)), std::fabs(static_cast<double>(w_max)));
  axis.exact = largest * std::fabs(axis.scale) >= SINGLE_PRECISION_HOLDS;
  return axis;
}

namespace {

double exact_position(const PG_PS_AXIS& axis, float world) {
  return axis.origin + (static_cast<double>(world) - axis.world_min) * axis.scale;
}

}  // namespace

int32_t ps_device_x(float x) {
  const PG_PS_STATE& s = ps_state();
  if (s.x_axis.exact) return real_to_int(exact_position(s.x_axis, x));
  return real_to_int(static_cast<float>(real_to_int(x * s.x_scale)) + s.x_offset);
}

int32_t ps_device_y(float y) {
  const PG_PS_STATE& s = ps_state();
  if (s.y_axis.exact) return real_to_int(exact_position(s.y_axis, y));
  return real_to_int(static_cast<float>(real_to_int(y * s.y_scale)) + s.y_offset);
}

void ps_write(std::string_view line, int32_t& status) { IO_WRITE_FILE(ps_state().unit, line, status); }

std::string ps_int(int32_t value) {
  std::string text;
  IO_ITOC(text, value);
  return text;
}

std::string ps_field(int32_t value, int32_t width) {
  std::string text = format_i(value, width);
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

float ps_grey(float red, float green, float blue) { return 0.5f * red + 0.39f * green + 0.11f * blue; }

}  // namespace talvo
