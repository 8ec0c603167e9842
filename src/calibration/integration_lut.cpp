#include "calibration/integration_lut.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "calibration/calibration_state.h"
#include "calibration/integration_binning.h"
#include "calibration/integration_parallax.h"
#include "dialogue/files.h"
#include "dialogue/messages.h"
#include "dialogue/number_format.h"
#include "dialogue/status.h"

using talvo::EXPERIMENT_RECORD;
using talvo::IMAGE_RECORD;
using talvo::INTEGRATION_LUT;
using talvo::rebin_request;

// A function so marked gets a second copy for processors with wider vectors,
// chosen at run time, where the compiler can make one (clang cannot yet for
// the templates below).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define TALVO_WIDE_VECTOR_COPY [[gnu::target_clones("avx2", "default")]]
#else
#define TALVO_WIDE_VECTOR_COPY
#endif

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

// Fills the table for the corners of rows j_first ... j_last; the radial
// position formula is chosen once per build. Rows are independent but for
// the azimuth a corner on the beam centre borrows, so any split of the rows
// gives the same table. Each row is one branch-free pass over its corners,
// which the compiler vectorises, and, with the polarisation correction, a
// second pass in corner order that gives each corner its factor. A copy for
// processors with wider vectors is chosen at run time; it rounds every
// operation the same way.
template <int ScanType>
TALVO_WIDE_VECTOR_COPY void fill_corners(INTEGRATION_LUT& lut, const corner_geometry& g,
                                         const talvo::REGION_RECORD& roi, int32_t j_first, int32_t j_last) {
  using namespace talvo;
  const EXPERIMENT_RECORD& e = g.e;
  const rebin_request& r = g.r;
  const scan_range& s = g.s;
  const float distance = e.sample_distance;
  const float wavelength = e.wavelength;
  const bool polarise = e.correct_polarisation;
  const float factor = e.polarisation;
  const bool parallax = r.parallax;
  const PARALLAX_TABLE& parallax_table = lut.parallax_table;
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
  bool azimuth_known = false;
  float azimuth = 0.0f;
  for (int32_t j = j_first; j <= j_last; ++j) {
    const float dy = g.dy(j);
    const bool dy_centre = std::fabs(dy) < 1.0e-8f;
    const int64_t row = static_cast<int64_t>(j - 1) * lut.stride + (i_first - 1);
    float* __restrict az_out = lut.azimuth.data() + row;
    float* __restrict rad_out = lut.radial.data() + row;
    for (int32_t k = 0; k < n; ++k) {
      const float dx = (static_cast<float>(i_first + k - 1) - x_beam) * x_pixel;
      const float radius = frame.equivalent_radius(dx, dy);
      const bool inside = (radius >= inner) & (radius <= outer);
      float position;
      if constexpr (ScanType == SCAN_RADIAL) {
        position = (radius - lower_end) / width;
      } else {
        const float a = rebin_two_theta(radius, distance);
        if constexpr (ScanType == SCAN_2THETA) {
          // The parallax shift, when asked for, is added in a pass of its own.
          position = (a - lower_end + 0.0f) / width;
        } else if constexpr (ScanType == SCAN_Q) {
          position = (rebin_q(a, wavelength) - lower_end) / width;
        } else {
          position = (rebin_d(a, wavelength) - lower_end) / width;
        }
      }
      // Written only for corners inside the radial limits.
      rad_out[k] = inside ? position : rad_out[k];
      const bool centre = dy_centre & (std::fabs(dx) < 1.0e-8f);
      const float absolute_azimuth = rebin_atan2(dy, dx);
      float relative = absolute_azimuth - start;
      relative = relative < 0.0f ? relative + REBIN_TWO_PI : relative;
      relative = centre ? 0.0f : relative;
      az_out[k] = inside & !(relative > azimuth_range) ? relative / azimuth_step : -1.0f;
    }
    if (ScanType == SCAN_2THETA && parallax) {
      for (int32_t k = 0; k < n; ++k) {
        const float radius = frame.equivalent_radius(g.dx(i_first + k), dy);
        if (!g.inside(radius)) continue;
        const float a = rebin_two_theta(radius, distance);
        rad_out[k] = (a - lower_end + parallax_shift(parallax_table, a)) / width;
      }
    }
    if (!polarise) continue;
    // A corner on the beam centre takes the azimuth of the last corner
    // inside the limits that had one.
    float* pol_out = lut.polarisation.data() + row;
    for (int32_t k = 0; k < n; ++k) {
      const float dx = g.dx(i_first + k);
      const float radius = frame.equivalent_radius(dx, dy);
      if (!g.inside(radius)) continue;
      if (!corner_geometry::at_centre(dx, dy)) {
        azimuth = rebin_atan2(dy, dx);
        azimuth_known = true;
      } else if (!azimuth_known) {
        azimuth = azimuth_before(g, roi, j_first);
        azimuth_known = true;
      }
      const float p = distance * distance / (radius * radius + distance * distance);
      pol_out[k] = 1.0f / (((1.0f + p) - std::cos(2.0f * azimuth) * factor * (1.0f - p)) * 0.5f);
    }
  }
}

template <int ScanType>
void fill_table(INTEGRATION_LUT& lut, const corner_geometry& g, const talvo::REGION_RECORD& roi, int32_t threads) {
  const int32_t rows = roi.y_end + 1 - roi.y_start + 1;
  const int32_t blocks = std::max(1, std::min(threads, rows / 64));
  if (blocks == 1) {
    fill_corners<ScanType>(lut, g, roi, roi.y_start, roi.y_end + 1);
    return;
  }
  std::vector<std::thread> workers;
  workers.reserve(static_cast<std::size_t>(blocks));
  for (int32_t b = 0; b < blocks; ++b) {
    const int32_t first = roi.y_start + static_cast<int32_t>(static_cast<int64_t>(rows) * b / blocks);
    const int32_t last = roi.y_start + static_cast<int32_t>(static_cast<int64_t>(rows) * (b + 1) / blocks) - 1;
    workers.emplace_back([&lut, &g, &roi, first, last] { fill_corners<ScanType>(lut, g, roi, first, last); });
  }
  for (std::thread& w : workers) w.join();
}

// Frees and allocates the three arrays for the region when its size
// changed; false when the memory is not available.
bool allocated_for(INTEGRATION_LUT& lut, const talvo::REGION_RECORD& roi) {
  const int64_t stride = static_cast<int64_t>(roi.x_end) + 1;
  const std::size_t n = static_cast<std::size_t>(stride) * (static_cast<std::size_t>(roi.y_end) + 1);
  if (lut.allocated && lut.stride == stride && lut.azimuth.size() == n) return true;
  lut.azimuth.clear();
  lut.radial.clear();
  lut.polarisation.clear();
  lut.azimuth.shrink_to_fit();
  lut.radial.shrink_to_fit();
  lut.polarisation.shrink_to_fit();
  lut.allocated = false;
  lut.stride = 0;
  try {
    lut.azimuth.assign(n, 0.0f);
    lut.radial.assign(n, 0.0f);
    lut.polarisation.assign(n, 0.0f);
  } catch (const std::bad_alloc&) {
    lut.azimuth = {};
    lut.radial = {};
    lut.polarisation = {};
    return false;
  }
  lut.stride = stride;
  lut.allocated = true;
  return true;
}

// A pixel's entry in the sharing of a row: its first bin (azimuth row times
// Nr plus radial bin, from 0) when it takes the common sharing, or one of:
constexpr int32_t SHARE_SKIP = -1;     // not shared: masked, or a corner outside
constexpr int32_t SHARE_GENERAL = -2;  // shared one bin at a time

// rebin_first_bin for a finite position, written with min and max so that a
// loop over it needs no branches.
inline int32_t first_share_bin(float position, int32_t n) {
  return static_cast<int32_t>(std::min(std::max(position, -1.0f), static_cast<float>(n) + 1.0f)) + 1;
}

// For the n pixels of a row (pixel k at index k of every array): its entry
// and, for bins first ... first + 2, its share and that share times its
// value, side by side. Branch-free, so that the compiler vectorises
// it; a second copy for processors with wider vectors is chosen at run time.
// Both give the same results: every operation is rounded the same way.
template <bool Polarise, bool Masked>
TALVO_WIDE_VECTOR_COPY void prepare_row(const float* __restrict az0, const float* __restrict az1,
                                        const float* __restrict rad0, const float* __restrict rad1,
                                        const float* __restrict pol, const float* __restrict pixels,
                                        const uint8_t* __restrict masks, int32_t* __restrict column,
                                        float* __restrict s0, float* __restrict s1, float* __restrict s2, int32_t n,
                                        int32_t nr, int32_t na) {
  for (int32_t k = 0; k < n; ++k) {
    const float a0 = az0[k];
    const float a1 = az1[k];
    bool wanted = (a0 >= 0.0f) & (a1 >= 0.0f);
    if constexpr (Masked) wanted = wanted & ((masks[k] & 1u) == 0);
    float v = pixels[k];
    if constexpr (Polarise) v *= pol[k];
    const float r0 = rad0[k];
    const float r1 = rad1[k];
    const float L = std::min(r0, r1);
    const float U = std::max(r0, r1);
    const float La = std::min(a0, a1);
    const float Ua = std::max(a0, a1);
    // Moderate finite ends and value and a width well above zero; any
    // other pixel goes to the general sharing, which handles them all.
    const bool plain =
        (std::fabs(L) + std::fabs(U) + std::fabs(La) + std::fabs(Ua) + std::fabs(v) <= 1.0e30f) & (U - L >= 1.0e-30f);
    const float Ls = plain ? L : 0.0f;
    const float Us = plain ? U : 1.0f;
    const float Las = plain ? La : 0.0f;
    const float Uas = plain ? Ua : 0.0f;
    const int32_t lo = first_share_bin(Ls, nr);
    const int32_t hi = first_share_bin(Us, nr);
    const int32_t lo_a = first_share_bin(Las, na);
    const int32_t hi_a = first_share_bin(Uas, na);
    const float inverse_width = 1.0f / (Us - Ls);
    const int32_t span = hi - lo;
    const bool fast = plain & (lo_a == hi_a) & (lo_a >= 1) & (lo_a <= na) & (lo >= 1) & (span <= 2) & (lo + 2 <= nr);
    // The shares of bins lo, lo + 1 and lo + 2 as the general sharing
    // forms them; a bin beyond the span gets +0.
    const float first = static_cast<float>(lo);
    const float next = first + 1.0f;
    const float f0 = talvo::rebin_at_most_one((first - Ls) * inverse_width);
    const float f1 =
        talvo::rebin_at_most_one(((Us < next ? Us : next) - first) * inverse_width) * static_cast<float>(span >= 1);
    const float f2 = talvo::rebin_at_most_one((Us - next) * inverse_width) * static_cast<float>(span == 2);
    s0[2 * k] = f0;
    s0[2 * k + 1] = f0 * v;
    s1[2 * k] = f1;
    s1[2 * k + 1] = f1 * v;
    s2[2 * k] = f2;
    s2[2 * k + 1] = f2 * v;
    column[k] = !wanted ? SHARE_SKIP : (fast ? (lo_a - 1) * nr + (lo - 1) : SHARE_GENERAL);
  }
}

// Shares the pixels of the table's rows among the bins in two passes per
// row. The first pass reads the table and works out, for every pixel, its
// first bin and its up to three radial shares when it lies in one azimuth
// bin and at most three radial bins inside the grid (nearly every pixel);
// it has no stores to the bins, so its pixels overlap. The second pass adds
// these shares, in pixel order, to sums kept apart from the bins, and
// shares any other pixel one bin at a time straight into the bins. The
// sums are added to the bins at the end. The order of every addition is
// fixed by the pixels' order alone, so a run gives the same bins every
// time; they differ from adding one pixel at a time only by rounding.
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
        weight_stride_(weight_stride) {
    const std::size_t n = static_cast<std::size_t>(current.roi.x_end - current.roi.x_start + 1);
    column_.resize(n);
    s0_.resize(2 * n);
    s1_.resize(2 * n);
    s2_.resize(2 * n);
    sums_.assign(2 * LANES * bins(), 0.0f);
  }

  void share_row(int32_t y) {
    prepare(y);
    add(y);
  }

 private:
  void prepare(int32_t y) {
    const int64_t lower = static_cast<int64_t>(y - 1) * lut_.stride;
    const int32_t x0 = current_.roi.x_start;
    const int32_t n = current_.roi.x_end - x0 + 1;
    // Pixel x reads corner x - 1 of its row and corner x + 1 of the next.
    const float* az0 = lut_.azimuth.data() + lower + x0 - 1;
    const float* az1 = lut_.azimuth.data() + lower + lut_.stride + x0;
    const float* rad0 = lut_.radial.data() + lower + x0 - 1;
    const float* rad1 = lut_.radial.data() + lower + lut_.stride + x0;
    const float* pol = lut_.polarisation.data() + lower + x0 - 1;
    const float* pixels = current_.data.data() + current_.index(x0, y);
    const uint8_t* masks = current_.mask_defined ? current_.mask.data() + current_.index(x0, y) : nullptr;
    auto run = [&](auto polarise, auto masked) {
      prepare_row<decltype(polarise)::value, decltype(masked)::value>(
          az0, az1, rad0, rad1, pol, pixels, masks, column_.data(), s0_.data(), s1_.data(), s2_.data(), n, nr_, na_);
    };
    using yes = std::true_type;
    using no = std::false_type;
    if (polarise_) {
      if (masks != nullptr)
        run(yes{}, yes{});
      else
        run(yes{}, no{});
    } else {
      if (masks != nullptr)
        run(no{}, yes{});
      else
        run(no{}, no{});
    }
  }

  // Adds the shares of the common pixels of row y to the sums, pixel k to
  // lane k mod LANES, so that neighbouring pixels, which often reach the
  // same bins, do not wait on each other's additions. A lane holds the
  // weight and the intensity of a bin side by side, so that one vector
  // addition updates both. The other pixels go straight to the bins.
  void add(int32_t y) {
    const talvo::REGION_RECORD& roi = current_.roi;
    const int32_t n = roi.x_end - roi.x_start + 1;
    for (int32_t k = 0; k < n; ++k) {
      const int32_t c = column_[k];
      if (c < 0) {
        if (c == SHARE_GENERAL) share_general(roi.x_start + k, y);
        continue;
      }
      float* pair =
          sums_.data() + 2 * (static_cast<std::size_t>(k & (LANES - 1)) * bins() + static_cast<std::size_t>(c));
      add_pair(pair, s0_.data() + 2 * k);
      add_pair(pair + 2, s1_.data() + 2 * k);
      add_pair(pair + 4, s2_.data() + 2 * k);
    }
  }

 public:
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
  using float2 = float __attribute__((vector_size(8)));
  static constexpr std::size_t LANES = 2;
  std::size_t bins() const { return static_cast<std::size_t>(nr_) * static_cast<std::size_t>(na_); }

  // One load, addition and store for the weight and intensity of a bin:
  // the accesses of a bin match exactly, so the processor forwards a
  // pending store straight to the next load of the same bin.
  static void add_pair(float* pair, const float* share) {
    float2 p;
    float2 q;
    std::memcpy(&p, pair, sizeof p);
    std::memcpy(&q, share, sizeof q);
    p += q;
    std::memcpy(pair, &p, sizeof p);
  }

  // A pixel outside the common case, shared one bin at a time.
  void share_general(int32_t x, int32_t y) {
    const int64_t lower = static_cast<int64_t>(y - 1) * lut_.stride;
    const int64_t upper = lower + lut_.stride;
    const float a0 = lut_.azimuth[lower + x - 1];
    const float a1 = lut_.azimuth[upper + x];
    const float r0 = lut_.radial[lower + x - 1];
    const float r1 = lut_.radial[upper + x];
    float v = current_.data[current_.index(x, y)];
    if (polarise_) v *= lut_.polarisation[lower + x - 1];
    talvo::share_among_bins(v, std::min(r0, r1), std::max(r0, r1), std::min(a0, a1), std::max(a0, a1), nr_, na_, data_,
                            data_stride_, weight_, weight_stride_);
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
  std::vector<int32_t> column_;
  // Per pixel, for bins first ... first + 2: the share and the share of the
  // intensity, side by side.
  std::vector<float> s0_, s1_, s2_;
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
    if (!allocated_for(lut, roi)) {
      status_fail(status, TVO_BASE + 1002, POSITION);
      return;
    }
    IO_WRITE("INFO: Starting to calculate look-up table (this may take some time)", status);
    IO_TIMES(start_time, start_cpu, status);
    const corner_geometry g{experiment, request, range, tilt_frame(experiment)};
    int32_t threads = calibration_state().integration_threads;
    if (threads < 1) threads = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
    switch (scan_type) {
      case SCAN_RADIAL:
        fill_table<SCAN_RADIAL>(lut, g, roi, threads);
        break;
      case SCAN_2THETA:
        fill_table<SCAN_2THETA>(lut, g, roi, threads);
        break;
      case SCAN_Q:
        fill_table<SCAN_Q>(lut, g, roi, threads);
        break;
      default:
        fill_table<SCAN_D>(lut, g, roi, threads);
        break;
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
