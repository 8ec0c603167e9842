/*
 * Asks for the settings that place a graph on the page and its large ticks along the axes. Each
 * editor reads the stored values, offers them as defaults and writes them back as a group. Some
 * answers shape later questions: the page minima limit the maxima, and the first tick and interval
 * determine the number of ticks that is proposed.
 */
#include <cmath>
#include <string>

#include "dialogue/status.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/graphs/axis_ticks.h"
#include "graphics/system/graphs/graph_texts.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/editors/style_editors.h"
#include "graphics/system/editors/style_questions.h"

using namespace talvo;

// Titles and texts of the X axis are moved vertically, those of the Y axis horizontally, hence the
// two help texts. The questions run in the reverse of the parameter order of the inquiry and
// setter; all five values are floats, so an exchanged pair would compile without a message.
void GS_INP_LAYOUT(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INP_LAYOUT ")) return;
  float y_numbers = 0.0f;
  float x_numbers = 0.0f;
  float y_label = 0.0f;
  float x_label = 0.0f;
  float title = 0.0f;
  GS_INQ_GRAPHLAYOUT(y_numbers, x_numbers, y_label, x_label, title, status);
  const StyleHelp vertical = {"Enter vertical distance in page coordinates"};
  const StyleHelp horizontal = {"Enter horizontal distance in page coordinates"};
  gs_ask_real("TITLE TO AXIS GAP", -1.0f, 1.0f, vertical, title, status, REAL_NUMBER);
  gs_ask_real("X-LABEL TO AXIS GAP", -1.0f, 1.0f, vertical, x_label, status, REAL_NUMBER);
  gs_ask_real("Y-LABEL TO AXIS GAP", -1.0f, 1.0f, horizontal, y_label, status, REAL_NUMBER);
  gs_ask_real("X-AXIS ENUMERATION TO AXIS GAP", -1.0f, 1.0f, vertical, x_numbers, status, REAL_NUMBER);
  gs_ask_real("Y-AXIS ENUMERATION TO AXIS GAP", -1.0f, 1.0f, horizontal, y_numbers, status, REAL_NUMBER);
  GS_SET_GRAPHLAYOUT(y_numbers, x_numbers, y_label, x_label, title, status);
}

// The minima must be asked first because they serve as lower limits below. All four values are
// written together at the end, so an escape on the way leaves the old position whole.
void GS_INP_GPP(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INP_GPP ")) return;
  float x_min = 0.0f;
  float y_min = 0.0f;
  float x_max = 1.0f;
  float y_max = 1.0f;
  GS_INQ_GPP(x_min, y_min, x_max, y_max, status);
  gs_ask_real("X-MINIMUM VALUE", 0.0f, 1.0f, {"Enter minimum X-value for graph page position"}, x_min, status,
              REAL_NUMBER);
  gs_ask_real("Y-MINIMUM VALUE", 0.0f, 1.0f, {"Enter minimum Y-value for graph page position"}, y_min, status,
              REAL_NUMBER);
  // The maxima may not lie below the minima just entered.
  gs_ask_real("X-MAXIMUM VALUE", x_min, 1.0f, {"Enter maximum X-value for graph page position"}, x_max, status,
              REAL_NUMBER);
  gs_ask_real("Y-MAXIMUM VALUE", y_min, 1.0f, {"Enter maximum Y-value for graph page position"}, y_max, status,
              REAL_NUMBER);
  GS_SET_GPP(x_min, y_min, x_max, y_max, status);
}

void GS_INP_LTICKS(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INP_LTICKS ")) return;
  float x_min = 0.0f;
  float y_min = 0.0f;
  float x_max = 1.0f;
  float y_max = 1.0f;
  GS_INQ_DDDR(x_min, y_min, x_max, y_max, status);
  for (const bool x_axis : {true, false}) {
    const std::string name = x_axis ? "X-AXES" : "Y-AXES";
    const std::string what = x_axis ? "X-axes" : "Y-axes";
    const float low = x_axis ? x_min : y_min;
    const float high = x_axis ? x_max : y_max;
    bool automatic = true;
    float start = 0.0f;
    float interval = 1.0f;
    int32_t number = 0;
    if (x_axis) {
      GS_INQ_XLTICKS(automatic, start, interval, number, status);
    } else {
      GS_INQ_YLTICKS(automatic, start, interval, number, status);
    }
    gs_ask_yes_no(name + " LARGE TICK POSITIONS AUTOMATIC",
                  {"\"YES\" if the positions of large tick marks are to be automatically calculated",
                   "\"NO\" if user start, interval, and number of tick mark values are to be used"},
                  automatic, status, "Enter \"YES\" or \"NO\"");
    // With automatic ticks the stored start, interval and number are written back untouched, along
    // with the flag.
    if (!automatic && status == STATUS_GOOD) {
      // Replaces the stored manual values by a proposal worked out for the current data range, so
      // the defaults below fit the graph and not an earlier choice.
      GS_CAL_TICKS(low, high, start, interval, number, status);
      gs_ask_real(name + " FIRST LARGE TICK MARK POSITION", low, high,
                  {"Enter position (in data coordinates) for first large tick mark to be", "drawn on the " + what},
                  start, status);
      gs_ask_real(name + " LARGE TICK MARK INTERVAL", 1.0e-6f, high - low,
                  {"Enter interval (in data coordinates) between large tick marks to be", "drawn on the " + what},
                  interval, status);
      // Proposes as many ticks as fit from the chosen start to the upper end, counting the start
      // itself. For a range up to 10, start 1 and interval 2, 9 / 2 = 4.5 is cut to 4 and gives 5
      // ticks: 1, 3, 5, 7 and 9. The status check skips the division when the interval question
      // did not succeed.
      if (status == STATUS_GOOD) number = static_cast<int32_t>(std::trunc((high - start) / interval)) + 1;
      gs_ask_integer(name + " NUMBER OF LARGE TICK MARKS", 0, 100,
                     {"Enter number of large tick marks to be drawn on the " + what}, number, status);
    }
    if (x_axis) {
      GS_SET_XLTICKS(automatic, start, interval, number, status);
    } else {
      GS_SET_YLTICKS(automatic, start, interval, number, status);
    }
  }
}
