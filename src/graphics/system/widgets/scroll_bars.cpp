/*
 * Draws a bar of six buttons, records its rectangles in the shared store, and turns page positions
 * and window events back into button codes 1 to 6. Drawing must come first, because the click test
 * reads only that record. Each new bar overwrites it, so when two bars are on the page only the
 * one drawn later can be tested. The waiting loop passes each click through the click test and
 * decides by its mode what else ends the wait.
 */
#include "graphics/system/widgets/scroll_bars.h"

#include <algorithm>

#include "dialogue/status.h"
#include "graphics/system/attributes/argument_checks.h"
#include "graphics/system/widgets/buttons.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/input/input_protocol.h"
#include "graphics/system/graphs/shapes.h"

using namespace talvo;

namespace {

// Draws the symbols of a vertical bar's button; a horizontal bar draws
// them turned a quarter, with the two axes exchanged. Offsets are given
// along the bar (a) and across it (b).
struct SymbolFrame {
  float cx, cy;
  bool vertical;
  void triangle(float a1, float b1, float a2, float b2, float a3, float b3, int32_t& status) const {
    GS_TRIANGLE(x(a1, b1), y(a1, b1), x(a2, b2), y(a2, b2), x(a3, b3), y(a3, b3), false, true, status);
  }
  void bar(float a1, float b1, float a2, float b2, int32_t& status) const {
    const float xs[2] = {x(a1, b1), x(a2, b2)};
    const float ys[2] = {y(a1, b1), y(a2, b2)};
    GS_RECTANGLE(GS_REGION{std::min(xs[0], xs[1]), std::min(ys[0], ys[1]), std::max(xs[0], xs[1]),
                           std::max(ys[0], ys[1])},
                 false, true, status);
  }
  // With the centre at (10, 20), the offset a = 3, b = 1 lands on (11, 23) in a vertical bar and
  // on (13, 21) in a horizontal one.
  float x(float a, float b) const { return vertical ? cx + b : cx + a; }
  float y(float a, float b) const { return vertical ? cy + a : cy + b; }
};

void draw_symbol(int32_t code, float cx, float cy, float s, bool vertical, int32_t& status) {
  // The end symbols are a triangle plus a bar and reach from -2s to s (code 1) or from -s to 2s
  // (code 6), so half of s is added or taken off to centre them in the button.
  if (code == 1) (vertical ? cy : cx) += s / 2.0f;
  if (code == 6) (vertical ? cy : cx) -= s / 2.0f;
  const SymbolFrame f{cx, cy, vertical};
  switch (code) {
    case 1:
      f.triangle(-s, 0.0f, s, -s, s, s, status);
      f.bar(-2.0f * s, -s, -s, s, status);
      break;
    case 2:
      f.triangle(-2.0f * s, 0.0f, 0.0f, -s, 0.0f, s, status);
      f.triangle(0.0f, 0.0f, 2.0f * s, -s, 2.0f * s, s, status);
      break;
    case 3:
      f.triangle(-s, 0.0f, s, -s, s, s, status);
      break;
    case 4:
      f.triangle(s, 0.0f, -s, -s, -s, s, status);
      break;
    case 5:
      f.triangle(2.0f * s, 0.0f, 0.0f, -s, 0.0f, s, status);
      f.triangle(0.0f, 0.0f, -2.0f * s, -s, -2.0f * s, s, status);
      break;
    default:
      f.triangle(s, 0.0f, -s, -s, -s, s, status);
      f.bar(s, -s, 2.0f * s, s, status);
      break;
  }
}

}  // namespace

void GS_SCROLLBAR(const GS_REGION& region, bool vertical, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_SCROLLBAR ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!gs_rectangle_ok(region, POSITION, status)) return;
  GS_SCROLL_BAR_TABLE& table = gs_store().scroll_bar;
  table.region = region;
  table.count = 6;
  const float w = region.x_max - region.x_min;
  const float h = region.y_max - region.y_min;
  const float along = vertical ? h : w;
  const float across = vertical ? w : h;
  const float g = along / 150.0f;
  const float l = (along + g) / 6.0f;
  // Six buttons and five gaps of g fill the length exactly: for 150, g is 1 and l is 25.17, so
  // button 1 ends at 24.17 and button 6 at 150. The longest symbols measure 4s along the bar and
  // 2s across it, hence the two limits on s.
  const float s = std::min((across - 2.0f * g) / 2.0f, (l - 4.0f * g) / 4.0f);
  for (int32_t k = 1; k <= 6; ++k) {
    GS_REGION b = region;
    if (vertical) {
      b.y_min = region.y_min + static_cast<float>(k - 1) * l;
      b.y_max = region.y_min - g + static_cast<float>(k) * l;
    } else {
      b.x_min = region.x_min + static_cast<float>(k - 1) * l;
      b.x_max = region.x_min - g + static_cast<float>(k) * l;
    }
    table.buttons[static_cast<std::size_t>(k - 1)] = b;
    GS_FILLSTYLE(1, 6, status);
    GS_BUTTON(b, g, status);
    GS_FILLSTYLE(1, 5, status);
    draw_symbol(k, (b.x_min + b.x_max - g) / 2.0f, (b.y_min + b.y_max - g) / 2.0f, s, vertical, status);
  }
}

void GS_CAL_SCROLLBAR(float x, float y, bool& in_region, int32_t& code, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_CAL_SCROLLBAR ")) return;
  const GS_SCROLL_BAR_TABLE& table = gs_store().scroll_bar;
  in_region = gs_inside(table.region, x, y);
  code = 0;
  if (!in_region) return;
  // A position in a gap between two buttons matches none of them and leaves code 0 although
  // in_region is true.
  for (int32_t k = 0; k < table.count && k < 10; ++k) {
    if (gs_inside(table.buttons[static_cast<std::size_t>(k)], x, y)) {
      code = k + 1;
      return;
    }
  }
}

void GS_INP_SCROLLBAR(int32_t mode, int32_t& type, int32_t& code, float& x, float& y, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_INP_SCROLLBAR ";
  if (status_bad_on_entry(status, POSITION)) return;
  for (;;) {
    int32_t event = -1;
    if (!gs_next_event(1, event, x, y, POSITION, status)) return;
    if (event == 0) {
      bool in_region = false;
      GS_CAL_SCROLLBAR(x, y, in_region, code, status);
      if (code >= 1) {
        type = 3;
        return;
      }
      // In modes 0 and 1 a click that hits no button is dropped and the loop reads the next event.
      // A repaint ends the wait in modes 1 and 2.
      if (mode == 2) {
        type = 0;
        return;
      }
    } else if (event == 1 && mode > 0) {
      type = 2;
      code = 0;
      return;
    }
  }
}
