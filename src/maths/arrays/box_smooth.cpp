#include "maths/arrays/box_smooth.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "dialogue/status.h"
#include "maths/arrays/bad_pixels.h"
#include "maths/arrays/copy_move.h"
#include "maths/arrays/filter_window.h"
#include "maths/arrays/region_frame.h"

using namespace talvo;

namespace {

// The positions first ... last cut into blocks of w, the first block starting
// at first. A box of at most w positions lies in one block or reaches over
// into the next, so its sum is a suffix sum of one block (from the box's
// first position to the block's end) plus a prefix sum of the next (from the
// block's start to the box's last position): every sum is formed from the
// values of its own box alone, by additions only. A huge value therefore
// changes only the boxes that hold it, and no value leaves a rounding error
// behind when the box has moved past it, as a running sum, which adds a
// value and later takes it off again, would.
struct block_sums {
  int64_t first, last, w;

  enum parts_t { PREFIX, SUFFIX, BOTH };

  int64_t block(int64_t p) const { return (p - first) / w; }
  int64_t start(int64_t k) const { return first + k * w; }
  int64_t end(int64_t k) const { return std::min(last, first + k * w + w - 1); }
  // Which sums make up the box a ... b (b - a < w). A box inside one block
  // starts at the block's start or ends at its end: only a box cut by the
  // region's edges is shorter than w.
  parts_t parts(int64_t a, int64_t b) const {
    if (block(a) != block(b)) return BOTH;
    return a == start(block(a)) ? PREFIX : SUFFIX;
  }
};

// The box of one output column along a row: columns l ... h (from the
// region's first), n of them, and which block sums make it up.
struct box_columns {
  std::size_t l, h;
  int64_t n;
  block_sums::parts_t parts;
};

// The value of a finite element, 0.0 for another; its bits are kept or
// cleared without a branch, so that the loops over rows vectorise.
inline double finite_value(float v) {
  const uint32_t keep = 0u - static_cast<uint32_t>(std::fabs(v) <= std::numeric_limits<float>::max());
  return static_cast<double>(std::bit_cast<float>(std::bit_cast<uint32_t>(v) & keep));
}

// out[i] = the finite value of row[i] + below[i] (+ 0.0 without below) for
// i < n; out may be below. A second version for processors with 256-bit
// vectors takes four at a time (the sums are the same).
__attribute__((target_clones("avx2", "default"))) void add_finite_values(const float* row, const double* below,
                                                                          double* out, std::size_t n) {
  if (below == nullptr)
    for (std::size_t i = 0; i < n; ++i) out[i] = finite_value(row[i]) + 0.0;
  else
    for (std::size_t i = 0; i < n; ++i) out[i] = finite_value(row[i]) + below[i];
}

// The prefix and suffix sums along a row of n column sums cut into blocks of
// w (see block_sums); column sum i is across(i). No box takes the suffix sum
// from a block's start (it takes the block's prefix sum), so that one is
// 0.0: an uncut box's sum is then its suffix plus prefix sum even where it
// is one whole block, as 0.0 + a prefix sum (never -0.0) is that prefix sum.
// The whole blocks are taken side by side, one position of each after the
// other, so that the additions of different blocks, which do not wait for
// each other, follow each other.
template <typename Across>
void block_row_sums(Across across, std::size_t n, std::size_t w, double* prefix, double* suffix) {
  const std::size_t whole = n / w * w;  // the columns of the whole blocks
  for (std::size_t i = 0; i < whole; i += w) prefix[i] = across(i) + 0.0;
  for (std::size_t t = 1; t < w; ++t)
    for (std::size_t i = t; i < whole; i += w) prefix[i] = across(i) + prefix[i - 1];
  if (w > 1) {
    for (std::size_t i = w - 1; i < whole; i += w) suffix[i] = across(i) + 0.0;
    for (std::size_t t = w - 1; t > 1; --t)
      for (std::size_t i = t - 1; i < whole; i += w) suffix[i] = across(i) + suffix[i + 1];
  }
  for (std::size_t i = 0; i < whole; i += w) suffix[i] = 0.0;
  // The last block, shorter.
  if (whole == n) return;
  const std::size_t i0 = whole, i1 = n - 1;
  prefix[i0] = across(i0) + 0.0;
  for (std::size_t i = i0 + 1; i <= i1; ++i) prefix[i] = across(i) + prefix[i - 1];
  if (i1 > i0) {
    suffix[i1] = across(i1) + 0.0;
    for (std::size_t i = i1; i > i0 + 1; --i) suffix[i - 1] = across(i - 1) + suffix[i];
  }
  suffix[i0] = 0.0;
}

// The results of uncut boxes along a row: out[k] is suffix[k] + prefix[k],
// divided by count with average. A second version for processors with
// 256-bit vectors takes four at a time (the results are the same).
__attribute__((target_clones("avx2", "default"))) void uncut_boxes(const double* suffix, const double* prefix,
                                                                    int64_t n, bool average, double count,
                                                                    float* out) {
  if (average)
    for (int64_t k = 0; k < n; ++k) out[k] = static_cast<float>((suffix[k] + prefix[k]) / count);
  else
    for (int64_t k = 0; k < n; ++k) out[k] = static_cast<float>(suffix[k] + prefix[k]);
}

}  // namespace

void MA_TOPHATCON(const DIM_RECORD& in_dim, const REGION_RECORD& region, const float* in_array, int32_t wx,
                  int32_t wy, bool average, const DIM_RECORD& out_dim, float* out_array, int32_t& status) {
  const char* position = "Subroutine MA_TOPHATCON V0.6 ";
  if (status_bad_on_entry(status, position)) return;

  // The region check's verdict is reported only after the output and box
  // tests; the box limits come from the region as passed.
  int32_t region_status = STATUS_GOOD;
  IO_REGION_CHECK(in_dim, region, region_status);
  const int64_t nx = static_cast<int64_t>(region.x_end) - region.x_start + 1;
  const int64_t ny = static_cast<int64_t>(region.y_end) - region.y_start + 1;
  if (out_dim.x < 1) {
    status = 1;
  } else if (out_dim.y < 1) {
    status = 2;
  } else if (wx < 1 || wx > nx) {
    status = 17;
  } else if (wy < 1 || wy > ny) {
    status = 18;
  } else if (region_status != STATUS_GOOD) {
    status = region_status;
  }
  if (ma_checks_failed(status, position)) return;

  // A 1 x 1 box is a copy, which tests the output against the region itself.
  if (wx == 1 && wy == 1) {
    REGION_RECORD copied;
    MA_RCOPY(in_dim, region, in_array, out_dim, copied, out_array, status);
    return;
  }
  if (out_dim.x < region.x_end) return status_fail(status, MA_BASE + 9, position);
  if (out_dim.y < region.y_end) return status_fail(status, MA_BASE + 10, position);

  const int64_t xs = region.x_start, xe = region.x_end, ys = region.y_start, ye = region.y_end;
  const int64_t lo_x = window_lo(wx), hi_x = window_hi(wx), lo_y = window_lo(wy), hi_y = window_hi(wy);
  const std::size_t columns = static_cast<std::size_t>(xe - xs + 1);

  InputView<float> in(in_array, in_dim, region, out_array + element(out_dim, xs, ys), region_span(out_dim, region));
  // Sums of the finite values, each formed from the values of its own box
  // alone (see block_sums). The values left out are counted per column only
  // in the rows that hold one: a box over rows without one holds all its
  // values.
  std::vector<double> suffix_rows, prefix, row_prefix, row_suffix;
  std::vector<int64_t> left_out;
  std::vector<uint8_t> row_left_out;
  std::vector<box_columns> along_row;
  if (!in.ok() || !try_allocate(suffix_rows, columns * static_cast<std::size_t>(wy)) ||
      !try_allocate(prefix, columns) || !try_allocate(row_prefix, columns) ||
      !try_allocate(row_suffix, columns) || !try_allocate(left_out, columns) ||
      !try_allocate(row_left_out, static_cast<std::size_t>(ny)) || !try_allocate(along_row, columns))
    return status_fail(status, MA_NO_MEMORY, position);

  const block_sums down{ys, ye, wy};
  const block_sums along{xs, xe, wx};
  // Each output column's box along the row is the same in every row.
  for (int64_t x = xs; x <= xe; ++x) {
    const int64_t l = std::max(xs, x - lo_x), h = std::min(xe, x + hi_x);
    along_row[static_cast<std::size_t>(x - xs)] =
        box_columns{static_cast<std::size_t>(l - xs), static_cast<std::size_t>(h - xs), h - l + 1, along.parts(l, h)};
  }

  int64_t suffix_block = -1;  // the block of rows whose suffix sums are held
  int64_t prefix_row = ys - 1;  // the last row taken into the prefix sums
  int64_t count_lo = ys, count_hi = ys - 1;  // the rows the counts hold
  int64_t rows_left_out = 0;  // of those, the rows with values left out
  for (int64_t y = ys; y <= ye; ++y) {
    const int64_t a = std::max(ys, y - lo_y), b = std::min(ye, y + hi_y);

    // Suffix sums of the rows of a's block, from each row to the block's end.
    if (down.block(a) != suffix_block) {
      suffix_block = down.block(a);
      const int64_t first = down.start(suffix_block), last = down.end(suffix_block);
      for (int64_t r = last; r >= first; --r) {
        const float* row = in.at(xs, r);
        double* s = suffix_rows.data() + static_cast<std::size_t>(r - first) * columns;
        add_finite_values(row, r == last ? nullptr : s + columns, s, columns);
      }
    }
    // Prefix sums of b's block, from the block's start to row b.
    for (; prefix_row < b; ++prefix_row) {
      const int64_t r = prefix_row + 1;
      if (r == down.start(down.block(r))) std::fill(prefix.begin(), prefix.end(), 0.0);
      const float* row = in.at(xs, r);
      add_finite_values(row, prefix.data(), prefix.data(), columns);
    }
    // Values left out in each column of rows a ... b.
    for (; count_hi < b; ++count_hi) {
      const float* row = in.at(xs, count_hi + 1);
      uint8_t& flagged = row_left_out[static_cast<std::size_t>(count_hi + 1 - ys)];
      flagged = any_not_finite(row, static_cast<int64_t>(columns)) ? 1 : 0;
      if (!flagged) continue;
      ++rows_left_out;
      for (std::size_t i = 0; i < columns; ++i) left_out[i] += std::isfinite(row[i]) ? 0 : 1;
    }
    for (; count_lo < a; ++count_lo) {
      if (!row_left_out[static_cast<std::size_t>(count_lo - ys)]) continue;
      --rows_left_out;
      const float* row = in.at(xs, count_lo);
      for (std::size_t i = 0; i < columns; ++i) left_out[i] -= std::isfinite(row[i]) ? 0 : 1;
    }

    // The column sums of rows a ... b, then the same along the row over them,
    // block by block.
    const double* suffix = suffix_rows.data() + static_cast<std::size_t>(a - down.start(suffix_block)) * columns;
    const std::size_t w = static_cast<std::size_t>(wx);
    switch (down.parts(a, b)) {
      case block_sums::PREFIX:
        block_row_sums([&](std::size_t i) { return prefix[i]; }, columns, w, row_prefix.data(), row_suffix.data());
        break;
      case block_sums::SUFFIX:
        block_row_sums([&](std::size_t i) { return suffix[i]; }, columns, w, row_prefix.data(), row_suffix.data());
        break;
      case block_sums::BOTH:
        block_row_sums([&](std::size_t i) { return suffix[i] + prefix[i]; }, columns, w, row_prefix.data(),
                       row_suffix.data());
        break;
    }
    float* out = out_array + element(out_dim, xs, y);
    const int64_t rows = b - a + 1;
    // Without values left out, the boxes that the region does not cut hold
    // rows * wx values each.
    std::size_t k_from = 0, k_to = 0;  // those columns: [from, to)
    if (rows_left_out == 0 && static_cast<int64_t>(columns) > lo_x + hi_x) {
      k_from = static_cast<std::size_t>(lo_x);
      k_to = columns - static_cast<std::size_t>(hi_x);
      uncut_boxes(row_suffix.data(), row_prefix.data() + lo_x + hi_x, static_cast<int64_t>(k_to - k_from), average,
                  static_cast<double>(rows * wx), out + k_from);
    }
    int64_t missing = 0;
    std::size_t count_from = 0, count_to = 0;  // the columns in missing: [from, to)
    for (std::size_t k = 0; k < columns; ++k) {
      if (k == k_from && k_to > k_from) {
        k = k_to - 1;
        continue;
      }
      const box_columns& box = along_row[k];
      double sum = 0.0;
      switch (box.parts) {
        case block_sums::PREFIX:
          sum = row_prefix[box.h];
          break;
        case block_sums::SUFFIX:
          sum = row_suffix[box.l];
          break;
        case block_sums::BOTH:
          sum = row_suffix[box.l] + row_prefix[box.h];
          break;
      }
      int64_t count = rows * box.n;
      if (rows_left_out > 0) {
        for (; count_to <= box.h; ++count_to) missing += left_out[count_to];
        for (; count_from < box.l; ++count_from) missing -= left_out[count_from];
        count -= missing;
      }
      if (count == 0)
        out[k] = std::numeric_limits<float>::quiet_NaN();
      else
        out[k] = static_cast<float>(average ? sum / static_cast<double>(count) : sum);
    }
  }
}
