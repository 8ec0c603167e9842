#include "imageops/workbench/filter_geometric_menus.h"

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
const std::vector<std::string> kGeometricEmpty = {" ", "WELCOME TO THE GENERAL", " ", "IMAGE PROCESSING GUI", " ",
                                                  "GEOMETRIC SUB-MENU", " ", " ", " ", " "};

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

// What a pass of a sub-menu decided: whether to draw again, to leave, and
// to exchange current data and memory.
struct pass_outcome {
  bool redraw_data = true;
  bool redraw_menu = true;
  bool leave = false;
  bool exchange = false;
};

// The loop both sub-menus share; choice handles one chosen item.
template <class Draw, class Choice>
void run_sub_menu(const std::vector<std::string>& items, int32_t narrow_fill, int32_t narrow_columns, Draw draw,
                  Choice choice, int32_t& status) {
  bool redraw_data = false;
  bool redraw_menu = true;
  for (;;) {
    if (redraw_data) {
      draw(status);
      redraw_menu = true;
    }
    if (redraw_menu) {
      set_workbench_layout(narrow_fill, narrow_columns, 12, 9, status);
      draw_workbench_menu({}, items, status);
    }
    pass_outcome out;
    const menu_input in = wait_for_choice(items, 2, status);
    if (status != STATUS_GOOD) {
      // Handled below.
    } else if (in.type == 2) {
      // Everything again.
    } else if (in.type == -2) {
      out.redraw_data = out.redraw_menu = false;
    } else if (in.type == 0) {
      const IMAGE_RECORD& data = *record_pointers().current_data;
      if (data.defined)
        TVO_CLICK(data, in.x, in.y, *record_pointers().current_experiment, out.redraw_data, out.redraw_menu, status);
    } else if (in.command == "null" || in.command == "EXIT") {
      out.redraw_data = out.redraw_menu = false;
      out.leave = in.command == "EXIT";
    } else {
      choice(in.command, out, status);
    }
    if (out.exchange) TVO_SWAP_POINTERS(status);
    IO_RESET_ESCAPE(status);
    if (status != STATUS_GOOD || out.leave) return;
    redraw_data = out.redraw_data;
    redraw_menu = out.redraw_menu;
  }
}

bool ask_yes_no(std::string_view prompt, const std::string& help, bool& value, int32_t& status) {
  GS_INPL(false, false, true, true, prompt, 1, {help}, 1, {"\"YES\" or \"NO\""}, value, status);
  return status == STATUS_GOOD;
}

}  // namespace

const std::vector<std::string>& filter_menu_items() {
  static const std::vector<std::string> items = {"EXIT",   "?",            "HELP",     "EXCHANGE", "FULL",
                                                 "MEDIAN", "ROLLING BALL", "1-D SORT", "SMOOTH",   "ZOOM IN"};
  return items;
}

const std::vector<std::string>& geometric_menu_items() {
  static const std::vector<std::string> items = {"EXIT",    "EXCHANGE",  "EXTEND", "FLIP",   "?",
                                                 "FULL",    "REFLECT",   "TRANSPOSE", "HELP", "RE-BIN",
                                                 "TRANSFORM", "ZOOM IN", "CYCLIC SHIFT"};
  return items;
}

void flip_region(bool left_right, bool top_bottom, IMAGE_RECORD& image, int32_t& status) {
  for (const bool along_x : {true, false}) {
    if (along_x ? !left_right : !top_bottom) continue;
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

  auto draw = [](int32_t& s) { GS_MPLOT(*record_pointers().current_data, s); };
  auto choice = [](const std::string& c, pass_outcome& out, int32_t& s) {
    RECORD_POINTERS& p = record_pointers();
    if (c == "?") {
      GS_MESSAGE(10, 10, filter_help(), s);
    } else if (c == "HELP") {
      show_help_text(true, kFilterWelcome, s);
    } else if (c == "1-D SORT") {
      TVO_1D_SORT(true, *p.current_data, s);
    } else if (c == "EXCHANGE") {
      out.exchange = true;
    } else if (c == "FULL") {
      IO_IMAGE_ROIFULL(*p.current_data, s);
    } else if (c == "MEDIAN") {
      TVO_MEDIANFILTER(true, *p.current_data, *p.current_experiment, *p.memory_data, *p.memory_experiment, s);
      out.exchange = s == STATUS_GOOD;
    } else if (c == "ROLLING BALL") {
      TVO_ROLLINGBALL(true, *p.current_data, *p.current_experiment, *p.memory_data, *p.memory_experiment, s);
      out.exchange = s == STATUS_GOOD;
    } else if (c == "SMOOTH") {
      TVO_BLUR(true, *p.current_data, *p.current_experiment, *p.memory_data, *p.memory_experiment, s);
      out.exchange = s == STATUS_GOOD;
    } else if (c == "ZOOM IN") {
      TVO_ZOOMIN(*p.current_data, s);
    }
  };
  run_sub_menu(filter_menu_items(), FILL_DOWN_COLUMNS, 3, draw, choice, status);
}

void TVO_GUI_GEOMETRIC(int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_GUI_GEOMETRIC V0.6 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(*record_pointers().current_data, record_pointers().memory_data, position, status)) return;

  auto draw = [](int32_t& s) {
    const IMAGE_RECORD& data = *record_pointers().current_data;
    if (data.defined)
      GS_MPLOT(data, s);
    else
      GS_PPROMPT(10, 10, kGeometricEmpty, s);
  };
  auto choice = [](const std::string& c, pass_outcome& out, int32_t& s) {
    RECORD_POINTERS& p = record_pointers();
    IMAGE_RECORD& data = *p.current_data;
    int32_t not_done = 1;
    if (c == "CYCLIC SHIFT") {
      bool no_result = true;
      TVO_CYCLICSHIFT(data, *p.current_experiment, *p.memory_data, *p.memory_experiment, no_result, s);
      out.exchange = !no_result;
    } else if (c == "?") {
      GS_MESSAGE(13, 13, geometric_help(), s);
    } else if (c == "HELP") {
      show_help_text(true, kGeometricWelcome, s);
    } else if (c == "EXTEND") {
      TVO_EXTEND(true, data, s);
    } else if (c == "FLIP") {
      bool left_right = true;
      bool top_bottom = true;
      if (ask_yes_no("FLIP LEFT / RIGHT", "Click \"YES\" to reverse the elements horizontally", left_right, s) &&
          ask_yes_no("FLIP TOP / BOTTOM", "Click \"YES\" to reverse the elements vertically", top_bottom, s))
        flip_region(left_right, top_bottom, data, s);
    } else if (c == "EXCHANGE") {
      out.exchange = true;
    } else if (c == "FULL") {
      GS_IMAGE_FULL(data, s);
    } else if (c == "RE-BIN") {
      TVO_REBIN(true, data, *p.current_experiment, *p.memory_data, *p.memory_experiment, not_done, s);
      if (not_done == 0) p.memory_data->defined = true;
      out.exchange = not_done == 0;
    } else if (c == "REFLECT") {
      TVO_REFLECT(true, data, *p.current_experiment, *p.memory_data, *p.memory_experiment, not_done, s);
      out.exchange = not_done == 0;
    } else if (c == "TRANSFORM") {
      bool no_result = true;
      TVO_TRANSFORM(true, data, *p.current_experiment, *p.memory_data, *p.memory_experiment, no_result, s);
      out.exchange = !no_result;
    } else if (c == "TRANSPOSE") {
      TVO_TRANSPOSE(true, data, *p.current_experiment, *p.memory_data, *p.memory_experiment, not_done, s);
      out.exchange = not_done == 0;
    } else if (c == "ZOOM IN") {
      TVO_ZOOMIN(data, s);
    }
  };
  run_sub_menu(geometric_menu_items(), FILL_ACROSS_ROWS, 4, draw, choice, status);
}
