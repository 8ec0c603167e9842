#include "series/fileseries/roi_menu.h"

#include <string_view>
#include <vector>

#include "dialogue/pager.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/widgets/menu_choice.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/input/zoom.h"
#include "imageops/kit/data_readout.h"
#include "imageops/kit/help_texts.h"
#include "imageops/kit/workbench_menu.h"
#include "imageops/kit/zoom_in.h"

using namespace talvo;

namespace {

constexpr std::string_view kPosition = "Subroutine TVO_GUI_ROI V0.4";

constexpr interface_menu_layout kMenuLayout{FILL_ACROSS_ROWS, 2, 20, 9, true};

const std::vector<std::string> kItems = {"EXIT", "?", "HELP", "UN-ZOOM", "FULL", "ZOOM IN"};

const std::vector<std::string> kShortHelp = {"EXIT: Exit from sub-menu",
                                             "?: Display list of commands with short description",
                                             "HELP: Help text on menu and available choices",
                                             "UN-ZOOM: Make display region bigger",
                                             "FULL: Make display region cover all defined data",
                                             "ZOOM IN: Graphical region definition"};

const std::vector<std::string> kWelcome = {
    "   Welcome to the REGION OF INTEREST",
    "                 menu",
    " ",
    "This menu lets you select a region of",
    "interest from an image graphically. Only",
    "the region of interest of each image is",
    "used by the operation that called the",
    "menu, so zoom in on the part of the",
    "image that you need and then click on",
    "\"EXIT\".",
    " ",
    "The choices of the menu are:",
    " ",
    "\"EXIT\": Leave the menu. The region of",
    "interest stays as it is displayed.",
    " ",
    "\"?\": A short list of the choices, each",
    "with a one line description.",
    " ",
    "\"HELP\": This help text.",
    " ",
    "\"UN-ZOOM\": Make the displayed region",
    "bigger, by a factor in each direction,",
    "up to the whole of the defined data.",
    " ",
    "\"ZOOM\": (\"ZOOM IN\") Click on two",
    "opposite corners of the new region. A",
    "click just outside the image is the",
    "same as a click on its very edge.",
    " ",
    "\"FULL\": Make the region of interest",
    "cover all of the defined data again.",
    " ",
    "Click on the image itself to see the",
    "value and position of a pixel."};

}  // namespace

void TVO_ROI_WELCOME_TEXT(bool graphical, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_ROI_WELCOME_TEXT")) return;
  talvo::show_help_text(graphical, kWelcome, status);
}

void TVO_GUI_ROI(IMAGE_RECORD& data, const EXPERIMENT_RECORD& experiment, std::string& print_type,
                 int32_t& status) {
  if (status_bad_on_entry(status, kPosition)) return;
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kPosition);

  bool redraw_data = true;
  bool redraw_menu = true;
  for (;;) {
    const menu_input in = interface_menu_turn({"TALVO: REGION OF INTEREST MENU"}, kItems, kMenuLayout,
                                              GS_WAIT_OFF_BOXES, image_display(data, print_type), redraw_data,
                                              redraw_menu, status);
    const std::string& c = in.command;
    bool leave = false;
    if (status != STATUS_GOOD || in.type == GS_TYPE_REDRAW) {
      // Handled below, or everything again.
    } else if (in.type == GS_TYPE_OFF_BOXES) {
      redraw_data = false;
      redraw_menu = false;
      TVO_CLICK(data, in.x, in.y, experiment, redraw_data, redraw_menu, status);
    } else if (in.type != GS_TYPE_CHOICE || c == "null" || c == "EXIT") {
      redraw_data = false;
      redraw_menu = false;
      leave = c == "EXIT";
    } else if (c == "?") {
      GS_MESSAGE(kShortHelp, status);
    } else if (c == "HELP") {
      TVO_ROI_WELCOME_TEXT(true, status);
    } else if (c == "UN-ZOOM") {
      GS_INP_UNZOOM(data, status);
    } else if (c == "FULL") {
      IO_IMAGE_ROIFULL(data, status);
    } else if (c == "ZOOM IN") {
      TVO_ZOOMIN(data, status);
    }
    // An escape typed by the user is forgotten; one at the end of the input
    // ends the menu quietly.
    IO_RESET_ESCAPE(status);
    if (status != STATUS_GOOD) {
      if (status != STATUS_USER_ESCAPE) IO_STATUS_REPORT(status);
      return;
    }
    if (leave) return;
  }
}
