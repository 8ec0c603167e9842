#include "graphics/system/three_d/hidden_lines_3d.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/cell_arrays.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/graphs/annotation_drawing.h"
#include "graphics/system/graphs/axes.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/graphs/axis_ticks.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/graphs/graph_texts.h"
#include "graphics/system/graphs/graph_titles.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/graphs/linear_numbers.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/page_units.h"
#include "graphics/system/graphs/shapes.h"
#include "graphics/system/graphs/data_region.h"
#include "graphics/system/three_d/lines_3d_layout.h"
#include "graphics/system/three_d/lines_3d_ticks.h"
#include "graphics/system/three_d/view_3d.h"
#include "graphics/system/attributes/enumeration_style.h"
#include "maths/arrays/extremes.h"
#include "maths/fitting/display_range.h"

using namespace talvo;

namespace talvo {

void gs_hidden_line_row(const IMAGE_RECORD& image, int32_t j, float zmin, float zmax, float ny,
                        std::vector<GS_PROFILE_POINT>& row, float origin, double unit) {
  const REGION_RECORD& roi = image.roi;
  gs_profile_row(image.data.data() + image.index(roi.x_start, j), roi.x_end - roi.x_start + 1, roi.x_start,
                 j - roi.y_start, zmin, zmax, ny, row, origin, unit);
}

void gs_profile_row(const float* values, int32_t nx, int32_t x_start, int32_t k, float zmin, float zmax, float ny,
                    std::vector<GS_PROFILE_POINT>& row, float origin, double unit) {
  const float place = static_cast<float>(k);
  const float xo = 0.5f * (place + 0.5f);
  row.clear();
  if (unit != 1.0) {
    // A range single precision cannot subtract: heights in double.
    const double yo = (place + 0.5) * 0.5 * ((static_cast<double>(zmax) - zmin) / unit) / ny;
    for (int32_t i = 0; i < nx; ++i) {
      const double value = (static_cast<double>(std::clamp(values[i], zmin, zmax)) - origin) / unit;
      row.push_back({static_cast<float>(x_start + i) - 0.5f + xo, static_cast<float>(value + yo)});
    }
    return;
  }
  const float rise = 0.5f * (zmax - zmin) / ny;
  const float yo = (place + 0.5f) * rise;
  for (int32_t i = 0; i < nx; ++i) {
    const float value = std::clamp(values[i], zmin, zmax) - origin;
    row.push_back({static_cast<float>(x_start + i) - 0.5f + xo, value + yo});
  }
}

}  // namespace talvo

namespace {

constexpr int32_t HORIZON_CAPACITY = 10000;
constexpr float HIDDEN_LINES_SIXTIETH = 0.0166667f;

// The values of the rows of a hidden-line plot, as the plot takes them.
struct HiddenRows {
  std::vector<float> values;  // count rows of nx, the front row first
  int32_t nx = 0;
  int32_t count = 0;
  int32_t x_start = 1;
  float zmin = 0.0f;
  float zmax = 0.0f;
  float ny = 1.0f;
  float origin = 0.0f;
  double unit = 1.0;

  // The visible pieces of each row behind the front row, a row at a time.
  void draw_behind_front(const PG_PIECES_SINK& sink, int32_t& status) const {
    // The horizon drops the plot's height below its foot after a row.
    const float low =
        unit == 1.0 ? (zmin - origin) - (zmax - zmin)
                    : static_cast<float>(((static_cast<double>(zmin) - origin) - (static_cast<double>(zmax) - zmin)) /
                                         unit);
    GS_HORIZON horizon;
    GS_HORIZON next;
    std::vector<GS_PROFILE_POINT> row;
    std::vector<GS_PROFILE_POINT> pieces;
    std::vector<float> xs;
    std::vector<float> ys;
    gs_profile_row(values.data(), nx, x_start, 0, zmin, zmax, ny, horizon.points, origin, unit);
    for (int32_t k = 1; k < count && status == STATUS_GOOD; ++k) {
      gs_profile_row(values.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(nx), nx, x_start, k,
                     zmin, zmax, ny, row, origin, unit);
      gs_hide_row(row, horizon, low, ny, pieces, next);
      xs.resize(pieces.size());
      ys.resize(pieces.size());
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        xs[i] = pieces[i].x;
        ys[i] = pieces[i].y;
      }
      if (pieces.size() >= 2) sink(static_cast<int32_t>(pieces.size() / 2), xs.data(), ys.data(), status);
      std::swap(horizon, next);
    }
  }
};

}  // namespace

void GS_3DHIDELINES(const IMAGE_RECORD& image, float zmin, float zmax, float ny, float origin, double unit,
                    int32_t capacity, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_3DHIDELINES ";
  if (status_bad_on_entry(status, POSITION)) return;
  IO_IMAGE_CHECK(image, status);
  if (status != STATUS_GOOD) return status_fail(status, GS_BASE + status, POSITION);
  const REGION_RECORD& roi = image.roi;
  const int32_t nx = roi.x_end - roi.x_start + 1;
  if (nx > capacity) return status_fail(status, GS_BASE + 9, POSITION);

  // The front row is drawn whole.
  std::vector<GS_PROFILE_POINT> row;
  gs_hidden_line_row(image, roi.y_start, zmin, zmax, ny, row, origin, unit);
  for (std::size_t i = 0; i + 1 < row.size() && status == STATUS_GOOD; ++i)
    GS_LINE(row[i].x, row[i].y, row[i + 1].x, row[i + 1].y, status);
  // The rows behind it are made from a copy of the region's values, which
  // the window keeps to make them again for a new size.
  if (roi.y_end > roi.y_start && status == STATUS_GOOD) {
    auto rows = std::make_shared<HiddenRows>();
    rows->nx = nx;
    rows->count = roi.y_end - roi.y_start + 1;
    rows->x_start = roi.x_start;
    rows->zmin = zmin;
    rows->zmax = zmax;
    rows->ny = ny;
    rows->origin = origin;
    rows->unit = unit;
    rows->values.resize(static_cast<std::size_t>(nx) * static_cast<std::size_t>(rows->count));
    for (int32_t j = roi.y_start; j <= roi.y_end; ++j) {
      const float* from = image.data.data() + image.index(roi.x_start, j);
      std::copy(from, from + nx, rows->values.begin() + static_cast<std::ptrdiff_t>(j - roi.y_start) * nx);
    }
    const std::size_t bytes = rows->values.capacity() * sizeof(float) + sizeof(HiddenRows);
    PG_MADE_LINE_PIECES(std::make_shared<const PG_PIECES_MAKER>([rows](const PG_PIECES_SINK& sink, int32_t& s) {
                          rows->draw_behind_front(sink, s);
                        }),
                        bytes, status);
  }
  if (status != STATUS_GOOD) IO_STATUS_SAVE(POSITION);
}

namespace {

// GS_3DYAXIS with its numbers kept clear of the texts given (page boxes).
void slanted_axis(float x1, float y1, float x2, float y2, float value_start, float value_end, bool ticks_left,
                  bool enumerate, bool numbers_left, std::string_view label,
                  const std::vector<GS_REGION>& keep_clear, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_3DYAXIS ";
  if (status != STATUS_GOOD) return;
  if (!(value_start < value_end)) return status_fail(status, GS_BASE + 13, POSITION);
  float sx = 1.0f;
  float sy = 1.0f;
  PG_INQ_SCALING(sx, sy, status);
  const GS_AXES_STYLE axes = gs_axes_style(true, status);
  if (status != STATUS_GOOD) return IO_STATUS_SAVE(POSITION);

  // The axis direction on the page and the two sides of it in world units.
  const float px = sx * (x2 - x1);
  const float py = sy * (y2 - y1);
  const float length = std::sqrt(px * px + py * py);
  if (!(length > 0.0f)) return status_fail(status, GS_BASE + 13, POSITION);
  const float ux = px / length;
  const float uy = py / length;
  const float right_x = uy / sx;
  const float right_y = -ux / sy;
  const float side = ticks_left ? -1.0f : 1.0f;
  const float large_x = side * axes.large_tick * right_x;
  const float large_y = side * axes.large_tick * right_y;
  const float small_x = side * axes.small_tick * right_x;
  const float small_y = side * axes.small_tick * right_y;

  // The ticks evenly spaced, wide enough apart that their numbers stand
  // clear of each other on the page; the label beyond the numbers.
  const GS_SLANTED_AXIS axis{PG_WC2PC(true, x1, status),
                             PG_WC2PC(false, y1, status),
                             PG_WC2PC(true, x2, status),
                             PG_WC2PC(false, y2, status),
                             value_start,
                             value_end,
                             ticks_left,
                             numbers_left,
                             enumerate,
                             keep_clear};
  const GS_SLANTED_AXIS_TEXTS texts = gs_slanted_axis_texts(axis, label, status);
  GS_LINESTYLE(axes.line_type, axes.width, axes.colour, status);
  if (status != STATUS_GOOD) return IO_STATUS_SAVE(POSITION);
  const float t0 = static_cast<float>(texts.ticks.start);
  const float dt = static_cast<float>(texts.ticks.interval);
  const int32_t n = texts.ticks.number;
  const float range = value_end - value_start;
  const float first_x = x1 + (t0 - value_start) / range * (x2 - x1);
  const float first_y = y1 + (t0 - value_start) / range * (y2 - y1);
  const float step_x = dt / range * (x2 - x1);
  const float step_y = dt / range * (y2 - y1);

  GS_LINE(x1, y1, x2, y2, status);
  for (int32_t i = 0; i < n && status == STATUS_GOOD; ++i) {
    const float x = first_x + static_cast<float>(i) * step_x;
    const float y = first_y + static_cast<float>(i) * step_y;
    GS_LINE(x, y, x + large_x, y + large_y, status);
  }
  if (axes.small_ticks >= 1) {
    const float sstep_x = step_x / static_cast<float>(axes.small_ticks + 1);
    const float sstep_y = step_y / static_cast<float>(axes.small_ticks + 1);
    for (int32_t i = -1; i <= n && status == STATUS_GOOD; ++i)
      for (int32_t j = 1; j <= axes.small_ticks && status == STATUS_GOOD; ++j) {
        const float x = first_x + static_cast<float>(i) * step_x + static_cast<float>(j) * sstep_x;
        const float y = first_y + static_cast<float>(i) * step_y + static_cast<float>(j) * sstep_y;
        if (x1 <= x && x <= x2 && y1 <= y && y <= y2) GS_LINE(x, y, x + small_x, y + small_y, status);
      }
  }
  if (status != STATUS_GOOD) return IO_STATUS_SAVE(POSITION);

  const float numbers_side = numbers_left ? -1.0f : 1.0f;
  if (enumerate && !texts.texts.empty()) {
    const GS_ENUM_STYLE style = gs_enum_style(false, status);
    GS_TEXTSTYLE(style.font, style.colour, style.height * HIDDEN_LINES_SIXTIETH / sy, style.width, style.spacing, 3,
                 numbers_left ? 3 : 1, 6, 0.0f, 1.0f, status);
    const float off_x = numbers_side * texts.numbers_gap * right_x;
    const float off_y = numbers_side * texts.numbers_gap * right_y;
    for (int32_t i = 0; i < n && status == STATUS_GOOD; ++i) {
      const std::string& text = texts.texts[static_cast<std::size_t>(i)];
      if (text.empty()) continue;
      PG_TEXT(first_x + static_cast<float>(i) * step_x + off_x, first_y + static_cast<float>(i) * step_y + off_y,
              text, status);
    }
    if (status != STATUS_GOOD) return IO_STATUS_SAVE(POSITION);
  }

  const GS_TEXT_STYLE label_style = gs_text_style(GS_TEXT_KIND::y_label, status);
  const std::string text(trim_blanks(label));
  if (!label_style.draw || text.empty()) return;
  GS_TEXTSTYLE(label_style.font, label_style.colour, label_style.height * HIDDEN_LINES_SIXTIETH / sy,
               label_style.width, label_style.spacing, 3, 2, numbers_left ? 5 : 1, -uy, ux, status);
  PG_TEXT(gs_midpoint(x1, x2) + numbers_side * texts.label_gap * right_x,
          gs_midpoint(y1, y2) + numbers_side * texts.label_gap * right_y, text, status);
  if (status != STATUS_GOOD) IO_STATUS_SAVE(POSITION);
}

}  // namespace

void GS_3DYAXIS(float x1, float y1, float x2, float y2, float value_start, float value_end, bool ticks_left,
                bool enumerate, bool numbers_left, std::string_view label, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_3DYAXIS ")) return;
  slanted_axis(x1, y1, x2, y2, value_start, value_end, ticks_left, enumerate, numbers_left, label, {}, status);
}

void GS_3DLINES(bool hide, const IMAGE_RECORD& image, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_3DLINES ";
  if (status_bad_on_entry(status, POSITION)) return;
  IO_IMAGE_CHECK(image, status);
  if (status != STATUS_GOOD) return status_fail(status, GS_BASE + status, POSITION);
  say("WARNING: The hidden line removal algorithm is not perfect, (probably");
  say("         owing to rounding errors) sometimes it is known to draw lines");
  say("         where they should not appear.");
  say("");

  GS_BACKGROUND(status);
  bool lines = false;
  int32_t line_colour = 1;
  float line_width = 1.0f;
  bool fill = false;
  bool z_colours = false;
  int32_t fill_colour = 1;
  GS_INQ_3DSTYLE(lines, line_colour, line_width, fill, z_colours, fill_colour, status);
  GS_LINESTYLE(1, 2.0f * line_width, 1, status);
  GS_FILLSTYLE(1, fill_colour, status);

  const REGION_RECORD& roi = image.roi;
  int32_t mode = 0;
  float zmin = 0.0f;
  float zmax = 0.0f;
  GS_INQ_IMAGESCALE(mode, zmin, zmax, status);
  if (mode == 0)
    MA_RMINMAX(image.dim, roi, image.data.data(), zmin, zmax, status);
  else if (mode == 2)
    MA_RMAX(image.dim, roi, image.data.data(), zmax, status);
  else if (mode == 3)
    MA_RMIN(image.dim, roi, image.data.data(), zmin, status);
  else if (mode == 4)
    MA_DIFZSCALE(image.dim, roi, image.data.data(), zmin, zmax, status);
  if (status != STATUS_GOOD) return IO_STATUS_SAVE(POSITION);
  // A flat region has no height range: it is given the one its image
  // display shows, so that it is drawn as a flat stack. A range wider than
  // the largest value is drawn whole.
  {
    const float lowest = zmin;
    const float highest = zmax;
    pg_adjust_display_range(false, lowest, highest, zmin, zmax);
  }
  // Values that single precision cannot draw with the rising rows and the
  // page round them are drawn in units of a power of ten of them: the data
  // window and the frame in those units, its intensity numbers from the
  // values, and the rows in heights from the lowest value.
  const double unit = gs_lines_3d_unit(zmin, zmax);
  const float value_min = zmin;
  const float value_max = zmax;
  zmin = gs_in_units(value_min, unit);
  zmax = gs_in_units(value_max, unit);
  const GsFrameUnit frame_unit(false, unit);

  const float nx = static_cast<float>(roi.x_end - roi.x_start + 1);
  const float ny = static_cast<float>(roi.y_end - roi.y_start + 1);
  const float half = (zmax - zmin) / 2.0f;
  const float top = zmax + half;
  const float left = static_cast<float>(roi.x_start - 1);
  const float right = left + nx + 0.5f * ny;
  // Where single precision cannot raise a value by a row's step (a range
  // narrow beside its values, 1000 +- 1E-4), the rows are drawn with their
  // heights measured from zmin, exactly, in a data window from 0.
  const float step = half / ny;
  const float origin = unit == 1.0 && gs_offset_holds(zmin, step) && gs_offset_holds(zmax, step) ? 0.0f : zmin;
  // The rows' values are limited to and measured from these values.
  const float row_origin = unit == 1.0 ? origin : value_min;
  GS_SET_DDR(left, zmin, left + nx, zmax, status);
  GS_SET_DDDR(left, zmin, left + nx, zmax, status);
  PG_DATAWINDOW(left, zmin, right, top, status);
  GS_REGION gpp;
  GS_INQ_GPP(gpp.x_min, gpp.y_min, gpp.x_max, gpp.y_max, status);
  const GS_LINES_3D_SPAN span{left,  left + nx, right, zmin, zmax, half, static_cast<float>(roi.y_start - 1),
                              static_cast<float>(roi.y_end)};
  const GS_LINES_3D_PLACE place =
      gs_lines_3d_place(gpp, span, image.x_axis_label, image.z_axis_label, image.y_axis_label, status);
  const GS_REGION& view = place.view;
  const GS_REGION& frame = place.frame;
  PG_VIEWPORT(view.x_min, view.y_min, view.x_max, view.y_max, status);
  // The frame's numbers take their power-of-ten labels by the frame; the
  // intensities' label is moved left, clear of the rows above the frame.
  GS_SET_DGPP(frame.x_min - place.z_factor_shift, frame.y_min, frame.x_max, frame.y_max, status);

  int32_t x_style = 1;
  int32_t y_style = 1;
  GS_INQ_AXESSTYLE(x_style, y_style, status);
  GS_SET_AXESSTYLE(1, 1, status);
  // Automatic ticks evenly spaced wide enough apart for their numbers; they
  // stay the automatic ticks of the plot drawn last.
  const GS_TICKS& xt = place.x_ticks;
  const GS_TICKS& zt = place.z_ticks;
  if (place.x_spaced) gs_set_large_ticks(true, false, xt.start, xt.interval, xt.number, status);
  if (place.z_spaced) gs_set_large_ticks(false, false, zt.start, zt.interval, zt.number, status);
  GS_AXISFRAME(status);
  if (place.x_spaced) gs_set_large_ticks(true, true, xt.start, xt.interval, xt.number, status);
  if (place.z_spaced) gs_set_large_ticks(false, true, zt.start, zt.interval, zt.number, status);
  if (place.z_factor_shift > 0.0f) {
    // The labels stand beyond the numbers as they reach from the frame.
    GS_SET_DGPP(frame.x_min, frame.y_min, frame.x_max, frame.y_max, status);
    GS_ATTRIBUTE_STORE& store = gs_store();
    store.x_numbers_page = frame;
    store.y_numbers_page = frame;
    store.y_numbers_reach = place.z_numbers_reach;
  }
  GS_XLABEL(image.x_axis_label, status);
  GS_YLABEL(image.z_axis_label, status);
  // The row axis and the rows in heights from the origin.
  const float base = zmin - origin;
  const float ceiling = top - origin;
  PG_DATAWINDOW(left, base, right, ceiling, status);
  slanted_axis(static_cast<float>(roi.x_end), base, right, base + half, static_cast<float>(roi.y_start - 1),
               static_cast<float>(roi.y_end), false, true, false, image.y_axis_label, place.under_frame, status);
  int32_t restore = STATUS_GOOD;
  GS_SET_AXESSTYLE(x_style, y_style, restore);
  if (status != STATUS_GOOD) return IO_STATUS_SAVE(POSITION);

  GS_SET_DDR(left, zmin, right, top, status);
  GS_SET_DDDR(left, zmin, right, top, status);
  GS_SET_DGPP(view.x_min, view.y_min, view.x_max, view.y_max, status);
  PG_CLIPWINDOW(left, base, right, ceiling, status);
  PG_CLIP(true, status);
  if (hide) {
    GS_3DHIDELINES(image, value_min, value_max, ny, row_origin, unit, HORIZON_CAPACITY, status);
  } else {
    const auto height = [&](float value) {
      return unit == 1.0 ? value - origin : static_cast<float>((static_cast<double>(value) - row_origin) / unit);
    };
    for (int32_t j = roi.y_start; j <= roi.y_end && status == STATUS_GOOD; ++j) {
      const float k = static_cast<float>(j - roi.y_start);
      for (int32_t x = roi.x_start; x < roi.x_end && status == STATUS_GOOD; ++x)
        GS_LINE(static_cast<float>(x) + 0.5f * k, height(image.data[image.index(x, j)]) + k * half / ny,
                static_cast<float>(x + 1) + 0.5f * k, height(image.data[image.index(x + 1, j)]) + k * half / ny,
                status);
    }
  }
  // The data window of the plot's values again, for what follows and for
  // clicks on the plot.
  int32_t clip_status = STATUS_GOOD;
  if (origin != 0.0f) PG_DATAWINDOW(left, zmin, right, top, clip_status);
  PG_CLIP(false, clip_status);
  if (status != STATUS_GOOD) return IO_STATUS_SAVE(POSITION);
  GS_TITLE(image.title, status);
  GS_ATEXT(status);
  GS_ARROWS(status);
  GS_ALABELS(status);
  GS_UPDATE(status);
  if (status != STATUS_GOOD) IO_STATUS_SAVE(POSITION);
}
