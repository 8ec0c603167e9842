// Predictor residuals, the pair pyramid, entropy and Huffman statistics, and
// the row and column tools of the sub-menus: sorting, the cyclic shift, the
// rolling ball and the value of a clicked surface point.
#include <gtest/gtest.h>

#include <cmath>

#include "image_record_fixture.h"
#include "imageops/background_sort_shift.h"
#include "imageops/entropy.h"
#include "imageops/predictor.h"
#include "imageops/surface_points.h"

namespace talvo::test::study_tools_test {
namespace {

using StudyTools = ImageOps;

IMAGE_RECORD image_of(int32_t nx, int32_t ny, std::initializer_list<float> values) {
  IMAGE_RECORD image = make_image(nx, ny);
  std::size_t i = 0;
  for (float v : values) image.data[i++] = v;
  return image;
}

TEST_F(StudyTools, PredictorsAtAnInnerPixel) {
  // Row 1 (c b d) = (0, 1, 0), row 2 (a x) = (1, 1): at (2, 2) a = b = 1,
  // c = d = 0 and x = 1; and with a = -3, b = 0 the integer mean truncates.
  struct Case {
    int32_t choice;
    float a, b, c, d, x, residual;
  };
  const Case cases[] = {{4, 1, 1, 0, 0, 1, 1},   {11, 1, 1, 0, 0, 1, 0}, {2, -3, 0, 0, 0, 0, 1},
                        {1, 5, 0, 0, 0, 7, 2},    {3, 3, 3, 3, 0, 0, -3}, {5, 2, 3, 1, 0, 10, 6},
                        {6, 1, 1, 1, 0, 0, -1},   {7, 1, 1, 1, 0, 0, -1}, {9, 1, 2, 0, 0, 0, -2},
                        {10, 1, 1, 0, 0, 0, -1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.choice);
    const IMAGE_RECORD current = image_of(3, 2, {k.c, k.b, k.d, k.a, k.x, 0.0f});
    IMAGE_RECORD memory = make_image(3, 2);
    predictor_residuals(k.choice, current, memory);
    EXPECT_EQ(at(memory, 2, 2), k.residual);
  }
}

TEST_F(StudyTools, PredictorEdgesAndRounding) {
  // First pixel copied unrounded; the rest of the first row x - a; the first
  // column x - b (x - Int((b + d) / 2) for predictor 4); its last column.
  const IMAGE_RECORD current = image_of(3, 2, {12.7f, 2.5f, -2.5f, 4.0f, 9.0f, 20.0f});
  IMAGE_RECORD memory = make_image(3, 2);
  predictor_residuals(4, current, memory);
  EXPECT_EQ(at(memory, 1, 1), 12.7f);
  EXPECT_EQ(at(memory, 2, 1), 3.0f - 13.0f);
  EXPECT_EQ(at(memory, 3, 1), -3.0f - 3.0f);
  EXPECT_EQ(at(memory, 1, 2), 4.0f - (13 + 3) / 2);
  EXPECT_EQ(at(memory, 2, 2), 9.0f - (4 + 3 + 13 - 3) / 4);
  EXPECT_EQ(at(memory, 3, 2), 20.0f - (9 - 3 + 3) / 3);
  // One column: every pixel above the first holds x - b, also for 4 and 11.
  for (int32_t choice : {1, 4, 11}) {
    const IMAGE_RECORD column = image_of(1, 3, {1.0f, 4.0f, 2.0f});
    IMAGE_RECORD out = make_image(1, 3);
    predictor_residuals(choice, column, out);
    EXPECT_EQ(out.data, (image_array<float>{1.0f, 3.0f, -2.0f})) << choice;
  }
}

TEST_F(StudyTools, PairPyramid) {
  // Five columns, one pass: pairs (1, 2) and (3, 4), then the differential
  // over columns 1, 3 and 5, running on from row to row.
  IMAGE_RECORD current = image_of(5, 2, {4, 2, 7, 1, 5, 1, 1, 2, 2, 3.6f});
  IMAGE_RECORD memory = make_image(5, 2);
  pair_pyramid(1, current, memory);
  EXPECT_EQ(memory.data, (image_array<float>{3, 2, 1, 6, 1, -4, 0, 1, 0, 2}));
  // More passes than the region can halve: only the first element is
  // visited by the differential, and keeps its rounded value.
  IMAGE_RECORD single = image_of(2, 1, {3.4f, 1.0f});
  IMAGE_RECORD out = make_image(2, 1);
  pair_pyramid(12, single, out);
  EXPECT_EQ(out.data, (image_array<float>{2.0f, 2.0f}));
  // One column: the horizontal passes pair nothing, the vertical ones rows.
  IMAGE_RECORD column = image_of(1, 2, {5.0f, 1.0f});
  IMAGE_RECORD col_out = make_image(1, 2);
  pair_pyramid(2, column, col_out);
  EXPECT_EQ(col_out.data, (image_array<float>{3.0f, 4.0f}));
}

TEST_F(StudyTools, PredictorCommandIntoTheMemory) {
  IMAGE_RECORD current = image_of(2, 2, {1, 3, 2, 6});
  mask(current, 2, 2);
  IMAGE_RECORD memory = make_image(2, 2);
  run("1\n", [&](int32_t& s) { TVO_PREDICTOR(false, current, memory, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(memory.data, (image_array<float>{1, 2, 1, 4}));
  EXPECT_TRUE(memory.defined);
  EXPECT_TRUE(memory.mask_defined);
  // An escape is taken back to good with nothing changed.
  IMAGE_RECORD untouched = image_of(2, 2, {7, 7, 7, 7});
  run("\\\\\n", [&](int32_t& s) { TVO_PREDICTOR(false, current, untouched, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(untouched.data, (image_array<float>{7, 7, 7, 7}));
}

TEST_F(StudyTools, HuffmanCodes) {
  std::array<int64_t, kHuffmanSymbols> counts{};
  for (int v = 0; v <= 3; ++v) counts[v + 128] = 1;
  std::array<std::string, kHuffmanSymbols> codes = huffman_codes(counts, 4);
  EXPECT_EQ(codes[128], "110");
  EXPECT_EQ(codes[129], "10");
  EXPECT_EQ(codes[130], "01");
  EXPECT_EQ(codes[131], "00");
  // A single value: the escape at the end of the chain of empty symbols is
  // cut to sixteen ones.
  counts = {};
  counts[128] = 5;
  codes = huffman_codes(counts, 5);
  EXPECT_EQ(codes[128], "0");
  EXPECT_EQ(codes[0], std::string(16, '1'));
}

TEST_F(StudyTools, EntropyReport) {
  struct Case {
    image_array<float> values;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {{0, 1, 2, 3},
       {"      histogram =    0 probability =  0.00000E+00", "INFO: Entropy of image (bits per pixel) =      2.00000",
        "      Theoretical maximum compression ratio =      8.00000",
        "INFO: Weighted mean value of frequency histogram =      1.5000000",
        "      Standard deviation of frequency histogram =      1.2909944", "Number of escaped pixels =          0",
        "Value    0 code length =   3 Code = 110", "INFO: Huffman code bit rate (bits per pixel) =      2.25000",
        "      Huffman code compression ratio =      7.11111", "      Huffman code efficiency =  88.89%"}},
      {{0, 0, 0},
       {"INFO: Entropy of image (bits per pixel) =      0.00000",
        "      Theoretical maximum compression ratio = ************",
        "INFO: Escape symbol: Code = 1111111111111111", "      Huffman code efficiency =   0.00%"}},
      {{0, 0, 1, -1, 200, 200, 5, 5},
       {"INFO: Entropy of image (bits per pixel) =      2.25000", "Number of escaped pixels =          2",
        "INFO: Escape symbol: Code = 11", "INFO: Huffman code bit rate (bits per pixel) =      6.37500"}},
      {{70000, -65536, 127.5f, -127.4f},
       {"      histogram =    2 probability =  5.00000E-01", "Number of escaped pixels =          3",
        "Value -127 code length =   2 Code = 10"}},
  };
  for (const Case& c : cases) {
    IMAGE_RECORD image = make_image(static_cast<int32_t>(c.values.size()), 1);
    image.data = c.values;
    const std::string out = run("", [&](int32_t& s) { TVO_ENTROPY(image, s); });
    EXPECT_EQ(status, STATUS_GOOD);
    for (const std::string& line : c.lines) EXPECT_TRUE(has_line(out, line)) << line << "\n" << out;
  }
}

TEST_F(StudyTools, SortingRowsOrColumns) {
  IMAGE_RECORD image = image_of(3, 3, {3, 1, 2, 9, 8, 7, 5, 5, 5});
  image.roi = REGION_RECORD{1, 1, 2, 2};
  int32_t s = STATUS_GOOD;
  sort_region(true, image, s);
  EXPECT_EQ(image.data, (image_array<float>{1, 3, 2, 8, 9, 7, 5, 5, 5}));
  sort_region(false, image, s);
  EXPECT_EQ(image.data, (image_array<float>{1, 3, 2, 8, 9, 7, 5, 5, 5}));
  image.roi = REGION_RECORD{1, 1, 3, 3};
  sort_region(false, image, s);
  EXPECT_EQ(image.data, (image_array<float>{1, 3, 2, 5, 5, 5, 8, 9, 7}));
  EXPECT_EQ(s, STATUS_GOOD);
}

TEST_F(StudyTools, CyclicShiftOfRows) {
  // Rows 1..3 of a column; a shift of -1 equals one of 2; the mask moves
  // with the data while masking is on.
  struct Case {
    int32_t shift;
    image_array<float> expected;
  };
  const Case cases[] = {{0, {10, 20, 30}}, {1, {30, 10, 20}}, {-1, {20, 30, 10}}, {2, {20, 30, 10}}};
  for (const Case& c : cases) {
    IMAGE_RECORD input = image_of(1, 3, {10, 20, 30});
    mask(input, 1, 1);
    IMAGE_RECORD output = make_image(1, 3);
    int32_t s = STATUS_GOOD;
    shift_rows_cyclically(input, c.shift, output, s);
    EXPECT_EQ(s, STATUS_GOOD);
    EXPECT_EQ(output.data, c.expected) << c.shift;
    const int32_t masked_row = 1 + (c.shift >= 0 ? c.shift : 3 + c.shift);
    EXPECT_EQ(output.mask[output.index(1, masked_row)], 1) << c.shift;
  }
}

TEST_F(StudyTools, RollingBallOfOneColumnAllowsOnlyOne) {
  IMAGE_RECORD current = make_image(1, 4);
  IMAGE_RECORD memory = make_image(1, 4);
  EXPERIMENT_RECORD e, me;
  const std::string out =
      run("1\n3\n1\n3\n", [&](int32_t& s) { TVO_ROLLINGBALL(false, current, e, memory, me, s); });
  EXPECT_EQ(status, STATUS_GOOD) << out;
  EXPECT_NE(out.find("X-DIRECTION (PIXELS)\n (Range: 1 to 1)"), std::string::npos)
      << out;
  EXPECT_TRUE(memory.defined);
}

TEST_F(StudyTools, ClickedPointValueIsTheBlockMean) {
  IMAGE_RECORD image = make_image(30, 30);
  for (int32_t y = 1; y <= 30; ++y)
    for (int32_t x = 1; x <= 30; ++x) at(image, x, y) = static_cast<float>(x + 100 * y);
  // Element (10, 20): columns 9 to 11 and rows 19 to 21.
  EXPECT_FLOAT_EQ(clicked_point_value(image, 9.5f, 19.5f), 10.0f + 2000.0f);
  // Element (1, 1): columns and rows 1 to 2 only.
  EXPECT_FLOAT_EQ(clicked_point_value(image, 0.2f, 0.7f), 1.5f + 150.0f);
  // Cut at the end of the region of interest.
  image.roi = REGION_RECORD{1, 1, 10, 10};
  EXPECT_FLOAT_EQ(clicked_point_value(image, 9.5f, 9.5f), 9.5f + 950.0f);
}

TEST_F(StudyTools, SurfaceNeedsSixteenPoints) {
  IMAGE_RECORD current = make_image(20, 20);
  for (float& v : current.data) v = 5.0f;
  IMAGE_RECORD memory = make_image(20, 20);
  std::vector<float> x, y, z;
  for (int k = 0; k < 16; ++k) {
    x.push_back(1.5f + (k % 4) * 5.0f);
    y.push_back(1.5f + (k / 4) * 5.0f);
    z.push_back(5.0f);
  }
  float achieved = -1.0f;
  int32_t s = STATUS_GOOD;
  ConsoleCapture refused;
  EXPECT_FALSE(fit_clicked_surface(current, {x.begin(), x.end() - 1}, {y.begin(), y.end() - 1},
                                   {z.begin(), z.end() - 1}, 100.0f, memory, achieved, s));
  EXPECT_NE(refused.text().find("SURFIT Error status =     10"), std::string::npos) << refused.text();
  EXPECT_EQ(s, STATUS_GOOD);
  EXPECT_EQ(at(memory, 10, 10), 0.0f);
  // A constant surface is fitted exactly, also outside the clicked rectangle.
  EXPECT_TRUE(fit_clicked_surface(current, x, y, z, 100.0f, memory, achieved, s));
  EXPECT_NEAR(achieved, 0.0f, 1e-4f);
  EXPECT_NEAR(at(memory, 10, 10), 5.0f, 1e-4f);
  EXPECT_NEAR(at(memory, 20, 20), 5.0f, 1e-4f);
}

}  // namespace
}  // namespace talvo::test::study_tools_test
