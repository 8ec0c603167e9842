/*
 * Asks at the console for the styles of axes, grid lines, background and arrows and puts the
 * answers into the attribute store. The editors share one path: leave if the status is already
 * bad, load the current settings into local variables through an inquiry routine, let the
 * questions overwrite them, and hand the whole set to the matching setter. One status runs through
 * all these calls, so after an escape the remaining steps fall through without a check between
 * them. The arrow editor also uses the editor memory to propose an arrow number.
 */
#include <string>

#include "dialogue/status.h"
#include "graphics/system/graphs/annotations.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/editors/style_editors.h"
#include "graphics/system/editors/style_questions.h"

using namespace talvo;

namespace {

// Carries the settings of one axis direction from the inquiry through the questions to the setter.
// The initial values only give the variables defined contents until the inquiry is called.
struct AxesStyle {
  int32_t line_type = 1;
  float width = 1.0f;
  int32_t colour = 1;
  float large_tick = 0.01f;
  float small_tick = 0.005f;
  int32_t small_ticks = 9;
};

void ask_axes_style(const std::string& name, AxesStyle& s, int32_t& status) {
  gs_ask_integer(name + " LINE TYPE", 1, 4, LINE_TYPE_HELP, s.line_type, status);
  gs_ask_colour(name + " LINE COLOUR", s.colour, status);
  gs_ask_real(name + " LINE WIDTH SCALE FACTOR", 0.0f, 100.0f, {"Scale factor for thickness of line"}, s.width,
              status, REAL_NUMBER);
  gs_ask_real(name + " LARGE TICK SIZE", 0.0f, 1.0f, {"Size in page dimensions of large tick marks"}, s.large_tick,
              status, REAL_NUMBER);
  gs_ask_real(name + " SMALL TICK SIZE", 0.0f, 1.0f, {"Size in page dimensions of small tick marks"}, s.small_tick,
              status, REAL_NUMBER);
  gs_ask_integer(name + " NUMBER OF SMALL TICKS", 0, 100,
                 {"Number of small tick marks between each pair of large ticks"}, s.small_ticks, status);
}

using GridInquiry = void (*)(int32_t&, float&, int32_t&, int32_t&);
using GridSetter = void (*)(int32_t, float, int32_t, int32_t&);

}  // namespace

// The horizontal group is stored before the vertical one is asked, so an escape during the
// vertical questions keeps the new horizontal style.
void GS_INP_AXESSTYLES(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INP_AXESSTYLES ")) return;
  AxesStyle h;
  GS_INQ_HAXESSTYLE(h.line_type, h.width, h.colour, h.large_tick, h.small_tick, h.small_ticks, status);
  ask_axes_style("HORIZONTAL AXES", h, status);
  GS_SET_HAXESSTYLE(h.line_type, h.width, h.colour, h.large_tick, h.small_tick, h.small_ticks, status);
  // A second, fresh struct keeps the horizontal answers from turning up as vertical defaults.
  AxesStyle v;
  GS_INQ_VAXESSTYLE(v.line_type, v.width, v.colour, v.large_tick, v.small_tick, v.small_ticks, status);
  ask_axes_style("VERTICAL AXES", v, status);
  GS_SET_VAXESSTYLE(v.line_type, v.width, v.colour, v.large_tick, v.small_tick, v.small_ticks, status);
}

void GS_INP_GRIDSTYLE(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INP_GRIDSTYLE ")) return;
  struct Grid {
    const char* name;
    GridInquiry inquire;
    GridSetter set;
  };
  // Pairs each prompt name with its own inquiry and setter so that one loop serves all four grids.
  // The function types are the same in every row, so a row that mixed two grids would still
  // compile and would store the answers under the wrong grid.
  const Grid grids[] = {
      {"HORIZONTAL COARSE", GS_INQ_HCOARSEGRID, GS_SET_HCOARSEGRID},
      {"VERTICAL COARSE", GS_INQ_VCOARSEGRID, GS_SET_VCOARSEGRID},
      {"HORIZONTAL FINE", GS_INQ_HFINEGRID, GS_SET_HFINEGRID},
      {"VERTICAL FINE", GS_INQ_VFINEGRID, GS_SET_VFINEGRID},
  };
  for (const Grid& g : grids) {
    const std::string name = g.name;
    int32_t line_type = 1;
    float width = 1.0f;
    int32_t colour = 1;
    g.inquire(line_type, width, colour, status);
    gs_ask_integer(name + " GRID LINE TYPE", 1, 4, LINE_TYPE_HELP, line_type, status);
    gs_ask_colour(name + " GRID LINE COLOUR", colour, status);
    gs_ask_real(name + " GRID LINE WIDTH SCALE FACTOR", 0.0f, 100.0f, {"Scale factor for thickness of line"}, width,
                status, REAL_NUMBER);
    g.set(line_type, width, colour, status);
  }
}

// All four flags go back in one call after the last question, so an escape halfway leaves the
// stored flags as they were.
void GS_INP_GRID(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INP_GRID ")) return;
  bool h_coarse = false;
  bool v_coarse = false;
  bool h_fine = false;
  bool v_fine = false;
  GS_INQ_GRID(h_coarse, v_coarse, h_fine, v_fine, status);
  gs_ask_yes_no("HORIZONTAL COARSE GRID", {"Is a horizontal coarse grid required"}, h_coarse, status);
  gs_ask_yes_no("VERTICAL COARSE GRID", {"Is a vertical coarse grid required"}, v_coarse, status);
  gs_ask_yes_no("HORIZONTAL FINE GRID", {"Is a horizontal fine grid required"}, h_fine, status);
  gs_ask_yes_no("VERTICAL FINE GRID", {"Is a vertical fine grid required"}, v_fine, status);
  GS_SET_GRID(h_coarse, v_coarse, h_fine, v_fine, status);
}

void GS_INP_BACKGROUND(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INP_BACKGROUND ")) return;
  bool fill = false;
  int32_t colour = 1;
  GS_INQ_BACKGROUND(fill, colour, status);
  gs_ask_yes_no("FILL BACKGROUND", {"Enter YES for filled background"}, fill, status);
  // Without a fill the colour is not asked, and the inquired value goes back unchanged, ready for
  // a later fill.
  if (fill) gs_ask_colour("BACKGROUND COLOUR", colour, status);
  GS_SET_BACKGROUND(fill, colour, status);
}

void GS_INP_ARROWSTYLES(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INP_ARROWSTYLES ")) return;
  int32_t arrow = gs_editor_memory().next_arrow;
  gs_ask_integer("NUMBER OF ARROW", 1, 40, {"Enter number of arrow for setting of style attributes"}, arrow, status);
  int32_t line_type = 1;
  float width = 1.0f;
  int32_t line_colour = 1;
  int32_t head_style = 0;
  float head_length = 1.0f;
  float head_width = 1.0f;
  int32_t fill_colour = 1;
  // The style can be read only at this point, because it depends on the arrow number just entered.
  GS_INQ_ARROWSTYLE(arrow, line_type, width, line_colour, head_style, head_length, head_width, fill_colour, status);
  gs_ask_integer("ARROW LINE TYPE", 1, 4, LINE_TYPE_HELP, line_type, status);
  gs_ask_colour("ARROW LINE COLOUR", line_colour, status);
  gs_ask_real("LINE WIDTH SCALE FACTOR", 0.0f, 100.0f, {"Scale factor for thickness of arrow lines"}, width, status,
              REAL_NUMBER);
  gs_ask_integer("ARROW HEAD STYLE", 0, 1, {"0 = two straight lines, 1 = filled triangle"}, head_style, status);
  gs_ask_real("HEAD LENGTH SCALE FACTOR", 0.0f, 100.0f, {"Scale factor for length of arrow head"}, head_length,
              status, REAL_NUMBER);
  gs_ask_real("HEAD WIDTH SCALE FACTOR", 0.0f, 100.0f, {"Scale factor for width of arrow head"}, head_width, status,
              REAL_NUMBER);
  gs_ask_colour("ARROW HEAD FILL COLOUR", fill_colour, status);
  GS_SET_ARROWSTYLE(arrow, line_type, width, line_colour, head_style, head_length, head_width, fill_colour, status);
  // The proposal moves on only after a successful write, so a refused style is followed by an
  // offer of the same arrow. The remainder keeps the number within 1 to 40: after 7 comes 8, and
  // after 40 comes 40 % 40 + 1 = 1.
  if (status == STATUS_GOOD) gs_editor_memory().next_arrow = arrow % 40 + 1;
}
