/*
 * Draws the stored arrows and labels of a graph. Both routines first ask for the count, then walk
 * the numbers from 1 up, fetch position and style, set the drawing attributes and bring the
 * position into the coordinates of the current transform before drawing. A bad status ends the
 * loop.
 */
#include "graphics/system/graphs/annotation_drawing.h"

#include <cmath>
#include <string>

#include "dialogue/status.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/graphs/annotations.h"
#include "graphics/system/graphs/data_unit.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/graphs/shapes.h"

using namespace talvo;

namespace {

// Character height in page units of a label of height scale 1.
constexpr float LABEL_HEIGHT = 0.01f;
// A label is written as this many characters, trailing blanks included.
constexpr std::size_t LABEL_LENGTH = 132;

// A page position in data coordinates of the current transform.
void page_to_data(float& x, float& y, int32_t& status) {
  // Both values are overwritten in place; the flag selects the x conversion when true and the y
  // conversion when false.
  x = PG_PC2WC(true, x, status);
  y = PG_PC2WC(false, y, status);
}

}  // namespace

void GS_ARROWS(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_ARROWS ")) return;
  bool data_coordinates = true;
  float head_x = 0.0f, head_y = 0.0f, tail_x = 0.0f, tail_y = 0.0f;
  int32_t count = 0;
  // This first call is needed for the count alone; the loop reads arrow 1 again.
  GS_INQ_ARROW(1, data_coordinates, head_x, head_y, tail_x, tail_y, count, status);
  for (int32_t arrow = 1; arrow <= count && status == STATUS_GOOD; ++arrow) {
    GS_INQ_ARROW(arrow, data_coordinates, head_x, head_y, tail_x, tail_y, count, status);
    if (head_x == tail_x && head_y == tail_y) continue;
    int32_t line_type = 1, line_colour = 1, head_style = 0, fill_colour = 1;
    float width = 1.0f, head_length = 1.0f, head_width = 1.0f;
    GS_INQ_ARROWSTYLE(arrow, line_type, width, line_colour, head_style, head_length, head_width, fill_colour,
                      status);
    GS_LINESTYLE(line_type, width, line_colour, status);
    GS_FILLSTYLE(1, fill_colour, status);
    if (!data_coordinates) {
      page_to_data(head_x, head_y, status);
      page_to_data(tail_x, tail_y, status);
    } else {
      // Only data positions pass through gs_world_y; page positions have already been converted to
      // world coordinates by page_to_data.
      head_y = gs_world_y(head_y);
      tail_y = gs_world_y(tail_y);
    }
    ::GS_ARROW(head_x, head_y, tail_x, tail_y, head_style, head_length, head_width, status);
  }
}

void GS_ALABELS(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_ALABELS ")) return;
  bool data_coordinates = true;
  float x = 0.0f, y = 0.0f;
  std::string text;
  int32_t count = 0;
  GS_INQ_ALABEL(1, data_coordinates, x, y, text, count, status);
  float x_scale = 1.0f;
  float y_scale = 1.0f;
  PG_INQ_SCALING(x_scale, y_scale, status);
  for (int32_t label = 1; label <= count && status == STATUS_GOOD; ++label) {
    GS_INQ_ALABEL(label, data_coordinates, x, y, text, count, status);
    int32_t font = 1, colour = 1;
    float height = 1.0f, width = 1.0f, spacing = 0.0f, angle = 0.0f;
    GS_INQ_ALABELSTYLE(label, font, colour, height, width, spacing, angle, status);
    // Dividing by the y scale cancels the scaling of the transform: height 2 at scale 0.5 gives
    // 0.01 * 2 / 0.5 = 0.04. The pair (-sin, cos) is the upward direction of the text, turned with
    // the label: (0, 1) at angle 0 and (-1, 0) at 90 degrees, where the text reads upwards.
    GS_TEXTSTYLE(font, colour, LABEL_HEIGHT * height / y_scale, width, spacing, 3, 1, 4, -std::sin(angle),
                 std::cos(angle), status);
    if (!data_coordinates) {
      page_to_data(x, y, status);
    } else {
      y = gs_world_y(y);
    }
    // Pads a short text with blanks and cuts a longer one to the fixed length. The next inquiry
    // replaces the string, so the padding does not carry over.
    text.resize(LABEL_LENGTH, ' ');
    PG_TEXT(x, y, text, status);
  }
}
