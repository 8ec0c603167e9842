/*
 * Turns the stored drawing settings of the graphics window into the pens, brush, text state, font
 * and world-to-pixel transform it draws with. Each PG_X11_ setter hands x11_page_setting a closure
 * that repeats its own call, reports code 0, then updates the shared X11State and whatever must
 * follow at once. Fonts wait: setters only raise font_choice_needed, and x11_choose_font acts on
 * it when called. After a change of page scale or origin, x11_follow_page_scale rebuilds the
 * derived values together, each before the step that reads it.
 */
#include "graphics/lowlevel/window/attributes.h"

#include <algorithm>

#include "dialogue/console/messages.h"
#include "dialogue/real_to_int.h"
#include "graphics/lowlevel/window/images.h"
#include "graphics/lowlevel/window/page_record.h"
#include "graphics/lowlevel/window/primitives.h"
#include "graphics/lowlevel/window/x11_state.h"
#include "graphics/lowlevel/window/x11_surface.h"

using namespace talvo;

namespace talvo {

void x11_apply_line_pen_rule() {
  X11State& st = x11_state();
  // The thinness test reads the scaled pixel width, so line_pixel_width has to be up to date
  // before this is called, as PG_X11_LINEWIDTH and x11_follow_page_scale see to.
  if (st.pen_style == PEN_SOLID && st.line_pixel_width < 2 && st.line_colour == 1) {
    x11_select_pen(STOCK_BLACK_PEN);
    return;
  }
  // The factor is cut to whole pixels and held within 0 to 1000: 2.7 gives 2, a negative factor 0.
  int width = std::clamp(real_to_int(st.line_width_factor), 0, 1000);
  st.line_pen = X11Pen{st.pen_style, width, x11_index_colour(st.line_colour), false};
  x11_select_pen(st.line_pen);
}

void x11_compute_transform() {
  X11State& st = x11_state();
  // A pixel is world * scale + offset. With data 10 to 20 on a viewport of 1 to 3, page scale 100
  // and page_left 5, scale_x is 2 * 100 / 10 = 20 and offset_x is 5 + 100 - 200 = -95, so world 10
  // falls on pixel 105 and world 20 on 305.
  float s = static_cast<float>(st.page_scale);
  float dx = st.data_x2 - st.data_x1, dy = st.data_y2 - st.data_y1;
  // An empty data window gives no scale rather than a division by zero.
  st.scale_x = dx != 0.0f ? (st.view_x2 - st.view_x1) * s / dx : 0.0f;
  st.offset_x = static_cast<float>(st.page_left) + st.view_x1 * s - st.data_x1 * st.scale_x;
  st.scale_y = dy != 0.0f ? (st.view_y2 - st.view_y1) * s / dy : 0.0f;
  st.offset_y = static_cast<float>(st.page_bottom) + st.view_y1 * s - st.data_y1 * st.scale_y;
  // The axes take the same limits as the float scales above; renewing one without the other would
  // let the two place a point differently.
  st.axis_x = pg_device_axis(st.data_x1, st.data_x2, st.view_x1, st.view_x2, st.page_scale, st.page_left);
  st.axis_y = pg_device_axis(st.data_y1, st.data_y2, st.view_y1, st.view_y2, st.page_scale, st.page_bottom);
}

void x11_follow_page_scale() {
  X11State& st = x11_state();
  x11_compute_transform();
  // Needed before the pen rule, which tests it. Factor 1 at page scale 3000 gives 2 + 0.5, cut to
  // 2.
  st.line_pixel_width = real_to_int(static_cast<double>(st.page_scale) * st.line_width_factor / 1500.0 + 0.5);
  x11_apply_line_pen_rule();
  st.marker_pixel_width = std::max(
      real_to_int(static_cast<double>(st.page_scale) * st.marker_width_factor / 1500.0 + 0.5), 1);
  // Only stored, not selected: the line pen chosen above stays the current one.
  st.marker_pen = X11Pen{PEN_SOLID, st.marker_pixel_width, x11_index_colour(st.marker_colour), false};
  x11_select_fill_brush();
  x11_surface().text_colour = x11_index_colour(st.text_colour);
  x11_apply_text_alignment();
  x11_apply_clip();
  st.font_choice_needed = true;
}

void x11_select_fill_brush() {
  X11State& st = x11_state();
  const int32_t index = st.fill_colour;
  // Colours 1 to 8 are stock and fixed brushes, whatever the colour table
  // holds for these indices.
  static const uint32_t fixed[9] = {0,         0x000000u, 0xFFFFFFu, 0x0000FFu, 0x00FF00u,
                                    0xFF0000u, 0x00FFFFu, 0xFF00FFu, 0xFFFF00u};
  // Slot 0 of the table is never read: index 0, like a negative one or one above 8, takes its
  // colour from x11_index_colour.
  if (index >= 1 && index <= 8) {
    x11_select_brush(fixed[index]);
    return;
  }
  st.fill_brush = x11_index_colour(index);
  x11_select_brush(st.fill_brush);
}

void x11_apply_text_alignment() {
  const X11State& st = x11_state();
  X11Surface& s = x11_surface();
  s.align_h = st.text_horizontal == 2   ? TextAlignH::centre
              : st.text_horizontal == 3 ? TextAlignH::right
                                        : TextAlignH::left;
  // Unlisted codes, 4 among them, fall back to the baseline, just as unlisted horizontal codes
  // fall back to left.
  switch (st.text_vertical) {
    case 1:
    case 2:
    case 3:
    case 6: s.align_v = TextAlignV::top; break;
    case 5: s.align_v = TextAlignV::bottom; break;
    default: s.align_v = TextAlignV::baseline; break;
  }
}

namespace {

// The cell in pixels of a text of the page height given at a page scale:
// a fixed font's for an upright or a vertical text, else the height asked.
int text_cell(int32_t page_scale, float text_height, bool fixed_angle) {
  // A height of 0.25 at page scale 100 asks for 25 pixels; for a fixed font the result is the cell
  // of the size class that 25 falls in.
  const int asked = real_to_int(static_cast<float>(page_scale) * text_height);
  return fixed_angle ? x11_class_cell(x11_size_class(asked)) : asked;
}

}  // namespace

void x11_choose_font() {
  X11State& st = x11_state();
  if (!st.font_choice_needed) return;
  // Cleared before the choice is made, so a font that cannot be created is reported once, not
  // again at every text, until something raises the flag anew.
  st.font_choice_needed = false;
  // The angle in tenths of a degree, rounded: pi / 2 gives 900. Exactly 0 takes an upright fixed
  // font and 890 to 910, within a degree of vertical, a vertical one.
  int a = real_to_int(10.0 * st.text_angle * 180.0 / 3.1415926 + 0.4999);
  // A page drawn again at a smaller scale than it was laid out at keeps its
  // layout, which gave each text the room of the font it was drawn in. The
  // fixed fonts go no smaller than their smallest cell, which a page drawn
  // afresh at the smaller scale makes room for and a page drawn again
  // cannot: where the font of a page drawn afresh is larger than the text's
  // cell there scaled with the page, the text takes that scaled cell (whole
  // pixels, not rounded up), so that none is cut at the page's edge or
  // laid over another.
  if (st.laid_out_page_scale > st.page_scale) {
    const bool fixed_angle = a == 0 || (a >= 890 && a <= 910);
    const int drawn = text_cell(st.laid_out_page_scale, st.text_height, fixed_angle);
    // A cell of 12 on a page laid out at scale 100 and drawn again at 50 becomes 6; a result of 0
    // is raised to 1 so that some font can be asked for.
    const int scaled =
        std::max(1, static_cast<int>(static_cast<double>(drawn) * st.page_scale / st.laid_out_page_scale));
    // If the smallest fixed cell were 10, the 6 of that example would be too small for it and the
    // scaled cell is used. Where the fresh font is no larger, the ordinary choice below serves.
    if (text_cell(st.page_scale, st.text_height, fixed_angle) > scaled) {
      const int size_class = x11_size_class(scaled);
      // A fixed font will do only if its cell is exactly the scaled one; otherwise a custom font
      // is made at that size, even for upright text. Vertical fixed fonts are numbered 6 above the
      // upright ones.
      if (fixed_angle && x11_class_cell(size_class) == scaled)
        x11_select_fixed_font(a == 0 ? size_class : size_class + 6);
      else if (x11_has_surface() && !x11_make_custom_font(scaled, a))
        console_write("WARNING: Failed to create required font", true);
      return;
    }
  }
  int hp = real_to_int(static_cast<float>(st.page_scale) * st.text_height);
  const int size_class = x11_size_class(hp);
  if (a == 0) {
    x11_select_fixed_font(size_class);
  } else if (a >= 890 && a <= 910) {
    x11_select_fixed_font(size_class + 6);
  } else if (x11_has_surface() && !x11_make_custom_font(hp, a)) {
    console_write("WARNING: Failed to create required font", true);
  }
}

}  // namespace talvo

void PG_X11_LINECOLOUR(int32_t index, int32_t& code) {
  // The closure keeps its own copy of the index. It is handed over ahead of the comparison below,
  // so a value equal to the stored one is passed on as well.
  x11_page_setting(X11Setting::line_colour, [index] {
    int32_t c = 0;
    PG_X11_LINECOLOUR(index, c);
  });
  code = 0;
  X11State& st = x11_state();
  if (index == st.line_colour) return;
  st.line_colour = index;
  x11_apply_line_pen_rule();
}

void PG_X11_LINEWIDTH(float factor, int32_t& code) {
  x11_page_setting(X11Setting::line_width, [factor] {
    int32_t c = 0;
    PG_X11_LINEWIDTH(factor, c);
  });
  code = 0;
  X11State& st = x11_state();
  if (factor == st.line_width_factor) return;
  st.line_width_factor = factor;
  // Worked out ahead of the pen rule: factor 1 at page scale 4500 gives 3.5, cut to 3, which rules
  // out the stock pen.
  st.line_pixel_width = real_to_int(static_cast<double>(st.page_scale) * factor / 1500.0 + 0.5);
  x11_apply_line_pen_rule();
}

void PG_X11_LINESTYLE(int32_t style, int32_t& code) {
  x11_page_setting(X11Setting::line_style, [style] {
    int32_t c = 0;
    PG_X11_LINESTYLE(style, c);
  });
  code = 0;
  X11State& st = x11_state();
  if (style == st.line_style) return;
  // An unknown code is stored too, so giving it again returns early, while the pen style of the
  // last known code stays in force.
  st.line_style = style;
  switch (style) {
    case 0:
    case 1: st.pen_style = PEN_SOLID; break;
    case 2: st.pen_style = PEN_DASHED; break;
    case 3: st.pen_style = PEN_DOTTED; break;
    case 4: st.pen_style = PEN_DASH_DOTTED; break;
    default: break;  // other codes keep the pen style
  }
  x11_apply_line_pen_rule();
}

void PG_X11_MARKERCOLOUR(int32_t index, int32_t& code) {
  x11_page_setting(X11Setting::marker_colour, [index] {
    int32_t c = 0;
    PG_X11_MARKERCOLOUR(index, c);
  });
  code = 0;
  X11State& st = x11_state();
  if (index == st.marker_colour) return;
  st.marker_colour = index;
  st.marker_pen = X11Pen{PEN_SOLID, st.marker_pixel_width, x11_index_colour(index), false};
}

void PG_X11_MARKERWIDTH(float factor, int32_t& code) {
  x11_page_setting(X11Setting::marker_width, [factor] {
    int32_t c = 0;
    PG_X11_MARKERWIDTH(factor, c);
  });
  code = 0;
  X11State& st = x11_state();
  if (factor == st.marker_width_factor) return;
  st.marker_width_factor = factor;
  // At least one pixel, so a marker line cannot vanish: factor 0.1 at page scale 1500 gives 0.6,
  // cut to 0 and raised to 1.
  st.marker_pixel_width =
      std::max(real_to_int(static_cast<double>(st.page_scale) * factor / 1500.0 + 0.5), 1);
  st.marker_pen =
      X11Pen{PEN_SOLID, std::min(st.marker_pixel_width, 1000), x11_index_colour(st.marker_colour), false};
}

void PG_X11_MARKERTYPE(int32_t type, int32_t& code) {
  x11_page_setting(X11Setting::marker_type, [type] {
    int32_t c = 0;
    PG_X11_MARKERTYPE(type, c);
  });
  code = 0;
  x11_state().marker_type = type;
}

void PG_X11_MARKERSCALE(float scale, int32_t& code) {
  x11_page_setting(X11Setting::marker_scale, [scale] {
    int32_t c = 0;
    PG_X11_MARKERSCALE(scale, c);
  });
  code = 0;
  x11_state().marker_scale = scale;
}

void PG_X11_FILLCOLOUR(int32_t index, int32_t& code) {
  x11_page_setting(X11Setting::fill_colour, [index] {
    int32_t c = 0;
    PG_X11_FILLCOLOUR(index, c);
  });
  code = 0;
  X11State& st = x11_state();
  if (index == st.fill_colour) return;
  st.fill_colour = index;
  x11_select_fill_brush();
}

void PG_X11_TEXTCOLOUR(int32_t index, int32_t& code) {
  x11_page_setting(X11Setting::text_colour, [index] {
    int32_t c = 0;
    PG_X11_TEXTCOLOUR(index, c);
  });
  code = 0;
  // Set without a comparison, so giving the same index again looks its colour up afresh.
  x11_state().text_colour = index;
  x11_surface().text_colour = x11_index_colour(index);
}

void PG_X11_TEXTFONT(int32_t font, int32_t& code) {
  x11_page_setting(X11Setting::text_font, [font] {
    int32_t c = 0;
    PG_X11_TEXTFONT(font, c);
  });
  code = 0;
  // The number itself is not kept: x11_choose_font goes by height, angle and page scale, and a
  // non-zero font merely makes it choose again.
  if (font != 0) x11_state().font_choice_needed = true;
}

void PG_X11_TEXTHEIGHT(float height, int32_t& code) {
  x11_page_setting(X11Setting::text_height, [height] {
    int32_t c = 0;
    PG_X11_TEXTHEIGHT(height, c);
  });
  code = 0;
  X11State& st = x11_state();
  if (height == st.text_height) return;
  st.text_height = height;
  // Deferring the choice means that a new height and a new angle set in a row cost one font
  // choice, not two.
  st.font_choice_needed = true;
}

void PG_X11_TEXTANGLE(float radians, int32_t& code) {
  x11_page_setting(X11Setting::text_angle, [radians] {
    int32_t c = 0;
    PG_X11_TEXTANGLE(radians, c);
  });
  code = 0;
  X11State& st = x11_state();
  if (static_cast<double>(radians) == st.text_angle) return;
  st.text_angle = radians;
  st.font_choice_needed = true;
}

void PG_X11_TEXTALIGNMENT(int32_t horizontal, int32_t vertical, int32_t& code) {
  x11_page_setting(X11Setting::text_alignment, [horizontal, vertical] {
    int32_t c = 0;
    PG_X11_TEXTALIGNMENT(horizontal, vertical, c);
  });
  code = 0;
  X11State& st = x11_state();
  st.text_horizontal = horizontal;
  st.text_vertical = vertical;
  x11_apply_text_alignment();
}
