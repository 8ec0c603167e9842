/*
 * Checks how MA_PROJECTION spreads the pixels of a four-sided area over bins along the area's
 * first edge, and what it reports when it cannot. The tests fill a Record, describe the pixel size
 * through `pixels`, and pass a Profile whose arrays receive the result. A bin's value is a
 * weighted mean, so the weights have to be checked beside it. The status comes from the fixture
 * and carries over from call to call within a test, so the bad-argument cases reset it.
 */
#include <cmath>
#include <string>
#include <vector>

#include "array_fixture.h"
#include "filter_images.h"
#include "maths/arrays/projection.h"

namespace talvo::test::projection_test {
namespace {

using Projection = ArraysTest;

// The starting values -7 and -1 are ones that the expected results never contain, so a test can
// tell an element that was written as 0 from one that was not written. `n` must be at least the
// `max` passed with the profile.
struct Profile {
  int32_t truncated = -7, num_bins = -7;
  std::vector<float> abscissae, values, variances, weights;
  explicit Profile(int n) : abscissae(n, -1.0f), values(n, -1.0f), variances(n, -1.0f), weights(n, -1.0f) {}
};

EXPERIMENT_RECORD pixels(float x_size, float y_size) {
  EXPERIMENT_RECORD e;
  e.pixel_sizes_defined = true;
  e.x_pixel_size = x_size;
  e.y_pixel_size = y_size;
  return e;
}

// The rectangle from (x0, y0) to (x1, y1), its first edge along y = y0.
void project(const Record& img, const EXPERIMENT_RECORD& e, float x0, float y0, float x1, float y1, float bin,
             int32_t max, Profile& p, int32_t& status) {
  // Five points close the outline: the last repeats the first. The edge from point 1 to point 2 is
  // the line projected onto, and its length sets how many bins are needed.
  const float xc[5] = {x0, x1, x1, x0, x0};
  const float yc[5] = {y0, y0, y1, y1, y0};
  MA_PROJECTION(img.r, e, xc, yc, 0.0f, bin, max, p.truncated, p.num_bins, p.abscissae.data(), p.values.data(),
                p.variances.data(), p.weights.data(), status);
}

TEST_F(Projection, RampAlongTheLine) {
  // Pixels of 100 um, bins of 100 um: the footprint is 1.128 bins wide.
  Record img(10, 3, 0.0f, true);
  // The value equals the column number, so a bin's mean shows directly which columns went into it.
  for (int y = 1; y <= 3; ++y)
    for (int x = 1; x <= 10; ++x) img.at(x, y) = static_cast<float>(x);
  for (float& v : img.r.variances) v = 4.0f;
  // One element more than the 11 bins expected, so that the last one can show that nothing is
  // written past the end.
  Profile p(12);
  project(img, pixels(1.0e-4f, 1.0e-4f), 0.0f, 0.0f, 10.0f, 3.0f, 1.0e-4f, 12, p, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(p.num_bins, 11);
  EXPECT_EQ(p.truncated, 0);
  // Pixel x gives `side` to bins x - 1 and x + 1 and `middle` to bin x;
  // pixel 1 gives `first` to bin 1, its part before the line's start included.
  const double width = 1.1283792, side = 0.0641896 / width, middle = 1.0 / width, first = 1.0641896 / width;
  // The shares in an inner bin are 0.0569 + 0.8862 + 0.0569 = 1, which over three rows gives a
  // weight of 3. The neighbours k - 1 and k + 1 balance, leaving a mean of k. The variance is the
  // sum of squared shares times 4, divided by the squared weight: 12 * 0.7919 / 9 = 1.056.
  for (int k = 2; k <= 9; ++k) {
    EXPECT_NEAR(p.weights[k - 1], 3.0, 1e-5) << k;
    EXPECT_NEAR(p.values[k - 1], k, 1e-4) << k;
    EXPECT_NEAR(p.variances[k - 1], 4.0 * 3.0 * (2 * side * side + middle * middle) / 9.0, 1e-5) << k;
  }
  // Bin 1 takes 0.9431 of pixel 1 and 0.0569 of pixel 2, so its weight is again 3 but its mean is
  // pulled up to 1.0569.
  EXPECT_NEAR(p.weights[0], 3.0 * (first + side), 1e-5);
  EXPECT_NEAR(p.values[0], (first + 2 * side) / (first + side), 1e-5);
  // No pixel 11 exists to balance pixel 9, so bin 10 has a weight of 2.829 and a mean of 9.940.
  EXPECT_NEAR(p.weights[9], 3.0 * (side + middle), 1e-5);
  EXPECT_NEAR(p.values[9], (9 * side + 10 * middle) / (side + middle), 1e-4);
  // Bin 11 lies beyond the line's end and receives just the spill of pixel 10. Its small share
  // cancels in the mean, and the variance becomes 4 * 3 * s * s / (3 * s)^2 = 4 / 3.
  EXPECT_NEAR(p.weights[10], 3.0 * side, 1e-5);
  EXPECT_NEAR(p.values[10], 10.0, 1e-4);
  EXPECT_NEAR(p.variances[10], 4.0 / 3.0, 1e-4);
  for (int k = 1; k <= 11; ++k) EXPECT_EQ(p.abscissae[k - 1], k - 0.5f);
  EXPECT_EQ(p.values[11], -1.0f);
}

TEST_F(Projection, FootprintSharedBetweenTwoBins) {
  // One pixel whose foot lies 0.5 mm along the line: bins 5 and 6 get half
  // each; the bins it does not reach keep 0.
  Record img(10, 1, 3.0f);
  // Column 6 has its centre at 5.5. With the line starting at 0.5 the foot is 5 pixels along,
  // exactly on the border between bins 5 and 6.
  img.r.roi = REGION_RECORD{6, 1, 6, 1};
  Profile p(12);
  project(img, pixels(1.0e-4f, 1.0e-4f), 0.5f, 0.0f, 10.5f, 1.0f, 1.0e-4f, 12, p, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NEAR(p.weights[4], 0.5f, 1e-5);
  EXPECT_NEAR(p.weights[5], 0.5f, 1e-5);
  EXPECT_FLOAT_EQ(p.values[4], 3.0f);
  EXPECT_FLOAT_EQ(p.values[5], 3.0f);
  for (int k : {0, 1, 2, 3, 6, 7, 8, 9}) {
    EXPECT_EQ(p.values[k], 0.0f);
    EXPECT_EQ(p.weights[k], 0.0f);
  }
  // Without variances the variance array is not written.
  EXPECT_EQ(p.variances[4], -1.0f);
}

TEST_F(Projection, RowSpanBetweenVerticalSides) {
  // Sides at x = 2.0 and 6.0 project columns 3 to 7: columns 2 and 8 hold
  // values that would show in the first and last bins.
  Record img(10, 4, 0.0f);
  for (int y = 1; y <= 4; ++y) {
    for (int x = 3; x <= 7; ++x) img.at(x, y) = 1.0f;
    img.at(2, y) = 1000.0f;
    img.at(8, y) = 1000.0f;
  }
  Profile p(8);
  project(img, pixels(1.0e-4f, 1.0e-4f), 2.0f, 0.0f, 6.0f, 4.0f, 1.0e-4f, 8, p, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(p.num_bins, 5);
  for (int k = 0; k < 5; ++k) {
    EXPECT_GT(p.weights[k], 0.0f);
    // An exact 1 is required: even a small share of a neighbouring 1000 would raise the mean.
    EXPECT_EQ(p.values[k], 1.0f) << k;
  }
  // Rows before the region's first row take no part.
  img.r.roi = REGION_RECORD{1, 3, 10, 4};
  Profile q(8);
  project(img, pixels(1.0e-4f, 1.0e-4f), 2.0f, 0.0f, 6.0f, 4.0f, 1.0e-4f, 8, q, status);
  // Two of the four rows remain, so the weights halve.
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(q.weights[k], p.weights[k] / 2.0f, 1e-6);
}

TEST_F(Projection, SlantedLineOfEqualValues) {
  // Every bin that received anything holds the common value.
  Record img(20, 20, 2.5f);
  const float xc[5] = {2.0f, 17.0f, 14.0f, 1.0f, 2.0f};
  const float yc[5] = {3.0f, 9.0f, 16.5f, 10.0f, 3.0f};
  Profile p(30);
  MA_PROJECTION(img.r, pixels(5.0e-5f, 7.0e-5f), xc, yc, 0.0f, 8.0e-5f, 30, p.truncated, p.num_bins,
                p.abscissae.data(), p.values.data(), p.variances.data(), p.weights.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  // Guards the loop below, which would pass without checking anything if no bins came back.
  ASSERT_GT(p.num_bins, 5);
  for (int k = 0; k < p.num_bins; ++k) {
    EXPECT_GT(p.weights[k], 0.0f) << k;
    EXPECT_FLOAT_EQ(p.values[k], 2.5f) << k;
  }
}

TEST_F(Projection, TruncationAndProgressLines) {
  // The line is 10 pixels long and needs 11 bins, but there is room for 5. Truncation is reported
  // by a warning and a flag while the status stays good, and the bins that fit are still valid.
  Record img(10, 3, 1.0f);
  Profile p(5);
  {
    ConsoleCapture cap;
    project(img, pixels(1.0e-4f, 1.0e-4f), 0.0f, 0.0f, 10.0f, 3.0f, 1.0e-4f, 5, p, status);
    EXPECT_EQ(cap.text(),
              "WARNING: There is not enough room for the whole of the required\n"
              "         projection. The end of the projection will be truncated.\n");
  }
  EXPECT_EQ(p.num_bins, 5);
  EXPECT_EQ(p.truncated, 1);
  EXPECT_FLOAT_EQ(p.values[4], 1.0f);

  const struct {
    int rows;
    const char* text;
  } cases[] = {
      {150, ""},
      {400, "INFO: Number of rows treated =    200 ( 50%)\nINFO: Number of rows treated =    400 (100%)\n"},
      {700, "INFO: Number of rows treated =    200 ( 28%)\nINFO: Number of rows treated =    400 ( 57%)\n"
            "INFO: Number of rows treated =    600 ( 85%)\n"},
  };
  // A progress line appears after every 200 rows, with the percentage rounded down: 200 of 700 is
  // 28.6 and prints as 28. The 150-row case ends before the first one.
  for (const auto& c : cases) {
    Record tall(1, c.rows, 1.0f);
    Profile q(4);
    ConsoleCapture cap;
    project(tall, pixels(1.0e-4f, 1.0e-4f), 0.0f, 0.0f, 1.0f, static_cast<float>(c.rows), 1.0e-4f, 4, q, status);
    EXPECT_EQ(cap.text(), c.text);
  }
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Projection, BadArgumentsWriteNothing) {
  struct Case {
    float x1, y1, bin, x_size;
    int32_t max, expected;
  };
  // `x1` and `y1` move the second corner, the end of the projection line. Having no room for bins
  // gives 20001, while an unusable width, pixel size or line gives 20021.
  const Case cases[] = {
      {5.0f, 0.0f, 1.0e-4f, 1.0e-4f, 0, 20001},
      {5.0f, 0.0f, 0.0f, 1.0e-4f, 8, 20021},      // no bin width
      {5.0f, 0.0f, -1.0e-4f, 1.0e-4f, 8, 20021},
      {5.0f, 0.0f, 1.0e-4f, 0.0f, 8, 20021},      // no pixel size
      {5.0f, 0.0f, INFINITY, 1.0e-4f, 8, 20021},
      {0.0f, 0.0f, 1.0e-4f, 1.0e-4f, 8, 20021},   // the line's two corners coincide
  };
  for (const Case& c : cases) {
    Record img(6, 4, 1.0f);
    const float xc[5] = {0.0f, c.x1, 5.0f, 0.0f, 0.0f};
    const float yc[5] = {0.0f, c.y1, 4.0f, 4.0f, 0.0f};
    Profile p(8);
    IO_STATUS_RESET(status);
    ConsoleCapture cap;
    MA_PROJECTION(img.r, pixels(c.x_size, 1.0e-4f), xc, yc, 0.0f, c.bin, c.max, p.truncated, p.num_bins,
                  p.abscissae.data(), p.values.data(), p.variances.data(), p.weights.data(), status);
    EXPECT_EQ(cap.text(), "");
    EXPECT_EQ(status, c.expected);
    EXPECT_EQ(position(), "Subroutine MA_PROJECTION V0.5");
    // The starting values survive, so the arguments are rejected before any output is written.
    EXPECT_EQ(p.num_bins, -7);
    EXPECT_EQ(p.values[0], -1.0f);
  }
  Record img(6, 4, 1.0f);
  // The region now ends at row 5 of a 4-row image.
  img.r.roi.y_end = 5;
  Profile p(8);
  IO_STATUS_RESET(status);
  ConsoleCapture cap;
  project(img, pixels(1.0e-4f, 1.0e-4f), 0.0f, 0.0f, 5.0f, 4.0f, 1.0e-4f, 8, p, status);
  EXPECT_EQ(status, 20006);
}

}  // namespace
}  // namespace talvo::test::projection_test
