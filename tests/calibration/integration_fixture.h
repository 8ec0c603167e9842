// Images, geometries and calls shared by the integration tests: a record of
// given size, an experiment of known geometry, a powder-ring image drawn
// from that geometry in three dimensions, and one call that runs either
// re-binning with the arguments of a one-dimensional scan.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "calibration/integration/integration_binning.h"
#include "calibration/integration/integration_direct.h"
#include "calibration/integration/integration_lut.h"
#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "dialogue/status.h"
#include "support/capture.h"

namespace talvo::test {

inline IMAGE_RECORD filled_image(int32_t nx, int32_t ny, float value) {
  IMAGE_RECORD image;
  int32_t status = STATUS_GOOD;
  IO_IMAGE_ALLOCATE(nx, ny, false, image, status);
  for (float& v : image.data) v = value;
  image.defined = true;
  image.size = DIM_RECORD{nx, ny};
  image.roi = REGION_RECORD{1, 1, nx, ny};
  return image;
}

// A varied positive value for pixel (x, y): 50 + (7x + 13y) mod 100 +
// 0.01 xy.
inline float varied_value(int32_t x, int32_t y) {
  return 50.0f + static_cast<float>((x * 7 + y * 13) % 100) + 0.01f * static_cast<float>(x * y);
}

inline IMAGE_RECORD output_record(int32_t nx, int32_t ny) {
  IMAGE_RECORD image;
  int32_t status = STATUS_GOOD;
  IO_IMAGE_ALLOCATE(nx, ny, false, image, status);
  return image;
}

inline EXPERIMENT_RECORD geometry(float distance, float x_beam, float y_beam, float tilt_plane = 0.0f,
                                  float tilt = 0.0f) {
  EXPERIMENT_RECORD e;
  e.pixel_sizes_defined = true;
  e.x_pixel_size = 100.0e-6f;
  e.y_pixel_size = 100.0e-6f;
  e.wavelength_defined = true;
  e.wavelength = 1.0e-10f;
  e.distance_defined = true;
  e.sample_distance = distance;
  e.beam_centre_defined = true;
  e.x_beam = x_beam;
  e.y_beam = y_beam;
  e.tilt_defined = true;
  e.tilt_plane_rotation = tilt_plane;
  e.tilt_angle = tilt;
  e.polarisation = 0.99f;
  return e;
}

// 2-theta of a point of the detector, dx and dy in metres from the beam
// centre, from the detector plane placed in three dimensions: its X axis
// turned by the tilt-plane rotation in the plane and tipped by the tilt
// angle out of it, the beam along z through the beam centre at distance D.
inline double true_two_theta(const EXPERIMENT_RECORD& e, double dx, double dy) {
  const double rho = e.tilt_plane_rotation;
  const double tau = e.tilt_angle;
  const double along = std::cos(rho) * dx + std::sin(rho) * dy;  // towards the tilt
  const double across = -std::sin(rho) * dx + std::cos(rho) * dy;
  const double px = along * std::cos(tau) * std::cos(rho) - across * std::sin(rho);
  const double py = along * std::cos(tau) * std::sin(rho) + across * std::cos(rho);
  const double pz = e.sample_distance + along * std::sin(tau);
  return std::atan2(std::hypot(px, py), pz);
}

// Powder rings of the given 2-theta positions (radians), each a Gaussian of
// width sigma in 2-theta, each pixel the mean of 5 x 5 samples.
inline IMAGE_RECORD ring_image(int32_t nx, int32_t ny, const EXPERIMENT_RECORD& e, const std::vector<double>& rings,
                               double sigma) {
  IMAGE_RECORD image = filled_image(nx, ny, 0.0f);
  constexpr int n = 5;
  for (int32_t y = 1; y <= ny; ++y) {
    for (int32_t x = 1; x <= nx; ++x) {
      double sum = 0.0;
      for (int sy = 0; sy < n; ++sy) {
        for (int sx = 0; sx < n; ++sx) {
          const double px = x - 1 + (sx + 0.5) / n;
          const double py = y - 1 + (sy + 0.5) / n;
          const double a = true_two_theta(e, (px - e.x_beam) * e.x_pixel_size, (py - e.y_beam) * e.y_pixel_size);
          for (double ring : rings) sum += 1000.0 * std::exp(-0.5 * std::pow((a - ring) / sigma, 2));
        }
      }
      image.data[image.index(x, y)] = static_cast<float>(sum / (n * n));
    }
  }
  return image;
}

// The result of a one-dimensional re-binning.
struct scan_result {
  int32_t status = STATUS_GOOD;
  float start = 0.0f;
  float width = 0.0f;
  std::vector<float> values;
  std::vector<float> weights;
  EXPERIMENT_RECORD memory_experiment;
  std::vector<std::string> lines;  // what the call wrote
};

enum class rebinning { direct, lut };

// A full-circle scan of Nr bins from inner to outer; the direct re-binning
// gets the bin width, the table re-binning works it out.
inline scan_result integrate(rebinning kind, const IMAGE_RECORD& image, const EXPERIMENT_RECORD& e,
                             int32_t scan_type, float inner, float outer, int32_t nr, float width,
                             bool conserve = false, int32_t lorentz = 0, float maximum_d = 100.0f) {
  scan_result r;
  IMAGE_RECORD memory = output_record(nr, 1);
  r.weights.assign(static_cast<std::size_t>(nr), -5.0f);
  r.memory_experiment.x_pixel_size = width;
  auto call = kind == rebinning::direct ? TVO_CAL2_CAKE : TVO_CAL_LUT_CAKE;
  ConsoleCapture out;
  call(image, conserve, scan_type, maximum_d, e, 0.0f, 360.0f, inner, outer, nr, 1, lorentz, false, nr, 1, r.start,
       r.weights, memory, r.memory_experiment, r.status);
  r.lines = out.lines();
  r.width = r.memory_experiment.x_pixel_size;
  r.values.assign(memory.data.begin(), memory.data.begin() + nr);
  return r;
}

}  // namespace talvo::test
