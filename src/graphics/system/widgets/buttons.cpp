/*
 * Draws buttons with a bevelled edge and finds which menu box lies under a position. The sign of
 * the depth chooses between the raised and the pressed look, and the text button draws the plain
 * one first and then writes on its face. The menu search works in page coordinates, so it converts
 * the position before testing it.
 */
#include "graphics/system/widgets/buttons.h"

#include <cmath>

#include "dialogue/status.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/attributes/argument_checks.h"
#include "graphics/system/graphs/shapes.h"

using namespace talvo;

void GS_BUTTON(const GS_REGION& r, float depth, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_BUTTON ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!gs_rectangle_ok(r, POSITION, status)) return;
  // The size of the cut corners is the same for both looks; the sign matters further down.
  const float d = std::fabs(depth);
  // The body with its top-left and bottom-right corners cut.
  const float x[7] = {r.x_min, r.x_min, r.x_min + d, r.x_max, r.x_max, r.x_max - d, r.x_min};
  // The seventh point repeats the first to close the outline, while the fill takes six. A button
  // of 10 by 4 with depth 1 is cut from (0,3) to (1,4) and from (10,1) to (9,0).
  const float y[7] = {r.y_min, r.y_max - d, r.y_max, r.y_max, r.y_min + d, r.y_min, r.y_min};
  PG_FILLAREA(6, x, y, status);
  PG_POLYLINE(7, x, y, status);
  if (depth > 0.0f) {
    const float bx[3] = {r.x_min, r.x_max - depth, r.x_max - depth};
    const float by[3] = {r.y_max - depth, r.y_max - depth, r.y_min};
    PG_POLYLINE(3, bx, by, status);
    GS_LINE(r.x_max - depth, r.y_max - depth, r.x_max, r.y_max, status);
  } else {
    const float e = -depth;
    const float bx[3] = {r.x_min + e, r.x_min + e, r.x_max};
    const float by[3] = {r.y_max, r.y_min + e, r.y_min + e};
    PG_POLYLINE(3, bx, by, status);
    GS_LINE(r.x_min, r.y_min, r.x_min + e, r.y_min + e, status);
  }
}

void GS_STRINGBUTTON(const GS_REGION& r, float depth, std::string_view text, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_STRINGBUTTON ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!gs_rectangle_ok(r, POSITION, status)) return;
  GS_BUTTON(r, depth, status);
  // For x from 0 to 10, depth 1 centres the text at 4.5 and depth -1 at 5.5.
  PG_TEXT((r.x_min + r.x_max - depth) / 2.0f, (r.y_min + r.y_max - depth) / 2.0f, text, status);
}

void GS_CAL_MENUCHOICE(float x, float y, bool& in_region, int32_t& box, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_CAL_MENUCHOICE ")) return;
  const float px = PG_WC2PC(true, x, status);
  const float py = PG_WC2PC(false, y, status);
  const GS_MENU_BOXES& table = gs_store().menu_boxes;
  in_region = gs_inside(table.region, px, py);
  box = 0;
  if (!in_region) return;
  for (int32_t k = 0; k < table.count && k < GS_MAX_MENU_BOXES; ++k) {
    if (gs_inside(table.boxes[static_cast<std::size_t>(k)], px, py)) {
      box = k + 1;
      return;
    }
  }
}
