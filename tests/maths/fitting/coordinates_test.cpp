#include "maths/fitting/coordinates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "function_fixture.h"

using namespace talvo;

namespace coordinates_test {
namespace {

class Coordinates : public talvo::test::FunctionTest {};

float to_pixel(const std::vector<float>& axis, float x, int32_t& status) {
  float p = -99.0f;
  MA_DC2PIXC(static_cast<int32_t>(axis.size()), static_cast<int32_t>(axis.size()), axis.data(), x, p, status);
  return p;
}

float to_data(const std::vector<float>& axis, float p, int32_t& status) {
  float x = -99.0f;
  MA_PC2DC(static_cast<int32_t>(axis.size()), static_cast<int32_t>(axis.size()), axis.data(), p, x, status);
  return x;
}

TEST_F(Coordinates, DataToPixel) {
  // The default pixel axis 1, 2, ..., 5: x - 0.5 from 0.5 to 5.5, held to 0
  // and 5 outside.
  const std::vector<float> pixels{1, 2, 3, 4, 5};
  struct Case {
    float x, p;
  };
  for (const Case c : {Case{-3.0f, 0.0f}, Case{0.5f, 0.0f}, Case{0.75f, 0.25f}, Case{1.0f, 0.5f},
                       Case{2.25f, 1.75f}, Case{5.0f, 4.5f}, Case{5.25f, 4.75f}, Case{5.5f, 5.0f},
                       Case{9.0f, 5.0f}})
    EXPECT_FLOAT_EQ(to_pixel(pixels, c.x, status), c.p) << c.x;

  // Uneven spacing: each axis value is its pixel's centre; the outer half
  // pixels are as wide as the distance to the neighbour's centre.
  const std::vector<float> uneven{10, 12, 18, 19};
  for (int i = 1; i <= 4; ++i) EXPECT_FLOAT_EQ(to_pixel(uneven, uneven[i - 1], status), i - 0.5f);
  EXPECT_FLOAT_EQ(to_pixel(uneven, 15.0f, status), 1.5f + 0.5f);
  EXPECT_FLOAT_EQ(to_pixel(uneven, 9.5f, status), 0.25f);
  EXPECT_EQ(to_pixel(uneven, 9.0f, status), 0.0f);
  EXPECT_FLOAT_EQ(to_pixel(uneven, 19.25f, status), 3.75f);
  EXPECT_EQ(to_pixel(uneven, 19.5f, status), 4.0f);

  // One value: x - A(1) + 0.5 held to 0 to 1.
  const std::vector<float> one{7.0f};
  EXPECT_FLOAT_EQ(to_pixel(one, 7.2f, status), 0.7f);
  EXPECT_EQ(to_pixel(one, 6.0f, status), 0.0f);
  EXPECT_EQ(to_pixel(one, 8.0f, status), 1.0f);

  // Equal neighbours and a decreasing axis divide by nothing.
  const std::vector<float> flat{3, 3, 4};
  EXPECT_EQ(to_pixel(flat, 3.0f, status), 0.0f);
  const std::vector<float> down{5, 4, 3};
  EXPECT_EQ(to_pixel(down, 4.0f, status), 0.0f);
  EXPECT_EQ(to_pixel(down, 6.0f, status), 3.0f);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Coordinates, DataToPixelContinuedBeyondTheEnds) {
  // Uneven spacing, 2 at the start and 1 at the end: the outer edges 9 and
  // 19.5 are pixel coordinates 0 and 4, and the rate of each end goes on
  // beyond them.
  const std::vector<float> uneven{10, 12, 18, 19};
  struct Case {
    float x, p;
  };
  for (const Case c : {Case{-11.0f, -10.0f}, Case{5.0f, -2.0f}, Case{8.0f, -0.5f}, Case{9.0f, 0.0f},
                       Case{9.5f, 0.25f}, Case{15.0f, 2.0f}, Case{19.25f, 3.75f}, Case{19.5f, 4.0f},
                       Case{20.0f, 4.5f}, Case{22.0f, 6.5f}, Case{119.5f, 104.0f}}) {
    float p = -99.0f;
    EXPECT_TRUE(pixel_coordinate_continued(4, uneven.data(), c.x, p)) << c.x;
    EXPECT_FLOAT_EQ(p, c.p) << c.x;
    // Between the outer edges it is the held coordinate itself.
    if (c.x >= 9.0f && c.x <= 19.5f) {
      EXPECT_EQ(p, to_pixel(uneven, c.x, status)) << c.x;
    }
  }

  // One value: a pixel one data unit wide, on both sides.
  const std::vector<float> one{7.0f};
  float p = -99.0f;
  EXPECT_TRUE(pixel_coordinate_continued(1, one.data(), 4.0f, p));
  EXPECT_FLOAT_EQ(p, -2.5f);
  EXPECT_TRUE(pixel_coordinate_continued(1, one.data(), 9.25f, p));
  EXPECT_FLOAT_EQ(p, 2.75f);

  // An end whose values do not increase has no rate to go on with: a point
  // beyond it is not placed, though one beyond the other end is.
  const std::vector<float> flat_end{1, 2, 3, 3};
  p = -99.0f;
  EXPECT_FALSE(pixel_coordinate_continued(4, flat_end.data(), 3.5f, p));
  EXPECT_EQ(p, -99.0f);
  EXPECT_TRUE(pixel_coordinate_continued(4, flat_end.data(), 3.0f, p));
  EXPECT_EQ(p, 4.0f);
  EXPECT_TRUE(pixel_coordinate_continued(4, flat_end.data(), -1.0f, p));
  EXPECT_FLOAT_EQ(p, -1.5f);
  const std::vector<float> down{5, 4, 3};
  EXPECT_FALSE(pixel_coordinate_continued(3, down.data(), 4.0f, p));
  EXPECT_FALSE(pixel_coordinate_continued(3, down.data(), 9.0f, p));
  EXPECT_FALSE(pixel_coordinate_continued(4, uneven.data(), std::nanf(""), p));
  EXPECT_FALSE(pixel_coordinate_continued(4, uneven.data(), -std::numeric_limits<float>::infinity(), p));
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Coordinates, PixelToDataAndRoundTrip) {
  const std::vector<float> axis{10, 12, 18, 19};
  EXPECT_EQ(to_data(axis, 0.5f, status), 10.0f);
  EXPECT_EQ(to_data(axis, 2.5f, status), 18.0f);
  EXPECT_FLOAT_EQ(to_data(axis, 1.0f, status), 11.0f);
  EXPECT_EQ(to_data(axis, 0.2f, status), 10.0f);
  EXPECT_EQ(to_data(axis, -7.0f, status), 10.0f);
  EXPECT_EQ(to_data(axis, 3.5f, status), 19.0f);
  EXPECT_EQ(to_data(axis, 40.0f, status), 19.0f);

  // Between the first and the last centre the two directions undo each
  // other.
  for (int i = 0; i <= 90; ++i) {
    const float x = 10.0f + 0.1f * static_cast<float>(i);
    EXPECT_NEAR(to_data(axis, to_pixel(axis, x, status), status), x, 4e-6f) << x;
  }
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Coordinates, AxisCountChecked) {
  const std::vector<float> axis{1, 2, 3};
  float p = -1.0f;
  MA_DC2PIXC(3, 0, axis.data(), 1.0f, p, status);
  EXPECT_EQ(status, 20001);
  EXPECT_EQ(p, -1.0f);
  IO_STATUS_RESET(status);
  MA_PC2DC(3, 4, axis.data(), 1.0f, p, status);
  EXPECT_EQ(status, 20005);
  EXPECT_EQ(position(), "Subroutine MA_PC2DC V0.1");
  EXPECT_EQ(p, -1.0f);
}

}  // namespace
}  // namespace coordinates_test
