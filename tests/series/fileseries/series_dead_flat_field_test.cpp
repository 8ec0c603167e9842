// A dead flat-field pixel through the series corrections: the spatial
// distortion step keeps it and the pixels that share it bad and masked, so
// that no bin of the integrated scan holds any part of the bad-value marker.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calibration/calibration_state.h"
#include "calibration/integration/integration_binning.h"
#include "distortion/distortion_fixtures.h"
#include "maths/arrays/region_frame.h"
#include "series/fileseries/series_integration_core.h"
#include "support/capture.h"

namespace talvo::test::series_dead_flat_field_test {
namespace {

constexpr int32_t kSide = 32;

// All four defined flags are set with the values they vouch for, and the beam centre of 16 lies at
// the middle of the 32-pixel side.
EXPERIMENT_RECORD centred_geometry() {
  EXPERIMENT_RECORD e;
  e.pixel_sizes_defined = e.wavelength_defined = e.distance_defined = e.beam_centre_defined = true;
  e.x_pixel_size = e.y_pixel_size = 100.0e-6f;
  e.wavelength = 1.0e-10f;
  e.sample_distance = 0.05f;
  e.x_beam = e.y_beam = 16.0f;
  return e;
}

TEST(SeriesDeadFlatField, NoBinOfTheScanHoldsTheMarker) {
  // A shift of half a pixel along both axes makes each source pixel contribute to four output
  // pixels, so the dead one at (10, 12) reaches columns 10 to 11 and rows 12 to 13.
  const DISTORTION_SPLINE spline = shift_spline({0.0f, 0.0f, float(kSide), float(kSide)}, 0.5f, 0.5f);
  IMAGE_RECORD flat = make_image(kSide, kSide, [](int32_t, int32_t) { return 1.0f; });
  for (const float dead : {0.0f, std::nanf("")}) {
    // The second pass overwrites the same element, so the flat field holds one dead pixel at a
    // time: first zero, then NaN.
    flat.data[flat.index(10, 12)] = dead;
    for (const bool use_lut : {true, false}) {
      SCOPED_TRACE(std::string(use_lut ? "table" : "direct") + (dead == 0.0f ? ", zero" : ", NaN"));
      // Calibration state outlives a call, so each of the four combinations of dead value and
      // method starts from a reset.
      calibration_state_reset_for_tests();
      series_integration_setup setup;
      setup.flat_field = &flat;
      setup.spline = &spline;
      setup.geometry = centred_geometry();
      setup.scan_type = SCAN_RADIAL;
      setup.conserve_intensity = false;
      setup.lorentz_type = 0;
      setup.use_lut = use_lut;
      setup.bins = 20;
      setup.bin_width = 0.0001f;
      // The 20 bins of width 0.0001 end exactly at this limit of 0.002.
      setup.outer_limit = 0.002f;
      IMAGE_RECORD image = make_image(kSide, kSide, [](int32_t x, int32_t y) { return float(100 + (x * 7 + y) % 9); });
      IMAGE_RECORD copy;
      IMAGE_RECORD scan = blank_image(setup.bins, 1);
      std::vector<float> weights(static_cast<std::size_t>(setup.bins), 0.0f);
      series_integration_progress progress;
      int32_t status = STATUS_GOOD;
      ConsoleCapture console;
      // The order matters: the flat field is applied to the image in place, the distortion step
      // then fills the copy, and only that copy is integrated.
      correct_series_image(setup, true, image, progress, status);
      correct_series_distortion(setup, image, copy, status);
      ASSERT_EQ(status, STATUS_GOOD);
      // The pixels that share the dead one are the marker and masked.
      for (int32_t y = 12; y <= 13; ++y)
        for (int32_t x = 10; x <= 11; ++x) {
          EXPECT_EQ(copy.data[copy.index(x, y)], MA_DIVIDE_BY_ZERO) << x << "," << y;
          EXPECT_TRUE(copy.mask_defined && (copy.mask[copy.index(x, y)] & 1u)) << x << "," << y;
        }
      integrate_series_image(setup, copy, scan, weights, status);
      ASSERT_EQ(status, STATUS_GOOD);
      for (int32_t b = 0; b < setup.bins; ++b) {
        const float v = scan.data[static_cast<std::size_t>(b)];
        // The image values run from 100 to 108, so the bound of 200 leaves room for rounding but
        // not for a share of a large marker, while 0 is still accepted.
        EXPECT_TRUE(std::isfinite(v) && v >= 0.0f && v < 200.0f) << "bin " << b + 1 << ": " << v;
      }
    }
  }
}

}  // namespace
}  // namespace talvo::test::series_dead_flat_field_test
