#include "calibration/beam_centre/ring_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "calibration/calibrant/cone_geometry.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"

using namespace talvo;

namespace {

constexpr const char* kFindPosition = "Subroutine TVO_FINDRINGS V0.6";
constexpr const char* kCoordsPosition = "Subroutine TVO_RINGCOORDS V0.6";
// The per-section tallies are sized for this many sections.
constexpr int32_t kMaxSections = 360;
// A section needs this many counted pixels to give a coordinate.
constexpr int32_t kMinSectionPixels = 10;
constexpr std::size_t kMaxProfileCells = std::size_t{1} << 27;
constexpr float kUndefinedProfile = -1.7e38f;
// The radius of a disc whose area is the square of the mean pixel size, per
// unit of (x pixel size + y pixel size): 1 / (2 sqrt(pi)).
constexpr float kPixelDiscRadius = 0.2820948f;

// The search's checks, shared by both routines; true when they passed.
bool search_checks(const IMAGE_RECORD& data, const EXPERIMENT_RECORD& experiment, int32_t sections,
                   int32_t max_coordinates, int32_t& status, const char* position) {
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != STATUS_GOOD) {
    status_fail(status, TVO_BASE + check, position);
    return false;
  }
  if (max_coordinates < 5) {
    status_fail(status, TVO_BASE + 1, position);
    return false;
  }
  if (sections < 4 || sections > max_coordinates || sections > kMaxSections) {
    console_write("ERROR: num_sections, max_coordinates = " + format_i(sections, 8) + format_i(max_coordinates, 8),
                  true);
    status_fail(status, TVO_BASE + 17, position);
    return false;
  }
  if (!(experiment.x_pixel_size > 0.0f)) {
    status_fail(status, TVO_BASE + 21, position);
    return false;
  }
  if (!(experiment.y_pixel_size > 0.0f)) {
    status_fail(status, TVO_BASE + 22, position);
    return false;
  }
  return true;
}

// Number of profile bins across the annulus: 2w over the mean pixel size,
// truncated, plus one; never below one.
int32_t profile_bins(float half_width, const EXPERIMENT_RECORD& experiment) {
  const float mean_pixel = (experiment.x_pixel_size + experiment.y_pixel_size) / 2.0f;
  return std::max(real_to_int(2.0f * half_width / mean_pixel) + 1, 1);
}

}  // namespace

namespace {

// The geometry of a cone's ring on the detector: distance (metres), tan
// 2theta, tilt plane rotation and tilt angle (radians).
struct RingPath {
  float distance = 0.0f;
  float t = 0.0f;
  float rotation = 0.0f;
  float tilt = 0.0f;
};

// The distance from the beam centre at azimuth alpha (radians from +X, in
// metres on the detector) where the cone of tan 2theta = t meets the
// detector of the geometry; the ring of an untilted detector is the circle
// of radius D t.
float cone_radius(const RingPath& path, float alpha) {
  const double cu = std::cos(static_cast<double>(alpha) - path.rotation);
  const double su = std::sin(static_cast<double>(alpha) - path.rotation);
  const double st = std::sin(static_cast<double>(path.tilt));
  const double ct = std::cos(static_cast<double>(path.tilt));
  const double t2 = static_cast<double>(path.t) * path.t;
  const double a = su * su + (ct * ct - t2 * st * st) * cu * cu;
  const double b = 2.0 * path.distance * t2 * st * cu;
  const double c = static_cast<double>(path.distance) * path.distance * t2;
  const double root = b * b + 4.0 * a * c;
  // Beyond the detector plane's horizon the cone does not meet it: the
  // circle's radius stands in.
  if (!(a > 0.0) || !(root >= 0.0)) return path.distance * path.t;
  return static_cast<float>((b + std::sqrt(root)) / (2.0 * a));
}

// The coordinates of one ring: the band of +/- half_width follows the
// circle of the radius, or the cone's ring when a path is given.
void ring_coords(const IMAGE_RECORD& data, const EXPERIMENT_RECORD& experiment, float radius, const RingPath* path,
                 float half_width, int32_t sections, bool intensity_mode, int32_t leading_dim, int32_t bins,
                 float* sums, float* weights, int32_t& count, float* x_out, float* y_out, float* intensity_out,
                 float* azimuth_out) {

  const float px = experiment.x_pixel_size;
  const float py = experiment.y_pixel_size;
  const float cx = experiment.x_beam * px;
  const float cy = experiment.y_beam * py;
  const float r_in = radius - half_width;
  const float r_out = radius + half_width;
  const float b = (r_out - r_in) / static_cast<float>(bins);
  const float delta = CAL_TWO_PI / static_cast<float>(sections);
  const float rho = kPixelDiscRadius * (px + py);
  const float dp = 2.0f * rho / b;
  count = 0;
  if (!std::isfinite(r_in) || !std::isfinite(r_out) || !(b > 0.0f) || !std::isfinite(dp) ||
      !std::isfinite(cx) || !std::isfinite(cy))
    return;
  // The band's shift from the circle at each azimuth, tabulated finely
  // enough that a pixel takes the shift of its own direction.
  constexpr int32_t kPathSteps = 3600;
  std::vector<float> shift;
  float least_shift = 0.0f;
  float most_shift = 0.0f;
  if (path != nullptr) {
    shift.resize(kPathSteps + 1);
    for (int32_t i = 0; i <= kPathSteps; ++i) {
      const float s = cone_radius(*path, CAL_TWO_PI * static_cast<float>(i) / kPathSteps) - radius;
      shift[static_cast<std::size_t>(i)] = std::isfinite(s) ? s : 0.0f;
      least_shift = std::min(least_shift, shift[static_cast<std::size_t>(i)]);
      most_shift = std::max(most_shift, shift[static_cast<std::size_t>(i)]);
    }
  }
  auto shift_at = [&](float phi) {
    if (shift.empty()) return 0.0f;
    const int32_t i = std::clamp(real_to_nearest_int(phi / CAL_TWO_PI * kPathSteps), 0, kPathSteps);
    return shift[static_cast<std::size_t>(i)];
  };

  auto cell = [&](int32_t j, int32_t k) {
    return static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(leading_dim) + static_cast<std::size_t>(j - 1);
  };
  for (int32_t k = 1; k <= sections; ++k)
    for (int32_t j = 1; j <= bins; ++j) sums[cell(j, k)] = weights[cell(j, k)] = 0.0f;
  std::vector<int32_t> pixels(static_cast<std::size_t>(sections), 0);
  std::vector<bool> valid(static_cast<std::size_t>(sections), true);

  // The bounding box of the annulus, less the square inside its inner circle.
  const REGION_RECORD& roi = data.roi;
  const float reach = r_out + most_shift;
  const int32_t x0 = std::max(real_to_int((cx - reach) / px), roi.x_start);
  const int32_t x1 = std::min(real_to_int((cx + reach) / px) + 1, roi.x_end);
  const int32_t y0 = std::max(real_to_int((cy - reach) / py), roi.y_start);
  const int32_t y1 = std::min(real_to_int((cy + reach) / py) + 1, roi.y_end);
  const float h = 0.7071f * (r_in + least_shift);
  const int32_t ix0 = std::max(real_to_int((cx - h) / px) + 1, roi.x_start);
  const int32_t ix1 = std::min(real_to_int((cx + h) / px) - 1, roi.x_end);
  const int32_t iy0 = std::max(real_to_int((cy - h) / py) + 1, roi.y_start);
  const int32_t iy1 = std::min(real_to_int((cy + h) / py) - 1, roi.y_end);
  const bool use_mask = data.mask_defined && data.mask.size() == data.data.size();
  const float r_in2 = r_in * r_in;
  const float r_out2 = r_out * r_out;

  for (int32_t y = y0; y <= y1; ++y) {
    const bool inner_row = y >= iy0 && y <= iy1;
    const float dy = (static_cast<float>(y) - 0.5f) * py - cy;
    for (int32_t x = x0; x <= x1; ++x) {
      if (inner_row && x >= ix0 && x <= ix1) continue;
      const float dx = (static_cast<float>(x) - 0.5f) * px - cx;
      float d2 = dx * dx + dy * dy;
      float phi = 0.0f;
      if (path == nullptr) {
        if (d2 < r_in2 || d2 > r_out2) continue;
        phi = std::atan2(dy, dx);
        if (phi < 0.0f) phi += CAL_TWO_PI;
      } else {
        // Along a cone's ring the distance is measured from the ring's
        // circle shifted by the ring's offset in this direction.
        phi = std::atan2(dy, dx);
        if (phi < 0.0f) phi += CAL_TWO_PI;
        const float moved = std::sqrt(d2) - shift_at(phi);
        if (moved < r_in || moved > r_out) continue;
        d2 = moved * moved;
      }
      const int32_t k = std::clamp(real_to_int(phi / delta) + 1, 1, sections);
      const std::size_t e = data.index(x, y);
      if (use_mask && (data.mask[e] & 1u)) {
        valid[static_cast<std::size_t>(k - 1)] = false;
        continue;
      }
      // The pixel as a segment of length 2 rho along the radius, shared
      // between the bins it covers.
      const float d = std::sqrt(d2);
      const float lo = (d - r_in - rho) / b;
      const float hi = (d - r_in + rho) / b;
      const int32_t j_hi = real_to_floor_int(hi) + 1;
      const int32_t j1 = std::clamp(real_to_floor_int(lo) + 1, 1, bins);
      const int32_t j2 = std::clamp(j_hi, 1, bins);
      const float value = data.data[e];
      for (int32_t j = j1; j <= j2; ++j) {
        float w = 0.0f;
        if (j == j1)
          w = std::min(1.0f, (static_cast<float>(j1) - lo) / dp);
        else if (j == j_hi)
          w = std::min(1.0f, (hi - static_cast<float>(j - 1)) / dp);
        else
          w = std::min(1.0f, 1.0f / dp);
        sums[cell(j, k)] += value * w;
        weights[cell(j, k)] += w;
      }
      ++pixels[static_cast<std::size_t>(k - 1)];
    }
  }

  // Profiles: a bin without weight makes its section unusable.
  for (int32_t k = 1; k <= sections; ++k) {
    if (!valid[static_cast<std::size_t>(k - 1)]) continue;
    for (int32_t j = 1; j <= bins; ++j) {
      if (weights[cell(j, k)] > 0.0f) {
        sums[cell(j, k)] /= weights[cell(j, k)];
      } else {
        sums[cell(j, k)] = kUndefinedProfile;
        valid[static_cast<std::size_t>(k - 1)] = false;
      }
    }
  }

  // A coordinate needs at least three bins: the background line and a peak
  // bin inside the profile.
  if (bins < 3) return;
  std::vector<float> v(static_cast<std::size_t>(bins));
  for (int32_t k = 1; k <= sections; ++k) {
    if (!valid[static_cast<std::size_t>(k - 1)] || pixels[static_cast<std::size_t>(k - 1)] < kMinSectionPixels)
      continue;
    const float* p = sums + cell(1, k);
    float b0 = 0.0f;
    float slope = 0.0f;
    float offset = 0.0f;
    if (bins >= 9) {
      b0 = (p[0] + p[1] + p[2]) / 3.0f;
      const float b1 = (p[bins - 3] + p[bins - 2] + p[bins - 1]) / 3.0f;
      slope = (b1 - b0) / static_cast<float>(bins - 3);
      offset = 1.5f;
    } else {
      b0 = p[0];
      slope = (p[bins - 1] - p[0]) / static_cast<float>(bins - 1);
      offset = 0.5f;
    }
    float s = 0.0f;
    float moment = 0.0f;
    for (int32_t j = 1; j <= bins; ++j) {
      const float bj = static_cast<float>(j) - 0.5f;
      v[static_cast<std::size_t>(j - 1)] = p[j - 1] - (b0 + (bj - offset) * slope);
      s += v[static_cast<std::size_t>(j - 1)];
      moment += (bj * b + r_in) * v[static_cast<std::size_t>(j - 1)];
    }
    // A profile flat to within the rounding of its bins has no peak: its sum
    // is rounding noise, whose centre of gravity could be anywhere.
    float scale = 0.0f;
    for (int32_t j = 1; j <= bins; ++j) scale = std::max(scale, std::fabs(p[j - 1]));
    const float noise = 4.0f * std::numeric_limits<float>::epsilon() * static_cast<float>(bins) * scale;
    if (!(s > noise) || !std::isfinite(s)) continue;
    const float r = moment / s;
    if (!std::isfinite(r)) continue;
    const int32_t jp = real_to_int((r - r_in) / b) + 1;
    if (!(jp > 1 && jp < bins) || !(v[static_cast<std::size_t>(jp - 1)] > 0.0f)) continue;
    float intensity = 0.0f;
    if (intensity_mode) {
      for (int32_t j = 2; j <= bins - 1; ++j) intensity += v[static_cast<std::size_t>(j - 1)];
    } else {
      intensity = (v[static_cast<std::size_t>(jp - 2)] + v[static_cast<std::size_t>(jp - 1)] +
                   v[static_cast<std::size_t>(jp)]) /
                  3.0f;
    }
    if (!(intensity > 0.0f)) continue;
    const float phi_k = (static_cast<float>(k) - 0.5f) * delta;
    const float along = r + shift_at(phi_k);
    x_out[count] = cx + along * std::cos(phi_k);
    y_out[count] = cy + along * std::sin(phi_k);
    intensity_out[count] = intensity;
    azimuth_out[count] = phi_k;
    ++count;
  }
}

}  // namespace

void TVO_RINGCOORDS(const IMAGE_RECORD& data, const EXPERIMENT_RECORD& experiment, float radius, float half_width,
                    int32_t sections, bool intensity_mode, int32_t max_coordinates, int32_t leading_dim, int32_t bins,
                    float* sums, float* weights, int32_t& count, float* x_out, float* y_out, float* intensity_out,
                    float* azimuth_out, int32_t& status) {
  if (status_bad_on_entry(status, kCoordsPosition)) return;
  if (!search_checks(data, experiment, sections, max_coordinates, status, kCoordsPosition)) return;
  if (bins < 1 || leading_dim < bins) return status_fail(status, TVO_BASE + 5, kCoordsPosition);
  ring_coords(data, experiment, radius, nullptr, half_width, sections, intensity_mode, leading_dim, bins, sums,
              weights, count, x_out, y_out, intensity_out, azimuth_out);
}

namespace {

// The search of TVO_FINDRINGS, each ring along its circle or, with
// dspacings, along the ring that the record's geometry predicts.
void find_rings(bool full_info, const IMAGE_RECORD& data, const EXPERIMENT_RECORD& experiment, int32_t max_rings,
                int32_t n, const float* radii, const float* dspacings, float half_width, int32_t sections,
                bool intensity_mode, int32_t max_coordinates, int32_t* count, float* x, float* y, float* intensity,
                float* azimuth, int32_t& status) {
  if (status_bad_on_entry(status, kFindPosition)) return;
  if (!search_checks(data, experiment, sections, max_coordinates, status, kFindPosition)) return;
  // More rings than the result arrays have columns would write beyond them.
  if (n > max_rings) return status_fail(status, TVO_BASE + 5, kFindPosition);

  const int32_t bins = profile_bins(half_width, experiment);
  std::vector<float> sums;
  std::vector<float> weights;
  const std::size_t cells = static_cast<std::size_t>(bins) * static_cast<std::size_t>(sections);
  // An annulus of absurd width would ask for more profile than any image has
  // pixels; it is refused as a failed allocation.
  if (cells > kMaxProfileCells) return status_fail(status, TVO_BASE + 1002, kFindPosition);
  try {
    sums.assign(cells, 0.0f);
    weights.assign(cells, 0.0f);
  } catch (const std::exception&) {
    return status_fail(status, TVO_BASE + 1002, kFindPosition);
  }

  if (full_info) {
    say(" ");
    if (intensity_mode)
      say(n == 1 ? "INFO: Calculating integrated intensities on 1 powder ring"
                 : "INFO: Calculating integrated intensities on powder rings");
    else
      say(n == 1 ? "INFO: Calculating centre of gravity coordinates on 1 powder ring"
                 : "INFO: Calculating centre of gravity coordinates on powder rings");
  }
  for (int32_t r = 1; r <= n; ++r) {
    const std::size_t column = static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(max_coordinates);
    float radius = radii[r - 1];
    RingPath path{};
    const RingPath* along = nullptr;
    if (dspacings != nullptr) {
      path.distance = experiment.sample_distance;
      path.t = std::tan(2.0f * std::asin(experiment.wavelength / (2.0f * dspacings[r - 1])));
      path.rotation = experiment.tilt_plane_rotation;
      path.tilt = experiment.tilt_angle;
      // A ring the geometry cannot place is searched along its circle.
      if (std::isfinite(path.t) && path.t > 0.0f && path.distance > 0.0f) {
        radius = path.distance * path.t;
        along = &path;
      }
    }
    ring_coords(data, experiment, radius, along, half_width, sections, intensity_mode, bins, bins, sums.data(),
                weights.data(), count[r - 1], x + column, y + column, intensity + column, azimuth + column);
    if (full_info) say("INFO: Ring " + format_i(r, 2) + ", Number of coordinates = " + format_i(count[r - 1], 3));
  }
}

}  // namespace

void TVO_FINDRINGS(bool full_info, const IMAGE_RECORD& data, const EXPERIMENT_RECORD& experiment, int32_t max_rings,
                   int32_t n, const float* radii, float half_width, int32_t sections, bool intensity_mode,
                   int32_t max_coordinates, int32_t* count, float* x, float* y, float* intensity, float* azimuth,
                   int32_t& status) {
  find_rings(full_info, data, experiment, max_rings, n, radii, nullptr, half_width, sections, intensity_mode,
             max_coordinates, count, x, y, intensity, azimuth, status);
}

void TVO_FINDCONERINGS(bool full_info, const IMAGE_RECORD& data, const EXPERIMENT_RECORD& experiment,
                       int32_t max_rings, int32_t n, const float* radii, const float* dspacings, float half_width,
                       int32_t sections, bool intensity_mode, int32_t max_coordinates, int32_t* count, float* x,
                       float* y, float* intensity, float* azimuth, int32_t& status) {
  find_rings(full_info, data, experiment, max_rings, n, radii, dspacings, half_width, sections, intensity_mode,
             max_coordinates, count, x, y, intensity, azimuth, status);
}
