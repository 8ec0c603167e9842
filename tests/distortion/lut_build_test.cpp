/*
 * Checks how a distortion spline becomes a lookup table that shares each pixel out over a block of
 * 3 x 3 others. An entry holds the whole-pixel shift to the start of the block and nine byte
 * fractions of 255, with X running fastest. A spline goes through build() and TVO_SDLUT to a
 * finished table, from which fractions_of() reads one entry back, while the rounding rules are
 * tested separately through shares_to_fractions().
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "distortion/lut_build.h"
#include "support/capture.h"
#include "distortion_fixtures.h"

namespace talvo::test::lut_build_test {
namespace {

using fractions9 = std::array<int, 9>;

class LutBuild : public FreshRun {
 protected:
  // Builds a table of columns x rows from the spline over data of that size.
  DISTORTION_LUT build(const DISTORTION_SPLINE& spline, int32_t columns, int32_t rows,
                       std::vector<std::string>* lines = nullptr) {
    const IMAGE_RECORD data = blank_image(columns, rows);
    DISTORTION_LUT lut;
    lut.allocate(columns, rows, status);
    // The defined size has to be set before the build, which checks it against the allocated size
    // and the spline's valid region.
    lut.defined = {columns, rows};
    ConsoleCapture console;
    TVO_SDLUT(spline, columns, rows, data.XAXIS, data.YAXIS, lut, status);
    // Taken while the capture still exists; a caller that passes no vector just has the output
    // kept off the console.
    if (lines != nullptr) *lines = console.lines();
    return lut;
  }
  static fractions9 fractions_of(const DISTORTION_LUT& lut, int32_t x, int32_t y) {
    // Nine consecutive bytes belong to one entry. As int they print as numbers, not characters,
    // when a comparison fails.
    fractions9 f;
    for (int k = 0; k < 9; ++k) f[k] = lut.fractions[9 * lut.entry(x, y) + k];
    return f;
  }
};

TEST_F(LutBuild, UniformDistortionsGiveTheirBlocks) {
  // A quarter pixel gives 0.75 * 255 = 191.25 and 63.75, stored as 191 and 64. A tenth both ways
  // gives 206.55, 22.95 twice and 2.55, which round to 207, 23, 23 and 3; that is 256, so the
  // largest drops to 206.
  const struct {
    const char* what;
    float dx, dy;
    int x_shift, y_shift;
    fractions9 fractions;
  } cases[] = {
      {"zero", 0.0f, 0.0f, 0, 0, {255, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"a quarter pixel in X", 0.25f, 0.0f, 0, 0, {191, 64, 0, 0, 0, 0, 0, 0, 0}},
      {"a tenth in X and Y, one taken from the largest", 0.1f, 0.1f, 0, 0, {206, 23, 0, 23, 3, 0, 0, 0, 0}},
      {"one pixel back in X, compacted", -1.0f, 0.0f, -1, 0, {255, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Pixel (6, 7) is well inside the 12 x 12 area, so the edges cut nothing from its block.
    const DISTORTION_LUT lut = build(shift_spline({0.0f, 0.0f, 12.0f, 12.0f}, c.dx, c.dy), 12, 12);
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_TRUE(lut.defined_flag);
    EXPECT_EQ(lut.x_shift[lut.entry(6, 7)], c.x_shift);
    EXPECT_EQ(lut.y_shift[lut.entry(6, 7)], c.y_shift);
    EXPECT_EQ(fractions_of(lut, 6, 7), c.fractions);
  }
}

// The first pixel stretched to 2.5 pixels from a corner that the distortion
// puts on -1 exactly (the spline's value at its corner, beyond the table's
// first column or row): the block starts at the pixel that holds that
// corner, so the whole pixel lies in it, its shares 0.4, 0.4 and 0.2 are
// kept, and no fraction goes to a pixel that it does not reach.
TEST_F(LutBuild, PixelsFromAWholeNegativeCornerKeepTheirWholeShares) {
  // Control values of a distortion of -1 + 1.5 t along one axis over 0 .. 12.
  patch along_x, along_y;
  // Evenly spaced control values make a straight line: -1, 5, 11 and 17 rise by 18 over 12 pixels,
  // which is 1.5 a pixel. The first index runs along X and the second along Y.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      along_x[i][j] = -1.0f + 6.0f * static_cast<float>(i);
      along_y[i][j] = -1.0f + 6.0f * static_cast<float>(j);
    }
  const patch none = constant_patch(0.0f);
  // Pixel 1 runs from 0 to 1; its edges move by -1 and +0.5, to -1 and 1.5. Of the 2.5 pixels
  // covered, the shares 1, 1 and 0.5 give 102, 102 and 51. Stretched in Y they fall in fractions
  // 0, 3 and 6, one row of the block apart.
  const struct {
    const char* what;
    patch x_control, y_control;
    int32_t x, y;
    int x_shift, y_shift;
    fractions9 fractions;
  } cases[] = {
      {"stretched in X", along_x, none, 1, 1, -1, 0, {102, 102, 51, 0, 0, 0, 0, 0, 0}},
      {"stretched in Y", none, along_y, 1, 1, 0, -1, {102, 0, 0, 102, 0, 0, 51, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DISTORTION_LUT lut = build(patch_spline({0.0f, 0.0f, 12.0f, 12.0f}, c.x_control, c.y_control), 12, 12);
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(lut.x_shift[lut.entry(c.x, c.y)], c.x_shift);
    EXPECT_EQ(lut.y_shift[lut.entry(c.x, c.y)], c.y_shift);
    EXPECT_EQ(fractions_of(lut, c.x, c.y), c.fractions);
  }
}

TEST_F(LutBuild, ShiftsBeyondAByteAreClippedAndWarnedOnce) {
  std::vector<std::string> lines;
  // A shift of 200 is more than the 127 that a signed byte can hold. It affects all 36 pixels, yet
  // the warning must come once and not once a pixel.
  const DISTORTION_LUT lut = build(shift_spline({0.0f, 0.0f, 6.0f, 6.0f}, 200.0f, 0.0f), 6, 6, &lines);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(lut.x_shift[lut.entry(3, 3)], 127);
  int warnings = 0;
  for (const std::string& line : lines)
    if (line == "WARNING: At one or more positions the X-distortion was too large to be") ++warnings;
  EXPECT_EQ(warnings, 1);
}

// Rounded shares summing to S are brought to 255 by the fixed rules.
TEST(LutFractions, RoundedSharesAreBroughtToTwoHundredAndFiftyFive) {
  // A correction changes a fraction by one at most. A sum up to nine short or three over can
  // therefore reach 255, but 245 ends at 254, and 262 with two non-zero fractions ends at 260.
  const struct {
    fractions9 rounded;
    fractions9 stored;
  } cases[] = {
      {{100, 50, 40, 30, 20, 10, 0, 0, 0}, {101, 51, 40, 31, 21, 11, 0, 0, 0}},  // 250: fractions 0, 1, 3, 4, 5
      {{100, 50, 40, 31, 20, 10, 0, 0, 0}, {101, 51, 40, 32, 21, 10, 0, 0, 0}},  // 251: fractions 0, 1, 3, 4
      {{10, 100, 50, 40, 30, 22, 0, 0, 0}, {10, 101, 51, 41, 30, 22, 0, 0, 0}},  // 252: the three largest
      {{60, 60, 50, 50, 33, 0, 0, 0, 0}, {61, 61, 50, 50, 33, 0, 0, 0, 0}},      // 253: ties go to the lower k
      {{0, 0, 254, 0, 0, 0, 0, 0, 0}, {0, 0, 255, 0, 0, 0, 0, 0, 0}},            // 254
      {{207, 23, 0, 23, 3, 0, 0, 0, 0}, {206, 23, 0, 23, 3, 0, 0, 0, 0}},        // 256
      {{100, 100, 57, 0, 0, 0, 0, 0, 0}, {99, 99, 57, 0, 0, 0, 0, 0, 0}},        // 257
      {{0, 0, 0, 0, 0, 0, 86, 86, 86}, {0, 0, 0, 0, 0, 0, 85, 85, 85}},          // 258
      {{245, 0, 0, 0, 0, 0, 0, 0, 0}, {246, 1, 1, 1, 1, 1, 1, 1, 1}},            // 245: first nine, one each
      {{0, 200, 0, 62, 0, 0, 0, 0, 0}, {0, 199, 0, 61, 0, 0, 0, 0, 0}},          // 262: non-zero ones, once
  };
  for (const auto& c : cases) {
    float shares[9];
    // Dividing by 255 undoes the scaling, so the function rounds back to exactly the numbers in
    // the row and the correction is tested alone.
    for (int k = 0; k < 9; ++k) shares[k] = static_cast<float>(c.rounded[k]) / 255.0f;
    uint8_t stored[9];
    shares_to_fractions(shares, stored);
    fractions9 got;
    for (int k = 0; k < 9; ++k) got[k] = stored[k];
    EXPECT_EQ(got, c.stored);
  }
  // The byte counts as unsigned: it passes from 127 to 128 without a change of sign and wraps
  // round at both ends.
  uint8_t b = 255;
  TVO_BYTE_INCREMENT(b);
  EXPECT_EQ(b, 0);
  b = 127;
  TVO_BYTE_INCREMENT(b);
  EXPECT_EQ(b, 128);
  b = 0;
  TVO_BYTE_DECREMENT(b);
  EXPECT_EQ(b, 255);
}

TEST_F(LutBuild, TallTableIsBuiltInTwoBlocksWithProgressLines) {
  std::vector<std::string> lines;
  const DISTORTION_LUT lut = build(shift_spline({0.0f, 0.0f, 3.0f, 2500.0f}, 0.25f, 0.0f), 3, 2500, &lines);
  ASSERT_EQ(status, STATUS_GOOD);
  // Rows on both sides of 2000 are read, where one block gives way to the next, with the first and
  // last rows; a wrong offset in the second block would show there.
  for (int32_t y : {1, 1999, 2000, 2001, 2500})
    EXPECT_EQ(fractions_of(lut, 2, y), (fractions9{191, 64, 0, 0, 0, 0, 0, 0, 0})) << y;
  int progress = 0;
  for (const std::string& line : lines)
    if (line.rfind("INFO: Number of rows calculated = ", 0) == 0) ++progress;
  // Twelve lines agree with one every 200 rows, as 2500 / 200 is 12 and a half; row 2000 is 80% of
  // 2500.
  EXPECT_EQ(progress, 12);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "INFO: Number of rows calculated =   2000 ( 80%)"), lines.end());
}

TEST_F(LutBuild, TablesTheArraysCannotCoverAreRefused) {
  const DISTORTION_SPLINE spline = shift_spline({0.0f, 0.0f, 8.0f, 8.0f}, 0.0f, 0.0f);
  const IMAGE_RECORD data = blank_image(12, 12);
  // The first two cases exceed the allocation by one in X or in Y. The third fits its arrays but
  // is 12 wide where the spline is valid to 8, and gives the same code as the first.
  const struct {
    const char* what;
    DIM_RECORD allocated, defined;
    int32_t expected;
  } cases[] = {
      {"defined wider than allocated", {8, 8}, {9, 8}, 110005},
      {"defined taller than allocated", {8, 8}, {8, 9}, 110006},
      {"wider than the spline's valid region", {12, 12}, {12, 8}, 110005},
      {"no allocated rows", {8, 0}, {8, 8}, 110002},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DISTORTION_LUT lut;
    // The refusal in the previous case left its error here.
    status = STATUS_GOOD;
    // At least one element each way is allocated, so that the case without rows still has storage
    // behind it. The recorded size is then overwritten with the one under test, which is why the
    // order matters.
    lut.allocate(std::max(c.allocated.x, 1), std::max(c.allocated.y, 1), status);
    lut.allocated = c.allocated;
    lut.defined = c.defined;
    // Set beforehand so that the last check can tell a flag left alone from one that was cleared.
    lut.defined_flag = true;
    TVO_SDLUT(spline, 12, 12, data.XAXIS, data.YAXIS, lut, status);
    EXPECT_EQ(status, c.expected);
    EXPECT_TRUE(lut.defined_flag);  // untouched
  }
}

}  // namespace
}  // namespace talvo::test::lut_build_test
