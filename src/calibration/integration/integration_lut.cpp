#include "calibration/integration/integration_lut.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "calibration/calibration_state.h"
#include "calibration/integration/integration_binning.h"
#include "calibration/integration/integration_parallax.h"
#include "calibration/integration/wide_vector_copy.h"
#include "dialogue/files.h"
#include "dialogue/messages.h"
#include "dialogue/number_format.h"
#include "dialogue/status.h"

using talvo::EXPERIMENT_RECORD;
using talvo::IMAGE_RECORD;
using talvo::INTEGRATION_LUT;
using talvo::rebin_request;

namespace {

constexpr std::string_view POSITION = "Subroutine TVO_CAL_LUT_CAKE ";

// The geometry fields on which the table depends.
bool same_geometry(const EXPERIMENT_RECORD& a, const EXPERIMENT_RECORD& b) {
  return a.x_pixel_size == b.x_pixel_size && a.y_pixel_size == b.y_pixel_size && a.wavelength == b.wavelength &&
         a.correct_polarisation == b.correct_polarisation && a.polarisation == b.polarisation &&
         a.sample_distance == b.sample_distance && a.x_beam == b.x_beam && a.y_beam == b.y_beam &&
         a.tilt_plane_rotation == b.tilt_plane_rotation && a.tilt_angle == b.tilt_angle &&
         a.vertical_2theta == b.vertical_2theta && a.two_theta == b.two_theta &&
         a.detection_depth == b.detection_depth && a.detection_attenuation == b.detection_attenuation;
}

bool table_fits(const INTEGRATION_LUT& lut, const EXPERIMENT_RECORD& experiment, const rebin_request& request,
                const talvo::REGION_RECORD& roi) {
  return lut.built && same_geometry(lut.experiment, experiment) && lut.scan_type == request.scan_type &&
         lut.maximum_d == request.maximum_d && lut.start_azimuth == request.start_azimuth &&
         lut.end_azimuth == request.end_azimuth && lut.inner_limit == request.inner_limit &&
         lut.outer_limit == request.outer_limit && lut.radial_bins == request.radial_bins &&
         lut.azimuth_bins == request.azimuth_bins && lut.parallax == request.parallax &&
         lut.roi.x_start == roi.x_start && lut.roi.y_start == roi.y_start && lut.roi.x_end == roi.x_end &&
         lut.roi.y_end == roi.y_end;
}

// The range of the scan: its lower end and bin width in the scan unit.
struct scan_range {
  float two_theta_min = 0.0f;
  float two_theta_step = 0.0f;
  float lower_end = 0.0f;
  float width = 0.0f;
  float azimuth_range = 0.0f;
  float azimuth_step = 0.0f;
};

scan_range range_of(const EXPERIMENT_RECORD& experiment, const rebin_request& r) {
  using namespace talvo;
  scan_range s;
  const float distance = experiment.sample_distance;
  const float wavelength = experiment.wavelength;
  const float bins = static_cast<float>(r.radial_bins);
  s.two_theta_min = rebin_two_theta(r.inner_limit, distance);
  const float two_theta_max = rebin_two_theta(r.outer_limit, distance);
  s.two_theta_step = (two_theta_max - s.two_theta_min) / bins;
  switch (r.scan_type) {
    case SCAN_RADIAL:
      s.lower_end = r.inner_limit;
      s.width = (r.outer_limit - r.inner_limit) / bins;
      break;
    case SCAN_2THETA:
      s.lower_end = s.two_theta_min;
      s.width = s.two_theta_step;
      break;
    case SCAN_Q:
      s.lower_end = rebin_q(s.two_theta_min, wavelength);
      s.width = (rebin_q(two_theta_max, wavelength) - s.lower_end) / bins;
      break;
    default:
      s.lower_end = rebin_d(two_theta_max, wavelength);
      s.width = (std::min(r.maximum_d, rebin_d(s.two_theta_min, wavelength)) - s.lower_end) / bins;
      break;
  }
  s.azimuth_range = r.end_azimuth - r.start_azimuth;
  s.azimuth_step = s.azimuth_range / static_cast<float>(r.azimuth_bins);
  return s;
}

void write_times(std::string_view what, float start_time, float start_cpu, int32_t& status) {
  float time_of_day = 0.0f;
  float cpu = 0.0f;
  IO_TIMES(time_of_day, cpu, status);
  IO_WRITE(std::string("INFO: Elapse time for ") + std::string(what) + " = " +
               talvo::format_f(time_of_day - start_time, 6, 2) + " seconds",
           status);
  IO_WRITE("      CPU Time = " + talvo::format_f(cpu - start_cpu, 6, 2) + " seconds", status);
}

// The corner geometry of the table's build, prepared once per build.
struct corner_geometry {
  const EXPERIMENT_RECORD& e;
  const rebin_request& r;
  const scan_range& s;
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
// in corner order that gives each corner its factor. A copy for processors
// with wider vectors is chosen at run time; it rounds every operation the
// same way.
template <int ScanType>
TALVO_WIDE_VECTOR_COPY void fill_corner_row(const talvo::PARALLAX_TABLE& parallax_table, const corner_geometry& g,
                                            const talvo::REGION_RECORD& roi, int32_t j, int32_t j_block,
                                            float* __restrict az_out, float* __restrict rad_out,
                                            float* __restrict pol_out, borrowed_azimuth& borrowed) {
  using namespace talvo;
  const EXPERIMENT_RECORD& e = g.e;
  const rebin_request& r = g.r;
  const scan_range& s = g.s;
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
    az_out[k] = inside & !(relative > azimuth_range) ? relative / azimuth_step : -1.0f;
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
// other): its first bin, or SHARE_SKIP or SHARE_GENERAL, and the shares of
// bins first ... first + 2 as the general sharing forms them. A bin beyond
// the pixel's span gets a share of -0.0, which adds nothing to a bin and
// tells the span when the pixel's value is not finite. Branch-free, so
// that the compiler vectorises it; a second copy for processors with wider
// vectors is chosen at run time. Both give the same results: every
// operation is rounded the same way.
TALVO_WIDE_VECTOR_COPY void classify_row(const float* __restrict az0, const float* __restrict az1,
                                         const float* __restrict rad0, const float* __restrict rad1,
                                         int32_t* __restrict column, float* __restrict shares, int32_t n, int32_t nr,
                                         int32_t na) {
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
    const float f2 = talvo::rebin_at_most_one((Us - next) * inverse_width);
    // A pixel left out keeps no shares, so that the table does not depend
    // on corners outside the limits.
    const float keep = wanted ? 1.0f : 0.0f;
    const float g1 = span >= 1 ? f1 : -0.0f;
    const float g2 = span == 2 ? f2 : -0.0f;
    shares[3 * k] = f0 * keep;
    shares[3 * k + 1] = g1 * keep;
    shares[3 * k + 2] = g2 * keep;
    column[k] = !wanted ? SHARE_SKIP : (fast ? (lo_a - 1) * nr + (lo - 1) : SHARE_GENERAL);
  }
}

// Fills the table for the pixel rows y_first ... y_last from the corners of
// rows y_first ... y_last + 1, computed a row at a time; the spans of the
// pixels shared one bin at a time go to `general`, in pixel order.
template <int ScanType>
void fill_rows(INTEGRATION_LUT& lut, const corner_geometry& g, const talvo::REGION_RECORD& roi, int32_t y_first,
               int32_t y_last, std::vector<float>& general) {
  const int32_t n = roi.x_end - roi.x_start + 1;
  const std::size_t corners = static_cast<std::size_t>(n) + 1;
  const bool polarise = g.e.correct_polarisation;
  std::vector<float> az_below(corners, -1.0f), az_above(corners, -1.0f);
  std::vector<float> rad_below(corners, 0.0f), rad_above(corners, 0.0f);
  std::vector<float> pol_below(polarise ? corners : 0, 0.0f), pol_above(polarise ? corners : 0, 0.0f);
  borrowed_azimuth borrowed;
  auto fill = [&](int32_t j, std::vector<float>& az, std::vector<float>& rad, std::vector<float>& pol) {
    fill_corner_row<ScanType>(lut.parallax_table, g, roi, j, y_first, az.data(), rad.data(),
                              polarise ? pol.data() : nullptr, borrowed);
  };
  fill(y_first, az_below, rad_below, pol_below);
  const int32_t nr = g.r.radial_bins;
  const int32_t na = g.r.azimuth_bins;
  for (int32_t y = y_first; y <= y_last; ++y) {
    fill(y + 1, az_above, rad_above, pol_above);
    const std::size_t row = static_cast<std::size_t>(y - roi.y_start) * static_cast<std::size_t>(n);
    int32_t* column = lut.first_bin.data() + row;
    classify_row(az_below.data(), az_above.data(), rad_below.data(), rad_above.data(), column,
                 lut.radial.data() + 3 * row, n, nr, na);
    if (polarise) {
      float* pol = lut.polarisation.data() + row;
      for (int32_t k = 0; k < n; ++k) pol[k] = column[k] == SHARE_SKIP ? 0.0f : pol_below[k];
    }
    for (int32_t k = 0; k < n; ++k) {
      if (column[k] != SHARE_GENERAL) continue;
      const float a0 = az_below[k];
      const float a1 = az_above[k + 1];
      const float r0 = rad_below[k];
      const float r1 = rad_above[k + 1];
      general.insert(general.end(), {std::min(r0, r1), std::max(r0, r1), std::min(a0, a1), std::max(a0, a1)});
    }
    std::swap(az_below, az_above);
    std::swap(rad_below, rad_above);
    std::swap(pol_below, pol_above);
  }
}

// Fills the table, its rows split into blocks of threads of their own; the
// blocks' lists of pixels shared one bin at a time are joined in block
// order. False when memory for the work was not available.
template <int ScanType>
bool fill_table(INTEGRATION_LUT& lut, const corner_geometry& g, const talvo::REGION_RECORD& roi, int32_t threads) {
  const int32_t rows = roi.y_end - roi.y_start + 1;
  const int32_t blocks = std::max(1, std::min(threads, rows / 64));
  lut.azimuth.clear();
  try {
    if (blocks == 1) {
      fill_rows<ScanType>(lut, g, roi, roi.y_start, roi.y_end, lut.azimuth);
      return true;
    }
    std::vector<std::vector<float>> general(static_cast<std::size_t>(blocks));
    std::vector<char> filled(static_cast<std::size_t>(blocks), 0);
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(blocks));
    for (int32_t b = 0; b < blocks; ++b) {
      const int32_t first = roi.y_start + static_cast<int32_t>(static_cast<int64_t>(rows) * b / blocks);
      const int32_t last = roi.y_start + static_cast<int32_t>(static_cast<int64_t>(rows) * (b + 1) / blocks) - 1;
      std::vector<float>& list = general[static_cast<std::size_t>(b)];
      char& done = filled[static_cast<std::size_t>(b)];
      workers.emplace_back([&lut, &g, &roi, first, last, &list, &done] {
        try {
          fill_rows<ScanType>(lut, g, roi, first, last, list);
          done = 1;
        } catch (const std::bad_alloc&) {
        }
      });
    }
    for (std::thread& w : workers) w.join();
    if (std::find(filled.begin(), filled.end(), 0) != filled.end()) return false;
    for (const std::vector<float>& list : general) lut.azimuth.insert(lut.azimuth.end(), list.begin(), list.end());
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Frees and allocates the per-pixel arrays for the region when its size or
// the polarisation correction changed; false when the memory is not
// available.
bool allocated_for(INTEGRATION_LUT& lut, const talvo::REGION_RECORD& roi, bool polarise) {
  const std::size_t n = static_cast<std::size_t>(roi.x_end - roi.x_start + 1) *
                        static_cast<std::size_t>(roi.y_end - roi.y_start + 1);
  if (lut.allocated && lut.first_bin.size() == n && lut.polarisation.size() == (polarise ? n : 0)) return true;
  lut.first_bin = {};
  lut.radial = {};
  lut.polarisation = {};
  lut.azimuth = {};
  lut.allocated = false;
  try {
    lut.first_bin.assign(n, SHARE_SKIP);
    lut.radial.assign(3 * n + 1, 0.0f);  // a spare share read with the last pixel's
    lut.polarisation.assign(polarise ? n : 0, 0.0f);
  } catch (const std::bad_alloc&) {
    lut.first_bin = {};
    lut.radial = {};
    lut.polarisation = {};
    return false;
  }
  lut.allocated = true;
  return true;
}

// A row of the table and of the image, pixel k at index k (three shares per
// pixel).
struct row_input {
  const int32_t* column;
  const float* shares;
  const float* polarisation;  // with the polarisation correction only
  const float* pixels;
  const uint8_t* masks;       // with a mask only
  int32_t n;
};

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

// Adds shares f[0 ... 2] and their products with v to the three pairs from
// `pair` on. The shares are read four at a time (the table keeps a spare
// share at its end), multiplied together and paired by shuffles.
inline void add_shares(float* pair, const float* f, float v) {
  float4 shares;
  std::memcpy(&shares, f, sizeof shares);
  const float4 products = shares * v;
  const float4 low = TALVO_SHUFFLE2(shares, products, 0, 4, 1, 5);
  const float4 high = TALVO_SHUFFLE2(shares, products, 2, 6, 3, 7);
  add_pair(pair, low);
  add_pair(pair + 2, TALVO_SHUFFLE1(low, 2, 3, 0, 1));
  add_pair(pair + 4, high);
}

// Asks for the memory `bytes` beyond p ahead of its use. A hint that never
// faults, so it may reach past the end of an array; the address is formed
// as an integer.
inline void prefetch_ahead(const void* p, std::size_t bytes) {
  __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(p) + bytes));
}

// Adds the shares of the row's common pixels from pixel k on to the sums,
// pixel k to lane k mod 2, so that neighbouring pixels, which often reach
// the same bins, do not wait on each other's additions; a lane holds the
// weight and the intensity of a bin side by side, so that one vector
// addition updates both. Stops at the first pixel that is not common (left
// out, masked, shared one bin at a time, or of a huge or not finite value)
// and gives its index, or n. The three streams of the row are asked for a
// little ahead. A copy for processors with wider vectors is chosen at run
// time; it rounds every operation the same way.
template <bool Polarise, bool Masked>
TALVO_WIDE_VECTOR_COPY int32_t add_common(const row_input& in, int32_t k, float* lane0, float* lane1) {
  const int32_t* const column = in.column;
  const float* const shares = in.shares;
  const float* const pixels = in.pixels;
  auto common = [&](int32_t i, float* lane) {
    const int32_t c = column[i];
    float v = pixels[i];
    if constexpr (Polarise) v *= in.polarisation[i];
    bool other = (c < 0) | !(std::fabs(v) <= 1.0e30f);
    if constexpr (Masked) other |= (in.masks[i] & 1u) != 0;
    if (other) [[unlikely]]
      return false;
    add_shares(lane + 2 * static_cast<std::size_t>(c), shares + 3 * static_cast<std::size_t>(i), v);
    return true;
  };
  const int32_t n = in.n;
  if ((k & 1) != 0 && k < n) {
    if (!common(k, lane1)) return k;
    ++k;
  }
  for (; k + 1 < n; k += 2) {
    prefetch_ahead(shares + 3 * static_cast<std::size_t>(k), 3072);
    prefetch_ahead(column + k, 1024);
    prefetch_ahead(pixels + k, 1024);
    if (!common(k, lane0)) return k;
    if (!common(k + 1, lane1)) return k + 1;
  }
  if (k < n && !common(k, lane0)) return k;
  return n;
}

// Shares the pixels of the region among the bins, a row at a time, from the
// table. A pixel in one azimuth bin and at most three radial bins inside
// the grid (nearly every pixel) adds its shares, in pixel order, to sums
// kept apart from the bins; any other pixel is shared one bin at a time
// straight into the bins. The sums are added to the bins at the end. The
// order of every addition is fixed by the pixels' order alone, so a run
// gives the same bins every time; they differ from adding one pixel at a
// time only by rounding.
class row_sharer {
 public:
  row_sharer(const INTEGRATION_LUT& lut, const IMAGE_RECORD& current, bool polarise, int32_t nr, int32_t na,
             float* data, int64_t data_stride, float* weight, int64_t weight_stride)
      : lut_(lut),
        current_(current),
        polarise_(polarise),
        nr_(nr),
        na_(na),
        data_(data),
        data_stride_(data_stride),
        weight_(weight),
        weight_stride_(weight_stride),
        general_(lut.azimuth.data()) {
    sums_.assign(2 * LANES * bins(), 0.0f);
  }

  void share_row(int32_t y) {
    const talvo::REGION_RECORD& roi = current_.roi;
    const int32_t n = roi.x_end - roi.x_start + 1;
    const std::size_t row = static_cast<std::size_t>(y - roi.y_start) * static_cast<std::size_t>(n);
    row_input in{lut_.first_bin.data() + row, lut_.radial.data() + 3 * row,
                 polarise_ ? lut_.polarisation.data() + row : nullptr,
                 current_.data.data() + current_.index(roi.x_start, y),
                 current_.mask_defined ? current_.mask.data() + current_.index(roi.x_start, y) : nullptr, n};
    if (in.polarisation != nullptr) {
      if (in.masks != nullptr)
        add<true, true>(in);
      else
        add<true, false>(in);
    } else {
      if (in.masks != nullptr)
        add<false, true>(in);
      else
        add<false, false>(in);
    }
  }

  // Adds the sums of the common pixels to the bins, the lanes in order.
  void finish() {
    const float* pair = sums_.data();
    const std::size_t lane = 2 * bins();
    for (int32_t j = 0; j < na_; ++j) {
      float* weight_row = weight_ + j * weight_stride_;
      float* data_row = data_ + j * data_stride_;
      for (int32_t i = 0; i < nr_; ++i, pair += 2) {
        float w = pair[0];
        float d = pair[1];
        for (std::size_t l = 1; l < LANES; ++l) {
          w += pair[l * lane];
          d += pair[l * lane + 1];
        }
        weight_row[i] += w;
        data_row[i] += d;
      }
    }
  }

 private:
  static constexpr std::size_t LANES = 2;
  std::size_t bins() const { return static_cast<std::size_t>(nr_) * static_cast<std::size_t>(na_); }

  // The row's common pixels a run at a time, each run followed by the pixel
  // that ended it, shared on its own.
  template <bool Polarise, bool Masked>
  void add(const row_input& in) {
    float* const lane0 = sums_.data();
    float* const lane1 = sums_.data() + 2 * bins();
    for (int32_t k = add_common<Polarise, Masked>(in, 0, lane0, lane1); k < in.n;
         k = add_common<Polarise, Masked>(in, k + 1, lane0, lane1)) {
      float v = in.pixels[k];
      if constexpr (Polarise) v *= in.polarisation[k];
      share_other(in.column[k], in.shares + 3 * static_cast<std::size_t>(k), v, Masked && (in.masks[k] & 1u) != 0);
    }
  }

  // A pixel that is not common: left out, masked, shared one bin at a time,
  // or with a huge or not finite value.
  void share_other(int32_t c, const float* f, float v, bool masked) {
    if (c == SHARE_SKIP) return;
    if (c == SHARE_GENERAL) {
      const float* span = general_;
      general_ += 4;
      if (!masked)
        talvo::share_among_bins(v, span[0], span[1], span[2], span[3], nr_, na_, data_, data_stride_, weight_,
                                weight_stride_);
      return;
    }
    if (!masked) share_extreme(c, f, v);
  }

  // A common pixel whose value is huge or not finite, straight into the
  // bins as the general sharing does it: a finite value takes the three
  // shares; otherwise only the bins of the pixel's span are touched, and a
  // span within one bin takes all of the pixel.
  void share_extreme(int32_t c, const float* f, float v) {
    const int32_t j = c / nr_;
    const int32_t i = c % nr_;
    float* weight_row = weight_ + j * weight_stride_ + i;
    float* data_row = data_ + j * data_stride_ + i;
    if (std::isfinite(v)) {
      for (int32_t b = 0; b < 3; ++b) {
        weight_row[b] += f[b];
        data_row[b] += f[b] * v;
      }
      return;
    }
    if (std::signbit(f[1])) {
      weight_row[0] += 1.0f;
      data_row[0] += v;
      return;
    }
    const int32_t last = std::signbit(f[2]) ? 1 : 2;
    for (int32_t b = 0; b <= last; ++b) {
      weight_row[b] += f[b];
      data_row[b] += f[b] * v;
    }
  }

  const INTEGRATION_LUT& lut_;
  const IMAGE_RECORD& current_;
  bool polarise_;
  int32_t nr_;
  int32_t na_;
  float* data_;
  int64_t data_stride_;
  float* weight_;
  int64_t weight_stride_;
  const float* general_;     // the spans of the next pixel shared one bin at a time
  std::vector<float> sums_;  // per bin of the common pixels: weight, intensity
};

}  // namespace

void TVO_CAL_LUT_CAKE(const IMAGE_RECORD& current, bool conserve_intensity, int32_t scan_type, float maximum_d,
                      const EXPERIMENT_RECORD& experiment, float start_azimuth, float end_azimuth, float inner_limit,
                      float outer_limit, int32_t radial_bins, int32_t azimuth_bins, int32_t lorentz_type, bool parallax,
                      int32_t dim1, int32_t dim2, float& start_value, std::vector<float>& weights, IMAGE_RECORD& memory,
                      EXPERIMENT_RECORD& memory_experiment, int32_t& status) {
  using namespace talvo;
  if (status_bad_on_entry(status, POSITION)) return;
  const rebin_request request{conserve_intensity, scan_type,   maximum_d,   start_azimuth, end_azimuth,
                              inner_limit,        outer_limit, radial_bins, azimuth_bins,  lorentz_type,
                              parallax,           dim1,        dim2};
  if (!rebin_arguments_checked(current, request, weights.data(), weights.size(), memory, POSITION, status)) return;

  const scan_range range = range_of(experiment, request);
  start_value = range.two_theta_min;
  INTEGRATION_LUT& lut = calibration_state().integration_lut;
  if (parallax) TVO_CAL_PARALLAX(experiment, lut.parallax_table, status);

  const REGION_RECORD& roi = current.roi;
  float start_time = 0.0f;
  float start_cpu = 0.0f;
  if (!table_fits(lut, experiment, request, roi)) {
    lut.built = false;
    if (!allocated_for(lut, roi, experiment.correct_polarisation)) {
      status_fail(status, TVO_BASE + 1002, POSITION);
      return;
    }
    IO_WRITE("INFO: Starting to calculate look-up table (this may take some time)", status);
    IO_TIMES(start_time, start_cpu, status);
    const corner_geometry g{experiment, request, range, tilt_frame(experiment)};
    int32_t threads = calibration_state().integration_threads;
    if (threads < 1) threads = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
    bool filled = false;
    switch (scan_type) {
      case SCAN_RADIAL:
        filled = fill_table<SCAN_RADIAL>(lut, g, roi, threads);
        break;
      case SCAN_2THETA:
        filled = fill_table<SCAN_2THETA>(lut, g, roi, threads);
        break;
      case SCAN_Q:
        filled = fill_table<SCAN_Q>(lut, g, roi, threads);
        break;
      default:
        filled = fill_table<SCAN_D>(lut, g, roi, threads);
        break;
    }
    if (!filled) {
      status_fail(status, TVO_BASE + 1002, POSITION);
      return;
    }
    lut.experiment = experiment;
    lut.scan_type = scan_type;
    lut.maximum_d = maximum_d;
    lut.start_azimuth = start_azimuth;
    lut.end_azimuth = end_azimuth;
    lut.inner_limit = inner_limit;
    lut.outer_limit = outer_limit;
    lut.radial_bins = radial_bins;
    lut.azimuth_bins = azimuth_bins;
    lut.parallax = parallax;
    lut.roi = roi;
    lut.built = true;
    write_times("lut calculation", start_time, start_cpu, status);
  }

  IO_WRITE("INFO: Starting to transform region of interest(this may take some time)", status);
  IO_TIMES(start_time, start_cpu, status);
  clear_bins(request, memory, weights.data());
  const bool polarise = experiment.correct_polarisation;
  // A bin width that is not positive places no pixel.
  if (range.width > 0.0f) {
    row_sharer sharer{lut,          current,        polarise, radial_bins, azimuth_bins, memory.data.data(),
                      memory.dim.x, weights.data(), dim1};
    for (int32_t y = roi.y_start; y <= roi.y_end; ++y) sharer.share_row(y);
    sharer.finish();
  }
  normalise_bins(request, range.two_theta_min, range.two_theta_step, memory, weights.data());

  finish_rebinned_record(request, memory);
  memory_experiment = experiment;
  memory_experiment.x_pixel_size = range.width;
  memory_experiment.y_pixel_size = range.azimuth_step;
  if (scan_type == SCAN_Q || scan_type == SCAN_D) start_value = range.lower_end;
  write_times("lut integration", start_time, start_cpu, status);
}
