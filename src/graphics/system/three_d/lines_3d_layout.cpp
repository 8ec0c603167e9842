#include "graphics/system/three_d/lines_3d_layout.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/attributes/enumeration_style.h"
#include "graphics/system/graphs/axis_numbers.h"
#include "graphics/system/graphs/axis_ticks.h"
#include "graphics/system/graphs/frame_room.h"
#include "graphics/system/graphs/graph_texts.h"
#include "graphics/system/graphs/linear_numbers.h"

namespace talvo {

namespace {

constexpr float SIXTIETH = 0.0166667f;

// The frame of the front row in a view.
GS_REGION frame_in(const GS_REGION& view, const GS_LINES_3D_SPAN& span) {
  const float fx = (span.x_end - span.x_start) / (span.x_right - span.x_start);
  const float fy = (span.z_max - span.z_min) / (span.z_max + span.rise - span.z_min);
  return {view.x_min, view.y_min, view.x_min + fx * (view.x_max - view.x_min),
          view.y_min + fy * (view.y_max - view.y_min)};
}

// The texts of the row axis: its numbers with where they stand along it
// (0 at the frame's corner, 1 at the plot's side), its label.
struct RowAxisTexts {
  std::vector<std::pair<GS_TEXT_ROOM, float>> numbers;
  float gap = 0.0f;  // from the axis to the numbers' start, across it
  GS_TEXT_ROOM label;
  float label_gap = 0.0f;
};

RowAxisTexts row_axis_texts(const GS_LINES_3D_SPAN& span, std::string_view label, int32_t& status) {
  RowAxisTexts texts;
  float y_numbers = 0.0f;
  float x_numbers = 0.0f;
  float x_label = 0.0f;
  float title = 0.0f;
  GS_INQ_GRAPHLAYOUT(y_numbers, x_numbers, texts.label_gap, x_label, title, status);
  const GS_AXES_STYLE axes = gs_axes_style(true, status);
  texts.gap = (y_numbers + axes.large_tick) / 1.41f;
  const GS_ENUM_STYLE style = gs_enum_style(false, status);
  if (status != STATUS_GOOD || !(span.rows_start < span.rows_end)) return texts;
  if (style.draw && style.height > 0.001f) {
    float t0 = 0.0f;
    float dt = 0.0f;
    int32_t n = 0;
    GS_CAL_TICKS(span.rows_start, span.rows_end, t0, dt, n, status);
    GS_LINEAR_NUMBERS numbers;
    gs_linear_numbers(false, t0, dt, n, numbers, status);
    PG_TEXTFONT(style.font, status);
    for (int32_t i = 0; i < n && status == STATUS_GOOD; ++i) {
      const std::string& text = numbers.texts[static_cast<std::size_t>(i)];
      if (text.empty()) continue;
      const float at = (t0 + static_cast<float>(i) * dt - span.rows_start) / (span.rows_end - span.rows_start);
      texts.numbers.emplace_back(gs_text_room(text, style.height * SIXTIETH, status), at);
    }
  }
  const GS_TEXT_STYLE label_style = gs_text_style(GS_TEXT_KIND::y_label, status);
  const std::string_view text = trim_blanks(label);
  if (label_style.draw && !text.empty() && status == STATUS_GOOD) {
    PG_TEXTFONT(label_style.font, status);
    texts.label = gs_text_room(text, label_style.height * SIXTIETH, status);
  }
  return texts;
}

// How far the texts of the row axis reach right of and below the view.
struct Reach {
  float right = 0.0f;
  float below = 0.0f;
};

Reach row_axis_reach(const GS_REGION& view, const GS_LINES_3D_SPAN& span, const RowAxisTexts& texts) {
  const GS_REGION frame = frame_in(view, span);
  const float ax = frame.x_max;
  const float ay = view.y_min;
  const float bx = view.x_max;
  const float by = view.y_min + span.rise / (span.z_max + span.rise - span.z_min) * (view.y_max - view.y_min);
  const float length = std::hypot(bx - ax, by - ay);
  Reach reach;
  if (!(length > 0.0f)) return reach;
  const float ux = (bx - ax) / length;
  const float uy = (by - ay) / length;
  float right = view.x_max;
  float low = view.y_min;
  // The numbers start a gap right of the axis, seen along it, written
  // level and centred in height on their place.
  for (const auto& [room, at] : texts.numbers) {
    const float x = ax + at * (bx - ax) + texts.gap * uy;
    const float y = ay + at * (by - ay) - texts.gap * ux;
    right = std::max(right, x + room.width);
    low = std::min(low, y - 0.5f * room.cell);
  }
  // The label is written along the axis, centred on its middle, its cell
  // beyond the label gap.
  if (texts.label.width > 0.0f) {
    const float mx = 0.5f * (ax + bx) + texts.label_gap * uy;
    const float my = 0.5f * (ay + by) - texts.label_gap * ux;
    right = std::max(right, mx + 0.5f * texts.label.width * ux + texts.label.cell * uy);
    low = std::min(low, my - 0.5f * texts.label.width * uy - texts.label.cell * ux);
  }
  reach.right = right - view.x_max;
  reach.below = view.y_min - low;
  return reach;
}

}  // namespace

GS_LINES_3D_PLACE gs_lines_3d_place(const GS_REGION& page, const GS_LINES_3D_SPAN& span, std::string_view x_label,
                                    std::string_view z_label, std::string_view rows_label, int32_t& status) {
  GS_LINES_3D_PLACE place{page, frame_in(page, span)};
  if (status != STATUS_GOOD || !(span.x_start < span.x_end) || !(span.x_end < span.x_right) ||
      !(span.z_min < span.z_max))
    return place;
  float x_extent = 0.7071f;
  float y_extent = 1.0f;
  pg_kept_page_extent(x_extent, y_extent, status);
  const GS_REGION edges = gs_menu_strip_edges(page, x_extent, y_extent, status);
  // The frame's numbers and labels move the plot's left side and foot in;
  // its right and top axes carry no numbers.
  const GS_REGION frame = gs_frame_room(place.frame, {span.x_start, span.z_min, span.x_end, span.z_max}, x_label,
                                        z_label, status, false);
  GS_REGION view = page;
  view.x_min = frame.x_min;
  view.y_min = frame.y_min;
  // The row axis' numbers and label move its right side in and its foot up;
  // the axis turns as the view changes, so a few rounds settle it.
  const RowAxisTexts texts = row_axis_texts(span, rows_label, status);
  if (status != STATUS_GOOD) return place;
  for (int round = 0; round < 3; ++round) {
    const Reach reach = row_axis_reach(view, span, texts);
    view.x_max = std::min(view.x_max, edges.x_max - GS_PAGE_EDGE_ROOM - reach.right);
    view.y_min = std::max(view.y_min, edges.y_min + GS_PAGE_EDGE_ROOM + reach.below);
  }
  // A page too small for its texts keeps its plot.
  place.view = gs_unsqueezed(view, page, 0.5f);
  place.frame = frame_in(place.view, span);
  return place;
}

}  // namespace talvo
