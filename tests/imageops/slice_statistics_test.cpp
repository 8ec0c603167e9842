// The slice into the memory and the statistics inside an outlined region,
// with the points typed as the graphical input takes them without a window.
#include <cmath>
#include <limits>
#include <string>

#include "dialogue/experiment_record.h"
#include "dialogue/status.h"
#include "image_record_fixture.h"
#include "imageops/kit/polygon_statistics.h"
#include "imageops/kit/slice.h"
#include "imageops/kit/kit_state.h"
#include "macro/variables.h"

namespace talvo::test::slice_statistics_test {
namespace {

class SliceAndStatistics : public ImageOps {
 protected:
  EXPERIMENT_RECORD current_experiment;
  EXPERIMENT_RECORD memory_experiment;
};

float real_variable(const std::string& name) {
  int code = 0;
  char type = ' ';
  int32_t i = 0;
  bool l = false;
  float r = -999.0f;
  int length = 0;
  std::string text;
  int32_t s = STATUS_GOOD;
  IO_INQ_VARIABLE(name, code, type, i, l, r, length, text, s);
  EXPECT_EQ(code, 0) << name;
  return r;
}

// Typed points: the count, then x and y of each.
std::string points(std::initializer_list<std::pair<float, float>> list) {
  std::string text = std::to_string(list.size()) + "\n";
  for (const auto& [x, y] : list) text += std::to_string(x) + "\n" + std::to_string(y) + "\n";
  return text;
}

// A 20 x 3 image whose value is the column number (row 2 also carries the
// row in the hundreds, to show which row a sample came from).
IMAGE_RECORD ramp(bool variances = false) {
  IMAGE_RECORD image = make_image(20, 3, variances);
  for (int32_t y = 1; y <= 3; ++y)
    for (int32_t x = 1; x <= 20; ++x) {
      at(image, x, y) = static_cast<float>(x + 100 * y);
      if (variances) var(image, x, y) = static_cast<float>(4 * x);
    }
  image.title = "Ramp  ";
  image.z_axis_label = "Counts";
  return image;
}

TEST_F(SliceAndStatistics, SliceSamplesAtUnitStepsFromTheFirstPoint) {
  struct Case {
    const char* name;
    float x1, x2;
    std::vector<float> first_values;
  };
  // Points 10.7 pixels apart along row 2: ten samples from the first point.
  const Case cases[] = {
      {"left to right", 1.0f, 11.7f, {202, 203, 204}},
      {"right to left", 11.7f, 1.0f, {212, 211, 210}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IMAGE_RECORD current = ramp();
    IMAGE_RECORD memory = make_image(30, 4, true);
    memory.mask_defined = true;
    current_experiment.wavelength = 1.5e-10;
    const std::string out = run(points({{c.x1, 1.5f}, {c.x2, 1.5f}}), [&](int32_t& s) {
      TVO_SLICE(current, current_experiment, memory, memory_experiment, s);
    });
    ASSERT_EQ(status, STATUS_GOOD) << out;
    EXPECT_TRUE(has_line(out, "INFO: The \"Slice\" is stored in the memory")) << out;
    EXPECT_EQ(memory.size.x, 10);
    EXPECT_EQ(memory.size.y, 1);
    EXPECT_EQ(memory.roi.x_start, 1);
    EXPECT_EQ(memory.roi.x_end, 10);
    EXPECT_EQ(memory.roi.y_end, 1);
    for (int32_t k = 1; k <= 10; ++k) EXPECT_FLOAT_EQ(memory.XAXIS[static_cast<std::size_t>(k - 1)], k - 0.5f);
    EXPECT_FLOAT_EQ(memory.YAXIS[0], 1.0f);
    for (std::size_t k = 0; k < c.first_values.size(); ++k) EXPECT_FLOAT_EQ(memory.data[k], c.first_values[k]);
    EXPECT_EQ(memory.title, "1-D Slice: Ramp");
    EXPECT_EQ(memory.x_axis_label, "Pixels");
    EXPECT_EQ(memory.y_axis_label, "Not defined");
    EXPECT_EQ(memory.z_axis_label, "Counts");
    EXPECT_FALSE(memory.mask_defined);
    EXPECT_TRUE(memory.defined);
    EXPECT_EQ(memory_experiment.wavelength, current_experiment.wavelength);
  }
}

TEST_F(SliceAndStatistics, SliceKeepsVariancesAndIsCutAtTheMemoryWidth) {
  IMAGE_RECORD current = ramp(true);
  IMAGE_RECORD memory = make_image(6, 2, true);
  run(points({{0.0f, 0.5f}, {19.0f, 0.5f}}),
      [&](int32_t& s) { TVO_SLICE(current, current_experiment, memory, memory_experiment, s); });
  ASSERT_EQ(status, STATUS_GOOD);
  // 19 pixels long, cut at the memory's six columns without a message.
  EXPECT_EQ(memory.size.x, 6);
  // Variances stay variances in the memory: pixel 1 has 4, pixel 2 has 8.
  EXPECT_FLOAT_EQ(memory.variances[0], 4.0f);
  EXPECT_FLOAT_EQ(memory.variances[1], 8.0f);
}

TEST_F(SliceAndStatistics, EscapedSliceLeavesTheMemory) {
  IMAGE_RECORD current = ramp();
  IMAGE_RECORD memory = make_image(30, 4);
  const IMAGE_RECORD before = memory;
  // An escape, and two points less than a pixel apart.
  for (const std::string& answers : {std::string("\\\\\n"), points({{3.0f, 1.5f}, {3.8f, 1.5f}})}) {
    const std::string out =
        run(answers, [&](int32_t& s) { TVO_SLICE(current, current_experiment, memory, memory_experiment, s); });
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(memory.data, before.data);
    EXPECT_EQ(memory.title, before.title);
    EXPECT_EQ(memory.size.x, before.size.x);
    EXPECT_EQ(out.find("stored in the memory"), std::string::npos) << out;
  }
}

// A 4 x 4 image of the values 1 to 16 row by row.
IMAGE_RECORD sixteen() {
  IMAGE_RECORD image = make_image(4, 4);
  for (int32_t i = 0; i < 16; ++i) image.data[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
  return image;
}

TEST_F(SliceAndStatistics, StatisticsOfTheRegionRectangleAndPolygon) {
  struct Case {
    const char* name;
    std::string answers;
    float count, minimum, maximum, total;
  };
  const Case cases[] = {
      // No point: the whole region through its corner pixels' centres.
      {"region of interest", "0\n\n", 16, 1, 16, 136},
      // Two points in either order: columns 2-3 of rows 2-3 (6, 7, 10, 11).
      {"rectangle", points({{1.2f, 1.2f}, {2.8f, 2.8f}}) + "\n", 4, 6, 11, 34},
      {"rectangle reversed", points({{2.8f, 2.8f}, {1.2f, 1.2f}}) + "\n", 4, 6, 11, 34},
      // A triangle below the diagonal of the centres: centres on the edges
      // count, so 1, 2, 3, 4, 6, 7, 8, 11, 12, 16.
      {"triangle", points({{0.5f, 0.5f}, {3.5f, 0.5f}, {3.5f, 3.5f}}) + "\n", 10, 1, 16, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit_state_reset_for_tests();
    IMAGE_RECORD image = sixteen();
    const std::string out = run(c.answers, [&](int32_t& s) { TVO_GSTATISTICS(image, s); });
    ASSERT_EQ(status, STATUS_GOOD) << out;
    EXPECT_TRUE(has_line(out, "INFO: Extremes of polygon (X/Y min, X/Y max) =")) << out;
    EXPECT_FLOAT_EQ(real_variable("##MINIMUM"), c.minimum);
    EXPECT_FLOAT_EQ(real_variable("##MAXIMUM"), c.maximum);
    EXPECT_FLOAT_EQ(real_variable("##TOTAL"), c.total);
    EXPECT_FLOAT_EQ(real_variable("##MEAN"), c.total / c.count);
  }
}

TEST_F(SliceAndStatistics, StatisticsLinesAndThePreviousAverage) {
  IMAGE_RECORD image = sixteen();
  mask(image, 1, 1);
  at(image, 4, 4) = 16.0f;
  at(image, 3, 4) = 16.0f;
  // First call on the whole region: 15 unmasked pixels (2 to 14, 16, 16),
  // sum 136, mean 9.0667; the first 16 in scan order is at (3, 4).
  const std::string first = run("0\n\n", [&](int32_t& s) { TVO_GSTATISTICS(image, s); });
  ASSERT_EQ(status, STATUS_GOOD);
  const std::string expected =
      "INFO: Extremes of polygon (X/Y min, X/Y max) =\n"
      "            0.50      0.50      3.50      3.50\n"
      "      Number of pixels inside polygon =       15\n"
      "      Smallest value =   2.0000     Largest value =   16.000\n"
      "      Largest value first found at pixel (    3,    4)\n"
      "      Total intensity =   136.00     (square root =   11.662    )\n"
      "      Average intensity =   9.0667\n"
      "      Root Mean Square (RMS) value =   10.086\n"
      "      Standard Deviation =   4.5743     Gain (?) =   2.3078\n"
      "      Integrated intensity minus previous average =   136.00\n"
      "      Square root of above =   11.662\n";
  EXPECT_NE(first.find(expected), std::string::npos) << first;
  // The second, on the last row (13, 14, 16, 16), subtracts 4 times that
  // mean.
  run(points({{0.2f, 3.2f}, {3.8f, 3.8f}}) + "\n", [&](int32_t& s) { TVO_GSTATISTICS(image, s); });
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_FLOAT_EQ(real_variable("##TOTAL"), 59.0f);
  EXPECT_FLOAT_EQ(real_variable("##INTEG_MINUS_BACK"), 59.0f - 4.0f * (136.0f / 15.0f));
}

TEST_F(SliceAndStatistics, StatisticsOfOnePixelAndOfNone) {
  IMAGE_RECORD image = sixteen();
  at(image, 2, 2) = -3.0f;
  // A small triangle round the centre of (2, 2) only.
  std::string out = run(points({{1.2f, 1.2f}, {1.9f, 1.2f}, {1.5f, 1.9f}}) + "\n",
                        [&](int32_t& s) { TVO_GSTATISTICS(image, s); });
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(has_line(out, "      Number of pixels inside polygon =        1")) << out;
  EXPECT_EQ(out.find("Smallest value"), std::string::npos) << out;
  EXPECT_FLOAT_EQ(real_variable("##SIGMA"), -3.0f);
  EXPECT_FLOAT_EQ(real_variable("##RMS"), 3.0f);
  EXPECT_DOUBLE_EQ(statistics_previous_average(), -3.0);
  // A triangle between the centres holds none.
  out = run(points({{1.6f, 1.6f}, {1.9f, 1.6f}, {1.7f, 1.9f}}) + "\n", [&](int32_t& s) { TVO_GSTATISTICS(image, s); });
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(has_line(out, "      Number of pixels inside polygon =        0")) << out;
  EXPECT_FLOAT_EQ(real_variable("##MINIMUM"), 1.7e38f);
  EXPECT_FLOAT_EQ(real_variable("##MAXIMUM"), -1.7e38f);
  EXPECT_FLOAT_EQ(real_variable("##MEAN"), 0.0f);
  EXPECT_FLOAT_EQ(real_variable("##RMS"), 0.0f);
  EXPECT_FLOAT_EQ(real_variable("##SIGMA"), 0.0f);
  EXPECT_DOUBLE_EQ(statistics_previous_average(), 0.0);
}

// A region whose values all lie beyond 1.7E38, of either sign: the
// smallest and largest are its own, up to the largest value.
TEST_F(SliceAndStatistics, StatisticsOfValuesBeyond1Point7E38) {
  constexpr float greatest = std::numeric_limits<float>::max();
  for (const float sign : {1.0f, -1.0f}) {
    SCOPED_TRACE(sign);
    IMAGE_RECORD image = sixteen();
    for (float& v : image.data) v = sign * 3.0e38f;
    at(image, 2, 3) = sign * greatest;
    const std::string out = run("0\n\n", [&](int32_t& s) { TVO_GSTATISTICS(image, s); });
    ASSERT_EQ(status, STATUS_GOOD) << out;
    EXPECT_EQ(real_variable("##MINIMUM"), sign > 0.0f ? 3.0e38f : -greatest) << out;
    EXPECT_EQ(real_variable("##MAXIMUM"), sign > 0.0f ? greatest : -3.0e38f) << out;
  }
}

TEST_F(SliceAndStatistics, StatisticsFollowCalibratedAxes) {
  // Axes in millimetres from 10 in steps of 2: with no point the whole
  // region still counts.
  IMAGE_RECORD image = sixteen();
  for (int32_t i = 0; i < 4; ++i) {
    image.XAXIS[static_cast<std::size_t>(i)] = 10.0f + 2.0f * i;
    image.YAXIS[static_cast<std::size_t>(i)] = 10.0f + 2.0f * i;
  }
  image.roi = REGION_RECORD{2, 2, 3, 3};
  run("0\n\n", [&](int32_t& s) { TVO_GSTATISTICS(image, s); });
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_FLOAT_EQ(real_variable("##TOTAL"), 6.0f + 7.0f + 10.0f + 11.0f);
}

TEST_F(SliceAndStatistics, StatisticsOfOneRowData) {
  // A slice in the memory: one row whose Y axis value is 1.0. The region
  // through its corner pixels has no height, and its pixels still count.
  IMAGE_RECORD row = make_image(6, 1);
  row.YAXIS[0] = 1.0f;
  for (int32_t x = 1; x <= 6; ++x) at(row, x, 1) = static_cast<float>(x);
  row.roi = REGION_RECORD{2, 1, 5, 1};
  const std::string out = run("0\n\n", [&](int32_t& s) { TVO_GSTATISTICS(row, s); });
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(has_line(out, "      Number of pixels inside polygon =        4")) << out;
  EXPECT_FLOAT_EQ(real_variable("##TOTAL"), 2.0f + 3.0f + 4.0f + 5.0f);
}

TEST_F(SliceAndStatistics, EscapedStatisticsKeepThePreviousAverage) {
  IMAGE_RECORD image = sixteen();
  statistics_previous_average() = 5.0;
  const std::string out = run("\\\\\n", [&](int32_t& s) { TVO_GSTATISTICS(image, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(out.find("Extremes"), std::string::npos);
  EXPECT_DOUBLE_EQ(statistics_previous_average(), 5.0);
}

}  // namespace
}  // namespace talvo::test::slice_statistics_test
