// Images projected onto a quadrilateral of the raster, and the row limits
// of triangles with pixel vertices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/records.h"
#include "graphics/lowlevel/raster/projected_image.h"
#include "graphics/lowlevel/raster/triangle_limits.h"
#include "graphics/lowlevel/workstation_table.h"
#include "pg_fixture.h"

namespace talvo::test::raster_image_test {
namespace {

// Projects a small image of known values onto a raster held by the test and reads back the colour
// index of single pixels. The fixture fills in the workstation table by hand instead of switching
// raster mode on, so world and raster coordinates coincide and the index range is fixed. The tests
// change image values, range, mask or corners, draw, and inspect the raster, clearing it where an
// earlier picture would mislead. The triangle test needs none of this and calls the row limit
// routines directly on plain arrays.
class ProjectedImageTest : public PgTest {
 protected:
  void SetUp() override {
    PgTest::SetUp();
    open_library();
    PG_WORKSTATION_TABLE& t = pg_table();
    t.raster_x_scale = 1.0f;
    t.raster_y_scale = 1.0f;
    t.raster_x_offset = 0.0f;
    t.raster_y_offset = 0.0f;
    t.raster_origin = false;
    // Image colours start at 8, so a 0 in the raster means a pixel never drawn, and a mask colour
    // below 8 cannot be mistaken for image data.
    t.image_first = 8;
    t.image_last = 255;
    raster_.assign(NX * NY, 0);
    // Element (x, y) holds 10 (y - 1) + x - 1: 0 to 99.
    IO_IMAGE_ALLOCATE(10, 10, false, image_, status);
    image_.size = {10, 10};
    image_.roi = {1, 1, 10, 10};
    for (int y = 1; y <= 10; ++y)
      for (int x = 1; x <= 10; ++x) image_.data[image_.index(x, y)] = static_cast<float>(10 * (y - 1) + x - 1);
    ASSERT_EQ(status, STATUS_GOOD);
  }
  // Takes a column and row counted from 1; the raster is stored row by row, NX elements to a row.
  int at(int c, int r) const { return raster_[static_cast<std::size_t>((r - 1) * NX + c - 1)]; }
  // The corners run (0, 0), (x2, y2), (10, 10), (0, 10). The defaults give a square of one pixel
  // per element, and moving the second corner distorts or collapses it.
  void square(float x2 = 10.0f, float y2 = 0.0f) {
    PG_RAS_3DMIMAGE(0.0f, 100.0f, 0.0f, 0.0f, x2, y2, 10.0f, 10.0f, 0.0f, 10.0f, image_, 0, NX, NY, raster_.data(),
                    status);
  }
  // Four pixels wider and higher than the square, which leaves a margin where drawing past its
  // edges shows up.
  static constexpr int NX = 14;
  static constexpr int NY = 14;
  std::vector<uint8_t> raster_;
  IMAGE_RECORD image_;
};

// Column c shows image column c and row r image row r; column 11, whose
// left edge is the square's right side, repeats the last column.
TEST_F(ProjectedImageTest, SquareShowsOnePixelPerElement) {
  square();
  ASSERT_EQ(status, STATUS_GOOD);
  // The 248 indices from 8 to 255 are spread over the range of 100, 2.48 to a unit. The value 99
  // gives 245.52, rounded to 246, plus 8 = 254; the cap matters only from the top of the range,
  // where 100 would give 256.
  auto colour = [](int value) { return std::min(static_cast<int>(value * 2.48f + 0.5f) + 8, 255); };
  for (int r = 1; r <= 10; ++r) {
    for (int c = 1; c <= 10; ++c) ASSERT_EQ(at(c, r), colour(10 * (r - 1) + c - 1)) << c << " " << r;
    EXPECT_EQ(at(11, r), at(10, r));
    EXPECT_EQ(at(12, r), 0);
  }
  for (int c = 1; c <= NX; ++c) EXPECT_EQ(at(c, 11), 0);
  EXPECT_EQ(at(1, 1), 8);

  // The value 50 gives 132; above the range the last index.
  std::fill(raster_.begin(), raster_.end(), 0);
  image_.data[image_.index(1, 1)] = 50.0f;
  image_.data[image_.index(2, 1)] = 130.0f;
  // A value below the range is held at the first index, 8, instead of wrapping round in the 8-bit
  // raster.
  image_.data[image_.index(3, 1)] = -4.0f;
  square();
  EXPECT_EQ(at(1, 1), 132);
  EXPECT_EQ(at(2, 1), 255);
  EXPECT_EQ(at(3, 1), 8);
}

// A range wider than the largest value is scaled whole: element (x, y)
// holds (v - 50) x 6E36 for its v of 0 to 99, and takes the colour of v
// on 0 to 100.
TEST_F(ProjectedImageTest, ARangeWiderThanTheLargestValueIsScaledWhole) {
  // The values run from -3E38 to 2.94E38. The range spans 6E38, more than a float can hold, so a
  // plain float subtraction of its limits would give infinity and lose the scale.
  for (float& value : image_.data) value = (value - 50.0f) * 6.0e36f;
  PG_RAS_3DMIMAGE(-3.0e38f, 3.0e38f, 0.0f, 0.0f, 10.0f, 0.0f, 10.0f, 10.0f, 0.0f, 10.0f, image_, 0, NX, NY,
                  raster_.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  for (int r = 1; r <= 10; ++r)
    for (int c = 1; c <= 10; ++c)
      ASSERT_EQ(at(c, r), std::min(static_cast<int>(std::lround((10 * (r - 1) + c - 1) * 2.48)) + 8, 255))
          << c << " " << r;
}

TEST_F(ProjectedImageTest, MaskAndDegenerateCorners) {
  image_.mask.assign(image_.data.size(), 0);
  image_.mask[image_.index(4, 2)] = 0xFF;
  // The mask is filled in but flagged as undefined, and must then be ignored: element (4, 2) is
  // drawn from its value 13, as index 40.
  image_.mask_defined = false;
  PG_RAS_3DMIMAGE(0.0f, 100.0f, 0.0f, 0.0f, 10.0f, 0.0f, 10.0f, 10.0f, 0.0f, 10.0f, image_, 0x105, NX, NY,
                  raster_.data(), status);
  EXPECT_NE(at(4, 2), 5);
  image_.mask_defined = true;
  PG_RAS_3DMIMAGE(0.0f, 100.0f, 0.0f, 0.0f, 10.0f, 0.0f, 10.0f, 10.0f, 0.0f, 10.0f, image_, 0x105, NX, NY,
                  raster_.data(), status);
  // The mask colour was passed as 0x105, and only its low byte, 5, reaches the 8-bit raster.
  EXPECT_EQ(at(4, 2), 5);
  EXPECT_NE(at(5, 2), 5);

  // Corners 1 and 2 at one place: nothing at all.
  std::fill(raster_.begin(), raster_.end(), 0);
  square(0.0f, 0.0f);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(std::all_of(raster_.begin(), raster_.end(), [](uint8_t v) { return v == 0; }));

  // Outside raster mode the library only warns.
  ConsoleCapture out;
  PG_3DMIMAGE(0.0f, 100.0f, 0.0f, 0.0f, 10.0f, 0.0f, 10.0f, 10.0f, 0.0f, 10.0f, image_, 0, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_NE(out.text().find("WARNING: Only raster mode output is presently available for 3-d images"),
            std::string::npos);
}

TEST(TriangleLimits, RowsOfTriangles) {
  int32_t status = STATUS_GOOD;
  int32_t v[6] = {};
  // The vertices come back in order of rising y. The two at y = 3 keep the order they were given
  // in, (1, 3) before (9, 3).
  PG_RAS_SORT3Y(5, 7, 1, 3, 9, 3, v[0], v[1], v[2], v[3], v[4], v[5], status);
  EXPECT_EQ(std::vector<int32_t>(v, v + 6), std::vector<int32_t>({1, 3, 9, 3, 5, 7}));

  struct Case {
    int32_t xa, ya, xb, yb, xc, yc;
    std::vector<int32_t> left;
    std::vector<int32_t> right;
  };
  // The expected rows start at the triangle's lowest y, not at y = 0: the last case lies flat at y
  // = 5, and its one row, running from 2 to 9, is element 0.
  const Case cases[] = {
      {0, 0, 10, 0, 0, 10, std::vector<int32_t>(11, 0), {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
      {0, 0, 10, 5, 0, 10, std::vector<int32_t>(11, 0), {0, 2, 4, 6, 8, 10, 9, 7, 5, 3, 1}},
      {2, 5, 9, 5, 4, 5, {2}, {9}},
  };
  for (const Case& c : cases) {
    // The filler -99 is no possible limit here, so the element after the last row shows whether
    // the routine wrote too far.
    std::vector<int32_t> left(4096, -99);
    std::vector<int32_t> right(4096, -99);
    PG_RAS_TRIXLIMITS(c.xa, c.ya, c.xb, c.yb, c.xc, c.yc, 4096, left.data(), right.data(), status);
    ASSERT_EQ(status, STATUS_GOOD);
    const auto rows = static_cast<std::ptrdiff_t>(c.left.size());
    EXPECT_EQ(std::vector<int32_t>(left.begin(), left.begin() + rows), c.left);
    EXPECT_EQ(std::vector<int32_t>(right.begin(), right.begin() + rows), c.right);
    EXPECT_EQ(left[static_cast<std::size_t>(rows)], -99);
  }

  std::vector<int32_t> left(4096, -99);
  std::vector<int32_t> right(4096, -99);
  // From y = 0 to 4094 there are 4095 rows, the most accepted for a dimension of 4096, and the
  // last element stays unused. One row more is refused with status 37.
  PG_RAS_TRIXLIMITS(0, 0, 3, 10, 0, 4094, 4096, left.data(), right.data(), status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_NE(left[4094], -99);
  EXPECT_EQ(left[4095], -99);
  PG_RAS_TRIXLIMITS(0, 0, 3, 10, 0, 4095, 4096, left.data(), right.data(), status);
  EXPECT_EQ(status, 37);
  EXPECT_EQ(trim_blanks(io_error_position()), "Function PG_RAS_TRIXLIMITS V0.1");
}

}  // namespace
}  // namespace talvo::test::raster_image_test
