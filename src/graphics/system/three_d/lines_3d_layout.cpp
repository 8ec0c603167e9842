#include "graphics/system/three_d/lines_3d_layout.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/attributes/enumeration_style.h"
#include "graphics/system/graphs/axis_numbers.h"
#include "graphics/system/graphs/axis_ticks.h"
#include "graphics/system/graphs/data_region.h"
#include "graphics/system/graphs/frame_room.h"
#include "graphics/system/graphs/graph_texts.h"
#include "graphics/system/graphs/linear_numbers.h"
#include "graphics/system/three_d/lines_3d_ticks.h"

namespace talvo {

namespace {

constexpr float SIXTIETH = 0.0166667f;
// How far left of a frame the graph axes start the power-of-ten label of
// its left axis's numbers.
constexpr float GS_Y_FACTOR_LEFT = 0.05f;

// The frame of the front row in a view.
GS_REGION frame_in(const GS_REGION& view, const GS_LINES_3D_SPAN& span) {
  const float fx = (span.x_end - span.x_start) / (span.x_right - span.x_start);
  const float fy = (span.z_max - span.z_min) / (span.z_max + span.rise - span.z_min);
  return {view.x_min, view.y_min, view.x_min + fx * (view.x_max - view.x_min),
          view.y_min + fy * (view.y_max - view.y_min)};
}

// The large ticks of the frame's bottom (x_axis) or left axis over lo to
// hi, drawn from page_lo to page_hi along it: where they are automatic on a
// linear axis evenly spaced wide enough apart for their numbers (true),
// else those set.
bool frame_axis_ticks(bool x_axis, float lo, float hi, float page_lo, float page_hi, GS_TICKS& ticks,
                      int32_t& status) {
  bool x_linear = true;
  bool y_linear = true;
  GS_INQ_AXESLOGLIN(x_linear, y_linear, status);
  bool automatic = false;
  float start = 0.0f;
  float interval = 1.0f;
  if (x_axis)
    GS_INQ_XLTICKS(automatic, start, interval, ticks.number, status);
  else
    GS_INQ_YLTICKS(automatic, start, interval, ticks.number, status);
  // Set ticks are data values; the frame may run in units of them.
  ticks.start = start / gs_frame_unit(x_axis);
  ticks.interval = interval / gs_frame_unit(x_axis);
  if (!automatic || !(x_axis ? x_linear : y_linear) || status != STATUS_GOOD) return false;
  ticks = gs_spaced_ticks(
      lo, hi, [&](const GS_TICKS& t) { return gs_frame_numbers_crowd(x_axis, t, lo, hi, page_lo, page_hi, status); },
      status);
  return true;
}

// The texts under the frame that the row axis' numbers keep clear of: the
// numbers of a linear x axis with those ticks and their power-of-ten label.
std::vector<GS_REGION> under_frame(const GS_REGION& frame, const GS_LINES_3D_SPAN& span, const GS_TICKS& ticks,
                                     int32_t& status) {
  bool x_linear = true;
  bool y_linear = true;
  GS_INQ_AXESLOGLIN(x_linear, y_linear, status);
  if (!x_linear) return {};
  return gs_frame_x_number_boxes(frame, span.x_start, span.x_end, ticks, status);
}

// The row axis of a view: from the frame's lower right corner to the
// plot's right side at the height the rows rise by.
GS_SLANTED_AXIS row_axis_in(const GS_REGION& view, const GS_LINES_3D_SPAN& span, int32_t& status) {
  const GS_REGION frame = frame_in(view, span);
  const float by = view.y_min + span.rise / (span.z_max + span.rise - span.z_min) * (view.y_max - view.y_min);
  GS_TICKS x_ticks;
  frame_axis_ticks(true, span.x_start, span.x_end, frame.x_min, frame.x_max, x_ticks, status);
  return {frame.x_max, view.y_min, view.x_max, by, span.rows_start, span.rows_end, false, false, true,
          under_frame(frame, span, x_ticks, status)};
}

// How far the texts of the row axis reach right of and below the view.
struct Reach {
  float right = 0.0f;
  float below = 0.0f;
};

Reach row_axis_reach(const GS_REGION& view, const GS_LINES_3D_SPAN& span, std::string_view label,
                     int32_t& status) {
  const GS_SLANTED_AXIS axis = row_axis_in(view, span, status);
  Reach reach;
  const float length = std::hypot(axis.bx - axis.ax, axis.by - axis.ay);
  if (!(length > 0.0f) || !(span.rows_start < span.rows_end)) return reach;
  const GS_SLANTED_AXIS_TEXTS texts = gs_slanted_axis_texts(axis, label, status);
  const float ux = (axis.bx - axis.ax) / length;
  const float uy = (axis.by - axis.ay) / length;
  float right = view.x_max;
  float low = view.y_min;
  for (std::size_t i = 0; i < texts.texts.size(); ++i) {
    if (texts.texts[i].find_first_not_of(' ') == std::string::npos) continue;
    const GS_REGION box = gs_slanted_number_box(axis, texts, i);
    right = std::max(right, box.x_max);
    low = std::min(low, box.y_min);
  }
  // The label is written along the axis, centred on its middle, its cell
  // beyond the label gap.
  if (texts.label.width > 0.0f) {
    const float mx = 0.5f * (axis.ax + axis.bx) + texts.label_gap * uy;
    const float my = 0.5f * (axis.ay + axis.by) - texts.label_gap * ux;
    right = std::max(right, mx + 0.5f * texts.label.width * ux + texts.label.cell * uy);
    low = std::min(low, my - 0.5f * texts.label.width * uy - texts.label.cell * ux);
  }
  reach.right = right - view.x_max;
  reach.below = view.y_min - low;
  return reach;
}

// What the intensity numbers of the frame's left axis take: the gap to
// them, how far they reach left of the frame, and the width of their
// power-of-ten label (0 without one).
struct ZNumbers {
  float gap = 0.0f;
  float reach = 0.0f;
  float factor_width = 0.0f;
};

ZNumbers z_numbers(const GS_TICKS& ticks, int32_t& status) {
  ZNumbers z;
  float gaps[5] = {};
  GS_INQ_GRAPHLAYOUT(gaps[0], gaps[1], gaps[2], gaps[3], gaps[4], status);
  z.gap = gaps[0];
  bool x_linear = true;
  bool y_linear = true;
  GS_INQ_AXESLOGLIN(x_linear, y_linear, status);
  const GS_ENUM_STYLE style = gs_frame_enum_style(false, status);
  if (status != STATUS_GOOD || !y_linear || !style.draw || !(style.height > 0.001f)) return z;
  PG_TEXTFONT(style.font, status);
  GS_LINEAR_NUMBERS numbers;
  gs_axis_numbers(style, ticks.start, ticks.interval, ticks.number, numbers, status);
  for (const std::string& text : numbers.texts)
    if (text.find_first_not_of(' ') != std::string::npos)
      z.reach = std::max(z.reach, z.gap + gs_text_room(text, style.height * SIXTIETH, status).width);
  if (numbers.factor_label)
    z.factor_width = gs_text_room(gs_factor_label(numbers.scale, status), style.height * SIXTIETH, status).width;
  return z;
}

// The large ticks of the frame's bottom and left axes where they are
// automatic: evenly spaced, wide enough apart for their numbers on the
// frame as placed; the power-of-ten label of the left axis's numbers moved
// left of the frame.
void frame_ticks(const GS_LINES_3D_SPAN& span, GS_LINES_3D_PLACE& place, int32_t& status) {
  const GS_REGION& f = place.frame;
  place.x_spaced = frame_axis_ticks(true, span.x_start, span.x_end, f.x_min, f.x_max, place.x_ticks, status);
  place.z_spaced = frame_axis_ticks(false, span.z_min, span.z_max, f.y_min, f.y_max, place.z_ticks, status);
  const ZNumbers z = z_numbers(place.z_ticks, status);
  if (z.factor_width > 0.0f) {
    // On a page too small to make room for it, no further than the page's
    // edge.
    place.z_factor_shift = std::clamp(z.factor_width + z.gap - GS_Y_FACTOR_LEFT, 0.0f,
                                      std::max(0.0f, f.x_min - GS_Y_FACTOR_LEFT - 2.0f * GS_PAGE_EDGE_ROOM));
    place.z_numbers_reach = z.reach;
  }
  place.under_frame = under_frame(f, span, place.x_ticks, status);
}

}  // namespace

double gs_lines_3d_unit(float zmin, float zmax) {
  // The rows rise half the range over zmax; the page round the plot takes
  // as much again on each side.
  return gs_page_unit(zmin, zmax, 1.5, 2.0);
}

GS_LINES_3D_PLACE gs_lines_3d_place(const GS_REGION& page, const GS_LINES_3D_SPAN& span, std::string_view x_label,
                                    std::string_view z_label, std::string_view rows_label, int32_t& status) {
  GS_LINES_3D_PLACE place;
  place.view = page;
  place.frame = frame_in(page, span);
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
  // A power-of-ten label of the intensity numbers stands wholly left of the
  // frame, clear of the rows that rise above it.
  GS_TICKS z_ticks;
  frame_axis_ticks(false, span.z_min, span.z_max, frame.y_min, frame.y_max, z_ticks, status);
  const ZNumbers z = z_numbers(z_ticks, status);
  if (z.factor_width > 0.0f) view.x_min = std::max(view.x_min, GS_PAGE_EDGE_ROOM + z.factor_width + z.gap);
  // The row axis' numbers and label move its right side in and its foot up;
  // the axis turns as the view changes, so a few rounds settle it.
  for (int round = 0; round < 3 && status == STATUS_GOOD; ++round) {
    const Reach reach = row_axis_reach(view, span, rows_label, status);
    view.x_max = std::min(view.x_max, edges.x_max - GS_PAGE_EDGE_ROOM - reach.right);
    view.y_min = std::max(view.y_min, edges.y_min + GS_PAGE_EDGE_ROOM + reach.below);
  }
  // A page too small for its texts keeps its plot.
  place.view = gs_unsqueezed(view, page, 0.5f);
  place.frame = frame_in(place.view, span);
  frame_ticks(span, place, status);
  return place;
}

}  // namespace talvo
