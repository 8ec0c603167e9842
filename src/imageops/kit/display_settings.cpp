/*
 * Lets the user change how data is displayed, either through a menu or through typed and clicked
 * input. The two colour-table commands hand a set of rows to the shared menu loop, and each row's
 * action changes the table at once and then decides whether the image must be drawn again. The
 * remaining commands collect all their input first and apply it only if the status is still good,
 * so an abandoned dialogue changes nothing. The rotation total lives in the shared kit state and
 * therefore outlasts one visit to its menu. The axis command is different in kind: it rewrites the
 * axis arrays of the data record itself rather than a graphics setting.
 */
#include "imageops/kit/display_settings.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/console/messages.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/colour_table.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/attributes/colour_tables.h"
#include "graphics/system/input/coordinate_input.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "imageops/kit/help_texts.h"
#include "imageops/kit/kit_loop.h"
#include "imageops/kit/workbench_menu.h"
#include "imageops/kit/kit_state.h"

namespace {

using namespace talvo;

// The prompt is told the number of help lines separately, so a line added or removed here also
// needs the 4 in TVO_ASPECTRATIO changed.
const std::vector<std::string> kAspectHelp = {
    "Enter  \"YES\"  if  you want image display with automatic correct aspect",
    "ratios i.e. the pixels are square. Enter \"NO\" to use all the available",
    "display region.  This  may  result in non-square pixels,  but  may  be",
    "preferable for very non-square images."};

// Returns the kind of colour mapping in use, or 1 when the graphics are not open. The callers
// redraw the image only for a kind other than 1, so with closed graphics they ask for no redraw.
int32_t colour_mapping() {
  int32_t s = STATUS_GOOD;
  int32_t kind = 1;
  int32_t count = 0;
  if (PG_INQ_OPEN(s)) PG_INQ_COLOURMAPPING(kind, count, s);
  return kind;
}

// The order matters: the position counted from 1 is the table number given to the graphics system,
// so "COLOUR WHEEL" is 1 and "BLACK-PURPLE-WHITE" is 11. The help lines in TVO_COLOURS are matched
// by the same position, and the text itself is what gets stored under the COLOUR_TABLE key. A new
// name needs a help line at the same place.
const std::vector<std::string> kTables = {"COLOUR WHEEL", "GEOGRAPHICAL", "GREY-SCALE",  "INVERSE GREY-SCALE",
                                          "ORIGINAL",     "PSYCHOLOGIAL", "REPEATING",   "TEMPERATURE",
                                          "TRIAL",        "UPSIDE DOWN",  "BLACK-PURPLE-WHITE"};

}  // namespace

namespace talvo {

// The total is the sum of the shifts applied so far. "DEFAULT" returns its negative: after "+ 50"
// and "+ 10" the total is 60, the shift is -60, and the caller's sum comes back to 0.
int32_t rotation_shift(std::string_view item, int32_t total) {
  struct step {
    std::string_view item;
    int32_t shift;
  };
  // The match is exact, padding blanks included: "- 50" has one blank and "-  1" has two. The item
  // list in TVO_ROTATELUT must use the same spelling, or the click gives a shift of 0 and is
  // ignored.
  constexpr step kSteps[] = {{"-100", -100}, {"- 50", -50}, {"- 10", -10}, {"-  1", -1},
                             {"+  1", 1},    {"+ 10", 10},  {"+ 50", 50},  {"+100", 100}};
  if (item == "DEFAULT") return -total;
  for (const step& s : kSteps)
    if (s.item == item) return s.shift;
  return 0;
}

}  // namespace talvo

// Runs the rotation menu until it ends. The record is needed for redrawing the image, and a record
// that fails its check is refused before any menu appears.
void TVO_ROTATELUT(talvo::IMAGE_RECORD& data, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine TVO_ROTATELUT V0.5";
  if (status_bad_on_entry(status, kPosition)) return;
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kPosition);
  // A reference into the shared state, not a copy: the row actions update it directly, and
  // "DEFAULT" can still undo rotations made in an earlier visit.
  int32_t& total = kit_state().lut_rotation;
  kit_interface ui;
  ui.titles = {"LEVELS TO ROTATE:"};
  // The menu has no help; each step rotates the table by its shift.
  ui.rows = [&total] {
    std::vector<kit_row> rows = {shared_row("EXIT")};
    // The item text is both the label on the button and the key looked up by rotation_shift.
    for (const char* item : {"-100", "- 50", "- 10", "-  1", "DEFAULT", "+  1", "+ 10", "+ 50", "+100"})
      rows.push_back(interface_row(
          item, "", kit_redraw::everything,
          [&total, item](kit_turn& t, int32_t& s) {
            // Worked out before the total changes, because "DEFAULT" needs the sum as it stood
            // before this click.
            const int32_t shift = rotation_shift(item, total);
            t.redraw_display = false;
            t.redraw_menu = false;
            // A zero shift, such as "DEFAULT" on an unrotated table, ends here with both redraw
            // flags already off, so the click costs no drawing.
            if (shift == 0) return;
            total += shift;
            int32_t open = STATUS_GOOD;
            // The open test has a status of its own, which keeps its outcome apart from that of
            // the rotation.
            if (PG_INQ_OPEN(open)) PG_ROTATELUT(shift, s);
            // With mapping kind 1 the rotated table takes effect without drawing the data again;
            // for other kinds the image is redrawn.
            t.redraw_display = colour_mapping() != 1;
          },
          false));
    return rows;
  };
  ui.draw_display = from_second_turn([&data](int32_t& s) { GS_MPLOT(data, s); });
  ui.layout = {FILL_ACROSS_ROWS, 10, 19, 7, true};
  ui.before = sub_menu_choices_only;
  ui.turn_ends = sub_menu_ends_with_escape;
  // The menu has no use for experiment details, so an empty record stands in for them.
  kit_context context = record_context(data, EXPERIMENT_RECORD{});
  run_kit_loop(ui, context, status);
  // Runs however the menu ended, and with a separate status, so that neither a failed loop holds
  // it back nor its own outcome reaches the caller.
  int32_t s = STATUS_GOOD;
  GS_CAL_COLOURS(s);
}

// Runs the colour-table menu, then stores the name of the table in use so that it can be looked up
// by key. The style is read again after the loop, so the stored name follows what the graphics
// system holds and not the last click.
void TVO_COLOURS(talvo::IMAGE_RECORD& data, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine TVO_COLOURS V0.7";
  if (status_bad_on_entry(status, kPosition)) return;
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kPosition);
  // The whole style is fetched first because a choice replaces only its table number; the other
  // fields go back as they were. The row actions hold a reference to this variable, so it must
  // live until the loop has returned.
  GS_LUT_STYLE style;
  GS_INQLUTSTYLE(style, status);
  // One line for each entry of kTables, in the same order; the loop below indexes both with the
  // same k.
  const std::vector<std::string> table_help = {
      "COLOUR WHEEL: magenta-red-yellow-green-cyan-blue",
      "GEOGRAPHICAL: black-blue-green-grey-yellow-brown-magenta-white",
      "GREY-SCALE: black-white",
      "INVERSE GREY-SCALE: white-black",
      "ORIGINAL: black-magenta-red-yellow-green-cyan-blue-white",
      "PSYCHOLOGIAL: \"cold\" colours = low intensity",
      "REPEATING: as colour wheel, but goes black between colours",
      "TEMPERATURE: black-red-yellow-white",
      "TRIAL: Experimental for developing new colour tables",
      "UPSIDE DOWN: white-magenta-brown-yellow-grey-green-blue-black",
      "BLACK-PURPLE-WHITE: Black-Purple-Magenta-Red-Orange-Yellow-White"};
  kit_interface ui;
  ui.titles = {"COLOUR TABLES"};
  ui.rows = [&] {
    std::vector<kit_row> rows = {
        shared_row("EXIT", "EXIT: Return to higher menu level"),
        shared_row("?", "?: List of commands with brief description"),
        interface_row(
            "HELP", "HELP: Explanatory help text for the menu", kit_redraw::everything,
            [](kit_turn&, int32_t& s) { TVO_COLOURS_WELCOME_TEXT(true, s); }, false)};
    // Each table is chosen by its number, counted from 1.
    for (std::size_t k = 0; k < kTables.size(); ++k)
      rows.push_back(interface_row(
          kTables[k], table_help[k], kit_redraw::everything,
          [&style, k](kit_turn& t, int32_t& s) {
            // Tables are numbered from 1 while k starts at 0: k = 2 selects table 3, "GREY-SCALE".
            style.table = static_cast<int32_t>(k) + 1;
            GS_SET_LUTSTYLE(style, s);
            GS_COLOURS(s);
            t.redraw_display = colour_mapping() != 1;
            t.redraw_menu = false;
          },
          false));
    return rows;
  };
  ui.draw_display = from_second_turn([&data](int32_t& s) { GS_MPLOT(data, s); });
  ui.layout = {FILL_DOWN_COLUMNS, 3, 15, 20, true};
  ui.mode = 1;
  ui.before = sub_menu_choices_only;
  ui.turn_ends = sub_menu_ends_with_escape;
  kit_context context = record_context(data, EXPERIMENT_RECORD{});
  run_kit_loop(ui, context, status);
  // After a failed menu the stored table name is left alone.
  if (status != STATUS_GOOD) return;
  GS_INQLUTSTYLE(style, status);
  // The number comes from the graphics system, so it is checked against the list before it is used
  // as an index; outside 1 to 11 no name is stored.
  if (style.table >= 1 && style.table <= static_cast<int32_t>(kTables.size())) {
    const std::string& name = kTables[static_cast<std::size_t>(style.table - 1)];
    int rc = 0;
    IO_SET_KEYVALUE("COLOUR_TABLE", static_cast<int>(name.size()), name, rc, status);
  }
}

// Sets the page rectangle for graphs from two clicked opposite corners. The status is tested once,
// after both clicks, so giving up on either leaves the old position in force.
void TVO_POSITION(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_POSITION V0.3")) return;
  GS_REGION gui;
  GS_INQ_GUIREGION(gui.x_min, gui.y_min, gui.x_max, gui.y_max, status);
  float x1 = 0.0f;
  float y1 = 0.0f;
  float x2 = 0.0f;
  float y2 = 0.0f;
  GS_INP_PC(gui, 1, {"CLICK ON A CORNER OF REQUIRED DISPLAY REGION"}, {"CLICK ON A CORNER OF DISPLAY REGION"}, x1, y1,
            status);
  GS_INP_PC(gui, 1, {"CLICK ON OPPOSITE CORNER OF REQUIRED DISPLAY REGION"},
            {"CLICK ON OPPOSITE CORNER OF DISPLAY REGION"}, x2, y2, status);
  if (status != STATUS_GOOD) return;
  // Equality in one direction is enough to refuse the clicks: (0.2, 0.5) and (0.8, 0.5) have a
  // width but no height. The position set before stays.
  if (x1 == x2 || y1 == y2) {
    // A rectangle without area cannot hold a graph.
    GS_FWARNING(1, 1, {"THE TWO CORNERS MUST DIFFER IN X AND IN Y"}, status);
    return;
  }
  // The corners may be clicked in either order. Clicks at (0.8, 0.2) and (0.3, 0.9) become the
  // region from (0.3, 0.2) to (0.8, 0.9).
  GS_SET_GPP(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), status);
}

void TVO_ASPECTRATIO(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_ASPECTRATIO V0.2")) return;
  bool keep = true;
  // The setting in force is read first so that the prompt can offer it as the default.
  GS_INQ_IASPECT(keep, status);
  IO_INPL(false, false, false, true, "AUTOMATIC CORRECT ASPECT RATIO IMAGE DISPLAY", 4, kAspectHelp, 1,
          {"Enter \"YES\" on \"NO\""}, keep, status);
  if (status != STATUS_GOOD) return;
  GS_SET_IASPECT(keep, status);
}

// Asks for the largest number of pixels drawn in one direction, first for images and then for 3-D
// surfaces, each from 1 to 10000.
void TVO_DISPLAYLIMITS(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_DISPLAYLIMITS V0.2")) return;
  int32_t image_limit = 0;
  int32_t surface_limit = 0;
  GS_INQ_PIXELLIMITS(image_limit, surface_limit, status);
  IO_INPI(true, 1, 10000, true, "IMAGE: MAXIMUM PIXEL DIMENSION", 6,
          {"Enter the Maximum number of pixels to display in an image (or contour",
           "plot) in one direction. If there are more than this number of pixels",
           "to display in either the X or the Y-direction then the image will be",
           "displayed with automatic rebinning of the necessary number of pixels",
           "(in each direction). The rebinning includes dividing by the number of",
           "pixels, so the displayed range should be about the same."},
          1, {"Enter integer in given range"}, image_limit, status);
  if (status != STATUS_GOOD) return;
  IO_INPI(true, 1, 10000, true, "3-D PLOT: MAXIMUM PIXEL DIMENSION", 6,
          {"Enter the Maximum number of pixels to display in a 3-D surface",
           "plot in one direction. If there are more than this number of pixels",
           "to display in either the X or the Y-direction then the image will be",
           "displayed with automatic re-binning of the necessary number of pixels",
           "(in each direction). The re-binning includes dividing by the number of",
           "pixels, so the displayed range should be about the same."},
          1, {"Enter integer in given range"}, surface_limit, status);
  if (status != STATUS_GOOD) return;
  // Both limits are set together and only after both answers, so giving up at the second question
  // also drops the first.
  GS_SET_PIXELLIMITS(image_limit, surface_limit, status);
}

// Replaces both axes by evenly spaced values built from a start and an increment. Existing uneven
// spacing is lost even if every default is accepted: 0, 1, 4 offers start 0 and increment 1, and
// becomes 0, 1, 2.
void TVO_AXESSCALES(talvo::IMAGE_RECORD& data, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine TVO_AXESSCALES V0.3";
  if (status_bad_on_entry(status, kPosition)) return;
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kPosition);
  const std::vector<std::string> first_help_x = {
      "Enter the axis value for the first element of the X-axis. This value",
      "corresponds to the axis value for the MIDDLE of the first pixel. All",
      "axis element values refer to the middle of the pixels. The normal",
      "default value is 0.5 for axes which are number 1, 2, 3, etc."};
  const std::vector<std::string> step_help_x = {
      "Enter the increment between axis values for the X-axis.", "Negative increments may be enetered, BUT they may cuase",
      "problems with some options which have not been designed", "with negative axes in mind ! A value of 1.0 corresponds",
      "to a normal 1, 2, 3, scaling per pixel."};
  // Derives the Y help from the X help. Overwriting the X with Y means the next search from the
  // same place no longer finds that match, so the loop moves on and ends.
  auto for_y = [](std::vector<std::string> lines) {
    for (std::string& l : lines)
      for (std::size_t p = l.find("X-axis"); p != std::string::npos; p = l.find("X-axis", p)) l[p] = 'Y';
    return lines;
  };
  const std::vector<std::string> error = {"Enter valid real value"};
  float x_start = data.XAXIS[0];
  // An increment needs two elements; an axis with a single one is offered 1.0 instead.
  float x_step = data.size.x >= 2 ? data.XAXIS[1] - data.XAXIS[0] : 1.0f;
  float y_start = data.YAXIS[0];
  float y_step = data.size.y >= 2 ? data.YAXIS[1] - data.YAXIS[0] : 1.0f;
  IO_INPR(false, 0.0f, 0.0f, true, "1ST X-AXIS ELEMENT VALUE", 4, first_help_x, 1, error, x_start, status);
  IO_INPR(false, 0.0f, 0.0f, true, "X-AXIS ELEMENT INCREMENT", 5, step_help_x, 1, error, x_step, status);
  IO_INPR(false, 0.0f, 0.0f, true, "1ST Y-AXIS ELEMENT VALUE", 4, for_y(first_help_x), 1, error, y_start, status);
  IO_INPR(false, 0.0f, 0.0f, true, "Y-AXIS ELEMENT INCREMENT", 5, for_y(step_help_x), 1, error, y_step, status);
  if (status != STATUS_GOOD) return;
  // A negative size is raised to 0 before the conversion, since it would otherwise turn into a
  // huge unsigned count, and the array length caps the result so that the loops stay inside the
  // axes.
  const auto nx = std::min<std::size_t>(static_cast<std::size_t>(std::max(data.size.x, 0)), data.XAXIS.size());
  const auto ny = std::min<std::size_t>(static_cast<std::size_t>(std::max(data.size.y, 0)), data.YAXIS.size());
  // Each value is computed from the start instead of from its neighbour, so rounding errors do not
  // add up along the axis. Start 0.5 and increment 1 give 0.5, 1.5, 2.5.
  for (std::size_t i = 0; i < nx; ++i) data.XAXIS[i] = x_start + static_cast<float>(i) * x_step;
  for (std::size_t i = 0; i < ny; ++i) data.YAXIS[i] = y_start + static_cast<float>(i) * y_step;
}
