#include <string>
#include <vector>

#include "dialogue/status.h"
#include "fileio/native/mask_files.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/input/zoom.h"
#include "imageops/kit/data_readout.h"
#include "imageops/kit/intensity_scaling.h"
#include "imageops/kit/mask_menus.h"
#include "imageops/kit/mask_operations.h"
#include "imageops/kit/mask_shapes.h"
#include "imageops/kit/workbench_menu.h"
#include "imageops/kit/kit_state.h"
#include "imageops/kit/zoom_in.h"
#include "records/main_state.h"
#include "maths/arrays/arithmetic.h"

using namespace talvo;

namespace {

const std::vector<std::string> kItems = {"EXIT",
                                         "?",
                                         "CLEAR MASK",
                                         "ZOOM IN",
                                         "UN-ZOOM",
                                         "FULL UN-ZOOM",
                                         "MASK PEAKS (5)",
                                         "MASK PEAKS (9)",
                                         "MASK PEAKS (15)",
                                         "MASK PEAKS (27)",
                                         "MASK POLYGON",
                                         "UN-MASK POLYGON",
                                         "UPDATE DISPLAY",
                                         "Z-SCALING",
                                         "MASK ARC",
                                         "THRESHOLD MASK",
                                         "GROW MASK",
                                         "INVERT MASK",
                                         "LOAD MASK",
                                         "SAVE MASK",
                                         "SIGNIFICANT PIXELS",
                                         "DISABLE MASK",
                                         "BOOLEAN OPS"};
const std::vector<std::string> kHelp = {"EXIT: Exit from sub-menu",
                                        "?: Display list of commands with short description",
                                        "CLEAR MASK: Un-mask all elements",
                                        "ZOOM IN: Graphical region definition",
                                        "UN-ZOOM: Make region displayed bigger",
                                        "FULL UN-ZOOM: View whole of data image",
                                        "MASK PEAKS (5): Mask out peaks (Diameter 5 pixels)",
                                        "MASK PEAKS (9): Mask out peaks (Diameter 9 pixels)",
                                        "MASK PEAKS (15): Mask out peaks (Diameter 15 pixels)",
                                        "MASK PEAKS (27): Mask out peaks (Diameter 27 pixels)",
                                        "MASK POLYGON: Coordinate definition of region to mask off",
                                        "UN-MASK POLYGON: Coordinate definition of region to un-mask",
                                        "UPDATE DISPLAY: Redraw image, including masked regions",
                                        "Z-SCALING: Automatic or user control of intensity display range",
                                        "MASK ARC: Enter three coordinates plus width to define arc mask",
                                        "THRESHOLD MASK: Use data values to define masked pixels",
                                        "GROW MASK: Mask pixels touching masked pixels",
                                        "INVERT MASK: Set masked elements to un-masked and vice versa",
                                        "LOAD MASK: Input a previously saved mask from a selected file",
                                        "SAVE MASK: Save current mask to a named output file",
                                        "SIGNIFICANT PIXELS: Mask pixels significantly above window average",
                                        "DISABLE MASK: Temporary disable masking (but keep mask)",
                                        "BOOLEAN OPS: Perform boolean operations on main and memory masks"};

// The radius of each peak item, in elements.
float peak_radius(const std::string& item) {
  if (item == "MASK PEAKS (5)") return 2.5f;
  if (item == "MASK PEAKS (9)") return 4.55f;
  if (item == "MASK PEAKS (15)") return 7.55f;
  if (item == "MASK PEAKS (27)") return 13.55f;
  return 0.0f;
}

}  // namespace

namespace talvo {

const std::vector<std::string>& mask_menu_items(bool masking_on) {
  static std::vector<std::string> on = kItems;
  static std::vector<std::string> off = [] {
    std::vector<std::string> items = kItems;
    items[21] = "ENABLE MASK";
    return items;
  }();
  return masking_on ? on : off;
}

}  // namespace talvo

void TVO_MASK(bool graphical, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine TVO_MASK ";
  if (status_bad_on_entry(status, kPosition)) return;
  {
    IMAGE_RECORD& data = *record_pointers().current_data;
    int32_t check = STATUS_GOOD;
    IO_IMAGE_CHECK(data, check);
    if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kPosition);
    if (data.roi.x_start == data.roi.x_end || data.roi.y_start == data.roi.y_end)
      return TVO_1DMASK(graphical, *record_pointers().current_experiment, data, status);
  }
  std::vector<std::string> help = kHelp;
  bool redraw_data = false;
  bool redraw_menu = true;
  for (;;) {
    IMAGE_RECORD& data = *record_pointers().current_data;
    const EXPERIMENT_RECORD& experiment = *record_pointers().current_experiment;
    // The last-but-one item offers the opposite of the masking flag.
    const std::vector<std::string>& items = mask_menu_items(data.mask_defined);
    help[21] = data.mask_defined ? "DISABLE MASK: Temporary disable masking (but keep mask)"
                                 : "ENABLE MASK: Turn data masking on";
    if (redraw_data) {
      GS_MPLOT(data, status);
      redraw_menu = true;
    }
    if (redraw_menu) {
      set_workbench_layout(FILL_ACROSS_ROWS, 4, 12, 17, status);
      draw_workbench_menu({}, items, status);
    }
    redraw_data = true;
    redraw_menu = true;
    const menu_input in = wait_for_choice(items, 2, status);
    const std::string& c = in.command;
    bool leave = false;
    std::string& file = kit_state().mask_file;
    int32_t code = 0;
    if (status != STATUS_GOOD || in.type == 2) {
      // Handled below, or everything again.
    } else if (in.type == 0) {
      TVO_CLICK(data, in.x, in.y, experiment, redraw_data, redraw_menu, status);
    } else if (in.type != 1) {
      // Everything again.
    } else if (c == "?") {
      GS_MESSAGE(23, 23, help, status);
    } else if (c == "CLEAR MASK") {
      // The whole defined data, also outside a zoomed region.
      MA_L1VALUE(data.dim, REGION_RECORD{1, 1, data.size.x, data.size.y}, 0, data.mask.data(), status);
      data.mask_defined = false;
    } else if (c == "ZOOM IN") {
      TVO_ZOOMIN(data, status);
    } else if (c == "UN-ZOOM") {
      GS_INP_UNZOOM(data, status);
    } else if (c == "FULL UN-ZOOM") {
      GS_IMAGE_FULL(data, status);
    } else if (peak_radius(c) > 0.0f) {
      TVO_MASKPEAKS(peak_radius(c), data, status);
    } else if (c == "MASK POLYGON" || c == "UN-MASK POLYGON") {
      TVO_MASKPOLYGON(c == "MASK POLYGON", data, status);
    } else if (c == "UPDATE DISPLAY") {
      // Only the redraw.
    } else if (c == "Z-SCALING") {
      TVO_GUI_ZSCALE(data, experiment, false, 0.0f, 0.0f, status);
      redraw_data = false;
    } else if (c == "MASK ARC") {
      TVO_MASKARC(data, status);
    } else if (c == "THRESHOLD MASK") {
      TVO_MASKTHRESHOLD(true, data, status);
    } else if (c == "GROW MASK") {
      TVO_MASKGROW(graphical, data, status);
    } else if (c == "INVERT MASK") {
      TVO_MASKINVERT(data, status);
    } else if (c == "LOAD MASK") {
      FIO_IN_MASK(graphical, file, data, code, status);
    } else if (c == "SAVE MASK") {
      FIO_OUT_MASK(graphical, file, data, code, status);
    } else if (c == "SIGNIFICANT PIXELS") {
      TVO_MASKSIGNIFICANT(data, status);
    } else if (c == "DISABLE MASK") {
      data.mask_defined = false;
    } else if (c == "ENABLE MASK") {
      data.mask_defined = true;
    } else if (c == "BOOLEAN OPS") {
      TVO_GUI_BOOLEAN_OPS(status);
    } else {
      redraw_data = false;
      redraw_menu = false;
      leave = c == "EXIT";
    }
    IO_RESET_ESCAPE(status);
    if (status != STATUS_GOOD || leave) return;
  }
}
