#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <vector>

#include "calibration/integration/integration_binning.h"
#include "calibration/integration/integration_lut_table.h"
#include "calibration/integration/integration_parallax.h"
#include "calibration/integration/wide_vector_copy.h"
#include "dialogue/runtime/parallel_rows.h"

using talvo::EXPERIMENT_RECORD;
using talvo::INTEGRATION_LUT;
using talvo::LUT_RUN;
using talvo::rebin_request;

namespace {

// The corner geometry of the table's build, prepared once per build.
struct corner_geometry {
  const EXPERIMENT_RECORD& e;
  const rebin_request& r;
  const talvo::lut_scan_range& s;
  talvo::tilt_frame frame;

  float dx(int32_t i) const { return (static_cast<float>(i - 1) - e.x_beam) * e.x_pixel_size; }
  float dy(int32_t j) const { return (static_cast<float>(j - 1) - e.y_beam) * e.y_pixel_size; }
  static bool at_centre(float dx, float dy) { return std::fabs(dx) < 1.0e-8f && std::fabs(dy) < 1.0e-8f; }
  bool inside(float radius) const { return radius >= r.inner_limit && radius <= r.outer_limit; }
};

// The absolute azimuth of the last corner before row j_first (in the order
// of the build) that lies inside the radial limits and off the beam centre;
// 0 when there is none. A corner on the beam centre takes it for its
// polarisation factor.
float azimuth_before(const corner_geometry& g, const talvo::REGION_RECORD& roi, int32_t j_first) {
  for (int32_t j = j_first - 1; j >= roi.y_start; --j) {
    const float dy = g.dy(j);
    for (int32_t i = roi.x_end + 1; i >= roi.x_start; --i) {
      const float dx = g.dx(i);
      if (g.inside(g.frame.equivalent_radius(dx, dy)) && !corner_geometry::at_centre(dx, dy))
        return talvo::rebin_atan2(dy, dx);
    }
  }
  return 0.0f;
}

// A pixel's entry in the sharing of a row: its first bin (azimuth row times
// Nr plus radial bin, from 0) when it takes the common sharing, or one of:
constexpr int32_t SHARE_SKIP = -1;     // not shared: a corner outside the limits
constexpr int32_t SHARE_GENERAL = -2;  // shared one bin at a time

// A pixel's entry as a row is classified: its shares as in LUT_ENTRY, and
// its first bin times 4 plus the bins beyond the first that its span
// reaches, or NOT_COMMON.
struct row_entry {
  float first_share;
  float second_share;
  uint32_t bin;
};
constexpr uint32_t NOT_COMMON = 0xffffffffu;

// The azimuth that a corner on the beam centre borrows for its polarisation
// factor: that of the last corner before it, in the order of the build,
// inside the limits and off the centre.
struct borrowed_azimuth {
  bool known = false;
  float value = 0.0f;
};

// Fills the positions of the corners of row j (corner i at index
// i - x_start) and, with the polarisation correction, their factors; the
// radial position formula is chosen once per build. A position or factor
// is written only for a corner inside the radial limits; the azimuth of a
// corner outside is -1. Rows are independent but for the azimuth a corner
// on the beam centre borrows, so any split of the rows gives the same
// values. The row is one branch-free pass over its corners, which the
// compiler vectorises, and, with the polarisation correction, a second pass
// in corner order that gives each corner its factor. Every call inside it
// is inlined, so that the pass stays one vectorised loop whichever
// functions call it. A copy for processors with wider vectors is chosen at
// run time; it rounds every operation the same way.
template <int ScanType>
TALVO_WIDE_VECTOR_COPY [[gnu::flatten]] void fill_corner_row(
    const talvo::PARALLAX_TABLE& parallax_table, const corner_geometry& g, const talvo::REGION_RECORD& roi, int32_t j,
    int32_t j_block, float* __restrict az_out, float* __restrict rad_out, float* __restrict pol_out,
    borrowed_azimuth& borrowed) {
  using namespace talvo;
  const EXPERIMENT_RECORD& e = g.e;
  const rebin_request& r = g.r;
  const talvo::lut_scan_range& s = g.s;
  const float distance = e.sample_distance;
  const float wavelength = e.wavelength;
  const float factor = e.polarisation;
  const tilt_frame frame = g.frame;
  const float x_beam = e.x_beam;
  const float x_pixel = e.x_pixel_size;
  const float inner = r.inner_limit;
  const float outer = r.outer_limit;
  const float start = r.start_azimuth;
  const float lower_end = s.lower_end;
  const float width = s.width;
  const float azimuth_range = s.azimuth_range;
  const float azimuth_step = s.azimuth_step;
  const int32_t i_first = roi.x_start;
  const int32_t n = roi.x_end + 1 - i_first + 1;
  const float dy = g.dy(j);
  const bool dy_centre = std::fabs(dy) < 1.0e-8f;
  for (int32_t k = 0; k < n; ++k) {
    const float dx = (static_cast<float>(i_first + k - 1) - x_beam) * x_pixel;
    const float radius = frame.equivalent_radius(dx, dy);
    const bool inside = (radius >= inner) & (radius <= outer);
    // The parallax shift, when asked for, is added in a pass of its own.
    const float position = rebin_scan_position<ScanType>(radius, distance, wavelength, lower_end, width);
    rad_out[k] = inside ? position : rad_out[k];
    const bool centre = dy_centre & (std::fabs(dx) < 1.0e-8f);
    const float absolute_azimuth = rebin_atan2(dy, dx);
    float relative = absolute_azimuth - start;
    relative = relative < 0.0f ? relative + REBIN_TWO_PI : relative;
    relative = centre ? 0.0f : relative;
    az_out[k] = (inside & !(relative > azimuth_range)) ? relative / azimuth_step : -1.0f;
  }
  if (ScanType == SCAN_2THETA && r.parallax) {
    for (int32_t k = 0; k < n; ++k) {
      const float radius = frame.equivalent_radius(g.dx(i_first + k), dy);
      if (!g.inside(radius)) continue;
      rad_out[k] = rebin_parallax_position(parallax_table, radius, distance, lower_end, width);
    }
  }
  if (pol_out == nullptr) return;
  for (int32_t k = 0; k < n; ++k) {
    const float dx = g.dx(i_first + k);
    const float radius = frame.equivalent_radius(dx, dy);
    if (!g.inside(radius)) continue;
    if (!corner_geometry::at_centre(dx, dy)) {
      borrowed.value = rebin_atan2(dy, dx);
      borrowed.known = true;
    } else if (!borrowed.known) {
      borrowed.value = azimuth_before(g, roi, j_block);
      borrowed.known = true;
    }
    const float azimuth = borrowed.value;
    pol_out[k] = 1.0f / rebin_polarisation_factor(radius, distance, azimuth, factor);
  }
}

// For the n pixels of a row, from the corners of the row below it and of
// the row above (pixel k spans corner k of the one and corner k + 1 of the
// other): its first bin, or SHARE_SKIP or SHARE_GENERAL, and its entry
// from the shares of bins first ... first + 2 as the general sharing forms
// them; a bin beyond the pixel's span has a share of -0.0.
// Branch-free, so that the compiler vectorises it; a second copy for
// processors with wider vectors is chosen at run time. Both give the same
// results: every operation is rounded the same way.
TALVO_WIDE_VECTOR_COPY void classify_row(const float* __restrict az0, const float* __restrict az1,
                                         const float* __restrict rad0, const float* __restrict rad1,
                                         int32_t* __restrict column, row_entry* __restrict entries, int32_t n,
                                         int32_t nr, int32_t na) {
  for (int32_t k = 0; k < n; ++k) {
    const float a0 = az0[k];
    const float a1 = az1[k + 1];
    const bool wanted = (a0 >= 0.0f) & (a1 >= 0.0f);
    const float r0 = rad0[k];
    const float r1 = rad1[k + 1];
    const float L = std::min(r0, r1);
    const float U = std::max(r0, r1);
    const float La = std::min(a0, a1);
    const float Ua = std::max(a0, a1);
    // Moderate finite ends and a width well above zero; any other pixel
    // goes to the general sharing, which handles them all. The pixel's
    // value is checked when it is shared.
    const bool plain =
        (std::fabs(L) + std::fabs(U) + std::fabs(La) + std::fabs(Ua) <= 1.0e30f) & (U - L >= 1.0e-30f);
    const float Ls = plain ? L : 0.0f;
    const float Us = plain ? U : 1.0f;
    const float Las = plain ? La : 0.0f;
    const float Uas = plain ? Ua : 0.0f;
    const int32_t lo = talvo::rebin_first_bin_finite(Ls, nr);
    const int32_t hi = talvo::rebin_first_bin_finite(Us, nr);
    const int32_t lo_a = talvo::rebin_first_bin_finite(Las, na);
    const int32_t hi_a = talvo::rebin_first_bin_finite(Uas, na);
    const float inverse_width = 1.0f / (Us - Ls);
    const int32_t span = hi - lo;
    const bool fast = plain & (lo_a == hi_a) & (lo_a >= 1) & (lo_a <= na) & (lo >= 1) & (span <= 2) & (lo + 2 <= nr);
    const float first = static_cast<float>(lo);
    const float next = first + 1.0f;
    const float f0 = talvo::rebin_at_most_one((first - Ls) * inverse_width);
    const float f1 = talvo::rebin_at_most_one(((Us < next ? Us : next) - first) * inverse_width);
    // The second share of a span over two bins is kept as 1 less the
    // first, so that 1 less both is 0.
    const float second = span == 1 ? 1.0f - f0 : (span == 2 ? f1 : -0.0f);
    const int32_t c = !wanted ? SHARE_SKIP : (fast ? (lo_a - 1) * nr + (lo - 1) : SHARE_GENERAL);
    // A pixel that is not common keeps no shares, so that the table does
    // not depend on corners outside the limits.
    const bool common = c >= 0;
    entries[k].first_share = common ? f0 : 0.0f;
    entries[k].second_share = common ? second : 0.0f;
    entries[k].bin = common ? 4u * static_cast<uint32_t>(c) + static_cast<uint32_t>(span) : NOT_COMMON;
    column[k] = c;
  }
}

// The first bins of the common pixels are counted in buckets of 2 to the
// power `bucket_shift` consecutive bins, at most this many buckets, to
// choose the groups.
constexpr int32_t MOST_BUCKETS = 65536;

// The work of one block of rows: the common pixels of its sampled rows
// counted by the bucket of their first bin; the pixels shared one bin at a
// time, in pixel order; and the block's part of each group.
struct block_work {
  int32_t y_first = 0;
  int32_t y_last = 0;
  std::vector<uint32_t> counts;
  std::vector<talvo::LUT_GENERAL> general;
  std::vector<talvo::LUT_PART> parts;
  // The group of the last pixel added to the parts, and its bins.
  int32_t group = 0;
  int32_t group_low = 0;
  int32_t group_high = 0;
  bool done = false;
};

// The groups of the bins: group g holds bins first[g] ... first[g + 1] - 1;
// `of_bucket` gives the group of each bucket of 2 to the power `shift`
// bins.
struct group_finder {
  std::vector<int32_t> first;
  std::vector<int32_t> of_bucket;
  int32_t shift = 0;
};

// Adds a row's common pixels (from the entries of its n pixels, and their
// factors with the polarisation correction), in pixel order, to the block's
// part of each group whose bins their spans reach. Neighbouring pixels
// mostly reach the bins of one group, the group of the pixel before.
void add_to_parts(const row_entry* entries, const float* factors, uint32_t row, uint32_t n,
                  const group_finder& groups, block_work& work) {
  auto add = [&](int32_t g, uint32_t column, uint32_t count) {
    talvo::LUT_PART& part = work.parts[static_cast<std::size_t>(g)];
    std::vector<LUT_RUN>& runs = part.runs;
    if (!runs.empty() && runs.back().row == row && runs.back().column + runs.back().count == column)
      runs.back().count += count;
    else
      runs.push_back(LUT_RUN{row, column, count});
    // A place counts from two bins before the group's first.
    const uint32_t before = 4u * static_cast<uint32_t>(groups.first[static_cast<std::size_t>(g)] - 2);
    // Appended one by one into the memory reserved for the part, so that
    // no entry is written twice.
    for (uint32_t k = column; k < column + count; ++k) {
      const row_entry& e = entries[k];
      part.entries.push_back(talvo::LUT_ENTRY{e.first_share, e.second_share, static_cast<uint16_t>(e.bin - before)});
    }
    if (factors != nullptr)
      part.polarisation.insert(part.polarisation.end(), factors + column, factors + column + count);
  };
  // Whether a pixel's span lies within the bins of the group of the pixel
  // before; never for a pixel that is not common, whose bin is beyond every
  // group.
  auto in_group = [&](uint32_t bin) {
    const int32_t first = static_cast<int32_t>(bin >> 2);
    return first >= work.group_low && first + static_cast<int32_t>(bin & 3u) < work.group_high;
  };
  uint32_t k = 0;
  while (k < n) {
    const uint32_t bin = entries[k].bin;
    if (in_group(bin)) {
      const uint32_t start = k;
      do {
        ++k;
      } while (k < n && in_group(entries[k].bin));
      add(work.group, start, k - start);
      continue;
    }
    if (bin != NOT_COMMON) {
      const int32_t first = static_cast<int32_t>(bin >> 2);
      const int32_t last = first + static_cast<int32_t>(bin & 3u);
      const int32_t g_first = groups.of_bucket[static_cast<std::size_t>(first >> groups.shift)];
      const int32_t g_last = groups.of_bucket[static_cast<std::size_t>(last >> groups.shift)];
      for (int32_t g = g_first; g <= g_last; ++g) add(g, k, 1);
      work.group = g_first;
      work.group_low = groups.first[static_cast<std::size_t>(g_first)];
      work.group_high = groups.first[static_cast<std::size_t>(g_first) + 1];
    }
    ++k;
  }
}

// Fills the table's entries for the block's rows from the corners of rows
// y_first ... y_last + 1, computed a row at a time.
template <int ScanType>
void fill_rows(INTEGRATION_LUT& lut, const corner_geometry& g, const talvo::REGION_RECORD& roi,
               const group_finder& groups, block_work& work) {
  const int32_t n = roi.x_end - roi.x_start + 1;
  const std::size_t corners = static_cast<std::size_t>(n) + 1;
  const bool polarise = g.e.correct_polarisation;
  std::vector<float> az_below(corners, -1.0f), az_above(corners, -1.0f);
  std::vector<float> rad_below(corners, 0.0f), rad_above(corners, 0.0f);
  std::vector<float> pol_below(polarise ? corners : 0, 0.0f), pol_above(polarise ? corners : 0, 0.0f);
  std::vector<int32_t> column(static_cast<std::size_t>(n));
  std::vector<row_entry> entries(static_cast<std::size_t>(n));
  borrowed_azimuth borrowed;
  auto fill = [&](int32_t j, std::vector<float>& az, std::vector<float>& rad, std::vector<float>& pol) {
    fill_corner_row<ScanType>(lut.parallax_table, g, roi, j, work.y_first, az.data(), rad.data(),
                              polarise ? pol.data() : nullptr, borrowed);
  };
  fill(work.y_first, az_below, rad_below, pol_below);
  const int32_t nr = g.r.radial_bins;
  const int32_t na = g.r.azimuth_bins;
  for (int32_t y = work.y_first; y <= work.y_last; ++y) {
    fill(y + 1, az_above, rad_above, pol_above);
    const std::size_t row = static_cast<std::size_t>(y - roi.y_start) * static_cast<std::size_t>(n);
    classify_row(az_below.data(), az_above.data(), rad_below.data(), rad_above.data(), column.data(),
                 entries.data(), n, nr, na);
    add_to_parts(entries.data(), polarise ? pol_below.data() : nullptr, static_cast<uint32_t>(y - roi.y_start),
                 static_cast<uint32_t>(n), groups, work);
    for (int32_t k = 0; k < n; ++k) {
      if (column[k] == SHARE_GENERAL) {
        const float a0 = az_below[k];
        const float a1 = az_above[k + 1];
        const float r0 = rad_below[k];
        const float r1 = rad_above[k + 1];
        talvo::LUT_GENERAL& pixel = work.general.emplace_back();
        pixel.pixel = static_cast<int64_t>(row + static_cast<std::size_t>(k));
        pixel.polarisation = polarise ? pol_below[k] : 1.0f;
        pixel.radial_low = std::min(r0, r1);
        pixel.radial_high = std::max(r0, r1);
        pixel.azimuth_low = std::min(a0, a1);
        pixel.azimuth_high = std::max(a0, a1);
        pixel.kept_bins = talvo::rebin_one_row_shares(pixel.radial_low, pixel.radial_high, pixel.azimuth_low,
                                                      pixel.azimuth_high, nr, na, pixel.radial_bin,
                                                      pixel.azimuth_bin, pixel.shares);
      }
    }
    std::swap(az_below, az_above);
    std::swap(rad_below, rad_above);
    std::swap(pol_below, pol_above);
  }
}

// The groups are chosen from the common pixels of every SAMPLE_STEP-th row
// of the region.
constexpr int32_t SAMPLE_STEP = 32;

// Counts the common pixels of the sampled rows among the block's rows by
// the bucket of their first bin.
template <int ScanType>
void sample_rows(const INTEGRATION_LUT& lut, const corner_geometry& g, const talvo::REGION_RECORD& roi, int32_t shift,
                 block_work& work) {
  const int32_t n = roi.x_end - roi.x_start + 1;
  const std::size_t corners = static_cast<std::size_t>(n) + 1;
  std::vector<float> az_below(corners, -1.0f), az_above(corners, -1.0f);
  std::vector<float> rad_below(corners, 0.0f), rad_above(corners, 0.0f);
  std::vector<int32_t> column(static_cast<std::size_t>(n));
  std::vector<row_entry> entries(static_cast<std::size_t>(n));
  borrowed_azimuth unused;
  const int32_t offset = (work.y_first - roi.y_start) % SAMPLE_STEP;
  for (int32_t y = work.y_first + (offset == 0 ? 0 : SAMPLE_STEP - offset); y <= work.y_last; y += SAMPLE_STEP) {
    fill_corner_row<ScanType>(lut.parallax_table, g, roi, y, y, az_below.data(), rad_below.data(), nullptr, unused);
    fill_corner_row<ScanType>(lut.parallax_table, g, roi, y + 1, y, az_above.data(), rad_above.data(), nullptr,
                              unused);
    classify_row(az_below.data(), az_above.data(), rad_below.data(), rad_above.data(), column.data(),
                 entries.data(), n, g.r.radial_bins, g.r.azimuth_bins);
    for (int32_t k = 0; k < n; ++k)
      if (column[k] >= 0) ++work.counts[static_cast<std::size_t>(column[k] >> shift)];
  }
}

// Splits the bins into groups of at most LUT_GROUP_WIDTH bins, and, from
// the counts of common pixels by bucket when there are any, into about
// `wanted` groups of about the same number of pixels; the groups' first
// bins, and the number of bins at the end.
std::vector<int32_t> choose_groups(const std::vector<uint32_t>& counts, int32_t bucket_shift, int32_t bins,
                                   int32_t wanted) {
  uint64_t total = 0;
  for (const uint32_t c : counts) total += c;
  const uint64_t per_group = (total + static_cast<uint64_t>(wanted) - 1) / static_cast<uint64_t>(wanted);
  const uint64_t target = counts.empty() ? UINT64_MAX : std::max<uint64_t>(1, per_group);
  const int32_t widest = std::max(1, INTEGRATION_LUT::LUT_GROUP_WIDTH >> bucket_shift);
  const int32_t buckets = ((bins - 1) >> bucket_shift) + 1;
  std::vector<int32_t> first{0};
  uint64_t held = 0;
  int32_t width = 0;
  for (int32_t b = 0; b < buckets; ++b) {
    const uint32_t count = counts.empty() ? 0 : counts[static_cast<std::size_t>(b)];
    if (width == widest || (held >= target && count > 0)) {
      first.push_back(b << bucket_shift);
      held = 0;
      width = 0;
    }
    held += count;
    ++width;
  }
  first.push_back(bins);
  return first;
}

// Runs job(b) for b = 0 ... count - 1, each block on a thread of its own
// when there are threads to be had.
void on_threads(std::size_t count, const std::function<void(unsigned)>& job) {
  talvo::for_tasks(static_cast<unsigned>(count), static_cast<unsigned>(count), job);
}

template <int ScanType>
bool build(INTEGRATION_LUT& lut, const corner_geometry& g, const talvo::REGION_RECORD& roi, int32_t threads,
           int32_t wanted) {
  const int32_t rows = roi.y_end - roi.y_start + 1;
  const int32_t bins = g.r.radial_bins * g.r.azimuth_bins;
  int32_t bucket_shift = 0;
  while ((bins - 1) >> bucket_shift >= MOST_BUCKETS) ++bucket_shift;
  const int32_t buckets = ((bins - 1) >> bucket_shift) + 1;
  const std::size_t blocks = static_cast<std::size_t>(std::max(1, std::min(threads, rows / 64)));
  std::vector<block_work> work(blocks);
  for (std::size_t b = 0; b < blocks; ++b) {
    block_work& w = work[b];
    w.y_first = roi.y_start + static_cast<int32_t>(static_cast<int64_t>(rows) * static_cast<int64_t>(b) /
                                                   static_cast<int64_t>(blocks));
    w.y_last = roi.y_start + static_cast<int32_t>(static_cast<int64_t>(rows) * static_cast<int64_t>(b + 1) /
                                                  static_cast<int64_t>(blocks)) -
               1;
  }
  // Groups of about the same number of pixels, as many as wanted, from a
  // sample of the rows; for one, or a small table, groups only as wide as a
  // group may be.
  std::vector<uint32_t> counts;
  if (wanted > 1) {
    on_threads(blocks, [&](std::size_t b) {
      block_work& w = work[b];
      try {
        w.counts.assign(static_cast<std::size_t>(buckets), 0);
        sample_rows<ScanType>(lut, g, roi, bucket_shift, w);
        w.done = true;
      } catch (const std::bad_alloc&) {
      }
    });
    counts.assign(static_cast<std::size_t>(buckets), 0);
    uint64_t sampled = 0;
    for (block_work& w : work) {
      if (!w.done) return false;
      w.done = false;
      for (std::size_t b = 0; b < counts.size(); ++b) {
        counts[b] += w.counts[b];
        sampled += w.counts[b];
      }
      w.counts = {};
    }
    if (sampled * SAMPLE_STEP < 16384) counts.assign(counts.size(), 0);
  }
  group_finder groups;
  groups.shift = bucket_shift;
  groups.first = choose_groups(counts, bucket_shift, bins, wanted);
  const std::size_t group_count = groups.first.size() - 1;
  groups.of_bucket.assign(static_cast<std::size_t>(buckets), 0);
  for (std::size_t gr = 0; gr < group_count; ++gr) {
    const int32_t end = gr + 1 == group_count ? buckets : groups.first[gr + 1] >> bucket_shift;
    for (int32_t b = groups.first[gr] >> bucket_shift; b < end; ++b)
      groups.of_bucket[static_cast<std::size_t>(b)] = static_cast<int32_t>(gr);
  }

  // The parts of the table before keep their memory for the new one when
  // there are as many; the first build of a size has them hold about what
  // the sample found.
  std::vector<talvo::LUT_PART> before = std::move(lut.parts);
  lut.parts = {};
  const bool reuse = before.size() == group_count * blocks;
  std::vector<uint64_t> group_counts(group_count, 0);
  uint64_t counted = 0;
  for (std::size_t b = 0; b < counts.size(); ++b) {
    group_counts[static_cast<std::size_t>(groups.of_bucket[b])] += counts[b];
    counted += counts[b];
  }
  on_threads(blocks, [&](std::size_t b) {
    block_work& w = work[b];
    try {
      w.parts.resize(group_count);
      const uint64_t block_pixels = static_cast<uint64_t>(w.y_last - w.y_first + 1) *
                                    static_cast<uint64_t>(roi.x_end - roi.x_start + 1);
      for (std::size_t gr = 0; gr < group_count; ++gr) {
        talvo::LUT_PART& part = w.parts[gr];
        if (reuse) {
          part = std::move(before[gr * blocks + b]);
          part.runs.clear();
          part.entries.clear();
          // A table without the correction holds no memory for factors.
          if (g.e.correct_polarisation)
            part.polarisation.clear();
          else
            part.polarisation = {};
          continue;
        }
        // A little more than the group's share of the block's pixels.
        const uint64_t share = counted == 0 ? block_pixels / group_count
                                            : block_pixels * group_counts[gr] / counted;
        part.entries.reserve(static_cast<std::size_t>(share + share / 16 + 64));
        if (g.e.correct_polarisation) part.polarisation.reserve(static_cast<std::size_t>(share + share / 16 + 64));
      }
      w.group_low = groups.first[0];
      w.group_high = groups.first[1];
      fill_rows<ScanType>(lut, g, roi, groups, w);
      for (talvo::LUT_PART& part : w.parts) {
        // Spare entries, read with the last.
        part.entries.resize(part.entries.size() + 2);
        // The table keeps little more memory than it holds.
        if (part.entries.capacity() > part.entries.size() + part.entries.size() / 8 + 1024) {
          part.entries.shrink_to_fit();
          part.polarisation.shrink_to_fit();
        }
      }
      w.done = true;
    } catch (const std::bad_alloc&) {
    }
  });
  for (const block_work& w : work)
    if (!w.done) return false;

  // The parts group by group, each group's block after block; the pixels
  // shared one bin at a time, block after block.
  lut.group_bin = groups.first;
  lut.blocks = blocks;
  lut.parts.resize(group_count * blocks);
  for (std::size_t gr = 0; gr < group_count; ++gr)
    for (std::size_t b = 0; b < blocks; ++b) lut.parts[gr * blocks + b] = std::move(work[b].parts[gr]);
  std::size_t general = 0;
  for (const block_work& w : work) general += w.general.size();
  lut.general.clear();
  lut.general.reserve(general);
  for (const block_work& w : work) lut.general.insert(lut.general.end(), w.general.begin(), w.general.end());
  return true;
}

}  // namespace

bool talvo::build_lut_table(INTEGRATION_LUT& lut, const EXPERIMENT_RECORD& experiment, const rebin_request& request,
                            const lut_scan_range& range, const REGION_RECORD& roi, int32_t threads,
                            int32_t groups) {
  // A row's entries hold four times a bin number in 32 bits, and the bins
  // are counted in at most MOST_BUCKETS buckets no wider than a group.
  if (static_cast<int64_t>(request.radial_bins) * request.azimuth_bins >
      static_cast<int64_t>(MOST_BUCKETS) * INTEGRATION_LUT::LUT_GROUP_WIDTH)
    return false;
  const corner_geometry g{experiment, request, range, tilt_frame(experiment)};
  threads = std::max(1, threads);
  groups = std::max(1, groups);
  try {
    switch (request.scan_type) {
      case SCAN_RADIAL:
        if (build<SCAN_RADIAL>(lut, g, roi, threads, groups)) return true;
        break;
      case SCAN_2THETA:
        if (build<SCAN_2THETA>(lut, g, roi, threads, groups)) return true;
        break;
      case SCAN_Q:
        if (build<SCAN_Q>(lut, g, roi, threads, groups)) return true;
        break;
      default:
        if (build<SCAN_D>(lut, g, roi, threads, groups)) return true;
        break;
    }
  } catch (const std::bad_alloc&) {
  }
  lut.parts = {};
  lut.general = {};
  lut.group_bin = {};
  return false;
}
