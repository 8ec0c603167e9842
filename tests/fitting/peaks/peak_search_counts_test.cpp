// The peak search on images of whole counts, as detectors give them: the
// list it finds (pixels, status, centroids, intensities, sigmas) is pinned
// record by record, with spots at the borders of the image and of the
// region, saturated and crowded spots, masked pixels and window shapes that
// reach past the image.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "fitting/peaks/peak_fixture.h"
#include "fitting/peaks/peak_search.h"
#include "support/capture.h"

using namespace talvo;

namespace peak_search_counts_test {
namespace {

// Each case builds the same synthetic image of whole counts, sets a region, a mask and search
// settings, runs TVO_PEAKSEARCH2 and compares every record exactly with a stored list. The image
// comes from a fixed number sequence and a fixed table of spots, so a change to the seed, the loop
// order or the spots shifts the stored numbers. A second test asks for boxes one pixel larger than
// the region and expects a status of its own for each axis. The status is shared by the cases and
// has to be reset before each of them.
struct CountSpot {
  float x, y, height, width;
};

// Background counts 90 ... 109 from a fixed sequence, spots added as
// Gaussians and every pixel rounded to a whole count.
IMAGE_RECORD counts_image(int32_t nx, int32_t ny, const std::vector<CountSpot>& spots) {
  // Taken for its allocation, axes, region and defined flag; the loop below overwrites every pixel
  // value.
  IMAGE_RECORD image = talvo::test::peak_image(nx, ny);
  uint32_t seed = 2024u;
  for (int32_t y = 1; y <= ny; ++y) {
    for (int32_t x = 1; x <= nx; ++x) {
      seed = seed * 1664525u + 1013904223u;
      // The top 16 bits give a fraction below 1, so the background lies from 90 up to but not
      // including 110, and 109.9 becomes 109 after the floor.
      double value = 90.0 + static_cast<double>(seed >> 16) / 65536.0 * 20.0;
      for (const CountSpot& s : spots) {
        // Pixel i has its centre at i - 0.5: for the spot at x = 40.3, pixel 41 is only 0.2 away.
        // There is no cut-off radius, so every spot adds to every pixel before the rounding.
        const double dx = x - 0.5 - s.x, dy = y - 0.5 - s.y;
        value += s.height * std::exp(-(dx * dx + dy * dy) / (2.0 * s.width * s.width));
      }
      image.data[image.index(x, y)] = static_cast<float>(std::floor(value));
    }
  }
  return image;
}

// Spots in the middle, two pixels from each border, a saturated one and a
// crowded pair.
const std::vector<CountSpot> kSpots = {
    {40.3f, 30.7f, 3000.0f, 1.6f},  {3.5f, 50.2f, 2500.0f, 1.4f},   {117.2f, 97.6f, 4000.0f, 1.5f},
    {60.5f, 2.5f, 1800.0f, 1.8f},   {80.5f, 70.5f, 90000.0f, 1.5f}, {20.5f, 80.5f, 3000.0f, 1.5f},
    {25.5f, 80.5f, 6000.0f, 1.5f},  {100.7f, 45.2f, 1200.0f, 2.2f}, {9.2f, 9.6f, 1500.0f, 1.2f},
    {66.1f, 90.3f, 700.0f, 1.3f},
};

// Pixels are 1-based, while x and y count from the image edge. The records with status 10 carry
// the plain pixel centre, 21 - 0.5 = 20.5, and zero intensity and sigma.
struct Expected {
  int32_t status, pixel_x, pixel_y;
  float x, y, intensity, sigma;
};

// The fields from blur to peak_sigma are copied into the search control; masked switches on the
// one mask pattern built in the test.
struct Case {
  const char* name;
  bool masked;
  REGION_RECORD roi;
  int32_t blur, x_box, y_box, minimum_pixels;
  float peak_sigma;
  std::vector<Expected> peaks;
};

class PeakSearchCounts : public talvo::test::FreshRun {};

TEST_F(PeakSearchCounts, TheListOfEachImageIsPinned) {
  // The records stand in ascending pixel row, and that order is part of the check. Nine
  // significant digits identify a float exactly, which is what allows comparison without a
  // tolerance. The inner region drops the spots at pixels (61, 3), (4, 51) and (118, 98), which
  // lie outside it. The last region is 40 - 3 + 1 = 38 wide and 100 - 5 + 1 = 96 high, just the
  // size of its boxes, the largest still accepted.
  const Case cases[] = {
      {"whole image, default settings", false, {1, 1, 120, 100}, 3, 31, 31, 16, 3.5f, {
           {0, 61, 3, 60.4987106f, 2.53654671f, 22514.4004f, 5124.50781f},
           {0, 10, 10, 9.21950912f, 9.61397648f, 11777.4502f, 851.033752f},
           {0, 41, 31, 40.2875862f, 30.7120094f, 39707.6836f, 4080.69653f},
           {0, 101, 46, 100.670898f, 45.1981392f, 21352.75f, 4543.05908f},
           {0, 4, 51, 3.50172305f, 50.2119141f, 24374.0f, 2768.78369f},
           {1, 81, 71, 80.4999313f, 70.5000229f, 1110229.25f, 83057.5859f},
           {10, 21, 81, 20.5f, 80.5f, 0.0f, 0.0f},
           {0, 118, 98, 117.158409f, 97.5599747f, 32963.5f, 9830.99707f},
       }},
      {"masked pixels, inner region", true, {6, 4, 116, 98}, 3, 31, 31, 16, 3.5f, {
           {0, 10, 10, 9.2195015f, 9.61397362f, 11776.4238f, 865.245728f},
           {0, 41, 31, 40.2875862f, 30.7120094f, 39707.6836f, 4080.69653f},
           {0, 101, 46, 100.71492f, 45.1848106f, 23673.3457f, 4790.10449f},
           {1, 81, 71, 80.4999313f, 70.5000229f, 1109985.75f, 84982.2422f},
           {10, 21, 81, 20.5f, 80.5f, 0.0f, 0.0f},
       }},
      {"even boxes, no blur", true, {1, 1, 120, 100}, 1, 8, 12, 4, 3.0f, {
           {0, 10, 10, 9.19646454f, 9.54104042f, 6773.73975f, 150.454483f},
           {0, 41, 31, 40.31744f, 30.6818333f, 12407.0f, 381.354218f},
           {0, 4, 51, 3.66406417f, 50.1160507f, 8598.65625f, 272.835846f},
           {1, 81, 71, 80.4999924f, 70.4999924f, 319140.875f, 8998.51953f},
           {10, 21, 81, 20.5f, 80.5f, 0.0f, 0.0f},
           {0, 67, 91, 66.1672745f, 90.4325638f, 3217.95947f, 94.6116638f},
       }},
      {"boxes as large as the region", false, {3, 5, 40, 100}, 2, 38, 96, 6, 2.5f, {
           {0, 9, 10, 9.24459648f, 9.6019516f, 11945.1357f, 366.261292f},
           {10, 21, 80, 20.5f, 79.5f, 0.0f, 0.0f},
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IO_STATUS_RESET(status);
    IMAGE_RECORD image = counts_image(120, 100, kSpots);
    image.roi = c.roi;
    if (c.masked) {
      image.mask_defined = true;
      // Zero leaves a pixel in use, so the mask starts with nothing excluded.
      image.mask.assign(image.data.size(), 0);
      // A block over part of the crowded pair, a column through a spot and
      // scattered single pixels; 0xFE leaves the pixel in use.
      for (int32_t y = 78; y <= 84; ++y)
        for (int32_t x = 22; x <= 25; ++x) image.mask[image.index(x, y)] = 0xFF;
      // Column 101 holds the brightest part of the spot at 100.7; its centroid is pinned at
      // 100.670898 without the mask and at 100.71492 with it.
      for (int32_t y = 1; y <= 100; ++y) image.mask[image.index(101, y)] = 1;
      // As 37 and 120 share no factor, the 60 pixels fall in 60 different columns; k = 1 gives
      // (38, 54).
      for (int32_t k = 0; k < 60; ++k) image.mask[image.index(1 + (k * 37) % 120, 1 + (k * 53) % 100)] = 0x81;
      // This is the peak pixel of the spot at (40.3, 30.7). Its record is the same in the first
      // two cases, which shows that a mask value with the lowest bit clear excludes nothing.
      image.mask[image.index(41, 31)] = 0xFE;
    }
    TVO_PEAK_SEARCH_CONTROL control;
    control.blur_size = c.blur;
    control.x_box_size = c.x_box;
    control.y_box_size = c.y_box;
    control.minimum_pixels = c.minimum_pixels;
    control.peak_sigma = c.peak_sigma;
    // Wider than the 5 pixels between the crowded pair, which appears as one record.
    control.minimum_spacing = 8;
    // Room for 40 is far above the longest list of eight, so a full list plays no part here.
    std::vector<TVO_PEAK_RECORD> peaks(40);
    int32_t number = 0, saturated = 0, bad = 0;
    bool list_full = false;
    {
      talvo::test::ConsoleCapture console;
      TVO_PEAKSEARCH2(talvo::test::peak_experiment(), control, image, 40, number, list_full, saturated, bad,
                      peaks.data(), status);
    }
    ASSERT_EQ(status, STATUS_GOOD);
    // Fatal, because the loop indexes both lists by the expected length.
    ASSERT_EQ(number, static_cast<int32_t>(c.peaks.size()));
    for (std::size_t k = 0; k < c.peaks.size(); ++k) {
      SCOPED_TRACE(k);
      const Expected& e = c.peaks[k];
      const TVO_PEAK_RECORD& p = peaks[k];
      EXPECT_EQ(p.status, e.status);
      EXPECT_EQ(p.pixel_x, e.pixel_x);
      EXPECT_EQ(p.pixel_y, e.pixel_y);
      EXPECT_EQ(p.x, e.x);
      EXPECT_EQ(p.y, e.y);
      EXPECT_EQ(p.intensity, e.intensity);
      EXPECT_EQ(p.sigma, e.sigma);
    }
  }
}

TEST_F(PeakSearchCounts, BoxesLargerThanTheRegionAreRefusedRecordingNothing) {
  const struct {
    int32_t x_box, y_box, expected;
  } cases[] = {{41, 31, MA_BASE + 13}, {31, 97, MA_BASE + 14}};
  // The region is 40 wide and 96 high, so 41 and 97 are each one too many. The search itself
  // refuses such boxes and does not shrink them.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    IO_STATUS_RESET(status);
    IMAGE_RECORD image = counts_image(120, 100, kSpots);
    image.roi = REGION_RECORD{3, 5, 42, 100};
    TVO_PEAK_SEARCH_CONTROL control;
    control.x_box_size = c.x_box;
    control.y_box_size = c.y_box;
    std::vector<TVO_PEAK_RECORD> peaks(4);
    int32_t number = 0, saturated = 0, bad = 0;
    bool list_full = false;
    talvo::test::ConsoleCapture console;
    TVO_PEAKSEARCH2(talvo::test::peak_experiment(), control, image, 4, number, list_full, saturated, bad,
                    peaks.data(), status);
    EXPECT_EQ(status, c.expected);
    EXPECT_EQ(number, 0);
  }
}

}  // namespace
}  // namespace peak_search_counts_test
