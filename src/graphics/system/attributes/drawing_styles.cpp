/*
 * Checks style values, translates colour codes into colour-table indices and hands both to the
 * low-level graphics. The style routines share one pattern: the checks come first, so a refused
 * call changes no low-level setting, and each colour goes through gs_colour_index. GS_BACKGROUND
 * uses the fill style to paint the whole page and puts the data window and viewport back
 * afterwards.
 */
#include "graphics/system/attributes/drawing_styles.h"

#include <cmath>
#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/graphs/shapes.h"

using namespace talvo;

namespace talvo {

int32_t gs_colour_index(int32_t colour) {
  const auto& indices = gs_store().colour_indices;
  // The style routines refuse only negative colours, so code 0 gets this far and is drawn as code
  // 1, as is a code above the last one.
  if (colour < 1 || colour > GS_NUM_COLOURS) colour = 1;
  return indices[static_cast<std::size_t>(colour - 1)];
}

}  // namespace talvo

void GS_LINESTYLE(int32_t type, float width, int32_t colour, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_LINESTYLE ";
  if (status_bad_on_entry(status, POSITION)) return;
  // The negated comparison refuses a NaN as well as 0 and negative widths.
  if (!(width > 0.0f)) return status_fail(status, GS_BASE + 21, POSITION);
  if (colour < 0) return status_fail(status, GS_BASE + 17, POSITION);
  PG_LINESTYLE(type, status);
  PG_LINEWIDTH(width, status);
  PG_LINECOLOUR(gs_colour_index(colour), status);
}

void GS_FILLSTYLE(int32_t type, int32_t colour, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_FILLSTYLE ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (type < 0 || type > 4 || colour < 0) {
    console_write("GS_FILLSTYLE: fill_style = " + format_i(type, 12) + " fill_colour = " + format_i(colour, 12), true);
    return status_fail(status, GS_BASE + 17, POSITION);
  }
  // Only the colour is passed on; the type is checked but has no influence on the fill.
  PG_FILLCOLOUR(gs_colour_index(colour), status);
}

void GS_MARKERSTYLE(int32_t type, float scale, int32_t colour, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_MARKERSTYLE ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!(scale > 0.0f)) return status_fail(status, GS_BASE + 21, POSITION);
  if (colour < 0) return status_fail(status, GS_BASE + 17, POSITION);
  PG_MARKERTYPE(type, status);
  PG_MARKERSCALE(scale, status);
  PG_MARKERCOLOUR(gs_colour_index(colour), status);
}

void GS_TEXTSTYLE(int32_t font, int32_t colour, float height, float, float, int32_t, int32_t horizontal,
                  int32_t vertical, float up_x, float up_y, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_TEXTSTYLE ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!(height > 0.0f)) {
    console_write("ERROR: GS_TEXTSTYLE: char_height = " + format_g(height, 14, 7), true);
    return status_fail(status, GS_BASE + 21, POSITION);
  }
  PG_TEXTFONT(font, status);
  PG_TEXTCOLOUR(gs_colour_index(colour), status);
  PG_TEXTHEIGHT(height, status);
  PG_TEXTALIGNMENT(horizontal, vertical, status);
  float angle = 0.0f;
  // The text angle is the direction of the up vector less a quarter turn, in degrees: up (0, 1)
  // gives 0, (-1, 0) gives 90 and (1, 0) gives -90. A zero vector has no direction and keeps angle
  // 0; without the test atan2 would return 0 and the text would be turned by -90.
  if (up_x != 0.0f || up_y != 0.0f) angle = (std::atan2(up_y, up_x) - 1.5707963f) * 180.0f / 3.1415925f;
  PG_TEXTANGLE(angle, status);
}

void GS_BACKGROUND(int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_BACKGROUND ";
  if (status_bad_on_entry(status, POSITION)) return;
  // With the graphics closed or the background fill off, the page is not even cleared.
  if (!PG_INQ_OPEN(status) || !gs_store().background_fill) return;
  PG_CLEAR(status);
  float x_extent = 0.0f;
  float y_extent = 0.0f;
  PG_INQ_MAXPC(GS_WINDOW_WORKSTATION, x_extent, y_extent, status);
  // The page is filled in page units. Brought through the data window in
  // force, its corners would go to data units and back in single precision:
  // a narrow range far from zero (a graph of -0.3249971 to -0.3249935) has no
  // room for that, and the page would end pixels short of the window's edges,
  // leaving the page before there.
  GS_REGION data{};
  GS_REGION view{};
  // The window and viewport in force must be read before they are replaced below, as the last two
  // calls put them back for the caller.
  PG_INQ_DATAWINDOW(data.x_min, data.y_min, data.x_max, data.y_max, status);
  PG_INQ_VIEWPORT(view.x_min, view.y_min, view.x_max, view.y_max, status);
  PG_DATAWINDOW(0.0f, 0.0f, 1.0f, 1.0f, status);
  PG_VIEWPORT(0.0f, 0.0f, 1.0f, 1.0f, status);
  // Set after the clear and just before the rectangle that uses it. The fill colour is not among
  // the settings put back below, so a caller that fills next sets its own.
  GS_FILLSTYLE(1, gs_store().background_colour, status);
  GS_RECTANGLE(GS_REGION{0.0f, 0.0f, x_extent, y_extent}, false, true, status);
  PG_DATAWINDOW(data.x_min, data.y_min, data.x_max, data.y_max, status);
  PG_VIEWPORT(view.x_min, view.y_min, view.x_max, view.y_max, status);
}
