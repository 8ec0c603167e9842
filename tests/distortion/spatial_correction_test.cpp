#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "distortion/spatial_correction.h"
#include "support/scripted_input.h"
#include "distortion_fixtures.h"

namespace talvo::test::spatial_correction_test {
namespace {

class SpatialCorrection : public ScriptedInput {
 protected:
  // Corrects in graphical mode (no prompts) with the given block count.
  IMAGE_RECORD correct(const DISTORTION_SPLINE& spline, IMAGE_RECORD& input, int32_t n,
                       std::vector<std::string>* console_lines = nullptr) {
    IMAGE_RECORD output = blank_image(input.dim.x, input.dim.y);
    ConsoleCapture console;
    TVO_CORR_SPATIAL(true, spline, n, input, output, status);
    if (console_lines != nullptr) *console_lines = console.lines();
    EXPECT_EQ(status, STATUS_GOOD);
    return output;
  }
};

float ramp(int32_t x, int32_t y) { return static_cast<float>(3 * x + 17 * y + (x * y) % 7); }

// Uniform shifts, for both methods, against what each output pixel must hold.
TEST_F(SpatialCorrection, UniformShiftsShareValuesAsExpected) {
  struct shift_case {
    const char* what;
    int32_t n;
    float dx, dy;
    std::function<float(const IMAGE_RECORD&, int32_t, int32_t)> expected;
  };
  auto v = [](const IMAGE_RECORD& in, int32_t x, int32_t y) { return in.data[in.index(x, y)]; };
  const shift_case cases[] = {
      {"zero spline, rectangles", 256, 0.0f, 0.0f, v},
      {"zero spline, triangles", -256, 0.0f, 0.0f, v},
      {"zero spline, blocks of two edge rows", 2, 0.0f, 0.0f, v},
      {"half a pixel in X, rectangles", 5, 0.5f, 0.0f,
       [&](const IMAGE_RECORD& in, int32_t x, int32_t y) { return 0.5f * v(in, x, y) + 0.5f * v(in, x - 1, y); }},
      {"half a pixel in X and Y, triangles", -3, 0.5f, 0.5f,
       [&](const IMAGE_RECORD& in, int32_t x, int32_t y) {
         return 0.25f * (v(in, x, y) + v(in, x - 1, y) + v(in, x, y - 1) + v(in, x - 1, y - 1));
       }},
  };
  for (const shift_case& c : cases) {
    SCOPED_TRACE(c.what);
    IMAGE_RECORD input = make_image(20, 16, ramp);
    const IMAGE_RECORD output = correct(shift_spline({0.0f, 0.0f, 20.0f, 16.0f}, c.dx, c.dy), input, c.n);
    for (int32_t y = 2; y <= 16; ++y)
      for (int32_t x = 2; x <= 20; ++x)
        ASSERT_NEAR(output.data[output.index(x, y)], c.expected(input, x, y), 1e-4f) << x << "," << y;
  }
}

// A smooth distortion of a few pixels: nothing is lost or made, by either
// method, as long as the image stays inside the output.
TEST_F(SpatialCorrection, SmoothDistortionConservesIntensity) {
  const patch px = {{{0.9f, -1.2f, 0.4f, 1.1f}, {-0.3f, 0.8f, -1.4f, 0.2f}, {1.3f, 0.1f, -0.6f, -0.9f},
                     {0.5f, -0.7f, 1.2f, 0.3f}}};
  const patch py = {{{-0.8f, 0.6f, 1.0f, -1.1f}, {0.4f, -1.3f, 0.2f, 0.9f}, {-0.5f, 1.4f, -0.2f, 0.7f},
                     {1.1f, 0.3f, -0.9f, -0.4f}}};
  const DISTORTION_SPLINE spline = patch_spline({0.0f, 0.0f, 64.0f, 64.0f}, px, py);
  for (int32_t n : {7, 256, -7, -256}) {
    SCOPED_TRACE(n);
    IMAGE_RECORD input = make_image(64, 64, [](int32_t x, int32_t y) {
      return (x > 6 && x < 58 && y > 6 && y < 58) ? ramp(x, y) : 0.0f;
    });
    const IMAGE_RECORD output = correct(spline, input, n);
    EXPECT_NEAR(sum_of(output), sum_of(input), 1e-5 * sum_of(input));
  }
}

// A grid of spots, distorted by a known smooth spline in the making and
// corrected with it: every spot comes back to its ideal place.
TEST_F(SpatialCorrection, DistortedGridSpotsReturnToTheirIdealPlaces) {
  const patch px = {{{1.5f, -0.8f, 0.6f, 1.9f}, {-1.1f, 0.7f, -1.6f, 0.3f}, {0.9f, 1.8f, -0.4f, -1.2f},
                     {-0.6f, 0.4f, 1.3f, 0.8f}}};
  const patch py = {{{-1.4f, 0.5f, 1.1f, -0.7f}, {0.8f, -1.7f, 0.3f, 1.5f}, {-0.2f, 1.2f, -1.0f, 0.6f},
                     {1.6f, -0.3f, -1.5f, 0.2f}}};
  const int32_t size = 96;
  const DISTORTION_SPLINE spline = patch_spline({0.0f, 0.0f, 96.0f, 96.0f}, px, py);
  const float sigma = 1.2f;
  auto cdf = [&](float t) { return 0.5 * std::erfc(-t / (sigma * std::sqrt(2.0))); };

  std::vector<std::pair<float, float>> ideal, measured;
  for (int k = 1; k <= 6; ++k)
    for (int l = 1; l <= 6; ++l) {
      const float ix = 12.0f * k + 6.0f, iy = 12.0f * l + 6.0f;
      // The measured place m is where m + distortion(m) is the ideal place.
      float mx = ix, my = iy;
      for (int i = 0; i < 30; ++i) {
        const float nx = ix - surface_value(spline.x_distortion, mx, my);
        const float ny = iy - surface_value(spline.y_distortion, mx, my);
        mx = nx;
        my = ny;
      }
      ideal.emplace_back(ix, iy);
      measured.emplace_back(mx, my);
    }
  IMAGE_RECORD input = make_image(size, size, [&](int32_t x, int32_t y) {
    double v = 0.0;
    for (const auto& [mx, my] : measured)
      v += 1000.0 * (cdf(x - mx) - cdf(x - 1 - mx)) * (cdf(y - my) - cdf(y - 1 - my));
    return static_cast<float>(v);
  });

  for (int32_t n : {256, -256}) {
    SCOPED_TRACE(n);
    const IMAGE_RECORD output = correct(spline, input, n);
    for (const auto& [ix, iy] : ideal) {
      double sum = 0.0, sx = 0.0, sy = 0.0;
      for (int32_t y = static_cast<int32_t>(iy) - 5; y <= static_cast<int32_t>(iy) + 6; ++y)
        for (int32_t x = static_cast<int32_t>(ix) - 5; x <= static_cast<int32_t>(ix) + 6; ++x) {
          const double v = output.data[output.index(x, y)];
          sum += v;
          sx += v * (x - 0.5);
          sy += v * (y - 0.5);
        }
      EXPECT_NEAR(sx / sum, ix, 0.05) << "spot at " << ix << "," << iy;
      EXPECT_NEAR(sy / sum, iy, 0.05) << "spot at " << ix << "," << iy;
    }
  }
}

TEST_F(SpatialCorrection, OverloadedPixelAddsItsFullValueWhereItTouches) {
  for (int32_t n : {4, -4}) {
    SCOPED_TRACE(n);
    IMAGE_RECORD input = make_image(10, 10, [](int32_t x, int32_t y) { return x == 5 && y == 5 ? 900.0f : 0.0f; });
    input.overload_value = 500.0f;
    const IMAGE_RECORD output = correct(shift_spline({0.0f, 0.0f, 10.0f, 10.0f}, 0.5f, 0.5f), input, n);
    for (int32_t y = 1; y <= 10; ++y)
      for (int32_t x = 1; x <= 10; ++x) {
        const bool touched = (x == 5 || x == 6) && (y == 5 || y == 6);
        EXPECT_EQ(output.data[output.index(x, y)], touched ? 900.0f : 0.0f) << x << "," << y;
      }
  }
}

// Uniform shifts, corrected by triangles, that move pixels off the output
// wholly or in part: onto whole and negative coordinates, touching its
// edges, or passing a pixel edge by less than 0.005. Each output pixel holds
// exactly the shares of the input pixels that land on it (a part passing an
// edge by less than 0.005 counts to the pixel before the edge), none less
// than 0, and nothing is said of the cuts. An over-loaded pixel moved off
// the output marks nothing in it.
TEST_F(SpatialCorrection, PixelsMovedOffTheOutputAddOnlyWhereTheyLand) {
  // The share of input pixel i that output pixel x takes along one axis
  // when pixels move by d.
  auto weight = [](float d, int32_t i, int32_t x) {
    const int32_t whole = static_cast<int32_t>(std::floor(d));
    float part = d - static_cast<float>(whole);
    if (part < 0.005f) part = 0.0f;
    if (x == i + whole) return 1.0f - part;
    if (x == i + whole + 1) return part;
    return 0.0f;
  };
  const struct {
    const char* what;
    float dx, dy;
  } cases[] = {
      {"(-1, -1)", -1.0f, -1.0f},  {"(-1, 0)", -1.0f, 0.0f},       {"(0, -1)", 0.0f, -1.0f},
      {"(-2, -1)", -2.0f, -1.0f},  {"(-1.5, -0.25)", -1.5f, -0.25f}, {"(-0.997, 0)", -0.997f, 0.0f},
      {"(0.5, -1)", 0.5f, -1.0f},  {"(1, 1)", 1.0f, 1.0f},
  };
  const int32_t nx = 10, ny = 8;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    IMAGE_RECORD input = make_image(nx, ny, ramp);
    std::vector<std::string> lines;
    const IMAGE_RECORD output = correct(shift_spline({0.0f, 0.0f, 10.0f, 8.0f}, c.dx, c.dy), input, -4, &lines);
    for (const std::string& line : lines) EXPECT_EQ(line.find("should not happen"), std::string::npos);
    for (int32_t y = 1; y <= ny; ++y)
      for (int32_t x = 1; x <= nx; ++x) {
        double expected = 0.0;
        for (int32_t j = 1; j <= ny; ++j)
          for (int32_t i = 1; i <= nx; ++i)
            expected += input.data[input.index(i, j)] * weight(c.dx, i, x) * weight(c.dy, j, y);
        const float got = output.data[output.index(x, y)];
        EXPECT_NEAR(got, expected, 1e-3) << x << "," << y;
        EXPECT_GE(got, 0.0f) << x << "," << y;
      }
  }

  // Over-loaded pixels beside the first column and row, moved wholly off
  // the output or onto its first column.
  const struct {
    const char* what;
    int32_t x, y;
    float dx, dy;
    int32_t marked_x, marked_y;  // 0: none
  } overloaded[] = {
      {"off the left", 1, 5, -1.5f, 0.0f, 0, 0},
      {"off the bottom", 5, 1, 0.0f, -1.25f, 0, 0},
      {"onto the first column", 2, 5, -1.5f, 0.0f, 1, 5},
  };
  for (const auto& c : overloaded) {
    SCOPED_TRACE(c.what);
    IMAGE_RECORD input = make_image(10, 10, [&](int32_t x, int32_t y) { return x == c.x && y == c.y ? 900.0f : 0.0f; });
    input.overload_value = 500.0f;
    const IMAGE_RECORD output = correct(shift_spline({0.0f, 0.0f, 10.0f, 10.0f}, c.dx, c.dy), input, -4);
    for (int32_t y = 1; y <= 10; ++y)
      for (int32_t x = 1; x <= 10; ++x) {
        // A corner on a pixel edge marks no pixel after the edge.
        const bool marked = x == c.marked_x && y == c.marked_y;
        EXPECT_EQ(output.data[output.index(x, y)], marked ? 900.0f : 0.0f) << x << "," << y;
      }
  }
}

TEST_F(SpatialCorrection, RegionOutsideTheValidRegionIsWarnedAndLeftZero) {
  IMAGE_RECORD input = make_image(20, 20, [](int32_t, int32_t) { return 1.0f; });
  std::vector<std::string> lines;
  const IMAGE_RECORD output = correct(shift_spline({4.0f, 2.0f, 15.0f, 20.0f}, 0.0f, 0.0f), input, 256, &lines);
  const std::vector<std::string> expected = {
      "INFO: The corrected pixel dimension in X is     100.0000 microns",
      "INFO: The corrected pixel dimension in Y is     100.0000 microns",
      " ",
      "WARNING: Region Of Interest (ROI) extends outside valid region of",
      "spline. Pixels outside the valid region will be ignored.",
      "INFO: The valid region of the spline correction function is:",
      "      (    4.00,     2.00) to (   15.00,    20.00)"};
  ASSERT_GE(lines.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), expected);
  for (int32_t y = 1; y <= 20; ++y)
    for (int32_t x = 1; x <= 20; ++x) {
      const bool valid = x >= 5 && x <= 15 && y >= 3;
      EXPECT_EQ(output.data[output.index(x, y)], valid ? 1.0f : 0.0f) << x << "," << y;
    }
}

// Outputs smaller than the input and regions of one column: only what fits
// is written, the axis values continue with one pixel spacing.
TEST_F(SpatialCorrection, SmallOutputAndSingleColumnRegionStayInsideTheirArrays) {
  IMAGE_RECORD input = make_image(20, 16, ramp);
  IMAGE_RECORD small = blank_image(12, 10);
  int32_t n = 256;
  // A region of interest beyond the output is refused before anything is
  // written; one inside it is corrected into the part the output holds.
  TVO_CORR_SPATIAL(true, shift_spline({0.0f, 0.0f, 20.0f, 16.0f}, 0.0f, 0.0f), n, input, small, status);
  EXPECT_EQ(status, 110005);
  status = STATUS_GOOD;
  input.roi = {1, 1, 12, 10};
  TVO_CORR_SPATIAL(true, shift_spline({0.0f, 0.0f, 20.0f, 16.0f}, 0.0f, 0.0f), n, input, small, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(small.roi.x_end, 12);
  EXPECT_EQ(small.roi.y_end, 10);
  EXPECT_EQ(small.data[small.index(12, 10)], input.data[input.index(12, 10)]);

  input.roi = {5, 1, 5, 16};
  IMAGE_RECORD output = blank_image(20, 16);
  n = 1;  // graphical callers' counts below 2 count as 2
  TVO_CORR_SPATIAL(true, shift_spline({0.0f, 0.0f, 20.0f, 16.0f}, 0.0f, 0.0f), n, input, output, status);
  ASSERT_EQ(status, STATUS_GOOD);
  for (int32_t y = 1; y <= 16; ++y) EXPECT_EQ(output.data[output.index(5, y)], input.data[input.index(5, y)]);
  EXPECT_EQ(output.data[output.index(4, 3)], 0.0f);
  EXPECT_FLOAT_EQ(output.XAXIS[19], 19.5f);  // continued from column 5 with a step of 1
}

TEST_F(SpatialCorrection, KeyboardModeAsksAgainForFewerThanTwoRows) {
  IMAGE_RECORD input = make_image(8, 8, ramp);
  IMAGE_RECORD output = blank_image(8, 8);
  set_input("1000\n1\n0\n-3\n");
  int32_t n = 40;
  ConsoleCapture console;
  TVO_CORR_SPATIAL(false, shift_spline({0.0f, 0.0f, 8.0f, 8.0f}, 0.0f, 0.0f), n, input, output, status);
  const std::string text = console.text();
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(n, -3);
  EXPECT_EQ(input.overload_value, 1000.0f);
  std::size_t warnings = 0;
  for (std::size_t at = 0; (at = text.find("WARNING: At least 2 rows must be calculated together i.e. >= -+2", at)) !=
                           std::string::npos;
       ++at)
    ++warnings;
  EXPECT_EQ(warnings, 2u);
  EXPECT_NE(text.find("NOTE: Corrected data is in the \"memory\" array."), std::string::npos);
  EXPECT_EQ(output.data[output.index(3, 4)], input.data[input.index(3, 4)]);
}

TEST_F(SpatialCorrection, ProgressLinesFollowEachMethodsRowCount) {
  const struct {
    int32_t n, rows;
    std::vector<std::string> progress;
  } cases[] = {
      {256, 1000,
       {"INFO: Number of rows re-binned =    500 ( 50%)", "INFO: Number of rows re-binned =   1000 (100%)"}},
      {-256, 400,
       {"INFO: Number of rows re-binned =    200 ( 50%)", "INFO: Number of rows re-binned =    400 (100%)"}},
      {-256, 199, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    IMAGE_RECORD input = make_image(2, c.rows, ramp);
    std::vector<std::string> lines;
    correct(shift_spline({0.0f, 0.0f, 2.0f, static_cast<float>(c.rows)}, 0.0f, 0.0f), input, c.n, &lines);
    std::vector<std::string> progress;
    for (const std::string& line : lines)
      if (line.rfind("INFO: Number of rows re-binned", 0) == 0) progress.push_back(line);
    EXPECT_EQ(progress, c.progress);
  }
}

}  // namespace
}  // namespace talvo::test::spatial_correction_test
