/*
 * Keeps the axis, tick, frame, number and grid settings in the attribute store that gs_store()
 * hands out, with a setter and an inquiry for each group. The GS_ routines do nothing when status
 * is bad on entry, so a chain of calls can run on after a failure with the store and the outputs
 * left as they were. Range checks come before the write, so a rejected call keeps the old setting
 * whole. Paired directions share helpers that take the store record as an argument. Large ticks
 * are held in double precision as data values, and the two talvo functions convert them from and
 * to frame units.
 */
#include "graphics/system/attributes/axes_styles.h"

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/attributes/enumeration_style.h"

using namespace talvo;

namespace {

// Has no status test of its own: both inquiries that use it test status first, so on a bad status
// the caller's variables keep what they held.
void inq_axes(const GS_AXES_STYLE& a, int32_t& line_type, float& width, int32_t& colour, float& large_tick,
              float& small_tick, int32_t& small_ticks) {
  line_type = a.line_type;
  width = a.width;
  colour = a.colour;
  large_tick = a.large_tick;
  small_tick = a.small_tick;
  small_ticks = a.small_ticks;
}

// Shared body of the two axis-style setters. The caller passes its store record and its own name
// in position, so a failure is reported under the public routine's name. The tick lengths and the
// number of small ticks are stored as given.
void set_axes(GS_AXES_STYLE& a, int32_t line_type, float width, int32_t colour, float large_tick,
              float small_tick, int32_t small_ticks, const char* position, int32_t& status) {
  if (status_bad_on_entry(status, position)) return;
  if (line_type < 0 || line_type > 4) return status_fail(status, GS_BASE + 17, position);
  // The negated comparison rejects NaN together with zero and negative widths; a test for width <=
  // 0 would let NaN through.
  if (!(width > 0.0f)) return status_fail(status, GS_BASE + 21, position);
  // The braces fill the record by position, so this order must follow the members of
  // GS_AXES_STYLE, as must the initial values in gs_axes_style.
  a = {line_type, width, colour, large_tick, small_tick, small_ticks};
}

// Reads back what set_enum stored, and like inq_axes leaves the status test to its callers.
void inq_enum(const GS_AXIS_ENUM& e, bool& draw, int32_t& font, int32_t& colour, float& height, float& width,
              float& spacing, int32_t& field_length, int32_t& fraction_length, bool& shortening,
              bool& constant_length) {
  draw = e.draw;
  font = e.font;
  colour = e.colour;
  height = e.height;
  width = e.width;
  spacing = e.spacing;
  field_length = e.field_length;
  fraction_length = e.fraction_length;
  shortening = e.shortening;
  constant_length = e.constant_length;
}

// Shared body of the x and y axis-number setters. The first check that fails decides the code: a
// height of 0 together with a field length of 0 gives 140021, not 140017.
void set_enum(GS_AXIS_ENUM& e, bool draw, int32_t font, int32_t colour, float height, float width, float spacing,
              int32_t field_length, int32_t fraction_length, bool shortening, bool constant_length,
              const char* position, int32_t& status) {
  if (status_bad_on_entry(status, position)) return;
  if (!(height > 0.0f) || !(width > 0.0f)) return status_fail(status, GS_BASE + 21, position);
  if (field_length <= 0) return status_fail(status, GS_BASE + 17, position);
  // The field must be strictly longer than the fraction: lengths 6 and 5 are accepted, 6 and 6
  // give 140013.
  if (field_length <= fraction_length) return status_fail(status, GS_BASE + 13, position);
  e = {draw, font, colour, height, width, spacing, field_length, fraction_length, shortening, constant_length};
}

// Serves the four grid inquiries, which differ only in the line record they pass after testing
// status.
void inq_line(const GS_LINE_STYLE& l, int32_t& line_type, float& width, int32_t& colour) {
  line_type = l.line_type;
  width = l.width;
  colour = l.colour;
}

}  // namespace

void GS_INQ_HAXESSTYLE(int32_t& line_type, float& width, int32_t& colour, float& large_tick, float& small_tick,
                       int32_t& small_ticks, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_HAXESSTYLE ")) return;
  inq_axes(gs_store().haxes_style, line_type, width, colour, large_tick, small_tick, small_ticks);
}

// Passes the members of a local record as the output arguments of the matching inquiry, so the
// status test and the choice of store record stay in one place.
GS_AXES_STYLE gs_axes_style(bool horizontal, int32_t& status) {
  // These values reach the caller only when the inquiry returns early on a bad status; otherwise
  // all six are overwritten.
  GS_AXES_STYLE style{1, 1.0f, 1, 0.0f, 0.0f, 0};
  if (horizontal)
    GS_INQ_HAXESSTYLE(style.line_type, style.width, style.colour, style.large_tick, style.small_tick,
                      style.small_ticks, status);
  else
    GS_INQ_VAXESSTYLE(style.line_type, style.width, style.colour, style.large_tick, style.small_tick,
                      style.small_ticks, status);
  return style;
}

// The entry test is made inside set_axes, so there is none here; a second one would only repeat
// it.
void GS_SET_HAXESSTYLE(int32_t line_type, float width, int32_t colour, float large_tick, float small_tick,
                       int32_t small_ticks, int32_t& status) {
  set_axes(gs_store().haxes_style, line_type, width, colour, large_tick, small_tick, small_ticks,
           "Subroutine GS_SET_HAXESSTYLE ", status);
}

void GS_INQ_VAXESSTYLE(int32_t& line_type, float& width, int32_t& colour, float& large_tick, float& small_tick,
                       int32_t& small_ticks, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_VAXESSTYLE ")) return;
  inq_axes(gs_store().vaxes_style, line_type, width, colour, large_tick, small_tick, small_ticks);
}

void GS_SET_VAXESSTYLE(int32_t line_type, float width, int32_t colour, float large_tick, float small_tick,
                       int32_t small_ticks, int32_t& status) {
  set_axes(gs_store().vaxes_style, line_type, width, colour, large_tick, small_tick, small_ticks,
           "Subroutine GS_SET_VAXESSTYLE ", status);
}

void GS_INQ_AXESLOGLIN(bool& x_linear, bool& y_linear, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_AXESLOGLIN ")) return;
  x_linear = gs_store().x_axis_linear;
  y_linear = gs_store().y_axis_linear;
}

// Axis scaling and data scaling are separate flags. This leaves the data flags alone, so a caller
// that wants both changed must also call GS_SET_DATALOGLIN.
void GS_SET_AXESLOGLIN(bool x_linear, bool y_linear, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_SET_AXESLOGLIN ")) return;
  gs_store().x_axis_linear = x_linear;
  gs_store().y_axis_linear = y_linear;
}

void GS_INQ_DATALOGLIN(bool& x_linear, bool& y_linear, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_DATALOGLIN ")) return;
  x_linear = gs_store().x_data_linear;
  y_linear = gs_store().y_data_linear;
}

// Changes only how the data are marked; the flags set by GS_SET_AXESLOGLIN stay as they are.
void GS_SET_DATALOGLIN(bool x_linear, bool y_linear, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_SET_DATALOGLIN ")) return;
  gs_store().x_data_linear = x_linear;
  gs_store().y_data_linear = y_linear;
}

void GS_INQ_AXESSTYLE(int32_t& x_style, int32_t& y_style, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_AXESSTYLE ")) return;
  x_style = gs_store().x_axes_style;
  y_style = gs_store().y_axes_style;
}

// Both styles are checked before either is stored, so the pair changes together or not at all: x
// style 1 with y style 3 gives 140018 and the old x style stays. When both are out of range, the x
// code is the one reported.
void GS_SET_AXESSTYLE(int32_t x_style, int32_t y_style, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_SET_AXESSTYLE ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (x_style < 0 || x_style > 2) return status_fail(status, GS_BASE + 17, POSITION);
  if (y_style < 0 || y_style > 2) return status_fail(status, GS_BASE + 18, POSITION);
  gs_store().x_axes_style = x_style;
  gs_store().y_axes_style = y_style;
}

void GS_INQ_FRAMESTYLE(bool& x_inside, bool& x_outside, bool& y_inside, bool& y_outside, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_FRAMESTYLE ")) return;
  // The four flags lie in the array as x inside, x outside, y inside, y outside. GS_SET_FRAMESTYLE
  // fills it in the same order, so the two must change together.
  const auto& f = gs_store().frame_style;
  x_inside = f[0];
  x_outside = f[1];
  y_inside = f[2];
  y_outside = f[3];
}

void GS_SET_FRAMESTYLE(bool x_inside, bool x_outside, bool y_inside, bool y_outside, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_SET_FRAMESTYLE ")) return;
  gs_store().frame_style = {x_inside, x_outside, y_inside, y_outside};
}

// The store holds start and interval in double precision and they are rounded to float here.
// Values are data values, not frame units; gs_frame_large_ticks gives the unrounded ones scaled to
// the frame.
void GS_INQ_XLTICKS(bool& automatic, float& start, float& interval, int32_t& number, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_XLTICKS ")) return;
  const GS_LARGE_TICKS& t = gs_store().x_ticks;
  automatic = t.automatic;
  start = static_cast<float>(t.start);
  interval = static_cast<float>(t.interval);
  number = t.number;
}

// The checks do not look at the automatic flag, so a request for automatic ticks also needs an
// interval above 0 and a number of 0 or more.
void GS_SET_XLTICKS(bool automatic, float start, float interval, int32_t number, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_SET_XLTICKS ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!(interval > 0.0f)) {
    // status_fail is handed only the code and the position, so the offending value has to be
    // written out before it is called.
    console_write(trim_blanks("GS_SET_XLTICKS: interval = " + format_g(interval, 14, 7)), true);
    return status_fail(status, GS_BASE + 21, POSITION);
  }
  if (number < 0) {
    console_write("GS_SET_XLTICKS: number = " + format_i(number, 12), true);
    return status_fail(status, GS_BASE + 17, POSITION);
  }
  gs_store().x_ticks = {automatic, start, interval, number};
}

void GS_INQ_YLTICKS(bool& automatic, float& start, float& interval, int32_t& number, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_YLTICKS ")) return;
  const GS_LARGE_TICKS& t = gs_store().y_ticks;
  automatic = t.automatic;
  start = static_cast<float>(t.start);
  interval = static_cast<float>(t.interval);
  number = t.number;
}

// The float positions are widened into the double fields. When the call comes from
// gs_set_large_ticks, those two fields are replaced afterwards by the unrounded values.
void GS_SET_YLTICKS(bool automatic, float start, float interval, int32_t number, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_SET_YLTICKS ")) return;
  gs_store().y_ticks = {automatic, start, interval, number};
}

// Multiplies the positions by the frame unit to turn them into data values. With a unit of 1000, a
// start of 0.5 and an interval of 0.1 are kept as 500 and 100, so they stay right if a later frame
// uses another unit.
void talvo::gs_set_large_ticks(bool x_axis, bool automatic, double start, double interval, int32_t number,
                               int32_t& status) {
  const double unit = gs_frame_unit(x_axis);
  start *= unit;
  interval *= unit;
  // Going through the public setters reuses their status test and, for x, the range checks. Those
  // see the float value: an x interval of 1e-50 rounds to 0 and is rejected with 140021.
  if (x_axis)
    GS_SET_XLTICKS(automatic, static_cast<float>(start), static_cast<float>(interval), number, status);
  else
    GS_SET_YLTICKS(automatic, static_cast<float>(start), static_cast<float>(interval), number, status);
  // Status is bad here if it was so on entry or if the setter refused the values. Without this
  // return the lines below would write refused positions over the old ticks.
  if (status != STATUS_GOOD) return;
  // The setter has stored float-rounded positions, where 0.1 would read back as about
  // 0.1000000015. Writing the doubles over them restores the precision; the flag and the number
  // stay as the setter left them.
  GS_LARGE_TICKS& ticks = x_axis ? gs_store().x_ticks : gs_store().y_ticks;
  ticks.start = start;
  ticks.interval = interval;
}

// Undoes the scaling of gs_set_large_ticks on a copy, so the stored data values do not change. The
// unit is asked for at each call: a stored interval of 100 comes back as 0.1 with a unit of 1000,
// and as 100 with a unit of 1.
GS_LARGE_TICKS talvo::gs_frame_large_ticks(bool x_axis) {
  GS_LARGE_TICKS ticks = x_axis ? gs_store().x_ticks : gs_store().y_ticks;
  const double unit = gs_frame_unit(x_axis);
  ticks.start /= unit;
  ticks.interval /= unit;
  return ticks;
}

void GS_INQ_XAXISENUM(bool& draw, int32_t& font, int32_t& colour, float& height, float& width, float& spacing,
                      int32_t& field_length, int32_t& fraction_length, bool& shortening, bool& constant_length,
                      int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_XAXISENUM ")) return;
  inq_enum(gs_store().x_enum, draw, font, colour, height, width, spacing, field_length, fraction_length,
           shortening, constant_length);
}

// All limits are applied in set_enum, so a change to them there affects the x and y numbers alike.
void GS_SET_XAXISENUM(bool draw, int32_t font, int32_t colour, float height, float width, float spacing,
                      int32_t field_length, int32_t fraction_length, bool shortening, bool constant_length,
                      int32_t& status) {
  set_enum(gs_store().x_enum, draw, font, colour, height, width, spacing, field_length, fraction_length,
           shortening, constant_length, "Subroutine GS_SET_XAXISENUM ", status);
}

void GS_INQ_YAXISENUM(bool& draw, int32_t& font, int32_t& colour, float& height, float& width, float& spacing,
                      int32_t& field_length, int32_t& fraction_length, bool& shortening, bool& constant_length,
                      int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_YAXISENUM ")) return;
  inq_enum(gs_store().y_enum, draw, font, colour, height, width, spacing, field_length, fraction_length,
           shortening, constant_length);
}

void GS_SET_YAXISENUM(bool draw, int32_t font, int32_t colour, float height, float width, float spacing,
                      int32_t field_length, int32_t fraction_length, bool shortening, bool constant_length,
                      int32_t& status) {
  set_enum(gs_store().y_enum, draw, font, colour, height, width, spacing, field_length, fraction_length,
           shortening, constant_length, "Subroutine GS_SET_YAXISENUM ", status);
}

void GS_INQ_GRID(bool& h_coarse, bool& v_coarse, bool& h_fine, bool& v_fine, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_GRID ")) return;
  // The array order is horizontal coarse, vertical coarse, horizontal fine, vertical fine, and
  // GS_SET_GRID must fill it the same way.
  const auto& g = gs_store().grid;
  h_coarse = g[0];
  v_coarse = g[1];
  h_fine = g[2];
  v_fine = g[3];
}

// Switches the grids on or off without touching their line styles, so a grid that is turned off
// and on again keeps its look.
void GS_SET_GRID(bool h_coarse, bool v_coarse, bool h_fine, bool v_fine, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_SET_GRID ")) return;
  gs_store().grid = {h_coarse, v_coarse, h_fine, v_fine};
}

void GS_INQ_HCOARSEGRID(int32_t& line_type, float& width, int32_t& colour, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_HCOARSEGRID ")) return;
  inq_line(gs_store().hcoarse_grid, line_type, width, colour);
}

// Only status is tested; the line type and width are stored as given, without the limits set_axes
// applies. The same holds for the other three grid line setters.
void GS_SET_HCOARSEGRID(int32_t line_type, float width, int32_t colour, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_SET_HCOARSEGRID ")) return;
  gs_store().hcoarse_grid = {line_type, width, colour};
}

void GS_INQ_VCOARSEGRID(int32_t& line_type, float& width, int32_t& colour, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_VCOARSEGRID ")) return;
  inq_line(gs_store().vcoarse_grid, line_type, width, colour);
}

void GS_SET_VCOARSEGRID(int32_t line_type, float width, int32_t colour, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_SET_VCOARSEGRID ")) return;
  gs_store().vcoarse_grid = {line_type, width, colour};
}

void GS_INQ_HFINEGRID(int32_t& line_type, float& width, int32_t& colour, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_HFINEGRID ")) return;
  inq_line(gs_store().hfine_grid, line_type, width, colour);
}

void GS_SET_HFINEGRID(int32_t line_type, float width, int32_t colour, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_SET_HFINEGRID ")) return;
  gs_store().hfine_grid = {line_type, width, colour};
}

void GS_INQ_VFINEGRID(int32_t& line_type, float& width, int32_t& colour, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_VFINEGRID ")) return;
  inq_line(gs_store().vfine_grid, line_type, width, colour);
}

// Sets the line style alone; whether the vertical fine grid is drawn depends on the fourth flag of
// GS_SET_GRID.
void GS_SET_VFINEGRID(int32_t line_type, float width, int32_t colour, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_SET_VFINEGRID ")) return;
  gs_store().vfine_grid = {line_type, width, colour};
}
