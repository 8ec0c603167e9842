/*
 * Builds the distortion look-up table from a distortion spline. TVO_SDLUT checks the sizes and
 * hands over to a lut_builder, which evaluates both spline surfaces at the pixel edges, one block
 * of edge rows at a time. The four displaced corners of a pixel form a quadrilateral, split into
 * two triangles that are shared out over a 3 x 3 block of output pixels placed by a whole-pixel
 * shift. shares_to_fractions turns the shares into bytes, and compact_block then moves the block
 * past an empty first column or row. Clipped shifts and lost triangles are gathered during the
 * build and reported at its end.
 */
#include "distortion/lut_build.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

#include "dialogue/element_index.h"
#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "distortion/spatial_workers.h"
#include "maths/arrays/trirebin.h"
#include "maths/fitting/spline_surface.h"

namespace {

using talvo::DISTORTION_LUT;
using talvo::SPLINE_SURFACE_VALUES;

// At most this many edge rows are evaluated together.
constexpr int32_t kLutBlockRows = 2000;

// The shift of a block: the whole part below the smallest corner
// coordinate, so that the block's first column (row) is the one that holds
// that corner, for a negative coordinate as for a positive one.
int32_t block_shift(float smallest) { return talvo::real_to_floor_int(smallest); }

// Limits a shift to the range stored in a signed byte, -127 to 127, so 130 becomes 127. The flag
// is only ever set here, never cleared, so that one call after another can share it and a single
// warning covers the whole build.
int8_t clip_shift(int32_t shift, bool& clipped) {
  if (shift > 127) {
    clipped = true;
    return 127;
  }
  if (shift < -127) {
    clipped = true;
    return -127;
  }
  return static_cast<int8_t>(shift);
}

void warn_clipped(std::string_view axis, int32_t& status) {
  IO_WRITE("WARNING: At one or more positions the " + std::string(axis) + "-distortion was too large to be", status);
  IO_WRITE("         stored in the look-up table (+-127 pixels). At these points", status);
  IO_WRITE("         the distortion is set to the maximum storable value. If this", status);
  IO_WRITE("         only affects the extremes of the detector it is probably not", status);
  IO_WRITE("         important.", status);
}

// Silent when no triangle was lost, so the caller need not test the count.
void warn_lost(int32_t count, std::string_view direction, int32_t& status) {
  if (count <= 0) return;
  IO_WRITE("WARNING: " + talvo::format_i(count, 10) + " triangles have been ignored, because they require", status);
  IO_WRITE("         re-binning into more than three output pixels " + std::string(direction), status);
}

// The worker: work arrays given, the checks repeated.
class lut_builder {
 public:
  // The spline, the axes and the table are held by reference and must outlive the builder. w is
  // the row length of the value arrays and must be at least the table's columns + 1; rows is the
  // largest number of edge rows in one block.
  lut_builder(const talvo::DISTORTION_SPLINE& spline, const std::vector<float>& x_axis,
              const std::vector<float>& y_axis, DISTORTION_LUT& lut, int32_t w, int32_t rows)
      : spline_(spline), x_axis_(x_axis), y_axis_(y_axis), lut_(lut), w_(w), rows_(rows) {}

  void run(int32_t& status);

 private:
  // The displacement at a pixel corner: i counts the edges across from 1, j the edge rows from the
  // start of the current block, not of the image.
  float dx(int32_t i, int32_t j) const { return x_values_[at(i, j)]; }
  float dy(int32_t i, int32_t j) const { return y_values_[at(i, j)]; }
  std::size_t at(int32_t i, int32_t j) const {
    return talvo::element(w_, i, j);
  }
  void evaluate_block(int32_t b, int32_t& status);
  void evaluate(const SPLINE_SURFACE_VALUES& s, int32_t n, std::vector<float>& values, int32_t& status);
  void pixel(int32_t x, int32_t y, int32_t j);

  const talvo::DISTORTION_SPLINE& spline_;
  const std::vector<float>& x_axis_;
  const std::vector<float>& y_axis_;
  DISTORTION_LUT& lut_;
  int32_t w_;
  int32_t rows_;
  // Half the pixel height; run sets it before the first evaluate_block, which needs it.
  float hy_ = 0.5f;
  std::vector<float> edge_x_, edge_y_, x_values_, y_values_;
  std::vector<float> x_work_, y_work_;
  std::vector<int32_t> x_intervals_, y_intervals_;
  bool x_clipped_ = false;
  bool y_clipped_ = false;
  // Triangles left out because they span more than three output pixels in that direction, counted
  // by trirebin_add.
  int32_t x_lost_ = 0;
  int32_t y_lost_ = 0;
};

// Evaluates one surface at columns + 1 edges by n edge rows. The cubic spline has four fewer
// coefficients than knots in each direction, hence (nx - 4) * (ny - 4). The work arrays are sized
// in run for the largest block.
void lut_builder::evaluate(const SPLINE_SURFACE_VALUES& s, int32_t n, std::vector<float>& values, int32_t& status) {
  const int32_t columns = lut_.defined.x;
  MA_CAL_2DNCUBSPLINE(1, s.nx, s.nx, s.x_knots.data(), s.ny, s.ny, s.y_knots.data(), (s.nx - 4) * (s.ny - 4),
                      s.coefficients.data(), w_, edge_x_.data(), rows_, edge_y_.data(),
                      talvo::REGION_RECORD{1, 1, columns + 1, n}, static_cast<int32_t>(x_work_.size()),
                      static_cast<int32_t>(y_work_.size()), values.data(), x_work_.data(), y_work_.data(),
                      x_intervals_.data(), y_intervals_.data(), status);
}

// Fills the displacements for the block whose first pixel row is b. n edge rows serve n - 1 pixel
// rows: each edge is the lower side of its pixel, and the last one is the upper side of the last
// pixel. For 2048 rows and b = 2000, n is 50, which covers pixel rows 2000 to 2048.
void lut_builder::evaluate_block(int32_t b, int32_t& status) {
  const int32_t n = std::min(rows_, lut_.defined.y - b + 2);
  for (int32_t j = 1; j <= n - 1; ++j) edge_y_[j - 1] = y_axis_[static_cast<std::size_t>(b + j - 2)] - hy_;
  edge_y_[n - 1] = y_axis_[static_cast<std::size_t>(b + n - 3)] + hy_;
  evaluate(spline_.x_distortion, n, x_values_, status);
  evaluate(spline_.y_distortion, n, y_values_, status);
}

// Works out one table entry. The corners run round the pixel from the lower left (1) through the
// lower right (2) and upper right (3) to the upper left (4), in pixels from its undistorted lower
// left corner. The diagonal from 2 to 4 cuts the shape into the two triangles.
void lut_builder::pixel(int32_t x, int32_t y, int32_t j) {
  const float p1x = dx(x, j), p1y = dy(x, j);
  const float p2x = 1.0f + dx(x + 1, j), p2y = dy(x + 1, j);
  const float p3x = 1.0f + dx(x + 1, j + 1), p3y = 1.0f + dy(x + 1, j + 1);
  const float p4x = dx(x, j + 1), p4y = 1.0f + dy(x, j + 1);
  const float a1 = talvo::rebin_triangle_area(p1x, p1y, p2x, p2y, p4x, p4y);
  const float a2 = talvo::rebin_triangle_area(p3x, p3y, p2x, p2y, p4x, p4y);
  const float area = a1 + a2;

  // Corners at x = -0.4, 0.7, 0.8 and -0.3 give a shift of -1, so that relative to the block they
  // lie between 0.6 and 1.8. The shares use this shift even where the stored one is clipped.
  const int32_t sx = block_shift(std::min({p1x, p2x, p3x, p4x}));
  const int32_t sy = block_shift(std::min({p1y, p2y, p3y, p4y}));
  const std::size_t e = lut_.entry(x, y);
  int8_t& x_shift = lut_.x_shift[e];
  int8_t& y_shift = lut_.y_shift[e];
  x_shift = clip_shift(sx, x_clipped_);
  y_shift = clip_shift(sy, y_clipped_);
  uint8_t* f = lut_.fractions.data() + 9 * e;

  // A pixel with practically no area cannot be divided by it, and the negated test also catches a
  // NaN. The whole weight goes to the middle element, which compact_block then moves to the first
  // one.
  if (!(area > 1.0e-6f)) {
    std::fill(f, f + 9, uint8_t{0});
    f[4] = 255;
  } else {
    // The corners relative to the block, whose element (1, 1) is output
    // pixel (x + sx, y + sy).
    float block[9] = {0.0f};
    const float bx = static_cast<float>(sx);
    const float by = static_cast<float>(sy);
    const talvo::DIM_RECORD dim{3, 3};
    const talvo::REGION_RECORD region{1, 1, 3, 3};
    // Both triangles get the same density, so together their shares come to 1 when no part is
    // lost.
    const float per_area = 1.0f / area;
    talvo::trirebin_add(p1x - bx, p1y - by, p2x - bx, p2y - by, p4x - bx, p4y - by, per_area, a1, dim, region,
                        x_lost_, y_lost_, block);
    talvo::trirebin_add(p3x - bx, p3y - by, p2x - bx, p2y - by, p4x - bx, p4y - by, per_area, a2, dim, region,
                        x_lost_, y_lost_, block);
    talvo::shares_to_fractions(block, f);
  }
  // Must follow the rounding, since a column or row counts as empty by its bytes, not by its
  // shares.
  talvo::compact_block(f, x_shift, y_shift);
}

void lut_builder::run(int32_t& status) {
  const int32_t columns = lut_.defined.x;
  const int32_t rows = lut_.defined.y;
  const float hx = talvo::half_pixel_size(x_axis_, 1, columns);
  hy_ = talvo::half_pixel_size(y_axis_, 1, rows);
  try {
    edge_x_.assign(static_cast<std::size_t>(w_), 0.0f);
    edge_y_.assign(static_cast<std::size_t>(rows_), 0.0f);
    x_values_.assign(static_cast<std::size_t>(w_) * static_cast<std::size_t>(rows_), 0.0f);
    y_values_.assign(x_values_.size(), 0.0f);
    x_work_.assign(4 * static_cast<std::size_t>(columns + 1), 0.0f);
    y_work_.assign(4 * static_cast<std::size_t>(rows_), 0.0f);
    x_intervals_.assign(static_cast<std::size_t>(columns + 1), 0);
    y_intervals_.assign(static_cast<std::size_t>(rows_), 0);
  } catch (const std::bad_alloc&) {
    return talvo::status_fail(status, talvo::TVO_BASE + 1002, "Subroutine TVO_SDLUTSUB V0.5");
  }
  // Edges are one more than pixels: the left side of each column, then the right side of the last.
  for (int32_t i = 1; i <= columns; ++i) edge_x_[i - 1] = x_axis_[static_cast<std::size_t>(i - 1)] - hx;
  edge_x_[columns] = x_axis_[static_cast<std::size_t>(columns - 1)] + hx;

  IO_WRITE("INFO: Starting to create spatial distortion look-up table", status);
  float start_time = 0.0f;
  float start_cpu = 0.0f;
  IO_TIMES(start_time, start_cpu, status);

  int32_t b = 1;
  for (int32_t y = 1; y <= rows; ++y) {
    // A full block has 2000 edge rows and so serves 1999 pixel rows. The next one starts at row
    // 2000 and evaluates the shared edge again as its own first row, because pixel needs both j
    // and j + 1 in the same block.
    if (y == b + kLutBlockRows - 1 || y == 1) {
      b = y;
      evaluate_block(b, status);
      if (status != talvo::STATUS_GOOD) return;
    }
    const int32_t j = y - b + 1;
    for (int32_t x = 1; x <= columns; ++x) pixel(x, y, j);
    if (y % 200 == 0) {
      const int32_t percent = talvo::real_to_int(static_cast<float>(y) * 100.0f / static_cast<float>(rows));
      IO_WRITE("INFO: Number of rows calculated = " + talvo::format_i(y, 6) + " (" + talvo::format_i(percent, 3) +
                   "%)",
               status);
    }
  }

  float time = 0.0f;
  float cpu = 0.0f;
  IO_TIMES(time, cpu, status);
  IO_WRITE("INFO: Time for creation of LUT = " + talvo::format_f(time - start_time, 12, 2) + " seconds", status);
  IO_WRITE("INFO: CPU Time for creation of LUT = " + talvo::format_f(cpu - start_cpu, 12, 2) + " seconds", status);
  // Reported once per axis after the loop, rather than at every pixel concerned.
  if (x_clipped_) warn_clipped("X", status);
  if (y_clipped_) warn_clipped("Y", status);
  warn_lost(x_lost_, "(X-direction).", status);
  warn_lost(y_lost_, "(Y-direction).", status);
}

}  // namespace

namespace talvo {

// Rounds each share to 255ths, then corrects the bytes by single steps, since nine separate
// roundings need not add up to 255. Four shares of 0.25 each round to 64, a sum of 256; one step
// is taken from the first of them, leaving 63, 64, 64 and 64.
void shares_to_fractions(const float shares[9], uint8_t fractions[9]) {
  int32_t sum = 0;
  for (int k = 0; k < 9; ++k) {
    fractions[k] = static_cast<uint8_t>(real_to_nearest_int(255.0f * shares[k]));
    sum += real_to_nearest_int(255.0f * shares[k]);
  }
  // The fractions in order of their shares before rounding, largest first,
  // the lower k first among equal shares.
  std::array<int, 9> order = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return shares[a] > shares[b]; });
  auto add_largest = [&](int count) {
    for (int i = 0; i < count; ++i) TVO_BYTE_INCREMENT(fractions[order[i]]);
  };
  auto subtract_largest = [&](int count) {
    for (int i = 0; i < count; ++i) TVO_BYTE_DECREMENT(fractions[order[i]]);
  };
  switch (sum) {
    case 255:
      break;
    // Sums of 250 and 251 are made up at fixed places, the first two columns and rows (and element
    // 5 for 250), whatever their shares.
    case 250:
      for (int k : {0, 1, 3, 4, 5}) TVO_BYTE_INCREMENT(fractions[k]);
      break;
    case 251:
      for (int k : {0, 1, 3, 4}) TVO_BYTE_INCREMENT(fractions[k]);
      break;
    case 252:
      add_largest(3);
      break;
    case 253:
      add_largest(2);
      break;
    case 254:
      add_largest(1);
      break;
    case 256:
      subtract_largest(1);
      break;
    case 257:
      subtract_largest(2);
      break;
    case 258:
      subtract_largest(3);
      break;
    default:
      // A sum further below 255 gains at most one step per element, so 255 is reached only from
      // 246 upwards; a pixel with much of its area outside the block keeps a lower sum.
      if (sum <= 249) {
        for (int k = 0; k < std::min(255 - sum, 9); ++k) TVO_BYTE_INCREMENT(fractions[k]);
      } else {
        int32_t excess = sum - 255;
        for (int k = 0; k < 9 && excess > 0; ++k) {
          // A byte of 0 would wrap to 255, so it is passed over and the next element gives the
          // step.
          if (fractions[k] == 0) continue;
          TVO_BYTE_DECREMENT(fractions[k]);
          --excess;
        }
      }
  }
}

// Moves the weight towards element 0 without changing the output pixel it belongs to. With only
// f[4] = 255 and shifts of 0, the column move puts it in f[3] with an X shift of 1, and the row
// move in f[0] with a Y shift of 1. TVO_CORR_FAST_ROWS takes a shorter path when the third column
// and row are empty.
void compact_block(uint8_t f[9], int8_t& x_shift, int8_t& y_shift) {
  // With weight in the first element neither the first column nor the first row is empty.
  if (f[0] != 0) return;
  if (f[3] == 0 && f[6] == 0) {
    if (x_shift != 127) ++x_shift;
    for (int r = 0; r < 3; ++r) {
      f[3 * r] = f[3 * r + 1];
      f[3 * r + 1] = f[3 * r + 2];
      f[3 * r + 2] = 0;
    }
  }
  // f[0] is tested again because the column move may have filled it.
  if (f[0] == 0 && f[1] == 0 && f[2] == 0) {
    if (y_shift != 127) ++y_shift;
    for (int k = 0; k < 6; ++k) f[k] = f[k + 3];
    f[6] = f[7] = f[8] = 0;
  }
}

}  // namespace talvo

void TVO_BYTE_INCREMENT(uint8_t& byte) { byte = static_cast<uint8_t>(byte + 1); }

void TVO_BYTE_DECREMENT(uint8_t& byte) { byte = static_cast<uint8_t>(byte - 1); }

void TVO_SDLUT(const talvo::DISTORTION_SPLINE& spline, int32_t data_x_dim, int32_t data_y_dim,
               const std::vector<float>& x_axis, const std::vector<float>& y_axis, DISTORTION_LUT& lut,
               int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_SDLUT V0.5";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (data_x_dim < 1 || lut.allocated.x < 1) return talvo::status_fail(status, talvo::TVO_BASE + 1, position);
  if (data_y_dim < 1 || lut.allocated.y < 1) return talvo::status_fail(status, talvo::TVO_BASE + 2, position);
  // Edges across the narrower of the data and the valid region.
  const int32_t w = std::min(data_x_dim, talvo::real_to_int(spline.valid.x_max - 0.00001f) + 1) + 1;
  // The table must also lie inside the data, its axis values and the work
  // arrays sized from the valid region.
  if (lut.defined.x < 1 || lut.defined.x > lut.allocated.x || lut.defined.x > w - 1 ||
      lut.defined.x > static_cast<int32_t>(x_axis.size()))
    return talvo::status_fail(status, talvo::TVO_BASE + 5, position);
  if (lut.defined.y < 1 || lut.defined.y > lut.allocated.y || lut.defined.y > data_y_dim ||
      lut.defined.y > static_cast<int32_t>(y_axis.size()))
    return talvo::status_fail(status, talvo::TVO_BASE + 6, position);
  if (lut.x_shift.size() < static_cast<std::size_t>(lut.allocated.x) * static_cast<std::size_t>(lut.allocated.y))
    return talvo::status_fail(status, talvo::TVO_BASE + 5, position);
  // A call refused by the checks above leaves the table and its flag as they were.
  lut.defined_flag = false;

  // A table shorter than a full block needs just one edge row more than its pixel rows: 1000 rows
  // take 1001 edge rows and a single evaluation.
  lut_builder builder(spline, x_axis, y_axis, lut, w, std::min(kLutBlockRows, lut.defined.y + 1));
  builder.run(status);
  if (status == talvo::STATUS_GOOD) lut.defined_flag = true;
}
