#include "maths/arrays/rebin.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "maths/arrays/arithmetic.h"
#include "maths/arrays/bad_pixels.h"
#include "maths/arrays/filter_window.h"
#include "maths/arrays/region_frame.h"
#include "maths/arrays/value_line.h"

using namespace talvo;

namespace {

// Output end of the whole-bin routines; 64-bit so that no start overflows.
int64_t bin_end(int32_t start, int32_t in_start, int32_t in_end, int32_t bin) {
  return static_cast<int64_t>(start) - 1 + (static_cast<int64_t>(in_end) - in_start + 1) / bin;
}

// Puts the bin sums of one input row onto the output row, each value read
// through read: the first input row of the bins stores 0.0 + its sum (as if
// added to a cleared output), the others add theirs. Inlined always, so that
// each caller's vectors are used.
template <typename Read>
[[gnu::always_inline]] inline void add_row_bins(const float* row, int32_t x_bin, int64_t count, bool first,
                                                float* out_row, Read read) {
  auto put = [&](auto sum_of) {
    if (first)
      for (int64_t i = 0; i < count; ++i) out_row[i] = 0.0f + sum_of(i);
    else
      for (int64_t i = 0; i < count; ++i) out_row[i] += sum_of(i);
  };
  if (x_bin == 1) {
    put([&](int64_t i) { return read(row[i]); });
  } else if (x_bin == 2) {
    put([&](int64_t i) { return read(row[2 * i]) + read(row[2 * i + 1]); });
  } else {
    put([&](int64_t i) {
      const float* b = row + i * x_bin;
      float s = 0.0f;
      for (int32_t k = 0; k < x_bin; ++k) s += read(b[k]);
      return s;
    });
  }
}

// add_row_bins reading plainly; returns the largest magnitude_bits of the
// values of the bins. Bins two values wide are added and looked at in one
// pass; wider ones are taken in short blocks, each looked at right after it
// is added, while it is in the nearest cache. A second version for
// processors with 256-bit vectors takes eight values at a time (the sums are
// the same).
__attribute__((target_clones("avx2", "default"))) uint32_t add_row_bins_largest(const float* row, int32_t x_bin,
                                                                                 int64_t count, bool first,
                                                                                 float* out_row) {
  uint32_t largest = 0;
  if (x_bin == 2) {
    for (int64_t i = 0; i < count; ++i) {
      const float a = row[2 * i];
      const float b = row[2 * i + 1];
      out_row[i] = first ? 0.0f + (a + b) : out_row[i] + (a + b);
      largest = std::max(largest, std::max(magnitude_bits(a), magnitude_bits(b)));
    }
    return largest;
  }
  constexpr int64_t kBlock = 64;
  for (int64_t i = 0; i < count; i += kBlock) {
    const int64_t n = std::min(kBlock, count - i);
    const float* values = row + i * x_bin;
    add_row_bins(values, x_bin, n, first, out_row + i, [](float v) { return v; });
    for (int64_t k = 0; k < n * x_bin; ++k) largest = std::max(largest, magnitude_bits(values[k]));
  }
  return largest;
}

// Bin sums of one output row: the bins of each input row are added onto
// the output row, bin row by bin row, the first stored as onto a cleared
// row. A bad element makes its bin not a number. The rows are first added
// plainly, looking for values that need the carrier as they go; only when
// one does is the output row summed again, each input row that needs the
// carrier read through it and the others plainly, which gives the same
// sums. Returns false when no sum can be bad: no value needs the carrier,
// and the bins' size times the largest value is far below kCarrierSize.
bool sum_bins(const InputView<float>& in, const REGION_RECORD& in_region, int32_t x_bin, int32_t y_bin, int64_t j,
              int64_t count, float* out_row) {
  auto row_at = [&](int32_t r) { return in.at(in_region.x_start, in_region.y_start + j * y_bin + r); };
  uint32_t largest = 0;
  for (int32_t r = 0; r < y_bin; ++r)
    largest = std::max(largest, add_row_bins_largest(row_at(r), x_bin, count, r == 0, out_row));
  if (largest < kCarrierBits) {
    // A sum of values no larger than the largest is at most the bins' size
    // times it, and its rounding stays far below twice that.
    const double bins = static_cast<double>(x_bin) * static_cast<double>(y_bin);
    return 2.0 * bins * static_cast<double>(std::bit_cast<float>(largest)) >= static_cast<double>(kCarrierSize);
  }
  for (int32_t r = 0; r < y_bin; ++r) {
    const float* row = row_at(r);
    if (carrier_needed(row, count * x_bin))
      add_row_bins(row, x_bin, count, r == 0, out_row, rebin_carrier);
    else
      add_row_bins(row, x_bin, count, r == 0, out_row, [](float v) { return v; });
  }
  return true;
}

// MA_RREBIN, returning false when no element of the output region is bad.
bool sum_rebin(const DIM_RECORD& in_dim, const REGION_RECORD& in_region, const float* in_array, int32_t x_bin,
               int32_t y_bin, bool average, const DIM_RECORD& out_dim, REGION_RECORD& out_region, float* out_array,
               int32_t& status) {
  const char* position = "Subroutine MA_RREBIN V0.2 ";
  if (status_bad_on_entry(status, position)) return false;
  IO_REGION_CHECK(in_dim, in_region, status);
  if (ma_checks_failed(status, position)) return false;
  // Bin sizes below 1 would divide by zero.
  if (x_bin < 1) {
    status_fail(status, MA_BASE + 17, position);
    return false;
  }
  if (y_bin < 1) {
    status_fail(status, MA_BASE + 18, position);
    return false;
  }
  const int64_t nx = in_region.x_end - in_region.x_start + 1;
  const int64_t ny = in_region.y_end - in_region.y_start + 1;
  const int64_t x_end = bin_end(out_region.x_start, in_region.x_start, in_region.x_end, x_bin);
  const int64_t y_end = bin_end(out_region.y_start, in_region.y_start, in_region.y_end, y_bin);
  if (out_dim.x < x_end) {
    write_value_line("MA_RREBIN: xendout = ", x_end, 8);
    write_value_line("MA_RREBIN: o_dim%x = ", out_dim.x, 8);
    write_value_line("MA_RREBIN: xnumbin = ", x_bin, 8);
    write_value_line("MA_RREBIN: ROI width = ", nx, 8);
    status_fail(status, MA_BASE + 9, position);
    return false;
  }
  if (out_dim.y < y_end) {
    write_value_line("MA_RREBIN: yendout = ", y_end, 8);
    write_value_line("MA_RREBIN: o_dim%y = ", out_dim.y, 8);
    write_value_line("MA_RREBIN: ynumbin = ", y_bin, 8);
    write_value_line("MA_RREBIN: ROI height = ", ny, 8);
    status_fail(status, MA_BASE + 10, position);
    return false;
  }
  out_region.x_end = static_cast<int32_t>(x_end);
  out_region.y_end = static_cast<int32_t>(y_end);
  // Clearing checks the output region against the output array; the input
  // is secured first in case it shares the output's memory.
  if (!region_fits(out_dim, out_region)) {
    MA_RVALUE(out_dim, out_region, 0.0f, out_array, status);
    return false;
  }
  const int64_t count = nx / x_bin;
  InputView<float> view(in_array, in_dim, in_region, out_array + element(out_dim, out_region.x_start, out_region.y_start),
                        region_span(out_dim, out_region));
  if (!view.ok()) {
    status_fail(status, MA_NO_MEMORY, position);
    return false;
  }
  // Every element of the output region is written by sum_bins, which needs
  // no clearing first.
  const float divisor = static_cast<float>(static_cast<int64_t>(x_bin) * y_bin);
  bool bad = false;
  for (int64_t j = 0; j <= y_end - out_region.y_start; ++j) {
    float* out_row = out_array + element(out_dim, out_region.x_start, out_region.y_start + j);
    const bool may_be_bad = sum_bins(view, in_region, x_bin, y_bin, j, count, out_row);
    if (average)
      for (int64_t i = 0; i < count; ++i) out_row[i] /= divisor;
    // The row just written is still in the cache.
    if (may_be_bad) bad = bad || carrier_needed(out_row, count);
  }
  return bad;
}

}  // namespace

void MA_RREBIN(const DIM_RECORD& in_dim, const REGION_RECORD& in_region, const float* in_array, int32_t x_bin,
               int32_t y_bin, bool average, const DIM_RECORD& out_dim, REGION_RECORD& out_region, float* out_array,
               int32_t& status) {
  sum_rebin(in_dim, in_region, in_array, x_bin, y_bin, average, out_dim, out_region, out_array, status);
}

void MA_MRREBIN(bool use_mask, const DIM_RECORD& in_dim, const REGION_RECORD& in_region, const float* in_array,
                const uint8_t* in_mask, int32_t x_bin, int32_t y_bin, bool average, const DIM_RECORD& out_dim,
                REGION_RECORD& out_region, float* out_array, int32_t& status) {
  rebin_region(use_mask, in_dim, in_region, in_array, in_mask, x_bin, y_bin, average, out_dim, out_region, out_array,
               status);
}

bool talvo::rebin_region(bool use_mask, const DIM_RECORD& in_dim, const REGION_RECORD& in_region,
                         const float* in_array, const uint8_t* in_mask, int32_t x_bin, int32_t y_bin, bool average,
                         const DIM_RECORD& out_dim, REGION_RECORD& out_region, float* out_array, int32_t& status) {
  const char* position = "Subroutine MA_MRREBIN V0.2 ";
  auto failed = [&](int32_t code) {
    status_fail(status, code, position);
    return false;
  };
  if (status_bad_on_entry(status, position)) return false;
  int32_t region_status = status;
  IO_REGION_CHECK(in_dim, in_region, region_status);
  if (out_dim.x < 1) return failed(MA_BASE + 1);
  if (out_dim.y < 1) return failed(MA_BASE + 2);
  if (x_bin < 1) return failed(MA_BASE + 17);
  if (y_bin < 1) return failed(MA_BASE + 18);
  if (region_status != STATUS_GOOD) return failed(MA_BASE + region_status);
  const int64_t x_end = bin_end(out_region.x_start, in_region.x_start, in_region.x_end, x_bin);
  const int64_t y_end = bin_end(out_region.y_start, in_region.y_start, in_region.y_end, y_bin);
  if (out_dim.x < x_end) return failed(MA_BASE + 9);
  if (out_dim.y < y_end) return failed(MA_BASE + 10);
  if (!use_mask)
    return sum_rebin(in_dim, in_region, in_array, x_bin, y_bin, average, out_dim, out_region, out_array, status);
  out_region.x_end = static_cast<int32_t>(x_end);
  out_region.y_end = static_cast<int32_t>(y_end);
  if (!region_fits(out_dim, out_region)) {
    MA_RVALUE(out_dim, out_region, 0.0f, out_array, status);
    return false;
  }
  InputView<float> view(in_array, in_dim, in_region,
                        out_array + element(out_dim, out_region.x_start, out_region.y_start),
                        region_span(out_dim, out_region));
  if (!view.ok()) return failed(MA_NO_MEMORY);
  MA_RVALUE(out_dim, out_region, 0.0f, out_array, status);
  if (status != STATUS_GOOD) return false;
  const float whole = static_cast<float>(static_cast<int64_t>(x_bin) * y_bin);
  for (int64_t oy = out_region.y_start; oy <= out_region.y_end; ++oy)
    for (int64_t ox = out_region.x_start; ox <= out_region.x_end; ++ox) {
      const int64_t x0 = in_region.x_start + (ox - out_region.x_start) * x_bin;
      const int64_t y0 = in_region.y_start + (oy - out_region.y_start) * y_bin;
      float sum = 0.0f;
      int64_t n = 0;
      for (int64_t y = y0; y < y0 + y_bin; ++y) {
        const float* row = view.at(x0, y);
        const uint8_t* m = in_mask + element(in_dim, x0, y);
        for (int64_t i = 0; i < x_bin; ++i)
          if (!(m[i] & 1u)) {
            sum += rebin_carrier(row[i]);
            ++n;
          }
      }
      // A bin without unmasked elements holds nothing: 0.0, never 0 / 0.
      float& o = out_array[element(out_dim, ox, oy)];
      if (n == 0)
        o = 0.0f;
      else if (average)
        o = sum / static_cast<float>(n);
      else
        o = sum * whole / static_cast<float>(n);
    }
  // The masked bins do not look: the output may hold bad elements.
  return true;
}

void MA_L1REBIN(const DIM_RECORD& in_dim, const REGION_RECORD& in_region, const uint8_t* in_mask, int32_t x_bin,
                int32_t y_bin, const DIM_RECORD& out_dim, REGION_RECORD& out_region, uint8_t* out_mask,
                int32_t& status) {
  const char* position = "Subroutine MA_L1REBIN V0.1 ";
  if (status_bad_on_entry(status, position)) return;
  int32_t region_status = status;
  IO_REGION_CHECK(in_dim, in_region, region_status);
  if (out_dim.x < 1) {
    write_value_line("MA_L1REBIN: o_dim%x = ", out_dim.x, 6);
    return status_fail(status, MA_BASE + 1, position);
  }
  if (out_dim.y < 1) {
    write_value_line("MA_L1REBIN: o_dim%y = ", out_dim.y, 6);
    return status_fail(status, MA_BASE + 2, position);
  }
  if (x_bin < 1) {
    write_value_line("MA_L1REBIN: xnumbin = ", x_bin, 6);
    return status_fail(status, MA_BASE + 17, position);
  }
  if (y_bin < 1) {
    write_value_line("MA_L1REBIN: ynumbin = ", y_bin, 6);
    return status_fail(status, MA_BASE + 18, position);
  }
  const int64_t x_end = bin_end(out_region.x_start, in_region.x_start, in_region.x_end, x_bin);
  const int64_t y_end = bin_end(out_region.y_start, in_region.y_start, in_region.y_end, y_bin);
  if (out_dim.x < x_end) {
    console_write("MA_L1REBIN: xendout, o_dim%x = " + format_i(x_end, 14) + format_i(out_dim.x, 14), true);
    return status_fail(status, MA_BASE + 9, position);
  }
  if (out_dim.y < y_end) {
    console_write("MA_L1REBIN: yendout, o_dim%y = " + format_i(y_end, 14) + format_i(out_dim.y, 14), true);
    return status_fail(status, MA_BASE + 10, position);
  }
  if (region_status != STATUS_GOOD) return status_fail(status, MA_BASE + region_status, position);
  out_region.x_end = static_cast<int32_t>(x_end);
  out_region.y_end = static_cast<int32_t>(y_end);
  if (!region_fits(out_dim, out_region)) return MA_L1VALUE(out_dim, out_region, 0, out_mask, status);
  InputView<uint8_t> view(in_mask, in_dim, in_region,
                          out_mask + element(out_dim, out_region.x_start, out_region.y_start),
                          region_span(out_dim, out_region));
  if (!view.ok()) return status_fail(status, MA_NO_MEMORY, position);
  MA_L1VALUE(out_dim, out_region, 0, out_mask, status);
  if (status != STATUS_GOOD) return;
  for (int64_t oy = out_region.y_start; oy <= out_region.y_end; ++oy) {
    const int64_t last_row = in_region.y_start + (oy - out_region.y_start + 1) * y_bin - 1;
    for (int64_t ox = out_region.x_start; ox <= out_region.x_end; ++ox) {
      const int64_t last_col = in_region.x_start + (ox - out_region.x_start + 1) * x_bin - 1;
      out_mask[element(out_dim, ox, oy)] = *view.at(last_col, last_row);
    }
  }
}

namespace {

// The output elements that input element c (covering [c - 1, c)) reaches
// along one axis, with the fraction of it that falls in each. Positions are
// taken to whole elements with floor, so data mapped below 0 never count in
// element 1.
struct Reach {
  int64_t first = 0;
  int64_t last = 0;
  float lower = 0.0f;
  float upper = 0.0f;
  float scale = 1.0f;
  float weight(int64_t k) const {
    if (k == first) return (std::min(static_cast<float>(first), upper) - lower) / scale;
    if (k < last) return 1.0f / scale;
    return (upper - std::floor(upper)) / scale;
  }
};

Reach reach(int64_t c, float ref, float scale) {
  Reach r;
  r.scale = scale;
  r.lower = (static_cast<float>(c - 1) - ref) * scale + ref;
  r.upper = (static_cast<float>(c) - ref) * scale + (ref - 0.000001f);
  r.first = static_cast<int64_t>(real_to_floor_int(r.lower)) + 1;
  r.last = static_cast<int64_t>(real_to_floor_int(r.upper)) + 1;
  return r;
}

// Adds the shares of one input row, whose columns reach as columns says and
// which reaches the output rows j0 ... j1 as ry says. With carried, a bad
// element is carried as a NaN into the elements it shares with, and only
// into those.
template <bool carried>
void scale_row(const float* row, const std::vector<Reach>& columns, const Reach& ry, int64_t j0, int64_t j1,
               const REGION_RECORD& out_region, const DIM_RECORD& out_dim, float* out_array) {
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const Reach& rx = columns[c];
    const int64_t i0 = std::max<int64_t>(rx.first, out_region.x_start);
    const int64_t i1 = std::min<int64_t>(rx.last, out_region.x_end);
    if (i0 > i1) continue;
    const float v = carried ? rebin_carrier(row[c]) : row[c];
    const bool bad = carried && std::isnan(v);
    for (int64_t j = j0; j <= j1; ++j) {
      const float wy = ry.weight(j);
      if (bad && !(wy > 0.0f)) continue;
      float* out_row = out_array + element(out_dim, i0, j);
      for (int64_t i = i0; i <= i1; ++i)
        if (!bad || rx.weight(i) > 0.0f) out_row[i - i0] += v * rx.weight(i) * wy;
    }
  }
}

}  // namespace

void MA_RSCALE(const DIM_RECORD& in_dim, const REGION_RECORD& in_region, const float* in_array, float x_scale,
               float y_scale, float x_reference, float y_reference, const DIM_RECORD& out_dim,
               REGION_RECORD& out_region, float* out_array, int32_t& status) {
  const char* position = "Subroutine MA_RSCALE V0.3 ";
  if (status_bad_on_entry(status, position)) return;
  int32_t region_status = status;
  IO_REGION_CHECK(in_dim, in_region, region_status);
  if (out_dim.x < 1) return status_fail(status, MA_BASE + 1, position);
  if (out_dim.y < 1) return status_fail(status, MA_BASE + 2, position);
  // A reference that is not finite places nothing anywhere: refused with the
  // scale of its axis.
  if (!(x_scale >= 0.00001f && x_scale <= 10.0f) || !std::isfinite(x_reference))
    return status_fail(status, MA_BASE + 21, position);
  if (!(y_scale >= 0.00001f && y_scale <= 10.0f) || !std::isfinite(y_reference))
    return status_fail(status, MA_BASE + 22, position);
  if (region_status != STATUS_GOOD) return status_fail(status, MA_BASE + region_status, position);
  // The output ends with the element that holds the far edge of the region's
  // image; an edge within 0.0001 above a grid line counts as on it, but the
  // element that holds the near edge is always reached.
  auto last_reached = [](int32_t start, int32_t end, float ref, float scale) -> int64_t {
    const double near = std::floor(scaled_position(start - 1, ref, scale)) + 1.0;
    const double far = std::ceil(scaled_position(end, ref, scale) - 0.0001);
    return static_cast<int64_t>(real_to_floor_int(std::max(near, far)));
  };
  const int64_t x_end = last_reached(in_region.x_start, in_region.x_end, x_reference, x_scale);
  const int64_t y_end = last_reached(in_region.y_start, in_region.y_end, y_reference, y_scale);
  // An end beyond any array is stored as the largest end, which the clearing
  // then refuses.
  out_region.x_end = static_cast<int32_t>(std::clamp<int64_t>(x_end, INT32_MIN, INT32_MAX));
  out_region.y_end = static_cast<int32_t>(std::clamp<int64_t>(y_end, INT32_MIN, INT32_MAX));
  if (!region_fits(out_dim, out_region)) return MA_RVALUE(out_dim, out_region, 0.0f, out_array, status);
  InputView<float> view(in_array, in_dim, in_region,
                        out_array + element(out_dim, out_region.x_start, out_region.y_start),
                        region_span(out_dim, out_region));
  if (!view.ok()) return status_fail(status, MA_NO_MEMORY, position);
  MA_RVALUE(out_dim, out_region, 0.0f, out_array, status);
  if (status != STATUS_GOOD) return;
  // The reach of each column is the same in every row.
  std::vector<Reach> columns;
  if (!try_allocate(columns, static_cast<std::size_t>(in_region.x_end - in_region.x_start + 1)))
    return status_fail(status, MA_NO_MEMORY, position);
  for (int64_t x = in_region.x_start; x <= in_region.x_end; ++x)
    columns[static_cast<std::size_t>(x - in_region.x_start)] = reach(x, x_reference, x_scale);
  for (int64_t y = in_region.y_start; y <= in_region.y_end; ++y) {
    const Reach ry = reach(y, y_reference, y_scale);
    const int64_t j0 = std::max<int64_t>(ry.first, out_region.y_start);
    const int64_t j1 = std::min<int64_t>(ry.last, out_region.y_end);
    if (j0 > j1) continue;
    const float* row = view.at(in_region.x_start, y);
    // A row without a value that needs the carrier gives the same sums read
    // plainly.
    if (carrier_needed(row, static_cast<int64_t>(columns.size())))
      scale_row<true>(row, columns, ry, j0, j1, out_region, out_dim, out_array);
    else
      scale_row<false>(row, columns, ry, j0, j1, out_region, out_dim, out_array);
  }
}
