/*
 * Lets the user pick a region of interest on one displayed image, leaving the choice in the image
 * record that the caller passed in. The menu is described as data, in a kit_interface holding the
 * layout, the rows, the drawing routine and the rule for ending a turn, and run_kit_loop then
 * drives it. The record is checked before any of this is built, so the loop never starts on one
 * that fails the check.
 */
#include "series/fileseries/roi_menu.h"

#include <string_view>
#include <vector>

#include "dialogue/console/pager.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/widgets/menu_choice.h"
#include "graphics/system/graphs/plot_data.h"
#include "imageops/kit/help_texts.h"
#include "imageops/kit/kit_loop.h"
#include "imageops/kit/workbench_menu.h"

using namespace talvo;

namespace {

constexpr std::string_view kRoiMenuPosition = "Subroutine TVO_GUI_ROI V0.4";

constexpr interface_menu_layout kRoiMenuLayout{FILL_ACROSS_ROWS, 2, 20, 9, true};

// Each string is one display line, broken by hand at no more than 40 characters. Nothing ties this
// text to the rows built in TVO_GUI_ROI, so a change to the choices there has to be repeated here.
const std::vector<std::string> kRoiMenuWelcome = {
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
  talvo::show_help_text(graphical, kRoiMenuWelcome, status);
}

void TVO_GUI_ROI(IMAGE_RECORD& data, const EXPERIMENT_RECORD& experiment, std::string& print_type,
                 int32_t& status) {
  if (status_bad_on_entry(status, kRoiMenuPosition)) return;
  // The check gets its own status so that its code can be offset by TVO_BASE before it is stored
  // in the caller's.
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kRoiMenuPosition);

  kit_context context = record_context(data, experiment);
  kit_interface ui;
  ui.titles = {"TALVO: REGION OF INTEREST MENU"};
  ui.layout = kRoiMenuLayout;
  ui.mode = GS_WAIT_OFF_BOXES;
  ui.rows = [] {
    // HELP and FULL bring their own handlers, while the others hand only a name and a description
    // to shared_row. FULL changes the region, so the whole display has to be redrawn after it.
    return std::vector<kit_row>{
        shared_row("EXIT", "EXIT: Exit from sub-menu"),
        shared_row("?", "?: Display list of commands with short description"),
        interface_row(
            "HELP", "HELP: Help text on menu and available choices", kit_redraw::everything,
            [](kit_turn&, int32_t& s) { TVO_ROI_WELCOME_TEXT(true, s); }, false),
        shared_row("UN-ZOOM", "UN-ZOOM: Make display region bigger"),
        interface_row(
            "FULL", "FULL: Make display region cover all defined data", kit_redraw::everything,
            [](kit_turn& t, int32_t& s) { IO_IMAGE_ROIFULL(t.data, s); }, false),
        without_data_check(shared_row("ZOOM IN", "ZOOM IN: Graphical region definition"))};
  };
  ui.draw_display = image_display(data, print_type);
  ui.read_out_without_data = true;
  // An escape typed by the user is forgotten; one at the end of the input
  // ends the menu quietly.
  ui.turn_ends = [](bool leave, int32_t& s) {
    // This must come before the test below: a typed escape then leaves s good and the menu stays
    // open unless leave is true.
    IO_RESET_ESCAPE(s);
    if (s != STATUS_GOOD) {
      // Any failure ends the menu whatever leave says, but an escape that survived the reset is
      // not reported as an error.
      if (s != STATUS_USER_ESCAPE) IO_STATUS_REPORT(s);
      return true;
    }
    return leave;
  };
  run_kit_loop(ui, context, status);
}
