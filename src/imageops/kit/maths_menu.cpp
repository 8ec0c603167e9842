/*
 * Changes the current image in place, element by element, inside its region of interest.
 * TVO_GUI_MATHS checks the status and the current record, then builds the menu rows as closures
 * over the memory, the experiment and the kept constants, and passes them to run_kit_loop. Sums,
 * differences, products and scaling go through for_each_unmasked, which steps over masked
 * elements; quotients, logarithms, powers and the like are left to TVO_ commands. Rows that use
 * the memory first pass a test with memory_covers_region, because combine_with_memory does no
 * bounds checking of its own.
 */
#include "imageops/kit/maths_menu.h"

#include "dialogue/status.h"
#include "dialogue/text/strings.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/widgets/value_questions.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "imageops/arithmetic_commands.h"
#include "imageops/imageops_state.h"
#include "imageops/record_guards.h"
#include "imageops/kit/data_readout.h"
#include "imageops/kit/help_texts.h"
#include "imageops/kit/kit_loop.h"
#include "imageops/kit/polygon_statistics.h"
#include "imageops/kit/scaled_subtraction.h"
#include "imageops/kit/workbench_menu.h"

namespace talvo {

namespace {

constexpr std::string_view kMathsMenuPosition = "Subroutine TVO_GUI_MATHS V0.5 ";

const std::vector<std::string> kWelcome = {"     Welcome to the TALVO  Mathematical operations menu.", " ",
                                           "The commands here allow you to perform maths operations."};

// Applies fn to each unmasked element of the current region.
template <class Fn>
void for_each_unmasked(const IMAGE_RECORD& current, Fn fn) {
  // Declared ahead of the walk so that, should applied_mask return a pointer into it, the pointer
  // stays valid until the last element.
  std::vector<uint8_t> scratch;
  const uint8_t* mask = applied_mask(current, scratch);
  const REGION_RECORD& r = current.roi;
  // Both ends are inclusive and count from 1: a region from 3 to 5 visits three columns, and one
  // whose end lies below its start visits none. The lowest bit of a mask element decides whether
  // it is skipped.
  for (int32_t y = r.y_start; y <= r.y_end; ++y)
    for (int32_t x = r.x_start; x <= r.x_end; ++x)
      if ((mask[current.index(x, y)] & 1u) == 0) fn(x, y, current.index(x, y));
}

// A constant of the menu, asked in the graphics window; false when the
// question ended without an answer (the constant is then left alone).
bool ask_constant(std::string_view prompt, const std::string& help, float& constant, int32_t& status) {
  // The status is not reset here, so whatever ended the question goes back through the row to the
  // menu loop.
  GS_INPR(false, 0.0f, 0.0f, true, prompt, 1, {help}, 1, {"Enter real number"}, constant, status);
  return status == STATUS_GOOD;
}

// Scaling a value by k scales its variance by k squared. With a factor of 0.5, a value of 8 with
// variance 4 becomes 4 with variance 1.
void scale_unmasked(IMAGE_RECORD& current, float factor) {
  const bool variances = holds_variances(current);
  for_each_unmasked(current, [&](int32_t, int32_t, std::size_t i) {
    current.data[i] *= factor;
    if (variances) current.variances[i] *= factor * factor;
  });
}

}  // namespace

// Built on the first call and returned by reference, so the reference stays good for the rest of
// the program. TVO_GUI_MATHS looks lines up by item name, so the text before the colon has to
// agree with the name given to the row.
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

// Elements count from 1 in both records, so comparing the far ends of the region is enough: a
// region over columns 20 to 50 needs a memory at least 50 wide. The last two tests reject a memory
// whose defined size exceeds its declared one, where index would no longer match the stored rows.
bool memory_covers_region(const IMAGE_RECORD& memory, const IMAGE_RECORD& current) {
  return memory.defined && holds_arrays(memory) && current.roi.x_end <= memory.size.x &&
         current.roi.y_end <= memory.size.y && memory.size.x <= memory.dim.x && memory.size.y <= memory.dim.y;
}

// The caller must have found memory_covers_region true. Elements are paired by column and row, and
// each record works out its own index, since the two may be declared with different sizes.
void combine_with_memory(memory_operation op, const IMAGE_RECORD& memory, IMAGE_RECORD& current) {
  const bool variances = holds_variances(current);
  const bool memory_variances = holds_variances(memory);
  for_each_unmasked(current, [&](int32_t x, int32_t y, std::size_t i) {
    const std::size_t m = memory.index(x, y);
    // A memory without variances counts as exact: zero is added to a sum, and a product keeps just
    // the term from the current data.
    const float mv = memory_variances ? memory.variances[m] : 0.0f;
    switch (op) {
      case memory_operation::add:
        current.data[i] += memory.data[m];
        if (variances) current.variances[i] += mv;
        break;
      case memory_operation::subtract:
        current.data[i] -= memory.data[m];
        // Variances add for a difference too, as the errors are taken as independent: 10 with
        // variance 4 minus 3 with variance 1 gives 7 with variance 5.
        if (variances) current.variances[i] += mv;
        break;
      case memory_operation::multiply: {
        // The old value is held because the variance needs it as well as the product. For 3 with
        // variance 1 times 2 with variance 0.5, the variance is 0.5 * 9 + 1 * 4 = 8.5 and the
        // value 6.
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
  if (status_bad_on_entry(status, kMathsMenuPosition)) return;
  if (!records_checked(current, nullptr, kMathsMenuPosition, status)) return;

  // A reference to state kept outside this call, so a constant entered here is still there when
  // the menu is opened again.
  imageops_values& kept = imageops_state();
  using enum menu_redraw;
  // Every row acts on the current data, defined or not, and draws
  // everything again.
  const auto row = [](std::string_view item, std::function<void(kit_turn&, int32_t&)> action) {
    return interface_row(std::string(item), help_line_of(maths_menu_help(), item), everything, std::move(action),
                         false);
  };
  // The operations with the memory are refused while it does not cover the
  // current region.
  const auto with_memory = [&row, &memory](std::string_view item, std::function<void(kit_turn&, int32_t&)> action) {
    // The test runs at the moment of choice, against the region as it is then. The memory is held
    // by reference and must outlive the loop.
    return row(item, [&memory, action = std::move(action)](kit_turn& t, int32_t& s) {
      if (!memory.defined) {
        GS_FWARNING(1, 1, {"MEMORY NOT DEFINED"}, s);
      } else if (!memory_covers_region(memory, t.data)) {
        GS_FWARNING(1, 1, {"MEMORY DEFINED, BUT NOT IN WHOLE OF ROI"}, s);
      } else {
        action(t, s);
      }
    });
  };
  // Kept apart from the row list because ui.before runs the same row when its name is typed.
  const kit_row power = row("X^(n)", [](kit_turn& t, int32_t& s) { TVO_POWER(true, t.data, s); });
  kit_interface ui;
  ui.rows = [&] {
    return std::vector<kit_row>{
        shared_row("EXIT", help_line_of(maths_menu_help(), "EXIT")),
        shared_row("?", help_line_of(maths_menu_help(), "?")),
        row("HELP", [](kit_turn&, int32_t& s) { show_help_text(true, kWelcome, s); }),
        row("SCALAR +",
            [&kept](kit_turn& t, int32_t& s) {
              // A shift by a constant leaves the variances as they are, so just the data change;
              // zero would change nothing and is passed over.
              float& constant = kept.maths_addition;
              if (ask_constant("ADDITION CONSTANT", "Enter value to add to region of interest", constant, s) &&
                  constant != 0.0f)
                for_each_unmasked(t.data, [&](int32_t, int32_t, std::size_t i) { t.data.data[i] += constant; });
            }),
        row("SCALAR /",
            [&kept](kit_turn& t, int32_t& s) {
              float& constant = kept.maths_division;
              if (ask_constant("DIVISION CONSTANT", "Enter value to divide region of interest", constant, s)) {
                // Zero has to be caught before the reciprocal is taken. Otherwise division is
                // scaling: dividing by 4 multiplies the data by 0.25 and the variances by 0.0625.
                if (constant == 0.0f)
                  GS_FWARNING(1, 1, {"NOT POSSIBLE TO DIVIDE BY ZERO"}, s);
                else if (constant != 1.0f)
                  scale_unmasked(t.data, 1.0f / constant);
              }
            }),
        row("SCALAR *",
            [&kept](kit_turn& t, int32_t& s) {
              float& constant = kept.maths_multiplication;
              if (ask_constant("MULTIPLICATION CONSTANT", "Enter value to multiple region of interest", constant, s))
                scale_unmasked(t.data, constant);
            }),
        with_memory("ADD",
                    [&memory](kit_turn& t, int32_t&) { combine_with_memory(memory_operation::add, memory, t.data); }),
        with_memory("DIVIDE",
                    [&memory](kit_turn& t, int32_t& s) {
                      TVO_DIVIDE(memory, t.data, s);
                      // A zero divisor is a warning: the marked elements are
                      // shown and the menu goes on.
                      if (s == MA_BASE + 1003) {
                        // Reset before the warning, so that the warning starts from a good status
                        // and the division's error does not reach the loop.
                        IO_STATUS_RESET(s);
                        GS_FWARNING(1, 1, {"NOT POSSIBLE TO DIVIDE BY ZERO"}, s);
                      }
                    }),
        row("LOG(10)",
            [](kit_turn& t, int32_t& s) {
              TVO_LOGARITHM(true, t.data, s);
              // This one status is cleared without a message and the menu goes on; other errors
              // from the logarithm stay in s for the loop.
              if (s == MA_BASE + 1004) IO_STATUS_RESET(s);
            }),
        with_memory(
            "MULTIPLY",
            [&memory](kit_turn& t, int32_t&) { combine_with_memory(memory_operation::multiply, memory, t.data); }),
        row("NORMALISE", [](kit_turn& t, int32_t& s) { TVO_NORMALISE(t.data, s); }),
        row("STATISTICS", [](kit_turn& t, int32_t& s) { TVO_GSTATISTICS(t.data, s); }),
        with_memory(
            "SUBTRACT",
            [&memory](kit_turn& t, int32_t&) { combine_with_memory(memory_operation::subtract, memory, t.data); }),
        row("THRESHOLD", [](kit_turn& t, int32_t& s) { TVO_THRESHOLD(true, t.data, s); }),
        power,
        with_memory("SCALED SUB", [&experiment, &memory](kit_turn& t, int32_t& s) {
          TVO_GUI_SCALEDSUB(experiment, memory, t.data, s);
        })};
  };
  // The menu opens over the display already on the screen; the image is drawn from the second turn
  // on, with the data as the last action left them.
  ui.draw_display = from_second_turn([&current](int32_t& s) { GS_MPLOT(current, s); });
  ui.layout = {FILL_DOWN_COLUMNS, 4, 12, 9, true};
  kit_context context = record_context(current, experiment);
  // A choice typed as text comes back in capitals; "X^(n)" is the one item
  // with a small letter.
  ui.before = [&power, &context](menu_turn& t, int32_t& s) {
    // True is returned only after the row has been run here. The typed text is compared with
    // "X^(N)", the item in capitals; other input, or a bad status, gives false and is left to the
    // loop.
    if (s != STATUS_GOOD || t.in.type != 1 || t.in.command != to_upper(power.item)) return false;
    run_kit_action(power, context, t, s);
    return true;
  };
  ui.turn_ends = sub_menu_turn_ends;
  run_kit_loop(ui, context, status);
}
