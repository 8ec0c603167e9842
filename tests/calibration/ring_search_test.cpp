/*
 * Checks the search for powder rings in synthetic images whose beam centre and radii are known
 * exactly. The search cuts an annulus about each expected radius into equal azimuthal sections and
 * yields at most one coordinate per section, stored without gaps, with its intensity and azimuth
 * beside it. Sections that are masked, cut by the region, too thin or without a peak leave no
 * entry, so an entry's position is not its section number; the tests recover the section from the
 * azimuth. Most tests go through the fixture's helper into the shared ring store, while others
 * pass arrays of their own to check the layout and the untouched elements.
 */
#include "calibration/beam_centre/ring_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calibration/beam_centre/ring_store.h"
#include "support/capture.h"
#include "synthetic_image.h"

using namespace talvo;

namespace ring_search_test {
namespace {

constexpr float kPixel = 1.0e-4f;  // metres
// The centre is off the pixel grid, so the rings are not symmetrical about any pixel and a
// half-pixel slip in the coordinates would shift the measured radii.
constexpr double kCx = 100.3;       // beam centre, pixels
constexpr double kCy = 99.7;
constexpr float kRadius = 6.0e-3f;  // 60 pixels

// A ring of Gaussian radial profile (sigma 1.5 pixels, height 100) on a
// background of 5, about the beam centre.
IMAGE_RECORD ring_image() {
  // The divisor 2.25 is 1.5 squared. The profile is 105 on the ring and about 18.5 at 3 pixels
  // from it.
  return test::synthetic_image(200, 200, [](double x, double y) {
    const double d = std::hypot(x - kCx, y - kCy) - kRadius / kPixel;
    return 5.0 + 100.0 * std::exp(-0.5 * d * d / 2.25);
  });
}

EXPERIMENT_RECORD geometry() {
  EXPERIMENT_RECORD e;
  e.x_pixel_size = e.y_pixel_size = kPixel;
  e.x_beam = static_cast<float>(kCx);
  e.y_beam = static_cast<float>(kCy);
  return e;
}

class RingSearchTest : public test::FreshRun {
 protected:
  // One search of one ring into the run's store.
  void search(const IMAGE_RECORD& image, float half_width, int32_t sections, bool intensity_mode,
              bool full_info = false) {
    // The store's arrays are handed over directly, so each search overwrites the results of the
    // one before.
    CALIBRATION_RING_COMMON& s = calibration_rings();
    const float radii[1] = {kRadius};
    TVO_FINDRINGS(full_info, image, geometry(), RING_STORE_MAX_RINGS, 1, radii, half_width, sections,
                  intensity_mode, RING_STORE_MAX_COORDINATES, s.NUM_COORDINATES.data(), s.X_COORDINATES.data(),
                  s.Y_COORDINATES.data(), s.RING_INTENSITIES.data(), s.RING_AZIMUTHS.data(), status);
  }
  const CALIBRATION_RING_COMMON& store() { return calibration_rings(); }
};

TEST_F(RingSearchTest, CoordinatesAtSectionCentresNearTheRing) {
  test::ConsoleCapture capture;
  // The half width of 1.0e-3 m is 10 pixels, so the annulus runs from 50 to 70 pixels and holds
  // the whole peak with background on both sides.
  search(ring_image(), 1.0e-3f, 36, false, true);
  const std::string out = capture.text();
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_EQ(store().NUM_COORDINATES[0], 36);
  for (int i = 1; i <= 36; ++i) {
    const std::size_t e = CALIBRATION_RING_COMMON::at(i, 1);
    // Azimuths are those of the section centres, in radians from 0 to 2 pi: section 1 of 36 is at
    // 0.5 * 0.1745 = 0.0873.
    EXPECT_NEAR(store().RING_AZIMUTHS[e], (i - 0.5f) * 6.283185f / 36.0f, 1e-6f);
    const double r = std::hypot(store().X_COORDINATES[e] - kCx * kPixel, store().Y_COORDINATES[e] - kCy * kPixel);
    EXPECT_NEAR(r, kRadius, 0.3 * kPixel) << i;
    EXPECT_GT(store().RING_INTENSITIES[e], 50.0f);
  }
  EXPECT_NE(out.find("INFO: Calculating centre of gravity coordinates on 1 powder ring"), std::string::npos);
  EXPECT_NE(out.find("INFO: Ring  1, Number of coordinates =  36"), std::string::npos);
}

TEST_F(RingSearchTest, SeveralRingsFillTheirOwnColumns) {
  // Rings of 40 and 60 pixels radius; the arrays have 50 rows per ring.
  const IMAGE_RECORD image = test::synthetic_image(200, 200, [](double x, double y) {
    const double r = std::hypot(x - kCx, y - kCy);
    return 5.0 + 80.0 * std::exp(-0.5 * (r - 40.0) * (r - 40.0) / 2.25) +
           100.0 * std::exp(-0.5 * (r - 60.0) * (r - 60.0) / 2.25);
  });
  const float radii[2] = {40.0f * kPixel, kRadius};
  std::vector<int32_t> count(3, -1);
  std::vector<float> x(150), y(150), in(150), a(150);
  test::ConsoleCapture capture;
  // A half width of 8 pixels gives annuli of 32 to 48 and 52 to 68 pixels, so neither ring enters
  // the other's search.
  TVO_FINDRINGS(true, image, geometry(), 3, 2, radii, 8.0f * kPixel, 12, true, 50, count.data(), x.data(), y.data(),
                in.data(), a.data(), status);
  const std::string out = capture.text();
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(count[0], 12);
  EXPECT_EQ(count[1], 12);
  EXPECT_EQ(count[2], -1);  // a ring that was not searched keeps its count
  for (int32_t r = 0; r < 2; ++r)
    for (int32_t i = 0; i < 12; ++i) {
      // Ring r starts at r * 50 whatever its count, so the second ring's first coordinate is
      // element 50, not 12.
      const std::size_t e = static_cast<std::size_t>(r * 50 + i);
      EXPECT_NEAR(std::hypot(x[e] - kCx * kPixel, y[e] - kCy * kPixel), radii[r], 0.3 * kPixel) << r << " " << i;
    }
  EXPECT_NE(out.find("INFO: Calculating integrated intensities on powder rings"), std::string::npos);
  EXPECT_NE(out.find("INFO: Ring  2, Number of coordinates =  12"), std::string::npos);
}

TEST_F(RingSearchTest, IntensityModeChangesOnlyTheIntensities) {
  const IMAGE_RECORD image = ring_image();
  search(image, 1.0e-3f, 24, false);
  // A copy, not a reference: the second search overwrites the store, and a reference would compare
  // the new results with themselves.
  const CALIBRATION_RING_COMMON heights = store();
  search(image, 1.0e-3f, 24, true);
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_EQ(store().NUM_COORDINATES[0], heights.NUM_COORDINATES[0]);
  for (int i = 1; i <= store().NUM_COORDINATES[0]; ++i) {
    const std::size_t e = CALIBRATION_RING_COMMON::at(i, 1);
    EXPECT_EQ(store().X_COORDINATES[e], heights.X_COORDINATES[e]);
    EXPECT_EQ(store().Y_COORDINATES[e], heights.Y_COORDINATES[e]);
    // The area under a Gaussian of sigma 1.5 pixels is about 3.76 times its height, so integration
    // gives the larger number.
    EXPECT_GT(store().RING_INTENSITIES[e], heights.RING_INTENSITIES[e]);
  }
}

TEST_F(RingSearchTest, MaskedSectionsAreDropped) {
  IMAGE_RECORD image = ring_image();
  image.mask_defined = true;
  image.mask.assign(image.data.size(), 0);
  // A wedge from 0.5 to 0.7 radians touches sections 3 to 5 of 36.
  for (int32_t y = 1; y <= 200; ++y)
    for (int32_t x = 1; x <= 200; ++x) {
      // Pixel x covers x - 1 to x, so its centre is at x - 0.5 in the coordinates of the beam
      // centre.
      const double phi = std::atan2(y - 0.5 - kCy, x - 0.5 - kCx);
      if (phi > 0.5 && phi < 0.7) image.mask[image.index(x, y)] = 1;
    }
  search(image, 1.0e-3f, 36, false);
  ASSERT_EQ(status, STATUS_GOOD);
  // Sections are 0.1745 radians wide, so section 5 starts at 0.698 and loses only a sliver to the
  // wedge, yet it is dropped whole like the other two: 36 - 3 = 33.
  ASSERT_EQ(store().NUM_COORDINATES[0], 33);
  for (int i = 1; i <= 33; ++i) {
    // Inverts the section centre formula: an azimuth of (i - 0.5) widths, divided by the width and
    // raised by 0.5, gives i.
    const int section = static_cast<int>(std::lround(store().RING_AZIMUTHS[CALIBRATION_RING_COMMON::at(i, 1)] /
                                                         (6.283185f / 36.0f) +
                                                     0.5f));
    EXPECT_TRUE(section < 3 || section > 5) << section;
  }
}

TEST_F(RingSearchTest, RingLeavingTheRegionAndThinSectionsGiveNoCoordinates) {
  IMAGE_RECORD image = ring_image();
  // The edge is 158 - 100.3 = 57.7 pixels from the centre, so the 60 pixel ring lies beyond it
  // within about 0.28 radians of azimuth 0. The bounds of 0.3 and 6.0 below exclude that arc on
  // both sides.
  image.roi.x_end = 158;  // cuts the annulus near azimuth 0
  search(image, 1.0e-3f, 36, false);
  ASSERT_EQ(status, STATUS_GOOD);
  const int32_t n = store().NUM_COORDINATES[0];
  EXPECT_GT(n, 25);
  EXPECT_LT(n, 36);
  for (int i = 1; i <= n; ++i) {
    const float a = store().RING_AZIMUTHS[CALIBRATION_RING_COMMON::at(i, 1)];
    EXPECT_TRUE(a > 0.3f && a < 6.0f) << a;
  }

  // A ring of 5 pixels radius cut into 36 sections leaves a few pixels in
  // each: no section is used.
  const float radii[1] = {5.0f * kPixel};
  CALIBRATION_RING_COMMON& s = calibration_rings();
  // The annulus from 3 to 7 pixels has an area of about 126 pixels, some 3.5 for each of the 36
  // sections.
  TVO_FINDRINGS(false, ring_image(), geometry(), 50, 1, radii, 2.0f * kPixel, 36, false, 360,
                s.NUM_COORDINATES.data(), s.X_COORDINATES.data(), s.Y_COORDINATES.data(), s.RING_INTENSITIES.data(),
                s.RING_AZIMUTHS.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  // The store still held the n coordinates of the search above, so 0 shows that a search which
  // finds nothing resets the count.
  EXPECT_EQ(s.NUM_COORDINATES[0], 0);
}

TEST_F(RingSearchTest, OneBinAndFlatImageGiveNoCoordinates) {
  search(ring_image(), 0.4f * kPixel, 36, false);  // narrower than half a pixel: one bin
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(store().NUM_COORDINATES[0], 0);

  // With the same value everywhere no section has a peak above its background, so none has a
  // position to report.
  search(test::synthetic_image(200, 200, [](double, double) { return 7.0; }), 1.0e-3f, 36, false);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(store().NUM_COORDINATES[0], 0);
}

TEST_F(RingSearchTest, ArgumentChecksGiveTheirCodes) {
  struct Case {
    int32_t sections, max_coordinates;
    float px, py;
    int32_t code;
    bool console_line;
  };
  // In the first case 36 sections also exceed the maximum of 4, but the code is 110001, so the
  // maximum is checked first. The 110017 cases are too few sections, more sections than the arrays
  // have room for, and 361 sections, refused even with room for 400.
  const Case cases[] = {{36, 4, kPixel, kPixel, 110001, false},    {3, 360, kPixel, kPixel, 110017, true},
                        {37, 36, kPixel, kPixel, 110017, true},    {361, 400, kPixel, kPixel, 110017, true},
                        {36, 360, 0.0f, kPixel, 110021, false},    {36, 360, kPixel, -1.0f, 110022, false}};
  const IMAGE_RECORD image = ring_image();
  for (const auto& c : cases) {
    EXPERIMENT_RECORD e = geometry();
    e.x_pixel_size = c.px;
    e.y_pixel_size = c.py;
    std::vector<int32_t> count(50, -5);
    std::vector<float> x(400 * 50), y(400 * 50), in(400 * 50), a(400 * 50);
    const float radii[1] = {kRadius};
    int32_t s = STATUS_GOOD;
    test::ConsoleCapture capture;
    TVO_FINDRINGS(false, image, e, 50, 1, radii, 1.0e-3f, c.sections, false, c.max_coordinates, count.data(),
                  x.data(), y.data(), in.data(), a.data(), s);
    const std::string out = capture.text();
    EXPECT_EQ(s, c.code) << c.sections;
    // A refused call leaves the count as it was, not even setting it to 0.
    EXPECT_EQ(count[0], -5);
    // Compared with the flag in both directions, so an error line that appears for one of the
    // other codes fails the test too.
    EXPECT_EQ(out.find("ERROR: num_sections, max_coordinates = ") != std::string::npos, c.console_line)
        << c.sections;
    IO_STATUS_RESET(s);
  }
}

}  // namespace
}  // namespace ring_search_test
