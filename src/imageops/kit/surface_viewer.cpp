/*
 * Shows the region of interest as a 3-D surface and lets the user turn, move, zoom and stretch it
 * from a menu. The viewing angles and the fast or normal mode are kept in the kit state between
 * calls, while shifts, window width and height scale belong to one call and start from a view
 * fitted to the data. Each change alters these values, and the following redraw hands them to the
 * graphics as one view before drawing. The number of colours is cut while the menu runs and put
 * back afterwards. A second menu switches the parts of the surface's style.
 */
#include "imageops/kit/surface_viewer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/colour_table.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/attributes/colour_tables.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/graphs/graph_texts.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/images/image_range.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/three_d/primitives_3d.h"
#include "graphics/system/three_d/surface_3d.h"
#include "graphics/system/widgets/value_questions.h"
#include "graphics/system/three_d/view_3d.h"
#include "imageops/kit/intensity_scaling.h"
#include "imageops/kit/kit_loop.h"
#include "imageops/kit/printing.h"
#include "imageops/kit/workbench_menu.h"
#include "imageops/kit/kit_state.h"

namespace {

using namespace talvo;

// Ten degrees in radians, so 36 steps make a full turn.
constexpr float kStep = 0.1745329f;
constexpr float kSurfaceTwoPi = 6.283185f;
constexpr float kRightAngle = 1.5707963f;
// Degrees in one radian: multiply to show an angle, divide to store it. 0.5236 times this is 30
// degrees.
constexpr float kDegrees = 180.0f / 3.1415925f;

// The colour ranges belong to the low-level graphics and are read and set
// only while they are open.
bool window_open() {
  int32_t s = STATUS_GOOD;
  return PG_INQ_OPEN(s);
}

// Colour range and levels cut to at most max_levels from the first index.
void cut_colours(int32_t first, int32_t last, int32_t levels, int32_t max_levels, bool map_codes, int32_t& status) {
  if (!window_open()) return;
  // Both ends of the range are inclusive, hence the 1 taken off. With first 16, last 215 and 30
  // levels the range becomes 16 to 45; a shorter range stays as it is.
  PG_SET_IMAGERANGE(first, std::min(last, first + max_levels - 1), status);
  GS_LUT_STYLE style;
  GS_INQLUTSTYLE(style, status);
  // Cut from the levels the caller passes, not from those now in the style, which an earlier cut
  // may have lowered. With 200 levels at entry, going to 10 and then to 30 really gives 30.
  style.levels = std::min(levels, max_levels);
  GS_SET_LUTSTYLE(style, status);
  GS_COLOURS(status);
  if (map_codes) GS_CAL_COLOURS(status);
}

// The view the surface is drawn in: from the longitude and elevation, a
// square projection window of the view's half width.
std::array<float, 11> view_of(const surface_view& v, float longitude, float elevation) {
  // After the shifts and angles come the viewing distance, then the window's left, bottom, right
  // and top, then the height scale. The distance is tied to the half width, 150 for a half width
  // of 5, so zooming keeps the same ratio of window to distance.
  return {v.x_shift, v.y_shift,      v.z_shift,     longitude,    elevation,   30.0f * v.half_width,
          -v.half_width, -v.half_width, v.half_width, v.half_width, v.z_scale};
}

// The part of the graph page position's height, from its top, that the
// title of the image takes, when it is drawn.
float title_room(const IMAGE_RECORD& data, int32_t& status) {
  // A title of blanks takes no room, and neither does one whose drawing is switched off.
  if (trim_blanks(data.title.substr(0, IMAGE_TEXT_LENGTH)).empty()) return 0.0f;
  bool draw = false;
  int32_t font = 1, colour = 1;
  float size = 1.0f, width = 1.0f, spacing = 0.0f;
  GS_INQ_TITLESTYLE(draw, font, colour, size, width, spacing, status);
  if (!draw) return 0.0f;
  GS_REGION gpp{};
  GS_INQ_GPP(gpp.x_min, gpp.y_min, gpp.x_max, gpp.y_max, status);
  // The page size assumed while the graphics are closed and cannot be asked.
  float page_x = 0.7071f;
  float page_y = 1.0f;
  if (window_open()) PG_INQ_MAXPC(1, page_x, page_y, status);
  // The title's baseline and its descenders, and a gap under them.
  const float title_bottom = page_y - 0.03f * size - 0.01f - 0.006f * size;
  const float height = gpp.y_max - gpp.y_min;
  // A title lying wholly above the page position gives 0, as does a position without height. With
  // size 1 on a page of height 1 the title ends at 0.954; a position from 0.194 to 0.994 then
  // loses 0.04 of 0.8, which is 0.05.
  return height > 0.0f ? std::max(0.0f, gpp.y_max - title_bottom) / height : 0.0f;
}

// The angles come from the kit state and the rest of the view from v. The view is set first
// because GS_3DSURFACE is handed only the data. The print type is set even when the graphics are
// closed and nothing is drawn.
void draw_surface(const surface_view& v, const IMAGE_RECORD& data, std::string& print_type, int32_t& status) {
  const kit_state_block& kept = kit_state();
  GS_SET_3DVIEW(view_of(v, kept.surface_longitude, kept.surface_elevation), status);
  // As every drawing of data, only while the low-level graphics are open.
  int32_t s = STATUS_GOOD;
  if (PG_INQ_OPEN(s)) GS_3DSURFACE(data, status);
  set_print_type(print_type, "3-d surface");
}

// The text before each colon must match its menu item, since the rows look their help up by item
// name. The items that change their name, LOG or LINEAR and FAST or NORMAL, bring their own help
// instead.
const std::vector<std::string> kSurfaceHelp = {"EXIT: Exit 3-D surface viewing graphical menu",
                                              "+ROT.: Increase longitude angle of viewer",
                                              "+ELEV.: Increase elevation angle of viewer",
                                              "+ZOOM: Increase size of object",
                                              "LEFT: View further to the left of the object",
                                              "UP: View further above the object",
                                              "STEEPER: Increase importance of Z-dimension",
                                              "?: View this help text (explanation of options)",
                                              "-ROT.: Decrease longitude angle of viewer",
                                              "-ELEV.: Decrease elevation angle of viewer",
                                              "-ZOOM: Decrease size of object",
                                              "RIGHT: View further to the right of the object",
                                              "DOWN: View further below the object",
                                              "FLATTER: Decrease importance of Z-dimension",
                                              "PRINT: Output displayed 3-D surface to graphics file",
                                              "ANGLE: Keyboard entry of arbitrary viewing angle",
                                              "DEFAULT: Re-set default view",
                                              "STYLE: Control of 3-D surface display diagram style",
                                              "360: 360 degree rotation in longitude, in 10 degree steps"};

// An escaped question leaves the view as it was and the menu stays; any
// other bad status is reported and ends the menu.
bool view_turn_ends(bool leave, int32_t& status) {
  // The reset has to come before the tests, or an escape would be reported and would end the menu.
  IO_RESET_ESCAPE(status);
  if (status != STATUS_GOOD) IO_STATUS_REPORT(status);
  return status != STATUS_GOOD || leave;
}

}  // namespace

namespace talvo {

// Wraps after every step, which keeps a longitude that starts from zero up to a full turn within
// that range. 355 degrees plus one step gives 5. A negative angle typed at "ANGLE" is brought
// round as well: -90 plus one step gives 280.
float turned_longitude(float longitude, int32_t steps) {
  for (int32_t i = 0; i < std::abs(steps); ++i) {
    longitude += steps > 0 ? kStep : -kStep;
    if (longitude >= kSurfaceTwoPi) longitude -= kSurfaceTwoPi;
    if (longitude < 0.0f) longitude += kSurfaceTwoPi;
  }
  return longitude;
}

// Stops at straight above and straight below instead of going over the top. From 86 degrees one
// step up gives 90, and one step back from there gives 80.
float tilted_elevation(float elevation, int32_t steps) {
  return std::clamp(elevation + static_cast<float>(steps) * kStep, -kRightAngle, kRightAngle);
}

float linear_base_scale(float half_width, float minimum, float maximum) {
  return gs_surface_base_scale(false, half_width, minimum, maximum);
}

float log_base_scale(float half_width, float minimum, float maximum) {
  return gs_surface_base_scale(true, half_width, minimum, maximum);
}

// Projects the eight corners of the box formed by the plate at height 0 and at top, and takes the
// smallest half width that holds them all within the margins. The trial views stay set in the
// graphics afterwards, so a drawing must set its own view first, as draw_surface does.
float fitted_half_width(const surface_view& v, const std::array<float, 4>& plate, float top, float longitude,
                        float elevation, float room_top) {
  constexpr float kMargin = 0.05f;
  const float below = 1.0f - kMargin;
  // The window is two half widths high while room_top is a fraction of the whole height, hence the
  // factor 2. A room of 0.1 leaves 0.75 of the upper half. The lower limit keeps the divisor
  // positive when the title takes nearly everything.
  const float above = std::max(1.0f - kMargin - 2.0f * room_top, 0.1f);
  surface_view fitted = v;
  int32_t status = STATUS_GOOD;
  // The projection scales with the window but for the viewing distance,
  // which follows it: a few rounds settle it.
  for (int round = 0; round < 4; ++round) {
    GS_SET_3DVIEW(view_of(fitted, longitude, elevation), status);
    float needed = 0.0f;
    for (const float x : {plate[0], plate[2]})
      for (const float y : {plate[1], plate[3]})
        for (const float z : {0.0f, top}) {
          float wx = 0.0f;
          float wy = 0.0f;
          // A corner that cannot be projected has no say in the width.
          if (!gs_project_3d(x, y, z, wx, wy)) continue;
          // Each projected coordinate is divided by the share of the half width it may fill: a
          // corner at 9.5 across needs 10, and so does one at 7.5 upwards when above is 0.75.
          needed = std::max({needed, std::fabs(wx) / below, -wy / below, wy / above});
        }
    // Without any usable corner the last width stands; a width of zero would leave an empty
    // window.
    if (!(needed > 0.0f)) break;
    fitted.half_width = needed;
  }
  return fitted.half_width;
}

}  // namespace talvo

// The colour settings are read before anything is cut, and the code after the menu puts them back.
// New code between the cut and that point must not return early, or the display would be left with
// the reduced colours.
void TVO_3DSURFACE(std::string& print_type, IMAGE_RECORD& data, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine TVO_3DSURFACE V0.12";
  if (status_bad_on_entry(status, kPosition)) return;
  {
    int32_t check = STATUS_GOOD;
    IO_IMAGE_CHECK(data, check);
    if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kPosition);
  }
  kit_state_block& kept = kit_state();
  // The item names the scaling it switches to, so "LINEAR" on the menu means that the images are
  // now logarithmic. The actions further down read scale_item in that sense as the record of the
  // present scaling.
  const bool log_z = images_logarithmic();
  // The intensity scaling item and its help line, as the last switch left
  // them.
  std::string scale_item = log_z ? "LINEAR" : "LOG";
  std::string scale_help = log_z ? "LINEAR: Linear (or logarithmic) image intensity scaling"
                                 : "LOG: Logarithmic (or linear) image intensity scaling";

  // The colours at entry, put back at the end.
  int32_t first_index = 0, last_index = 0;
  if (window_open()) PG_INQ_IMAGERANGE(first_index, last_index, status);
  GS_LUT_STYLE entry_style;
  GS_INQLUTSTYLE(entry_style, status);
  const int32_t entry_levels = entry_style.levels;
  cut_colours(first_index, last_index, entry_levels, 30, false, status);

  // The view of this call.
  const REGION_RECORD& r = data.roi;
  const float x_first = data.XAXIS[static_cast<std::size_t>(r.x_start - 1)];
  const float x_last = data.XAXIS[static_cast<std::size_t>(r.x_end - 1)];
  const float y_first = data.YAXIS[static_cast<std::size_t>(r.y_start - 1)];
  const float y_last = data.YAXIS[static_cast<std::size_t>(r.y_end - 1)];
  surface_view start;
  // The shifts bring the middle of the region to the origin, about which the view turns: an axis
  // from 100 to 300 gives -200.
  start.x_shift = -0.5f * (x_first + x_last);
  start.y_shift = -0.5f * (y_first + y_last);
  // The plate's larger half extent; its heights reach as high.
  float plate = std::max(0.5f * std::fabs(x_last - x_first), 0.5f * std::fabs(y_last - y_first));
  // A region of a single element has no extent; a width of 1 keeps the window and the height scale
  // from collapsing.
  if (!(plate > 0.0f)) plate = 1.0f;
  start.half_width = plate;
  int32_t mode = 0;
  float scale_min = 0.0f, scale_max = 0.0f;
  GS_INQ_IMAGESCALE(mode, scale_min, scale_max, status);
  int32_t limit_x = 0, limit_y = 0;
  GS_INQ_PIXELLIMITS(limit_x, limit_y, status);
  // Rounds up the number of elements per drawn cell so that the longer side fits the limit: 2048
  // elements with a limit of 100 give 2047 / 100 + 1 = 21, and 100 elements give 1. The inner
  // maximum prevents a division by zero.
  const int32_t block = (std::max(r.x_end - r.x_start + 1, r.y_end - r.y_start + 1) - 1) / std::max(limit_y, 1) + 1;
  float minimum = scale_min, maximum = scale_max;
  // The range is settled here once; the menu's height scales are all worked out from these two
  // values.
  GS_CAL_ZRANGE(data, block, mode, minimum, maximum, status);
  start.z_scale = log_z ? log_base_scale(plate, minimum, maximum) : linear_base_scale(plate, minimum, maximum);
  // The default view shows the whole plate with its peaks and the title.
  const std::array<float, 4> corners = {x_first, y_first, x_last, y_last};
  const float room_top = title_room(data, status);
  // Reads the angles from the kit state at the moment of the call, so they and the height scale
  // must be set before fitting.
  const auto fit = [&](surface_view& view) {
    view.half_width = fitted_half_width(view, corners, plate, kept.surface_longitude, kept.surface_elevation, room_top);
  };
  fit(start);
  // The menu changes v only; start stays as the view that "DEFAULT" goes back to.
  surface_view v = start;

  using enum menu_redraw;
  const auto row = [](std::string_view item, kit_redraw redraw, std::function<void(kit_turn&, int32_t&)> action) {
    return interface_row(std::string(item), help_line_of(kSurfaceHelp, item), redraw, std::move(action), false);
  };
  const auto step = [&row](std::string_view item, std::function<void()> change) {
    return row(item, everything, [change = std::move(change)](kit_turn&, int32_t&) { change(); });
  };
  kit_interface ui;
  ui.rows = [&] {
    // The list is built anew at each call, so the items that change their name follow the present
    // state. Shifts move by a fifth of the half width, 1 for a half width of 5, and so stay in
    // proportion at any zoom. "LEFT" raises x_shift because it is the object that is moved,
    // opposite to the viewer. Two steps of "STEEPER" double the height.
    return std::vector<kit_row>{
        shared_row("EXIT", help_line_of(kSurfaceHelp, "EXIT")),
        step("+ROT.", [&kept] { kept.surface_longitude = turned_longitude(kept.surface_longitude, 1); }),
        step("+ELEV.", [&kept] { kept.surface_elevation = tilted_elevation(kept.surface_elevation, 1); }),
        step("+ZOOM", [&v] { v.half_width /= 1.2f; }),
        step("LEFT", [&v] { v.x_shift += 0.2f * v.half_width; }),
        step("UP", [&v] { v.z_shift -= 0.2f * v.half_width; }),
        step("STEEPER", [&v] { v.z_scale *= 1.414214f; }),
        shared_row("?", help_line_of(kSurfaceHelp, "?")),
        step("-ROT.", [&kept] { kept.surface_longitude = turned_longitude(kept.surface_longitude, -1); }),
        step("-ELEV.", [&kept] { kept.surface_elevation = tilted_elevation(kept.surface_elevation, -1); }),
        step("-ZOOM", [&v] { v.half_width *= 1.2f; }),
        step("RIGHT", [&v] { v.x_shift -= 0.2f * v.half_width; }),
        step("DOWN", [&v] { v.z_shift += 0.2f * v.half_width; }),
        step("FLATTER", [&v] { v.z_scale /= 1.414214f; }),
        without_data_check(shared_row("PRINT", help_line_of(kSurfaceHelp, "PRINT"))),
        row("ANGLE", everything,
            [&kept](kit_turn&, int32_t& s) {
              // The questions work on copies in degrees.
              float rotation = kept.surface_longitude * kDegrees;
              float elevation = kept.surface_elevation * kDegrees;
              GS_INPR(true, -360.0f, 360.0f, true, "VIEW ROTATION ANGLE", 1,
                      {"Enter view rotation angle, around image"}, 1, {"Enter valid real"}, rotation, s);
              GS_INPR(true, -90.0f, 90.0f, true, "VIEW ELEVATION ANGLE", 1, {"Enter view elevation angle"}, 1,
                      {"Enter valid real"}, elevation, s);
              // Both angles are stored together or not at all, so an escape from either question
              // leaves the view alone.
              if (s == STATUS_GOOD) {
                kept.surface_longitude = rotation / kDegrees;
                kept.surface_elevation = elevation / kDegrees;
              }
            }),
        row("DEFAULT", everything,
            [&](kit_turn&, int32_t&) {
              // Longitude 30 and elevation 60 degrees, set first because the fit at the end reads
              // them.
              kept.surface_longitude = 0.5236f;
              kept.surface_elevation = 1.0472f;
              v = start;
              // The height scale in start belongs to the scaling at entry, which may have been
              // switched since, so it is worked out again for the present one.
              if (scale_item == "LINEAR")
                v.z_scale = log_base_scale(plate, minimum, maximum);
              else
                v.z_scale = linear_base_scale(plate, minimum, maximum);
              // The width in start was fitted at the entry's angles and cannot be reused for the
              // default ones.
              fit(v);
            }),
        interface_row(
            scale_item, scale_help, everything,
            [&](kit_turn&, int32_t& s) {
              const bool to_log = scale_item == "LOG";
              // Both base scales are taken at the same half width, so only their ratio enters the
              // new height scale. A surface stretched to 1.4 times the linear base comes out at
              // 1.4 times the logarithmic one.
              const float linear_base = linear_base_scale(v.half_width, minimum, maximum);
              const float log_base = log_base_scale(v.half_width, minimum, maximum);
              set_images_logarithmic(to_log, s);
              // The stretch the user made is kept across the change of
              // scaling.
              if (to_log) {
                v.z_scale = v.z_scale / linear_base * log_base;
                scale_item = "LINEAR";
                scale_help = "LINEAR: Linear (or logarithmic) intensity scaling";
              } else {
                v.z_scale = v.z_scale / log_base * linear_base;
                scale_item = "LOG";
                scale_help = "LOG: Logarithmic (or linear) intensity scaling";
              }
            },
            false),
        kept.surface_normal_mode
            ? interface_row(
                  "FAST", "FAST: Fast mode updating, low resolution, few colours", everything,
                  [&](kit_turn&, int32_t& s) {
                    kept.surface_normal_mode = false;
                    // At most 50 cells and 10 colours, for quicker redraws while the view is being
                    // turned.
                    GS_SET_PIXELLIMITS(limit_x, 50, s);
                    cut_colours(first_index, last_index, entry_levels, 10, false, s);
                  },
                  false)
            : interface_row(
                  "NORMAL", "NORMAL: Normal updating, resolution, and number of colours", everything,
                  [&](kit_turn&, int32_t& s) {
                    kept.surface_normal_mode = true;
                    // Goes back to the limit read at the start of this call and to 30 colours,
                    // counted from the levels at entry and not from the 10 of the fast mode.
                    GS_SET_PIXELLIMITS(limit_x, limit_y, s);
                    cut_colours(first_index, last_index, entry_levels, 30, true, s);
                  },
                  false),
        row("STYLE", menu_only, [&kept](kit_turn& t, int32_t& s) { TVO_3DSTYLE(kept.surface_normal_mode, t.data, s); }),
        row("360", everything, [&](kit_turn&, int32_t& s) {
          // The action draws each of the 36 positions itself, since the menu's own redraw comes
          // only after it ends. The full turn brings the longitude back to its start apart from
          // rounding, and a bad status stops it on the way.
          for (int i = 0; i < 36 && s == STATUS_GOOD; ++i) {
            kept.surface_longitude = turned_longitude(kept.surface_longitude, 1);
            draw_surface(v, data, print_type, s);
          }
        })};
  };
  ui.draw_display = [&](int32_t& s) { draw_surface(v, data, print_type, s); };
  ui.layout = {FILL_ACROSS_ROWS, 7, 30, 7, false};
  ui.before = sub_menu_choices_only;
  ui.turn_ends = view_turn_ends;
  kit_context context = record_context(data, EXPERIMENT_RECORD{});
  // Shares the caller's string, the same one that draw_surface sets.
  context.print_type = &print_type;
  if (status == STATUS_GOOD) run_kit_loop(ui, context, status);
  // The colours of the entry come back, whatever ended the view.
  if (!window_open()) return;
  // A status of its own lets the restoring run after a failed menu and keeps the caller's status
  // as the menu left it.
  int32_t s = STATUS_GOOD;
  PG_SET_IMAGERANGE(first_index, last_index, s);
  GS_LUT_STYLE style;
  GS_INQLUTSTYLE(style, s);
  // The style is read again and only its levels are put back; its other settings stay as they now
  // are.
  style.levels = entry_levels;
  GS_SET_LUTSTYLE(style, s);
  GS_COLOURS(s);
  GS_CAL_COLOURS(s);
}

// The settings are read once into local copies. Each switch changes its copy and then sends the
// whole group, because the setting calls take all values of a group together. The copies must
// therefore stay in step with what was last sent.
void TVO_3DSTYLE(bool normal_mode, IMAGE_RECORD& data, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine TVO_3DSTYLE V0.6 ";
  if (status_bad_on_entry(status, kPosition)) return;
  {
    int32_t check = STATUS_GOOD;
    IO_IMAGE_CHECK(data, check);
    if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kPosition);
  }
  bool lines = false, fill = false, fill_extra = false;
  int32_t line_colour = 0, fill_colour = 0;
  float line_width = 1.0f;
  GS_INQ_3DSTYLE(lines, line_colour, line_width, fill, fill_extra, fill_colour, status);
  bool axis_1 = false, axis_2 = false, axis_3 = false;
  GS_INQ_3DAXES(axis_1, axis_2, axis_3, status);
  bool low_image = false, top_image = false;
  GS_INQ_3DSIMAGE(low_image, top_image, status);
  int32_t first_index = 0, last_index = 0;
  if (window_open()) PG_INQ_IMAGERANGE(first_index, last_index, status);
  int32_t limit_x = 0, limit_y = 0;
  GS_INQ_PIXELLIMITS(limit_x, limit_y, status);
  // Both ends count, so 16 to 45 gives 30. Opened from the surface menu, this is the range already
  // cut there, which bounds the number of levels that can be asked for.
  const int32_t colour_indices = last_index - first_index + 1;

  using enum menu_redraw;
  // An item that switches a part of the style on, or off while it is on.
  const auto toggle = [](bool on, std::string_view when_on, std::string_view help_on, std::string_view when_off,
                         std::string_view help_off, std::function<void(bool, int32_t&)> set) {
    // The text names what the item will do, so "NO FILL" stands there while filling is on. The
    // state is captured when the row is built, and set receives its opposite.
    return interface_row(
        std::string(on ? when_on : when_off), std::string(on ? help_on : help_off), everything,
        [on, set = std::move(set)](kit_turn&, int32_t& s) { set(!on, s); }, false);
  };
  // "HELP" shows the same lines as "?".
  kit_row help = shared_row("?", "HELP: Help text");
  help.item = "HELP";
  kit_interface ui;
  ui.titles = {"3-D SURFACE STYLE"};
  ui.rows = [&] {
    return std::vector<kit_row>{
        shared_row("EXIT", "EXIT: Exit 3-D surface viewing graphical menu"),
        shared_row("?", "?: View this help text (explanation of options)"),
        help,
        interface_row(
            "LIMITS", "LIMITS: Set output pixel resolution limit and number of colours", everything,
            [&](kit_turn&, int32_t& s) {
              int32_t maximum = limit_y;
              GS_LUT_STYLE style;
              GS_INQLUTSTYLE(style, s);
              // Brings the value on offer inside the range of the question: 200 levels with 30
              // colour indices are offered as 30.
              int32_t levels = std::clamp(style.levels, 1, std::max(colour_indices, 1));
              GS_INPI(true, 10, 1000, true, "MAXIMUM OUTPUT DIMENSION", 1, {"Enter maximum number of pixels"}, 1,
                      {"Enter valid integer"}, maximum, s);
              GS_INPI(true, 1, std::max(colour_indices, 1), true, "COLOUR LEVELS", 1,
                      {"Enter number of colour levels"}, 1, {"Enter valid integer"}, levels, s);
              // In fast mode the answers change nothing, so the low limits of that mode stay in
              // force.
              if (s == STATUS_GOOD && normal_mode) {
                GS_SET_PIXELLIMITS(limit_x, maximum, s);
                // Kept so that the next question offers the new limit.
                limit_y = maximum;
                if (window_open())
                  PG_SET_IMAGERANGE(first_index, std::min(first_index + levels - 1, last_index), s);
                // A style that already has fewer levels than asked for keeps them: 8 levels with
                // an answer of 20 stay 8.
                style.levels = std::min(style.levels, levels);
                GS_SET_LUTSTYLE(style, s);
                GS_COLOURS(s);
              }
            },
            false),
        toggle(lines, "NO LINES", "NO LINES: No lines drawn around the re-binned pixels", "LINES",
               "LINES: Draw lines around the re-binned pixels",
               [&](bool to, int32_t& s) {
                 lines = to;
                 GS_SET_3DSTYLE(lines, line_colour, line_width, fill, fill_extra, fill_colour, s);
               }),
        toggle(fill, "NO FILL", "NO FILL: No area filling of coloured polygons", "FILL",
               "FILL: Fill areas of surface with colour or Z-colours",
               [&](bool to, int32_t& s) {
                 fill = to;
                 GS_SET_3DSTYLE(lines, line_colour, line_width, fill, fill_extra, fill_colour, s);
               }),
        toggle(axis_2, "NO AXES", "NO AXES: Don't draw enumerated axes around the surface", "AXES",
               "AXES: Draw enumerated axis around the surface",
               [&](bool to, int32_t& s) {
                 // The three axes are switched as one, and the second alone decides which text the
                 // item shows.
                 axis_1 = axis_2 = axis_3 = to;
                 GS_SET_3DAXES(axis_1, axis_2, axis_3, s);
               }),
        toggle(top_image, "NO TOP", "NO TOP: Don't display upper 3-D projected image", "TOP IMAGE",
               "TOP IMAGE: Add 3-D projected image above 3-D surface",
               [&](bool to, int32_t& s) {
                 top_image = to;
                 GS_SET_3DSIMAGE(low_image, top_image, s);
               }),
        toggle(low_image, "NO LOWER", "NO LOWER: Don't display lower 3-D projected image", "LOW IMAGE",
               "LOW IMAGE: Add 3-D projected image below 3-D surface", [&](bool to, int32_t& s) {
                 low_image = to;
                 GS_SET_3DSIMAGE(low_image, top_image, s);
               })};
  };
  // No view is set here, so the surface is drawn again in the view that was last set, with only
  // its style changed.
  ui.draw_display = from_second_turn([&data](int32_t& s) {
    int32_t open = STATUS_GOOD;
    if (PG_INQ_OPEN(open)) GS_3DSURFACE(data, s);
  });
  ui.layout = {FILL_ACROSS_ROWS, 3, 19, 7, false};
  ui.before = sub_menu_choices_only;
  ui.turn_ends = view_turn_ends;
  kit_context context = record_context(data, EXPERIMENT_RECORD{});
  if (status == STATUS_GOOD) run_kit_loop(ui, context, status);
}
