/*
 * Gives the graph routines controlled access to the text settings held in the one shared attribute
 * store. Each inquiry copies its record into the caller's variables, and each setter replaces a
 * whole record, after its range checks where it has them, so a refused call leaves the stored
 * values as they were. Drawing code such as GS_TITLE and GS_KEY reads the settings through the
 * inquiries at the moment it draws, so a change affects later drawing. An inquiry entered with a
 * bad status returns before writing its outputs, which is why callers give their variables usable
 * values first.
 */
#include "graphics/system/graphs/graph_texts.h"

#include <algorithm>

#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "graphics/system/attributes/attribute_store.h"

using namespace talvo;

namespace {

// Does no status check of its own; the public inquiries return on a bad status before they get
// here.
void inq_text(const GS_TEXT_STYLE& t, bool& draw, int32_t& font, int32_t& colour, float& height, float& width,
              float& spacing) {
  draw = t.draw;
  font = t.font;
  colour = t.colour;
  height = t.height;
  width = t.width;
  spacing = t.spacing;
}

// Does the status and range checks for the three text style setters, which hand over their own
// name as position so that a failure is reported under the routine the caller used.
void set_text(GS_TEXT_STYLE& t, bool draw, int32_t font, int32_t colour, float height, float width,
              float spacing, const char* position, int32_t& status) {
  if (status_bad_on_entry(status, position)) return;
  // Written as a negated comparison so that NaN is refused along with zero and negative scales; a
  // height of 0 with a width of 1 fails with GS_BASE + 21.
  if (!(height > 0.0f) || !(width > 0.0f)) return status_fail(status, GS_BASE + 21, position);
  // The values fill the record by position, so their order must follow the member order of
  // GS_TEXT_STYLE. Swapping two of the same type would still compile.
  t = {draw, font, colour, height, width, spacing};
}

}  // namespace

void GS_INQ_GRAPHLAYOUT(float& y_numbers, float& x_numbers, float& y_label, float& x_label, float& title,
                        int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_GRAPHLAYOUT ")) return;
  // The five gaps are stored by index alone: 0 y numbers, 1 x numbers, 2 y label, 3 x label, 4
  // title. The setter has to list them in the same order.
  const auto& g = gs_store().graph_layout;
  y_numbers = g[0];
  x_numbers = g[1];
  y_label = g[2];
  x_label = g[3];
  title = g[4];
}

void GS_SET_GRAPHLAYOUT(float y_numbers, float x_numbers, float y_label, float x_label, float title,
                        int32_t& status) {
  // The gaps get no range check, so zero and negative values are stored as given.
  if (status_bad_on_entry(status, "Subroutine GS_SET_GRAPHLAYOUT ")) return;
  gs_store().graph_layout = {y_numbers, x_numbers, y_label, x_label, title};
}

void GS_INQ_TITLESTYLE(bool& draw, int32_t& font, int32_t& colour, float& height, float& width, float& spacing,
                       int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_TITLESTYLE ")) return;
  inq_text(gs_store().title_style, draw, font, colour, height, width, spacing);
}

void GS_SET_TITLESTYLE(bool draw, int32_t font, int32_t colour, float height, float width, float spacing,
                       int32_t& status) {
  set_text(gs_store().title_style, draw, font, colour, height, width, spacing, "Subroutine GS_SET_TITLESTYLE ",
           status);
}

GS_TEXT_STYLE gs_text_style(GS_TEXT_KIND kind, int32_t& status) {
  // With the draw flag false at the start, a caller that looks only at the record after a failed
  // inquiry draws nothing.
  GS_TEXT_STYLE s{false, 1, 1, 1.0f, 1.0f, 0.0f};
  // The last branch takes whatever is neither title nor x_label, so a kind added to the
  // enumeration would get the y label style until it has a branch here.
  if (kind == GS_TEXT_KIND::title)
    GS_INQ_TITLESTYLE(s.draw, s.font, s.colour, s.height, s.width, s.spacing, status);
  else if (kind == GS_TEXT_KIND::x_label)
    GS_INQ_XLABELSTYLE(s.draw, s.font, s.colour, s.height, s.width, s.spacing, status);
  else
    GS_INQ_YLABELSTYLE(s.draw, s.font, s.colour, s.height, s.width, s.spacing, status);
  return s;
}

void GS_INQ_XLABELSTYLE(bool& draw, int32_t& font, int32_t& colour, float& height, float& width, float& spacing,
                        int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_XLABELSTYLE ")) return;
  inq_text(gs_store().xlabel_style, draw, font, colour, height, width, spacing);
}

void GS_SET_XLABELSTYLE(bool draw, int32_t font, int32_t colour, float height, float width, float spacing,
                        int32_t& status) {
  set_text(gs_store().xlabel_style, draw, font, colour, height, width, spacing,
           "Subroutine GS_SET_XLABELSTYLE ", status);
}

void GS_INQ_YLABELSTYLE(bool& draw, int32_t& font, int32_t& colour, float& height, float& width, float& spacing,
                        int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_YLABELSTYLE ")) return;
  inq_text(gs_store().ylabel_style, draw, font, colour, height, width, spacing);
}

void GS_SET_YLABELSTYLE(bool draw, int32_t font, int32_t colour, float height, float width, float spacing,
                        int32_t& status) {
  set_text(gs_store().ylabel_style, draw, font, colour, height, width, spacing,
           "Subroutine GS_SET_YLABELSTYLE ", status);
}

void GS_INQ_YLABELORIENTATION(int32_t& orientation, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_YLABELORIENTATION ")) return;
  orientation = gs_store().ylabel_orientation;
}

// Any integer is stored. GS_YLABEL rotates the label for 1 and writes it horizontally for every
// other value.
void GS_SET_YLABELORIENTATION(int32_t orientation, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_SET_YLABELORIENTATION ")) return;
  gs_store().ylabel_orientation = orientation;
}

void GS_INQ_KEY(bool& draw, float& x_min, float& y_min, float& x_max, float& y_max, bool& frame, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_KEY ")) return;
  // The qualifier picks the stored record, since the routine that draws the key is also called
  // GS_KEY, at global scope.
  const talvo::GS_KEY& k = gs_store().key;
  draw = k.draw;
  x_min = k.region.x_min;
  y_min = k.region.y_min;
  x_max = k.region.x_max;
  y_max = k.region.y_max;
  frame = k.frame;
}

void GS_SET_KEY(bool draw, float x_min, float y_min, float x_max, float y_max, bool frame, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_SET_KEY ";
  if (status_bad_on_entry(status, POSITION)) return;
  // Equal limits and NaN are refused too, so an x range of 0.5 to 0.5 fails. The x limits are
  // tested first: when both ranges are wrong, the caller gets GS_BASE + 13 and not GS_BASE + 14.
  if (!(x_min < x_max)) return status_fail(status, GS_BASE + 13, POSITION);
  if (!(y_min < y_max)) return status_fail(status, GS_BASE + 14, POSITION);
  gs_store().key = {draw, {x_min, y_min, x_max, y_max}, frame};
}

void GS_INQ_KEYSTYLE(int32_t& font, int32_t& colour, float& height, float& width, float& spacing,
                     int32_t& frame_line_type, float& frame_width, int32_t& frame_colour, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_KEYSTYLE ")) return;
  const GS_KEY_STYLE& k = gs_store().key_style;
  font = k.font;
  colour = k.colour;
  height = k.height;
  width = k.width;
  spacing = k.spacing;
  frame_line_type = k.frame_line_type;
  frame_width = k.frame_width;
  frame_colour = k.frame_colour;
}

void GS_SET_KEYSTYLE(int32_t font, int32_t colour, float height, float width, float spacing,
                     int32_t frame_line_type, float frame_width, int32_t frame_colour, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_SET_KEYSTYLE ";
  if (status_bad_on_entry(status, POSITION)) return;
  // GS_KEY multiplies its label height by this scale, so a zero would leave the key labels without
  // any height.
  if (!(height > 0.0f) || !(width > 0.0f)) return status_fail(status, GS_BASE + 21, POSITION);
  // Filled by position like the other records; the font, the colours and the frame line type are
  // all integers, so a wrong order would go unnoticed by the compiler.
  gs_store().key_style = {font, colour, height, width, spacing, frame_line_type, frame_width, frame_colour};
}

void GS_DEF_KEYLABELS(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_DEF_KEYLABELS ")) return;
  // Overwrites every label, including one changed earlier. Curve numbers start at 1 and slots at
  // 0, so curve 1 is in slot 0.
  for (int32_t n = 1; n <= GS_MAX_CURVES; ++n) gs_store().key_labels[n - 1] = "Curve " + format_i(n, 3);
}

void GS_INQ_KEYLABEL(int32_t curve, std::string& label, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_INQ_KEYLABEL ";
  if (status_bad_on_entry(status, POSITION)) return;
  // Numbers past the last curve are not wrapped here. GS_KEY does that before it calls: with 40
  // curves, curve 41 becomes (41 - 1) % 40 + 1 = 1. On failure the label keeps its earlier
  // content.
  if (curve < 1 || curve > GS_MAX_CURVES) return status_fail(status, GS_BASE + 17, POSITION);
  label = gs_store().key_labels[curve - 1];
}

void GS_DEF_ATEXT(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_DEF_ATEXT ")) return;
  GS_ATTRIBUTE_STORE& s = gs_store();
  s.atext_count = 0;
  // Empties all the lines and not just those within the old count, so no old text can reappear
  // when the count grows again.
  for (std::string& line : s.atext) line.clear();
}

void GS_INQ_ATEXT(int32_t max_lines, int32_t& num_lines, std::vector<std::string>& lines, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_INQ_ATEXT ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (max_lines < 1) return status_fail(status, GS_BASE + 1, POSITION);
  const GS_ATTRIBUTE_STORE& s = gs_store();
  // This is the stored count, which can exceed the number of lines copied. With 5 lines stored and
  // max_lines 2, num_lines is 5 but only lines[0] and lines[1] are filled.
  num_lines = s.atext_count;
  const int32_t copied = std::min(max_lines, s.atext_count);
  // The vector grows when needed but never shrinks. Entries past the copied ones keep what the
  // caller had there, so its size does not tell how many lines are current.
  if (static_cast<int32_t>(lines.size()) < copied) lines.resize(copied);
  for (int32_t i = 0; i < copied; ++i) lines[i] = s.atext[i];
}

void GS_INQ_ATEXTSTYLE(bool& draw, float& x, float& y, int32_t& font, int32_t& colour, float& height,
                       float& width, float& spacing, float& line_spacing, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_ATEXTSTYLE ")) return;
  // x and y are page coordinates; GS_ATEXT converts them to data units before it places the text.
  const GS_ATEXT_STYLE& a = gs_store().atext_style;
  draw = a.draw;
  x = a.x;
  y = a.y;
  font = a.font;
  colour = a.colour;
  height = a.height;
  width = a.width;
  spacing = a.spacing;
  line_spacing = a.line_spacing;
}

// The line spacing is a factor on the character height: GS_ATEXT moves down one character height
// per line at 1 and two at 2. A blank line uses up its step as well.
void GS_SET_ATEXTSTYLE(bool draw, float x, float y, int32_t font, int32_t colour, float height, float width,
                       float spacing, float line_spacing, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_SET_ATEXTSTYLE ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!(height > 0.0f) || !(width > 0.0f)) return status_fail(status, GS_BASE + 21, POSITION);
  gs_store().atext_style = {draw, x, y, font, colour, height, width, spacing, line_spacing};
}
