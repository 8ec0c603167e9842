#include "calibration/integration/integration_direct.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "calibration/integration/integration_binning.h"
#include "calibration/integration/integration_parallax.h"
#include "calibration/integration/wide_vector_copy.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"

using talvo::EXPERIMENT_RECORD;
using talvo::IMAGE_RECORD;

namespace {

constexpr std::string_view INTEGRATION_DIRECT_POSITION = "Subroutine TVO_CAL2_CAKE ";

// What the passes over a row find for a pixel, as flags.
constexpr uint8_t SETS_AZIMUTH = 1;  // unmasked, inside the radial limits and off the beam centre
constexpr uint8_t PLACED = 2;        // unmasked, inside the radial limits and the azimuth range, radius not 0

// The geometry of a re-binning, prepared once per call.
struct direct_geometry {
  talvo::tilt_frame frame;
  float x_beam;
  float x_pixel;
  float distance;
  float wavelength;
  float inner_limit;
  float outer_limit;
  float disc;  // radius of the disc of a pixel's area
  float start_azimuth;
  float azimuth_range;
  float azimuth_step;
  float lower_end;  // of the scan, in its unit
  float width;      // of a radial bin, in the scan's unit
  int32_t radial_bins;
  int32_t azimuth_bins;
};

// The passes' values for the pixels of a row, pixel k at index k.
struct pixel_row {
  explicit pixel_row(std::size_t n)
      : radius(n), azimuth(n), L(n), U(n), La(n), Ua(n), shares(3 * n), first(n), first_a(n), state(n) {}
  std::vector<float> radius;
  std::vector<float> azimuth;  // absolute
  std::vector<float> L;        // the radial span in bin units
  std::vector<float> U;
  std::vector<float> La;  // the azimuth span in bin units
  std::vector<float> Ua;
  std::vector<float> shares;     // of a common pixel: three per pixel
  std::vector<int32_t> first;    // of a common pixel: its first radial bin, from 1; else 0
  std::vector<int32_t> first_a;  // of a common pixel: its azimuth bin, from 1
  std::vector<uint8_t> state;    // the flags above
};

// The geometry of the n pixels of the row at dy from pixel x_first on:
// equivalent radius, absolute azimuth, radial and azimuth spans, and the
// flags SETS_AZIMUTH and PLACED (as if no pixel were masked). One
// branch-free pass that the compiler vectorises; a copy for processors
// with wider vectors is chosen at run time. Every value is rounded as a
// pass over one pixel at a time would round it.
template <int ScanType>
TALVO_WIDE_VECTOR_COPY void fill_geometry(const direct_geometry& g, int32_t x_first, int32_t n, float dy,
                                          float* __restrict radius_out, float* __restrict azimuth_out,
                                          float* __restrict L_out, float* __restrict U_out,
                                          float* __restrict La_out, float* __restrict Ua_out,
                                          uint8_t* __restrict state_out) {
  using namespace talvo;
  const tilt_frame frame = g.frame;
  const float x_beam = g.x_beam;
  const float x_pixel = g.x_pixel;
  const float distance = g.distance;
  const float wavelength = g.wavelength;
  const float inner = g.inner_limit;
  const float outer = g.outer_limit;
  const float disc = g.disc;
  const float start = g.start_azimuth;
  const float azimuth_range = g.azimuth_range;
  const float azimuth_step = g.azimuth_step;
  const float lower_end = g.lower_end;
  const float width = g.width;
  const bool dy_centre = std::fabs(dy) < 1.0e-8f;
  for (int32_t k = 0; k < n; ++k) {
    const float dx = (static_cast<float>(x_first + k) - 0.5f - x_beam) * x_pixel;
    const float radius = frame.equivalent_radius(dx, dy);
    const bool inside = (radius >= inner) & (radius <= outer);
    const float inward = rebin_scan_position<ScanType>(radius - disc, distance, wavelength, lower_end, width);
    const float outward = rebin_scan_position<ScanType>(radius + disc, distance, wavelength, lower_end, width);
    // d-spacings fall as the radius grows.
    L_out[k] = ScanType == SCAN_D ? outward : inward;
    U_out[k] = ScanType == SCAN_D ? inward : outward;
    const bool centre = dy_centre & (std::fabs(dx) < 1.0e-8f);
    const float absolute = rebin_atan2(dy, dx);
    float relative = absolute - start;
    relative = relative < 0.0f ? relative + REBIN_TWO_PI : relative;
    relative = centre ? 0.0f : relative;
    const float half_angle = disc / radius;
    La_out[k] = (relative - half_angle) / azimuth_step;
    Ua_out[k] = (relative + half_angle) / azimuth_step;
    radius_out[k] = radius;
    azimuth_out[k] = absolute;
    const bool placed = inside & !(relative > azimuth_range) & (radius != 0.0f);
    state_out[k] = static_cast<uint8_t>((inside & !centre ? SETS_AZIMUTH : 0) | (placed ? PLACED : 0));
  }
}

// For the n pixels of a row, whether each is common: a span of finite
// width in one azimuth bin and at most three radial bins inside the grid,
// as share_among_bins finds it. A common pixel gets its first radial bin
// and its azimuth bin (from 1) and the shares of its three bins; any other
// gets a first bin of 0. Branch-free, so that the compiler vectorises it;
// a copy for processors with wider vectors is chosen at run time.
TALVO_WIDE_VECTOR_COPY void classify_pixels(const float* __restrict L_in, const float* __restrict U_in,
                                            const float* __restrict La_in, const float* __restrict Ua_in, int32_t n,
                                            int32_t nr, int32_t na, int32_t* __restrict first_out,
                                            int32_t* __restrict first_a_out, float* __restrict shares_out) {
  for (int32_t k = 0; k < n; ++k) {
    const float L = L_in[k];
    const float U = U_in[k];
    const float La = La_in[k];
    const float Ua = Ua_in[k];
    // Ends kept within +-1e30 (one not a number goes to -1e30) so that the
    // bins are defined; a common pixel's ends lie well inside, unchanged.
    const float Ls = std::min(1.0e30f, std::max(-1.0e30f, L));
    const float Us = std::min(1.0e30f, std::max(-1.0e30f, U));
    const float Las = std::min(1.0e30f, std::max(-1.0e30f, La));
    const float Uas = std::min(1.0e30f, std::max(-1.0e30f, Ua));
    const int32_t lo = talvo::rebin_first_bin_finite(Ls, nr);
    const int32_t hi = talvo::rebin_first_bin_finite(Us, nr);
    const int32_t lo_a = talvo::rebin_first_bin_finite(Las, na);
    const int32_t hi_a = talvo::rebin_first_bin_finite(Uas, na);
    const int32_t span = hi - lo;
    const float inverse_width = 1.0f / (Us - Ls);
    // Not a number when an end is not finite (or the ends are huge), which
    // fails the test of the width below; written as arithmetic, not as a
    // condition, so that the loop vectorises.
    const float checked_width =
        inverse_width + 0.0f * (std::fabs(L) + std::fabs(U) + std::fabs(La) + std::fabs(Ua));
    const bool common = (checked_width <= 3.0e38f) & (lo_a == hi_a) & (lo_a >= 1) & (lo_a <= na) & (lo >= 1) &
                        (span >= 0) & (span <= 2) & (lo + 2 <= nr);
    talvo::rebin_three_shares(Ls, Us, inverse_width, lo, span, shares_out + 3 * k);
    first_out[k] = common ? lo : 0;
    first_a_out[k] = lo_a;
  }
}

// The passes over one row of the image: the geometry of every pixel, the
// parallax correction and the mask, the common pixels' bins and shares.
template <int ScanType>
void prepare_row(const direct_geometry& g, const IMAGE_RECORD& current, bool parallax,
                 const talvo::PARALLAX_TABLE& parallax_table, int32_t y, float dy, pixel_row& row) {
  const talvo::REGION_RECORD& roi = current.roi;
  const int32_t n = roi.x_end - roi.x_start + 1;
  fill_geometry<ScanType>(g, roi.x_start, n, dy, row.radius.data(), row.azimuth.data(), row.L.data(), row.U.data(),
                          row.La.data(), row.Ua.data(), row.state.data());
  if (ScanType == talvo::SCAN_2THETA && parallax) {
    for (int32_t k = 0; k < n; ++k) {
      if ((row.state[k] & PLACED) == 0) continue;
      const float radius = row.radius[k];
      row.L[k] = talvo::rebin_parallax_position(parallax_table, radius - g.disc, g.distance, g.lower_end, g.width);
      row.U[k] = talvo::rebin_parallax_position(parallax_table, radius + g.disc, g.distance, g.lower_end, g.width);
    }
  }
  if (current.mask_defined) {
    const uint8_t* mask = current.mask.data() + current.index(roi.x_start, y);
    for (int32_t k = 0; k < n; ++k) row.state[k] = (mask[k] & 1u) != 0 ? 0 : row.state[k];
  }
  classify_pixels(row.L.data(), row.U.data(), row.La.data(), row.Ua.data(), n, g.radial_bins, g.azimuth_bins,
                  row.first.data(), row.first_a.data(), row.shares.data());
}

// The sums of a re-binning and what the pixels carry from one to the next.
struct direct_sums {
  float* data;
  int64_t data_stride;
  float* weights;
  int64_t weight_stride;
  bool polarise;
  float factor;                        // of the polarisation
  float azimuth = 0.0f;                // that a pixel on the beam centre takes: the last set
  float minimum_polarisation = 1.7e38f;
};

// Shares the placed pixels of a prepared row among the bins, in pixel
// order: a common pixel of finite value adds its three shares, any other
// goes through the general sharing. With the polarisation correction each
// value is divided by the pixel's factor, for a pixel on the beam centre
// that of the azimuth of the last pixel before it that set one.
void share_row(const direct_geometry& g, const float* pixels, int32_t n, const pixel_row& row, direct_sums& sums) {
  for (int32_t k = 0; k < n; ++k) {
    const uint8_t state = row.state[k];
    if (sums.polarise && (state & SETS_AZIMUTH) != 0) sums.azimuth = row.azimuth[k];
    if ((state & PLACED) == 0) continue;
    float v = pixels[k];
    if (sums.polarise) {
      const float pi_factor = talvo::rebin_polarisation_factor(row.radius[k], g.distance, sums.azimuth, sums.factor);
      v = v / pi_factor;
      if (pi_factor < sums.minimum_polarisation) sums.minimum_polarisation = pi_factor;
    }
    if (row.first[k] > 0 && std::isfinite(v)) {
      const int64_t j = row.first_a[k] - 1;
      const int64_t i = row.first[k] - 1;
      talvo::rebin_add_three(v, row.shares.data() + 3 * static_cast<std::size_t>(k),
                             sums.data + j * sums.data_stride + i, sums.weights + j * sums.weight_stride + i);
    } else {
      talvo::share_among_bins(v, row.L[k], row.U[k], row.La[k], row.Ua[k], g.radial_bins, g.azimuth_bins,
                              sums.data, sums.data_stride, sums.weights, sums.weight_stride);
    }
  }
}

}  // namespace

void TVO_CAL2_CAKE(const IMAGE_RECORD& current, bool conserve_intensity, int32_t scan_type, float maximum_d,
                   const EXPERIMENT_RECORD& experiment, float start_azimuth, float end_azimuth, float inner_limit,
                   float outer_limit, int32_t radial_bins, int32_t azimuth_bins, int32_t lorentz_type, bool parallax,
                   int32_t dim1, int32_t dim2, float& start_value, std::vector<float>& weights, IMAGE_RECORD& memory,
                   EXPERIMENT_RECORD& memory_experiment, int32_t& status) {
  using namespace talvo;
  if (status_bad_on_entry(status, INTEGRATION_DIRECT_POSITION)) return;
  const rebin_request request{conserve_intensity, scan_type,    maximum_d,    start_azimuth, end_azimuth,
                              inner_limit,        outer_limit,  radial_bins,  azimuth_bins,  lorentz_type,
                              parallax,           dim1,         dim2};
  if (!rebin_arguments_checked(current, request, weights.data(), weights.size(), memory, INTEGRATION_DIRECT_POSITION,
                               status))
    return;

  // Range and pixel footprint.
  const float distance = experiment.sample_distance;
  const float wavelength = experiment.wavelength;
  const float two_theta_min = rebin_two_theta(inner_limit, distance);
  start_value = two_theta_min;
  const float two_theta_max = rebin_two_theta(outer_limit, distance);
  // The equal-angle grid of the geometrical correction of a q scan.
  const float two_theta_step = (two_theta_max - two_theta_min) / static_cast<float>(radial_bins);
  const float azimuth_range = end_azimuth - start_azimuth;
  const float azimuth_step = azimuth_range / static_cast<float>(azimuth_bins);
  const float disc = (experiment.x_pixel_size + experiment.y_pixel_size) * REBIN_DISC_FACTOR;
  const float w = memory_experiment.x_pixel_size;
  float lower_end = 0.0f;
  if (scan_type == SCAN_Q) lower_end = rebin_q(two_theta_min, wavelength);
  if (scan_type == SCAN_D) lower_end = rebin_d(two_theta_max, wavelength);

  PARALLAX_TABLE parallax_table{};
  if (parallax) TVO_CAL_PARALLAX(experiment, parallax_table, status);

  clear_bins(request, memory, weights.data());
  IO_WRITE("INFO: Starting to transform active data region (this may take some time)", status);

  // Radial positions count in bins of width w from the lower end of the
  // scan: the inner limit, 2-theta min, or the q or d-spacing of a limit.
  const float scan_lower_end =
      scan_type == SCAN_RADIAL ? inner_limit : (scan_type == SCAN_2THETA ? two_theta_min : lower_end);
  const direct_geometry g{tilt_frame(experiment), experiment.x_beam,  experiment.x_pixel_size,
                          distance,               wavelength,         inner_limit,
                          outer_limit,            disc,               start_azimuth,
                          azimuth_range,          azimuth_step,       scan_lower_end,
                          w,                      radial_bins,        azimuth_bins};
  const bool polarise = experiment.correct_polarisation;
  direct_sums sums{memory.data.data(), memory.dim.x, weights.data(), dim1, polarise, experiment.polarisation};
  const REGION_RECORD& roi = current.roi;
  const int32_t rows = roi.y_end - roi.y_start + 1;
  const int32_t n = roi.x_end - roi.x_start + 1;
  // A bin width that is not positive places no pixel.
  const bool places = w > 0.0f;
  pixel_row row(places ? static_cast<std::size_t>(n) : 0);
  for (int32_t y = roi.y_start; y <= roi.y_end; ++y) {
    const float dy = (static_cast<float>(y) - 0.5f - experiment.y_beam) * experiment.y_pixel_size;
    if (places) {
      switch (scan_type) {
        case SCAN_RADIAL:
          prepare_row<SCAN_RADIAL>(g, current, parallax, parallax_table, y, dy, row);
          break;
        case SCAN_2THETA:
          prepare_row<SCAN_2THETA>(g, current, parallax, parallax_table, y, dy, row);
          break;
        case SCAN_Q:
          prepare_row<SCAN_Q>(g, current, parallax, parallax_table, y, dy, row);
          break;
        default:
          prepare_row<SCAN_D>(g, current, parallax, parallax_table, y, dy, row);
          break;
      }
      share_row(g, current.data.data() + current.index(roi.x_start, y), n, row, sums);
    }
    const int32_t treated = y - roi.y_start;
    if (treated % 500 == 0) {
      IO_WRITE("INFO: Number of rows treated = " + format_i(treated, 6) + " (" +
                   format_i(static_cast<int64_t>(treated) * 100 / rows, 3) + "%)",
               status);
    }
  }

  if (polarise) {
    IO_WRITE(" ", status);
    IO_WRITE("INFO: Minimum fractional intensity decrease owing to polarisation = " +
                 format_f(sums.minimum_polarisation, 7, 4),
             status);
    IO_WRITE("INFO: (The reciprocal value is applied to the data.)", status);
  }
  // The 2-theta bins are w wide from 2-theta min, whatever the outer limit
  // entered: the geometrical correction follows those bins.
  normalise_bins(request, two_theta_min, scan_type == SCAN_2THETA ? w : two_theta_step, memory, weights.data());

  finish_rebinned_record(request, memory);
  if (scan_type == SCAN_Q || scan_type == SCAN_D) start_value = lower_end;
  memory_experiment.y_pixel_size = azimuth_step;
}
