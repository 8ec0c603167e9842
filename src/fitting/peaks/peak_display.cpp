/*
 * Marks the peaks of a list over the displayed image and runs the menu on which the list is
 * edited. The editor describes its menu as a table of rows with actions and hands it to
 * run_kit_loop, which calls them back as items are chosen. The actions change the caller's peak
 * array and count directly, then ask for a new display through the turn's redraw flags. One local
 * flag, shared between the actions and the drawing callback, decides whether the image is drawn
 * again or only the markers over it.
 */
#include "fitting/peaks/peak_display.h"

#include <string>
#include <string_view>
#include <vector>

#include "dialogue/console/pager.h"
#include "dialogue/status.h"
#include "fitting/peaks/peak_list_edit.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/input/coordinate_menu.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menu_choice.h"
#include "graphics/system/widgets/menus.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "imageops/kit/kit_loop.h"

using namespace talvo;

namespace {

constexpr int32_t kStar = 3;
constexpr int32_t kDiagonalCross = 5;
constexpr int32_t kRed = 3;
constexpr int32_t kYellow = 6;
constexpr float kMarkerScale = 0.5f;
constexpr int32_t kMaxClicks = 200;

const std::vector<std::string> kItems = {"EXIT",         "?",         "HELP",      "ZOOM IN",  "UN-ZOOM",
                                         "FULL UN-ZOOM", "ADD PEAKS", "REMOVE PEAKS", "Z-SCALING"};

// The menu rows ask help_line_of for their line by item name, so the text before each colon has to
// stay the same as the name used there.
const std::vector<std::string> kHelp = {
    "EXIT: Exit from sub-menu",
    "?: Display list of commands with short description",
    "HELP: Scrolled display of help text",
    "ZOOM IN: Graphical region definition",
    "UN-ZOOM: Make region displayed bigger",
    "FULL UN-ZOOM: View whole of data image",
    "ADD PEAKS: Add peaks to the peak list by graphical input",
    "REMOVE PEAKS: Remove peaks from the list by graphical input",
    "Z-SCALING: Automatic or user control of intensity display range"};

const std::vector<std::string> kPeakEditWelcome = {
    "              Peak List Edit Menu              ",
    "              -------------------              ",
    "                                               ",
    "This menu lets you change the list of peaks    ",
    "found by the peak search before it is used.    ",
    "Normal peaks are marked with red crosses,      ",
    "saturated peaks with yellow crosses and bad    ",
    "\"peaks\" with stars.                            ",
    "                                               ",
    "ADD PEAKS: click on the centres of the peaks   ",
    "you want to add. Each click adds one peak at   ",
    "the clicked position. There is no check        ",
    "against duplicates, so a peak clicked twice    ",
    "is in the list twice.                          ",
    "                                               ",
    "REMOVE PEAKS: click on or close to the crosses ",
    "of the peaks you want to remove. For each      ",
    "click the closest normal peak is removed, so   ",
    "two clicks near one peak remove that peak and  ",
    "the next closest one. Saturated and bad peaks  ",
    "cannot be removed.                             ",
    "                                               ",
    "ZOOM IN, UN-ZOOM and FULL UN-ZOOM change the   ",
    "region of the image which is displayed, so     ",
    "that peaks may be clicked more accurately.     ",
    "                                               ",
    "Z-SCALING changes the range of intensities     ",
    "which is displayed, to show weak peaks or to   ",
    "separate strong ones.                          ",
    "                                               ",
    "Clicking on the image outside the menu shows   ",
    "the position and value of the clicked pixel.   ",
    "                                               ",
    "EXIT returns to the calling menu with the      ",
    "edited list.                                   ",
    "                                               "};

// The style of normal peaks. It is set before the drawing loop and put back after each exception,
// so normal peaks need no style call of their own.
void base_style(int32_t& status) {
  GS_MARKERSTYLE(kDiagonalCross, kMarkerScale, kRed, status);
}

}  // namespace

// Draws the peaks that lie within the displayed data region, edges included, one marker at a time.
// The maximum is checked only for being at least 1, so the caller must see that number does not
// exceed the length of the array. A number of zero draws nothing, and a bad status ends the loop.
void TVO_DRAW_PEAKS(bool draw_bad, int32_t maximum, int32_t number, const TVO_PEAK_RECORD* peaks,
                    int32_t& status) {
  static constexpr const char* kPosition = "Subroutine TVO_DRAW_PEAKS V0.2 ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (maximum < 1) return status_fail(status, TVO_BASE + 1, kPosition);
  // Nothing to draw on while the graphics are closed (typed input only).
  if (!PG_INQ_OPEN(status)) return;
  float x_min = 0.0f;
  float y_min = 0.0f;
  float x_max = 0.0f;
  float y_max = 0.0f;
  GS_INQ_DDDR(x_min, y_min, x_max, y_max, status);
  base_style(status);
  PG_MARKERWIDTH(0.5f, status);
  for (int32_t k = 0; k < number && status == STATUS_GOOD; ++k) {
    const TVO_PEAK_RECORD& p = peaks[k];
    if (p.x < x_min || p.x > x_max || p.y < y_min || p.y > y_max) continue;
    if (p.status == PEAK_BAD && !draw_bad) continue;
    if (p.status != PEAK_NORMAL) {
      // Saturated peaks become yellow diagonal crosses and bad ones red stars. The two choices
      // test different states, so a peak of some further status would appear as a yellow star.
      const int32_t type = p.status == PEAK_SATURATED ? kDiagonalCross : kStar;
      const int32_t colour = p.status == PEAK_BAD ? kRed : kYellow;
      GS_MARKERSTYLE(type, kMarkerScale, colour, status);
    }
    PG_POLYMARKER(1, &p.x, &p.y, status);
    if (p.status != PEAK_NORMAL) base_style(status);
  }
}

void TVO_EDITPEAKS_WELCOME_TEXT(bool graphical, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_EDITPEAKS_WELCOME_TEXT V0.1 ")) return;
  if (graphical) {
    int32_t font = 1;
    // The font in use is remembered and put back after the message, so that the help text does not
    // change the lettering of whatever is drawn next.
    PG_INQ_TEXTFONT(font, status);
    PG_TEXTFONT(2, status);
    GS_MESSAGE(static_cast<int32_t>(kPeakEditWelcome.size()), static_cast<int32_t>(kPeakEditWelcome.size()),
               kPeakEditWelcome, status);
    PG_TEXTFONT(font, status);
  } else {
    IO_TEXT(static_cast<int>(kPeakEditWelcome.size()), kPeakEditWelcome, status);
  }
}

// Edits the list in place: peaks must have room for maximum entries, and number is both the count
// on entry and the count after the edits. Each change is made at once, so changes already made
// remain however the loop ends.
void TVO_EDITPEAKS(bool draw_bad, const EXPERIMENT_RECORD& experiment, int32_t maximum, IMAGE_RECORD& data,
                   int32_t& number, TVO_PEAK_RECORD* peaks, int32_t& status) {
  static constexpr const char* kPosition = "Subroutine TVO_EDITPEAKS V0.3 ";
  if (status_bad_on_entry(status, kPosition)) return;
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  // The image check runs on a status of its own so that its code can be added to TVO_BASE, which
  // lets the caller tell from the status which check failed.
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kPosition);
  // The display is the image with its peaks, or the peaks alone over the
  // image as it is after a change of the list or of the scaling; the
  // editor opens over both.
  bool peaks_only = false;
  const auto peaks_again = [&peaks_only](kit_turn& t, int32_t&) {
    peaks_only = true;
    t.redraw_display = true;
  };
  // The choices that end on a bad status draw nothing again.
  const auto coordinates = [&, maximum](bool add) {
    // The add flag and maximum are copied because this action runs long after the enclosing call
    // has returned. The count and the peak array are reached by reference, which holds because the
    // menu loop runs inside the editor.
    return [&, add, maximum](kit_turn& t, int32_t& s) {
      t.redraw_display = false;
      t.redraw_menu = false;
      int32_t count = 0;
      std::vector<float> cx;
      std::vector<float> cy;
      GS_INPS_FCOORDINATES(true, t.data, add ? "CLICK ON PEAK CENTRES TO ADD" : "CLICK ON PEAK CENTRES TO REMOVE", 1,
                           {add ? "Click on coordinates for new peaks" : "Click on peaks to remove from list"}, false,
                           kMaxClicks, count, cx, cy, s);
      if (s != STATUS_GOOD) return;
      if (add) {
        // The test comes before the clicks are added, while number is still the old count: with a
        // maximum of 100, 95 peaks and 10 clicks the total of 105 brings up the warning.
        if (number + count > maximum) GS_FWARNING(1, 1, {"PEAK LIST FULL: NO MORE PEAKS CAN BE STORED"}, s);
        peak_list_add(cx, cy, count, maximum, number, peaks);
        peaks_again(t, s);
      } else {
        peak_list_remove(cx, cy, count, number, peaks);
        // The image itself must be drawn again here, since a marker already on the screen
        // disappears only when the image covers it. That is why peaks_only is left false, unlike
        // after an addition, where new markers over the old picture are enough.
        t.redraw_display = true;
      }
    };
  };
  // Builds the rows whose actions belong to this editor; the others are taken ready-made from
  // shared_row and adjusted.
  const auto row = [](std::string item, std::function<void(kit_turn&, int32_t&)> action) {
    return interface_row(item, help_line_of(kHelp, item), menu_redraw::everything, std::move(action), false);
  };
  kit_row full = without_data_check(shared_row("FULL", help_line_of(kHelp, "FULL UN-ZOOM")));
  // The shared row is fetched under the name FULL but shown under the longer one. It has to be
  // renamed before the table below is built, because the table takes a copy.
  full.item = "FULL UN-ZOOM";
  // The scaling leaves the image as it is: the peaks again over it.
  kit_row scaling = followed_by(without_data_check(shared_row("Z-SCALING", help_line_of(kHelp, "Z-SCALING"))),
                                peaks_again);
  scaling.redraw = menu_redraw::everything;
  const std::vector<kit_row> rows = {
      shared_row("EXIT", help_line_of(kHelp, "EXIT")),
      shared_row("?", help_line_of(kHelp, "?")),
      row("HELP", [](kit_turn&, int32_t& s) { TVO_EDITPEAKS_WELCOME_TEXT(true, s); }),
      without_data_check(shared_row("ZOOM IN", help_line_of(kHelp, "ZOOM IN"))),
      without_data_check(shared_row("UN-ZOOM", help_line_of(kHelp, "UN-ZOOM"))),
      full,
      row("ADD PEAKS", coordinates(true)),
      row("REMOVE PEAKS", coordinates(false)),
      scaling};

  kit_interface ui;
  ui.titles = {"EDIT PEAK LIST"};
  ui.layout = {FILL_DOWN_COLUMNS, 3, 13, 17, true};
  ui.mode = GS_WAIT_OFF_BOXES;
  // Both this callback and ui.before refer to the local table, so it must outlive the loop at the
  // end of the function.
  ui.rows = [&rows] { return rows; };
  ui.draw_display = from_second_turn([&](int32_t& s) {
    if (!peaks_only) GS_MPLOT(data, s);
    // The flag serves for one drawing only. Without this reset a later zoom would draw the markers
    // without the new view of the image beneath them.
    peaks_only = false;
    if (number > 0) TVO_DRAW_PEAKS(draw_bad, maximum, number, peaks, s);
  });
  ui.read_out_without_data = true;
  // Only a redraw, a click off the boxes and the choice of an item are
  // answered; anything else, or a bad status, draws nothing again.
  ui.before = [&rows](menu_turn& t, int32_t& s) {
    if (s == STATUS_GOOD && (t.in.type == GS_TYPE_REDRAW || t.in.type == GS_TYPE_OFF_BOXES ||
                             (t.in.type == GS_TYPE_CHOICE && find_row(rows, t.in.command))))
      return false;
    // With both flags cleared, an unanswered turn leaves the screen as it is.
    t.redraw_display = false;
    t.redraw_menu = false;
    return true;
  };
  // An escape is reset and the editor goes on.
  ui.turn_ends = [](bool leave, int32_t& s) {
    // The reset has to come before the test below, otherwise an escape would count as a bad status
    // and close the editor. Other bad statuses do close it, and a request to leave is honoured
    // either way.
    if (s == STATUS_USER_ESCAPE) IO_STATUS_RESET(s);
    return s != STATUS_GOOD || leave;
  };
  kit_context context = record_context(data, experiment);
  run_kit_loop(ui, context, status);
}
