/*
 * Sets the drawing attributes and measures text for the active workstations. Each setter checks
 * status and, where it has limits, its argument, returns early if the value already stands in the
 * shared workstation table, and otherwise stores it there before pg_dispatch_active passes it on.
 * The dispatch takes two callbacks, one for the window driver's function table and one for the
 * PostScript routines. The table is thus the common record: the text inquiries read the font from
 * it, and the text height depends on the viewport and data window held there. Set those two before
 * the text height.
 */
#include "graphics/lowlevel/attributes.h"

#include <algorithm>
#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "graphics/lowlevel/dispatch.h"
#include "graphics/lowlevel/postscript/ps_attributes.h"
#include "graphics/lowlevel/postscript/ps_text_width.h"

using namespace talvo;

namespace {

// There is no range check here, so callers must refuse bad indices first. A negative index would
// turn into a huge unsigned one.
const PG_COLOUR& entry(int32_t index) { return pg_table().colours[static_cast<std::size_t>(index)]; }

}  // namespace

void PG_LINECOLOUR(int32_t index, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_LINECOLOUR V0.4 ";
  if (status_bad_on_entry(status, POSITION)) return;
  // Besides the colours 1 to 255, lines accept 0 and -1, which the window driver receives as they
  // are.
  if (index < -1 || index > 255) {
    status_fail(status, PG_BAD_ARGUMENT, POSITION);
    return;
  }
  PG_WORKSTATION_TABLE& t = pg_table();
  // Repeating the current value costs nothing: the drivers are called only on a change. The other
  // setters use the same test.
  if (index == t.line_colour) return;
  t.line_colour = index;
  // In raster mode the index is recorded in the table but neither driver is told.
  if (t.raster_mode) return;
  pg_dispatch_active(
      status, PG_BAD_VALUE, "Subroutine PG_X11_LINECOLOUR V0.4 ",
      [&](int32_t& code) {
        // Entries of the window driver's table may be unset. The call is then skipped and code
        // stays as the dispatcher passed it.
        if (pg_x11().line_colour) pg_x11().line_colour(index, code);
      },
      [&](int32_t& s) {
        // PostScript receives red, green and blue from the colour table and not the index. For 0
        // and -1 a warning is written and the PostScript colour stays as it was.
        if (index >= 1) {
          const PG_COLOUR& c = entry(index);
          PG_PS_LINECOLOUR(c.red, c.green, c.blue, s);
        } else {
          IO_WRITE("WARNING: The PostScript driver does not support inverse video", s);
        }
      });
}

void PG_LINESTYLE(int32_t type, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_LINESTYLE V0.2 ";
  if (status_bad_on_entry(status, POSITION)) return;
  // The range test comes before the table is touched, so a refused call leaves the current style
  // in force.
  if (type < 0 || type > 4) {
    status_fail(status, PG_BAD_ARGUMENT, POSITION);
    return;
  }
  PG_WORKSTATION_TABLE& t = pg_table();
  if (type == t.line_type) return;
  t.line_type = type;
  pg_dispatch_active(
      status, PG_BAD_VALUE, POSITION,
      [&](int32_t& code) {
        if (pg_x11().line_style) pg_x11().line_style(type, code);
      },
      [&](int32_t& s) { PG_PS_LINESTYLE(type, s); });
}

void PG_LINEWIDTH(float scale, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_LINEWIDTH V0.2 ";
  if (status_bad_on_entry(status, POSITION)) return;
  PG_WORKSTATION_TABLE& t = pg_table();
  // An exact comparison is enough, because the stored value is an unrounded copy of the last one
  // given.
  if (scale == t.line_width) return;
  t.line_width = scale;
  pg_dispatch_active(
      status, PG_BAD_VALUE, POSITION,
      [&](int32_t& code) {
        if (pg_x11().line_width) pg_x11().line_width(scale, code);
      },
      [&](int32_t& s) { PG_PS_LINEWIDTH(scale, s); });
}

void PG_MARKERCOLOUR(int32_t index, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_MARKERCOLOUR V0.2 ";
  if (status_bad_on_entry(status, POSITION)) return;
  // Marker colours start at 1, while fill and text colours also allow 0.
  if (index < 1 || index > 255) {
    status_fail(status, PG_BAD_ARGUMENT, POSITION);
    return;
  }
  PG_WORKSTATION_TABLE& t = pg_table();
  if (index == t.marker_colour) return;
  t.marker_colour = index;
  pg_dispatch_active(
      status, PG_BAD_VALUE, POSITION,
      [&](int32_t& code) {
        if (pg_x11().marker_colour) pg_x11().marker_colour(index, code);
      },
      [&](int32_t& s) {
        const PG_COLOUR& c = entry(index);
        PG_PS_MARKERCOLOUR(c.red, c.green, c.blue, s);
      });
}

void PG_MARKERTYPE(int32_t type, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_MARKERTYPE V0.1 ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (type < 1 || type > 5) {
    status_fail(status, PG_BAD_ARGUMENT, POSITION);
    return;
  }
  PG_WORKSTATION_TABLE& t = pg_table();
  if (type == t.marker_type) return;
  t.marker_type = type;
  pg_dispatch_active(
      status, PG_BAD_VALUE, POSITION,
      [&](int32_t& code) {
        if (pg_x11().marker_type) pg_x11().marker_type(type, code);
      },
      [&](int32_t& s) { PG_PS_MARKERTYPE(type, s); });
}

void PG_MARKERSCALE(float scale, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_MARKERSCALE V0.2 ";
  if (status_bad_on_entry(status, POSITION)) return;
  PG_WORKSTATION_TABLE& t = pg_table();
  if (scale == t.marker_scale) return;
  t.marker_scale = scale;
  pg_dispatch_active(
      status, PG_BAD_VALUE, POSITION,
      [&](int32_t& code) {
        if (pg_x11().marker_scale) pg_x11().marker_scale(scale, code);
      },
      [&](int32_t& s) { PG_PS_MARKERSCALE(scale, s); });
}

void PG_MARKERWIDTH(float scale, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_MARKERWIDTH V0.2 ";
  if (status_bad_on_entry(status, POSITION)) return;
  PG_WORKSTATION_TABLE& t = pg_table();
  if (scale == t.marker_width) return;
  t.marker_width = scale;
  pg_dispatch_active(
      status, PG_BAD_VALUE, POSITION,
      [&](int32_t& code) {
        if (pg_x11().marker_width) pg_x11().marker_width(scale, code);
      },
      [&](int32_t& s) { PG_PS_MARKERWIDTH(scale, s); });
}

void PG_FILLCOLOUR(int32_t index, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_FILLCOLOUR V0.4 ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (index < 0 || index > 255) {
    console_write("Error: colour_index = " + format_i(index, 10), true);
    status_fail(status, PG_BAD_ARGUMENT, POSITION);
    return;
  }
  PG_WORKSTATION_TABLE& t = pg_table();
  if (index == t.fill_colour) return;
  t.fill_colour = index;
  // In raster mode the index is also kept as the raster fill colour, and the drivers are not
  // called.
  if (t.raster_mode) {
    t.raster_fill_colour = index;
    return;
  }
  pg_dispatch_active(
      status, PG_BAD_VALUE, "Function PG_FILLCOLOUR V0.4 ",
      [&](int32_t& code) {
        if (pg_x11().fill_colour) pg_x11().fill_colour(index, code);
      },
      [&](int32_t& s) {
        const PG_COLOUR& c = entry(index);
        PG_PS_FILLCOLOUR(c.red, c.green, c.blue, s);
      });
}

void PG_TEXTCOLOUR(int32_t index, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_TEXTCOLOUR V0.3 ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (index < 0 || index > 255) {
    console_write("colour_index = " + format_i(index, 6), true);
    status_fail(status, PG_BAD_ARGUMENT, POSITION);
    return;
  }
  PG_WORKSTATION_TABLE& t = pg_table();
  if (index == t.text_colour) return;
  t.text_colour = index;
  pg_dispatch_active(
      status, PG_BAD_VALUE, "Function PG_X11_TEXTCOLOUR V0.3 ",
      [&](int32_t& code) {
        if (pg_x11().text_colour) pg_x11().text_colour(index, code);
      },
      [&](int32_t& s) {
        const PG_COLOUR& c = entry(index);
        PG_PS_TEXTCOLOUR(c.red, c.green, c.blue, s);
      });
}

void PG_TEXTFONT(int32_t font, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_TEXTFONT V0.2 ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (font < 1 || font > 2) {
    console_write("font_index = " + format_i(font, 6), true);
    status_fail(status, PG_BAD_ARGUMENT, POSITION);
    return;
  }
  PG_WORKSTATION_TABLE& t = pg_table();
  if (font == t.text_font) return;
  // The stored font also decides the PostScript widths in pg_text_room and pg_drawn_text_width, so
  // it must be set before text is measured.
  t.text_font = font;
  pg_dispatch_active(
      status, PG_BAD_VALUE, "Subroutine PG_X11_TEXTFONT V0.2 ",
      [&](int32_t& code) {
        if (pg_x11().text_font) pg_x11().text_font(font, code);
      },
      [&](int32_t& s) { PG_PS_TEXTFONT(font, s); });
}

void PG_TEXTHEIGHT(float height, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_TEXTHEIGHT V0.3 ";
  if (status_bad_on_entry(status, POSITION)) return;
  // Written as a negated test so that a NaN height is refused along with zero and negative ones.
  if (!(height > 0.0f)) {
    status_fail(status, PG_BAD_ATTRIBUTE, POSITION);
    return;
  }
  PG_WORKSTATION_TABLE& t = pg_table();
  // Converts the height from data units to page units. With a viewport from 0.1 to 0.9 and a data
  // window from 0 to 200, a height of 5 becomes 5 * 0.8 / 200 = 0.02.
  float page = height * (t.viewport.y_max - t.viewport.y_min) / (t.data_window.y_max - t.data_window.y_min);
  // Heights are held at 0.005 of page units or more: in the same example a height of 1 gives 0.004
  // and is raised to 0.005.
  if (page < 0.005f) page = 0.005f;
  // The page height is compared, not the argument, so the same height given after a change of
  // window or viewport is sent again. The stored value does not follow such a change until this is
  // called.
  if (page == t.text_height) return;
  t.text_height = page;
  pg_dispatch_active(
      status, PG_DRIVER_FAILED, "Subroutine PG_X11_TEXTHEIGHT V0.3 ",
      [&](int32_t& code) {
        if (pg_x11().text_height) pg_x11().text_height(page, code);
      },
      [&](int32_t& s) { PG_PS_TEXTHEIGHT(page, s); });
}

void PG_TEXTANGLE(float degrees, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_TEXTANGLE V0.3 ";
  if (status_bad_on_entry(status, POSITION)) return;
  PG_WORKSTATION_TABLE& t = pg_table();
  if (degrees == t.text_angle) return;
  t.text_angle = degrees;
  // The window driver takes radians and PostScript takes degrees, so 90 goes out as about 1.5708
  // to one and 90 to the other. The table keeps degrees.
  const float radians = degrees * 3.1415925f / 180.0f;
  pg_dispatch_active(
      status, PG_ANGLE_REFUSED, "Subroutine PG_X11_TEXTANGLE V0.3 ",
      [&](int32_t& code) {
        if (pg_x11().text_angle) pg_x11().text_angle(radians, code);
      },
      [&](int32_t& s) { PG_PS_TEXTANGLE(degrees, s); });
}

void PG_TEXTALIGNMENT(int32_t horizontal, int32_t vertical, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine  PG_TEXTALIGNMENT V0.3 ";
  if (status_bad_on_entry(status, POSITION)) return;
  PG_WORKSTATION_TABLE& t = pg_table();
  // Both alignments must match to skip the call; a change in either sends the pair.
  if (horizontal == t.text_h_align && vertical == t.text_v_align) return;
  t.text_h_align = horizontal;
  t.text_v_align = vertical;
  pg_dispatch_active(
      status, PG_DRIVER_FAILED, "Subroutine PG_X11_TEXTALIGNMENT V0.3 ",
      [&](int32_t& code) {
        if (pg_x11().text_alignment) pg_x11().text_alignment(horizontal, vertical, code);
      },
      [&](int32_t& s) { PG_PS_TEXTALIGNMENT(horizontal, vertical, s); });
}

void PG_INQ_TEXTFONT(int32_t& font, int32_t& status) {
  if (status_bad_on_entry(status, "Function PG_INQ_TEXTFONT V0.1 ")) return;
  // With a bad status or a closed library, font keeps the value the caller gave it.
  if (!pg_library_open("PG_INQ_TEXTFONT")) return;
  font = pg_table().text_font;
}

void PG_INQ_TEXTWIDTH(int32_t n, std::string_view text, float& width, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine PG_INQ_TEXTWIDTH V0.1 ")) return;
  if (!pg_library_open("PG_INQ_TEXTWIDTH")) return;
  // The count cannot reach beyond the text.
  int32_t count = n < 0 ? 0 : n;
  // A count of 10 for a text of 4 characters becomes 4, and a negative count has already become 0.
  if (static_cast<std::size_t>(count) > text.size()) count = static_cast<int32_t>(text.size());
  // Only the window driver is asked, so without its width function the answer is 0. The early
  // returns above leave width untouched.
  width = 0.0f;
  if (pg_x11().inq_textwidth) pg_x11().inq_textwidth(count, width, text);
}

namespace talvo {

namespace {

// Removes spaces only, not tabs, and gives an empty view for a blank text. The result points into
// the caller's characters, so it is valid only as long as they are.
std::string_view without_trailing_blanks(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return text.substr(0, n);
}

}  // namespace

void pg_text_room(std::string_view text, float page_height, float& width, float& cell, int32_t& status) {
  // The outputs are cleared before the status check, so the caller gets defined values even when
  // nothing can be measured.
  width = 0.0f;
  cell = 0.0f;
  if (status_bad_on_entry(status, "Function pg_text_room ")) return;
  const PG_WORKSTATION_TABLE& t = pg_table();
  if (t.open == 0) return;
  text = without_trailing_blanks(text);
  const PG_ACTIVE_KINDS kinds = pg_active_kinds();
  if (kinds.postscript) {
    width = ps_text_width_at(text, t.text_font, page_height);
    cell = page_height;
  }
  // The window is also measured when no workstation is active, so a layout can still be made then.
  if (kinds.window || !kinds.postscript) {
    float window_width = 0.0f;
    float window_cell = 0.0f;
    if (pg_x11().inq_text_room) {
      pg_x11().inq_text_room(page_height, text, window_width, window_cell);
    } else if (pg_x11().inq_textwidth) {
      // A driver that knows only its current font: the text as it draws it.
      pg_x11().inq_textwidth(static_cast<int32_t>(text.size()), window_width, text);
      window_cell = page_height;
    }
    // Width and cell are maximised separately and may come from different workstations. PostScript
    // at 0.30 wide and a window at 0.34 give 0.34.
    width = std::max(width, window_width);
    cell = std::max(cell, window_cell);
  }
}

float pg_drawn_text_width(std::string_view text, int32_t& status) {
  if (status_bad_on_entry(status, "Function pg_drawn_text_width ")) return 0.0f;
  const PG_WORKSTATION_TABLE& t = pg_table();
  if (t.open == 0) return 0.0f;
  text = without_trailing_blanks(text);
  const PG_ACTIVE_KINDS kinds = pg_active_kinds();
  // PostScript widths count only when it is active alone. With both active the window's width is
  // returned, whereas pg_text_room takes the larger of the two.
  if (kinds.postscript && !kinds.window) return ps_text_width(text, t.text_font);
  float width = 0.0f;
  // Without a window width function the result stays 0, so a caller should not divide by it
  // unchecked.
  if (pg_x11().inq_textwidth) pg_x11().inq_textwidth(static_cast<int32_t>(text.size()), width, text);
  return width;
}

}  // namespace talvo
