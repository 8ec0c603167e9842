/*
 * Changes one property across many graph styles at once by writing straight into the attribute
 * store: line widths, colours or fonts. What is set is overwritten without being kept, so there is
 * no way back except setting the styles again.
 */
#include "graphics/system/attributes/graph_style_sets.h"

#include "dialogue/status.h"
#include "graphics/system/attributes/attribute_store.h"

using namespace talvo;

void GS_MSET_PUBLICATION(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_MSET_PUBLICATION ")) return;
  // Also puts all fonts back to 1, replacing any chosen earlier.
  GS_MSET_FONT(1, status);
  GS_ATTRIBUTE_STORE& s = gs_store();
  s.haxes_style.width = 2.0f;
  s.vaxes_style.width = 2.0f;
  s.key_style.frame_width = 2.0f;
  for (GS_CURVE& c : s.curves) {
    c.line_width = 2.0f;
    c.error_width = 2.0f;
    // This width is kept as a whole number, unlike the two above.
    c.marker_line_width = 2;
  }
  for (GS_ARROW_STYLE& a : s.arrow_styles) a.width = 2.0f;
}

// Gives lines, texts, markers and their fills one colour code; the background colour is not
// touched.
void GS_MSET_COLOURS(int32_t colour, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_MSET_COLOURS ")) return;
  GS_ATTRIBUTE_STORE& s = gs_store();
  s.hcoarse_grid.colour = colour;
  s.vcoarse_grid.colour = colour;
  s.hfine_grid.colour = colour;
  s.vfine_grid.colour = colour;
  s.key_style.colour = colour;
  s.key_style.frame_colour = colour;
  for (GS_ARROW_STYLE& a : s.arrow_styles) {
    a.line_colour = colour;
    a.fill_colour = colour;
  }
  s.haxes_style.colour = colour;
  s.vaxes_style.colour = colour;
  s.x_enum.colour = colour;
  s.y_enum.colour = colour;
  for (GS_CURVE& c : s.curves) {
    c.error_colour = colour;
    c.line_colour = colour;
    c.marker_fill_colour = colour;
    c.marker_colour = colour;
  }
  s.ylabel_style.colour = colour;
  s.xlabel_style.colour = colour;
  s.title_style.colour = colour;
  for (GS_ALABEL_STYLE& l : s.label_styles) l.colour = colour;
  s.atext_style.colour = colour;
}

// Covers the texts of axes, title, key and labels; sizes and colours stay as they are.
void GS_MSET_FONT(int32_t font, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_MSET_FONT ")) return;
  GS_ATTRIBUTE_STORE& s = gs_store();
  s.key_style.font = font;
  s.y_enum.font = font;
  s.x_enum.font = font;
  s.ylabel_style.font = font;
  s.xlabel_style.font = font;
  s.title_style.font = font;
  for (GS_ALABEL_STYLE& l : s.label_styles) l.font = font;
  s.atext_style.font = font;
}
