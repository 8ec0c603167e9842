/*
 * Puts up two button menus over the image display, one for filters and one for geometric changes.
 * Each menu is a table of rows pairing an item with a callback, and run_sub_menu passes that table
 * and a drawing callback to the shared menu loop. Callbacks that edit the current record in place
 * stand alone, whereas those with a separate output go through result_row, whose exchange depends
 * on the bool they return. Both entry points check the status and the records before the loop
 * starts.
 */
#include "imageops/workbench/filter_geometric_menus.h"

#include <functional>

#include "dialogue/status.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/widgets/value_questions.h"
#include "graphics/system/input/zoom.h"
#include "imageops/background_sort_shift.h"
#include "imageops/flip_transpose_extend.h"
#include "imageops/rebinning.h"
#include "imageops/record_guards.h"
#include "imageops/reflection.h"
#include "imageops/smoothing_filters.h"
#include "imageops/transform_form.h"
#include "imageops/kit/data_readout.h"
#include "imageops/kit/help_texts.h"
#include "imageops/kit/kit_loop.h"
#include "imageops/kit/workbench_menu.h"
#include "imageops/kit/zoom_in.h"
#include "records/main_state.h"
#include "records/record_exchange.h"
#include "maths/arrays/copy_move.h"

namespace talvo {

namespace {

const std::vector<std::string> kFilterWelcome = {"     Welcome to the TALVO  Filter operations menu.", " ",
                                                 "The commands here allow you to perform filter operations."};
const std::vector<std::string> kGeometricWelcome = {
    "     Welcome to the TALVO  Geometrical operations menu.", " ",
    "The commands here allow you to perform geometric operations."};
// Drawn in place of the image while the current record holds no defined data.
const std::vector<std::string> kGeometricEmpty = {" ", "WELCOME TO THE GENERAL", " ", "IMAGE PROCESSING GUI", " ",
                                                  "GEOMETRIC SUB-MENU", " ", " ", " ", " "};

// The text before each colon equals the item of a menu row, and help_line_of is asked for a line
// by that item. An item renamed in the rows has to be renamed here too.
const std::vector<std::string>& filter_help() {
  static const std::vector<std::string> help = {
      "EXIT: Exit TALVO",
      "?: This help on the menu choices",
      "HELP: Help text on this graphical menu",
      "EXCHANGE: Swap current data with the \"memory\"",
      "FULL: View image of full data",
      "MEDIAN: Apply median filter of specified size",
      "ROLLING BALL: High-pass filter with rolling ball subtraction",
      "1-D SORT: Multiple row or column 1-D sorting",
      "SMOOTH: (Blur) using top-hat convolution of specified size",
      "ZOOM IN: Define smaller graphical display region"};
  return help;
}

// A static local, so the reference captured by the row builder stays valid however often the loop
// asks for rows.
const std::vector<std::string>& geometric_help() {
  static const std::vector<std::string> help = {
      "EXIT: Exit TALVO",
      "EXCHANGE: Swap current data with the \"memory\"",
      "EXTEND: Make the defined data region larger",
      "FLIP: Top to bottom, and/or left to right element exchange",
      "?: This help on the menu choices",
      "FULL: View image of full data",
      "REFLECT: Mirror Reflection about line defined by 2 points",
      "TRANSPOSE: Active data region element tranposition",
      "HELP: Help text on this graphical menu",
      "RE-BIN: Re-bin pixels by integer or non-integer factors",
      "TRANSFORM: Rotate about a fixed point and translate",
      "ZOOM IN: Define smaller graphical display region",
      "CYCLIC SHIFT: Cyclically shift data by one or more rows"};
  return help;
}

// A row of the sub-menus' own, on the current data whether defined or not.
kit_row own_row(std::string_view item, const std::vector<std::string>& help,
                std::function<void(kit_turn&, int32_t&)> action) {
  // Everything is redrawn afterwards because an action may have changed the data, the region or,
  // through an exchange, the record on display.
  return interface_row(std::string(item), help_line_of(help, item), kit_redraw::everything, std::move(action), false);
}

// An operation that writes its result into the memory: after a result the
// current data and the memory are exchanged, so that the result shows.
kit_row result_row(std::string_view item, const std::vector<std::string>& help,
                   std::function<bool(kit_turn&, int32_t&)> operation) {
  return own_row(item, help, [operation = std::move(operation)](kit_turn& t, int32_t& s) {
    // The exchange depends on the returned bool alone. A callback that returned true without
    // having filled the memory would bring the memory's earlier content on display, so its return
    // value must reflect the outcome.
    if (operation(t, s)) TVO_SWAP_POINTERS(s);
  });
}

// The sub-menus open over the display as it is; the records are read
// afresh after every wait, and a click on defined data is read out.
void run_sub_menu(std::function<std::vector<kit_row>()> rows, int32_t narrow_fill, int32_t narrow_columns,
                  std::function<void(int32_t&)> draw, kit_context context, int32_t& status) {
  kit_interface ui;
  ui.rows = std::move(rows);
  // The wrapper leaves the first turn without a drawing, since the image is already on the screen
  // when the menu opens.
  ui.draw_display = from_second_turn(std::move(draw));
  ui.layout = {narrow_fill, narrow_columns, 12, 9, true};
  ui.turn_ends = sub_menu_turn_ends;
  run_kit_loop(ui, context, status);
}

// The value goes in as the preset answer and comes back as the user's. The result tells whether
// the question ended with a good status, not whether the answer was yes, so callers can chain
// questions with && and stop at the first one that fails.
bool ask_yes_no(std::string_view prompt, const std::string& help, bool& value, int32_t& status) {
  GS_INPL(false, false, true, true, prompt, 1, {help}, 1, {"\"YES\" or \"NO\""}, value, status);
  return status == STATUS_GOOD;
}

}  // namespace

void flip_region(bool left_right, bool top_bottom, IMAGE_RECORD& image, int32_t& status) {
  // The two axes are independent passes. With left_right false and top_bottom true, the x pass is
  // skipped and only the y pass runs; with both true the region ends up turned by 180 degrees;
  // with both false nothing is touched.
  for (const bool along_x : {true, false}) {
    if (along_x ? !left_right : !top_bottom) continue;
    // Values, mask and variances have to be reversed along the same axis over the same region,
    // otherwise a pixel would be paired with the mask flag or variance of its mirror image.
    MA_RFLIP(along_x, image.dim, image.roi, image.data.data(), status);
    MA_L1FLIP(along_x, image.dim, image.roi, image.mask.data(), status);
    if (holds_variances(image)) MA_RFLIP(along_x, image.dim, image.roi, image.variances.data(), status);
  }
}

}  // namespace talvo

using namespace talvo;

void TVO_GUI_FILTER(int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_GUI_FILTER V0.4 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(*record_pointers().current_data, nullptr, position, status)) return;

  const std::vector<std::string>& help = filter_help();
  // The loop receives this builder and not a finished table, so it can ask for the rows whenever
  // it needs them.
  const auto rows = [&help] {
    return std::vector<kit_row>{
        shared_row("EXIT", help_line_of(help, "EXIT")),
        shared_row("?"),
        own_row("HELP", help, [](kit_turn&, int32_t& s) { show_help_text(true, kFilterWelcome, s); }),
        shared_row("EXCHANGE"),
        // The region back to the whole defined data.
        own_row("FULL", help, [](kit_turn& t, int32_t& s) { IO_IMAGE_ROIFULL(t.data, s); }),
        result_row("MEDIAN", help,
                   [](kit_turn& t, int32_t& s) {
                     // Looked up at the click, because an earlier exchange may have changed which
                     // record is the memory. A reference taken when the menu opened could name the
                     // current data instead.
                     RECORD_POINTERS& p = record_pointers();
                     TVO_MEDIANFILTER(true, t.data, t.experiment, *p.memory_data, *p.memory_experiment, s);
                     // The filters have no separate flag for a missing result, so the status
                     // decides: anything but good leaves the two records where they are.
                     return s == STATUS_GOOD;
                   }),
        result_row("ROLLING BALL", help,
                   [](kit_turn& t, int32_t& s) {
                     RECORD_POINTERS& p = record_pointers();
                     TVO_ROLLINGBALL(true, t.data, t.experiment, *p.memory_data, *p.memory_experiment, s);
                     return s == STATUS_GOOD;
                   }),
        own_row("1-D SORT", help, [](kit_turn& t, int32_t& s) { TVO_1D_SORT(true, t.data, s); }),
        result_row("SMOOTH", help,
                   [](kit_turn& t, int32_t& s) {
                     RECORD_POINTERS& p = record_pointers();
                     TVO_BLUR(true, t.data, t.experiment, *p.memory_data, *p.memory_experiment, s);
                     return s == STATUS_GOOD;
                   }),
        without_data_check(shared_row("ZOOM IN"))};
  };
  // The record pointer is followed at each drawing, so after a filter's exchange the new current
  // data are plotted.
  run_sub_menu(rows, FILL_DOWN_COLUMNS, 3, [](int32_t& s) { GS_MPLOT(*record_pointers().current_data, s); },
               kit_context{}, status);
}

void TVO_GUI_GEOMETRIC(int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_GUI_GEOMETRIC V0.6 ";
  if (status_bad_on_entry(status, position)) return;
  // Unlike the filter menu, this one also hands the memory record to the check.
  if (!records_checked(*record_pointers().current_data, record_pointers().memory_data, position, status)) return;

  // Whether to plot or to show the text panel is decided at each drawing from the record that is
  // current then.
  const auto draw = [](int32_t& s) {
    const IMAGE_RECORD& data = *record_pointers().current_data;
    if (data.defined)
      GS_MPLOT(data, s);
    else
      GS_PPROMPT(10, 10, kGeometricEmpty, s);
  };
  const std::vector<std::string>& help = geometric_help();
  const auto rows = [&help] {
    return std::vector<kit_row>{
        shared_row("EXIT", help_line_of(help, "EXIT")),
        shared_row("EXCHANGE"),
        own_row("EXTEND", help, [](kit_turn& t, int32_t& s) { TVO_EXTEND(true, t.data, s); }),
        own_row("FLIP", help,
                [](kit_turn& t, int32_t& s) {
                  // Both answers are preset to yes, so accepting the two presets reverses the
                  // region in both directions.
                  bool left_right = true;
                  bool top_bottom = true;
                  // Nothing is flipped until both questions are answered. If the first one fails,
                  // && skips the second, and if the second fails, the first answer is dropped, so
                  // the data are never left half flipped.
                  const bool asked =
                      ask_yes_no("FLIP LEFT / RIGHT", "Click \"YES\" to reverse the elements horizontally",
                                 left_right, s) &&
                      ask_yes_no("FLIP TOP / BOTTOM", "Click \"YES\" to reverse the elements vertically",
                                 top_bottom, s);
                  if (asked) flip_region(left_right, top_bottom, t.data, s);
                }),
        shared_row("?"),
        shared_row("FULL"),
        result_row("REFLECT", help,
                   [](kit_turn& t, int32_t& s) {
                     RECORD_POINTERS& p = record_pointers();
                     // Preset to "not done", so an operation that returns early without touching
                     // the flag counts as having no result and no exchange follows.
                     int32_t not_done = 1;
                     TVO_REFLECT(true, t.data, t.experiment, *p.memory_data, *p.memory_experiment, not_done, s);
                     return not_done == 0;
                   }),
        result_row("TRANSPOSE", help,
                   [](kit_turn& t, int32_t& s) {
                     RECORD_POINTERS& p = record_pointers();
                     int32_t not_done = 1;
                     TVO_TRANSPOSE(true, t.data, t.experiment, *p.memory_data, *p.memory_experiment, not_done, s);
                     return not_done == 0;
                   }),
        own_row("HELP", help, [](kit_turn&, int32_t& s) { show_help_text(true, kGeometricWelcome, s); }),
        result_row("RE-BIN", help,
                   [](kit_turn& t, int32_t& s) {
                     RECORD_POINTERS& p = record_pointers();
                     int32_t not_done = 1;
                     TVO_REBIN(true, t.data, t.experiment, *p.memory_data, *p.memory_experiment, not_done, s);
                     // Set before result_row makes the exchange. The re-binned record then becomes
                     // the current data already marked as defined, and the rows that need data
                     // accept it.
                     if (not_done == 0) p.memory_data->defined = true;
                     return not_done == 0;
                   }),
        result_row("TRANSFORM", help,
                   [](kit_turn& t, int32_t& s) {
                     RECORD_POINTERS& p = record_pointers();
                     // The same convention as the integer flags above, but as a bool: true until
                     // the operation reports a result, and negated for result_row.
                     bool no_result = true;
                     TVO_TRANSFORM(true, t.data, t.experiment, *p.memory_data, *p.memory_experiment, no_result, s);
                     return !no_result;
                   }),
        without_data_check(shared_row("ZOOM IN")),
        result_row("CYCLIC SHIFT", help, [](kit_turn& t, int32_t& s) {
          RECORD_POINTERS& p = record_pointers();
          bool no_result = true;
          // This call takes no leading GUI argument, unlike the other operations of the menu.
          TVO_CYCLICSHIFT(t.data, t.experiment, *p.memory_data, *p.memory_experiment, no_result, s);
          return !no_result;
        })};
  };
  // "FULL" shows the whole region of the data whether or not they are
  // defined.
  kit_context context;
  context.zoom_without_data = true;
  run_sub_menu(rows, FILL_ACROSS_ROWS, 4, draw, context, status);
}
