/*
 * Turns output attributes into lines of the PostScript file, operands first and then a short
 * operator such as pc or tf. Values are checked where a range applies, and a rejected one sets
 * status and writes no attribute line. Sizes are fractions of the page extent in ps_state(), and
 * colours follow its colour flag. Text height and font share one operator, so each of the two
 * routines writes the other's current value along with its own.
 */
#include "graphics/lowlevel/postscript/ps_attributes.h"

#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/postscript/ps_state.h"
#include "graphics/lowlevel/workstation_table.h"

using namespace talvo;

namespace {

// A NaN fails both comparisons and is rejected with the values out of range.
bool unit_interval(float v) { return v >= 0.0f && v <= 1.0f; }

// One colour line: three components in a colour file, the grey level in a
// grey file.
void colour_line(float red, float green, float blue, const char* op, const char* position, int32_t& status) {
  if (status_bad_on_entry(status, position)) return;
  if (!unit_interval(red) || !unit_interval(green) || !unit_interval(blue)) {
    status_fail(status, PG_BAD_ATTRIBUTE, position);
    return;
  }
  // The components are checked before this choice, so a grey file refuses the same colours as a
  // colour file.
  if (ps_state().colour) {
    ps_write(ps_component(red) + " " + ps_component(green) + " " + ps_component(blue) + " " + op, status);
  } else {
    ps_write(ps_component(ps_grey(red, green, blue)) + " " + op, status);
  }
}

// A size in device units: the scale times the page extent over the divisor.
void size_line(float scale, float divisor, const char* op, const char* position, int32_t& status) {
  if (status_bad_on_entry(status, position)) return;
  // Written as a negation so that a NaN is refused along with zero and negative scales.
  if (!(scale > 0.0f)) {
    status_fail(status, PG_BAD_ATTRIBUTE, position);
    return;
  }
  // With an extent of 3000 and a scale of 1, the divisor 1500 gives 2 units and the divisor 150
  // gives 20.
  const float units = scale * static_cast<float>(ps_state().extent) / divisor;
  ps_write(ps_int(real_to_int(units)) + " " + op, status);
}

}  // namespace

void PG_PS_LINECOLOUR(float red, float green, float blue, int32_t& status) {
  colour_line(red, green, blue, "pc", "Function PG_PS_LINECOLOUR V0.2 ", status);
}

void PG_PS_FILLCOLOUR(float red, float green, float blue, int32_t& status) {
  colour_line(red, green, blue, "fc", "Function PG_PS_FILLCOLOUR V0.2 ", status);
}

void PG_PS_MARKERCOLOUR(float red, float green, float blue, int32_t& status) {
  colour_line(red, green, blue, "mc", "Function PG_PS_MARKERCOLOUR V0.1 ", status);
}

void PG_PS_TEXTCOLOUR(float red, float green, float blue, int32_t& status) {
  colour_line(red, green, blue, "tc", "Function PG_PS_TEXTCOLOUR V0.2 ", status);
}

void PG_PS_LINESTYLE(int32_t type, int32_t& status) {
  static constexpr const char* POSITION = "Function PG_PS_LINESTYLE V0.1 ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (type < 0 || type > 4) {
    status_fail(status, PG_BAD_ATTRIBUTE, POSITION);
    return;
  }
  ps_write(ps_int(type) + " pt", status);
}

void PG_PS_LINEWIDTH(float scale, int32_t& status) {
  size_line(scale, 1500.0f, "pw", "Function PG_PS_LINEWIDTH V0.1 ", status);
}

void PG_PS_MARKERTYPE(int32_t type, int32_t& status) {
  static constexpr const char* POSITION = "Function PG_PS_MARKERTYPE V0.1 ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (type < 1 || type > 5) {
    status_fail(status, PG_BAD_ATTRIBUTE, POSITION);
    return;
  }
  ps_write(ps_int(type) + " mt", status);
}

// The divisor is a tenth of the one for widths, so a marker of scale 1 is ten times as large as a
// line of scale 1 is wide.
void PG_PS_MARKERSCALE(float scale, int32_t& status) {
  size_line(scale, 150.0f, "ms", "Function PG_PS_MARKERSCALE V0.1 ", status);
}

void PG_PS_MARKERWIDTH(float scale, int32_t& status) {
  size_line(scale, 1500.0f, "mw", "Function PG_PS_MARKERWIDTH V0.1 ", status);
}

void PG_PS_TEXTFONT(int32_t font, int32_t& status) {
  if (status_bad_on_entry(status, "Function PG_PS_TEXTFONT V0.1 ")) return;
  // The operator takes size and font together; the size is the one PG_PS_TEXTHEIGHT stored last,
  // so a change of font keeps the height.
  ps_write(ps_int(ps_state().text_size) + " " + ps_int(font) + " tf", status);
}

void PG_PS_TEXTHEIGHT(float height, int32_t& status) {
  static constexpr const char* POSITION = "Function PG_PS_TEXTHEIGHT V0.3 ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!(height > 0.0f) || height > 1.0f) {
    status_fail(status, PG_BAD_ATTRIBUTE, POSITION);
    return;
  }
  // The height is a fraction of the extent: 0.02 of 3000 gives size 60.
  const int32_t size = real_to_nearest_int(height * static_cast<float>(ps_state().extent));
  // A height above zero can still round to nothing: 0.0001 of 3000 is 0.3, which becomes 0. The
  // stored size is then left as it was.
  if (size < 1) {
    IO_WRITE("WARNING: Attempt to set zero or negative height text characters", status);
    status_fail(status, PG_DRIVER_FAILED, POSITION);
    return;
  }
  ps_state().text_size = size;
  // The font comes from the workstation table, not from the PostScript state.
  ps_write(ps_int(size) + " " + ps_int(pg_table().text_font) + " tf", status);
}

void PG_PS_TEXTALIGNMENT(int32_t horizontal, int32_t vertical, int32_t& status) {
  if (status_bad_on_entry(status, "Function PG_PS_TEXTALIGNMENT V0.2 ")) return;
  ps_write(ps_int(horizontal) + " " + ps_int(vertical) + " ta", status);
}

void PG_PS_TEXTANGLE(float degrees, int32_t& status) {
  if (status_bad_on_entry(status, "Function PG_PS_TEXTANGLE V0.1 ")) return;
  // Angles are written in whole degrees, so 44.6 becomes 45.
  ps_write(ps_int(real_to_nearest_int(degrees)) + " td", status);
}
