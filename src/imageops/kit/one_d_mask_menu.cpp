/*
 * Masks or un-masks points of a one-dimensional data set by a rectangle clicked on its graph.
 * TVO_1DMASK runs the menu, and its two region rows call TVO_1DMASKREGION with a flag for the
 * direction. That routine takes two corners, undoes logarithmic axes, turns the horizontal range
 * into a run of elements through the axis values, and sets the mask where the data value lies in
 * the vertical range. The data may lie along a row or a column of the record; the region of
 * interest decides which.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/status.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/input/coordinate_input.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/plot_data.h"
#include "imageops/kit/help_texts.h"
#include "imageops/kit/kit_loop.h"
#include "imageops/kit/mask_menus.h"
#include "imageops/kit/mask_operations.h"
#include "imageops/kit/workbench_menu.h"
#include "maths/arrays/arithmetic.h"
#include "maths/fitting/coordinates.h"

using namespace talvo;

namespace {

// The first element whose span reaches a pixel coordinate: the integer part
// plus 1, taken in floating point so that no coordinate overflows.
int32_t element_from(float pixel, int32_t low, int32_t high) {
  const float e = std::floor(pixel) + 1.0f;
  // Written as a negated test so that a NaN also ends here and never reaches the integer
  // conversion. Within the limits, 4.3 and 4.0 both give element 5.
  if (!(e >= static_cast<float>(low))) return low;
  // One past the end, so that a rectangle starting beyond the data gives an empty run and not the
  // last element.
  if (e > static_cast<float>(high)) return high + 1;
  return static_cast<int32_t>(e);
}

}  // namespace

void TVO_1DMASKREGION(bool mask_value, IMAGE_RECORD& data, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine TVO_1DMASKREGION ";
  if (status_bad_on_entry(status, kPosition)) return;
  {
    int32_t check = STATUS_GOOD;
    IO_IMAGE_CHECK(data, check);
    if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kPosition);
  }
  int32_t count = 0;
  std::vector<float> x(2), y(2);
  GS_INP_FCOORDINATES(1, {"CLICK ON OPPOSITE CORNERS OF THE RECTANGLE"},
                      {"Click on 2 X/Y coordinates, to define rectangle"}, false, 2, count, x, y, status);
  if (status != STATUS_GOOD || count < 2) return;
  // The corners may be clicked in any order; sorting them gives the lower and upper limits of both
  // ranges.
  float xa = std::min(x[0], x[1]), xb = std::max(x[0], x[1]);
  float va = std::min(y[0], y[1]), vb = std::max(y[0], y[1]);
  bool x_linear = true, y_linear = true;
  GS_INQ_DATALOGLIN(x_linear, y_linear, status);
  // On a logarithmic axis the clicked coordinate is a power of ten, so 2 stands for 100. Raising
  // keeps the order, so the sorted limits stay sorted.
  if (!x_linear) {
    xa = std::pow(10.0f, xa);
    xb = std::pow(10.0f, xb);
  }
  if (!y_linear) {
    va = std::pow(10.0f, va);
    vb = std::pow(10.0f, vb);
  }
  const REGION_RECORD& r = data.roi;
  // A region more than one column wide is read along x at its first row; otherwise the data run
  // along y at its first column. The axis, the sizes and the index below all follow this choice.
  const bool rows = r.x_start != r.x_end;
  const std::vector<float>& axis = rows ? data.XAXIS : data.YAXIS;
  const int32_t declared = rows ? data.dim.x : data.dim.y;
  const int32_t last = rows ? r.x_end : r.y_end;
  const int32_t size = std::min(rows ? data.size.x : data.size.y, declared);
  float pa = 0.0f, pb = 0.0f;
  MA_DC2PIXC(declared, last, axis.data(), xa, pa, status);
  MA_DC2PIXC(declared, last, axis.data(), xb, pb, status);
  if (status != STATUS_GOOD) return;
  // The lower limits differ on purpose: with 1 here and 0 for the last element, a rectangle wholly
  // before the data gives 1 to 0 and the loop does nothing. With 100 elements, one wholly beyond
  // them gives 101 to 100, again empty.
  const int32_t first_element = element_from(pa, 1, size);
  const int32_t last_element = std::min(size, element_from(pb, 0, size));
  const uint8_t value = mask_value ? MASKED : 0;
  for (int32_t e = first_element; e <= last_element; ++e) {
    const std::size_t i = rows ? data.index(e, r.y_start) : data.index(r.x_start, e);
    // Both vertical limits are inclusive. Elements outside them keep the mask they had, so
    // successive rectangles add up.
    if (va <= data.data[i] && data.data[i] <= vb) data.mask[i] = value;
  }
  if (!rows) data.mask_defined = true;
}

void TVO_1DMASK(bool graphical, const EXPERIMENT_RECORD& experiment, IMAGE_RECORD& data, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine TVO_1DMASK ";
  if (status_bad_on_entry(status, kPosition)) return;
  {
    int32_t check = STATUS_GOOD;
    IO_IMAGE_CHECK(data, check);
    if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kPosition);
  }
  using enum menu_redraw;
  kit_interface ui;
  ui.rows = [] {
    return std::vector<kit_row>{
        shared_row("EXIT", "EXIT: Exit from sub-menu"),
        interface_row(
            "CLEAR MASK", "CLEAR MASK: Un-mask all elements", everything,
            [](kit_turn& t, int32_t& s) { MA_L1VALUE(t.data.dim, t.data.roi, 0, t.data.mask.data(), s); }, false),
        without_data_check(shared_row("ZOOM IN", "ZOOM IN: Graphical region definition")),
        shared_row("?", "?: Display list of commands with short description"),
        shared_row("UN-ZOOM", "UN-ZOOM: Make region displayed bigger"),
        interface_row(
            "MASK REGION", "MASK REGION: Define masked off rectangular region", everything,
            [](kit_turn& t, int32_t& s) { TVO_1DMASKREGION(true, t.data, s); }, false),
        interface_row(
            "HELP", "HELP: Explanation of masking menu", everything,
            [](kit_turn&, int32_t& s) { TVO_1DMASK_WELCOME_TEXT(true, s); }, false),
        interface_row(
            "UN-MASK REGION", "UN-MASK REGION: Un-mask rectangular region", everything,
            [](kit_turn& t, int32_t& s) { TVO_1DMASKREGION(false, t.data, s); }, false)};
  };
  // From the graphical interface the menu opens over the display as it is.
  const auto draw = [&data](int32_t& s) { GS_MPLOT(data, s); };
  // Without the graphical interface there is no display to open over, so the first turn draws as
  // well.
  ui.draw_display = graphical ? from_second_turn(draw) : draw;
  ui.layout = {FILL_ACROSS_ROWS, 3, 14, 17, false};
  ui.read_out_without_data = true;
  ui.before = sub_menu_other_input;
  ui.turn_ends = sub_menu_turn_ends;
  kit_context context = record_context(data, experiment);
  run_kit_loop(ui, context, status);
  // The prompt is for a clean return to the keyboard interface; after an error the status goes
  // back as the loop left it.
  if (graphical || status != STATUS_GOOD) return;
  GS_FPROMPT(1, 1, {"CONTROL RETURNED TO TERMINAL WINDOW"}, status);
  GS_UPDATE(status);
}
