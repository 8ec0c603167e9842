/*
 * Asks at the console for one annotation label and the arrow with the same number, then stores
 * both. The current settings are read first and serve as defaults, so an unchanged answer keeps
 * what is there. The label is written before the arrow questions begin, so a later failure there
 * does not take it back. Label and arrow totals are kept separately and are updated by different
 * rules.
 */
#include <algorithm>
#include <string>

#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "graphics/system/graphs/annotations.h"
#include "graphics/system/editors/style_editors.h"
#include "graphics/system/editors/style_questions.h"

using namespace talvo;

namespace {

constexpr int32_t MAX_ANNOTATIONS = 40;
constexpr std::size_t MAX_LABEL_TEXT = 256;
const StyleHelp DATA_COORDINATES_HELP = {"YES if label position is in data coordinates, NO page coordinates"};
constexpr std::string_view VALUE_IN_RANGE = "Enter value in given range";

}  // namespace

void GS_INP_ALABELS(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INP_ALABELS ")) return;
  bool data_coordinates = false;
  float x = 0.0f;
  float y = 0.0f;
  std::string text;
  int32_t num_labels = 0;
  // Label 1 is read here mainly for the number of labels; its other values matter only if the
  // total asked for next is 0.
  GS_INQ_ALABEL(1, data_coordinates, x, y, text, num_labels, status);
  // The default makes room for one more label: with 3 labels it offers 4, and with 40 it stays at
  // 40.
  int32_t total = std::min(num_labels + 1, MAX_ANNOTATIONS);
  gs_ask_integer("NUMBER OF ANNOTATION LABELS", 0, MAX_ANNOTATIONS, {"Enter total number of annotation labels to output"},
                 total, status, "Enter integer in given range");
  if (status != STATUS_GOOD) return;

  int32_t label = 1;
  if (total >= 1) {
    // The default is the last label, which is the new one if the offered total was accepted.
    label = total;
    gs_ask_integer("ANNOTATION LABEL NUMBER", 1, MAX_ANNOTATIONS, {"Enter number of annotation label to define"},
                   label, status, "Enter integer in given range");
    int32_t ignored = 0;
    // The variables still hold label 1, so they are read again for the chosen label.
    GS_INQ_ALABEL(label, data_coordinates, x, y, text, ignored, status);
    gs_ask_yes_no("DATA COORDINATES", DATA_COORDINATES_HELP, data_coordinates, status);
    gs_ask_any_real("X-COORDINATE", {"Enter X-coordinate for start of annotation label"}, x, status, VALUE_IN_RANGE);
    gs_ask_any_real("Y-COORDINATE", {"Enter Y-coordinate for start of annotation label"}, y, status, VALUE_IN_RANGE);
    IO_INPSTRING(true, "ANNOTATION LABEL TEXT", 1, {"Enter text for annotation label"}, 1, {"Enter text and return"},
                 11, text, status);
    if (text.size() > MAX_LABEL_TEXT) text.resize(MAX_LABEL_TEXT);
  }
  // With a total of 0 the questions above are skipped, and label 1 is written back with the values
  // read at the start, together with the new total.
  GS_SET_ALABEL(label, data_coordinates, x, y, text, total, status);

  bool arrow_data = false;
  float head_x = 0.0f;
  float head_y = 0.0f;
  float tail_x = 0.0f;
  float tail_y = 0.0f;
  int32_t num_arrows = 0;
  GS_INQ_ARROW(label, arrow_data, head_x, head_y, tail_x, tail_y, num_arrows, status);
  // An arrow counts as present when its two ends differ in either coordinate.
  bool output = head_x != tail_x || head_y != tail_y;
  gs_ask_yes_no("OUTPUT ARROW", {"YES if an arrow is to be added"}, output, status);
  if (output) {
    gs_ask_yes_no("DATA COORDINATES", DATA_COORDINATES_HELP, arrow_data, status);
    gs_ask_any_real("ARROW HEAD X-COORDINATE", {"Enter X-coordinate for head of arrow"}, head_x, status,
                    VALUE_IN_RANGE);
    gs_ask_any_real("ARROW HEAD Y-COORDINATE", {"Enter Y-coordinate for head of arrow"}, head_y, status,
                    VALUE_IN_RANGE);
    gs_ask_any_real("ARROW TAIL X-COORDINATE", {"Enter X-coordinate for tail of arrow"}, tail_x, status,
                    VALUE_IN_RANGE);
    gs_ask_any_real("ARROW TAIL Y-COORDINATE", {"Enter Y-coordinate for tail of arrow"}, tail_y, status,
                    VALUE_IN_RANGE);
  } else {
    // Head and tail together mean no arrow.
    head_x = head_y = tail_x = tail_y = 0.0f;
  }
  // The arrow total grows to take in this number but never shrinks: with 3 arrows, number 5 makes
  // it 5, while number 2 leaves it at 3.
  GS_SET_ARROW(label, arrow_data, head_x, head_y, tail_x, tail_y, std::max(label, num_arrows), status);
}
