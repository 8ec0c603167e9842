#include "calibration/integration/integration_direct.h"

#include <cmath>
#include <string>

#include "calibration/integration/integration_binning.h"
#include "calibration/integration/integration_parallax.h"
#include "dialogue/messages.h"
#include "dialogue/number_format.h"
#include "dialogue/status.h"

using talvo::EXPERIMENT_RECORD;
using talvo::IMAGE_RECORD;

namespace {

constexpr std::string_view POSITION = "Subroutine TVO_CAL2_CAKE ";

}  // namespace

void TVO_CAL2_CAKE(const IMAGE_RECORD& current, bool conserve_intensity, int32_t scan_type, float maximum_d,
                   const EXPERIMENT_RECORD& experiment, float start_azimuth, float end_azimuth, float inner_limit,
                   float outer_limit, int32_t radial_bins, int32_t azimuth_bins, int32_t lorentz_type, bool parallax,
                   int32_t dim1, int32_t dim2, float& start_value, std::vector<float>& weights, IMAGE_RECORD& memory,
                   EXPERIMENT_RECORD& memory_experiment, int32_t& status) {
  using namespace talvo;
  if (status_bad_on_entry(status, POSITION)) return;
  const rebin_request request{conserve_intensity, scan_type,    maximum_d,    start_azimuth, end_azimuth,
                              inner_limit,        outer_limit,  radial_bins,  azimuth_bins,  lorentz_type,
                              parallax,           dim1,         dim2};
  if (!rebin_arguments_checked(current, request, weights.data(), weights.size(), memory, POSITION, status)) return;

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
  const tilt_frame frame(experiment);

  clear_bins(request, memory, weights.data());
  IO_WRITE("INFO: Starting to transform active data region (this may take some time)", status);

  // Radial position of an equivalent radius in bin units, counted from the
  // lower end of the range.
  auto radial_position = [&](float radius) {
    switch (scan_type) {
      case SCAN_RADIAL:
        return (radius - inner_limit) / w;
      case SCAN_2THETA: {
        const float a = rebin_two_theta(radius, distance);
        return (a - two_theta_min + (parallax ? parallax_shift(parallax_table, a) : 0.0f)) / w;
      }
      case SCAN_Q:
        return (rebin_q(rebin_two_theta(radius, distance), wavelength) - lower_end) / w;
      default:
        return (rebin_d(rebin_two_theta(radius, distance), wavelength) - lower_end) / w;
    }
  };

  const bool polarise = experiment.correct_polarisation;
  const float factor = experiment.polarisation;
  float minimum_polarisation = 1.7e38f;
  float azimuth = 0.0f;
  const bool use_mask = current.mask_defined;
  const REGION_RECORD& roi = current.roi;
  const int32_t rows = roi.y_end - roi.y_start + 1;
  // A bin width that is not positive places no pixel.
  const bool places = w > 0.0f;
  for (int32_t y = roi.y_start; y <= roi.y_end; ++y) {
    const float dy = (static_cast<float>(y) - 0.5f - experiment.y_beam) * experiment.y_pixel_size;
    for (int32_t x = roi.x_start; places && x <= roi.x_end; ++x) {
      const std::size_t k = current.index(x, y);
      if (use_mask && (current.mask[k] & 1u)) continue;
      const float dx = (static_cast<float>(x) - 0.5f - experiment.x_beam) * experiment.x_pixel_size;
      const float radius = frame.equivalent_radius(dx, dy);
      if (!(radius >= inner_limit && radius <= outer_limit)) continue;

      float L;
      float U;
      if (scan_type == SCAN_D) {
        L = radial_position(radius + disc);
        U = radial_position(radius - disc);
      } else {
        L = radial_position(radius - disc);
        U = radial_position(radius + disc);
      }

      float relative = 0.0f;
      if (!(std::fabs(dx) < 1.0e-8f && std::fabs(dy) < 1.0e-8f)) {
        azimuth = rebin_atan2(dy, dx);
        relative = azimuth - start_azimuth;
        if (relative < 0.0f) relative += REBIN_TWO_PI;
      }
      if (relative > azimuth_range) continue;
      if (radius == 0.0f) continue;
      const float half_angle = disc / radius;
      const float La = (relative - half_angle) / azimuth_step;
      const float Ua = (relative + half_angle) / azimuth_step;

      float v = current.data[k];
      if (polarise) {
        const float p = distance * distance / (radius * radius + distance * distance);
        const float pi_factor = ((1.0f + p) - std::cos(2.0f * azimuth) * factor * (1.0f - p)) * 0.5f;
        v = v / pi_factor;
        if (pi_factor < minimum_polarisation) minimum_polarisation = pi_factor;
      }
      share_among_bins(v, L, U, La, Ua, radial_bins, azimuth_bins, memory.data.data(), memory.dim.x,
                       weights.data(), dim1);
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
                 format_f(minimum_polarisation, 7, 4),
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
