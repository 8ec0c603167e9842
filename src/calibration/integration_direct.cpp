#include "calibration/integration_direct.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "calibration/integration_binning.h"
#include "calibration/integration_parallax.h"
#include "calibration/integration_pixel_geometry.h"
#include "dialogue/messages.h"
#include "dialogue/number_format.h"
#include "dialogue/status.h"

using talvo::EXPERIMENT_RECORD;
using talvo::IMAGE_RECORD;
using talvo::PARALLAX_TABLE;
using talvo::radial_position;
using talvo::SCAN_2THETA;
using talvo::SCAN_D;
using talvo::SCAN_Q;
using talvo::SCAN_RADIAL;
using talvo::tilt_frame;
using talvo::on_beam_centre;
using talvo::rebin_atan2;
using talvo::relative_azimuth;

namespace {

constexpr std::string_view POSITION = "Subroutine TVO_CAL2_CAKE ";

// What the row pass works out for each pixel of a row, pixel k at index k.
struct pixel_row {
  std::vector<float> radius;
  std::vector<float> low;           // radial span in bin units
  std::vector<float> high;
  std::vector<float> azimuth;       // absolute, for the polarisation factor
  std::vector<float> low_azimuth;   // azimuth span in bin units
  std::vector<float> high_azimuth;
  std::vector<uint8_t> kind;        // PIXEL_* bits

  explicit pixel_row(std::size_t n)
      : radius(n), low(n), high(n), azimuth(n), low_azimuth(n), high_azimuth(n), kind(n) {}
};

constexpr uint8_t PIXEL_INSIDE = 1;  // within the radial limits
constexpr uint8_t PIXEL_CENTRE = 2;  // on the beam centre: no azimuth of its own
constexpr uint8_t PIXEL_PLACED = 4;  // inside, within the azimuth range and off radius 0

// The geometry of a call, prepared once.
struct direct_geometry {
  float x_beam;
  float x_pixel;
  float inner;
  float outer;
  float disc;
  float start_azimuth;
  float azimuth_range;
  float azimuth_step;
  tilt_frame frame;
};

// Fills the geometry of the pixels x_first ... x_first + n - 1 of a row whose
// centres lie dy from the beam centre: one branch-free pass over the row,
// which the compiler vectorises, and with parallax a second pass that adds
// the looked-up shift. A copy for processors with wider vectors is chosen at
// run time; it rounds every operation the same way.
template <int ScanType>
TALVO_WIDE_VECTOR_COPY void fill_pixel_row(const direct_geometry& g, const radial_position<ScanType>& position,
                                           const PARALLAX_TABLE* parallax_table, int32_t x_first, int32_t n,
                                           float dy, pixel_row& row) {
  float* __restrict radius_out = row.radius.data();
  float* __restrict low_out = row.low.data();
  float* __restrict high_out = row.high.data();
  float* __restrict azimuth_out = row.azimuth.data();
  float* __restrict low_azimuth_out = row.low_azimuth.data();
  float* __restrict high_azimuth_out = row.high_azimuth.data();
  uint8_t* __restrict kind_out = row.kind.data();
  const tilt_frame frame = g.frame;
  const float disc = g.disc;
  for (int32_t k = 0; k < n; ++k) {
    const float dx = (static_cast<float>(x_first + k) - 0.5f - g.x_beam) * g.x_pixel;
    const float radius = frame.equivalent_radius(dx, dy);
    const bool inside = (radius >= g.inner) & (radius <= g.outer);
    // A d-spacing falls as the radius grows.
    const float inner_end = ScanType == SCAN_D ? radius + disc : radius - disc;
    const float outer_end = ScanType == SCAN_D ? radius - disc : radius + disc;
    const bool centre = on_beam_centre(dx, dy);
    const float relative = relative_azimuth(dx, dy, g.start_azimuth);
    const float half_angle = disc / radius;
    const bool placed = inside & !(relative > g.azimuth_range) & (radius != 0.0f);
    radius_out[k] = radius;
    low_out[k] = position(inner_end);
    high_out[k] = position(outer_end);
    azimuth_out[k] = rebin_atan2(dy, dx);
    low_azimuth_out[k] = (relative - half_angle) / g.azimuth_step;
    high_azimuth_out[k] = (relative + half_angle) / g.azimuth_step;
    kind_out[k] = static_cast<uint8_t>((inside ? PIXEL_INSIDE : 0) | (centre ? PIXEL_CENTRE : 0) |
                                       (placed ? PIXEL_PLACED : 0));
  }
  if (ScanType != SCAN_2THETA || parallax_table == nullptr) return;
  for (int32_t k = 0; k < n; ++k) {
    if ((kind_out[k] & PIXEL_PLACED) == 0) continue;
    low_out[k] = position.with_parallax(radius_out[k] - disc, *parallax_table);
    high_out[k] = position.with_parallax(radius_out[k] + disc, *parallax_table);
  }
}

// Calls the row pass of the scan type.
void fill_row(int32_t scan_type, const direct_geometry& g, float lower_end, float w, float distance,
              float wavelength, const PARALLAX_TABLE* parallax_table, int32_t x_first, int32_t n, float dy,
              pixel_row& row) {
  switch (scan_type) {
    case SCAN_RADIAL:
      fill_pixel_row<SCAN_RADIAL>(g, {lower_end, w, distance, wavelength}, nullptr, x_first, n, dy, row);
      break;
    case SCAN_2THETA:
      fill_pixel_row<SCAN_2THETA>(g, {lower_end, w, distance, wavelength}, parallax_table, x_first, n, dy, row);
      break;
    case SCAN_Q:
      fill_pixel_row<SCAN_Q>(g, {lower_end, w, distance, wavelength}, nullptr, x_first, n, dy, row);
      break;
    default:
      fill_pixel_row<SCAN_D>(g, {lower_end, w, distance, wavelength}, nullptr, x_first, n, dy, row);
      break;
  }
}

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

  const bool polarise = experiment.correct_polarisation;
  const float factor = experiment.polarisation;
  float minimum_polarisation = 1.7e38f;
  float azimuth = 0.0f;
  const bool use_mask = current.mask_defined;
  const REGION_RECORD& roi = current.roi;
  const int32_t rows = roi.y_end - roi.y_start + 1;
  const int32_t n = roi.x_end - roi.x_start + 1;
  const direct_geometry g{experiment.x_beam, experiment.x_pixel_size, inner_limit,   outer_limit, disc,
                          start_azimuth,     azimuth_range,           azimuth_step, frame};
  const float lower = scan_type == SCAN_RADIAL ? inner_limit : (scan_type == SCAN_2THETA ? two_theta_min : lower_end);
  pixel_row row(static_cast<std::size_t>(n));
  // A bin width that is not positive places no pixel.
  const bool places = w > 0.0f;
  for (int32_t y = roi.y_start; y <= roi.y_end; ++y) {
    const float dy = (static_cast<float>(y) - 0.5f - experiment.y_beam) * experiment.y_pixel_size;
    if (places)
      fill_row(scan_type, g, lower, w, distance, wavelength, parallax ? &parallax_table : nullptr, roi.x_start, n,
               dy, row);
    const float* pixels = current.data.data() + current.index(roi.x_start, y);
    const uint8_t* masks = use_mask ? current.mask.data() + current.index(roi.x_start, y) : nullptr;
    for (int32_t k = 0; places && k < n; ++k) {
      if (use_mask && (masks[k] & 1u)) continue;
      const uint8_t kind = row.kind[k];
      if ((kind & PIXEL_INSIDE) == 0) continue;
      // A pixel on the beam centre takes the azimuth of the last pixel
      // before it for its polarisation factor.
      if ((kind & PIXEL_CENTRE) == 0) azimuth = row.azimuth[k];
      if ((kind & PIXEL_PLACED) == 0) continue;
      float v = pixels[k];
      if (polarise) {
        const float radius = row.radius[k];
        const float p = distance * distance / (radius * radius + distance * distance);
        const float pi_factor = ((1.0f + p) - std::cos(2.0f * azimuth) * factor * (1.0f - p)) * 0.5f;
        v = v / pi_factor;
        if (pi_factor < minimum_polarisation) minimum_polarisation = pi_factor;
      }
      share_among_bins(v, row.low[k], row.high[k], row.low_azimuth[k], row.high_azimuth[k], radial_bins,
                       azimuth_bins, memory.data.data(), memory.dim.x, weights.data(), dim1);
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
