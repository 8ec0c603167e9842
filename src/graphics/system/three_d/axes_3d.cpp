#include "graphics/system/three_d/axes_3d.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/status.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/system/graphs/frame_room.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/graphs/axis_numbers.h"
#include "graphics/system/graphs/axis_ticks.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/graphs/graph_texts.h"
#include "graphics/system/graphs/linear_numbers.h"
#include "graphics/system/graphs/number_stride.h"
#include "graphics/system/three_d/primitives_3d.h"
#include "graphics/system/attributes/enumeration_style.h"

using namespace talvo;

namespace {

constexpr float AXES_3D_SIXTIETH = 0.0166667f;

struct Point3 {
  float x;
  float y;
  float z;
};

// The point at a position along the axis.
Point3 on_axis(int32_t direction, float p, float c1, float c2) {
  if (direction == 1) return {p, c1, c2};
  if (direction == 2) return {c1, p, c2};
  return {c1, c2, p};
}

void tick(const Point3& at, float length, float ux, float uy, float uz, int32_t& status) {
  GS_3LINE(at.x, at.y, at.z, at.x + length * ux, at.y + length * uy, at.z + length * uz, status);
}

}  // namespace

void GS_3LINAXIS(int32_t direction, float start, float end, float value_start, float value_end, float c1, float c2,
                 float dx, float dy, float dz, bool enumerate, int32_t horizontal, int32_t vertical,
                 int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_3LINAXIS ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!(start < end)) return status_fail(status, GS_BASE + 13, POSITION);
  float y_numbers = 0.0f;
  float x_numbers = 0.0f;
  float y_label = 0.0f;
  float x_label = 0.0f;
  float title = 0.0f;
  GS_INQ_GRAPHLAYOUT(y_numbers, x_numbers, y_label, x_label, title, status);
  float x_scale = 1.0f;
  float y_scale = 1.0f;
  PG_INQ_SCALING(x_scale, y_scale, status);
  const GS_AXES_STYLE axes = gs_axes_style(true, status);
  const float large = axes.large_tick / y_scale;
  const float small = axes.small_tick / y_scale;
  const float distance = (axes.large_tick + y_numbers) / y_scale;
  GS_LINESTYLE(axes.line_type, axes.width, axes.colour, status);

  const GS_TICKS ticks = gs_automatic_ticks(value_start, value_end, status);
  if (status != STATUS_GOOD) return IO_STATUS_SAVE(POSITION);
  // The ticks' places along the axis from their values in double
  // precision: the axis itself spans a modest range of plot units.
  const double per_value =
      (static_cast<double>(end) - start) / (static_cast<double>(value_end) - static_cast<double>(value_start));
  const float step = static_cast<float>(ticks.interval * per_value);
  const float first = static_cast<float>(start + (ticks.start - value_start) * per_value);
  GS_3LINTICKS(direction, start, end, c1, c2, first, step, ticks.number, axes.small_ticks, dx, dy, dz, large, small,
               status);
  if (enumerate)
    GS_3LINAXENUM(direction, c1, c2, first, step, ticks.start, ticks.interval, ticks.number, distance, dx, dy, dz,
                  horizontal, vertical, status);
  if (status != STATUS_GOOD) IO_STATUS_SAVE(POSITION);
}

void GS_3LINTICKS(int32_t direction, float start, float end, float c1, float c2, float first, float step,
                  int32_t number, int32_t small_ticks, float dx, float dy, float dz, float large_length,
                  float small_length, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_3LINTICKS ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!(start < end)) return status_fail(status, GS_BASE + 13, POSITION);
  if (direction < 1 || direction > 3 || number < 0 || small_ticks < 0 || small_ticks > 100)
    return status_fail(status, GS_BASE + 17, POSITION);
  if (large_length < 0.0f || small_length < 0.0f) return status_fail(status, GS_BASE + 21, POSITION);

  const Point3 a = on_axis(direction, start, c1, c2);
  const Point3 b = on_axis(direction, end, c1, c2);
  GS_3LINE(a.x, a.y, a.z, b.x, b.y, b.z, status);
  if (status != STATUS_GOOD) return IO_STATUS_SAVE(POSITION);

  const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (!(length > 0.0f)) return status_fail(status, GS_ZERO_DIRECTION, POSITION);
  const float ux = dx / length;
  const float uy = dy / length;
  const float uz = dz / length;
  for (int32_t i = 0; i < number && status == STATUS_GOOD; ++i)
    tick(on_axis(direction, first + static_cast<float>(i) * step, c1, c2), large_length, ux, uy, uz, status);
  if (small_ticks >= 1) {
    const float small_step = step / static_cast<float>(small_ticks + 1);
    for (int32_t i = -1; i <= number && status == STATUS_GOOD; ++i)
      for (int32_t j = 1; j <= small_ticks && status == STATUS_GOOD; ++j) {
        const float q = first + static_cast<float>(i) * step + static_cast<float>(j) * small_step;
        if (start <= q && q <= end) tick(on_axis(direction, q, c1, c2), small_length, ux, uy, uz, status);
      }
  }
  if (status != STATUS_GOOD) IO_STATUS_SAVE(POSITION);
}

namespace {

// The page box of a text of that room written at (x, y) in the alignment:
// horizontal 1 left, 2 centre, 3 right; vertical 1 and 2 top, 3 and 6
// middle, 5 bottom, else the baseline (a fifth of the cell below it).
GS_REGION text_box(float x, float y, const GS_TEXT_ROOM& room, int32_t horizontal, int32_t vertical) {
  GS_REGION b;
  b.x_min = horizontal == 3 ? x - room.width : horizontal == 2 ? x - 0.5f * room.width : x;
  b.x_max = b.x_min + room.width;
  b.y_max = vertical == 1 || vertical == 2   ? y
            : vertical == 3 || vertical == 6 ? y + 0.5f * room.cell
            : vertical == 5                  ? y + room.cell
                                             : y + 0.8f * room.cell;
  b.y_min = b.y_max - room.cell;
  return b;
}

// How texts of an axis are written: their alignment, the scales of the
// transformation (page units per world unit) and the page extent.
struct TextPage {
  int32_t horizontal = 2;
  int32_t vertical = 1;
  float x_scale = 1.0f;
  float y_scale = 1.0f;
  float x_extent = 0.7071f;
  float y_extent = 1.0f;
};

// Where a text of that room written at a point of data space stands: its
// world position and page box, moved onto the page a little clear of its
// edges where it would reach beyond them.
struct PlacedText {
  float wx = 0.0f;
  float wy = 0.0f;
  GS_REGION box;
};

// False when the point has no picture or the text is too large for the page.
bool place_on_page(const Point3& at, const GS_TEXT_ROOM& room, const TextPage& page, PlacedText& placed,
                   int32_t& status) {
  if (!gs_project_3d(at.x, at.y, at.z, placed.wx, placed.wy)) return false;
  GS_REGION& box = placed.box;
  box = text_box(PG_WC2PC(true, placed.wx, status), PG_WC2PC(false, placed.wy, status), room, page.horizontal,
                 page.vertical);
  // Twice the room of a frame's texts: the window rounds the picture of the
  // point to a pixel.
  const float low = 2.0f * GS_PAGE_EDGE_ROOM;
  const float x_high = page.x_extent - low;
  const float y_high = page.y_extent - low;
  if (box.x_max - box.x_min > x_high - low || box.y_max - box.y_min > y_high - low) return false;
  const float in_x = box.x_min < low ? low - box.x_min : box.x_max > x_high ? x_high - box.x_max : 0.0f;
  const float in_y = box.y_min < low ? low - box.y_min : box.y_max > y_high ? y_high - box.y_max : 0.0f;
  box.x_min += in_x;
  box.x_max += in_x;
  box.y_min += in_y;
  box.y_max += in_y;
  placed.wx += in_x / page.x_scale;
  placed.wy += in_y / page.y_scale;
  return true;
}

}  // namespace

void GS_3LINAXENUM(int32_t direction, float c1, float c2, float first, float step, double first_value,
                   double value_interval, int32_t number, float distance, float dx, float dy, float dz,
                   int32_t horizontal, int32_t vertical, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_3LINAXENUM ";
  if (status_bad_on_entry(status, POSITION)) return;
  const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (!(length > 0.0f)) return status_fail(status, GS_ZERO_DIRECTION, POSITION);
  const float ox = distance * dx / length;
  const float oy = distance * dy / length;
  const float oz = distance * dz / length;
  if (number < 0) return status_fail(status, GS_BASE + 17, POSITION);

  const GS_ENUM_STYLE style = gs_enum_style(true, status);
  if (status != STATUS_GOOD || !style.draw) return;
  float x_scale = 1.0f;
  float y_scale = 1.0f;
  PG_INQ_SCALING(x_scale, y_scale, status);
  GS_TEXTSTYLE(style.font, style.colour, style.height * AXES_3D_SIXTIETH / y_scale, style.width, style.spacing, 3,
               horizontal, vertical, 0.0f, 1.0f, status);

  TextPage page{horizontal, vertical, x_scale, y_scale};
  pg_kept_page_extent(page.x_extent, page.y_extent, status);
  // A number reaching beyond the page is moved onto it by what it reaches
  // over. Where a number's box on the page would then come within half a
  // character of the next one's, only every k-th tick's number is written,
  // at an even step (see number_stride.h), so an axis seen steeply or
  // crowded with ticks never prints numbers over or against each other; a
  // number that cannot be placed on the page is left out at an end.
  const float page_height = style.height * AXES_3D_SIXTIETH;
  GS_LINEAR_NUMBERS numbers;
  std::vector<PlacedText> placed;
  std::vector<GS_TEXT_ROOM> rooms;
  std::vector<bool> on_page;
  GS_STRIDE_LAYOUT layout;
  layout.lay_out = [&](const GS_STRIDE& s) {
    gs_linear_numbers(true, first_value + s.first * value_interval, s.every * value_interval, s.count, numbers,
                      status);
    placed.assign(static_cast<std::size_t>(s.count), PlacedText{});
    rooms.assign(static_cast<std::size_t>(s.count), GS_TEXT_ROOM{});
    on_page.assign(static_cast<std::size_t>(s.count), false);
    for (int32_t j = 0; j < s.count && status == STATUS_GOOD; ++j) {
      const std::size_t at = static_cast<std::size_t>(j);
      if (numbers.texts[at].empty()) continue;
      const Point3 p = on_axis(direction, first + static_cast<float>(s.tick(j)) * step, c1, c2);
      rooms[at] = gs_text_room(numbers.texts[at], page_height, status);
      on_page[at] = place_on_page({p.x + ox, p.y + oy, p.z + oz}, rooms[at], page, placed[at], status);
    }
  };
  layout.fit = [&](int32_t j) {
    const std::size_t at = static_cast<std::size_t>(j);
    if (numbers.texts[at].empty()) return GS_NUMBER_FIT::blank;
    return on_page[at] ? GS_NUMBER_FIT::fits : GS_NUMBER_FIT::left_out;
  };
  layout.apart = [&](int32_t i, int32_t j) {
    const std::size_t a = static_cast<std::size_t>(i);
    const std::size_t b = static_cast<std::size_t>(j);
    return !placed[b].box.near(placed[a].box, 0.5f * std::max(rooms[a].cell, rooms[b].cell));
  };
  std::vector<int32_t> written;
  gs_even_numbers(first_value, value_interval, number, layout, written, status);
  if (status != STATUS_GOOD) return IO_STATUS_SAVE(POSITION);
  for (const int32_t j : written) {
    if (status != STATUS_GOOD) break;
    const PlacedText& p = placed[static_cast<std::size_t>(j)];
    PG_TEXT(p.wx, p.wy, numbers.texts[static_cast<std::size_t>(j)], status);
  }
  if (numbers.factor_label && status == STATUS_GOOD) {
    const Point3 p = on_axis(direction, first + static_cast<float>(number) * step, c1, c2);
    const std::string factor = gs_factor_label(numbers.scale, status);
    PlacedText label;
    if (place_on_page({p.x + ox, p.y + oy, p.z + oz}, gs_text_room(factor, page_height, status), page, label,
                      status))
      PG_TEXT(label.wx, label.wy, factor, status);
  }
  if (status != STATUS_GOOD) IO_STATUS_SAVE(POSITION);
}
