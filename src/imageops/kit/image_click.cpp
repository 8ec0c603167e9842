/*
 * Converts a click to page coordinates and passes it either to the intensity-scaling menu or to
 * the data read-out, once the status and the displayed record have passed their checks.
 */
#include "imageops/kit/image_click.h"

#include "dialogue/status.h"
#include "graphics/lowlevel/transformations.h"
#include "imageops/kit/data_readout.h"
#include "imageops/kit/intensity_scaling.h"
#include "imageops/kit/workbench_menu.h"

namespace {

constexpr std::string_view kImageClickPosition = "Subroutine TVO_CLICK V0.9";

}  // namespace

void TVO_CLICK(const talvo::IMAGE_RECORD& data, float x, float y, const talvo::EXPERIMENT_RECORD& experiment,
               bool& redraw_data, bool& redraw_menu, int32_t& status) {
  using namespace talvo;
  if (status_bad_on_entry(status, kImageClickPosition)) return;
  if (!displayed_record_checked(data, kImageClickPosition, status)) return;
  redraw_data = false;
  redraw_menu = false;
  // The colour bar test and the scaling menu work in page coordinates, while the read-out takes
  // the click in world coordinates as given.
  const float page_x = PG_WC2PC(true, x, status);
  const float page_y = PG_WC2PC(false, y, status);
  if (status != STATUS_GOOD) return;
  if (on_drawn_colour_bar(page_x, page_y, status)) {
    TVO_GUI_ZSCALE(data, experiment, true, page_x, page_y, status);
    redraw_menu = true;
    return;
  }
  show_click_readout(data, x, y, experiment, status);
}
