// What each method of the spatial distortion correction adds to an output
// element: only the shares of the input pixels that land on it. What
// leaves the output is dropped; an over-loaded pixel marks exactly the
// elements that take a share of it; a masked pixel masks exactly the
// elements that its value reaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "correction_methods.h"
#include "distortion_fixtures.h"
#include "support/scripted_input.h"

namespace talvo::test::correction_shares_test {
namespace {

class CorrectionShares : public ScriptedInput {
 protected:
  IMAGE_RECORD correct(const correction_method& method, const DISTORTION_SPLINE& spline, IMAGE_RECORD& input) {
    IMAGE_RECORD output = blank_image(input.dim.x, input.dim.y);
    correct_by(method, spline, input, output, status);
    EXPECT_EQ(status, STATUS_GOOD);
    return output;
  }
};

// The length of output pixel x, [x - 1, x), that an interval [low, high)
// covers.
float covered(float low, float high, int32_t x) {
  return std::max(0.0f, std::min(high, static_cast<float>(x)) - std::max(low, static_cast<float>(x - 1)));
}

std::string case_name(const correction_method& method, int32_t nx, int32_t ny, float dx, float dy) {
  return std::string(method.name) + ", " + std::to_string(nx) + " x " + std::to_string(ny) + ", shift " +
         std::to_string(dx) + ", " + std::to_string(dy);
}

struct shift {
  int32_t nx, ny;
  float dx, dy;
};

// Shifts of either sign along X, Y or both, on arrays wider than high and
// higher than wide, that move part of a constant image off the output.
const shift kShifts[] = {
    {12, 9, -0.5f, 0.0f}, {12, 9, -0.25f, 0.0f}, {9, 12, -0.3f, -0.3f}, {12, 9, 0.5f, 0.0f},   {12, 9, 0.0f, -0.5f},
    {9, 12, 0.0f, 0.75f}, {12, 9, 0.3f, -0.7f},  {9, 12, -0.75f, 0.4f}, {12, 9, -1.25f, 0.5f},
};

// A constant image of 1000 holds 1000 times the part of each element that
// the shifted image covers: 1000 inside, less on the edges it leaves, and
// nowhere more.
TEST_F(CorrectionShares, AConstantImageShiftedOffTheOutputKeepsOnlyWhatLandsOnIt) {
  for (const correction_method& method : kCorrectionMethods)
    for (const shift& c : kShifts) {
      SCOPED_TRACE(case_name(method, c.nx, c.ny, c.dx, c.dy));
      IMAGE_RECORD input = make_image(c.nx, c.ny, [](int32_t, int32_t) { return 1000.0f; });
      const DISTORTION_SPLINE spline = shift_spline({0.0f, 0.0f, float(c.nx), float(c.ny)}, c.dx, c.dy);
      const IMAGE_RECORD output = correct(method, spline, input);
      // The look-up table holds the shares in 255ths, each rounded.
      const float tolerance = method.block_rows == 0 ? 3000.0f / 255.0f : 0.05f;
      for (int32_t y = 1; y <= c.ny; ++y)
        for (int32_t x = 1; x <= c.nx; ++x) {
          const float expected = 1000.0f * covered(c.dx, float(c.nx) + c.dx, x) * covered(c.dy, float(c.ny) + c.dy, y);
          ASSERT_NEAR(output.data[output.index(x, y)], expected, tolerance) << x << "," << y;
        }
    }
}

// One over-loaded pixel of 60000 (the over-loaded value 50000) on an image
// of 0, inside, in the first column and in the last row: its whole value
// goes to exactly the elements that take a share of it, on every method,
// for whole, half and uneven shifts of either sign. With the pixel masked,
// the output's mask is exactly those elements.
TEST_F(CorrectionShares, AnOverloadedPixelMarksExactlyTheElementsThatShareIt) {
  const int32_t nx = 14, ny = 11;
  const std::pair<int32_t, int32_t> pixels[] = {{6, 5}, {1, 7}, {9, ny}};
  const std::pair<float, float> shifts[] = {{0.0f, 0.0f},   {-0.5f, 0.0f},  {0.5f, 0.0f}, {0.0f, -0.5f},
                                            {0.25f, 0.75f}, {-0.3f, -0.3f}, {0.0f, 1.0f}, {1.5f, -1.0f}};
  for (const correction_method& method : kCorrectionMethods)
    for (const auto& [dx, dy] : shifts)
      for (const auto& [px, py] : pixels)
        for (const bool masked : {false, true}) {
          SCOPED_TRACE(case_name(method, nx, ny, dx, dy) + ", pixel " + std::to_string(px) + "," + std::to_string(py) +
                       (masked ? ", masked" : ""));
          IMAGE_RECORD input =
              make_image(nx, ny, [&](int32_t x, int32_t y) { return x == px && y == py ? 60000.0f : 0.0f; });
          input.overload_value = 50000.0f;
          if (masked) {
            input.mask_defined = true;
            input.mask.assign(input.data.size(), 0);
            input.mask[input.index(px, py)] = 1;
          }
          const IMAGE_RECORD output = correct(method, shift_spline({0.0f, 0.0f, float(nx), float(ny)}, dx, dy), input);
          EXPECT_EQ(output.mask_defined, masked);
          for (int32_t y = 1; y <= ny; ++y)
            for (int32_t x = 1; x <= nx; ++x) {
              const float low_x = float(px - 1) + dx, low_y = float(py - 1) + dy;
              const bool shares = covered(low_x, low_x + 1.0f, x) > 0.0f && covered(low_y, low_y + 1.0f, y) > 0.0f;
              EXPECT_FLOAT_EQ(output.data[output.index(x, y)], shares ? 60000.0f : 0.0f) << x << "," << y;
              if (masked) EXPECT_EQ((output.mask[output.index(x, y)] & 1u) != 0, shares) << x << "," << y;
            }
        }
}

float ramp(int32_t x, int32_t y) { return static_cast<float>(3 * x + 17 * y + (x * y) % 7); }

// A zero shift changes nothing of an image with over-loaded pixels, inside
// and on every edge and corner, on every method.
TEST_F(CorrectionShares, AZeroShiftLeavesAnImageWithOverloadedPixelsAsItWas) {
  const int32_t nx = 13, ny = 10;
  auto overloaded = [&](int32_t x, int32_t y) {
    return (x == 6 && y == 4) || (x == 7 && y == 4) || (x == 1 && y == 1) || (x == nx && y == ny) ||
           (x == nx && y == 3) || (x == 4 && y == ny);
  };
  for (const correction_method& method : kCorrectionMethods) {
    SCOPED_TRACE(method.name);
    IMAGE_RECORD input =
        make_image(nx, ny, [&](int32_t x, int32_t y) { return overloaded(x, y) ? 70000.0f + x : ramp(x, y); });
    input.overload_value = 65000.0f;
    const IMAGE_RECORD output = correct(method, shift_spline({0.0f, 0.0f, float(nx), float(ny)}, 0.0f, 0.0f), input);
    for (int32_t y = 1; y <= ny; ++y)
      for (int32_t x = 1; x <= nx; ++x)
        EXPECT_FLOAT_EQ(output.data[output.index(x, y)], input.data[input.index(x, y)]) << x << "," << y;
  }
}

// Under a smooth distortion of about a pixel, two images that differ only
// under their mask (masked pixels inside, on the edges, side by side, and
// over-loaded ones among them): the output's mask holds exactly the
// elements where the two outputs differ, on every method.
TEST_F(CorrectionShares, UnderASmoothDistortionTheMaskIsWhereTheMaskedValuesGo) {
  const patch px = {
      {{0.9f, -1.2f, 0.4f, 1.1f}, {-0.3f, 0.8f, -1.4f, 0.2f}, {1.3f, 0.1f, -0.6f, -0.9f}, {0.5f, -0.7f, 1.2f, 0.3f}}};
  const patch py = {
      {{-0.8f, 0.6f, 1.0f, -1.1f}, {0.4f, -1.3f, 0.2f, 0.9f}, {-0.5f, 1.4f, -0.2f, 0.7f}, {1.1f, 0.3f, -0.9f, -0.4f}}};
  const int32_t nx = 40, ny = 30;
  const DISTORTION_SPLINE spline = patch_spline({0.0f, 0.0f, float(nx), float(ny)}, px, py);
  auto is_masked = [&](int32_t x, int32_t y) {
    return (y == 12 && x >= 5 && x <= 9) || (x == 1 && y % 4 == 0) || (y == ny && x % 5 == 0) ||
           (x == 30 && y >= 20 && y <= 23) || (x == nx && y == 2);
  };
  auto is_overloaded = [](int32_t x, int32_t y) { return (y == 12 && x == 7) || (x == 30 && y == 21); };
  for (const correction_method& method : kCorrectionMethods) {
    SCOPED_TRACE(method.name);
    IMAGE_RECORD outputs[2];
    for (int image = 0; image < 2; ++image) {
      IMAGE_RECORD input = make_image(nx, ny, [&](int32_t x, int32_t y) {
        if (!is_masked(x, y)) return ramp(x, y);
        return (is_overloaded(x, y) ? 80000.0f : 40.0f) + 700.0f * image;
      });
      input.overload_value = 60000.0f;
      input.mask_defined = true;
      input.mask.assign(input.data.size(), 0);
      for (int32_t y = 1; y <= ny; ++y)
        for (int32_t x = 1; x <= nx; ++x) input.mask[input.index(x, y)] = is_masked(x, y) ? 1 : 0;
      outputs[image] = correct(method, spline, input);
    }
    const IMAGE_RECORD& a = outputs[0];
    const IMAGE_RECORD& b = outputs[1];
    ASSERT_TRUE(a.mask_defined);
    ASSERT_TRUE(b.mask_defined);
    int32_t reached = 0;
    for (int32_t y = 1; y <= ny; ++y)
      for (int32_t x = 1; x <= nx; ++x) {
        const std::size_t k = a.index(x, y);
        reached += a.data[k] != b.data[k];
        EXPECT_EQ(a.mask[k], b.mask[k]) << x << "," << y;
        EXPECT_EQ((a.mask[k] & 1u) != 0, a.data[k] != b.data[k]) << x << "," << y;
      }
    EXPECT_GT(reached, 30);
  }
}

}  // namespace
}  // namespace talvo::test::correction_shares_test
