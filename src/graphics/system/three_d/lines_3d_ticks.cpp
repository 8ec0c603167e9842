#include "graphics/system/three_d/lines_3d_ticks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/attributes/enumeration_style.h"
#include "graphics/system/graphs/axis_ticks.h"
#include "graphics/system/graphs/graph_texts.h"
#include "graphics/system/graphs/linear_numbers.h"
#include "graphics/system/three_d/slanted_label.h"

namespace talvo {

namespace {

constexpr float TICKS_SIXTIETH = 0.0166667f;

bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// The unit vector along the axis and the one across it towards the
// numbers' side.
struct AxisFrame {
  float ux = 1.0f, uy = 0.0f;  // along
  float nx = 0.0f, ny = -1.0f;  // across, towards the numbers
};

AxisFrame axis_frame(const GS_SLANTED_AXIS& axis) {
  AxisFrame f;
  const float length = std::hypot(axis.bx - axis.ax, axis.by - axis.ay);
  if (!(length > 0.0f)) return f;
  f.ux = (axis.bx - axis.ax) / length;
  f.uy = (axis.by - axis.ay) / length;
  const float side = axis.numbers_left ? -1.0f : 1.0f;
  f.nx = side * f.uy;
  f.ny = -side * f.ux;
  return f;
}

// The numbers of the ticks in the Y-axis enumeration style, with their
// rooms in its font; how far across the axis they stand, so that no corner
// of any comes nearer to it than `clear`; those at the ends that would come
// near a text the axis keeps clear of left out. True where one between
// would come near such a text: the numbers left would not step evenly, so
// the ticks are spaced wider (a number between is left out when they
// cannot be).
bool number_texts(const GS_SLANTED_AXIS& axis, const GS_ENUM_STYLE& style, float clear,
                  GS_SLANTED_AXIS_TEXTS& texts, int32_t& status) {
  GS_LINEAR_NUMBERS numbers;
  gs_linear_numbers(false, texts.ticks.start, texts.ticks.interval, texts.ticks.number, numbers, status);
  texts.texts = numbers.texts;
  texts.rooms.assign(texts.texts.size(), GS_TEXT_ROOM{});
  const AxisFrame f = axis_frame(axis);
  const float along = axis.numbers_left ? -1.0f : 1.0f;
  texts.numbers_gap = clear;
  for (std::size_t i = 0; i < texts.texts.size() && status == STATUS_GOOD; ++i) {
    if (blank(texts.texts[i])) continue;
    const GS_TEXT_ROOM room = gs_text_room(texts.texts[i], style.height * TICKS_SIXTIETH, status);
    texts.rooms[i] = room;
    for (const float x : {0.0f, along * room.width})
      for (const float y : {-0.5f * room.cell, 0.5f * room.cell})
        texts.numbers_gap = std::max(texts.numbers_gap, clear - (x * f.nx + y * f.ny));
  }
  std::vector<bool> meets(texts.texts.size(), false);
  for (std::size_t i = 0; i < texts.texts.size(); ++i) {
    if (blank(texts.texts[i])) continue;
    const GS_REGION box = gs_slanted_number_box(axis, texts, i);
    const float gap = 0.5f * texts.rooms[i].cell;
    for (const GS_REGION& b : axis.keep_clear)
      if (box.near(b, gap)) meets[i] = true;
  }
  std::size_t low = 0;
  std::size_t high = meets.size();
  while (low < high && meets[low]) texts.texts[low++].clear();
  while (high > low && meets[high - 1]) texts.texts[--high].clear();
  bool between = false;
  for (std::size_t i = low; i < high; ++i)
    if (meets[i]) {
      texts.texts[i].clear();
      between = true;
    }
  return between;
}

// Whether a number's box comes within half a character of one before it.
bool slanted_numbers_crowd(const GS_SLANTED_AXIS& axis, const GS_SLANTED_AXIS_TEXTS& texts) {
  std::vector<GS_REGION> written;
  for (std::size_t i = 0; i < texts.texts.size(); ++i) {
    if (blank(texts.texts[i])) continue;
    const GS_REGION box = gs_slanted_number_box(axis, texts, i);
    const float gap = 0.5f * texts.rooms[i].cell;
    for (const GS_REGION& b : written)
      if (box.near(b, gap)) return true;
    written.push_back(box);
  }
  return false;
}

}  // namespace

GS_TICKS gs_spaced_ticks(float lo, float hi, const std::function<bool(const GS_TICKS&)>& crowded, int32_t& status) {
  GS_TICKS ticks = gs_automatic_ticks(lo, hi, status);
  // Each round at least doubles the interval: a few dozen reach across any
  // range single precision holds.
  for (int round = 0; round < 64 && status == STATUS_GOOD && ticks.number > 1 && crowded(ticks); ++round)
    ticks = gs_ticks_at_interval(lo, hi, gs_wider_interval(ticks.interval));
  return ticks;
}

bool gs_frame_numbers_crowd(bool x_axis, const GS_TICKS& ticks, float lo, float hi, float page_lo, float page_hi,
                            int32_t& status) {
  const GS_ENUM_STYLE style = gs_frame_enum_style(x_axis, status);
  if (status != STATUS_GOOD || !style.draw || !(style.height > 0.001f) || !(lo < hi)) return false;
  PG_TEXTFONT(style.font, status);
  GS_LINEAR_NUMBERS numbers;
  gs_axis_numbers(style, ticks.start, ticks.interval, ticks.number, numbers, status);
  // As the graph axes find them crowded: a number's box along the axis (its
  // width along x, its cell along y) within half a character of the box of
  // the one before it.
  bool written = false;
  float written_high = 0.0f;
  for (std::size_t i = 0; i < numbers.texts.size() && status == STATUS_GOOD; ++i) {
    if (blank(numbers.texts[i])) continue;
    const double value = ticks.at(static_cast<int32_t>(i));
    const float centre =
        page_lo + static_cast<float>((value - lo) / (static_cast<double>(hi) - lo)) * (page_hi - page_lo);
    const GS_TEXT_ROOM room = gs_text_room(numbers.texts[i], style.height * TICKS_SIXTIETH, status);
    const float half = 0.5f * (x_axis ? room.width : room.cell);
    // A little more than half a character, so that rounding where the axis
    // places the numbers cannot find them crowded after all.
    const float gap = 0.51f * room.cell;
    if (written && centre - half < written_high + gap) return true;
    written = true;
    written_high = centre + half;
  }
  return false;
}

std::vector<GS_REGION> gs_frame_x_number_boxes(const GS_REGION& frame, float lo, float hi, const GS_TICKS& ticks,
                                                 int32_t& status) {
  std::vector<GS_REGION> boxes;
  float gaps[5] = {};
  GS_INQ_GRAPHLAYOUT(gaps[0], gaps[1], gaps[2], gaps[3], gaps[4], status);
  const GS_ENUM_STYLE style = gs_enum_style(true, status);
  if (status != STATUS_GOOD || !style.draw || !(style.height > 0.001f) || !(lo < hi)) return boxes;
  PG_TEXTFONT(style.font, status);
  GS_LINEAR_NUMBERS numbers;
  gs_axis_numbers(style, ticks.start, ticks.interval, ticks.number, numbers, status);
  // Centred under their ticks, their tops the numbers' gap under the frame.
  const float top = frame.y_min - gaps[1];
  for (std::size_t i = 0; i < numbers.texts.size() && status == STATUS_GOOD; ++i) {
    if (blank(numbers.texts[i])) continue;
    const double value = ticks.at(static_cast<int32_t>(i));
    const float centre =
        frame.x_min + static_cast<float>((value - lo) / (static_cast<double>(hi) - lo)) * (frame.x_max - frame.x_min);
    const GS_TEXT_ROOM room = gs_text_room(numbers.texts[i], style.height * TICKS_SIXTIETH, status);
    boxes.push_back({centre - 0.5f * room.width, top - room.cell, centre + 0.5f * room.width, top});
  }
  // The power-of-ten label from 0.01 right of the frame, its baseline 0.05
  // under it.
  if (numbers.factor_label && status == STATUS_GOOD) {
    const GS_TEXT_ROOM room =
        gs_text_room(gs_factor_label(numbers.scale, status), style.height * TICKS_SIXTIETH, status);
    const float x = frame.x_max + 0.01f;
    const float y = frame.y_min - 0.05f;
    boxes.push_back({x, y - 0.2f * room.cell, x + room.width, y + 0.8f * room.cell});
  }
  return boxes;
}

GS_SLANTED_AXIS_TEXTS gs_slanted_axis_texts(const GS_SLANTED_AXIS& axis, std::string_view label, int32_t& status) {
  GS_SLANTED_AXIS_TEXTS texts;
  float gaps[5] = {};
  GS_INQ_GRAPHLAYOUT(gaps[0], gaps[1], gaps[2], gaps[3], gaps[4], status);
  const GS_AXES_STYLE axes = gs_axes_style(true, status);
  // The numbers' gap from the ticks on their side, else from the axis.
  const float clear = (axis.ticks_left == axis.numbers_left ? axes.large_tick : 0.0f) + gaps[0] / 1.41f;
  texts.numbers_gap = clear;
  texts.label_gap = gaps[2];
  const GS_ENUM_STYLE style = gs_enum_style(false, status);
  if (status != STATUS_GOOD || !(axis.value_start < axis.value_end)) return texts;
  if (axis.numbered && style.draw && style.height > 0.001f) {
    PG_TEXTFONT(style.font, status);
    texts.ticks = gs_spaced_ticks(
        axis.value_start, axis.value_end,
        [&](const GS_TICKS& ticks) {
          texts.ticks = ticks;
          return number_texts(axis, style, clear, texts, status) || slanted_numbers_crowd(axis, texts);
        },
        status);
    number_texts(axis, style, clear, texts, status);
  } else {
    texts.ticks = gs_automatic_ticks(axis.value_start, axis.value_end, status);
  }

  const GS_TEXT_STYLE label_style = gs_text_style(GS_TEXT_KIND::y_label, status);
  const std::string_view text = trim_blanks(label);
  if (!label_style.draw || text.empty() || status != STATUS_GOOD) return texts;
  PG_TEXTFONT(label_style.font, status);
  texts.label = gs_text_room(text, label_style.height * TICKS_SIXTIETH, status);
  // The label's cell starts beyond the farthest corner of every number, a
  // quarter of its cell clear of it.
  const AxisFrame f = axis_frame(axis);
  for (std::size_t i = 0; i < texts.texts.size(); ++i) {
    if (blank(texts.texts[i])) continue;
    const GS_REGION b = gs_slanted_number_box(axis, texts, i);
    for (const float x : {b.x_min, b.x_max})
      for (const float y : {b.y_min, b.y_max})
        texts.label_gap =
            std::max(texts.label_gap, (x - axis.ax) * f.nx + (y - axis.ay) * f.ny + 0.25f * texts.label.cell);
  }
  texts.label_gap = gs_slanted_label_gap(axis, texts, texts.label_gap);
  return texts;
}

GS_REGION gs_slanted_number_box(const GS_SLANTED_AXIS& axis, const GS_SLANTED_AXIS_TEXTS& texts, std::size_t i) {
  const AxisFrame f = axis_frame(axis);
  const double value = texts.ticks.at(static_cast<int32_t>(i));
  const float at = static_cast<float>((value - axis.value_start) /
                                      (static_cast<double>(axis.value_end) - axis.value_start));
  const float x = axis.ax + at * (axis.bx - axis.ax) + texts.numbers_gap * f.nx;
  const float y = axis.ay + at * (axis.by - axis.ay) + texts.numbers_gap * f.ny;
  const GS_TEXT_ROOM& room = texts.rooms[i];
  GS_REGION box;
  box.x_min = axis.numbers_left ? x - room.width : x;
  box.x_max = box.x_min + room.width;
  box.y_min = y - 0.5f * room.cell;
  box.y_max = y + 0.5f * room.cell;
  return box;
}

}  // namespace talvo
