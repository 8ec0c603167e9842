// Rings and ring coordinates drawn over the image (through the recording
// window driver), the parallax shift of calibrant d-spacings, and the
// result lines of the ring fits.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calibration/integration/integration_parallax.h"
#include "calibration/beam_centre/ring_display.h"
#include "calibration/calibrant/tilt_info.h"
#include "graphics/system/input/coordinate_input.h"
#include "graphics/system/coordinate_input_fixture.h"

namespace talvo::test::ring_display_test {
namespace {

using RingDisplay = CoordinateTest;

TEST_F(RingDisplay, EllipsesAreDrawnInPixelsOfEachDirection) {
  // A circle of 1 mm about (20 mm, 10 mm) with X pixels twice as wide as Y
  // pixels: 5 pixels across, 10 pixels up, centred on pixel (100, 100).
  TVO_ELLIPSE(200.0e-6f, 100.0e-6f, 0.02f, 0.01f, 0.001f, 0.001f, 0.0f, 3, status);
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_FALSE(fake_x11().primitives.empty());
  const FakePrimitive& outline = fake_x11().primitives.back();
  EXPECT_EQ(outline.x.size(), 200u);  // 199 points and the closing one
  EXPECT_NEAR(*std::max_element(outline.x.begin(), outline.x.end()), 105.0f, 1.0e-3f);
  EXPECT_NEAR(*std::min_element(outline.x.begin(), outline.x.end()), 95.0f, 1.0e-3f);
  EXPECT_NEAR(*std::max_element(outline.y.begin(), outline.y.end()), 110.0f, 1.0e-2f);
  EXPECT_NEAR(*std::min_element(outline.y.begin(), outline.y.end()), 90.0f, 1.0e-2f);
  EXPECT_EQ(outline.attributes.line_colour, 103);
}

TEST_F(RingDisplay, CoordinatesOfEachRingAreMarkedAndBadCountsRefused) {
  // Ring 1 has two coordinates, ring 2 none, ring 3 one; 4 entries per ring.
  const std::vector<int32_t> counts = {2, 0, 1};
  std::vector<float> x(12, 0.0f);
  std::vector<float> y(12, 0.0f);
  x[0] = 0.001f;
  x[1] = 0.002f;
  x[8] = 0.003f;
  GS_MARK(1.0f, 1.0f, 1.0f, status);
  const std::size_t per_mark = markers().size();
  fake_x11().primitives.clear();
  TVO_TILTDISPLAY(100.0e-6f, 100.0e-6f, 4, 3, 3, counts.data(), x.data(), y.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(markers().size(), 3 * per_mark);
  struct Case {
    int32_t max_coordinates, max_rings, ring_count, code;
  };
  for (const Case c : {Case{0, 3, 3, 1}, Case{4, 0, 3, 2}, Case{4, 3, 4, 6}, Case{4, 3, 0, 6}}) {
    int32_t s = STATUS_GOOD;
    TVO_TILTDISPLAY(100.0e-6f, 100.0e-6f, c.max_coordinates, c.max_rings, c.ring_count, counts.data(), x.data(),
                    y.data(), s);
    EXPECT_EQ(s, TVO_BASE + c.code) << c.ring_count;
  }
}

TEST(ParallaxDspacings, TheCorrectionIsInterpolatedBetweenWholeDegrees) {
  EXPERIMENT_RECORD e;
  e.wavelength = 1.0e-10f;
  e.sample_distance = 0.1f;
  e.detection_depth = 500.0e-6f;
  e.detection_attenuation = 0.5f;
  PARALLAX_TABLE table{};
  int32_t status = STATUS_GOOD;
  TVO_CAL_PARALLAX(e, table, status);
  const double pi = 3.1415925;
  // 2-theta of 20.5 and 20 degrees, a d-spacing too short for the
  // wavelength, and one that is not positive.
  std::vector<float> d = {static_cast<float>(1.0e-10 / (2.0 * std::sin(20.5 * pi / 360.0))),
                          static_cast<float>(1.0e-10 / (2.0 * std::sin(20.0 * pi / 360.0))), 0.4e-10f, -1.0e-10f};
  const std::vector<float> before = d;
  TVO_PARALLAX_DSPACINGS(e, 4, 4, d.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  const double c1 = 20.5 * pi / 180.0 - (table[20] + table[21]) / 2.0;
  const double c2 = 20.0 * pi / 180.0 - table[20];
  EXPECT_NEAR(d[0], 1.0e-10 / (2.0 * std::sin(c1 / 2.0)), 1.0e-15);
  EXPECT_NEAR(d[1], 1.0e-10 / (2.0 * std::sin(c2 / 2.0)), 1.0e-15);
  // The correction moves rings outwards: the d-spacings shrink.
  EXPECT_LT(d[0], before[0]);
  EXPECT_EQ(d[2], before[2]);
  EXPECT_EQ(d[3], before[3]);

  // No absorbing layer: no correction.
  e.detection_attenuation = 1.0f;
  std::vector<float> same = before;
  TVO_PARALLAX_DSPACINGS(e, 4, 2, same.data(), status);
  EXPECT_NEAR(same[0], before[0], 1.0e-16);
  EXPECT_NEAR(same[1], before[1], 1.0e-16);
  TVO_PARALLAX_DSPACINGS(e, 4, 0, same.data(), status);
  EXPECT_EQ(status, TVO_BASE + 5);
}

TEST(TiltInfo, LinesOfTheConeAndEllipseFits) {
  int32_t status = STATUS_GOOD;
  std::vector<std::string> lines;
  {
    ConsoleCapture out;
    TVO_TILT2INFO(100.0e-6f, 100.0e-6f, 2, 0, 0.01f, 0.02f, nullptr, 0.5f, 0.01f, -1.7e38f, status);
    lines = out.lines();
  }
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "INFO: Best fit beam centre (X/Y mm) =   10.00000      20.00000");
  EXPECT_EQ(lines[4], "INFO: Estimated coordinate radial position error (mm) = -0.1700000E+42");

  for (const int32_t n : {5, 6}) {
    ConsoleCapture out;
    TVO_TILTINFO(100.0e-6f, 50.0e-6f, n, 0.01f, 0.01f, 0.002f, 0.001f, 0.1f, 2.0e-6f, status);
    lines = out.lines();
    ASSERT_EQ(lines.size(), n == 5 ? 8u : 9u);
    EXPECT_EQ(lines[0], "INFO: Number of coordinates =   " + std::to_string(n));
    EXPECT_EQ(lines[5], "INFO: Best fit radius 2 (Y pixels) =   20.00000");
    EXPECT_EQ(lines.back(), n == 5 ? "INFO: The coordinate radial position error is totally undetermined"
                                   : "INFO: Estimated coordinate radial position error (X pixels) =  0.2000000E-01");
  }
}

}  // namespace
}  // namespace talvo::test::ring_display_test
