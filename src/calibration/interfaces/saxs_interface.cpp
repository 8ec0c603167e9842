#include "calibration/interfaces/saxs_interface.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "calibration/beam_centre/beam_centre_menu.h"
#include "calibration/cake/cake_menu.h"
#include "calibration/calibrant/calibrant_command.h"
#include "calibration/calibration_state.h"
#include "calibration/integration/integration_command.h"
#include "calibration/integration/one_d_transforms.h"
#include "calibration/integration/projection_control.h"
#include "calibration/interfaces/saxs_help_text.h"
#include "calibration/calibrant/spherical_modulation.h"
#include "dialogue/database.h"
#include "dialogue/status.h"
#include "fileio/commands/gui_input.h"
#include "fileio/commands/output_command.h"
#include "graphics/system/attributes/curve_attributes.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "graphics/system/input/zoom.h"
#include "imageops/kit/data_readout.h"
#include "imageops/kit/display_menu.h"
#include "imageops/kit/display_options.h"
#include "imageops/kit/intensity_scaling.h"
#include "imageops/kit/mask_menus.h"
#include "imageops/kit/maths_menu.h"
#include "imageops/kit/printing.h"
#include "imageops/kit/workbench_menu.h"
#include "imageops/kit/zoom_in.h"
#include "records/main_state.h"
#include "records/record_exchange.h"

namespace {

using namespace talvo;

constexpr std::string_view kPosition = "Subroutine TVO_GUI_SAXS V0.4";
constexpr interface_menu_layout kMenuLayout{FILL_ACROSS_ROWS, 4, 15, 14};

const std::vector<std::string> kWelcome = {" ", "WELCOME TO THE SAXS /", " ", "    GISAXS GUI", " ",
                                           "PRESS \"INPUT\" TO ", " ", "SELECT A DATA FILE", " ", " "};
const std::vector<std::string> kInputPrompt = {"SELECT FILE TO INPUT OF IMAGE DATA",
                                               "(click on \"HELP\" for list of formats)"};

// The commands that act only on defined data.
constexpr std::array<std::string_view, 13> kNeedData = {
    "BEAM CENTRE", "CAKE",          "CALIBRANT",      "INTEGRATE", "MASK",     "MATHS",     "OUTPUT",
    "PRINT",       "PROJECTION",    "SPHERICAL MOD",  "1-D TRANSFORMS", "ZOOM IN", "Z-SCALING"};

bool needs_data(std::string_view command) {
  return std::find(kNeedData.begin(), kNeedData.end(), command) != kNeedData.end();
}

// The new image keeps the remembered region when it fits inside it.
void restore_region(const REGION_RECORD& kept, IMAGE_RECORD& data) {
  if (data.roi.x_end - data.roi.x_start + 1 < 1 || data.roi.y_end - data.roi.y_start + 1 < 1) return;
  if (kept.x_end > data.size.x || kept.y_end > data.size.y) return;
  if (kept.x_start < 1 || kept.y_start < 1 || kept.x_end < kept.x_start || kept.y_end < kept.y_start) return;
  data.roi = kept;
}

// After a new scan: show all of it, and draw curve 1 when it would be
// invisible.
void show_scan(int32_t& status) {
  GS_SET_AUTODDR(true, true, true, true, status);
  bool line = false;
  bool markers = false;
  bool errors = false;
  GS_INQ_CURVESTYLE(1, line, markers, errors, status);
  if (!line && !markers) GS_SET_CURVESTYLE(1, true, markers, errors, status);
}

}  // namespace

namespace talvo {

std::vector<std::string> saxs_items(bool offer_forget) {
  return {"EXIT",      "BEAM CENTRE", "FULL",     "OUTPUT",         "?",       "CAKE",
          "INPUT",     "NORMALISE",   "HELP",     "PROJECTION",     "INTEGRATE", "Z-SCALING",
          "PRINT",     "EXCHANGE",    "MASK",     "ZOOM IN",        "DISPLAY", "OPTIONS",
          "1-D TRANSFORMS", "UN-ZOOM", "SPHERICAL MOD", "MATHS", offer_forget ? "FORGET ROI" : "REMEMBER ROI",
          "CALIBRANT"};
}

std::vector<std::string> saxs_help(bool offer_forget) {
  return {"EXIT: Exit menu",
          "BEAM CENTRE: Determine beam centre by a choice of methods",
          "FULL: View image of full data",
          "OUTPUT: Save data in an output file",
          "?: This help on the menu choices",
          "CAKE: Versatile multiple 2-theta scans integration",
          "INPUT: Input data from a file on disk",
          "NORMALISE: Apply intensity normalisation corrections",
          "HELP: Help text on this graphical menu",
          "PROJECTION: Integrate rectangular region to 1-D scan",
          "INTEGRATE: 2-D to 1-D 2-theta integration",
          "Z-SCALING: Automatic or user control of intensity display range",
          "PRINT: Output current graphics to PostScript file",
          "EXCHANGE: Swap current data with the \"memory\"",
          "MASK: Defined masked-off regions of the image",
          "ZOOM IN: Define smaller graphical display region",
          "DISPLAY: Further graphical display possibilities",
          "OPTIONS: Graphics display control menu",
          "1-D TRANSFORMS: Choice of conversion of intensity and Q scales",
          "UN-ZOOM: Zoom out to see more of the data",
          "SPHERICAL MOD: I' = I * ABS(SIN(angle)) starting from Meridian",
          "MATHS: Maths operations, with scalars or element by element",
          offer_forget ? "FORGET ROI: Don't remember region of interest between input images"
                       : "REMEMBER ROI: Remember region of interest between input images",
          "CALIBRANT: Refine wavelength, distance, tilt, etc from powder"};
}

}  // namespace talvo

void TVO_GUI_SAXS(const INPUT_OPTIONS_BLOCK& input_options, std::string& file_name, int32_t& status) {
  if (status_bad_on_entry(status, kPosition)) return;
  {
    const IMAGE_RECORD& data = *record_pointers().current_data;
    if (data.dim.x < 1) return status_fail(status, TVO_BASE + 1, kPosition);
    if (data.dim.y < 1) return status_fail(status, TVO_BASE + 2, kPosition);
  }
  calibration_state_block& state = calibration_state();
  int return_code = 0;
  IO_INQ_LKEYVALUE("REMEMBER_ROI", state.saxs_remember_roi, return_code, status);
  if (status != STATUS_GOOD) return;
  bool offer_forget = false;
  {
    const IMAGE_RECORD& data = *record_pointers().current_data;
    offer_forget = state.saxs_remember_roi && data.roi.x_end >= data.roi.x_start && data.roi.y_end >= data.roi.y_start;
  }
  bool redraw_image = true;
  bool redraw_menu = true;

  for (;;) {
    const std::vector<std::string> items = saxs_items(offer_forget);
    const menu_input in = interface_menu_turn(
        items, kMenuLayout, 2,
        [&](int32_t& s) {
          if (draw_data_or_welcome(*record_pointers().current_data, kWelcome, s))
            set_print_type(state.saxs_display_type, "masked_image");
        },
        redraw_image, redraw_menu, status);
    // The pointers are read after the wait: "EXCHANGE" and the commands
    // that build in the memory swap them.
    IMAGE_RECORD& data = *record_pointers().current_data;
    EXPERIMENT_RECORD& experiment = *record_pointers().current_experiment;
    const std::string& c = in.command;
    bool leave = false;

    if (menu_input_answered(in, redraw_image, redraw_menu, status)) {
      // Nothing more to do.
    } else if (in.type == 0) {
      if (data.defined) TVO_CLICK(data, in.x, in.y, experiment, redraw_image, redraw_menu, status);
    } else if (needs_data(c) && !data.defined) {
      GS_FWARNING(1, 1, {"DATA NEEDED, BUT NONE IS DEFINED"}, status);
      redraw_image = c != "CALIBRANT" && c != "MATHS" && c != "Z-SCALING";
    } else if (c == "EXIT") {
      redraw_image = false;
      redraw_menu = false;
      leave = true;
    } else if (c == "?") {
      const std::vector<std::string> help = saxs_help(offer_forget);
      GS_MESSAGE(24, 24, help, status);
    } else if (c == "BEAM CENTRE") {
      int32_t method = 0;
      float radius1 = 0.0f;
      float radius2 = 0.0f;
      float angle = 0.0f;
      float error = 0.0f;
      TVO_BEAMCENTRE(true, data, true, method, experiment, radius1, radius2, angle, error, status);
      redraw_image = false;
    } else if (c == "CAKE") {
      TVO_CAKE(true, state.saxs_lorentz_type, status);
      redraw_image = false;
    } else if (c == "CALIBRANT") {
      TVO_CALIBRANT(data, experiment, status);
      redraw_image = false;
    } else if (c == "DISPLAY") {
      TVO_DISPLAY(state.saxs_display_type, status);
    } else if (c == "EXCHANGE") {
      TVO_SWAP_POINTERS(status);
    } else if (c == "FORGET ROI") {
      state.saxs_remember_roi = false;
      offer_forget = false;
    } else if (c == "REMEMBER ROI") {
      state.saxs_remember_roi = true;
      offer_forget = true;
    } else if (c == "FULL") {
      if (data.defined) GS_IMAGE_FULL(data, status);
    } else if (c == "HELP") {
      TVO_SAXS_WELCOME_TEXT(true, status);
    } else if (c == "INPUT") {
      if (state.saxs_remember_roi) state.saxs_remembered_roi = data.roi;
      FIO_GUI_INPUT(kInputPrompt, FIO_INPUT_SELECTION, input_options, file_name, data, experiment, status);
      IMAGE_RECORD& read = *record_pointers().current_data;
      if (status == STATUS_GOOD && state.saxs_remember_roi && read.defined) {
        restore_region(state.saxs_remembered_roi, read);
      }
    } else if (c == "INTEGRATE") {
      TVO_INTEGRATE(file_name, state.saxs_lorentz_type, status);
      show_scan(status);
    } else if (c == "MASK") {
      TVO_MASK(true, status);
      redraw_image = false;
    } else if (c == "MATHS") {
      TVO_GUI_MATHS(experiment, *record_pointers().memory_data, data, status);
      redraw_image = false;
    } else if (c == "NORMALISE") {
      GS_FWARNING(1, 1, {"NOT YET IMPLEMENTED"}, status);
    } else if (c == "OPTIONS") {
      TVO_OPTIONS(experiment, data, state.saxs_display_type, status);
      redraw_image = false;
    } else if (c == "OUTPUT") {
      FIO_GUI_OUTPUT(file_name, data, experiment, status);
    } else if (c == "PRINT") {
      TVO_PRINT(true, state.saxs_display_type, data, status);
      redraw_image = false;
    } else if (c == "PROJECTION") {
      RECORD_POINTERS& p = record_pointers();
      TVO_GUI_PROJECTION(data, experiment, *p.memory_data, *p.memory_experiment, status);
      // The new scan becomes the current data and the image goes to the
      // memory; an escape or an error swaps nothing.
      if (status == STATUS_GOOD && p.memory_data->defined) TVO_SWAP_POINTERS(status);
      if (status == STATUS_GOOD) show_scan(status);
    } else if (c == "SPHERICAL MOD") {
      TVO_SPHERICAL_MOD(experiment, data, status);
    } else if (c == "1-D TRANSFORMS") {
      TVO_1DTRANSFORMS(data, status);
    } else if (c == "UN-ZOOM") {
      if (data.defined) GS_INP_UNZOOM(data, status);
    } else if (c == "ZOOM IN") {
      TVO_ZOOMIN(data, status);
    } else if (c == "Z-SCALING") {
      TVO_GUI_ZSCALE(data, experiment, false, in.x, in.y, status);
      redraw_image = false;
    }

    // The end of the input cannot be answered any more: it is taken as
    // "EXIT".
    if (interface_turn_ends(leave, status)) return;
  }
}
