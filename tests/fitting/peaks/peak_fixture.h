// Synthetic single-crystal images for the peak search tests: a background
// with a little deterministic noise and Gaussian spots planted at chosen
// sub-pixel centres.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "dialogue/status.h"
#include "fitting/peaks/peak_types.h"

namespace talvo::test {

inline constexpr float kBackground = 100.0f;

// A defined image, region the whole array, background 100 with noise of
// about +-4 counts.
inline IMAGE_RECORD peak_image(int32_t nx, int32_t ny) {
  IMAGE_RECORD image;
  int32_t status = STATUS_GOOD;
  IO_IMAGE_ALLOCATE(nx, ny, false, image, status);
  EXPECT_EQ(status, STATUS_GOOD);
  for (int32_t i = 0; i < nx; ++i) image.XAXIS[static_cast<std::size_t>(i)] = static_cast<float>(i) + 0.5f;
  for (int32_t j = 0; j < ny; ++j) image.YAXIS[static_cast<std::size_t>(j)] = static_cast<float>(j) + 0.5f;
  image.size = DIM_RECORD{nx, ny};
  image.roi = REGION_RECORD{1, 1, nx, ny};
  image.defined = true;
  uint32_t seed = 12345u;
  for (float& value : image.data) {
    seed = seed * 1664525u + 1013904223u;
    value = kBackground + static_cast<float>(seed >> 24) / 32.0f - 4.0f;
  }
  return image;
}

// Adds a Gaussian spot of the given total intensity centred at (xc, yc) in
// pixel coordinates (pixel i has its centre at i - 0.5).
inline void plant_spot(IMAGE_RECORD& image, float xc, float yc, float total, float width = 2.0f) {
  const double norm = total / (2.0 * M_PI * width * width);
  for (int32_t y = 1; y <= image.dim.y; ++y) {
    for (int32_t x = 1; x <= image.dim.x; ++x) {
      const double dx = x - 0.5 - xc;
      const double dy = y - 0.5 - yc;
      const double r2 = dx * dx + dy * dy;
      if (r2 > 100.0) continue;
      image.data[image.index(x, y)] += static_cast<float>(norm * std::exp(-r2 / (2.0 * width * width)));
    }
  }
}

// A geometry with every part of the d-spacing defined: 100 micron pixels,
// 0.1 m distance, 1 Angstrom wavelength, beam centre at (10, 10).
inline EXPERIMENT_RECORD peak_experiment() {
  EXPERIMENT_RECORD e;
  e.pixel_sizes_defined = true;
  e.x_pixel_size = 1.0e-4f;
  e.y_pixel_size = 1.0e-4f;
  e.detector_gain = 1.0f;
  e.distance_defined = true;
  e.sample_distance = 0.1f;
  e.wavelength_defined = true;
  e.wavelength = 1.0e-10f;
  e.beam_centre_defined = true;
  e.x_beam = 10.0f;
  e.y_beam = 10.0f;
  return e;
}

// The d-spacing of a position under peak_experiment, in double precision.
inline double expected_d(double x, double y) {
  const double r = std::hypot((x - 10.0) * 1.0e-4, (y - 10.0) * 1.0e-4);
  return 1.0 / (2.0 * std::sin(std::atan(r / 0.1) / 2.0));
}

}  // namespace talvo::test
