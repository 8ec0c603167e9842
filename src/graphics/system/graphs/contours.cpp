#include "graphics/system/graphs/contours.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include "dialogue/status.h"
#include "graphics/lowlevel/cell_arrays.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/graphs/annotation_drawing.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/graphs/axes.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/graphs/graph_titles.h"
#include "graphics/system/graphs/grids.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/images/image_display.h"
#include "graphics/system/images/image_range.h"
#include "graphics/system/graphs/frame_room.h"
#include "graphics/system/graphs/page_regions.h"
#include "maths/arrays/extremes.h"
#include "maths/arrays/finite_extremes.h"

using namespace talvo;

namespace {

constexpr int32_t CONTOUR_LEVELS = 10;

// What a triangle (first corner A, centre C, second corner B) draws, by the
// sign codes of A, C and B (0 below the level, 1 on it, 2 above).
// 0 nothing; 1 A-C; 2 C-B; 3 B-A; 4 A to the crossing on C-B; 5 C to the
// crossing on B-A; 6 B to the crossing on A-C; 7 crossings on A-C and C-B;
// 8 on C-B and B-A; 9 on B-A and A-C.
constexpr int CASES[3][3][3] = {
    {{0, 0, 8}, {0, 2, 5}, {7, 6, 9}},
    {{0, 3, 4}, {1, 3, 1}, {4, 3, 0}},
    {{9, 6, 7}, {5, 2, 0}, {8, 0, 0}},
};

// A corner of a cell, worked in single precision, or in double where the
// heights of its cell lie too far apart for single precision.
template <typename Real>
struct Vertex {
  Real x;
  Real y;
  Real h;  // value minus level
};

template <typename Real>
int sign_code(Real h) { return h > 0 ? 2 : (h < 0 ? 0 : 1); }

// Where h is zero on the side u-v, whose ends lie on opposite sides of the
// level. An end of infinite height (a cell worked in double precision, as
// every cell with an infinite corner is) puts the crossing at the other
// end, where the crossing of a finite height tends as that height grows; a
// side between two opposite infinities is crossed at its middle.
template <typename Real>
Vertex<Real> crossing(const Vertex<Real>& u, const Vertex<Real>& v) {
  const Real d = v.h - u.h;
  if constexpr (std::is_same_v<Real, double>) {
    if (std::isinf(d)) {
      if (std::isinf(u.h) && std::isinf(v.h)) return {(u.x + v.x) / 2, (u.y + v.y) / 2, 0};
      return std::isinf(u.h) ? Vertex<Real>{v.x, v.y, 0} : Vertex<Real>{u.x, u.y, 0};
    }
  }
  return {(v.h * u.x - u.h * v.x) / d, (v.h * u.y - u.h * v.y) / d, 0};
}

template <typename Real>
void segment(const Vertex<Real>& p, const Vertex<Real>& q, int32_t& status) {
  const float x[2] = {static_cast<float>(p.x), static_cast<float>(q.x)};
  const float y[2] = {static_cast<float>(p.y), static_cast<float>(q.y)};
  PG_POLYLINE(2, x, y, status);
}

template <typename Real>
void triangle(const Vertex<Real>& a, const Vertex<Real>& c, const Vertex<Real>& b, int32_t& status) {
  switch (CASES[sign_code(a.h)][sign_code(c.h)][sign_code(b.h)]) {
    case 1: segment(a, c, status); break;
    case 2: segment(c, b, status); break;
    case 3: segment(b, a, status); break;
    case 4: segment(a, crossing(c, b), status); break;
    case 5: segment(c, crossing(b, a), status); break;
    case 6: segment(b, crossing(a, c), status); break;
    case 7: segment(crossing(a, c), crossing(c, b), status); break;
    case 8: segment(crossing(c, b), crossing(b, a), status); break;
    case 9: segment(crossing(b, a), crossing(a, c), status); break;
    default: break;
  }
}

// The cell whose lower left corner is (i, j), between the pixel centres of
// the region's axis values: its corners' values in the order (i, j),
// (i + 1, j), (i + 1, j + 1), (i, j + 1).
struct Cell {
  int32_t i;
  int32_t j;
  std::array<float, 4> values;
};

// The lines of a level across a cell, its heights measured from the origin
// before the level is taken from them, worked in single or in double
// precision.
template <typename Real>
void cell_lines(const IMAGE_RECORD& image, const Cell& cell, float origin, float level, int32_t& status) {
  const auto height = [&](std::size_t k) {
    return static_cast<Real>(cell.values[k]) - static_cast<Real>(origin) - static_cast<Real>(level);
  };
  const Real x0 = image.XAXIS[static_cast<std::size_t>(cell.i - 1)];
  const Real x1 = image.XAXIS[static_cast<std::size_t>(cell.i)];
  const Real y0 = image.YAXIS[static_cast<std::size_t>(cell.j - 1)];
  const Real y1 = image.YAXIS[static_cast<std::size_t>(cell.j)];
  using V = Vertex<Real>;
  const std::array<V, 4> v = {V{x0, y0, height(0)}, V{x1, y0, height(1)}, V{x1, y1, height(2)},
                              V{x0, y1, height(3)}};
  const V centre{(x0 + x1) * static_cast<Real>(0.5), (y0 + y1) * static_cast<Real>(0.5),
                 (v[0].h + v[1].h + v[2].h + v[3].h) * static_cast<Real>(0.25)};
  for (std::size_t m = 0; m < 4; ++m) triangle(v[m], centre, v[(m + 1) % 4], status);
}

// Whether heights above the origin of at most `height`, a level of at most
// `level` and axis values of at most `reach` (all in magnitude), and their
// products where the lines cross the cells, lie well within single
// precision.
bool single_precision_holds(double height, double level, double reach) {
  return 4.0 * (height + level) * reach < std::numeric_limits<float>::max();
}

// The same for one cell and one level, from its own values and axis values
// alone, so that a cell is drawn alike whatever lies beside it.
bool single_precision_holds(const IMAGE_RECORD& image, const Cell& cell, float origin, float level) {
  double height = 0.0;
  for (const float value : cell.values)
    height = std::max(height, std::fabs(static_cast<double>(value) - origin));  // values that are not numbers left out
  double reach = 1.0;
  for (const int32_t i : {cell.i - 1, cell.i})
    reach = std::max(reach, std::fabs(static_cast<double>(image.XAXIS[static_cast<std::size_t>(i)])));
  for (const int32_t j : {cell.j - 1, cell.j})
    reach = std::max(reach, std::fabs(static_cast<double>(image.YAXIS[static_cast<std::size_t>(j)])));
  return single_precision_holds(height, std::fabs(static_cast<double>(level)), reach);
}

// The cells of each row of cells taken in blocks of this many: a level
// outside a block's heights crosses none of its cells.
constexpr int32_t CELL_BLOCK = 16;

// The lowest and highest corner height (value less origin) of each block
// of cells of each row of cells, the rows from the region's first; a block
// with a corner that is not a number is never passed over (minus and plus
// infinity), its cells are each tested as they are. And the largest
// distance of a value of the region from the origin, in double precision.
struct CellBlocks {
  int32_t per_row = 0;
  std::vector<float> low;
  std::vector<float> high;
  double height = 0.0;
};

CellBlocks cell_blocks(const IMAGE_RECORD& image, float origin) {
  constexpr float INF = std::numeric_limits<float>::infinity();
  const REGION_RECORD& roi = image.roi;
  const int32_t cells = roi.x_end - roi.x_start;
  CellBlocks b;
  b.per_row = (cells + CELL_BLOCK - 1) / CELL_BLOCK;
  const std::size_t per_row = static_cast<std::size_t>(b.per_row);
  b.low.resize(static_cast<std::size_t>(roi.y_end - roi.y_start) * per_row);
  b.high.resize(b.low.size());
  // The blocks of the image row before and of this one.
  std::vector<float> row_low(2 * per_row);
  std::vector<float> row_high(2 * per_row);
  float lowest = INF;
  float highest = -INF;
  for (int32_t j = roi.y_start; j <= roi.y_end; ++j) {
    const float* v = image.data.data() + image.index(roi.x_start, j);
    const std::size_t now = static_cast<std::size_t>(j - roi.y_start) % 2 * per_row;
    for (int32_t c = 0; c < b.per_row; ++c) {
      const int32_t last = std::min((c + 1) * CELL_BLOCK, cells);
      float low = INF;
      float high = -INF;
      bool numbers = true;
      for (int32_t i = c * CELL_BLOCK; i <= last; ++i) {
        const float h = v[i] - origin;
        low = std::min(low, h);
        high = std::max(high, h);
        numbers &= h == h;
      }
      row_low[now + static_cast<std::size_t>(c)] = numbers ? low : -INF;
      row_high[now + static_cast<std::size_t>(c)] = numbers ? high : INF;
    }
    for (int32_t i = 0; i <= cells; ++i) {
      lowest = std::min(lowest, v[i]);
      highest = std::max(highest, v[i]);
    }
    if (j == roi.y_start) continue;
    const std::size_t before = per_row - now;
    // The row of cells between the image row before and this one.
    float* cells_low = b.low.data() + static_cast<std::size_t>(j - 1 - roi.y_start) * per_row;
    float* cells_high = b.high.data() + static_cast<std::size_t>(j - 1 - roi.y_start) * per_row;
    for (std::size_t c = 0; c < per_row; ++c) {
      cells_low[c] = std::min(row_low[before + c], row_low[now + c]);
      cells_high[c] = std::max(row_high[before + c], row_high[now + c]);
    }
  }
  // The distance from the origin is largest at the lowest or the highest
  // value (values that are not numbers left out).
  if (lowest <= highest)
    b.height = std::max(std::fabs(static_cast<double>(lowest) - origin),
                        std::fabs(static_cast<double>(highest) - origin));
  return b;
}

// Whether single precision holds for every cell of the region at every
// level: then no cell needs its own test.
bool single_precision_holds(const IMAGE_RECORD& image, double height, const float* levels, int32_t n_levels) {
  const REGION_RECORD& roi = image.roi;
  double level = 0.0;
  for (int32_t k = 0; k < n_levels; ++k) level = std::max(level, std::fabs(static_cast<double>(levels[k])));
  double reach = 1.0;
  for (int32_t i = roi.x_start; i <= roi.x_end; ++i)
    reach = std::max(reach, std::fabs(static_cast<double>(image.XAXIS[static_cast<std::size_t>(i - 1)])));
  for (int32_t j = roi.y_start; j <= roi.y_end; ++j)
    reach = std::max(reach, std::fabs(static_cast<double>(image.YAXIS[static_cast<std::size_t>(j - 1)])));
  return single_precision_holds(height, level, reach);
}

// The lines of a level across the cell whose lower left corner is (i, j),
// which the level reaches; in double precision where single precision does
// not hold for the cell.
void cell_at_level(const IMAGE_RECORD& image, int32_t i, int32_t j, float origin, float level, bool all_single,
                   int32_t& status) {
  const auto value = [&](int32_t x, int32_t y) { return image.data[image.index(x, y)]; };
  const Cell cell{i, j, {value(i, j), value(i + 1, j), value(i + 1, j + 1), value(i, j + 1)}};
  if (all_single || single_precision_holds(image, cell, origin, level))
    cell_lines<float>(image, cell, origin, level, status);
  else
    cell_lines<double>(image, cell, origin, level, status);
}

}  // namespace

// Each corner's value is measured from the origin before the level is taken
// from it, so that levels between the few single-precision values of a
// narrow range (1000 +- 1E-4) fall between those values, not on them. The
// cells are met level by level, row by row, in order along each row.
void talvo::gs_contour_lines(const IMAGE_RECORD& image, float origin, const float* levels, int32_t n_levels,
                             GsCellWalk walk, int32_t& status) {
  GS_LINESTYLE(1, 1.0f, 1, status);
  const REGION_RECORD& roi = image.roi;
  const CellBlocks blocks = cell_blocks(image, origin);
  const bool all_single = single_precision_holds(image, blocks.height, levels, n_levels);
  const auto value = [&](int32_t i, int32_t j) { return image.data[image.index(i, j)] - origin; };
  for (int32_t k = 0; k < n_levels && status == STATUS_GOOD; ++k) {
    const float level = levels[k];
    for (int32_t j = roi.y_start; j < roi.y_end; ++j) {
      // The cells first to end - 1 of the row that the level reaches, the
      // level between the lowest and the highest of their corners' heights.
      const auto cells = [&](int32_t first, int32_t end) {
        for (int32_t i = first; i < end; ++i) {
          const std::array<float, 4> corners = {value(i, j), value(i + 1, j), value(i + 1, j + 1), value(i, j + 1)};
          const auto [low, high] = std::minmax_element(corners.begin(), corners.end());
          if (level < *low || level > *high) continue;
          cell_at_level(image, i, j, origin, level, all_single, status);
        }
      };
      if (walk == GsCellWalk::every_cell) {
        cells(roi.x_start, roi.x_end);
        continue;
      }
      const std::size_t row = static_cast<std::size_t>(j - roi.y_start) * static_cast<std::size_t>(blocks.per_row);
      for (int32_t c = 0; c < blocks.per_row; ++c) {
        if (level < blocks.low[row + static_cast<std::size_t>(c)] ||
            level > blocks.high[row + static_cast<std::size_t>(c)])
          continue;
        const int32_t first = roi.x_start + c * CELL_BLOCK;
        cells(first, std::min(first + CELL_BLOCK, roi.x_end));
      }
    }
  }
}

void GS_2DCONTLINES(const IMAGE_RECORD& image, int32_t max_levels, const float* levels, int32_t n_levels,
                    int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_2DCONTLINES ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!gs_image_ok(image, POSITION, status)) return;
  if (max_levels < 1) {
    status_fail(status, GS_BASE + 1, POSITION);
    return;
  }
  if (n_levels < 0 || n_levels > max_levels) {
    status_fail(status, GS_BASE + 5, POSITION);
    return;
  }
  gs_contour_lines(image, 0.0f, levels, n_levels, GsCellWalk::blocks, status);
}

void GS_2DCONTOUR(const IMAGE_RECORD& image, int32_t& status) {
  gs_contour_plot(image, GsCellWalk::blocks, status);
}

void talvo::gs_contour_plot(const IMAGE_RECORD& image, GsCellWalk walk, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_2DCONTOUR ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!gs_image_ok(image, POSITION, status)) return;
  if (!PG_INQ_OPEN(status)) return;

  const REGION_RECORD& roi = image.roi;
  GS_REGION idr;
  gs_pixel_edges(image.XAXIS.data(), image.dim.x, roi.x_start, roi.x_end, idr.x_min, idr.x_max);
  gs_pixel_edges(image.YAXIS.data(), image.dim.y, roi.y_start, roi.y_end, idr.y_min, idr.y_max);
  GS_SET_IDR(idr.x_min, idr.y_min, idr.x_max, idr.y_max, status);
  GS_SET_DDDR(idr.x_min, idr.y_min, idr.x_max, idr.y_max, status);
  PG_DATAWINDOW(idr.x_min, idr.y_min, idr.x_max, idr.y_max, status);

  GS_REGION gpp;
  GS_INQ_GPP(gpp.x_min, gpp.y_min, gpp.x_max, gpp.y_max, status);
  bool keep_aspect = true;
  GS_INQ_IASPECT(keep_aspect, status);
  const GS_REGION room = gs_frame_room(gpp, idr, image.x_axis_label, image.y_axis_label, status);
  const GS_REGION page = gs_fitted_page(room, keep_aspect, IO_REGION_NX(roi), IO_REGION_NY(roi));
  GS_SET_DGPP(page.x_min, page.y_min, page.x_max, page.y_max, status);
  PG_VIEWPORT(page.x_min, page.y_min, page.x_max, page.y_max, status);

  float minimum = 0.0f;
  float maximum = 0.0f;
  MA_RMINMAX(image.dim, roi, image.data.data(), minimum, maximum, status);
  // An infinite pixel is no level to show: the range is then that of the
  // finite pixels, as the image display takes it.
  if (minimum == -std::numeric_limits<float>::infinity() || maximum == std::numeric_limits<float>::infinity()) {
    const finite_extent finite = finite_extremes(image.dim, roi, image.data.data());
    minimum = finite.minimum;
    maximum = finite.maximum;
  }
  // The levels divide the range the image display shows, a flat region's
  // widened one included, so that a flat region has no line; they are held
  // as heights above its lower end, worked in double precision. A range
  // wider than the largest value (up to twice it) has its heights measured
  // from its centre instead, so that each level is a single-precision
  // height and the levels span the whole range.
  float low = minimum;
  float high = maximum;
  pg_adjust_display_range(false, minimum, maximum, low, high);
  const double width = static_cast<double>(high) - static_cast<double>(low);
  const bool wide = !(width <= std::numeric_limits<float>::max());
  const float origin = wide ? static_cast<float>(0.5 * low + 0.5 * static_cast<double>(high)) : low;
  const double lowest_height = static_cast<double>(low) - origin;
  const double bin = width / CONTOUR_LEVELS;
  std::array<float, CONTOUR_LEVELS> levels{};
  for (int32_t k = 1; k <= CONTOUR_LEVELS; ++k)
    levels[static_cast<std::size_t>(k - 1)] = static_cast<float>(lowest_height + (k - 0.5) * bin);

  GS_BACKGROUND(status);
  GS_AXISFRAME(status);
  gs_contour_lines(image, origin, levels.data(), CONTOUR_LEVELS, walk, status);
  GS_GRID(status);
  GS_TITLE(image.title, status);
  GS_XLABEL(image.x_axis_label, status);
  GS_YLABEL(image.y_axis_label, status);
  GS_ATEXT(status);
  GS_ARROWS(status);
  GS_ALABELS(status);
}
