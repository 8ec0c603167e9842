/*
 * Lets the user tune a factor and subtract the memory, scaled by it, from the current data's
 * region of interest. The factor lives in the image operations state, and the menu items change it
 * there directly. Each redraw computes the difference afresh from the two untouched inputs into a
 * work record of the region's size, which is also the record that the plot, the read-out and the
 * intensity scaling work on. Leaving by "O.K." copies the unmasked elements of that record into
 * the current data and saves the factor in the database; "CANCEL" or a bad status returns before
 * either step.
 */
#include "imageops/kit/scaled_subtraction.h"

#include "dialogue/database/database.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/widgets/value_questions.h"
#include "imageops/imageops_state.h"
#include "imageops/record_guards.h"
#include "imageops/kit/data_readout.h"
#include "imageops/kit/help_texts.h"
#include "imageops/kit/intensity_scaling.h"
#include "imageops/kit/kit_loop.h"
#include "imageops/kit/workbench_menu.h"

namespace talvo {

namespace {

constexpr std::string_view kScaledSubtractionPosition = "Subroutine TVO_GUI_SCALEDSUB V0.3 ";

// The text before each colon repeats a menu item's name, which is what help_line_of is given to
// find the line. Renaming an item therefore means changing it here and in the menu rows together.
const std::vector<std::string>& help_lines() {
  static const std::vector<std::string> lines = {
      "O.K.: Apply current scaled subtraction to data",
      "CANCEL: Cancel operation with no subtraction",
      "FACTOR: Enter new scale factor manually",
      "Z-SCALING: Automatic or user control of intensity display range",
      "?: This help text on the available menu choices",
      "INCREASE 1%: Increase scale factor applied to subtracted image",
      "INCREASE 10%: Increase scale factor applied to subtracted image",
      "INCREASE 50%: Increase scale factor applied to subtracted image",
      "HELP: Help text on using this graphical menu",
      "DECREASE 1%: Decrease scale factor applied to subtracted image",
      "DECREASE 9%: Decrease scale factor applied to subtracted image",
      "DECREASE 33%: Decrease scale factor applied to subtracted image"};
  return lines;
}

const std::vector<std::string>& welcome_text() {
  static const std::vector<std::string> text = {
      " ",
      "        -----------------------------------",
      "        Interactive Scaled Subtraction Menu",
      "        -----------------------------------",
      " ",
      "The commands here allow to interactively",
      "adjust a scale factor which is applied to",
      "the \"memory\" array prior to it being subtracted",
      "element by element from the main data array.",
      " ",
      " ",
      "                                      COMMANDS",
      "                                      ----------",
      " ",
      "\"O.K\": Exit subtracting the scaled memory from",
      "the current data array.",
      " ",
      "\"CANCEL\": Quit menu without any change to the",
      "data.",
      " ",
      "\"FACTOR\": Enter a new scale factor value by",
      "keyboard input.",
      " ",
      "\"Z-SCALING\" starts a sub-menu which",
      "allows the false colour/ grey scale",
      "used to display image intensities to",
      "be changed. Different automatic and",
      "fixed scaling methods can be selected.",
      " ",
      "\"?\": Brief explanation of available commands.",
      " ",
      "\"INCREASE 1%\": Increase the value of the",
      "scale factor by 1%",
      " ",
      "\"INCREASE 10%\": Increase the value of the",
      "scale factor by 10%",
      " ",
      "\"INCREASE 50%\": Increase the value of the",
      "scale factor by 50%",
      " ",
      "\"HELP\": This help text.",
      " ",
      "\"DECREASE 1%\": Decrease the value of the",
      "scale factor by 1%. (In fact this is the",
      "inverse of \"INCREASE 1%\")",
      " ",
      "\"DECREASE 9%\": Decrease the value of the",
      "scale factor by 9%. (In fact this is the",
      "inverse of \"INCREASE 10%\")",
      " ",
      "\"DECREASE 33%\": Decrease the value of the",
      "scale factor by 33%. (In fact this is the",
      "inverse of \"INCREASE 50%\")",
      " ",
      " ",
      "Further help is available within the TALVO",
      "Reference Manual. This manual is available",
      "by the web from the TALVO home page URL:",
      " ",
      "https://talvo.example.org/",
      " ",
      "---------------",
      "END OF HELP TEXT",
      "---------------",
      " ",
      " ",
      " "};
  return text;
}

// The factor is passed in as the value on offer and comes back as the answer. Zero and negative
// values are within the range: a negative factor adds the memory, and zero stays zero under the
// items that multiply or divide.
void ask_factor(float& factor, int32_t& status) {
  GS_INPR(true, -1.7e38f, 1.7e38f, true, "SCALE FACTOR APPLIED TO MEMORY PRIOR TO SUBTRACTION", 3,
          {"Enter the scale factor to be applied to the data in the",
           "memory prior to the result being subtracted from the data", "in the current (displayed) image"},
          1, {"Enter value within given range"}, factor, status);
}

}  // namespace

std::string scaled_subtraction_title(float factor) { return "SCALING = " + format_g(factor, 14, 7); }

// Work starts from the original data at each call, never from the last difference, so successive
// factors do not pile up. The memory is read at the same column and row as the current data and so
// has to cover the region too.
void scaled_difference(const IMAGE_RECORD& current, const IMAGE_RECORD& memory, float factor, IMAGE_RECORD& work,
                       int32_t& status) {
  const REGION_RECORD& r = current.roi;
  const int32_t nx = r.x_end - r.x_start + 1;
  const int32_t ny = r.y_end - r.y_start + 1;
  // A work record that already has the region's size keeps its header, axes and mask, and only its
  // values are computed again. One work record must therefore serve one region of one data set.
  if (work.dim.x != nx || work.dim.y != ny) {
    IO_IMAGE_ALLOCATE(nx, ny, false, work, status);
    if (status != STATUS_GOOD) return;
    // The header of the region: its texts and the axis values of its own
    // columns and rows, so that the read-out shows the current data's
    // coordinates.
    work.title = current.title;
    work.x_axis_label = current.x_axis_label;
    work.y_axis_label = current.y_axis_label;
    work.z_axis_label = current.z_axis_label;
    work.overload_value = current.overload_value;
    work.image_type = current.image_type;
    // Region bounds count from 1 and the axis arrays from 0, hence the 2 taken off. With x_start
    // 11, column 1 of work reads index 10, the eleventh axis value.
    for (int32_t i = 1; i <= nx; ++i) work.XAXIS[i - 1] = current.XAXIS[r.x_start + i - 2];
    for (int32_t j = 1; j <= ny; ++j) work.YAXIS[j - 1] = current.YAXIS[r.y_start + j - 2];
    work.size = {nx, ny};
    work.roi = {1, 1, nx, ny};
    work.defined = true;
    work.mask_defined = current.mask_defined;
    // The mask is filled with zeros when the current data have none in use, because the copy at
    // the end of the menu tests it without asking mask_defined.
    for (int32_t j = 1; j <= ny; ++j)
      for (int32_t i = 1; i <= nx; ++i)
        work.mask[work.index(i, j)] =
            current.mask_defined ? current.mask[current.index(r.x_start + i - 1, r.y_start + j - 1)] : uint8_t{0};
  }
  for (int32_t j = 1; j <= ny; ++j) {
    for (int32_t i = 1; i <= nx; ++i) {
      const int32_t x = r.x_start + i - 1;
      const int32_t y = r.y_start + j - 1;
      // Masked elements are computed as well; they are held back only when the result is copied.
      // With data 100, memory 40 and factor 0.5 the element becomes 80.
      work.data[work.index(i, j)] = current.data[current.index(x, y)] - factor * memory.data[memory.index(x, y)];
    }
  }
}

}  // namespace talvo

using namespace talvo;

void TVO_SCALEDSUB_WELCOME_TEXT(bool gui, int32_t& status) { show_help_text(gui, welcome_text(), status); }

void TVO_GUI_SCALEDSUB(const EXPERIMENT_RECORD& experiment, const IMAGE_RECORD& memory, IMAGE_RECORD& current,
                       int32_t& status) {
  if (status_bad_on_entry(status, kScaledSubtractionPosition)) return;
  if (!records_checked(current, &memory, kScaledSubtractionPosition, status)) return;

  // A reference, so each change made in the menu goes straight into the state and stays there
  // after "CANCEL" too.
  float& factor = imageops_state().scaled_sub_factor;
  {
    // Both return codes are local and dropped: a failed look-up does not stop the command, which
    // goes on with whatever value the factor holds.
    int rc = 0;
    int32_t s = STATUS_GOOD;
    IO_INQ_RKEYVALUE("MATHS_SUB_SCALE_FACTOR", factor, rc, s);
  }
  IMAGE_RECORD work;
  // This first call gives work its size and header before the menu context is made from it, and a
  // failure ends the command before the user is asked anything. The values are computed again at
  // each drawing.
  scaled_difference(current, memory, factor, work, status);
  if (status != STATUS_GOOD) return status_fail(status, TVO_BASE + 1002, kScaledSubtractionPosition);

  ask_factor(factor, status);
  // An escape here does not cancel the command; the menu still opens. Any other bad status skips
  // the menu and leaves the data alone.
  if (status == STATUS_USER_ESCAPE) IO_STATUS_RESET(status);

  using enum menu_redraw;
  const auto help_of = [](std::string_view item) { return help_line_of(help_lines(), item); };
  const auto row = [&help_of](std::string_view item, kit_redraw redraw,
                              std::function<void(kit_turn&, int32_t&)> action) {
    return interface_row(std::string(item), help_of(item), redraw, std::move(action), false);
  };
  // The step is captured by value because the action runs after this call has returned. Work is
  // refilled only in draw_display, so an item that changes the factor must ask for a full redraw,
  // or "O.K." would write the difference of an older factor.
  const auto times = [&row, &factor](std::string_view item, float step) {
    return row(item, everything, [&factor, step](kit_turn&, int32_t&) { factor *= step; });
  };
  // Division makes these the exact counterparts of the increases, apart from rounding: 1 / 1.1 is
  // 0.909, shown as 9%, and 1 / 1.5 is 0.667, shown as 33%.
  const auto divided = [&row, &factor](std::string_view item, float step) {
    return row(item, everything, [&factor, step](kit_turn&, int32_t&) { factor /= step; });
  };
  // Cleared by "CANCEL" alone; "O.K." just leaves the menu, and failures are told by the status.
  bool accept = true;
  kit_interface ui;
  ui.rows = [&] {
    // The title shows the factor as it is at this turn.
    ui.titles = {scaled_subtraction_title(factor)};
    return std::vector<kit_row>{
        row("O.K.", nothing, [](kit_turn& t, int32_t&) { t.leave = true; }),
        row("CANCEL", everything,
            [&accept](kit_turn& t, int32_t&) {
              accept = false;
              t.leave = true;
            }),
        row("FACTOR", everything, [&factor](kit_turn&, int32_t& s) { ask_factor(factor, s); }),
        // On the difference as it is shown.
        shared_row("Z-SCALING", help_of("Z-SCALING")),
        shared_row("?", help_of("?")),
        times("INCREASE 1%", 1.01f),
        times("INCREASE 10%", 1.1f),
        times("INCREASE 50%", 1.5f),
        row("HELP", everything, [](kit_turn&, int32_t& s) { TVO_SCALEDSUB_WELCOME_TEXT(true, s); }),
        divided("DECREASE 1%", 1.01f),
        divided("DECREASE 9%", 1.1f),
        divided("DECREASE 33%", 1.5f)};
  };
  ui.draw_display = [&](int32_t& s) {
    scaled_difference(current, memory, factor, work, s);
    GS_MPLOT(work, s);
  };
  ui.layout = {FILL_ACROSS_ROWS, 4, 24, 14, true};
  ui.read_out_without_data = true;
  ui.turn_ends = sub_menu_turn_ends;
  // The context is made on work and not on the current data, so the shared items act on the
  // difference.
  kit_context context = record_context(work, experiment);
  if (status == STATUS_GOOD) run_kit_loop(ui, context, status);
  if (!accept || status != STATUS_GOOD) return;

  // The difference replaces the unmasked elements of the region.
  const REGION_RECORD& r = current.roi;
  // Only bit 0 of the mask holds an element back: a mask value of 1 is skipped, a value of 2 is
  // written. Element (1, 1) of work goes to (x_start, y_start) of the current data.
  for (int32_t j = 1; j <= work.dim.y; ++j)
    for (int32_t i = 1; i <= work.dim.x; ++i)
      if ((work.mask[work.index(i, j)] & 1u) == 0)
        current.data[current.index(r.x_start + i - 1, r.y_start + j - 1)] = work.data[work.index(i, j)];
  int rc = 0;
  // Saved only after an accepted subtraction, for the look-up at the start of the next call. Here
  // a failure does reach the caller's status, though the data have been changed by then.
  IO_SET_RKEYVALUE("MATHS_SUB_SCALE_FACTOR", factor, rc, status);
}
