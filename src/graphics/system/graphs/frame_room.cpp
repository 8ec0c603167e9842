#include "graphics/system/graphs/frame_room.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/attributes/enumeration_style.h"
#include "graphics/system/graphs/axes.h"
#include "graphics/system/graphs/axis_numbers.h"
#include "graphics/system/graphs/axis_ticks.h"
#include "graphics/system/graphs/graph_texts.h"
#include "graphics/system/graphs/graph_titles.h"
#include "graphics/system/graphs/linear_numbers.h"
#include "graphics/system/graphs/page_regions.h"

namespace talvo {

namespace {

// One sixtieth of a page unit: character height scale factors count in it.
constexpr float SIXTIETH = 0.0166667f;

// What the numbers of one direction take: the widest number and the
// tallest cell, how far the numbers reach beyond the low and the high end of
// the axis (page units, for a frame over `page`), and the width of the
// power-of-ten label when there is one.
struct NumbersRoom {
  float widest = 0.0f;
  float cell = 0.0f;
  float beyond_low = 0.0f;
  float beyond_high = 0.0f;
  bool factor = false;
  float factor_width = 0.0f;
};

NumbersRoom numbers_room(bool x_axis, bool linear, float lo, float hi, float page_lo, float page_hi,
                         int32_t& status) {
  NumbersRoom room;
  const GS_ENUM_STYLE style = gs_frame_enum_style(x_axis, status);
  if (status != STATUS_GOOD || !style.draw || !(style.height > 0.001f) || !(lo < hi)) return room;
  PG_TEXTFONT(style.font, status);
  const float page_height = style.height * SIXTIETH;
  GS_TICKS ticks;
  if (linear) ticks = gs_direction_ticks(x_axis, lo, hi, status);
  std::string factor;
  for (const GS_AXIS_TEXT& t : gs_axis_texts(linear, style, lo, hi, ticks, factor, status)) {
    const GS_TEXT_ROOM r = gs_text_room(t.text, page_height, status);
    room.widest = std::max(room.widest, r.width);
    room.cell = std::max(room.cell, r.cell);
    // Centred on its tick along the axis: half its width along an x axis,
    // half its cell along a y axis.
    const float half = 0.5f * (x_axis ? r.width : r.cell);
    const float at = page_lo + (t.at - lo) / (hi - lo) * (page_hi - page_lo);
    room.beyond_low = std::max(room.beyond_low, page_lo - (at - half));
    room.beyond_high = std::max(room.beyond_high, at + half - page_hi);
  }
  if (!factor.empty()) {
    room.factor = true;
    const GS_TEXT_ROOM r = gs_text_room(factor, page_height, status);
    room.factor_width = r.width;
    room.cell = std::max(room.cell, r.cell);
  }
  return room;
}

// The height scale of a label that is drawn, else 0.
float label_height(bool x_axis, std::string_view label, int32_t& font, int32_t& status) {
  bool draw = false;
  int32_t colour = 1;
  float height = 0.0f;
  float width = 1.0f;
  float spacing = 0.0f;
  if (x_axis)
    GS_INQ_XLABELSTYLE(draw, font, colour, height, width, spacing, status);
  else
    GS_INQ_YLABELSTYLE(draw, font, colour, height, width, spacing, status);
  const bool blank = trim_blanks(label).empty();
  return draw && !blank && height > 0.0f ? height : 0.0f;
}

}  // namespace

std::vector<GS_AXIS_TEXT> gs_axis_texts(bool linear, const GS_ENUM_STYLE& style, float lo, float hi,
                                        const GS_TICKS& ticks, std::string& factor, int32_t& status) {
  std::vector<GS_AXIS_TEXT> texts;
  if (linear) {
    GS_LINEAR_NUMBERS numbers;
    gs_axis_numbers(style, ticks.start, ticks.interval, ticks.number, numbers, status);
    if (numbers.factor_label) factor = gs_factor_label(numbers.scale, status);
    for (std::size_t i = 0; i < numbers.texts.size(); ++i)
      texts.push_back({numbers.texts[i], static_cast<float>(ticks.at(static_cast<int32_t>(i)))});
    return texts;
  }
  for (const GS_LOG_POSITION& p : gs_log_positions(lo, hi))
    if (status == STATUS_GOOD) texts.push_back({gs_power_of_ten_text(2, false, p.value, status), p.value});
  return texts;
}

GS_REGION gs_menu_strip_edges(const GS_REGION& page, float x_extent, float y_extent, int32_t& status) {
  GS_REGION edges{0.0f, 0.0f, x_extent, y_extent};
  GS_REGION menu{};
  GS_INQ_MENUREGION(menu.x_min, menu.y_min, menu.x_max, menu.y_max, status);
  if (status != STATUS_GOOD) return edges;
  // A strip counts when it runs the page's whole height at its right, or
  // its whole width at its foot.
  constexpr float SLACK = 0.001f;
  const bool right = menu.x_min >= page.x_max && menu.x_max >= x_extent - SLACK && menu.y_min <= SLACK &&
                     menu.y_max >= y_extent - SLACK;
  const bool foot = menu.y_max <= page.y_min && menu.y_min <= SLACK && menu.x_min <= SLACK &&
                    menu.x_max >= x_extent - SLACK;
  if (right) edges.x_max = menu.x_min;
  if (foot) edges.y_min = menu.y_max;
  return edges;
}

GS_FRAME_REACH gs_frame_reach(const GS_REGION& page, const GS_REGION& data, std::string_view x_label,
                              std::string_view y_label, int32_t& status, bool far_numbers) {
  GS_FRAME_REACH reach;
  if (status != STATUS_GOOD) return reach;
  float gaps[5] = {};
  GS_INQ_GRAPHLAYOUT(gaps[0], gaps[1], gaps[2], gaps[3], gaps[4], status);
  bool x_linear = true;
  bool y_linear = true;
  GS_INQ_AXESLOGLIN(x_linear, y_linear, status);
  const NumbersRoom x = numbers_room(true, x_linear, data.x_min, data.x_max, page.x_min, page.x_max, status);
  const NumbersRoom y = numbers_room(false, y_linear, data.y_min, data.y_max, page.y_min, page.y_max, status);
  if (status != STATUS_GOOD) return reach;

  // Left of the frame: the y numbers, right-aligned a gap from it, and the
  // y label beyond them (written upwards it takes its cell, else its
  // width); the y factor label starts 0.05 left of the frame; the first x
  // number may reach beyond it.
  float left = y.widest > 0.0f ? gaps[0] + y.widest : 0.0f;
  int32_t font = 1;
  const float y_label_scale = label_height(false, y_label, font, status);
  if (y_label_scale > 0.0f) {
    PG_TEXTFONT(font, status);
    int32_t orientation = 1;
    GS_INQ_YLABELORIENTATION(orientation, status);
    const GS_TEXT_ROOM label = gs_text_room(trim_blanks(y_label), 0.0166667f * y_label_scale, status);
    left = gs_y_label_offset(left, y_label_scale, status) + (orientation == 1 ? label.cell : label.width);
  }
  if (y.factor) left = std::max(left, 0.05f);
  left = std::max(left, x.beyond_low);

  // Right of the frame: the last x number, the x factor label from 0.01
  // beyond the frame or half a character beyond that number; the y
  // numbers again where the style numbers both sides.
  int32_t x_style = 1;
  int32_t y_style = 1;
  if (far_numbers) GS_INQ_AXESSTYLE(x_style, y_style, status);
  float right = x.beyond_high;
  if (x.factor) right = std::max(right, std::max(0.01f, x.beyond_high + 0.5f * x.cell) + x.factor_width);
  if (y_style == 0 && y.widest > 0.0f) right = std::max(right, gaps[0] + y.widest);

  // Below the frame: the x numbers a gap under it, the x label's cell under
  // them; the x factor label's baseline 0.05 under it; the lowest y
  // number.
  float below = x.cell > 0.0f ? gaps[1] + x.cell : 0.0f;
  const float x_label_scale = label_height(true, x_label, font, status);
  if (x_label_scale > 0.0f) {
    PG_TEXTFONT(font, status);
    const float cell = gs_label_cell(trim_blanks(x_label), x_label_scale, status);
    below = gs_x_label_offset(below, trim_blanks(x_label), x_label_scale, status) + 0.5f * cell;
  }
  if (x.factor) below = std::max(below, 0.05f + 0.5f * x.cell);
  below = std::max(below, y.beyond_low);

  // Above the frame: the y factor label from 0.01 over it or half a
  // character over the highest y number, that number.
  float above = y.beyond_high;
  if (y.factor) above = std::max(above, std::max(0.01f, y.beyond_high + 0.5f * y.cell) + y.cell);
  if (x_style == 0 && x.cell > 0.0f) above = std::max(above, gaps[1] + x.cell);
  if (status == STATUS_GOOD) reach = {left, right, below, above};
  return reach;
}

GS_REGION gs_frame_room(const GS_REGION& page, const GS_REGION& data, std::string_view x_label,
                        std::string_view y_label, int32_t& status, bool far_numbers) {
  if (status != STATUS_GOOD) return page;
  float x_extent = 0.7071f;
  float y_extent = 1.0f;
  pg_kept_page_extent(x_extent, y_extent, status);
  const GS_FRAME_REACH reach = gs_frame_reach(page, data, x_label, y_label, status, far_numbers);
  if (status != STATUS_GOOD) return page;

  // The menu strip along the right or the bottom of the page is an edge
  // too, for a page clear of it.
  const GS_REGION strip = gs_menu_strip_edges(page, x_extent, y_extent, status);
  GS_REGION room = page;
  room.x_min = std::max(page.x_min, GS_PAGE_EDGE_ROOM + reach.left);
  room.x_max = std::min(page.x_max, strip.x_max - GS_PAGE_EDGE_ROOM - reach.right);
  room.y_min = std::max(page.y_min, strip.y_min + GS_PAGE_EDGE_ROOM + reach.below);
  room.y_max = std::min(page.y_max, y_extent - GS_PAGE_EDGE_ROOM - reach.above);
  // A page too small for its texts keeps its frame: a graph squeezed to a
  // strip could not be read either.
  return gs_unsqueezed(room, page, 0.25f);
}

GS_REGION gs_unsqueezed(const GS_REGION& room, const GS_REGION& page, float share) {
  GS_REGION kept = room;
  if (room.x_max - room.x_min < share * (page.x_max - page.x_min)) {
    kept.x_min = page.x_min;
    kept.x_max = page.x_max;
  }
  if (room.y_max - room.y_min < share * (page.y_max - page.y_min)) {
    kept.y_min = page.y_min;
    kept.y_max = page.y_max;
  }
  return kept;
}

}  // namespace talvo
