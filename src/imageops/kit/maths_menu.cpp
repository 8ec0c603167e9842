#include "imageops/kit/maths_menu.h"

#include "dialogue/status.h"
#include "dialogue/strings.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/widgets/value_questions.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "imageops/arithmetic_commands.h"
#include "imageops/imageops_state.h"
#include "imageops/record_guards.h"
#include "imageops/kit/data_readout.h"
#include "imageops/kit/help_texts.h"
#include "imageops/kit/polygon_statistics.h"
#include "imageops/kit/scaled_subtraction.h"
#include "imageops/kit/workbench_menu.h"

namespace talvo {

namespace {

constexpr std::string_view kPosition = "Subroutine TVO_GUI_MATHS V0.5 ";

const std::vector<std::string> kWelcome = {"     Welcome to the TALVO  Mathematical operations menu.", " ",
                                           "The commands here allow you to perform maths operations."};

// Applies fn to each unmasked element of the current region.
template <class Fn>
void for_each_unmasked(const IMAGE_RECORD& current, Fn fn) {
  std::vector<uint8_t> scratch;
  const uint8_t* mask = applied_mask(current, scratch);
  const REGION_RECORD& r = current.roi;
  for (int32_t y = r.y_start; y <= r.y_end; ++y)
    for (int32_t x = r.x_start; x <= r.x_end; ++x)
      if ((mask[current.index(x, y)] & 1u) == 0) fn(x, y, current.index(x, y));
}

// A constant of the menu, asked in the graphics window; false when the
// question ended without an answer (the constant is then left alone).
bool ask_constant(std::string_view prompt, const std::string& help, float& constant, int32_t& status) {
  GS_INPR(false, 0.0f, 0.0f, true, prompt, 1, {help}, 1, {"Enter real number"}, constant, status);
  return status == STATUS_GOOD;
}

void scale_unmasked(IMAGE_RECORD& current, float factor) {
  const bool variances = holds_variances(current);
  for_each_unmasked(current, [&](int32_t, int32_t, std::size_t i) {
    current.data[i] *= factor;
    if (variances) current.variances[i] *= factor * factor;
  });
}

}  // namespace

const std::vector<std::string>& maths_menu_items() {
  static const std::vector<std::string> items = {
      "EXIT",     "?",         "HELP",       "SCALAR +", "SCALAR /",  "SCALAR *", "ADD",  "DIVIDE",
      "LOG(10)",  "MULTIPLY",  "NORMALISE",  "STATISTICS", "SUBTRACT", "THRESHOLD", "X^(n)", "SCALED SUB"};
  return items;
}

const std::vector<std::string>& maths_menu_help() {
  static const std::vector<std::string> help = {
      "EXIT: Exit TALVO",
      "?: This help on the menu choices",
      "HELP: Help text on this grphical menu",
      "SCALAR +: Add a constant to all region of interest elements",
      "SCALAR /: Divide all ROI elements by a constant",
      "SCALAR *: Multiply all ROI elements by a constant",
      "ADD: Add memory data to current image throughout ROI",
      "DIVIDE: Divide current image by memory data throughout ROI",
      "LOG(10): Take logarithm, base 10, of data throughout ROI",
      "MULTIPLY: Multiple image by memory data throughout ROI",
      "NORMALISE: Normalise ROI; divide by maximum value within ROI",
      "STATISTICS: Integration statistics, average, sigma etc.",
      "SUBTRACT: Subtract memory data from current image in ROI",
      "THRESHOLD: Set minimum and/or maximum values in ROI",
      "X^(n): Raise elements to a required power",
      "SCALED SUB: Interactive adjustment of scaled subtraction"};
  return help;
}

bool memory_covers_region(const IMAGE_RECORD& memory, const IMAGE_RECORD& current) {
  return memory.defined && holds_arrays(memory) && current.roi.x_end <= memory.size.x &&
         current.roi.y_end <= memory.size.y && memory.size.x <= memory.dim.x && memory.size.y <= memory.dim.y;
}

void combine_with_memory(memory_operation op, const IMAGE_RECORD& memory, IMAGE_RECORD& current) {
  const bool variances = holds_variances(current);
  const bool memory_variances = holds_variances(memory);
  for_each_unmasked(current, [&](int32_t x, int32_t y, std::size_t i) {
    const std::size_t m = memory.index(x, y);
    const float mv = memory_variances ? memory.variances[m] : 0.0f;
    switch (op) {
      case memory_operation::add:
        current.data[i] += memory.data[m];
        if (variances) current.variances[i] += mv;
        break;
      case memory_operation::subtract:
        current.data[i] -= memory.data[m];
        if (variances) current.variances[i] += mv;
        break;
      case memory_operation::multiply: {
        const float c = current.data[i];
        const float d = memory.data[m];
        if (variances) current.variances[i] = mv * c * c + current.variances[i] * d * d;
        current.data[i] = c * d;
        break;
      }
    }
  });
}

}  // namespace talvo

using namespace talvo;

void TVO_GUI_MATHS(const EXPERIMENT_RECORD& experiment, const IMAGE_RECORD& memory, IMAGE_RECORD& current,
                   int32_t& status) {
  if (status_bad_on_entry(status, kPosition)) return;
  if (!records_checked(current, nullptr, kPosition, status)) return;

  const std::vector<std::string>& items = maths_menu_items();
  imageops_values& kept = imageops_state();
  bool redraw_data = false;
  bool redraw_menu = true;
  for (;;) {
    if (redraw_data) {
      GS_MPLOT(current, status);
      redraw_menu = true;
    }
    if (redraw_menu) {
      set_workbench_layout(FILL_DOWN_COLUMNS, 4, 12, 9, status);
      draw_workbench_menu({}, items, status);
    }
    redraw_data = true;
    redraw_menu = true;
    const menu_input in = wait_for_choice(items, 2, status);
    // A choice typed as text comes back in capitals; "X^(n)" is the one
    // item with a small letter.
    const std::string c = in.command == to_upper("X^(n)") ? std::string("X^(n)") : in.command;
    bool leave = false;
    const bool needs_memory =
        c == "SCALED SUB" || c == "ADD" || c == "DIVIDE" || c == "MULTIPLY" || c == "SUBTRACT";

    if (status != STATUS_GOOD) {
      // Handled below.
    } else if (in.type == 2) {
      // Everything again.
    } else if (in.type == -2) {
      redraw_data = false;
      redraw_menu = false;
    } else if (in.type == 0) {
      if (current.defined) TVO_CLICK(current, in.x, in.y, experiment, redraw_data, redraw_menu, status);
    } else if (c == "null" || c == "EXIT") {
      redraw_data = false;
      redraw_menu = false;
      leave = c == "EXIT";
    } else if (needs_memory && !memory.defined) {
      GS_FWARNING(1, 1, {"MEMORY NOT DEFINED"}, status);
    } else if (needs_memory && !memory_covers_region(memory, current)) {
      GS_FWARNING(1, 1, {"MEMORY DEFINED, BUT NOT IN WHOLE OF ROI"}, status);
    } else if (c == "?") {
      GS_MESSAGE(16, 16, maths_menu_help(), status);
    } else if (c == "HELP") {
      show_help_text(true, kWelcome, status);
    } else if (c == "SCALAR +") {
      float& constant = kept.maths_addition;
      if (ask_constant("ADDITION CONSTANT", "Enter value to add to region of interest", constant, status) &&
          constant != 0.0f)
        for_each_unmasked(current, [&](int32_t, int32_t, std::size_t i) { current.data[i] += constant; });
    } else if (c == "SCALAR /") {
      float& constant = kept.maths_division;
      if (ask_constant("DIVISION CONSTANT", "Enter value to divide region of interest", constant, status)) {
        if (constant == 0.0f)
          GS_FWARNING(1, 1, {"NOT POSSIBLE TO DIVIDE BY ZERO"}, status);
        else if (constant != 1.0f)
          scale_unmasked(current, 1.0f / constant);
      }
    } else if (c == "SCALAR *") {
      float& constant = kept.maths_multiplication;
      if (ask_constant("MULTIPLICATION CONSTANT", "Enter value to multiple region of interest", constant, status))
        scale_unmasked(current, constant);
    } else if (c == "SCALED SUB") {
      TVO_GUI_SCALEDSUB(experiment, memory, current, status);
    } else if (c == "ADD") {
      combine_with_memory(memory_operation::add, memory, current);
    } else if (c == "DIVIDE") {
      TVO_DIVIDE(memory, current, status);
      // A zero divisor is a warning: the marked elements are shown and the
      // menu goes on.
      if (status == MA_BASE + 1003) {
        IO_STATUS_RESET(status);
        GS_FWARNING(1, 1, {"NOT POSSIBLE TO DIVIDE BY ZERO"}, status);
      }
    } else if (c == "LOG(10)") {
      TVO_LOGARITHM(true, current, status);
      if (status == MA_BASE + 1004) IO_STATUS_RESET(status);
    } else if (c == "MULTIPLY") {
      combine_with_memory(memory_operation::multiply, memory, current);
    } else if (c == "NORMALISE") {
      TVO_NORMALISE(current, status);
    } else if (c == "STATISTICS") {
      TVO_GSTATISTICS(current, status);
    } else if (c == "SUBTRACT") {
      combine_with_memory(memory_operation::subtract, memory, current);
    } else if (c == "THRESHOLD") {
      TVO_THRESHOLD(true, current, status);
    } else if (c == "X^(n)") {
      TVO_POWER(true, current, status);
    }

    IO_RESET_ESCAPE(status);
    if (status != STATUS_GOOD || leave) return;
  }
}
