// The two-dimensional peak search on synthetic spot images: planted spots
// are found at their centres, the candidate rules, saturated and bad peaks,
// a full list, d-spacings and the integration of one peak.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "fitting/peaks/peak_fixture.h"
#include "fitting/peaks/peak_search.h"
#include "support/capture.h"

using namespace talvo;
using talvo::test::expected_d;
using talvo::test::peak_experiment;
using talvo::test::peak_image;
using talvo::test::plant_spot;

namespace peak_search_test {
namespace {

class PeakSearch : public talvo::test::FreshRun {
 protected:
  // Runs the search over the list, keeping its results in the members.
  void search(const IMAGE_RECORD& image, const TVO_PEAK_SEARCH_CONTROL& control = {},
              const EXPERIMENT_RECORD& experiment = peak_experiment()) {
    talvo::test::ConsoleCapture console;
    TVO_PEAKSEARCH2(experiment, control, image, static_cast<int32_t>(peaks.size()), number, list_full, saturated,
                    bad, peaks.data(), status);
  }

  std::vector<TVO_PEAK_RECORD> peaks = std::vector<TVO_PEAK_RECORD>(20);
  int32_t number = 0;
  bool list_full = true;
  int32_t saturated = 0;
  int32_t bad = 0;
};

struct Spot {
  float x;
  float y;
};

TEST_F(PeakSearch, FindsPlantedSpotsWithTheirCentres) {
  // Listed in raster order (rows first), which is the order of the list.
  const std::vector<Spot> spots = {{50.5f, 20.5f}, {20.3f, 25.7f}, {70.8f, 50.1f}, {30.0f, 70.2f}, {61.6f, 80.4f}};
  IMAGE_RECORD image = peak_image(96, 96);
  for (const Spot& s : spots) plant_spot(image, s.x, s.y, 5000.0f);

  search(image);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_FALSE(list_full);
  ASSERT_EQ(number, static_cast<int32_t>(spots.size()));
  EXPECT_EQ(saturated, 0);
  EXPECT_EQ(bad, 0);
  for (std::size_t k = 0; k < spots.size(); ++k) {
    SCOPED_TRACE(k);
    const TVO_PEAK_RECORD& p = peaks[k];
    EXPECT_EQ(p.status, PEAK_NORMAL);
    EXPECT_NEAR(p.x, spots[k].x, 0.1f);
    EXPECT_NEAR(p.y, spots[k].y, 0.1f);
    EXPECT_EQ(p.pixel_x, static_cast<int32_t>(std::floor(spots[k].x)) + 1);
    EXPECT_EQ(p.pixel_y, static_cast<int32_t>(std::floor(spots[k].y)) + 1);
    // Only the significant core is summed; the far tails count as background.
    EXPECT_GT(p.intensity, 0.5f * 5000.0f);
    EXPECT_LT(p.intensity, 1.05f * 5000.0f);
    EXPECT_GT(p.sigma, 0.0f);
    EXPECT_NEAR(p.d_spacing, expected_d(p.x, p.y), 1.0e-4 * expected_d(p.x, p.y));
  }
}

// A noise-free 260 x 260 image, background 50, with 25 spots 40 pixels
// apart (peak 2000 counts, sigma 1.5 pixels) whose centres step through the
// sub-pixel offsets 0.0 ... 0.8 in x and in y; the second grid moves every
// centre by half a pixel, so that the two grids cover the pixel in tenths.
TEST_F(PeakSearch, EverySpotOfASubPixelGridIsFoundOnceAtItsMaximum) {
  for (const float shift : {0.0f, 0.5f}) {
    SCOPED_TRACE(shift);
    IMAGE_RECORD image = peak_image(260, 260);
    std::fill(image.data.begin(), image.data.end(), 50.0f);
    std::vector<Spot> spots;
    for (int32_t j = 0; j < 5; ++j)
      for (int32_t i = 0; i < 5; ++i)
        spots.push_back({50.0f + 40.0f * i + 0.2f * i + shift, 50.0f + 40.0f * j + 0.2f * j + shift});
    const float sigma = 1.5f;
    for (const Spot& s : spots) plant_spot(image, s.x, s.y, 2000.0f * 2.0f * static_cast<float>(M_PI) * sigma * sigma, sigma);
    peaks.assign(40, TVO_PEAK_RECORD{});
    number = 0;
    bad = 0;
    saturated = 0;

    search(image);
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(number, 25);
    for (const Spot& s : spots) {
      SCOPED_TRACE(testing::Message() << "spot at " << s.x << ", " << s.y);
      int found = 0;
      for (int32_t k = 0; k < number; ++k) {
        const TVO_PEAK_RECORD& p = peaks[static_cast<std::size_t>(k)];
        if (std::fabs(p.x - s.x) > 3.0f || std::fabs(p.y - s.y) > 3.0f) continue;
        ++found;
        EXPECT_EQ(p.status, PEAK_NORMAL);
        EXPECT_NEAR(p.x, s.x, 0.1f);
        EXPECT_NEAR(p.y, s.y, 0.1f);
        // No pixel of the 5 x 5 square around the peak pixel is brighter.
        const float top = image.data[image.index(p.pixel_x, p.pixel_y)];
        for (int32_t y = p.pixel_y - 2; y <= p.pixel_y + 2; ++y)
          for (int32_t x = p.pixel_x - 2; x <= p.pixel_x + 2; ++x)
            EXPECT_LE(image.data[image.index(x, y)], top) << x << ", " << y;
      }
      EXPECT_EQ(found, 1);
    }
  }
}

TEST_F(PeakSearch, AppendsAfterEarlierRecordsWithoutComparingThem) {
  IMAGE_RECORD image = peak_image(64, 64);
  plant_spot(image, 30.5f, 30.5f, 5000.0f);
  // An earlier record on the very pixel of the spot does not hide it.
  peaks[0].pixel_x = 31;
  peaks[0].pixel_y = 31;
  peaks[0].x = 10.0f;
  peaks[0].y = 20.0f;
  peaks[0].intensity = 7.0f;
  number = 1;

  search(image);
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_EQ(number, 2);
  EXPECT_EQ(peaks[0].intensity, 7.0f);
  EXPECT_NEAR(peaks[0].d_spacing, expected_d(10.0, 20.0), 1.0e-4 * expected_d(10.0, 20.0));
  EXPECT_EQ(peaks[1].pixel_x, 31);
  EXPECT_EQ(peaks[1].pixel_y, 31);
}

TEST_F(PeakSearch, RefusesBadSettingsAndBadDataLeavingTheList) {
  struct Case {
    const char* name;
    int32_t integration_flag;
    int32_t blur_size;
    int32_t minimum_spacing;
    bool defined;
    int32_t expected;
  };
  const Case cases[] = {
      {"integration flag 2", 2, 3, 12, true, TVO_BASE + 17},
      {"integration flag -1", -1, 3, 12, true, TVO_BASE + 17},
      {"blur size 0", 1, 0, 12, true, TVO_BASE + 17},
      {"spacing equal to blur", 1, 5, 5, true, TVO_BASE + 13},
      {"spacing below blur", 1, 5, 4, true, TVO_BASE + 13},
  };
  IMAGE_RECORD image = peak_image(64, 64);
  plant_spot(image, 30.5f, 30.5f, 5000.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IO_STATUS_RESET(status);
    TVO_PEAK_SEARCH_CONTROL control;
    control.integration_flag = c.integration_flag;
    control.blur_size = c.blur_size;
    control.minimum_spacing = c.minimum_spacing;
    number = 0;
    search(image, control);
    EXPECT_EQ(status, c.expected);
    EXPECT_EQ(number, 0);
  }

  // A data record whose region lies outside its array fails its check.
  IO_STATUS_RESET(status);
  number = 0;
  image.roi.x_end = 65;
  search(image);
  EXPECT_GT(status, TVO_BASE);
  EXPECT_LT(status, TVO_BASE + 100);
  EXPECT_EQ(number, 0);
}

TEST_F(PeakSearch, APlateauOfTwoEqualPixelsGivesOnePeakAtTheLaterPixel) {
  // Two equal pixels side by side, one above the other or on a diagonal:
  // one peak, on the pixel scanned last.
  struct Case {
    const char* name;
    int32_t dx;
    int32_t dy;
  };
  const Case cases[] = {{"row", 1, 0}, {"column", 0, 1}, {"diagonal", 1, 1}, {"anti-diagonal", -1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IMAGE_RECORD image = peak_image(32, 32);
    std::fill(image.data.begin(), image.data.end(), 100.0f);
    image.data[image.index(16, 16)] = 5000.0f;
    image.data[image.index(16 + c.dx, 16 + c.dy)] = 5000.0f;
    TVO_PEAK_SEARCH_CONTROL control;
    control.blur_size = 1;
    control.minimum_pixels = 1;
    control.x_box_size = 15;
    control.y_box_size = 15;
    peaks.assign(20, TVO_PEAK_RECORD{});
    number = 0;

    search(image, control);
    ASSERT_EQ(status, STATUS_GOOD);
    ASSERT_EQ(number, 1);
    EXPECT_EQ(peaks[0].pixel_x, 16 + c.dx);
    EXPECT_EQ(peaks[0].pixel_y, 16 + c.dy);
    // The centroid lies between the two pixel centres.
    EXPECT_NEAR(peaks[0].x, 15.5f + 0.5f * c.dx, 1.0e-4f);
    EXPECT_NEAR(peaks[0].y, 15.5f + 0.5f * c.dy, 1.0e-4f);
  }
}

TEST_F(PeakSearch, TwoSpotsCloserThanTheMinimumSpacingGiveOnePeak) {
  // 8 pixels apart along a diagonal with a minimum spacing of 12, the
  // fainter one first or last in the scan: one of them is the only peak.
  for (const float offset : {-8.0f, 8.0f}) {
    SCOPED_TRACE(offset);
    IMAGE_RECORD image = peak_image(64, 64);
    plant_spot(image, 30.5f, 30.5f, 8000.0f);
    plant_spot(image, 30.5f + offset, 30.5f + offset, 5000.0f);
    TVO_PEAK_SEARCH_CONTROL control;
    control.minimum_pixels = 5;
    peaks.assign(20, TVO_PEAK_RECORD{});
    number = 0;

    search(image, control);
    ASSERT_EQ(status, STATUS_GOOD);
    ASSERT_EQ(number, 1);
    const int32_t other = 31 + static_cast<int32_t>(offset);
    EXPECT_TRUE(peaks[0].pixel_x == 31 || peaks[0].pixel_x == other) << peaks[0].pixel_x;
    EXPECT_EQ(peaks[0].pixel_y, peaks[0].pixel_x);
  }
}

TEST_F(PeakSearch, SaturationAndIsolationSetTheStatusAndCounts) {
  // An isolated spot, or a faint spot with a brighter one 7 pixels to its
  // right: the bright one is too close to be a peak of its own and lies on
  // the faint one's ring, so the faint one is bad. The lower threshold keeps
  // the faint spot significant beside the bright one.
  struct Case {
    const char* name;
    bool neighbour;
    float saturation_level;
    int32_t status;
    int32_t saturated;
    int32_t bad;
  };
  const Case cases[] = {
      {"isolated", false, 65534.5f, PEAK_NORMAL, 0, 0},
      {"isolated and saturated", false, 250.0f, PEAK_SATURATED, 1, 0},
      {"not isolated", true, 65534.5f, PEAK_BAD, 0, 1},
      {"not isolated and saturated", true, 250.0f, PEAK_BAD + PEAK_SATURATED, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IO_STATUS_RESET(status);
    IMAGE_RECORD image = peak_image(64, 64);
    plant_spot(image, 30.5f, 30.5f, 5000.0f);
    if (c.neighbour) plant_spot(image, 37.5f, 30.5f, 10000.0f);
    TVO_PEAK_SEARCH_CONTROL control;
    control.peak_sigma = 2.0f;
    control.minimum_pixels = 5;
    control.saturation_level = c.saturation_level;
    number = 0;
    saturated = 0;
    bad = 0;
    peaks.assign(peaks.size(), TVO_PEAK_RECORD{});

    search(image, control);
    ASSERT_EQ(status, STATUS_GOOD);
    ASSERT_EQ(number, 1);
    EXPECT_EQ(peaks[0].status, c.status);
    EXPECT_EQ(saturated, c.saturated);
    EXPECT_EQ(bad, c.bad);
    EXPECT_EQ(peaks[0].pixel_x, 31);
    if (c.bad > 0) {
      // Not integrated: the pixel centre stands for the position.
      EXPECT_EQ(peaks[0].x, 30.5f);
      EXPECT_EQ(peaks[0].y, 30.5f);
      EXPECT_EQ(peaks[0].intensity, 0.0f);
      EXPECT_EQ(peaks[0].sigma, 0.0f);
      EXPECT_NEAR(peaks[0].d_spacing, expected_d(30.5, 30.5), 1.0e-4 * expected_d(30.5, 30.5));
    } else {
      EXPECT_GT(peaks[0].intensity, 0.5f * 5000.0f);
    }
  }
}

TEST_F(PeakSearch, AFullListEndsTheSearchAndKeepsWhatWasRecorded) {
  struct Case {
    const char* name;
    int32_t maximum;
    int32_t expected_number;
    int32_t expected_saturated;
  };
  // One earlier record; three saturated spots are found.
  const Case cases[] = {
      {"full before the search", 1, 1, 0},
      {"room for one more", 2, 2, 1},
      {"room for all", 4, 4, 3},
  };
  IMAGE_RECORD image = peak_image(64, 64);
  plant_spot(image, 15.5f, 15.5f, 5000.0f);
  plant_spot(image, 45.5f, 15.5f, 5000.0f);
  plant_spot(image, 30.5f, 45.5f, 5000.0f);
  TVO_PEAK_SEARCH_CONTROL control;
  control.saturation_level = 250.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IO_STATUS_RESET(status);
    peaks.assign(4, TVO_PEAK_RECORD{});
    peaks[0].d_spacing = 5.0f;
    number = 1;
    saturated = 0;
    bad = 0;
    talvo::test::ConsoleCapture console;
    TVO_PEAKSEARCH2(peak_experiment(), control, image, c.maximum, number, list_full, saturated, bad, peaks.data(),
                    status);
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(list_full, c.expected_number < 4);
    EXPECT_EQ(number, c.expected_number);
    EXPECT_EQ(saturated, c.expected_saturated);
    // The d-spacings are computed only when the whole region was searched.
    if (list_full)
      EXPECT_EQ(peaks[0].d_spacing, 5.0f);
    else
      EXPECT_NE(peaks[0].d_spacing, 5.0f);
  }
}

TEST_F(PeakSearch, DSpacingsOfTheWholeListFollowTheGeometry) {
  // A region too small for candidates: the search adds nothing, yet every
  // record of the list gets its d-spacing again.
  struct Case {
    const char* name;
    bool beam_centre;
    bool distance;
    bool wavelength;
  };
  const Case cases[] = {
      {"complete", true, true, true},
      {"no beam centre", false, true, true},
      {"no distance", true, false, true},
      {"no wavelength", true, true, false},
  };
  IMAGE_RECORD image = peak_image(32, 32);
  image.roi = REGION_RECORD{3, 3, 6, 20};
  TVO_PEAK_SEARCH_CONTROL control;
  control.x_box_size = 3;
  control.y_box_size = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IO_STATUS_RESET(status);
    EXPERIMENT_RECORD experiment = peak_experiment();
    experiment.beam_centre_defined = c.beam_centre;
    experiment.distance_defined = c.distance;
    experiment.wavelength_defined = c.wavelength;
    peaks.assign(3, TVO_PEAK_RECORD{});
    peaks[0].x = 10.0f;  // on the beam centre
    peaks[0].y = 10.0f;
    peaks[1].x = 40.0f;
    peaks[1].y = 50.0f;
    peaks[1].d_spacing = 5.0f;
    number = 2;

    search(image, control, experiment);
    ASSERT_EQ(status, STATUS_GOOD);
    ASSERT_EQ(number, 2);
    if (c.beam_centre && c.distance && c.wavelength) {
      EXPECT_EQ(peaks[0].d_spacing, std::numeric_limits<float>::infinity());
      EXPECT_NEAR(peaks[1].d_spacing, expected_d(40.0, 50.0), 1.0e-4 * expected_d(40.0, 50.0));
    } else {
      EXPECT_EQ(peaks[0].d_spacing, -1.0f);
      EXPECT_EQ(peaks[1].d_spacing, -1.0f);
    }
  }
}

// Integration of one peak on a hand-made 7 x 7 image: background 10, the
// flagged pixels are the peak whatever the mask says, masked unflagged
// pixels are left out.
class PeakIntegrate : public talvo::test::FreshRun {
 protected:
  void SetUp() override {
    FreshRun::SetUp();
    image = peak_image(7, 7);
    std::fill(image.data.begin(), image.data.end(), 10.0f);
    image.mask_defined = true;
    image.mask.assign(image.data.size(), 0);
    flags.assign(49, 0);
    control.minimum_spacing = 4;  // box of 5 x 5 around the peak
    control.blur_size = 1;
    control.minimum_background = 5;
    peak.pixel_x = 4;
    peak.pixel_y = 4;
    peak.x = -3.0f;
    peak.y = -3.0f;
  }
  void flag(int32_t x, int32_t y, float value) {
    flags[static_cast<std::size_t>((y - 1) * 7 + (x - 1))] = 0xFF;
    image.data[image.index(x, y)] = value;
  }
  void integrate() { TVO_PEAKINTEGRATE2(image, 2.0f, control, 7, 7, flags.data(), peak, status); }

  IMAGE_RECORD image;
  std::vector<uint8_t> flags;
  TVO_PEAK_SEARCH_CONTROL control;
  TVO_PEAK_RECORD peak;
};

TEST_F(PeakIntegrate, SumsCentroidAndSigmaAgainstTheLocalBackground) {
  flag(4, 4, 110.0f);
  flag(5, 4, 60.0f);
  image.mask[image.index(5, 4)] = 1;     // flagged: still peak
  image.mask[image.index(2, 2)] = 1;     // masked background: left out
  image.data[image.index(2, 2)] = 1.0e6f;
  image.data[image.index(7, 7)] = 1.0e6f;  // outside the box

  integrate();
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(peak.status, PEAK_NORMAL);
  EXPECT_FLOAT_EQ(peak.intensity, 150.0f);         // (110 - 10) + (60 - 10)
  EXPECT_FLOAT_EQ(peak.sigma, std::sqrt(340.0f));  // gain 2 x 170, flat background
  EXPECT_FLOAT_EQ(peak.x, (3.5f * 100.0f + 4.5f * 50.0f) / 150.0f);
  EXPECT_FLOAT_EQ(peak.y, 3.5f);
}

TEST_F(PeakIntegrate, BackgroundSpreadAndTooFewBackgroundPixels) {
  struct Case {
    const char* name;
    int32_t minimum_background;
    int32_t blur;
    float intensity;
    float sigma;
  };
  // Box 5 x 5 with one flagged pixel of 110 and 24 background pixels: 12 of
  // 8 and 12 of 12 (mean 10, sample deviation sqrt(96 / 23)).
  const double s = std::sqrt(96.0 / 23.0);
  const Case cases[] = {
      {"enough background", 24, 1, 100.0f, static_cast<float>(std::sqrt(220.0 + s * s / 24.0))},
      {"blur raises the error term", 24, 2, 100.0f, static_cast<float>(std::sqrt(220.0 + 16.0 * s * s / 24.0))},
      {"too few background pixels", 25, 1, 110.0f, static_cast<float>(std::sqrt(220.0))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IO_STATUS_RESET(status);
    int32_t k = 0;
    for (int32_t y = 2; y <= 6; ++y)
      for (int32_t x = 2; x <= 6; ++x) image.data[image.index(x, y)] = (k++ % 2 == 0) ? 8.0f : 12.0f;
    flag(4, 4, 110.0f);  // replaces one of the 8s (k = 12)
    control.minimum_background = c.minimum_background;
    control.blur_size = c.blur;
    peak.status = PEAK_NORMAL;
    integrate();
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_FLOAT_EQ(peak.intensity, c.intensity);
    EXPECT_NEAR(peak.sigma, c.sigma, 1.0e-4f);
  }
}

TEST_F(PeakIntegrate, OneBackgroundPixelGivesNoSpread) {
  control.minimum_background = 1;
  for (int32_t y = 2; y <= 6; ++y)
    for (int32_t x = 2; x <= 6; ++x) flags[static_cast<std::size_t>((y - 1) * 7 + (x - 1))] = 0xFF;
  flags[static_cast<std::size_t>((2 - 1) * 7 + (2 - 1))] = 0;  // the one background pixel
  flag(4, 4, 60.0f);

  integrate();
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(std::isfinite(peak.sigma));
  EXPECT_FLOAT_EQ(peak.intensity, 50.0f);
  EXPECT_FLOAT_EQ(peak.sigma, std::sqrt(2.0f * (23.0f * 10.0f + 60.0f)));
}

TEST_F(PeakIntegrate, NoPositiveWeightMakesThePeakBadAndKeepsItsPosition) {
  flag(4, 4, 5.0f);  // below the background
  peak.status = PEAK_SATURATED;

  integrate();
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(peak.status, PEAK_SATURATED + PEAK_BAD);
  EXPECT_EQ(peak.x, -3.0f);
  EXPECT_EQ(peak.y, -3.0f);
  EXPECT_FLOAT_EQ(peak.intensity, -5.0f);
}

}  // namespace
}  // namespace peak_search_test
