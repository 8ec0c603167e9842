/*
 * Keeps the positions, texts and styles of annotation labels and arrows in the attribute store.
 * Positions and styles lie in separate arrays tied together by the same number, which counts from
 * 1, while the arrays count from 0. The setters check their arguments before they write, so a
 * refused call changes nothing. The counts kept beside the positions tell the drawing routines how
 * far to go.
 */
#include "graphics/system/graphs/annotations.h"

#include "dialogue/status.h"
#include "graphics/system/attributes/attribute_store.h"

using namespace talvo;

namespace {

// Guards the array accesses below, which use number - 1 as index: 1 is the first entry, and 0 or a
// negative number is refused.
bool in_store(int32_t number) { return number >= 1 && number <= GS_MAX_LABELS; }

}  // namespace

void GS_DEF_ALABELS(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_DEF_ALABELS ")) return;
  // With the count at 0 no label is drawn, whatever the entries hold. The label styles are
  // separate and stay as they are.
  gs_store().num_labels = 0;
  for (GS_ALABEL& l : gs_store().labels) l = GS_ALABEL{};
}

void GS_INQ_ALABEL(int32_t label, bool& data_coordinates, float& x, float& y, std::string& text,
                   int32_t& num_labels, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_INQ_ALABEL ";
  if (status_bad_on_entry(status, POSITION)) return;
  // Set ahead of the number check, so the caller receives the count even when the label number is
  // refused.
  num_labels = gs_store().num_labels;
  // Sets the status and leaves in one statement; the position and text arguments keep the values
  // the caller gave them.
  if (!in_store(label)) return status_fail(status, GS_BASE + 5, POSITION);
  const GS_ALABEL& l = gs_store().labels[label - 1];
  data_coordinates = l.data_coordinates;
  x = l.x;
  y = l.y;
  text = l.text;
}

void GS_SET_ALABEL(int32_t label, bool data_coordinates, float x, float y, std::string_view text,
                   int32_t num_labels, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_SET_ALABEL ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (num_labels < 0 || num_labels > GS_MAX_LABELS) return status_fail(status, GS_BASE + 17, POSITION);
  if (!in_store(label)) return status_fail(status, GS_BASE + 17, POSITION);
  // The count is taken from the caller and not derived from the label number. Setting label 5 with
  // a count of 3 stores it, but drawing stops after label 3.
  gs_store().num_labels = num_labels;
  gs_store().labels[label - 1] = {data_coordinates, x, y, gs_store_text(text)};
}

// Resets the styles alone; the label texts, positions and count are not touched.
void GS_DEF_ATEXTSTYLE(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_DEF_ATEXTSTYLE ")) return;
  for (GS_ALABEL_STYLE& s : gs_store().label_styles) s = GS_ALABEL_STYLE{};
}

void GS_INQ_ALABELSTYLE(int32_t label, int32_t& font, int32_t& colour, float& height, float& width,
                        float& spacing, float& angle, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_INQ_ALABELSTYLE ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!in_store(label)) return status_fail(status, GS_BASE + 17, POSITION);
  const GS_ALABEL_STYLE& s = gs_store().label_styles[label - 1];
  font = s.font;
  colour = s.colour;
  height = s.height;
  width = s.width;
  spacing = s.spacing;
  // The angle is in radians: the style editor converts it to degrees, and the drawing routine
  // hands it directly to sine and cosine.
  angle = s.angle;
}

void GS_SET_ALABELSTYLE(int32_t label, int32_t font, int32_t colour, float height, float width, float spacing,
                        float angle, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_SET_ALABELSTYLE ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!in_store(label)) return status_fail(status, GS_BASE + 17, POSITION);
  if (colour < 0) return status_fail(status, GS_BASE + 17, POSITION);
  // The braces fill the members by position, so this order must follow the declaration of the
  // struct.
  gs_store().label_styles[label - 1] = {font, colour, height, width, spacing, angle};
}

void GS_DEF_ARROWS(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_DEF_ARROWS ")) return;
  gs_store().num_arrows = 0;
  // The prefix names the stored type; a global function called GS_ARROW is used by the drawing
  // code, so the bare name could be ambiguous.
  for (talvo::GS_ARROW& a : gs_store().arrows) a = talvo::GS_ARROW{};
}

void GS_INQ_ARROW(int32_t arrow, bool& data_coordinates, float& head_x, float& head_y, float& tail_x,
                  float& tail_y, int32_t& num_arrows, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_INQ_ARROW ";
  if (status_bad_on_entry(status, POSITION)) return;
  // Zero passes this check on purpose, as a request for the count alone.
  if (arrow < 0 || arrow > GS_MAX_ARROWS) return status_fail(status, GS_BASE + 17, POSITION);
  num_arrows = gs_store().num_arrows;
  // Leaves with a good status and the count filled in, before the index arrow - 1 could become -1.
  // The position arguments are not changed.
  if (arrow == 0) return;
  const talvo::GS_ARROW& a = gs_store().arrows[arrow - 1];
  data_coordinates = a.data_coordinates;
  head_x = a.head_x;
  head_y = a.head_y;
  tail_x = a.tail_x;
  tail_y = a.tail_y;
}

void GS_SET_ARROW(int32_t arrow, bool data_coordinates, float head_x, float head_y, float tail_x, float tail_y,
                  int32_t num_arrows, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_SET_ARROW ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (num_arrows < 0 || num_arrows > GS_MAX_ARROWS) return status_fail(status, GS_BASE + 17, POSITION);
  if (!in_store(arrow)) return status_fail(status, GS_BASE + 17, POSITION);
  // Arrows from 1 up to this count are the ones drawn, so lowering it hides the later ones without
  // erasing them.
  gs_store().num_arrows = num_arrows;
  gs_store().arrows[arrow - 1] = {data_coordinates, head_x, head_y, tail_x, tail_y};
}

// Restores the default look of all arrows while their positions and count remain.
void GS_DEF_ARROWSTYLES(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_DEF_ARROWSTYLES ")) return;
  for (GS_ARROW_STYLE& s : gs_store().arrow_styles) s = GS_ARROW_STYLE{};
}

void GS_INQ_ARROWSTYLE(int32_t arrow, int32_t& line_type, float& width, int32_t& line_colour,
                       int32_t& head_style, float& head_length, float& head_width, int32_t& fill_colour,
                       int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_INQ_ARROWSTYLE ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!in_store(arrow)) return status_fail(status, GS_BASE + 17, POSITION);
  const GS_ARROW_STYLE& s = gs_store().arrow_styles[arrow - 1];
  line_type = s.line_type;
  width = s.width;
  line_colour = s.line_colour;
  head_style = s.head_style;
  head_length = s.head_length;
  head_width = s.head_width;
  fill_colour = s.fill_colour;
}

void GS_SET_ARROWSTYLE(int32_t arrow, int32_t line_type, float width, int32_t line_colour, int32_t head_style,
                       float head_length, float head_width, int32_t fill_colour, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_SET_ARROWSTYLE ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!in_store(arrow)) return status_fail(status, GS_BASE + 17, POSITION);
  if (line_colour < 0) return status_fail(status, GS_BASE + 17, POSITION);
  // The four line types match the choices offered in LINE_TYPE_HELP.
  if (line_type < 1 || line_type > 4) return status_fail(status, GS_BASE + 17, POSITION);
  // Written as a negated comparison so that a NaN is refused too, along with zero and negative
  // widths. It has its own code, which sets a bad width apart from the other refusals.
  if (!(width > 0.0f)) return status_fail(status, GS_BASE + 21, POSITION);
  gs_store().arrow_styles[arrow - 1] = {line_type, width, line_colour, head_style, head_length, head_width,
                                        fill_colour};
}
