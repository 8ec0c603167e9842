// The default colour table, loading and cycling it, the nearest-colour
// search, and the display range the image outputs hand to the drivers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "dialogue/platform.h"
#include "graphics/lowlevel/cell_arrays.h"
#include "graphics/lowlevel/colour_table.h"
#include "graphics/lowlevel/default_colours.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/lowlevel/workstations.h"
#include "pg_fixture.h"

namespace talvo::test::colours_test {
namespace {

using ColourTest = PgTest;

void expect_colour(const PG_COLOUR& c, float r, float g, float b) {
  EXPECT_NEAR(c.red, r, 1e-5f);
  EXPECT_NEAR(c.green, g, 1e-5f);
  EXPECT_NEAR(c.blue, b, 1e-5f);
}

TEST_F(ColourTest, DefaultTableOnTheFullRange) {
  set_system_code_for_tests(OS_CODE_WINDOWS);
  open_library();
  const auto& c = pg_table().colours;
  const float fixed[8][3] = {{0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    expect_colour(c[i], fixed[i][0], fixed[i][1], fixed[i][2]);
  }
  // Entry 8 is the first ramp step (k = 1 of 247): between black and the
  // dark blue of the second control colour.
  expect_colour(c[8], 0.0f, 0.0f, 0.6f * (12.0f / 247.0f));
  expect_colour(c[255], 1.0f, 1.0f, 1.0f);
  // Halfway along the ramp (k = 124): position 7.024 between the pale yellow
  // and the orange control colours.
  const float v = 124.0f / 247.0f * 12.0f + 1.0f;
  const float w = v - 7.0f;
  expect_colour(c[8 + 123], 1.0f, 1.0f * (1 - w) + 0.77f * w, 0.475f * (1 - w) + 0.36f * w);
}

TEST_F(ColourTest, DefaultTableOnTheNarrowRange) {
  open_library();
  const auto& c = pg_table().colours;
  expect_colour(c[41], 0, 0, 0);
  expect_colour(c[43], 1, 0, 0);
  expect_colour(c[48], 0, 1, 1);
  expect_colour(c[250], 1, 1, 1);
  // Entries outside both parts keep what they held.
  expect_colour(c[40], 0, 0, 0);
  expect_colour(c[251], 0, 0, 0);
}

TEST_F(ColourTest, EmptyAndSingleImageRanges) {
  open_library();
  PG_WORKSTATION_TABLE& t = pg_table();
  t.colours[100] = {0.25f, 0.5f, 0.75f};
  t.image_first = 120;
  t.image_last = 100;
  t.device_first = 0;
  PG_DEF_COLOURS(status);
  expect_colour(t.colours[100], 0.25f, 0.5f, 0.75f);
  expect_colour(t.colours[2], 1, 0, 0);
  // A range of one entry takes the end of the ramp.
  t.image_first = t.image_last = 100;
  PG_DEF_COLOURS(status);
  expect_colour(t.colours[100], 1, 1, 1);
  // Ranges reaching beyond the table write only the entries that exist.
  t.device_first = 252;
  t.image_first = 10;
  t.image_last = 5;
  PG_DEF_COLOURS(status);
  expect_colour(t.colours[255], 0, 1, 0);
  t.image_first = -5;
  t.image_last = 300;
  PG_DEF_COLOURS(status);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(ColourTest, RotateMovesTheImageRangeOnly) {
  open_library();
  PG_WORKSTATION_TABLE& t = pg_table();
  t.image_first = 10;
  t.image_last = 14;
  for (int i = 0; i < 256; ++i) t.colours[i] = {static_cast<float>(i), 0, 0};
  struct Case {
    int32_t shift;
    float expected[5];
  };
  const Case cases[] = {
      {1, {14, 10, 11, 12, 13}}, {-1, {11, 12, 13, 14, 10}}, {5, {10, 11, 12, 13, 14}}, {-7, {12, 13, 14, 10, 11}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shift);
    for (int i = 0; i < 256; ++i) t.colours[i] = {static_cast<float>(i), 0, 0};
    PG_ROTATELUT(c.shift, status);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(t.colours[10 + i].red, c.expected[i]);
    EXPECT_EQ(t.colours[9].red, 9.0f);
    EXPECT_EQ(t.colours[15].red, 15.0f);
  }
}

TEST_F(ColourTest, BestColour) {
  set_system_code_for_tests(OS_CODE_WINDOWS);
  open_library();
  int32_t index = -99;
  PG_BESTCOLOUR(1.0f, 0.0f, 0.0f, index, status);
  EXPECT_EQ(index, 2);
  PG_BESTCOLOUR(1.0f, 1.0f, 1.0f, index, status);
  EXPECT_EQ(index, 1);  // white at 1 beats the same white at 255
  // An empty device range leaves the output untouched.
  pg_table().device_first = 10;
  pg_table().device_last = 5;
  index = -99;
  PG_BESTCOLOUR(1.0f, 0.0f, 0.0f, index, status);
  EXPECT_EQ(index, -99);
}

TEST_F(ColourTest, LoadingChecksItsRangeAndReloadsActiveWindows) {
  open_active_window();
  std::vector<float> table(256 * 3, 0.5f);
  struct Case {
    int32_t count, first, last, status;
  };
  const Case bad[] = {{0, 0, 0, PG_EMPTY_COLOUR_TABLE},
                      {256, 10, 5, PG_BAD_ARGUMENT},
                      {256, -1, 5, PG_BAD_ARGUMENT},
                      {256, 0, 256, PG_BAD_ARGUMENT},
                      {20, 0, 20, PG_BAD_ARGUMENT}};
  const PG_COLOUR before = pg_table().colours[12];
  for (const Case& c : bad) {
    IO_STATUS_RESET(status);
    PG_COLOURS(c.count, c.first, c.last, table.data(), status);
    EXPECT_EQ(status, c.status);
  }
  EXPECT_EQ(pg_table().colours[12].red, before.red);
  const auto loads = calls_of("COLOURS").size();
  IO_STATUS_RESET(status);
  PG_COLOURS(256, 10, 20, table.data(), status);
  EXPECT_EQ(status, STATUS_GOOD);
  expect_colour(pg_table().colours[12], 0.5f, 0.5f, 0.5f);
  EXPECT_EQ(calls_of("COLOURS").size(), loads + 1);
  EXPECT_EQ(calls_of("COLOURS").back(), "COLOURS 1 255 9 255");
}

TEST_F(ColourTest, RangesFlagsAndResolution) {
  int32_t first = -1;
  int32_t last = -1;
  {
    ConsoleCapture out;
    PG_INQ_IMAGERANGE(first, last, status);
    EXPECT_EQ(out.text(), "ERROR: Plain Graphics system is not open (PG_INQ_IMAGERANGE)\n");
  }
  EXPECT_EQ(first, -1);
  open_library();
  PG_SET_IMAGERANGE(20, 30, status);
  PG_INQ_IMAGERANGE(first, last, status);
  EXPECT_EQ(first, 20);
  EXPECT_EQ(last, 30);
  bool log_z = true;
  PG_INQ_LOGZSCALING(log_z, status);
  EXPECT_FALSE(log_z);
  PG_SET_LOGZSCALING(true, status);
  PG_INQ_LOGZSCALING(log_z, status);
  EXPECT_TRUE(log_z);
  PG_SET_RESOLUTION(0, status);
  EXPECT_EQ(status, PG_BAD_ARGUMENT);
  EXPECT_EQ(pg_table().resolution, 600);
}

constexpr float TINIEST = std::numeric_limits<float>::denorm_min();
constexpr float GREATEST = std::numeric_limits<float>::max();

TEST(DisplayRange, AdjustedRanges) {
  struct Case {
    bool log;
    float min, max, low, high;
  };
  const Case cases[] = {
      {true, 0.0f, 5000.0f, 0.01f, 5000.0f},   {true, 0.0f, 20000.0f, 0.1f, 20000.0f},
      {true, -4.0f, 50.0f, 0.0001f, 50.0f},     {true, 0.0f, 0.5f, 0.000001f, 0.5f},
      {true, 0.0f, 0.005f, 0.000005f, 0.005f},  {true, 0.0f, -3.0f, 1e-10f, 1e-9f},
      {true, 5.0f, 5.0f, 2.5f, 10.0f},          {true, 2.0f, 80.0f, 2.0f, 80.0f},
      {false, 0.0f, 0.0f, -0.1f, 0.1f},         {false, 10.0f, 10.0f, 9.0f, 11.0f},
      {false, 1.0f, 3.0f, 1.0f, 3.0f},
      // Limits a single-precision logarithm cannot tell apart are equal on
      // a logarithmic scale; on a linear one they stay as they are.
      {true, 999.9999f, 1000.0001f, 499.99994f, 2000.0002f},
      {false, 999.9999f, 1000.0001f, 999.9999f, 1000.0001f},
      // Tiny limits keep their range, whatever their magnitude: only equal
      // limits are flat, and they are widened by their own tenth.
      {true, 1.0e-30f, 2.0e-30f, 2.0e-33f, 2.0e-30f},  {false, 1.0e-30f, 2.0e-30f, 1.0e-30f, 2.0e-30f},
      {false, 1.0e-35f, 2.0e-35f, 1.0e-35f, 2.0e-35f}, {false, -1.0e-35f, -1.0e-35f, -1.1e-35f, -0.9e-35f},
      {false, -1.0e-30f, -1.0e-30f, -1.1e-30f, -0.9e-30f},
      // Ranges narrower than the transformations can scale to a page are
      // opened to 2E-36 about their centres.
      {false, 1.0e-40f, 3.0e-40f, 2.0e-40f - 1.0e-36f, 2.0e-40f + 1.0e-36f},
      {false, 1.0e-40f, 1.0e-40f, 1.0e-40f - 1.0e-36f, 1.0e-40f + 1.0e-36f},
      {false, TINIEST, TINIEST, TINIEST - 1.0e-36f, TINIEST + 1.0e-36f},
      // Ranges wider than the largest value are shown whole; infinite
      // limits stop at the largest value.
      {false, -GREATEST, GREATEST, -GREATEST, GREATEST},
      {false, -1.0e38f, 3.0e38f, -1.0e38f, 3.0e38f},
      {false, -INFINITY, 3.0e38f, -GREATEST, 3.0e38f},
      {false, -3.0e38f, INFINITY, -3.0e38f, GREATEST},
      // A logarithmic range whose maximum is too small for a thousandth of
      // it starts at the smallest positive value.
      {true, 0.0f, 1.0e-44f, TINIEST, 1.0e-44f},        {true, 1.0e-44f, 1.0e-44f, TINIEST, 1.0e-44f},
      {true, 0.0f, TINIEST, TINIEST, 4.0f * TINIEST},
      // Near the largest value a widened limit stops there.
      {true, 2.0e38f, 2.0000002e38f, 1.0e38f, GREATEST},  {true, GREATEST, GREATEST, 0.5f * GREATEST, GREATEST},
      {false, GREATEST, GREATEST, 0.9f * GREATEST, GREATEST},
      {false, -GREATEST, -GREATEST, -GREATEST, -0.9f * GREATEST},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.log << " " << c.min << " " << c.max);
    float low = 0.0f;
    float high = 0.0f;
    pg_adjust_display_range(c.log, c.min, c.max, low, high);
    EXPECT_FLOAT_EQ(low, c.low);
    EXPECT_FLOAT_EQ(high, c.high);
  }
}

// Over the whole single-precision range, denormals included, a range of
// one value, of two neighbouring values and of a value and its double, of
// either sign, gives finite ordered limits, positive with logarithms that
// differ on a logarithmic scale; two distinct values keep their linear
// range as it is where it is 1E-36 wide or wider, and are held inside the
// range opened to 2E-36 where they lie closer.
TEST(DisplayRange, EveryRangeIsFiniteAndOrdered) {
  std::vector<float> values;
  for (int k = 0; k < 277; ++k) values.push_back(std::ldexp(TINIEST, k));
  values.push_back(GREATEST);
  int checked = 0;
  for (const float magnitude : values)
    for (const float sign : {1.0f, -1.0f}) {
      const float v = sign * magnitude;
      const float next = std::nextafter(v, sign * GREATEST);
      const float twice = std::clamp(2.0f * v, -GREATEST, GREATEST);
      const std::pair<float, float> ranges[] = {{v, v}, std::minmax(v, next), std::minmax(v, twice), {0.0f, std::max(v, 0.0f)}};
      for (const auto& [a, b] : ranges)
        for (const bool log : {false, true}) {
          SCOPED_TRACE(testing::Message() << (log ? "log " : "linear ") << a << " " << b);
          float low = 0.0f;
          float high = 0.0f;
          pg_adjust_display_range(log, a, b, low, high);
          ++checked;
          ASSERT_TRUE(std::isfinite(low) && std::isfinite(high));
          ASSERT_LT(low, high);
          if (log) {
            ASSERT_GT(low, 0.0f);
            ASSERT_LT(std::log10(low), std::log10(high));
          } else if (a < b && b - a >= 1.0e-36f) {
            EXPECT_EQ(low, a);
            EXPECT_EQ(high, b);
          } else {
            EXPECT_LE(low, a);
            EXPECT_GE(high, b);
            EXPECT_GE(high - low, 1.0e-36f);
          }
        }
    }
  EXPECT_GT(checked, 2000);
}

TEST_F(ColourTest, ImageOutputsChecksAndWindowFailures) {
  open_active_window();
  IMAGE_RECORD image;
  image.dim = {4, 3};
  image.size = {4, 3};
  image.roi = {1, 1, 4, 3};
  image.data.assign(12, 1.0f);

  PG_RMASKCELLARRAY(0, 0, 1, 1, image, 0.0f, 0.0f, 3, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(calls_of("RMCA"), std::vector<std::string>{"RMCA nomask 4 3 -0.1 0.1 3"});
  EXPECT_EQ(calls_of("SET_IMAGEMODE"), std::vector<std::string>{"SET_IMAGEMODE linear"});

  // A region starting before the array is refused before any driver sees it.
  IMAGE_RECORD bad = image;
  bad.roi.x_start = 0;
  PG_RMASKCELLARRAY(0, 0, 1, 1, bad, 0.0f, 1.0f, 3, status);
  EXPECT_EQ(status, PG_BAD_IMAGE);
  IO_STATUS_RESET(status);
  bad = image;
  bad.data.resize(5);
  PG_REALCELLARRAY(0, 0, 1, 1, bad, 0.0f, 1.0f, status);
  EXPECT_EQ(status, PG_BAD_IMAGE);
  IO_STATUS_RESET(status);
  bad = image;
  bad.roi.x_end = 5;
  {
    ConsoleCapture quiet;
    PG_REALCELLARRAY(0, 0, 1, 1, bad, 0.0f, 1.0f, status);
  }
  EXPECT_EQ(status, PG_BAD_VALUE);
  EXPECT_EQ(calls_of("RMCA").size(), 1u);

  IO_STATUS_RESET(status);
  fake_x11().codes["RMCA"] = 2;
  ConsoleCapture out;
  PG_REALCELLARRAY(0, 0, 1, 1, image, 0.0f, 1.0f, status);
  EXPECT_EQ(out.text(), "ERROR: Function PG_X11_RMCA failed because of bad data scaling range\n");
  EXPECT_EQ(status, PG_DRIVER_FAILED);
  EXPECT_EQ(trim_blanks(io_error_position()), "Function PG_X11_RMCA");
  EXPECT_EQ(calls_of("RMCA").back(), "RMCA nomask 4 3 0 1 1");
}

TEST_F(ColourTest, CellArrayRegionAndSpyGlass) {
  open_active_window();
  std::vector<int32_t> cells(20, 5);
  PG_CELLARRAY(0, 0, 1, 1, 5, 4, 2, 2, 4, 3, cells.data(), status);
  EXPECT_EQ(calls_of("CA"), std::vector<std::string>{"CA 2 2 3 2"});
  PG_CELLARRAY(0, 0, 1, 1, 0, 4, 1, 1, 1, 1, cells.data(), status);
  EXPECT_EQ(status, PG_BAD_VALUE);
  IO_STATUS_RESET(status);
  PG_CELLARRAY(0, 0, 1, 1, 5, 4, 2, 2, 6, 3, cells.data(), status);
  EXPECT_EQ(status, PG_BAD_ARGUMENT);
  IO_STATUS_RESET(status);
  PG_CELLARRAY(0, 0, 1, 1, 5, 4, -2147483647, 1, 2147483647, 3, cells.data(), status);
  EXPECT_EQ(status, PG_BAD_ARGUMENT);
  EXPECT_EQ(calls_of("CA").size(), 1u);

  IO_STATUS_RESET(status);
  IMAGE_RECORD image;
  const float page[4] = {0, 0, 1, 1};
  const float glass[4] = {0, 0, 1, 1};
  PG_SPYGLASS(true, image, page, glass, 21, 21, status);
  EXPECT_EQ(status, PG_BAD_VALUE);
  IO_STATUS_RESET(status);
  image.dim = {2, 2};
  image.data.assign(4, 0.0f);
  fake_x11().codes["SPYGLASS"] = 1;
  PG_SPYGLASS(true, image, page, glass, 21, 21, status);
  EXPECT_EQ(status, PG_DRIVER_FAILED);
  EXPECT_EQ(trim_blanks(io_error_position()), "Function PG_SPYGLASS V0.3");
  EXPECT_EQ(calls_of("SPYGLASS"), std::vector<std::string>{"SPYGLASS -1 21 21"});
}

}  // namespace
}  // namespace talvo::test::colours_test
