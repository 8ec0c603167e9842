#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "dialogue/database/database.h"
#include "distortion/lut_build.h"
#include "distortion/lut_correction.h"
#include "distortion/spatial_correction.h"
#include "support/scripted_input.h"
#include "distortion_fixtures.h"

namespace talvo::test::lut_correction_test {
namespace {

// A table that sends every pixel whole to itself.
DISTORTION_LUT identity_table(int32_t columns, int32_t rows) {
  DISTORTION_LUT lut;
  int32_t status = STATUS_GOOD;
  lut.allocate(columns, rows, status);
  lut.defined = {columns, rows};
  lut.defined_flag = true;
  for (std::size_t e = 0; e < lut.x_shift.size(); ++e) lut.fractions[9 * e] = 255;
  return lut;
}

float ramp(int32_t x, int32_t y) { return static_cast<float>(5 * x + 11 * y + (x * y) % 13); }

class FastCorrection : public ScriptedInput {
 protected:
  IMAGE_RECORD run(const DISTORTION_LUT& lut, IMAGE_RECORD& current) {
    IMAGE_RECORD memory = blank_image(current.dim.x, current.dim.y);
    ConsoleCapture console;
    TVO_CORR_FAST(true, lut, current, memory, status);
    return memory;
  }
};

TEST_F(FastCorrection, IdentityTableReproducesTheRegionAndClearsTheRest) {
  IMAGE_RECORD current = make_image(16, 12, ramp);
  current.roi = {3, 2, 10, 9};
  const IMAGE_RECORD memory = run(identity_table(16, 12), current);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(memory.roi.x_end, 16);
  EXPECT_EQ(memory.size.y, 12);
  for (int32_t y = 1; y <= 12; ++y)
    for (int32_t x = 1; x <= 16; ++x) {
      const bool inside = x >= 3 && x <= 10 && y >= 2 && y <= 9;
      EXPECT_FLOAT_EQ(memory.data[memory.index(x, y)], inside ? current.data[current.index(x, y)] : 0.0f);
    }
  // Axis values after the region's end continue its last step.
  EXPECT_FLOAT_EQ(memory.XAXIS[15], 15.5f);
}

// The table built from a smooth spline and the direct correction by
// triangles share the same geometry; they differ only by the rounding of the
// fractions to 255ths.
TEST_F(FastCorrection, AgreesWithTheDirectCorrectionWithinTheFractionRounding) {
  const patch px = {{{0.9f, -1.2f, 0.4f, 1.1f}, {-0.3f, 0.8f, -1.4f, 0.2f}, {1.3f, 0.1f, -0.6f, -0.9f},
                     {0.5f, -0.7f, 1.2f, 0.3f}}};
  const patch py = {{{-0.8f, 0.6f, 1.0f, -1.1f}, {0.4f, -1.3f, 0.2f, 0.9f}, {-0.5f, 1.4f, -0.2f, 0.7f},
                     {1.1f, 0.3f, -0.9f, -0.4f}}};
  const DISTORTION_SPLINE spline = patch_spline({0.0f, 0.0f, 48.0f, 40.0f}, px, py);
  IMAGE_RECORD current = make_image(48, 40, ramp);
  DISTORTION_LUT lut;
  lut.allocate(48, 40, status);
  lut.defined = {48, 40};
  {
    ConsoleCapture console;
    TVO_SDLUT(spline, 48, 40, current.XAXIS, current.YAXIS, lut, status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  const IMAGE_RECORD fast = run(lut, current);
  IMAGE_RECORD direct = blank_image(48, 40);
  int32_t n = -256;
  {
    ConsoleCapture console;
    TVO_CORR_SPATIAL(true, spline, n, current, direct, status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  float largest = 0.0f;
  for (float v : current.data) largest = std::max(largest, v);
  double worst = 0.0;
  for (std::size_t i = 0; i < fast.data.size(); ++i) worst = std::max(worst, double(std::fabs(fast.data[i] - direct.data[i])));
  // At most about four input pixels reach one output pixel, each off by
  // at most one step of 1/255 after the sum-to-255 rules.
  EXPECT_LE(worst, 4.0 * largest / 255.0);
  EXPECT_NEAR(sum_of(fast), sum_of(direct), 1e-3 * sum_of(direct));
}

TEST_F(FastCorrection, OverloadedPixelsAndBlocksAtTheEdge) {
  DISTORTION_LUT lut = identity_table(8, 8);
  // Pixel (4, 4) spreads over four pixels; pixel (8, 8) starts its block at
  // (7, 7), and (1, 1) at (0, 0), whose left and lower part falls outside.
  for (auto [x, y, shift] : {std::tuple{4, 4, 0}, std::tuple{8, 8, -1}, std::tuple{1, 1, -1}}) {
    const std::size_t e = lut.entry(x, y);
    lut.x_shift[e] = static_cast<int8_t>(shift);
    lut.y_shift[e] = static_cast<int8_t>(shift);
    const uint8_t f[9] = {60, 60, 0, 60, 75, 0, 0, 0, 0};
    std::copy(f, f + 9, lut.fractions.begin() + static_cast<std::ptrdiff_t>(9 * e));
  }
  // Pixel (6, 3) spreads over a whole 3 x 3 block from (5, 2).
  const std::size_t spread = lut.entry(6, 3);
  lut.x_shift[spread] = -1;
  lut.y_shift[spread] = -1;
  const uint8_t nine[9] = {28, 28, 28, 28, 31, 28, 28, 28, 28};
  std::copy(nine, nine + 9, lut.fractions.begin() + static_cast<std::ptrdiff_t>(9 * spread));
  IMAGE_RECORD current = make_image(8, 8, [](int32_t x, int32_t y) { return x == 4 && y == 4 ? 500.0f : 0.0f; });
  current.data[current.index(6, 3)] = 255.0f;
  current.data[current.index(8, 8)] = 255.0f;
  current.data[current.index(1, 1)] = 255.0f;
  current.overload_value = 500.0f;
  const IMAGE_RECORD memory = run(lut, current);
  ASSERT_EQ(status, STATUS_GOOD);
  for (auto [x, y] : {std::pair{4, 4}, std::pair{4, 5}, std::pair{5, 5}})
    EXPECT_FLOAT_EQ(memory.data[memory.index(x, y)], 500.0f) << x << "," << y;
  EXPECT_FLOAT_EQ(memory.data[memory.index(5, 4)], 528.0f);  // both blocks
  EXPECT_FLOAT_EQ(memory.data[memory.index(6, 3)], 31.0f);
  EXPECT_FLOAT_EQ(memory.data[memory.index(7, 2)], 28.0f);
  EXPECT_FLOAT_EQ(memory.data[memory.index(7, 7)], 60.0f);
  EXPECT_FLOAT_EQ(memory.data[memory.index(8, 8)], 75.0f);
  EXPECT_FLOAT_EQ(memory.data[memory.index(1, 1)], 75.0f);  // the only part of its block inside
  EXPECT_FLOAT_EQ(memory.data[memory.index(2, 2)], 0.0f);
}

TEST_F(FastCorrection, RegionBeyondTheTableAndUnequalMemoryAreHandled) {
  // A region larger than the table's defined size is corrected where the
  // table has entries.
  DISTORTION_LUT lut = identity_table(10, 10);
  lut.defined = {6, 5};
  IMAGE_RECORD current = make_image(10, 10, ramp);
  const IMAGE_RECORD memory = run(lut, current);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_FLOAT_EQ(memory.data[memory.index(6, 5)], current.data[current.index(6, 5)]);
  EXPECT_EQ(memory.data[memory.index(7, 5)], 0.0f);
  EXPECT_EQ(memory.data[memory.index(6, 6)], 0.0f);

  IMAGE_RECORD wider = blank_image(12, 10);
  TVO_CORR_FAST(true, lut, current, wider, status);
  EXPECT_EQ(status, 110005);
}

TEST_F(FastCorrection, KeyboardPromptRefusesTheNoOverloadDefault) {
  IMAGE_RECORD current = make_image(6, 6, ramp);
  IMAGE_RECORD memory = blank_image(6, 6);
  set_input("\n750\n");
  ConsoleCapture console;
  TVO_CORR_FAST(false, identity_table(6, 6), current, memory, status);
  const std::string text = console.text();
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(current.overload_value, 750.0f);
  float kept = 0.0f;
  int code = -1;
  IO_INQ_RKEYVALUE("#OVERLOAD_VALUE", kept, code, status);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(kept, 750.0f);
  EXPECT_NE(text.find("Enter a real value within given range"), std::string::npos);
  EXPECT_NE(text.find("      main menu to transfer to the working current data array."), std::string::npos);
}

}  // namespace
}  // namespace talvo::test::lut_correction_test
