#include "graphics/system/graphs/graph_engine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/graphs/annotation_drawing.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/graphs/axes.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/attributes/curve_attributes.h"
#include "graphics/system/graphs/curves.h"
#include "graphics/system/graphs/data_region.h"
#include "graphics/system/graphs/frame_room.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/attributes/enumeration_style.h"
#include "graphics/system/graphs/graph_key.h"
#include "graphics/system/graphs/graph_titles.h"
#include "graphics/system/graphs/grids.h"
#include "graphics/system/graphs/data_unit.h"
#include "graphics/system/graphs/page_regions.h"

using namespace talvo;

namespace {

// Smallest values whose logarithms are taken: data and their error-bar
// ends (or the smallest positive value, see gs_log_floor), the x limits
// and the y maximum, and the y minimum of the region.
constexpr float LOG_FLOOR = 1.0e-30f;
constexpr float LIMIT_FLOOR = 0.001f;
// Lowest decades of the logarithmic limits of the region.
constexpr float LOWEST_MIN_DECADE = -30.0f;
constexpr float LOWEST_MAX_DECADE = -29.0f;

// The x, y and four error values of the curves as drawn: (rows, columns)
// arrays stored by columns, column c for curve c.
struct WorkArrays {
  std::vector<float> x, y, x_low, x_high, y_low, y_high;
};

bool allocate(WorkArrays& w, std::size_t elements) {
  try {
    for (std::vector<float>* a : {&w.x, &w.y, &w.x_low, &w.x_high, &w.y_low, &w.y_high}) a->assign(elements, 0.0f);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

// One direction of a curve into the work arrays: copied when linear; as
// logarithms above the floor when not, with the error distances taken so
// that the bar still spans the true lower and upper values.
void fill_direction(bool linear, bool errors, int32_t first, int32_t last, const float* values, const float* low,
                    const float* high, float floor, float* out, float* out_low, float* out_high) {
  const auto log_of = [floor](float value) { return std::log10(std::max(value, floor)); };
  for (int32_t i = first - 1; i < last; ++i) {
    if (linear) {
      out[i] = values[i];
      if (errors) {
        out_low[i] = low[i];
        out_high[i] = high[i];
      }
      continue;
    }
    out[i] = log_of(values[i]);
    if (errors) {
      out_low[i] = out[i] - log_of(values[i] - low[i]);
      out_high[i] = log_of(values[i] + high[i]) - out[i];
    }
  }
}

// The axis frame: ticks inside on the opposite axes, drawn without
// numbers; the frame style is left with the ticks outside.
void axis_frame(int32_t& status) {
  GS_SET_FRAMESTYLE(true, false, true, false, status);
  int32_t x_style = 0;
  int32_t y_style = 0;
  GS_INQ_AXESSTYLE(x_style, y_style, status);
  GS_SET_AXESSTYLE(2, 2, status);
  GS_AXISFRAME(status);
  GS_SET_FRAMESTYLE(false, true, false, true, status);
  GS_SET_AXESSTYLE(x_style, y_style, status);
}

}  // namespace

float talvo::gs_log_floor(int32_t max_points, int32_t num_curves, const int32_t* first_points,
                          const int32_t* last_points, const float* values) {
  float floor = LOG_FLOOR;
  for (int32_t c = 0; c < num_curves; ++c) {
    const float* column = values + static_cast<std::ptrdiff_t>(c) * max_points;
    for (int32_t i = first_points[c] - 1; i < last_points[c]; ++i)
      if (column[i] > 0.0f && column[i] < floor) floor = column[i];
  }
  return floor;
}

void GS_XYEGRAPH(int32_t max_points, int32_t max_curves, int32_t num_curves, const int32_t* first_points,
                 const int32_t* last_points, const float* x, const float* y, const float* x_low,
                 const float* x_high, const float* y_low, const float* y_high, std::string_view title,
                 std::string_view x_label, std::string_view y_label, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_XYEGRAPH ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (max_points < 1) return status_fail(status, GS_BASE + 1, POSITION);
  if (max_curves < 1) return status_fail(status, GS_BASE + 2, POSITION);
  if (num_curves < 0 || num_curves > max_curves) return status_fail(status, GS_BASE + 6, POSITION);
  if (!gs_curves_ok(max_points, num_curves, first_points, last_points))
    return status_fail(status, GS_BASE + 5, POSITION);

  // Rows as many as the longest curve needs; at least one row and one
  // column, so that a graph without curves still has a region to settle.
  int32_t rows = 0;
  for (int32_t c = 0; c < num_curves; ++c) rows = std::max(rows, last_points[c]);
  rows = std::max(rows, 1);
  const int32_t columns = std::max(num_curves, 1);
  WorkArrays w;
  if (!allocate(w, static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns)))
    return status_fail(status, GS_BASE + 1002, POSITION);

  // Logarithmic directions: the region is drawn in decades and the stored
  // one is put back at the end, whatever happens in between.
  bool x_linear = true;
  bool y_linear = true;
  GS_INQ_DATALOGLIN(x_linear, y_linear, status);
  const bool logarithmic = !x_linear || !y_linear;
  GS_REGION kept{};
  GS_INQ_DDR(kept.x_min, kept.y_min, kept.x_max, kept.y_max, status);
  if (logarithmic && status == STATUS_GOOD) {
    GS_REGION r = kept;
    if (!x_linear) {
      r.x_min = std::max(std::log10(std::max(r.x_min, LIMIT_FLOOR)), LOWEST_MIN_DECADE);
      r.x_max = std::max(std::log10(std::max(r.x_max, LIMIT_FLOOR)), LOWEST_MAX_DECADE);
    }
    if (!y_linear) {
      r.y_min = std::max(std::log10(std::max(r.y_min, LOG_FLOOR)), LOWEST_MIN_DECADE);
      r.y_max = std::max(std::log10(std::max(r.y_max, LIMIT_FLOOR)), LOWEST_MAX_DECADE);
    }
    GS_SET_DDR(r.x_min, r.y_min, r.x_max, r.y_max, status);
  }

  bool x_errors = false;
  bool y_errors = false;
  GS_INQ_ERRORBARS(x_errors, y_errors, status);
  // Linear y data whose region single precision cannot draw with the page
  // round it are drawn in units of a power of ten of them, the frame's y
  // numbers read from the values; the stored region is put back after the
  // graph.
  const double y_unit =
      y_linear ? gs_graph_y_unit(max_points, num_curves, first_points, last_points, y, y_low, y_high, y_errors, status)
               : 1.0;
  const GsFrameUnit frame_unit(false, y_unit);
  if (y_unit != 1.0 && status == STATUS_GOOD) {
    GS_REGION r{};
    GS_INQ_DDR(r.x_min, r.y_min, r.x_max, r.y_max, status);
    GS_SET_DDR(r.x_min, gs_in_units(r.y_min, y_unit), r.x_max, gs_in_units(r.y_max, y_unit), status);
  }
  const bool region_kept = logarithmic || y_unit != 1.0;
  const float x_floor = x_linear ? LOG_FLOOR : gs_log_floor(max_points, num_curves, first_points, last_points, x);
  const float y_floor = y_linear ? LOG_FLOOR : gs_log_floor(max_points, num_curves, first_points, last_points, y);
  for (int32_t c = 0; c < num_curves; ++c) {
    const std::ptrdiff_t column = static_cast<std::ptrdiff_t>(c) * max_points;
    const std::ptrdiff_t out = static_cast<std::ptrdiff_t>(c) * rows;
    fill_direction(x_linear, x_errors, first_points[c], last_points[c], x + column,
                   x_errors ? x_low + column : nullptr, x_errors ? x_high + column : nullptr, x_floor, w.x.data() + out,
                   w.x_low.data() + out, w.x_high.data() + out);
    fill_direction(y_linear, y_errors, first_points[c], last_points[c], y + column,
                   y_errors ? y_low + column : nullptr, y_errors ? y_high + column : nullptr, y_floor, w.y.data() + out,
                   w.y_low.data() + out, w.y_high.data() + out);
    if (y_unit != 1.0)
      for (int32_t i = first_points[c] - 1; i < last_points[c]; ++i)
        for (std::vector<float>* a : {&w.y, &w.y_low, &w.y_high}) {
          float& v = (*a)[static_cast<std::size_t>(out + i)];
          v = gs_in_units(v, y_unit);
        }
  }

  GS_CAL_DDR(rows, columns, num_curves, first_points, last_points, w.x.data(), w.y.data(), w.x_low.data(),
             w.x_high.data(), w.y_low.data(), w.y_high.data(), status);
  GS_REGION ddr{};
  GS_REGION gpp{};
  GS_INQ_DDR(ddr.x_min, ddr.y_min, ddr.x_max, ddr.y_max, status);
  GS_SET_DDDR(ddr.x_min, ddr.y_min, ddr.x_max, ddr.y_max, status);
  // Clicks on the page give data values, and lines drawn over it take them.
  if (status == STATUS_GOOD) gs_set_dddr_y_unit(y_unit);
  GS_INQ_GPP(gpp.x_min, gpp.y_min, gpp.x_max, gpp.y_max, status);
  // The frame leaves room on the page for the numbers and labels of its
  // axes; its right and top axes carry no numbers.
  const GS_REGION page = gs_frame_room(gpp, ddr, x_label, y_label, status, false);
  GS_SET_DGPP(page.x_min, page.y_min, page.x_max, page.y_max, status);
  PG_VIEWPORT(page.x_min, page.y_min, page.x_max, page.y_max, status);

  GS_BACKGROUND(status);
  axis_frame(status);
  // Only the curves are clipped to the data region.
  PG_CLIP(true, status);
  GS_XYCURVES(rows, columns, num_curves, first_points, last_points, w.x.data(), w.y.data(), w.x_low.data(),
              w.x_high.data(), w.y_low.data(), w.y_high.data(), status);
  PG_CLIP(false, status);

  GS_GRID(status);
  GS_TITLE(title, status);
  GS_XLABEL(x_label, status);
  GS_YLABEL(y_label, status);
  GS_ATEXT(status);
  ::GS_KEY(num_curves, status);
  GS_ARROWS(status);
  GS_ALABELS(status);

  // The stored region is given back in data units also after a failure,
  // or the next graph would take logarithms of logarithms.
  if (region_kept) {
    int32_t restore = STATUS_GOOD;
    GS_SET_DDR(kept.x_min, kept.y_min, kept.x_max, kept.y_max, restore);
  }
}

void GS_XYGRAPH(int32_t max_points, int32_t max_curves, int32_t num_curves, const int32_t* first_points,
                const int32_t* last_points, const float* x, const float* y, std::string_view title,
                std::string_view x_label, std::string_view y_label, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_XYGRAPH ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (max_points < 1 || max_curves < 1) return status_fail(status, GS_BASE + 1, POSITION);
  if (num_curves < 0 || num_curves > max_curves) return status_fail(status, GS_BASE + 14, POSITION);
  if (!gs_curves_ok(max_points, num_curves, first_points, last_points))
    return status_fail(status, GS_BASE + 5, POSITION);
  bool x_errors = false;
  bool y_errors = false;
  GS_INQ_ERRORBARS(x_errors, y_errors, status);
  GS_SET_ERRORBARS(false, false, status);
  // Error arrays of one element: never read while both flags are off.
  const float no_errors[1] = {0.0f};
  GS_XYEGRAPH(max_points, max_curves, num_curves, first_points, last_points, x, y, no_errors, no_errors, no_errors,
              no_errors, title, x_label, y_label, status);
  int32_t restore = STATUS_GOOD;
  GS_SET_ERRORBARS(x_errors, y_errors, restore);
}

void GS_XYSGRAPH(int32_t max_points, int32_t first, int32_t last, const float* x, const float* y,
                 std::string_view title, std::string_view x_label, std::string_view y_label, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_XYSGRAPH ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (max_points < 1) {
    console_write("GS_XYSGRAPH: max_coordinates = " + format_i0(max_points), true);
    return status_fail(status, GS_BASE + 1, POSITION);
  }
  if (first < 0 || last > max_points || first > last) {
    console_write("GS_XYSGRAPH: max_coordinates = " + format_i0(max_points), true);
    console_write("GS_XYSGRAPH: start_coordinate = " + format_i0(first), true);
    console_write("GS_XYSGRAPH: end_coordinate  = " + format_i0(last), true);
    return status_fail(status, GS_BASE + 5, POSITION);
  }
  bool x_errors = false;
  bool y_errors = false;
  GS_INQ_ERRORBARS(x_errors, y_errors, status);
  GS_SET_ERRORBARS(false, false, status);
  const float no_errors[1] = {0.0f};
  const int32_t firsts[1] = {first};
  const int32_t lasts[1] = {last};
  GS_XYEGRAPH(max_points, 1, 1, firsts, lasts, x, y, no_errors, no_errors, no_errors, no_errors, title, x_label,
              y_label, status);
  int32_t restore = STATUS_GOOD;
  GS_SET_ERRORBARS(x_errors, y_errors, restore);
}
