#include "fitting/peaks/peak_display.h"

#include <string>
#include <string_view>
#include <vector>

#include "dialogue/messages.h"
#include "dialogue/pager.h"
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
#include "graphics/system/widgets/window_format.h"
#include "graphics/system/input/zoom.h"
#include "imageops/kit/data_readout.h"
#include "imageops/kit/intensity_scaling.h"
#include "imageops/kit/zoom_in.h"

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

const std::vector<std::string> kWelcome = {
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

void base_style(int32_t& status) {
  GS_MARKERSTYLE(kDiagonalCross, kMarkerScale, kRed, status);
}

}  // namespace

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
    PG_INQ_TEXTFONT(font, status);
    PG_TEXTFONT(2, status);
    GS_MESSAGE(static_cast<int32_t>(kWelcome.size()), static_cast<int32_t>(kWelcome.size()), kWelcome, status);
    PG_TEXTFONT(font, status);
  } else {
    IO_TEXT(static_cast<int>(kWelcome.size()), kWelcome, status);
  }
}

void TVO_EDITPEAKS(bool draw_bad, const EXPERIMENT_RECORD& experiment, int32_t maximum, IMAGE_RECORD& data,
                   int32_t& number, TVO_PEAK_RECORD* peaks, int32_t& status) {
  static constexpr const char* kPosition = "Subroutine TVO_EDITPEAKS V0.3 ";
  if (status_bad_on_entry(status, kPosition)) return;
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kPosition);
  int32_t format = 0;
  float page_width = 1.0f;
  float page_height = 1.0f;
  GS_INQ_WINDOWFORMAT(format, page_width, page_height, status);

  const int32_t num_items = static_cast<int32_t>(kItems.size());
  bool redraw_data = false;
  bool redraw_peaks = false;
  bool redraw_menu = true;
  float last_x = 0.0f;
  float last_y = 0.0f;
  for (;;) {
    if (redraw_data) {
      GS_MPLOT(data, status);
      redraw_peaks = true;
      redraw_menu = true;
    }
    if (redraw_peaks && number > 0) TVO_DRAW_PEAKS(draw_bad, maximum, number, peaks, status);
    if (redraw_menu) {
      const int32_t columns = page_width / page_height > 1.2f ? 1 : 3;
      GS_SET_MENULAYOUT(1, columns, 13, 17, status);
      GS_FMENU(1, 1, {"EDIT PEAK LIST"}, num_items, num_items, kItems, status);
    }
    redraw_data = false;
    redraw_peaks = false;
    redraw_menu = false;

    std::string choice = "null";
    int32_t type = GS_TYPE_NOTHING;
    float x = 0.0f;
    float y = 0.0f;
    GS_INP_MENUCHOICE(num_items, num_items, kItems, GS_WAIT_OFF_BOXES, type, choice, x, y, status);
    bool exit = false;
    if (status == STATUS_GOOD) {
      if (type == GS_TYPE_REDRAW) {
        redraw_data = true;
      } else if (type == GS_TYPE_OFF_BOXES) {
        last_x = x;
        last_y = y;
        TVO_CLICK(data, x, y, experiment, redraw_data, redraw_menu, status);
      } else if (type == GS_TYPE_CHOICE) {
        const std::string_view ch = trim_blanks(choice);
        if (ch == "EXIT") {
          exit = true;
        } else if (ch == "?") {
          GS_MESSAGE(num_items, num_items, kHelp, status);
          redraw_data = true;
        } else if (ch == "HELP") {
          TVO_EDITPEAKS_WELCOME_TEXT(true, status);
          redraw_data = true;
        } else if (ch == "ZOOM IN") {
          TVO_ZOOMIN(data, status);
          redraw_data = true;
        } else if (ch == "UN-ZOOM") {
          GS_INP_UNZOOM(data, status);
          redraw_data = true;
        } else if (ch == "FULL UN-ZOOM") {
          GS_IMAGE_FULL(data, status);
          redraw_data = true;
        } else if (ch == "ADD PEAKS" || ch == "REMOVE PEAKS") {
          const bool add = ch == "ADD PEAKS";
          int32_t count = 0;
          std::vector<float> cx;
          std::vector<float> cy;
          GS_INPS_FCOORDINATES(true, data, add ? "CLICK ON PEAK CENTRES TO ADD" : "CLICK ON PEAK CENTRES TO REMOVE",
                               1,
                               {add ? "Click on coordinates for new peaks" : "Click on peaks to remove from list"},
                               false, kMaxClicks, count, cx, cy, status);
          if (status == STATUS_GOOD && add) {
            if (number + count > maximum)
              GS_FWARNING(1, 1, {"PEAK LIST FULL: NO MORE PEAKS CAN BE STORED"}, status);
            peak_list_add(cx, cy, count, maximum, number, peaks);
            redraw_peaks = true;
            redraw_menu = true;
          } else if (status == STATUS_GOOD) {
            peak_list_remove(cx, cy, count, number, peaks);
            redraw_data = true;
          }
        } else if (ch == "Z-SCALING") {
          TVO_GUI_ZSCALE(data, experiment, false, last_x, last_y, status);
          redraw_peaks = true;
          redraw_menu = true;
        }
      }
    }
    if (status == STATUS_USER_ESCAPE) {
      IO_STATUS_RESET(status);
      continue;
    }
    if (status != STATUS_GOOD || exit) return;
  }
}
