/*
 * Turns a polar image, whose columns are radii and whose rows are azimuths, into a cake of radial
 * and azimuthal bins. After the argument checks, the limits fix the origin and width of the bins
 * in the chosen scan unit and the bins are cleared. Each unmasked pixel is then mapped from its
 * polar position to the detector plane, and from there to a tilt-corrected radius and an azimuth,
 * before its intensity is shared out. A work array of weights is filled alongside for the final
 * normalisation, which must wait until the last row is treated.
 */
#include "calibration/kr19/kr19_cake.h"

#include <cmath>
#include <string>

#include "calibration/integration/integration_binning.h"
#include "calibration/integration/integration_parallax.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"

using talvo::EXPERIMENT_RECORD;
using talvo::IMAGE_RECORD;

namespace {

constexpr std::string_view kKr19CakePosition = "Subroutine TVO_CAL2_KR19CAKE V0.1";

void two_values(const std::string& text, int32_t a, int32_t b, int32_t& status) {
  IO_WRITE("TVO_CAL2_KR19CAKE: " + text + talvo::format_i(a, 14) + talvo::format_i(b, 14), status);
}

// The argument checks in their order; 0 when all pass.
int32_t fault_of(const IMAGE_RECORD& data, int32_t scan_type, float start_azimuth, float end_azimuth,
                 int32_t radial_bins, int32_t azimuth_bins, const IMAGE_RECORD& output, const std::vector<float>& work,
                 int32_t& status) {
  using namespace talvo;
  // The image check goes into its own variable and is reported last, so a bad argument is named
  // ahead of a bad image record.
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (output.dim.x < 1 || radial_bins < 1) {
    two_values("memory%dim%x, xmax_work = ", output.dim.x, radial_bins, status);
    return 1;
  }
  if (output.dim.y < 1 || azimuth_bins < 1) {
    two_values("memory%dim%y, xmax_work = ", output.dim.y, azimuth_bins, status);
    return 2;
  }
  // The start must lie within half a turn of zero, the range atan2 gives, so that one added turn
  // in the pixel loop is enough to make a negative difference positive. The end may lie beyond pi.
  if (start_azimuth < -REBIN_PI || start_azimuth > REBIN_PI) return 45;
  if (start_azimuth > end_azimuth) return 13;
  // The bins written must lie within the output's arrays and the work array.
  if (output.size.x < 1 || output.size.x > radial_bins || output.size.x > output.dim.x) {
    two_values("memory%size%x, xmax_work = ", output.size.x, radial_bins, status);
    return 5;
  }
  if (output.size.y < 1 || output.size.y > azimuth_bins || output.size.y > data.dim.y ||
      output.size.y > output.dim.y) {
    two_values("memory%dim%y, ymax_work = ", output.dim.y, azimuth_bins, status);
    two_values("memory%size%y, main%dim%y = ", output.size.y, data.dim.y, status);
    return 6;
  }
  // The pixel loop packs only size.x by size.y weights, which the tests above keep within this
  // product: 500 by 90 bins use 45000 of the 360000 places of a 1000 by 360 array.
  if (work.size() < static_cast<std::size_t>(radial_bins) * static_cast<std::size_t>(azimuth_bins)) return 1;
  if (scan_type < 0 || scan_type > 3) return 17;
  if (check != STATUS_GOOD) return check;
  return 0;
}

}  // namespace

void TVO_CAL2_KR19CAKE(const IMAGE_RECORD& data, bool conserve_intensity, int32_t scan_type, float maximum_d,
                       float full_start, float full_end, const EXPERIMENT_RECORD& experiment, float start_azimuth,
                       float end_azimuth, float inner_limit, float outer_limit, int32_t lorentz_type, bool parallax,
                       int32_t radial_bins, int32_t azimuth_bins, IMAGE_RECORD& output,
                       EXPERIMENT_RECORD& output_experiment, float& lower_edge, std::vector<float>& work,
                       int32_t& status) {
  using namespace talvo;
  if (status_bad_on_entry(status, kKr19CakePosition)) return;
  const int32_t fault =
      fault_of(data, scan_type, start_azimuth, end_azimuth, radial_bins, azimuth_bins, output, work, status);
  if (fault != 0) return status_fail(status, TVO_BASE + fault, kKr19CakePosition);

  const int32_t n = output.size.x;
  const int32_t na = output.size.y;
  const float distance = experiment.sample_distance;
  const float wavelength = experiment.wavelength;
  const float theta_in = rebin_two_theta(inner_limit, distance);
  const float theta_out = rebin_two_theta(outer_limit, distance);
  lower_edge = theta_in;
  float s0 = 0.0f;
  float w = 0.0f;
  switch (scan_type) {
    case SCAN_RADIAL:
      // Limits of 0.02 and 0.12 m over 500 bins give a bin width of 0.0002 m.
      w = (outer_limit - inner_limit) / static_cast<float>(n);
      break;
    case SCAN_2THETA:
      w = (theta_out - theta_in) / static_cast<float>(n);
      break;
    case SCAN_Q:
      s0 = rebin_q(theta_in, wavelength);
      w = (rebin_q(theta_out, wavelength) - s0) / static_cast<float>(n);
      break;
    default: {
      // The d-spacing falls as the angle grows, so the outer limit gives the low end. The cap
      // keeps a small inner limit, whose d-spacing grows without bound, from stretching the bins:
      // with an outer d of 1, an inner d of 50, maximum_d 21 and 400 bins, w is (21 - 1) / 400 =
      // 0.05.
      s0 = rebin_d(theta_out, wavelength);
      const float top = std::fmin(maximum_d, rebin_d(theta_in, wavelength));
      w = (top - s0) / static_cast<float>(n);
    }
  }
  const float wa = (end_azimuth - start_azimuth) / static_cast<float>(na);
  output_experiment.x_pixel_size = w;
  output_experiment.y_pixel_size = wa;

  PARALLAX_TABLE table{};
  if (parallax) TVO_CAL_PARALLAX(experiment, table, status);
  if (status != STATUS_GOOD) return;

  // The weights are laid out with the output's defined X size per row.
  rebin_request request;
  request.conserve_intensity = conserve_intensity;
  request.scan_type = scan_type;
  request.lorentz_type = lorentz_type;
  request.radial_bins = n;
  request.azimuth_bins = na;
  request.weight_dim1 = n;
  request.weight_dim2 = na;
  clear_bins(request, output, work.data());
  IO_WRITE("INFO: Starting to transform active data region (this may take some time)", status);

  // Half a pixel, used as a length along the radius and, divided by r, as half the angle the pixel
  // spans.
  const float h = 0.5f * experiment.x_pixel_size;
  // The beam centre is a position in the detector plane, counted in the
  // polar image's radial pixels in both directions (the rows are angles),
  // as the calibrant fit refines it.
  const float xb = experiment.x_beam * experiment.x_pixel_size;
  const float yb = experiment.y_beam * experiment.x_pixel_size;
  // The tilt is turned the same way as in the calibrant fit and the cakes
  // of flat images.
  const tilt_frame frame(experiment);
  const float row_step = (full_end - full_start) / static_cast<float>(data.size.y);
  const float range = end_azimuth - start_azimuth;
  const bool polarise = experiment.correct_polarisation;
  float smallest_polarisation = 1.7e38f;

  const auto theta_of = [&](float r) {
    const float t = rebin_two_theta(r, distance);
    return parallax ? t + parallax_shift(table, t) : t;
  };
  // Gives one edge of a pixel in bin units, 0 being the start of the first bin. In a radial scan
  // with inner_limit 0.02, w 0.0002 and h 0.00005, r = 0.0301 gives 50.25 and 50.75, so the pixel
  // lies wholly within one bin.
  const auto position = [&](float r, bool upper) {
    switch (scan_type) {
      case SCAN_RADIAL:
        return (r - inner_limit + (upper ? h : -h)) / w;
      case SCAN_2THETA:
        return (theta_of(r + (upper ? h : -h)) - lower_edge) / w;
      case SCAN_Q:
        return (rebin_q(rebin_two_theta(r + (upper ? h : -h), distance), wavelength) - s0) / w;
      default:
        // Larger radii give smaller d-spacings: the lower edge comes from R + h.
        return (rebin_d(rebin_two_theta(r + (upper ? -h : h), distance), wavelength) - s0) / w;
    }
  };

  const int32_t rows = data.roi.y_end - data.roi.y_start + 1;
  for (int32_t j = data.roi.y_start; j <= data.roi.y_end; ++j) {
    // Rows count from 1 and the half puts the angle at the middle of the row: with 360 rows over a
    // full turn, row 1 stands half a degree past full_start.
    const float phi_row = full_start + (static_cast<float>(j) - 0.5f) * row_step;
    const float c = std::cos(phi_row);
    const float s = std::sin(phi_row);
    for (int32_t i = data.roi.x_start; i <= data.roi.x_end; ++i) {
      const std::size_t k = data.index(i, j);
      // Bit 0 of the mask excludes a pixel; the size test keeps the lookup inside the mask array.
      if (data.mask_defined && k < data.mask.size() && (data.mask[k] & 1u)) continue;
      const float rho = (static_cast<float>(i) - 0.5f) * experiment.x_pixel_size + experiment.detector_offset;
      const float x = rho * c - xb;
      const float y = rho * s - yb;
      const float r = frame.equivalent_radius(x, y);
      // The negated test also skips a radius that is not a number.
      if (!(r >= inner_limit && r <= outer_limit)) continue;
      // A pixel at the beam centre has no azimuthal extent.
      if (r == 0.0f) continue;
      float azimuth = 0.0f;
      float delta = 0.0f;
      if (!(std::fabs(x) < 1.0e-8f && std::fabs(y) < 1.0e-8f)) {
        azimuth = std::atan2(y, x);
        delta = azimuth - start_azimuth;
        // The azimuth jumps from pi to -pi, so a cake lying across the jump needs the added turn:
        // a start of 3.0 and an azimuth of -3.0 differ by -6.0, which becomes 0.283 and falls
        // inside a range of 0.5.
        if (delta < 0.0f) delta += REBIN_TWO_PI;
      }
      if (delta > range) continue;
      // With h 0.00005 and r 0.05 the half angle is 0.001; for bins of 0.01745 and a delta of
      // 0.1745 the edges are 9.943 and 10.057, so the pixel is split between two azimuth bins.
      const float alo = (delta - h / r) / wa;
      const float ahi = (delta + h / r) / wa;

      float value = data.data[k];
      if (polarise) {
        // This is the squared cosine of the scattering angle. At r equal to the distance it is
        // 0.5; with a polarisation of 0.95 and azimuth 0, p is 0.5 * (1.5 - 0.475) = 0.5125, so
        // the value nearly doubles.
        const float cr = distance * distance / (r * r + distance * distance);
        const float p = 0.5f * ((1.0f + cr) - experiment.polarisation * std::cos(2.0f * azimuth) * (1.0f - cr));
        value /= p;
        if (p < smallest_polarisation) smallest_polarisation = p;
      }
      share_among_bins(value, position(r, false), position(r, true), alo, ahi, n, na, output.data.data(),
                       output.dim.x, work.data(), n);
    }
    const int32_t treated = j - data.roi.y_start + 1;
    if (treated % 500 == 0)
      IO_WRITE("INFO: Number of rows treated = " + format_i(treated, 6) + " (" +
                   format_i(static_cast<int64_t>(treated) * 100 / rows, 3) + "%)",
               status);
  }

  if (polarise) {
    IO_WRITE(" ", status);
    IO_WRITE("INFO: Minimum fractional intensity decrease owing to polarisation = " +
                 format_f(smallest_polarisation, 7, 4),
             status);
    IO_WRITE("INFO: (The reciprocal value is applied to the data.)", status);
  }
  normalise_bins(request, theta_in, (theta_out - theta_in) / static_cast<float>(n), output, work.data());
  if (scan_type == SCAN_Q || scan_type == SCAN_D) lower_edge = s0;
}
