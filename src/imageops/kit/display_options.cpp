/*
 * Runs the menu that changes how the data are displayed, and a second menu for its grid lines.
 * Each menu describes its rows, its drawing step and its handling of odd input in a kit_interface,
 * then gives control to run_kit_loop, which calls back into these lambdas. They hold references to
 * local variables of the menu function, so those locals must live until the loop returns. Titles
 * and labels are written into the data record itself, whereas look-up table, aspect ratio and grid
 * choices go to the graphics system's settings.
 */
#include "imageops/kit/display_options.h"

#include <array>
#include <vector>

#include "dialogue/status.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/editors/curve_style_editor.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/widgets/text_entry.h"
#include "graphics/system/widgets/value_questions.h"
#include "imageops/kit/data_readout.h"
#include "imageops/kit/display_settings.h"
#include "imageops/kit/kit_loop.h"
#include "imageops/kit/workbench_menu.h"

namespace {

using namespace talvo;

// The text before the colon must match the item name given to help_of. The look-up table row is
// absent because its wording changes with its state; the "?" row adds it.
const std::vector<std::string> kDisplayOptionsHelp = {
    "EXIT: Exit from sub-menu",
    "?: Display list of commands with short description",
    "COLOURS: Choice of false colour intensity tables",
    "CURVE STYLES: Set display style for curves",
    "GRID: User choice of horizontal and vertical grid lines",
    "POSITION: Graphical input of graph/image limits",
    "ROTATE LUT: GUI rotation of false colour look-up table",
    "TITLE: Change title of graphics",
    "X-AXIS LABEL: Change X-axis label of graphics",
    "Y-AXIS LABEL: Change Y-axis label of graphics",
    "Z-AXIS LABEL: Change Z-axis label (intensity) of graphics",
    "Z-SCALING: Automatic or user control of intensity display range",
    "ASPECT RATIO: Control automatic correct aspect ratio (or not)"};

// A text of the record replaced by a typed answer; an escape leaves it.
void edit_text(std::string_view prompt, std::string_view help, std::string& text, int32_t& status) {
  // The question works on a copy, so the record changes only after a good answer, which is cut to
  // IMAGE_TEXT_LENGTH characters.
  std::string answer = text;
  GS_INPC(true, prompt, 1, {std::string(help)}, 1, {"Enter valid characters"}, 1, answer, status);
  if (status == STATUS_GOOD) text = answer.substr(0, IMAGE_TEXT_LENGTH);
}

// The help line of an item.
std::string help_of(std::string_view item) { return help_line_of(kDisplayOptionsHelp, item); }

// "ASPECT RATIO": the image drawn with square pixels or on all the display
// region; the display is drawn again only when the choice changed.
void set_aspect_ratio(kit_turn& t, int32_t& status) {
  bool keep = true;
  GS_INQ_IASPECT(keep, status);
  // The present setting is offered as the answer and kept in its own variable, so that the two can
  // be compared afterwards.
  bool answer = keep;
  GS_INPL(false, false, false, true, "AUTOMATIC CORRECT ASPECT RATIO IMAGE DISPLAY", 4,
          {"Enter  \"YES\"  if  you want image display with automatic correct aspect",
           "ratios i.e. the pixels are square. Enter \"NO\" to use all the available",
           "display region.  This  may  result in non-square pixels,  but  may  be",
           "preferable for very non-square images."},
          1, {"Enter \"YES\" on \"NO\""}, answer, status);
  if (status == STATUS_GOOD && answer != keep) {
    GS_SET_IASPECT(answer, status);
  } else {
    // Reached on an unchanged answer and also on an escape or error; it cancels the full redraw
    // that the menu row asks for.
    t.redraw_display = false;
  }
}

}  // namespace

void TVO_OPTIONS(const talvo::EXPERIMENT_RECORD& experiment, talvo::IMAGE_RECORD& data, std::string& print_type,
                 int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine TVO_OPTIONS V0.15";
  if (status_bad_on_entry(status, kPosition)) return;
  // The record is checked with a status of its own, so that a failure can be reported as TVO_BASE
  // plus the check's code.
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kPosition);

  GS_LUT_STYLE style;
  GS_INQLUTSTYLE(style, status);
  // The item names the change on offer, not the present state: with the bar shown it reads "NO
  // LUT".
  std::string lut_item = style.bar ? "NO LUT" : "DRAW LUT";
  std::string lut_help = style.bar ? "NO LUT: Don't add the look-up table to the image display"
                                   : "DRAW LUT: Add a look-up table to the image display";
  using enum menu_redraw;
  const auto row = [](std::string_view item, kit_redraw redraw, std::function<void(kit_turn&, int32_t&)> action) {
    return interface_row(std::string(item), help_of(item), redraw, std::move(action), false);
  };
  // The four text rows differ only in their wording and in the record member they edit, which is
  // passed as a pointer to member. The captured string views refer to string literals, so they
  // stay valid while the menu runs.
  const auto text_row = [&row](std::string_view item, std::string_view prompt, std::string_view help,
                               std::string IMAGE_RECORD::*text) {
    return row(item, everything,
               [prompt, help, text](kit_turn& t, int32_t& s) { edit_text(prompt, help, t.data.*text, s); });
  };
  kit_interface ui;
  // The rows are built from lut_item and lut_help as they stand at the time of the call, so a list
  // built after a toggle carries the new wording.
  ui.rows = [&] {
    return std::vector<kit_row>{
        shared_row("EXIT", help_of("EXIT")),
        row("?", everything,
            [&lut_help](kit_turn&, int32_t& s) {
              // The constant table is copied before the current look-up table line is added, so
              // repeated requests do not pile up lines.
              std::vector<std::string> help = kDisplayOptionsHelp;
              help.push_back(lut_help);
              GS_MESSAGE(help, s);
            }),
        row("COLOURS", menu_only, [](kit_turn& t, int32_t& s) { TVO_COLOURS(t.data, s); }),
        row("CURVE STYLES", everything, [](kit_turn&, int32_t& s) { GS_INP_CURVESTYLES(true, s); }),
        row("GRID", everything, [](kit_turn& t, int32_t& s) { TVO_GUI_GRID(t.data, t.experiment, s); }),
        row("POSITION", everything, [](kit_turn&, int32_t& s) { TVO_POSITION(s); }),
        row("ROTATE LUT", menu_only, [](kit_turn& t, int32_t& s) { TVO_ROTATELUT(t.data, s); }),
        text_row("TITLE", "ENTER TITLE FOR IMAGE", "Enter new title", &IMAGE_RECORD::title),
        text_row("X-AXIS LABEL", "ENTER TEXT FOR X-AXIS LABEL", "Enter new X-axis label", &IMAGE_RECORD::x_axis_label),
        text_row("Y-AXIS LABEL", "ENTER TEXT FOR Y-AXIS LABEL", "Enter new Y-axis label", &IMAGE_RECORD::y_axis_label),
        text_row("Z-AXIS LABEL", "ENTER TEXT FOR Z-AXIS LABEL", "Enter new Z-axis label", &IMAGE_RECORD::z_axis_label),
        without_data_check(shared_row("Z-SCALING", help_of("Z-SCALING"))),
        row("ASPECT RATIO", everything, set_aspect_ratio),
        interface_row(
            lut_item, lut_help, everything,
            [&lut_item, &lut_help, &style](kit_turn&, int32_t& s) {
              // The style is read again first, so that settings changed since the menu opened are
              // kept and only the bar is altered.
              GS_INQLUTSTYLE(style, s);
              // The item text doubles as the state. Choosing "DRAW LUT" sets bar to true and the
              // item becomes "NO LUT"; choosing that sets bar to false and brings "DRAW LUT" back.
              style.bar = lut_item == "DRAW LUT";
              GS_SET_LUTSTYLE(style, s);
              lut_item = style.bar ? "NO LUT" : "DRAW LUT";
              lut_help = style.bar ? "NO LUT: Don't add the look-up table to the image display"
                                   : "DRAW LUT: Add the look-up table to the image display";
            },
            false)};
  };
  // Drawing also records "image" in print_type, so that the caller's note of what is on the screen
  // agrees with it.
  ui.draw_display = from_second_turn([&data, &print_type](int32_t& s) {
    GS_MPLOT(data, s);
    set_print_type(print_type, "image");
  });
  ui.layout = {FILL_ACROSS_ROWS, 3, 30, 12, true};
  ui.read_out_without_data = true;
  // A choice that names no item draws everything again, as the other inputs
  // that are neither a click nor a choice do.
  ui.before = [](menu_turn& t, int32_t& s) {
    // The shared test runs first; the extra case applies only with a good status and a choice
    // whose command is "null".
    return sub_menu_other_input(t, s) || (s == STATUS_GOOD && t.in.type == 1 && t.in.command == "null");
  };
  ui.turn_ends = sub_menu_turn_ends;
  kit_context context = record_context(data, experiment);
  run_kit_loop(ui, context, status);
}

void TVO_GUI_GRID(talvo::IMAGE_RECORD& data, const talvo::EXPERIMENT_RECORD& experiment, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_GUI_GRID V0.4")) return;
  struct grid_item {
    std::string name;
    std::string kind;  // "horizontal coarse" ...
  };
  // The order must match the arguments of GS_INQ_GRID and GS_SET_GRID, because the same index
  // picks the name here and the flag in on.
  const std::array<grid_item, 4> kinds = {{{"HORIZONTAL COARSE", "horizontal coarse"},
                                           {"VERTICAL COARSE", "vertical coarse"},
                                           {"HORIZONTAL FINE", "horizontal fine"},
                                           {"VERTICAL FINE", "vertical fine"}}};
  std::array<bool, 4> on{};
  // The menu starts from the grid lines now in force, and the toggles then change this local copy.
  GS_INQ_GRID(on[0], on[1], on[2], on[3], status);
  const std::vector<std::string> explanation = {
      "The grid option allows the addition or removal of grid lines",
      "overlaid on the graphics. The \"coarse\" grid lines will appear",
      "where large ticks appear on the axes, and the \"fine\" grid lines",
      "will appear where the small tick marks appear on the axes. The",
      "style (colour, width, line type) of each of the grid line",
      "categories may be changed using the main keyboard menu",
      "\"SET GRID STYLE\" command."};
  using enum menu_redraw;
  kit_interface ui;
  ui.titles = {"GRID OPTIONS"};
  ui.rows = [&] {
    std::vector<kit_row> rows = {
        shared_row("EXIT", "EXIT: Exit from this sub-menu"),
        shared_row("?", "?: Display list of commands with short description"),
        interface_row(
            "HELP", "HELP: Further help information on grid options", everything,
            [&explanation](kit_turn&, int32_t& s) { GS_MESSAGE(explanation, s); }, false),
        // Only the redraw, with the grid lines as they are now chosen.
        interface_row(
            "UPDATE", "UPDATE: Re-draw graphics with current grid requirements", everything,
            [](kit_turn&, int32_t&) {}, false)};
    // Each kind of grid line is offered to be added or, when on, removed.
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      // With on[0] true the first row becomes "NO HORIZONTAL COARSE", with the help "Remove
      // horizontal coarse grid lines"; with it false the "NO " is dropped and the help says "Add".
      const std::string item = (on[k] ? "NO " : "") + kinds[k].name;
      // A toggle asks for the menu alone to be redrawn, so several kinds can be chosen before
      // "UPDATE" draws the data once. The index is captured by value because the loop variable is
      // gone when the action runs.
      rows.push_back(interface_row(
          item, item + ": " + (on[k] ? "Remove " : "Add ") + kinds[k].kind + " grid lines", menu_only,
          [&on, k](kit_turn&, int32_t&) { on[k] = !on[k]; }, false));
    }
    return rows;
  };
  // The flags must be stored before the plot is drawn, or the plot would show the former grid.
  ui.draw_display = from_second_turn([&data, &on](int32_t& s) {
    GS_SET_GRID(on[0], on[1], on[2], on[3], s);
    GS_MPLOT(data, s);
  });
  ui.layout = {FILL_DOWN_COLUMNS, 2, 15, 22, true};
  ui.read_out_without_data = true;
  // A bad status and an input that is neither a click, a choice nor a
  // resize leave the display as it is and draw the menu again.
  ui.before = [](menu_turn& t, int32_t& s) {
    // Input types 0 to 2 with a good status are left to the loop's normal handling.
    if (s == STATUS_GOOD && t.in.type >= 0 && t.in.type <= 2) return false;
    t.redraw_display = false;
    return true;
  };
  ui.turn_ends = sub_menu_turn_ends;
  kit_context context = record_context(data, experiment);
  run_kit_loop(ui, context, status);
  // A fresh status is used so that the choices are stored even when the loop ended with a bad one.
  // This also keeps toggles made just before leaving, which no redraw has stored yet.
  int32_t s = STATUS_GOOD;
  GS_SET_GRID(on[0], on[1], on[2], on[3], s);
}
