// The reference cases of the re-binnings: a generated image with a mask and
// a tilted detector, integrated as scans and cakes of every scan type, with
// and without the polarisation correction.
#pragma once

#include <cstdint>
#include <vector>

#include "calibration/calibration_state.h"
#include "calibration/integration/integration_binning.h"
#include "calibration/integration/integration_direct.h"
#include "calibration/integration/integration_lut.h"
#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "dialogue/status.h"
#include "integration_fixture.h"
#include "support/capture.h"

namespace talvo::test {

// 180 x 150 pixels of varied positive values, the beam centre inside it,
// every seventh pixel and a small block masked.
inline const IMAGE_RECORD& reference_image() {
  static const IMAGE_RECORD image = [] {
    IMAGE_RECORD r = filled_image(180, 150, 0.0f);
    r.mask_defined = true;
    for (int32_t y = 1; y <= 150; ++y) {
      for (int32_t x = 1; x <= 180; ++x) {
        const std::size_t k = r.index(x, y);
        r.data[k] = varied_value(x, y);
        r.mask[k] = ((x * 3 + y * 5) % 7 == 0 || (x > 120 && x < 131 && y > 20 && y < 41)) ? 1 : 0;
      }
    }
    return r;
  }();
  return image;
}

struct reference_case {
  const char* name;
  int32_t scan_type;
  bool polarise;
  bool conserve;
  float start_azimuth;
  float end_azimuth;
  int32_t nr;
  int32_t na;
};

inline const std::vector<reference_case>& reference_cases() {
  static const std::vector<reference_case> cases = {
      {"2-theta scan, polarisation", SCAN_2THETA, true, false, 0.0f, 360.0f, 50, 1},
      {"q cake", SCAN_Q, false, false, -1.0f, 2.0f, 24, 3},
      {"d-spacing scan, polarisation", SCAN_D, true, false, 0.0f, 360.0f, 40, 1},
      {"radial scan, conserved intensity", SCAN_RADIAL, false, true, 0.0f, 360.0f, 30, 1},
  };
  return cases;
}

inline EXPERIMENT_RECORD reference_geometry(bool polarise) {
  EXPERIMENT_RECORD e = geometry(0.05f, 83.3f, 71.6f, 0.7f, 0.03f);
  e.correct_polarisation = polarise;
  return e;
}

// Runs a case through either re-binning; the direct one gets the bin width
// that the table works out. The values of the bins, azimuth row by row.
inline std::vector<float> reference_run(rebinning kind, const reference_case& c, float& width) {
  const float inner = 0.0005f;
  const float outer = 0.011f;
  IMAGE_RECORD memory = output_record(c.nr, c.na);
  std::vector<float> weights(static_cast<std::size_t>(c.nr * c.na));
  EXPERIMENT_RECORD memory_experiment;
  memory_experiment.x_pixel_size = width;
  float start = 0.0f;
  int32_t status = STATUS_GOOD;
  auto call = kind == rebinning::direct ? TVO_CAL2_CAKE : TVO_CAL_LUT_CAKE;
  ConsoleCapture out;
  call(reference_image(), c.conserve, c.scan_type, 100.0f, reference_geometry(c.polarise), c.start_azimuth,
       c.end_azimuth, inner, outer, c.nr, c.na, 1, false, c.nr, c.na, start, weights, memory, memory_experiment,
       status);
  width = memory_experiment.x_pixel_size;
  std::vector<float> values;
  for (int32_t j = 1; j <= c.na; ++j)
    for (int32_t i = 1; i <= c.nr; ++i) values.push_back(status == STATUS_GOOD ? memory.data[memory.index(i, j)] : -1.0f);
  return values;
}

}  // namespace talvo::test
