// What the direct and the look-up-table re-binnings share: the argument
// checks, the geometry of a pixel position (equivalent radius, 2-theta, q,
// d-spacing), the sharing of one pixel's intensity among the bins it
// overlaps, and the normalisation that ends a re-binning.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "calibration/integration/integration_angles.h"
#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

namespace talvo {

// Single-precision angle constants of the re-binnings.
inline constexpr float REBIN_PI = 3.1415925f;
inline constexpr float REBIN_TWO_PI = 6.283185f;
inline constexpr float REBIN_FOUR_PI = 12.56637f;
// Radius of a disc with the area of a unit square: 1 / (2 sqrt(pi)).
inline constexpr float REBIN_DISC_FACTOR = 0.2820948f;

// Scan types: the radial coordinate of a scan or cake.
inline constexpr int32_t SCAN_RADIAL = 0;
inline constexpr int32_t SCAN_2THETA = 1;
inline constexpr int32_t SCAN_Q = 2;
inline constexpr int32_t SCAN_D = 3;

// Corrections of 2-theta per whole degree, entries 0 ... 95.
using PARALLAX_TABLE = std::array<float, 96>;

// The arguments that both re-binnings take beside the records.
struct rebin_request {
  bool conserve_intensity = false;
  int32_t scan_type = SCAN_2THETA;
  float maximum_d = 0.0f;  // Angstroms
  float start_azimuth = 0.0f;
  float end_azimuth = 0.0f;
  float inner_limit = 0.0f;  // metres of equivalent radius
  float outer_limit = 0.0f;
  int32_t radial_bins = 0;
  int32_t azimuth_bins = 0;
  int32_t lorentz_type = 1;
  bool parallax = false;
  int32_t weight_dim1 = 0;
  int32_t weight_dim2 = 0;
};

// The image check of the current record, then the argument checks in their
// order; on failure the status is 110000 + the fault and the position is
// recorded. Also refuses records whose arrays do not hold their declared
// dimensions, a region outside the array and a weight array smaller than its
// dimensions, so that no re-binning reads or writes outside a buffer.
bool rebin_arguments_checked(const IMAGE_RECORD& current, const rebin_request& request, const float* weights,
                             std::size_t weight_elements, const IMAGE_RECORD& memory, std::string_view position,
                             int32_t& status);

// 2-theta of an equivalent radius at distance D.
inline float rebin_two_theta(float radius, float distance) { return rebin_atan2(radius, distance); }

// q in inverse nanometres of a 2-theta angle, wavelength in metres.
inline float rebin_q(float two_theta, float wavelength) {
  return std::sin(two_theta / 2.0f) * REBIN_FOUR_PI / (wavelength * 1.0e9f);
}

// d-spacing in Angstroms of a 2-theta angle, wavelength in metres.
inline float rebin_d(float two_theta, float wavelength) {
  return wavelength * 1.0e10f / (2.0f * std::sin(two_theta / 2.0f));
}

// The parallax correction of a 2-theta angle: the entry at the nearest whole
// degree, the index kept within 0 ... 90.
float parallax_shift(const PARALLAX_TABLE& table, float two_theta);

// The position of an equivalent radius along a scan of the type given, in
// bins of the width given from the scan's lower end (in the scan's unit).
// The parallax correction of a 2-theta scan is left to
// rebin_parallax_position.
template <int ScanType>
inline float rebin_scan_position(float radius, float distance, float wavelength, float lower_end, float width) {
  if constexpr (ScanType == SCAN_RADIAL) {
    return (radius - lower_end) / width;
  } else {
    const float a = rebin_two_theta(radius, distance);
    if constexpr (ScanType == SCAN_2THETA) {
      return (a - lower_end + 0.0f) / width;
    } else if constexpr (ScanType == SCAN_Q) {
      return (rebin_q(a, wavelength) - lower_end) / width;
    } else {
      return (rebin_d(a, wavelength) - lower_end) / width;
    }
  }
}

// The position of an equivalent radius along a 2-theta scan with the
// parallax correction.
inline float rebin_parallax_position(const PARALLAX_TABLE& table, float radius, float distance, float lower_end,
                                     float width) {
  const float a = rebin_two_theta(radius, distance);
  return (a - lower_end + parallax_shift(table, a)) / width;
}

// The polarisation factor of a position at an equivalent radius and an
// absolute azimuth: the fraction of the intensity that the polarisation of
// the beam leaves.
inline float rebin_polarisation_factor(float radius, float distance, float azimuth, float factor) {
  const float p = distance * distance / (radius * radius + distance * distance);
  return ((1.0f + p) - std::cos(2.0f * azimuth) * factor * (1.0f - p)) * 0.5f;
}

// The detector tilt and the beam centre, prepared once per call, to turn
// an offset from the beam centre into the equivalent radius D tan 2-theta.
struct tilt_frame {
  float c = 1.0f;  // cos(-tilt plane rotation)
  float s = 0.0f;  // sin(-tilt plane rotation)
  float sin_tilt = 0.0f;
  float cos_tilt_squared = 1.0f;
  float distance = 0.0f;

  explicit tilt_frame(const EXPERIMENT_RECORD& experiment)
      : c(std::cos(-experiment.tilt_plane_rotation)),
        s(std::sin(-experiment.tilt_plane_rotation)),
        sin_tilt(std::sin(experiment.tilt_angle)),
        cos_tilt_squared(std::cos(experiment.tilt_angle) * std::cos(experiment.tilt_angle)),
        distance(experiment.sample_distance) {}

  // dx, dy in metres from the beam centre in the detector plane.
  float equivalent_radius(float dx, float dy) const {
    const float xt = c * dx - s * dy;
    const float yt = s * dx + c * dy;
    return distance * std::sqrt(cos_tilt_squared * xt * xt + yt * yt) / std::fabs(distance + sin_tilt * xt);
  }
};

// The bin (from 1) that holds a position in bin units, truncated towards
// zero as the sharing rules ask. The position is clamped to -1 ... N + 1
// first so that the conversion is defined; bins beyond that range are never
// touched, so the clamp changes nothing.
inline int32_t rebin_first_bin(float position, int32_t n) {
  const float top = static_cast<float>(n) + 1.0f;
  const float p = position < -1.0f ? -1.0f : (position > top ? top : position);
  return static_cast<int32_t>(p) + 1;
}

// rebin_first_bin for a finite position, written with min and max so that a
// loop over it needs no branches.
inline int32_t rebin_first_bin_finite(float position, int32_t n) {
  return static_cast<int32_t>(std::min(std::max(position, -1.0f), static_cast<float>(n) + 1.0f)) + 1;
}

// At most 1; a value that is not a number counts as 1.
inline float rebin_at_most_one(float f) { return f < 1.0f ? f : 1.0f; }

// The share of bin k of a span low ... high (bins first ... last): the part
// of the span in the bin over the span's width (given as its reciprocal),
// at most 1. A span inside one bin gives 1.
inline float rebin_bin_share(int32_t k, int32_t first, int32_t last, float low, float high, float inverse_width) {
  if (first == last) return 1.0f;
  if (k == first) return rebin_at_most_one((static_cast<float>(k) - low) * inverse_width);
  if (k == last) return rebin_at_most_one((high - static_cast<float>(k - 1)) * inverse_width);
  return rebin_at_most_one(inverse_width);
}

// The shares of bins lo, lo + 1 and lo + 2 (the first in the span) of a
// span L ... U of span + 1 bins, at most three, given the reciprocal of its
// width: the shares of the general sharing worked out without branches. A
// bin beyond the span gets a share of zero.
inline void rebin_three_shares(float L, float U, float inverse_width, int32_t lo, int32_t span, float* f) {
  const float first = static_cast<float>(lo);
  const float next = first + 1.0f;
  f[0] = rebin_at_most_one((first - L) * inverse_width);
  f[1] = rebin_at_most_one(((U < next ? U : next) - first) * inverse_width) * static_cast<float>(span >= 1);
  f[2] = rebin_at_most_one((U - next) * inverse_width) * static_cast<float>(span == 2);
}

// Adds the three shares f of intensity v to the three bins from `data` and
// `weight` on. A share of zero leaves its bin as it was.
inline void rebin_add_three(float v, const float* f, float* data, float* weight) {
  weight[0] += f[0];
  data[0] += f[0] * v;
  weight[1] += f[1];
  data[1] += f[1] * v;
  weight[2] += f[2];
  data[2] += f[2] * v;
}

// The bins of the grid that a pixel spanning L ... U radial-bin units and
// La ... Ua azimuth-bin units reaches, as the sharing works them out: the
// first bins of the span's ends (which may lie outside the grid), the bins
// of the grid from first to last, and the reciprocal of the radial width.
struct rebin_span {
  int32_t lo, hi, lo_a, hi_a;
  int32_t i_first, i_last, j_first, j_last;
  float inverse_width;

  // One azimuth bin, a span of finite width and at most three radial bins,
  // all inside the grid: the common case, whose shares are worked out
  // without branches for a pixel of finite value.
  bool common(int32_t nr) const {
    return lo_a == hi_a && lo >= 1 && hi - lo <= 2 && lo + 2 <= nr && inverse_width <= 3.0e38f;
  }
};

// False when an end of the span is not a finite number or the span reaches
// no bin of the grid: the pixel places nothing.
inline bool rebin_span_in_grid(float L, float U, float La, float Ua, int32_t nr, int32_t na, rebin_span& s) {
  if (!(std::isfinite(L) && std::isfinite(U) && std::isfinite(La) && std::isfinite(Ua))) return false;
  s.lo = rebin_first_bin(L, nr);
  s.hi = rebin_first_bin(U, nr);
  s.lo_a = rebin_first_bin(La, na);
  s.hi_a = rebin_first_bin(Ua, na);
  s.i_first = s.lo > 1 ? s.lo : 1;
  s.i_last = s.hi < nr ? s.hi : nr;
  s.j_first = s.lo_a > 1 ? s.lo_a : 1;
  s.j_last = s.hi_a < na ? s.hi_a : na;
  if (s.i_first > s.i_last || s.j_first > s.j_last) return false;
  s.inverse_width = 1.0f / (U - L);
  return true;
}

// Shares intensity v of a pixel that spans L ... U radial-bin units and
// La ... Ua azimuth-bin units: bin i gets the part of the span that lies in
// it (a part below bin 1 within one bin counts for bin 1, parts beyond the
// grid are lost), each share capped at 1. A span end that is not a finite
// number places nothing.
inline void share_among_bins(float v, float L, float U, float La, float Ua, int32_t nr, int32_t na, float* data,
                             int64_t data_stride, float* weight, int64_t weight_stride) {
  // A value that is not finite is left out, as a masked pixel is.
  if (!std::isfinite(v)) return;
  rebin_span s;
  if (!rebin_span_in_grid(L, U, La, Ua, nr, na, s)) return;
  if (s.common(nr) && std::isfinite(v)) {
    // The shares of the general loop below worked out without branches. A
    // bin beyond the span gets +0 added, which leaves it as it was.
    float f[3];
    rebin_three_shares(L, U, s.inverse_width, s.lo, s.hi - s.lo, f);
    rebin_add_three(v, f, data + (s.j_first - 1) * data_stride + (s.lo - 1),
                    weight + (s.j_first - 1) * weight_stride + (s.lo - 1));
    return;
  }
  const float inverse_width_a = 1.0f / (Ua - La);
  for (int32_t j = s.j_first; j <= s.j_last; ++j) {
    const float fa = rebin_bin_share(j, s.lo_a, s.hi_a, La, Ua, inverse_width_a);
    float* data_row = data + (j - 1) * data_stride;
    float* weight_row = weight + (j - 1) * weight_stride;
    for (int32_t i = s.i_first; i <= s.i_last; ++i) {
      const float fr = rebin_bin_share(i, s.lo, s.hi, L, U, s.inverse_width);
      weight_row[i - 1] += fr * fa;
      data_row[i - 1] += fr * v * fa;
    }
  }
}

// The bins and shares that share_among_bins works out bin by bin for a
// pixel spanning L ... U radial-bin units within one azimuth bin of the
// grid that reaches at most four radial bins of it: the number of bins,
// the first one's radial and azimuth bins (counted from 0), and each bin's
// share, which share_among_bins adds to the bin's weight, and times the
// value to its data (the azimuth share is exactly 1). 0 for any other
// pixel, also for one that share_among_bins may share by its common case.
inline int32_t rebin_one_row_shares(float L, float U, float La, float Ua, int32_t nr, int32_t na, int32_t& radial_bin,
                                    int32_t& azimuth_bin, float* shares) {
  rebin_span s;
  if (!rebin_span_in_grid(L, U, La, Ua, nr, na, s) || s.lo_a != s.hi_a || s.i_last - s.i_first >= 4 || s.common(nr))
    return 0;
  for (int32_t i = s.i_first; i <= s.i_last; ++i)
    shares[i - s.i_first] = rebin_bin_share(i, s.lo, s.hi, L, U, s.inverse_width);
  radial_bin = s.i_first - 1;
  azimuth_bin = s.lo_a - 1;
  return s.i_last - s.i_first + 1;
}

// Clears bins (1 ... Nr, 1 ... Na) of the memory data and the weights.
void clear_bins(const rebin_request& request, IMAGE_RECORD& memory, float* weights);

// Without intensity conservation: each bin divided by its weight (0.0 when
// the weight is 0.01 or less), then for 2-theta and q scans with Lorentz
// type 1 multiplied by 1/cos^3 of the lower edge of its equal-angle bin.
void normalise_bins(const rebin_request& request, float two_theta_min, float two_theta_step, IMAGE_RECORD& memory,
                    const float* weights);

// The memory record after a re-binning: defined, size (Nr, Na), mask not in
// use, region of interest the full size.
void finish_rebinned_record(const rebin_request& request, IMAGE_RECORD& memory);

}  // namespace talvo
