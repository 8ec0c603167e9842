// The pinned re-binning cases: scans and cakes of every scan type on a
// tilted detector, with and without the polarisation correction, masked
// pixels, pixel values that are negative, huge or not finite, the parallax
// correction, pixels near enough the beam centre to take the azimuth of an
// earlier pixel, and a bin width that places nothing; and a detector whose
// pixel sizes are negative. Each run gives its bins and weights to the bit.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "calibration/integration/integration_binning.h"
#include "calibration/integration/integration_direct.h"
#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "dialogue/status.h"
#include "integration_fixture.h"
#include "support/capture.h"

namespace talvo::test {

// Which pixels of row 21 left of the pixel nearest the beam centre (31, 21)
// are masked: only its neighbour, so that it takes the azimuth of pixel
// (29, 21), or the whole run, so that it takes one from the row before.
enum class centre_mask { neighbour, run };

// 64 x 48 pixels of varied values, every seventh pixel masked and the
// pixels left of the beam centre as asked; with `extremes`, a few pixels
// negative, huge, infinite or not a number.
inline IMAGE_RECORD pinned_image(centre_mask mask, bool extremes) {
  IMAGE_RECORD r = filled_image(64, 48, 0.0f);
  r.mask_defined = true;
  for (int32_t y = 1; y <= 48; ++y) {
    for (int32_t x = 1; x <= 64; ++x) {
      const std::size_t k = r.index(x, y);
      r.data[k] = varied_value(x, y);
      const bool left_of_centre = y == 21 && (mask == centre_mask::run ? x <= 30 : x == 30);
      r.mask[k] = ((x * 3 + y * 5) % 7 == 0 || left_of_centre) ? 1 : 0;
    }
  }
  if (extremes) {
    r.data[r.index(10, 10)] = -400.0f;
    r.data[r.index(50, 12)] = 3.0e38f;
    r.data[r.index(12, 40)] = std::numeric_limits<float>::infinity();
    r.data[r.index(45, 35)] = std::numeric_limits<float>::quiet_NaN();
  }
  return r;
}

// The detectors: a tilted one whose pixel (31, 21) lies within 1e-8 m of
// the beam centre but not on it; a small one with pixels of 1 nm at 10 nm,
// so that the pixels of a 19 x 19 block near the centre take an earlier
// azimuth; and one whose pixel sizes are negative, so that every pixel's
// spans run from their upper end to their lower.
enum class detector { tilted, small, reversed };

inline EXPERIMENT_RECORD pinned_geometry(detector d, bool polarise, bool parallax) {
  EXPERIMENT_RECORD e = d == detector::small ? geometry(1.0e-8f, 30.4f, 20.7f, 0.7f, 0.03f)
                                             : geometry(0.05f, 30.49995f, 20.49997f, 0.7f, 0.03f);
  if (d == detector::small) {
    e.x_pixel_size = 1.0e-9f;
    e.y_pixel_size = 1.0e-9f;
  }
  if (d == detector::reversed) {
    e.x_pixel_size = -1.0e-4f;
    e.y_pixel_size = -1.0e-4f;
  }
  e.correct_polarisation = polarise;
  if (parallax) {
    e.detection_depth = 1.0e-3f;
    e.detection_attenuation = 0.1f;
  }
  return e;
}

struct pinned_case {
  const char* name;
  centre_mask mask;
  bool extremes;
  detector geometry;
  int32_t scan_type;
  bool polarise;
  bool conserve;
  bool parallax;
  int32_t lorentz;
  float start_azimuth;
  float end_azimuth;
  float inner;
  float outer;
  int32_t nr;
  int32_t na;
  float width;
};

inline constexpr float FULL = 360.0f;

inline const std::vector<pinned_case>& pinned_cases() {
  static const std::vector<pinned_case> cases = {
      {"2-theta scan, polarisation", centre_mask::neighbour, false, detector::tilted, SCAN_2THETA, true, false, false,
       1, 0.0f, FULL, 0.0f, 0.004f, 40, 1, 0.002f},
      {"2-theta scan", centre_mask::run, true, detector::tilted, SCAN_2THETA, false, false, false, 1, 0.0f, FULL, 0.0f,
       0.004f, 40, 1, 0.002f},
      {"2-theta scan, parallax, polarisation", centre_mask::run, false, detector::tilted, SCAN_2THETA, true, false,
       true, 0, 0.0f, FULL, 0.0f, 0.004f, 40, 1, 0.002f},
      {"2-theta cake, polarisation", centre_mask::run, true, detector::tilted, SCAN_2THETA, true, false, false, 1,
       -1.0f, 2.5f, 0.0f, 0.0045f, 24, 4, 0.0035f},
      {"q scan, polarisation", centre_mask::neighbour, true, detector::tilted, SCAN_Q, true, false, false, 1, 0.0f,
       FULL, 0.0f, 0.004f, 30, 1, 0.17f},
      {"q cake", centre_mask::run, false, detector::tilted, SCAN_Q, false, false, false, 1, -2.0f, 1.0f, 0.0002f,
       0.0042f, 20, 3, 0.25f},
      {"d-spacing scan, polarisation", centre_mask::neighbour, false, detector::tilted, SCAN_D, true, false, false, 1,
       0.0f, FULL, 0.0003f, 0.004f, 30, 1, 5.0f},
      {"d-spacing scan from the centre", centre_mask::run, true, detector::tilted, SCAN_D, false, false, false, 1, 0.0f,
       FULL, 0.0f, 0.004f, 30, 1, 5.0f},
      {"radial scan, conserved intensity", centre_mask::neighbour, true, detector::tilted, SCAN_RADIAL, false, true,
       false, 1, 0.0f, FULL, 0.0f, 0.004f, 40, 1, 1.0e-4f},
      {"radial cake, polarisation", centre_mask::run, false, detector::tilted, SCAN_RADIAL, true, false, false, 1,
       -3.0f, 3.1f, 0.0f, 0.0038f, 30, 5, 1.3e-4f},
      {"small detector, 2-theta cake, polarisation", centre_mask::neighbour, false, detector::small, SCAN_2THETA, true,
       false, false, 1, -2.0f, 2.5f, 0.0f, 4.0e-8f, 20, 4, 0.066f},
      {"small detector, radial scan, polarisation", centre_mask::run, true, detector::small, SCAN_RADIAL, true, true,
       false, 1, 0.0f, FULL, 0.0f, 4.0e-8f, 20, 1, 2.0e-9f},
      {"reversed detector, radial cake", centre_mask::neighbour, true, detector::reversed, SCAN_RADIAL, false, false,
       false, 1, -3.0f, 3.1f, 0.0f, 0.0038f, 30, 5, 1.3e-4f},
      {"reversed detector, 2-theta scan, polarisation", centre_mask::run, false, detector::reversed, SCAN_2THETA, true,
       false, false, 1, 0.0f, FULL, 0.0f, 0.004f, 40, 1, 0.002f},
      {"bin width zero, polarisation", centre_mask::run, false, detector::tilted, SCAN_2THETA, true, false, false, 1,
       0.0f, FULL, 0.0f, 0.004f, 40, 1, 0.0f},
  };
  return cases;
}

struct pinned_result {
  std::vector<uint32_t> bins;     // the bits of each bin, azimuth row by row
  std::vector<uint32_t> weights;  // likewise
  std::string text;               // what the call wrote
};

inline uint32_t bits(float f) {
  uint32_t b = 0;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// The call of a re-binning: the direct one or the one through the table.
using rebinning_call = decltype(&TVO_CAL2_CAKE);

inline pinned_result run_case(const pinned_case& c, rebinning_call call = TVO_CAL2_CAKE) {
  const IMAGE_RECORD image = pinned_image(c.mask, c.extremes);
  IMAGE_RECORD memory = output_record(c.nr, c.na);
  std::vector<float> weights(static_cast<std::size_t>(c.nr * c.na), -5.0f);
  EXPERIMENT_RECORD memory_experiment;
  memory_experiment.x_pixel_size = c.width;
  float start = 0.0f;
  int32_t status = STATUS_GOOD;
  pinned_result r;
  {
    ConsoleCapture out;
    call(image, c.conserve, c.scan_type, 100.0f, pinned_geometry(c.geometry, c.polarise, c.parallax),
                  c.start_azimuth, c.end_azimuth, c.inner, c.outer, c.nr, c.na, c.lorentz, c.parallax, c.nr, c.na,
                  start, weights, memory, memory_experiment, status);
    r.text = out.text();
  }
  EXPECT_EQ(status, STATUS_GOOD) << c.name;
  for (int32_t j = 1; j <= c.na; ++j) {
    for (int32_t i = 1; i <= c.nr; ++i) {
      r.bins.push_back(bits(memory.data[memory.index(i, j)]));
      r.weights.push_back(bits(weights[static_cast<std::size_t>((j - 1) * c.nr + (i - 1))]));
    }
  }
  return r;
}

}  // namespace talvo::test
