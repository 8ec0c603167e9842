#include <cmath>
#include <vector>

#include "array_fixture.h"
#include "filter_images.h"
#include "maths/arrays/region_frame.h"
#include "maths/arrays/local_statistics.h"

namespace talvo::test::local_statistics_test {
namespace {

using LocalStatistics = ArraysTest;

struct Stats {
  std::vector<double> means, sigmas;
  int32_t mx, my;
  Stats(int32_t x, int32_t y) : means(static_cast<std::size_t>(x) * y, -1.0), sigmas(means), mx(x), my(y) {}
  double mean(int i, int j) const { return means[static_cast<std::size_t>(j - 1) * mx + (i - 1)]; }
  double sigma(int i, int j) const { return sigmas[static_cast<std::size_t>(j - 1) * mx + (i - 1)]; }
};

TEST_F(LocalStatistics, ConstantImageMarksNothing) {
  Record img(8, 7, 42.5f);
  Stats s(8, 7);
  MA_WINDOW_MEANS_SIGMAS(3, 3, 8, 7, img.r, s.means.data(), s.sigmas.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  for (std::size_t i = 0; i < s.means.size(); ++i) {
    EXPECT_DOUBLE_EQ(s.means[i], 42.5);
    EXPECT_DOUBLE_EQ(s.sigmas[i], 0.0);
  }
  Mask m(8, 7, 0x55);
  MA_SIGNIFICANTPIXELS(img.r, 5, 4, 0.5f, m.dim, m.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  for (uint8_t b : m.v) EXPECT_EQ(b, 0);
}

TEST_F(LocalStatistics, SingleSpikeIsMarkedBelowEightThirdsOfASigma) {
  // Background 10, spike 10 + 90: window mean 20, standard deviation 30.
  Record img(9, 9, 10.0f);
  img.at(5, 5) = 100.0f;
  Stats s(9, 9);
  MA_WINDOW_MEANS_SIGMAS(3, 3, 9, 9, img.r, s.means.data(), s.sigmas.data(), status);
  EXPECT_DOUBLE_EQ(s.mean(5, 5), 20.0);
  EXPECT_NEAR(s.sigma(5, 5), 30.0, 1e-12);
  const struct {
    float level;
    bool marked;
  } cases[] = {{2.0f, true}, {2.66f, true}, {3.0f, false}, {10.0f, false}};
  // Only the region's part of the mask is written.
  img.r.roi = REGION_RECORD{3, 4, 8, 7};
  for (const auto& c : cases) {
    Mask m(9, 9, 0x7F);
    MA_SIGNIFICANTPIXELS(img.r, 3, 3, c.level, m.dim, m.data(), status);
    ASSERT_EQ(status, STATUS_GOOD);
    for (int y = 1; y <= 9; ++y)
      for (int x = 1; x <= 9; ++x) {
        const int expected = !inside_region(img.r.roi, x, y) ? 0x7F : (x == 5 && y == 5 && c.marked) ? 0xFF : 0;
        EXPECT_EQ(m.at(x, y), expected) << c.level << " at " << x << "," << y;
      }
  }
}

TEST_F(LocalStatistics, MaskedElementsCountOnlyWhenTheMaskIsDefined) {
  Record img(5, 5, 4.0f);
  img.at(3, 3) = 6.0f;
  img.mask(3, 3) = 0xFF;
  img.mask(2, 2) = 0x01;
  img.mask(4, 4) = 0xFE;  // lowest bit clear: not masked
  img.r.roi = REGION_RECORD{3, 3, 3, 3};
  // The statistics arrays must be at least as large as the window.
  Stats s(3, 3);
  img.r.mask_defined = false;
  MA_WINDOW_MEANS_SIGMAS(3, 3, 3, 3, img.r, s.means.data(), s.sigmas.data(), status);
  EXPECT_NEAR(s.mean(1, 1), 38.0 / 9.0, 1e-12);
  img.r.mask_defined = true;
  MA_WINDOW_MEANS_SIGMAS(3, 3, 3, 3, img.r, s.means.data(), s.sigmas.data(), status);
  EXPECT_DOUBLE_EQ(s.mean(1, 1), 4.0);
  EXPECT_DOUBLE_EQ(s.sigma(1, 1), 0.0);

  // 1 x 1 windows: an unmasked element is never marked; a masked one has an
  // empty window (mean 0, sigma 0) and is marked when above 0.
  Record one(3, 1);
  one.r.mask_defined = true;
  one.at(1, 1) = 5.0f;
  one.at(2, 1) = 5.0f;
  one.mask(2, 1) = 0xFF;
  one.at(3, 1) = -5.0f;
  one.mask(3, 1) = 0xFF;
  Mask m(3, 1);
  MA_SIGNIFICANTPIXELS(one.r, 1, 1, 1.0f, m.dim, m.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(m.v, (std::vector<uint8_t>{0, 0xFF, 0}));
}

TEST_F(LocalStatistics, WindowIsCutAtTheDefinedSizeNotAtTheRegion) {
  // A 4 x 4 window on (x, y) covers x - 1 ... x + 2: on (3, 3) it holds the
  // element (5, 5) but not (1, 1).
  Record img(7, 7);
  img.at(5, 5) = 16.0f;
  img.at(1, 1) = 1000.0f;
  img.r.roi = REGION_RECORD{3, 3, 3, 3};
  Stats s(4, 4);
  MA_WINDOW_MEANS_SIGMAS(4, 4, 4, 4, img.r, s.means.data(), s.sigmas.data(), status);
  EXPECT_DOUBLE_EQ(s.mean(1, 1), 1.0);
  EXPECT_NEAR(s.sigma(1, 1), 4.0, 1e-12);

  // Defined size 5 x 5 in a 7 x 7 array: the window of (5, 5) stops at row
  // and column 5, while elements outside the region (rows and columns 3, 4)
  // take part. Statistics go relative to the region's first element.
  Record big(7, 7, 1000.0f);
  big.numbered();
  for (int i = 6; i <= 7; ++i)
    for (int j = 1; j <= 7; ++j) big.at(i, j) = big.at(j, i) = 1.0e6f;
  big.r.size = DIM_RECORD{5, 5};
  big.r.roi = REGION_RECORD{4, 5, 5, 5};
  Stats t(3, 3);
  MA_WINDOW_MEANS_SIGMAS(3, 3, 3, 3, big.r, t.means.data(), t.sigmas.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  // (4, 5): columns 3..5, rows 4..5. (5, 5): columns 4..5, rows 4..5.
  EXPECT_DOUBLE_EQ(t.mean(1, 1), (403 + 404 + 405 + 503 + 504 + 505) / 6.0);
  EXPECT_DOUBLE_EQ(t.mean(2, 1), (404 + 405 + 504 + 505) / 4.0);
  EXPECT_NEAR(t.sigma(2, 1), std::sqrt((2 * 50.5 * 50.5 + 2 * 49.5 * 49.5) / 3.0), 1e-9);
  EXPECT_EQ(t.mean(3, 1), -1.0);
  EXPECT_EQ(t.mean(1, 2), -1.0);
}

TEST_F(LocalStatistics, StatisticsChecksInTheirOrder) {
  struct Case {
    int32_t wx, wy, mx, my;
    REGION_RECORD roi;
    int32_t expected;
  };
  const Case cases[] = {
      {3, 3, 3, 4, {1, 1, 4, 4}, 20001},   // statistics array narrower than the region
      {3, 3, 4, 3, {1, 1, 4, 4}, 20002},
      {5, 3, 4, 4, {1, 1, 4, 4}, 20013},   // window wider than the statistics arrays
      {3, 5, 4, 4, {1, 1, 4, 4}, 20014},
      {0, 3, 4, 4, {1, 1, 4, 4}, 20017},
      {3, 0, 4, 4, {1, 1, 4, 4}, 20018},
      {3, 3, 4, 9, {1, 1, 4, 9}, 20006},   // the record's check comes last
      {0, 3, 3, 4, {1, 1, 4, 4}, 20001},
      {3, 3, 4, 4, {0, 1, 3, 4}, 20005},   // a region starting before the array
      {5, 5, 9, 9, {1, 1, 4, 4}, STATUS_GOOD},
  };
  for (const Case& c : cases) {
    Record img(6, 6);
    img.r.roi = c.roi;
    Stats s(9, 9);
    IO_STATUS_RESET(status);
    ConsoleCapture cap;
    MA_WINDOW_MEANS_SIGMAS(c.wx, c.wy, c.mx, c.my, img.r, s.means.data(), s.sigmas.data(), status);
    EXPECT_EQ(status, c.expected);
    if (c.expected == STATUS_GOOD) continue;
    EXPECT_EQ(position(), "Subroutine MA_WINDOW_MEANS_SIGMAS V0.2");
    EXPECT_EQ(s.means[0], -1.0);
  }
}

TEST_F(LocalStatistics, SignificantPixelChecksLeaveTheMaskUnchanged) {
  struct Case {
    int32_t wx, wy;
    float level;
    DIM_RECORD mask_dim;
    int32_t expected;
    const char* position;
  };
  const char* own = "Subroutine MA_SIGNIFICANTPIXELS V0.2";
  const Case cases[] = {
      {3, 3, 0.0f, {6, 6}, 20021, own},
      {3, 3, -1.0f, {6, 6}, 20021, own},
      {3, 3, NAN, {6, 6}, 20021, own},
      {3, 3, 2.0f, {0, 6}, 20001, own},
      {3, 3, 2.0f, {6, 0}, 20002, own},
      {3, 3, 2.0f, {4, 6}, 20037, own},
      {3, 3, 2.0f, {6, 4}, 20038, own},
      {0, 3, 2.0f, {6, 6}, 20017, own},
      {3, -2, 2.0f, {6, 6}, 20018, own},
      // The statistics arrays are the region's size: a wider window fails there.
      {6, 3, 2.0f, {6, 6}, 20013, "Subroutine MA_WINDOW_MEANS_SIGMAS V0.2"},
      {3, 6, 2.0f, {6, 6}, 20014, "Subroutine MA_WINDOW_MEANS_SIGMAS V0.2"},
  };
  for (const Case& c : cases) {
    Record img(6, 6);
    img.r.roi = REGION_RECORD{2, 2, 6, 6};
    Mask m(6, 6, 0x33);
    IO_STATUS_RESET(status);
    MA_SIGNIFICANTPIXELS(img.r, c.wx, c.wy, c.level, c.mask_dim, m.data(), status);
    EXPECT_EQ(status, c.expected);
    EXPECT_EQ(position(), c.position);
    for (uint8_t b : m.v) EXPECT_EQ(b, 0x33);
  }
}

}  // namespace
}  // namespace talvo::test::local_statistics_test
