#include "calibration/integration_lut.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <thread>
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
// gives the same table.
template <int ScanType>
void fill_corners(INTEGRATION_LUT& lut, const corner_geometry& g, const talvo::REGION_RECORD& roi, int32_t j_first,
                  int32_t j_last) {
  using namespace talvo;
  const EXPERIMENT_RECORD& e = g.e;
  const rebin_request& r = g.r;
  const scan_range& s = g.s;
  const float distance = e.sample_distance;
  const float wavelength = e.wavelength;
  const bool polarise = e.correct_polarisation;
  const float factor = e.polarisation;
  bool azimuth_known = false;
  float azimuth = 0.0f;
  for (int32_t j = j_first; j <= j_last; ++j) {
    const float dy = g.dy(j);
    const int64_t row = static_cast<int64_t>(j - 1) * lut.stride;
    for (int32_t i = roi.x_start; i <= roi.x_end + 1; ++i) {
      const int64_t k = row + (i - 1);
      const float dx = g.dx(i);
      const float radius = g.frame.equivalent_radius(dx, dy);
      if (!g.inside(radius)) {
        lut.azimuth[k] = -1.0f;
        continue;
      }
      float position;
      if constexpr (ScanType == SCAN_RADIAL) {
        position = (radius - s.lower_end) / s.width;
      } else {
        const float a = rebin_two_theta(radius, distance);
        if constexpr (ScanType == SCAN_2THETA) {
          position = (a - s.lower_end + (r.parallax ? parallax_shift(lut.parallax_table, a) : 0.0f)) / s.width;
        } else if constexpr (ScanType == SCAN_Q) {
          position = (rebin_q(a, wavelength) - s.lower_end) / s.width;
        } else {
          position = (rebin_d(a, wavelength) - s.lower_end) / s.width;
        }
      }
      lut.radial[k] = position;
      float relative = 0.0f;
      if (!corner_geometry::at_centre(dx, dy)) {
        azimuth = rebin_atan2(dy, dx);
        azimuth_known = true;
        relative = azimuth - r.start_azimuth;
        if (relative < 0.0f) relative += REBIN_TWO_PI;
      } else if (!azimuth_known) {
        azimuth = azimuth_before(g, roi, j_first);
        azimuth_known = true;
      }
      lut.azimuth[k] = relative > s.azimuth_range ? -1.0f : relative / s.azimuth_step;
      if (polarise) {
        const float p = distance * distance / (radius * radius + distance * distance);
        lut.polarisation[k] = 1.0f / (((1.0f + p) - std::cos(2.0f * azimuth) * factor * (1.0f - p)) * 0.5f);
      }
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

}  // namespace

void TVO_CAL_LUT_CAKE(const IMAGE_RECORD& current, bool conserve_intensity, int32_t scan_type, float maximum_d,
                      const EXPERIMENT_RECORD& experiment, float start_azimuth, float end_azimuth,
                      float inner_limit, float outer_limit, int32_t radial_bins, int32_t azimuth_bins,
                      int32_t lorentz_type, bool parallax, int32_t dim1, int32_t dim2, float& start_value,
                      std::vector<float>& weights, IMAGE_RECORD& memory, EXPERIMENT_RECORD& memory_experiment,
                      int32_t& status) {
  using namespace talvo;
  if (status_bad_on_entry(status, POSITION)) return;
  const rebin_request request{conserve_intensity, scan_type,    maximum_d,    start_azimuth, end_azimuth,
                              inner_limit,        outer_limit,  radial_bins,  azimuth_bins,  lorentz_type,
                              parallax,           dim1,         dim2};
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
  const bool use_mask = current.mask_defined;
  const float* az = lut.azimuth.data();
  const float* rad = lut.radial.data();
  const float* pol = lut.polarisation.data();
  float* data = memory.data.data();
  float* weight = weights.data();
  const int64_t data_stride = memory.dim.x;
  const int64_t stride = lut.stride;
  // A bin width that is not positive places no pixel.
  const bool places = range.width > 0.0f;
  for (int32_t y = roi.y_start; places && y <= roi.y_end; ++y) {
    const int64_t lower = static_cast<int64_t>(y - 1) * stride;
    const int64_t upper = lower + stride;
    const float* pixels = current.data.data() + current.index(1, y);
    const uint8_t* masks = use_mask ? current.mask.data() + current.index(1, y) : nullptr;
    for (int32_t x = roi.x_start; x <= roi.x_end; ++x) {
      const float a0 = az[lower + x - 1];
      const float a1 = az[upper + x];
      if (a0 < 0.0f || a1 < 0.0f) continue;
      if (masks != nullptr && (masks[x - 1] & 1u)) continue;
      float v = pixels[x - 1];
      if (polarise) v *= pol[lower + x - 1];
      const float r0 = rad[lower + x - 1];
      const float r1 = rad[upper + x];
      share_among_bins(v, std::min(r0, r1), std::max(r0, r1), std::min(a0, a1), std::max(a0, a1), radial_bins,
                       azimuth_bins, data, data_stride, weight, dim1);
    }
  }
  normalise_bins(request, range.two_theta_min, range.two_theta_step, memory, weights.data());

  finish_rebinned_record(request, memory);
  memory_experiment = experiment;
  memory_experiment.x_pixel_size = range.width;
  memory_experiment.y_pixel_size = range.azimuth_step;
  if (scan_type == SCAN_Q || scan_type == SCAN_D) start_value = range.lower_end;
  write_times("lut integration", start_time, start_cpu, status);
}
