#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "calibration/integration/integration_binning.h"
#include "calibration/integration/integration_lut.h"
#include "calibration/integration/integration_lut_table.h"
#include "calibration/integration/wide_vector_copy.h"
#include "dialogue/runtime/parallel_rows.h"

using talvo::IMAGE_RECORD;
using talvo::INTEGRATION_LUT;
using talvo::LUT_GENERAL;
using talvo::LUT_ENTRY;
using talvo::LUT_RUN;

namespace {

thread_local bool apply_alone = false;

using float2 = float __attribute__((vector_size(8)));
using float4 = float __attribute__((vector_size(16)));
using int4 = int32_t __attribute__((vector_size(16)));

// Lanes of two vectors (0-3 the first, 4-7 the second) or of one, picked by
// index: the two compilers name the operation differently.
#if defined(__clang__)
#define TALVO_SHUFFLE2(a, b, i, j, k, l) __builtin_shufflevector(a, b, i, j, k, l)
#define TALVO_SHUFFLE1(a, i, j, k, l) __builtin_shufflevector(a, a, i, j, k, l)
#else
#define TALVO_SHUFFLE2(a, b, i, j, k, l) __builtin_shuffle(a, b, int4{i, j, k, l})
#define TALVO_SHUFFLE1(a, i, j, k, l) __builtin_shuffle(a, int4{i, j, k, l})
#endif

// One load, addition and store for the weight and intensity of a bin (the
// first two elements of `share`): the accesses of a bin match exactly, so
// the processor forwards a pending store straight to the next load of the
// same bin.
inline void add_pair(float* pair, float4 share) {
  float2 p;
  std::memcpy(&p, pair, sizeof p);
  p += float2{share[0], share[1]};
  std::memcpy(pair, &p, sizeof p);
}

// Asks for the memory `bytes` beyond p ahead of its use. A hint that never
// faults, so it may reach past the end of an array; the address is formed
// as an integer.
inline void prefetch_ahead(const void* p, std::size_t bytes) {
  __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(p) + bytes));
}

// A common pixel's three shares as its entry keeps them, and a fourth of
// 0, for a pixel of finite value: the third share is 1 less the other two,
// which is +0.0 for a span that does not reach a third bin (see LUT_ENTRY),
// where the general sharing has -0.0; the sums are the same, since they
// begin at +0.0. The entry is read with the beginning of the next (a part
// keeps two spare entries at its end).
inline float4 finite_entry_shares(const talvo::LUT_ENTRY* e) {
  float4 f;
  std::memcpy(&f, e, sizeof f);
  // From the two shares alone: the bits that follow them, read as a number,
  // may be tiny, and arithmetic on such numbers is slow.
  const float4 rest = (float4{1.0f, 1.0f, 1.0f, 1.0f} - TALVO_SHUFFLE1(f, 0, 0, 0, 0)) - TALVO_SHUFFLE1(f, 1, 1, 1, 1);
  const float4 shares = TALVO_SHUFFLE2(f, rest, 0, 1, 4, 4);
  int4 bits;
  std::memcpy(&bits, &shares, sizeof bits);
  bits &= int4{-1, -1, -1, 0};
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// A common pixel's three shares as the general sharing forms them (-0.0 for
// a bin beyond its span), and a fourth of 0.
inline float4 entry_shares(float first, float second, uint32_t beyond) {
  switch (beyond) {
    case 0:
      return float4{first, -0.0f, -0.0f, 0.0f};
    case 1:
      return float4{first, second, -0.0f, 0.0f};
    default:
      return float4{first, second, (1.0f - first) - second, 0.0f};
  }
}

// Adds shares f[0 ... 2] and their products with v to the three pairs from
// `pair` on, the products paired with the shares by shuffles.
inline void add_shares(float* pair, float4 shares, float v) {
  const float4 products = shares * v;
  const float4 low = TALVO_SHUFFLE2(shares, products, 0, 4, 1, 5);
  const float4 high = TALVO_SHUFFLE2(shares, products, 2, 6, 3, 7);
  add_pair(pair, low);
  add_pair(pair + 2, TALVO_SHUFFLE1(low, 2, 3, 0, 1));
  add_pair(pair + 4, high);
}

// A common pixel left to the pass in pixel order: its value (with the
// polarisation correction) is huge or not finite. Its first bin, the bins
// beyond the first that it reaches, and its shares as its entry keeps them.
struct extreme_pixel {
  int64_t pixel;
  float value;
  int32_t bin;
  uint32_t beyond;
  float first_share;
  float second_share;
};

// What the sharing of the common pixels reads: the table, the region of
// the current record, and where each group's sums lie.
struct sharing {
  const INTEGRATION_LUT& lut;
  const IMAGE_RECORD& current;
  bool polarise;
  float* sums;  // per group: lane 0, then lane 1, each a pair for each bin
  std::vector<std::size_t> sums_at;

  // The group's bins with two more at each end, so that a pixel whose span
  // begins before the group's first bin or ends after its last adds to its
  // own bins.
  std::size_t lane_pairs(std::size_t g) const {
    return static_cast<std::size_t>(lut.group_bin[g + 1] - lut.group_bin[g]) + 4;
  }
};

// Where the pixels of a run lie in the current record, and their indices in
// the region (row by row from its first pixel).
struct roi_index {
  const IMAGE_RECORD& current;
  const talvo::REGION_RECORD& roi;

  std::size_t operator()(const LUT_RUN& run) const {
    return current.index(roi.x_start + static_cast<int32_t>(run.column), roi.y_start + static_cast<int32_t>(run.row));
  }
  int64_t pixel(const LUT_RUN& run, uint32_t m) const {
    return static_cast<int64_t>(run.row) * (roi.x_end - roi.x_start + 1) + run.column + m;
  }
};

// Adds the shares of the group's pixels, run after run, to the group's sums,
// pixel k of a row to lane k mod 2, so that neighbouring pixels, which often
// reach the same bins, do not wait on each other's additions; a lane holds
// the weight and the intensity of a bin side by side, so that one vector
// addition updates both. Masked pixels are left out, and pixels of a huge
// or not finite value are left to the pass in pixel order. A copy for
// processors with wider vectors is chosen at run time; it rounds every
// operation the same way.
template <bool Polarise, bool Masked>
TALVO_WIDE_VECTOR_COPY void share_group(const sharing& s, std::size_t g, std::vector<extreme_pixel>& extremes) {
  const INTEGRATION_LUT& lut = s.lut;
  const IMAGE_RECORD& current = s.current;
  const talvo::REGION_RECORD& roi = current.roi;
  float* const lane0 = s.sums + s.sums_at[g];
  float* const lane1 = lane0 + 2 * s.lane_pairs(g);
  std::fill(lane0, lane1 + 2 * s.lane_pairs(g), 0.0f);
  const int32_t base = lut.group_bin[g] - 2;
  const roi_index index{current, roi};
  // The runs of a group lie apart, and are often short: the memory of the
  // next run is asked for while this one is shared.
  auto ask_for = [&](const LUT_RUN& run, const LUT_ENTRY* entries, const float* factors) {
    const std::size_t count = std::min<std::size_t>(run.count, 4096);
    const std::size_t at = index(run);
    for (std::size_t b = 0; b < count * sizeof(LUT_ENTRY); b += 64) prefetch_ahead(entries, b);
    for (std::size_t b = 0; b < count * sizeof(float); b += 64) prefetch_ahead(current.data.data() + at, b);
    if constexpr (Polarise)
      for (std::size_t b = 0; b < count * sizeof(float); b += 64) prefetch_ahead(factors, b);
    if constexpr (Masked)
      for (std::size_t b = 0; b < count; b += 64) prefetch_ahead(current.mask.data() + at, b);
  };
  for (std::size_t part = g * lut.blocks; part < (g + 1) * lut.blocks; ++part) {
    const talvo::LUT_PART& p = lut.parts[part];
    const LUT_ENTRY* entries = p.entries.data();
    const float* factors = Polarise ? p.polarisation.data() : nullptr;
    for (std::size_t r = 0; r < p.runs.size(); ++r) {
      const LUT_RUN run = p.runs[r];
      if (r + 1 < p.runs.size()) ask_for(p.runs[r + 1], entries + run.count, Polarise ? factors + run.count : nullptr);
      const std::size_t at = index(run);
      const float* const pixels = current.data.data() + at;
      const uint8_t* const masks = Masked ? current.mask.data() + at : nullptr;
      auto one = [&](uint32_t m, float* __restrict lane) {
        float v = pixels[m];
        if constexpr (Polarise) v *= factors[m];
        if constexpr (Masked) {
          if ((masks[m] & 1u) != 0) return;
        }
        const LUT_ENTRY* const e = entries + m;
        uint16_t place = 0;
        std::memcpy(&place, reinterpret_cast<const char*>(e) + 2 * sizeof(float), sizeof place);
        if (!(std::fabs(v) <= 1.0e30f)) [[unlikely]] {
          float first = 0.0f;
          float second = 0.0f;
          std::memcpy(&first, e, sizeof first);
          std::memcpy(&second, reinterpret_cast<const char*>(e) + sizeof(float), sizeof second);
          extremes.push_back(extreme_pixel{index.pixel(run, m), v, base + (place >> 2), place & 3u, first, second});
          return;
        }
        add_shares(lane + 2 * static_cast<std::size_t>(place >> 2), finite_entry_shares(e), v);
      };
      // Pixel k of the row goes to lane k mod 2.
      float* const even = (run.column & 1u) != 0 ? lane1 : lane0;
      float* const odd = (run.column & 1u) != 0 ? lane0 : lane1;
      uint32_t m = 0;
      for (; m + 1 < run.count; m += 2) {
        prefetch_ahead(entries + m, 2048);
        prefetch_ahead(pixels + m, 1024);
        one(m, even);
        one(m + 1, odd);
      }
      if (m < run.count) one(m, even);
      entries += run.count;
      if constexpr (Polarise) factors += run.count;
    }
  }
}

void share_group_of(const sharing& s, std::size_t g, std::vector<extreme_pixel>& extremes) {
  const bool masked = s.current.mask_defined;
  if (s.polarise) {
    if (masked)
      share_group<true, true>(s, g, extremes);
    else
      share_group<true, false>(s, g, extremes);
  } else {
    if (masked)
      share_group<false, true>(s, g, extremes);
    else
      share_group<false, false>(s, g, extremes);
  }
}

// The output bins and the value of a pixel of the region.
struct output_bins {
  const IMAGE_RECORD& current;
  int32_t nr;
  int32_t na;
  float* data;
  int64_t data_stride;
  float* weight;
  int64_t weight_stride;
  int64_t row_length;

  std::size_t index(int64_t pixel) const {
    const talvo::REGION_RECORD& roi = current.roi;
    const int64_t y = pixel / row_length;
    return current.index(roi.x_start + static_cast<int32_t>(pixel - y * row_length),
                         roi.y_start + static_cast<int32_t>(y));
  }
  bool masked(int64_t pixel) const { return current.mask_defined && (current.mask[index(pixel)] & 1u) != 0; }
};

// A pixel shared one bin at a time, straight into the bins: by the shares
// it keeps, in the order and with the operations the general sharing uses,
// or by the general sharing.
void share_general(const output_bins& out, const LUT_GENERAL& g, bool polarise) {
  if (out.masked(g.pixel)) return;
  float v = out.current.data[out.index(g.pixel)];
  if (polarise) v *= g.polarisation;
  // A value that is not finite is left out, as a masked pixel is.
  if (!std::isfinite(v)) return;
  if (g.kept_bins > 0) {
    float* const weight = out.weight + g.azimuth_bin * out.weight_stride + g.radial_bin;
    float* const data = out.data + g.azimuth_bin * out.data_stride + g.radial_bin;
    for (int32_t b = 0; b < g.kept_bins; ++b) {
      weight[b] += g.shares[b];
      data[b] += g.shares[b] * v;
    }
    return;
  }
  talvo::share_among_bins(v, g.radial_low, g.radial_high, g.azimuth_low, g.azimuth_high, out.nr, out.na, out.data,
                          out.data_stride, out.weight, out.weight_stride);
}

// A common pixel whose value is huge, straight into the bins as the general
// sharing does it, taking the three shares. A value that is not finite is
// left out, as a masked pixel is.
void share_extreme(const output_bins& out, const extreme_pixel& e) {
  const float v = e.value;
  if (!std::isfinite(v)) return;
  const float4 f = entry_shares(e.first_share, e.second_share, e.beyond);
  const int32_t j = e.bin / out.nr;
  const int32_t i = e.bin % out.nr;
  float* weight_row = out.weight + j * out.weight_stride + i;
  float* data_row = out.data + j * out.data_stride + i;
  for (int32_t b = 0; b < 3; ++b) {
    weight_row[b] += f[b];
    data_row[b] += f[b] * v;
  }
}

// The pixels shared one bin at a time, in pixel order, straight into the
// bins.
void share_general_pixels(const output_bins& out, const INTEGRATION_LUT& lut, bool polarise) {
  for (const LUT_GENERAL& g : lut.general) share_general(out, g, polarise);
}

// The pixels shared one bin at a time and the common pixels of a huge or
// not finite value, together in pixel order, straight into bins cleared
// anew.
void share_in_pixel_order(const output_bins& out, const INTEGRATION_LUT& lut, std::vector<extreme_pixel>& extremes,
                          bool polarise) {
  for (int32_t j = 0; j < out.na; ++j) {
    std::fill(out.data + j * out.data_stride, out.data + j * out.data_stride + out.nr, 0.0f);
    std::fill(out.weight + j * out.weight_stride, out.weight + j * out.weight_stride + out.nr, 0.0f);
  }
  std::sort(extremes.begin(), extremes.end(),
            [](const extreme_pixel& a, const extreme_pixel& b) { return a.pixel < b.pixel; });
  // A pixel reaching two groups was met by both.
  extremes.erase(std::unique(extremes.begin(), extremes.end(),
                             [](const extreme_pixel& a, const extreme_pixel& b) { return a.pixel == b.pixel; }),
                 extremes.end());
  auto e = extremes.begin();
  for (const LUT_GENERAL& g : lut.general) {
    for (; e != extremes.end() && e->pixel < g.pixel; ++e) share_extreme(out, *e);
    share_general(out, g, polarise);
  }
  for (; e != extremes.end(); ++e) share_extreme(out, *e);
}

// Adds the group's sums of its own bins to the bins, the lanes in order.
void add_group_sums(const output_bins& out, const sharing& s, std::size_t g) {
  const float* lane0 = s.sums + s.sums_at[g];
  const float* lane1 = lane0 + 2 * s.lane_pairs(g);
  const int32_t first = s.lut.group_bin[g];
  const int32_t end = s.lut.group_bin[g + 1];
  for (int32_t c = first; c < end; ++c) {
    const std::size_t local = 2 * static_cast<std::size_t>(c - first + 2);
    const int32_t j = c / out.nr;
    const int32_t i = c % out.nr;
    out.weight[j * out.weight_stride + i] += lane0[local] + lane1[local];
    out.data[j * out.data_stride + i] += lane0[local + 1] + lane1[local + 1];
  }
}

}  // namespace

talvo::lut_apply_on_this_thread::lut_apply_on_this_thread() : was_(apply_alone) { apply_alone = true; }

talvo::lut_apply_on_this_thread::~lut_apply_on_this_thread() { apply_alone = was_; }

bool talvo::lut_apply_on_this_thread::active() { return apply_alone; }

// The groups are shared on the threads, each taking the next group not yet
// taken, into sums of their own; beside them, one thread shares the pixels
// shared one bin at a time straight into the bins, in pixel order. Common
// pixels of a huge or not finite value are left by the groups: when there
// are any, the bins are cleared and those pixels and the pixels shared one
// bin at a time go into them together in pixel order, on the calling
// thread. Then each group adds its sums of its own bins. So each bin
// receives its additions in the order of one thread going through the
// pixels.
bool talvo::apply_lut_table(const INTEGRATION_LUT& lut, const IMAGE_RECORD& current, bool polarise, float* data,
                            int64_t data_stride, float* weight, int64_t weight_stride, int32_t threads) {
  const std::size_t groups = lut.group_bin.size() - 1;
  const int64_t row_length = current.roi.x_end - current.roi.x_start + 1;
  sharing s{lut, current, polarise, nullptr, {}};
  std::unique_ptr<float[]> sums;
  // The pixels of a huge or not finite value that each group leaves.
  std::vector<std::vector<extreme_pixel>> extremes;
  try {
    std::size_t total = 0;
    s.sums_at.reserve(groups);
    for (std::size_t g = 0; g < groups; ++g) {
      s.sums_at.push_back(total);
      total += 4 * s.lane_pairs(g);
    }
    sums.reset(new float[total]);
    s.sums = sums.get();
    extremes.resize(groups);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const output_bins out{current, lut.radial_bins, lut.azimuth_bins, data, data_stride, weight, weight_stride,
                        row_length};
  // Task 0: the pixels shared one bin at a time; task 1 + g: group g.
  std::atomic<bool> failed{false};
  for_tasks(static_cast<unsigned>(groups + 1), apply_alone ? 1u : static_cast<unsigned>(std::max(1, threads)),
            [&](unsigned task) {
              try {
                if (task == 0)
                  share_general_pixels(out, lut, polarise);
                else
                  share_group_of(s, task - 1, extremes[task - 1]);
              } catch (const std::bad_alloc&) {
                failed = true;
              }
            });
  if (failed) return false;

  std::vector<extreme_pixel> in_order;
  try {
    for (const std::vector<extreme_pixel>& e : extremes) in_order.insert(in_order.end(), e.begin(), e.end());
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!in_order.empty()) share_in_pixel_order(out, lut, in_order, polarise);
  for (std::size_t g = 0; g < groups; ++g) add_group_sums(out, s, g);
  return true;
}

// The lane macros are this file's own: a source compiled after it in one
// translation unit does not see them.
#undef TALVO_SHUFFLE2
#undef TALVO_SHUFFLE1
