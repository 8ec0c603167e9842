/*
 * Re-bins the region of an image into radial and azimuth bins through a table held in the
 * calibration state. A call first compares its geometry, scan, limits, bins and region with those
 * stored beside the table, and rebuilds the table only when one differs. The intensities are then
 * shared among cleared bins and normalised, and the memory records are completed. The fields
 * stored with the table must therefore always describe the table that is there.
 */
#include "calibration/integration/integration_lut.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "calibration/calibration_state.h"
#include "calibration/integration/integration_binning.h"
#include "calibration/integration/integration_lut_table.h"
#include "calibration/integration/integration_parallax.h"
#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"

using talvo::EXPERIMENT_RECORD;
using talvo::IMAGE_RECORD;
using talvo::INTEGRATION_LUT;
using talvo::rebin_request;

namespace {

constexpr std::string_view INTEGRATION_LUT_POSITION = "Subroutine TVO_CAL_LUT_CAKE ";

// The geometry fields on which the table depends.
bool same_geometry(const EXPERIMENT_RECORD& a, const EXPERIMENT_RECORD& b) {
  // The floating-point fields are compared exactly, so even the smallest change of one leads to a
  // new table.
  return a.x_pixel_size == b.x_pixel_size && a.y_pixel_size == b.y_pixel_size && a.wavelength == b.wavelength &&
         a.correct_polarisation == b.correct_polarisation && a.polarisation == b.polarisation &&
         a.sample_distance == b.sample_distance && a.x_beam == b.x_beam && a.y_beam == b.y_beam &&
         a.tilt_plane_rotation == b.tilt_plane_rotation && a.tilt_angle == b.tilt_angle &&
         a.vertical_2theta == b.vertical_2theta && a.two_theta == b.two_theta &&
         a.detection_depth == b.detection_depth && a.detection_attenuation == b.detection_attenuation;
}

bool table_fits(const INTEGRATION_LUT& lut, const EXPERIMENT_RECORD& experiment, const rebin_request& request,
                const talvo::REGION_RECORD& roi) {
  // A change of conserve_intensity, lorentz_type, the pixel values or the mask alone keeps the
  // table; apply_lut_table reads the pixels and the mask anew each time. Anything else the table
  // comes to depend on must be compared here.
  return lut.built && same_geometry(lut.experiment, experiment) && lut.scan_type == request.scan_type &&
         lut.maximum_d == request.maximum_d && lut.start_azimuth == request.start_azimuth &&
         lut.end_azimuth == request.end_azimuth && lut.inner_limit == request.inner_limit &&
         lut.outer_limit == request.outer_limit && lut.radial_bins == request.radial_bins &&
         lut.azimuth_bins == request.azimuth_bins && lut.parallax == request.parallax &&
         lut.roi.x_start == roi.x_start && lut.roi.y_start == roi.y_start && lut.roi.x_end == roi.x_end &&
         lut.roi.y_end == roi.y_end;
}

// The range of the scan: its lower end and bin width in the scan unit.
talvo::lut_scan_range range_of(const EXPERIMENT_RECORD& experiment, const rebin_request& r) {
  using namespace talvo;
  lut_scan_range s;
  const float distance = experiment.sample_distance;
  const float wavelength = experiment.wavelength;
  const float bins = static_cast<float>(r.radial_bins);
  // The 2-theta start and step are filled for every scan type, since the normalisation takes them
  // even when the bins are in another unit.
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
      // The outer limit has the smallest d, so the scan starts there. With d of 1 at the outer
      // limit, 50 at the inner one, a maximum of 20 and 190 bins, the width is (20 - 1) / 190 =
      // 0.1.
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
  // The start values must come from an earlier IO_TIMES call, as only the differences are written.
  IO_TIMES(time_of_day, cpu, status);
  IO_WRITE(std::string("INFO: Elapse time for ") + std::string(what) + " = " +
               talvo::format_f(time_of_day - start_time, 6, 2) + " seconds",
           status);
  IO_WRITE("      CPU Time = " + talvo::format_f(cpu - start_cpu, 6, 2) + " seconds", status);
}

}  // namespace

void TVO_CAL_LUT_CAKE(const IMAGE_RECORD& current, bool conserve_intensity, int32_t scan_type, float maximum_d,
                      const EXPERIMENT_RECORD& experiment, float start_azimuth, float end_azimuth, float inner_limit,
                      float outer_limit, int32_t radial_bins, int32_t azimuth_bins, int32_t lorentz_type, bool parallax,
                      int32_t dim1, int32_t dim2, float& start_value, std::vector<float>& weights, IMAGE_RECORD& memory,
                      EXPERIMENT_RECORD& memory_experiment, int32_t& status) {
  using namespace talvo;
  if (status_bad_on_entry(status, INTEGRATION_LUT_POSITION)) return;
  const rebin_request request{conserve_intensity, scan_type,   maximum_d,   start_azimuth, end_azimuth,
                              inner_limit,        outer_limit, radial_bins, azimuth_bins,  lorentz_type,
                              parallax,           dim1,        dim2};
  if (!rebin_arguments_checked(current, request, weights.data(), weights.size(), memory, INTEGRATION_LUT_POSITION,
                               status))
    return;

  const lut_scan_range range = range_of(experiment, request);
  start_value = range.two_theta_min;
  INTEGRATION_LUT& lut = calibration_state().integration_lut;
  // Done before the table is looked at, since build_lut_table is handed this same lut with its
  // parallax table.
  if (parallax) TVO_CAL_PARALLAX(experiment, lut.parallax_table, status);

  const REGION_RECORD& roi = current.roi;
  float start_time = 0.0f;
  float start_cpu = 0.0f;
  int32_t threads = calibration_state().integration_threads;
  // A setting below 1 means one thread per hardware thread; hardware_concurrency may return 0,
  // hence the lower bound of 1.
  if (threads < 1) threads = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
  if (!table_fits(lut, experiment, request, roi)) {
    // The build works on the stored table while the old fields still stand beside it. Clearing the
    // mark first keeps a failed build from being taken for a fitting table by the next call.
    lut.built = false;
    IO_WRITE("INFO: Starting to calculate look-up table (this may take some time)", status);
    IO_TIMES(start_time, start_cpu, status);
    // A table that the calling thread applies alone keeps its bins in as
    // few groups as it may, which one thread shares fastest.
    const int32_t groups = lut_apply_on_this_thread::active() ? 1 : threads;
    // The number of groups is not part of table_fits: a table built with 1 group is also reused by
    // 8 threads, and apply_lut_table takes the number from the table itself.
    if (!build_lut_table(lut, experiment, request, range, roi, threads, groups)) {
      status_fail(status, TVO_BASE + 1002, INTEGRATION_LUT_POSITION);
      return;
    }
    // Stored only after a successful build, with the mark set last. Each field that table_fits
    // compares must be set here.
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
  // The clock is read again, so the time of a table build is not counted in the integration.
  IO_TIMES(start_time, start_cpu, status);
  // The sharing adds to what the bins hold, so they must be cleared first.
  clear_bins(request, memory, weights.data());
  // A bin width that is not positive places no pixel.
  if (range.width > 0.0f && !apply_lut_table(lut, current, experiment.correct_polarisation, memory.data.data(),
                                             memory.dim.x, weights.data(), dim1, threads)) {
    // Reached when memory runs out; the bins may then hold part of the sums, not normalised, but
    // the table stays usable for the next call.
    status_fail(status, TVO_BASE + 1002, INTEGRATION_LUT_POSITION);
    return;
  }
  normalise_bins(request, range.two_theta_min, range.two_theta_step, memory, weights.data());

  finish_rebinned_record(request, memory);
  // The whole record is copied first, as the copy would otherwise overwrite the two bin widths.
  memory_experiment = experiment;
  memory_experiment.x_pixel_size = range.width;
  memory_experiment.y_pixel_size = range.azimuth_step;
  // Replaces the 2-theta of the inner limit set earlier, which the other scan types keep.
  if (scan_type == SCAN_Q || scan_type == SCAN_D) start_value = range.lower_end;
  write_times("lut integration", start_time, start_cpu, status);
}
