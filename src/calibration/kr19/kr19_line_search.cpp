#include "calibration/kr19/kr19_line_search.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"

using talvo::EXPERIMENT_RECORD;
using talvo::IMAGE_RECORD;

namespace {

using namespace talvo;

constexpr const char* kLinePosition = "Subroutine TVO_FIND_LINE_COORDS V0.1";
constexpr const char* kLinesPosition = "Subroutine TVO_FIND_LINES V0.1";
// The sections are counted in fixed tables of this many entries.
constexpr int32_t kKr19LineSearchMaxSections = 360;

// The shared argument checks; 0 when all pass, else the fault.
int32_t line_search_fault_of(const IMAGE_RECORD& data, const EXPERIMENT_RECORD& experiment, int32_t num_sections,
                             int32_t max_coordinates) {
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != STATUS_GOOD) return check;
  if (max_coordinates < 5) return 1;
  if (num_sections < 4 || num_sections > max_coordinates || num_sections > kKr19LineSearchMaxSections) return 17;
  if (!(experiment.x_pixel_size > 0.0f)) return 21;
  if (!(experiment.y_pixel_size > 0.0f)) return 22;
  return 0;
}

}  // namespace

namespace talvo {

double kr19_line_column(const EXPERIMENT_RECORD& e, double dspacing, double azimuth) {
  const double px = e.x_pixel_size;
  const double distance = e.sample_distance;
  const double t = std::tan(2.0 * std::asin(e.wavelength / (2.0 * dspacing)));
  const double bx = e.x_beam * px;
  const double by = e.y_beam * px;
  const double sr = std::sin(e.tilt_plane_rotation), cr = std::cos(e.tilt_plane_rotation);
  const double st = std::sin(e.tilt_angle), ct = std::cos(e.tilt_angle);
  // How far the point at radius r from the rotation axis lies outside the
  // cone (negative inside), in the tilted detector's frame.
  const auto outside = [&](double r) {
    const double g = r * std::cos(azimuth) - bx;
    const double h = r * std::sin(azimuth) - by;
    const double u = g * cr + h * sr;
    const double v = -g * sr + h * cr;
    return std::sqrt(v * v + u * u * ct * ct) - t * (distance + u * st);
  };
  const double straight = (distance * t - e.detector_offset) / px;
  if (!std::isfinite(straight)) return straight;
  // Bisection from the rotation axis outwards; a ray that does not cross
  // the cone once keeps the untilted column.
  double lo = 0.0;
  double hi = 2.0 * (distance * std::fabs(t) + std::hypot(bx, by)) + px;
  for (int32_t i = 0; i < 60 && !(outside(hi) > 0.0); ++i) hi *= 2.0;
  if (!(outside(lo) < 0.0) || !(outside(hi) > 0.0)) return straight;
  for (int32_t i = 0; i < 60; ++i) {
    const double mid = 0.5 * (lo + hi);
    (outside(mid) < 0.0 ? lo : hi) = mid;
  }
  return (0.5 * (lo + hi) - e.detector_offset) / px;
}

}  // namespace talvo

void TVO_FIND_LINE_COORDS(const IMAGE_RECORD& data, const EXPERIMENT_RECORD& experiment, float dspacing,
                          float half_width, float start_azimuth, float end_azimuth, int32_t num_sections,
                          int32_t max_coordinates, int32_t& count, float* x_coordinates, float* y_coordinates,
                          float* intensities, float* azimuths, int32_t& status) {
  if (status_bad_on_entry(status, kLinePosition)) return;
  const int32_t fault = line_search_fault_of(data, experiment, num_sections, max_coordinates);
  if (fault != 0) return status_fail(status, TVO_BASE + fault, kLinePosition);

  const int32_t sections = num_sections;
  const int32_t m = half_width > 0.0f ? static_cast<int32_t>(2.0f * half_width) : 0;
  const int32_t n = m + 1;
  std::vector<float> sums;
  std::vector<float> counts;
  try {
    sums.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(sections), 0.0f);
    counts.assign(sums.size(), 0.0f);
  } catch (const std::bad_alloc&) {
    return status_fail(status, TVO_BASE + 1002, kLinePosition);
  }
  const auto at = [n](int32_t j, int32_t s) {
    return static_cast<std::size_t>(s - 1) * static_cast<std::size_t>(n) + static_cast<std::size_t>(j - 1);
  };

  // Each section's window lies about the column the current geometry
  // predicts at the section's middle azimuth: a line off the window's
  // middle would leave part of its tail in the background taken from the
  // window's ends and pull the centroid.
  const int32_t ny = data.size.y;
  std::vector<int32_t> first_column(static_cast<std::size_t>(sections) + 1, 1);
  std::vector<int32_t> last_column(static_cast<std::size_t>(sections) + 1, 0);
  for (int32_t s = 1; s <= sections; ++s) {
    const double azimuth = start_azimuth + (s - 0.5) * (end_azimuth - start_azimuth) / sections;
    // The window's middle, c0 - 1 + n / 2 in pixel coordinates, at the
    // whole column nearest to the predicted position.
    const float left = std::round(static_cast<float>(kr19_line_column(experiment, dspacing, azimuth)) -
                                  0.5f * static_cast<float>(n));
    // Clamped before conversion so that a line far off the image (or a
    // d-spacing without a line) stays a defined, empty window.
    const int32_t c0 = std::isfinite(left) ? static_cast<int32_t>(std::clamp(left, 0.0f, 1.0e9f)) + 1 : 1;
    first_column[static_cast<std::size_t>(s)] = c0;
    last_column[static_cast<std::size_t>(s)] = std::min(c0 + m, data.roi.x_end);
  }

  std::vector<int32_t> pixels(static_cast<std::size_t>(sections) + 1, 0);
  std::vector<bool> usable(static_cast<std::size_t>(sections) + 1, true);
  // Rows beyond the defined rows belong to no section and are left out.
  const int32_t last_row = std::min(data.roi.y_end, ny);
  for (int32_t y = data.roi.y_start; y <= last_row; ++y) {
    const int32_t s = static_cast<int32_t>(static_cast<float>(y - 1) / static_cast<float>(ny) *
                                           static_cast<float>(sections)) + 1;
    if (s < 1 || s > sections) continue;
    const int32_t c0 = first_column[static_cast<std::size_t>(s)];
    for (int32_t x = c0; x <= last_column[static_cast<std::size_t>(s)]; ++x) {
      const std::size_t k = data.index(x, y);
      if (data.mask_defined && k < data.mask.size() && (data.mask[k] & 1u)) {
        usable[static_cast<std::size_t>(s)] = false;
        continue;
      }
      sums[at(x - c0 + 1, s)] += data.data[k];
      counts[at(x - c0 + 1, s)] += 1.0f;
      ++pixels[static_cast<std::size_t>(s)];
    }
  }

  std::vector<float> profile(static_cast<std::size_t>(n) + 1, 0.0f);
  std::vector<float> net(static_cast<std::size_t>(n) + 1, 0.0f);
  int32_t found = 0;
  for (int32_t s = 1; s <= sections; ++s) {
    if (!usable[static_cast<std::size_t>(s)] || pixels[static_cast<std::size_t>(s)] < 10) continue;
    bool complete = true;
    for (int32_t j = 1; j <= n; ++j) {
      const float c = counts[at(j, s)];
      if (c > 0.0f) {
        profile[static_cast<std::size_t>(j)] = sums[at(j, s)] / c;
      } else {
        complete = false;
        break;
      }
    }
    // A one-point profile has no background and no centre to take.
    if (!complete || m < 1) continue;

    // A straight background through the profile's ends.
    float base = 0.0f;
    float centre = 0.0f;
    float slope = 0.0f;
    const auto P = [&](int32_t j) { return profile[static_cast<std::size_t>(j)]; };
    if (n < 9) {
      base = P(1);
      centre = 0.5f;
      slope = (P(n) - P(1)) / static_cast<float>(m);
    } else {
      base = (P(1) + P(2) + P(3)) / 3.0f;
      centre = 1.5f;
      slope = ((P(n - 2) + P(n - 1) + P(n)) / 3.0f - base) / static_cast<float>(m - 2);
    }
    float total = 0.0f;
    float moment = 0.0f;
    for (int32_t j = 1; j <= n; ++j) {
      const float position = static_cast<float>(j) - 0.5f;
      const float r = P(j) - base - (position - centre) * slope;
      net[static_cast<std::size_t>(j)] = r;
      total += r;
      moment += position * r;
    }
    if (!(total > 0.0f)) continue;
    const float p = moment / total;
    const int32_t i = static_cast<int32_t>(p) + 1;
    if (!(i > 1 && i < n) || !(net[static_cast<std::size_t>(i)] > 0.0f)) continue;
    const float intensity =
        (net[static_cast<std::size_t>(i - 1)] + net[static_cast<std::size_t>(i)] + net[static_cast<std::size_t>(i + 1)]) /
        3.0f;
    if (!(intensity > 0.0f) || found >= max_coordinates) continue;
    // Profile point j is column c0 + j - 1, which spans c0 + j - 2 ... c0 + j - 1
    // in pixel coordinates; p counts from the window's left edge, c0 - 1.
    // The fit and the cake take a pixel coordinate X at radius X pixels
    // from the detector offset.
    x_coordinates[found] = p + static_cast<float>(first_column[static_cast<std::size_t>(s)]) - 1.0f;
    y_coordinates[found] = static_cast<float>(ny) * (static_cast<float>(s) - 0.5f) / static_cast<float>(sections);
    intensities[found] = intensity;
    azimuths[found] = start_azimuth + (static_cast<float>(s) - 0.5f) * (end_azimuth - start_azimuth) /
                                          static_cast<float>(sections);
    ++found;
  }
  count = found;
}

void TVO_FIND_LINES(const IMAGE_RECORD& data, const EXPERIMENT_RECORD& experiment, int32_t max_lines,
                    int32_t num_lines, const float* dspacings, float half_width, float start_azimuth,
                    float end_azimuth, int32_t num_sections, int32_t max_coordinates, int32_t* counts,
                    float* x_coordinates, float* y_coordinates, float* intensities, float* azimuths,
                    int32_t& status) {
  if (status_bad_on_entry(status, kLinesPosition)) return;
  const int32_t fault = line_search_fault_of(data, experiment, num_sections, max_coordinates);
  if (fault == 17)
    say("ERROR: num_sections, max_coordinates = " + format_i(num_sections, 8) + format_i(max_coordinates, 8));
  if (fault != 0) return status_fail(status, TVO_BASE + fault, kLinesPosition);
  if (num_lines > max_lines) return status_fail(status, TVO_BASE + 5, kLinesPosition);

  for (int32_t l = 1; l <= num_lines; ++l) {
    const std::size_t slice = static_cast<std::size_t>(l - 1) * static_cast<std::size_t>(max_coordinates);
    TVO_FIND_LINE_COORDS(data, experiment, dspacings[l - 1], half_width, start_azimuth, end_azimuth, num_sections,
                         max_coordinates, counts[l - 1], x_coordinates + slice, y_coordinates + slice,
                         intensities + slice, azimuths + slice, status);
    if (status != STATUS_GOOD) return;
    say("INFO: Ring " + format_i(l, 2) + ", Number of coordinates = " + format_i(counts[l - 1], 3));
  }
}
