#include "maths/arrays/translate.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "maths/arrays/arithmetic.h"
#include "maths/arrays/bad_pixels.h"
#include "maths/arrays/transform_common.h"

using namespace talvo;

namespace {

// out[xo] += src(xo - offset) * wa * wb over the output columns whose source
// column lies in [sx0, sx1]; one pass of the fractional translation. A row
// with a value that needs the re-binning carrier is read through it; the
// others give the same sums read plainly.
void add_shifted(const InputView<float>& in, int64_t src_row, bool carrier, int64_t sx0, int64_t sx1,
                 int64_t offset, float wa, float wb, int64_t ox0, int64_t ox1, float* out_row_at_ox0) {
  const int64_t lo = std::max(ox0, sx0 + offset);
  const int64_t hi = std::min(ox1, sx1 + offset);
  if (lo > hi) return;
  const float* s = in.at(lo - offset, src_row);
  float* o = out_row_at_ox0 + (lo - ox0);
  const int64_t n = hi - lo + 1;
  if (wa == 0.0f || wb == 0.0f) return;
  if (carrier)
    for (int64_t i = 0; i < n; ++i) o[i] += rebin_carrier(s[i]) * wa * wb;
  else
    for (int64_t i = 0; i < n; ++i) o[i] += s[i] * wa * wb;
}

// The four shares of the columns whose sources all lie in the input, read
// plainly: out[k] takes those of p[k], p[k + 1], q[k] and q[k + 1] with
// the weights (fx, fy), (gx, fy), (fx, gy) and (gx, gy), in that order.
// Returns the largest magnitude_bits of q[0 .. n], found in the same pass.
// A second version for processors with 256-bit vectors takes eight columns
// at a time (the sums are the same).
__attribute__((target_clones("avx2", "default"))) uint32_t add_four_shares(const float* p, const float* q, int64_t n,
                                                                            float fx, float fy, float gx, float gy,
                                                                            float* out) {
  uint32_t largest = magnitude_bits(q[n]);
  for (int64_t k = 0; k < n; ++k) {
    float v = out[k];
    v += p[k] * fx * fy;
    v += p[k + 1] * gx * fy;
    v += q[k] * fx * gy;
    v += q[k + 1] * gx * gy;
    out[k] = v;
    largest = std::max(largest, magnitude_bits(q[k]));
  }
  return largest;
}

}  // namespace

void MA_2DTRANSLATE(const DIM_RECORD& dim, const REGION_RECORD& region, const float* array, float x_shift,
                    float y_shift, float x_pixel_size, float y_pixel_size, const DIM_RECORD& out_dim,
                    const REGION_RECORD& out_region, float* out_array, int32_t& status) {
  talvo::translate_region(dim, region, array, x_shift, y_shift, x_pixel_size, y_pixel_size, out_dim, out_region,
                          out_array, status);
}

bool talvo::translate_region(const DIM_RECORD& dim, const REGION_RECORD& region, const float* array, float x_shift,
                             float y_shift, float /*x_pixel_size*/, float /*y_pixel_size*/, const DIM_RECORD& out_dim,
                             const REGION_RECORD& out_region, float* out_array, int32_t& status) {
  const char* position = "Subroutine MA_2DTRANSLATE V0.1 ";
  if (transform_checks_fail(dim, region, out_dim, out_region, status, position)) return false;
  InputView<float> in(array, dim, region, out_array + element(out_dim, out_region.x_start, out_region.y_start),
                      region_span(out_dim, out_region));
  if (!in.ok()) {
    status_fail(status, MA_NO_MEMORY, position);
    return false;
  }
  bool may_be_bad = false;
  const int64_t ox0 = out_region.x_start;
  const int64_t ox1 = out_region.x_end;

  if (is_whole(x_shift) && is_whole(y_shift)) {
    const int64_t sx = real_to_nearest_int(x_shift);
    const int64_t sy = real_to_nearest_int(y_shift);
    // Output columns whose source lies in the input region.
    const int64_t lo = std::max(ox0, region.x_start + sx);
    const int64_t hi = std::min(ox1, region.x_end + sx);
    for (int64_t yo = out_region.y_start; yo <= out_region.y_end; ++yo) {
      float* o = out_array + element(out_dim, ox0, yo);
      const int64_t ys = yo - sy;
      if (ys < region.y_start || ys > region.y_end || lo > hi) {
        std::fill(o, o + (ox1 - ox0 + 1), 0.0f);
        continue;
      }
      std::fill(o, o + (lo - ox0), 0.0f);
      if (copy_carrier_needed(o + (lo - ox0), in.at(lo - sx, ys), hi - lo + 1)) may_be_bad = true;
      std::fill(o + (hi - ox0 + 1), o + (ox1 - ox0 + 1), 0.0f);
    }
    return may_be_bad;
  }

  MA_RVALUE(out_dim, out_region, 0.0f, out_array, status);
  if (status != STATUS_GOOD) return false;
  // Non-finite shifts move everything out of reach.
  if (!std::isfinite(x_shift) || !std::isfinite(y_shift)) return false;
  const int64_t ix = floor_cell(x_shift);
  const int64_t iy = floor_cell(y_shift);
  const float fx = x_shift - static_cast<float>(ix);
  const float fy = y_shift - static_cast<float>(iy);
  // Each output element gathers, in the order in which the input elements
  // would add them, the shares of the sources (xo - ix - 1, yo - iy - 1),
  // (xo - ix, yo - iy - 1), (xo - ix - 1, yo - iy) and (xo - ix, yo - iy).
  const float gx = 1.0f - fx;
  const float gy = 1.0f - fy;
  // Whether each input row needs the carrier (-1: not yet known). An output
  // element is a weighted mean of at most four values: from rows that need
  // no carrier it cannot be bad.
  std::vector<int8_t> row_needs(static_cast<std::size_t>(region.y_end - region.y_start + 1), -1);
  const int64_t width = static_cast<int64_t>(region.x_end) - region.x_start + 1;
  auto known = [&](int64_t y) -> int8_t& { return row_needs[static_cast<std::size_t>(y - region.y_start)]; };
  auto carrier = [&](int64_t y) {
    int8_t& needs = known(y);
    if (needs < 0) {
      needs = carrier_needed(in.at(region.x_start, y), width) ? 1 : 0;
      if (needs) may_be_bad = true;
    }
    return needs != 0;
  };
  for (int64_t yo = out_region.y_start; yo <= out_region.y_end; ++yo) {
    float* o = out_array + element(out_dim, ox0, yo);
    const int64_t below = yo - iy - 1;
    const int64_t same = yo - iy;
    const bool has_below = below >= region.y_start && below <= region.y_end;
    const bool has_same = same >= region.y_start && same <= region.y_end;
    // Output columns a .. b, one share after the other.
    auto passes = [&](int64_t a, int64_t b, bool below_carrier, bool same_carrier) {
      if (a > b) return;
      float* oa = o + (a - ox0);
      if (has_below) {
        add_shifted(in, below, below_carrier, region.x_start, region.x_end, ix + 1, fx, fy, a, b, oa);
        add_shifted(in, below, below_carrier, region.x_start, region.x_end, ix, gx, fy, a, b, oa);
      }
      if (has_same) {
        add_shifted(in, same, same_carrier, region.x_start, region.x_end, ix + 1, fx, gy, a, b, oa);
        add_shifted(in, same, same_carrier, region.x_start, region.x_end, ix, gx, gy, a, b, oa);
      }
    };
    // Columns whose four sources all lie in the input take their shares in
    // one pass, in the same order.
    const int64_t lo = std::max(ox0, region.x_start + ix + 1);
    const int64_t hi = std::min(ox1, region.x_end + ix);
    if (!(has_below && has_same) || lo > hi) {
      const bool below_carrier = has_below && carrier(below);
      const bool same_carrier = has_same && carrier(same);
      passes(ox0, ox1, below_carrier, same_carrier);
      continue;
    }
    const float* p = in.at(lo - ix - 1, below);
    const float* q = in.at(lo - ix - 1, same);
    float* oo = o + (lo - ox0);
    const int64_t n = hi - lo + 1;
    const bool below_carrier = carrier(below);
    // The row below was read as this row's predecessor's own row; this row
    // is read for the first time. It is read plainly and looked at as it is
    // read; only when a value of it needs the carrier is the output row
    // cleared and formed again through the carrier. The columns q[0 .. n]
    // are all that any output row reads of it: the columns before lo and
    // after hi read no others inside the region.
    if (!below_carrier && known(same) < 0) {
      passes(ox0, lo - 1, false, false);
      const bool needs = add_four_shares(p, q, n, fx, fy, gx, gy, oo) >= kCarrierBits;
      known(same) = needs ? 1 : 0;
      if (!needs) {
        passes(hi + 1, ox1, false, false);
        continue;
      }
      may_be_bad = true;
      std::fill(o, o + (ox1 - ox0 + 1), 0.0f);
    }
    const bool same_carrier = carrier(same);
    passes(ox0, lo - 1, below_carrier, same_carrier);
    if (below_carrier || same_carrier) {
      for (int64_t k = 0; k < n; ++k) {
        float v = oo[k];
        v += rebin_share(rebin_carrier(p[k]), fx, fy);
        v += rebin_share(rebin_carrier(p[k + 1]), gx, fy);
        v += rebin_share(rebin_carrier(q[k]), fx, gy);
        v += rebin_share(rebin_carrier(q[k + 1]), gx, gy);
        oo[k] = v;
      }
    } else {
      // A share of weight 0 adds a zero to a sum that starts at +0.0 and so
      // is never -0.0: the sums are those of the loop above.
      add_four_shares(p, q, n, fx, fy, gx, gy, oo);
    }
    passes(hi + 1, ox1, below_carrier, same_carrier);
  }
  return may_be_bad;
}
