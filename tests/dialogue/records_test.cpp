/*
 * Exercises the image record and its geometry: allocating and freeing the arrays, checking
 * dimensions, sizes and regions against each other, and the small sums on regions and rectangles.
 * Regions count pixels from 1 and include both ends. The allocation and check routines report
 * through a status, and a refused value is also written to the console, so most tests capture the
 * output and compare both. A test that goes on after a failure first sets the status back to good.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dialogue/console/messages.h"
#include "dialogue/records.h"
#include "support/capture.h"

using namespace talvo;
using talvo::test::ConsoleCapture;

namespace records_test {
namespace {

class RecordsTest : public talvo::test::FreshRun {};

// Fills in the numbers alone and allocates no arrays; the checks that use these records judge them
// by dim, size and roi.
IMAGE_RECORD record(DIM_RECORD dim, DIM_RECORD size, REGION_RECORD roi) {
  IMAGE_RECORD r;
  r.dim = dim;
  r.size = size;
  r.roi = roi;
  return r;
}

// dim tells how much room the arrays have, while size and roi tell how much of it is in use, so
// both stay 0 after an allocation. Without variances that array still holds one element.
TEST_F(RecordsTest, AllocateSetsTextsAndZeroFills) {
  IMAGE_RECORD image;
  IO_IMAGE_ALLOCATE(3, 2, false, image, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(image.dim.x, 3);
  EXPECT_EQ(image.dim.y, 2);
  EXPECT_EQ(image.data.size(), 6u);
  EXPECT_EQ(image.mask.size(), 6u);
  EXPECT_EQ(image.XAXIS.size(), 3u);
  EXPECT_EQ(image.YAXIS.size(), 2u);
  EXPECT_EQ(image.variances.size(), 1u);
  EXPECT_FALSE(image.variances_exist);
  EXPECT_FALSE(image.defined);
  EXPECT_EQ(image.overload_value, 0.0f);
  EXPECT_EQ(image.title, "Image Data");
  EXPECT_EQ(image.x_axis_label, "Pixels");
  EXPECT_EQ(image.y_axis_label, "Pixels");
  EXPECT_EQ(image.z_axis_label, "Intensity");
  for (float v : image.data) EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(image.roi.x_end, 0);
  EXPECT_EQ(image.size.x, 0);

  // Allocating again over a record in use replaces its arrays: 4 x 4 gives 16 variances.
  IO_IMAGE_ALLOCATE(4, 4, true, image, status);
  EXPECT_TRUE(image.variances_exist);
  EXPECT_EQ(image.variances.size(), 16u);
}

TEST_F(RecordsTest, AllocateFailures) {
  IMAGE_RECORD image;
  {
    ConsoleCapture out;
    IO_IMAGE_ALLOCATE(0, 5, false, image, status);
    EXPECT_EQ(out.text(), "IO_IMAGE_ALLOCATE: x_size =              0\n");
  }
  EXPECT_EQ(status, IO_BASE + 17);
  // Needed before the next call, because an allocation entered with a bad status empties the
  // record and allocates nothing.
  IO_STATUS_RESET(status);
  {
    ConsoleCapture out;
    IO_IMAGE_ALLOCATE(5, -3, false, image, status);
    EXPECT_EQ(out.text(), "IO_IMAGE_ALLOCATE: y_size =             -3\n");
  }
  EXPECT_EQ(status, IO_BASE + 18);
  IO_STATUS_RESET(status);
  // A product far beyond memory is an allocation failure, not a wrapped size.
  IO_IMAGE_ALLOCATE(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(), true, image, status);
  EXPECT_EQ(status, TVO_BASE + 1002);
  EXPECT_EQ(std::string(trim_blanks(io_error_position())), "Subroutine IO_IMAGE_ALLOCATEV0.3");
  // 100000 x 100000 elements need some 90 GB: refused before anything is touched.
  IO_STATUS_RESET(status);
  IO_IMAGE_ALLOCATE(100000, 100000, false, image, status);
  EXPECT_EQ(status, TVO_BASE + 1002);
  EXPECT_TRUE(image.data.empty());
}

// With a bad status on entry the old arrays are dropped and dim goes to 0, so a caller cannot take
// the previous image for the new one.
TEST_F(RecordsTest, AllocateWithBadStatusStillEmptiesRecord) {
  IMAGE_RECORD image;
  IO_IMAGE_ALLOCATE(2, 2, false, image, status);
  image.defined = true;
  status = IO_BASE + 5;
  IO_IMAGE_ALLOCATE(2, 2, false, image, status);
  EXPECT_TRUE(image.data.empty());
  EXPECT_FALSE(image.defined);
  EXPECT_EQ(image.dim.x, 0);
}

TEST_F(RecordsTest, FreeAndRoiFull) {
  IMAGE_RECORD image;
  IO_IMAGE_ALLOCATE(4, 3, false, image, status);
  image.title = "kept";
  // A separate variable, so that the fixture's status stays good for the calls after this one.
  int32_t bad = IO_BASE + 1;
  IO_IMAGE_FREE(image, bad);
  EXPECT_EQ(image.data.size(), 12u);  // a bad status leaves the record alone
  // The full region comes from size, not dim. Size is still 0 after the allocation, so the region
  // runs from 1 to 0 and is empty.
  IO_IMAGE_ROIFULL(image, status);
  EXPECT_EQ(image.roi.x_start, 1);
  EXPECT_EQ(image.roi.x_end, 0);
  IO_IMAGE_FREE(image, status);
  EXPECT_TRUE(image.data.empty());
  EXPECT_EQ(image.overload_value, -1.0f);
  EXPECT_EQ(image.title, "kept");
}

// The centre is the mean of the axis values at the region's two ends, cut towards zero. Pixels 2
// and 5 are elements 1 and 4 of the vectors: (2 + 5) / 2 = 3.5 gives 3, and -3.5 gives -3. A
// region reaching pixel 9 of 6 gives 0 without reading the axis.
TEST_F(RecordsTest, RegionCentreChecksRegionFirst) {
  IMAGE_RECORD image;
  EXPECT_EQ(IO_REGION_XCENTRE(image), 0);  // no arrays, region 0: nothing is read
  IO_IMAGE_ALLOCATE(6, 6, false, image, status);
  image.XAXIS = {0, 2.0f, 0, 0, 5.0f, 0};
  image.YAXIS = {0, -2.0f, 0, 0, -5.0f, 0};
  image.roi = REGION_RECORD{2, 2, 5, 5};
  EXPECT_EQ(IO_REGION_XCENTRE(image), 3);
  EXPECT_EQ(IO_REGION_YCENTRE(image), -3);
  image.roi = REGION_RECORD{0, 0, 9, 9};
  EXPECT_EQ(IO_REGION_XCENTRE(image), 0);
}

// klass is the expected status, with 0 for good. The region is held against dim, not size, so an
// end at 20 passes with dim 20 and size 10. A start of 0 passes too, but an end before the start
// does not. With both directions wrong, as in {1, 1, 0, 0}, only x is reported.
TEST_F(RecordsTest, ImageChecks) {
  struct Case {
    IMAGE_RECORD image;
    int32_t klass;
    std::vector<std::string> lines;
  } cases[] = {
      {record({10, 10}, {12, 10}, {1, 1, 10, 10}),
       5,
       {"IO_IMAGE_CHECK: image%dim%x =             10", "IO_IMAGE_CHECK: image%size%x =             12"}},
      {record({10, 10}, {10, 10}, {0, 1, 5, 5}), 0, {}},
      {record({20, 20}, {10, 10}, {1, 1, 20, 5}), 0, {}},
      {record({10, 10}, {0, 0}, {0, 0, 0, 0}), 0, {}},
      {record({10, 10}, {0, 0}, {1, 1, 0, 0}),
       5,
       {"IO_IMAGE_CHECK: image%dim%x =             10", "IO_IMAGE_CHECK: image%roi%x_start =              1",
        "IO_IMAGE_CHECK: image%roi%x_end =              0"}},
      {record({0, 10}, {0, 0}, {0, 0, 0, 0}), 1, {"IO_IMAGE_CHECK: image%dim%x =              0"}},
      {record({5, 5}, {5, 5}, {1, 4, 5, 3}),
       6,
       {"IO_IMAGE_CHECK: image%dim%y =              5", "IO_IMAGE_CHECK: image%roi%y_start =              4",
        "IO_IMAGE_CHECK: image%roi%y_end =              3"}},
  };
  for (const Case& c : cases) {
    int32_t s = STATUS_GOOD;
    ConsoleCapture out;
    IO_IMAGE_CHECK(c.image, s);
    auto lines = out.lines();
    EXPECT_EQ(s, c.klass == 0 ? STATUS_GOOD : c.klass);
    EXPECT_EQ(lines, c.lines);
  }
}

TEST_F(RecordsTest, RegionSizeAndCrossChecks) {
  {
    ConsoleCapture out;
    // IO_IMAGE_CHECK accepts this same region; the check on a bare region is stricter and refuses
    // a start of 0.
    IO_REGION_CHECK(DIM_RECORD{10, 10}, REGION_RECORD{0, 1, 5, 5}, status);
    std::vector<std::string> want = {"IO_REGION_CHECK: dim%x =       10", "IO_REGION_CHECK: roi%x_start =        0",
                                     "IO_REGION_CHECK: roi%x_end =        5"};
    EXPECT_EQ(out.lines(), want);
    EXPECT_EQ(status, 5);
  }
  status = STATUS_GOOD;
  {
    ConsoleCapture out;
    IO_SIZE_CHECK(DIM_RECORD{10, 10}, DIM_RECORD{0, 5}, status);
    out.text();
    EXPECT_EQ(status, 49);
  }
  status = STATUS_GOOD;
  IMAGE_RECORD main = record({10, 10}, {10, 10}, {1, 1, 8, 9});
  IMAGE_RECORD memory = record({8, 8}, {8, 8}, {1, 1, 8, 8});
  {
    ConsoleCapture out;
    // The main region ends at 8 in x, which the memory's 8 columns hold, but at 9 in y, one row
    // too many, so only the y values are shown.
    IO_IMAGE_CROSSCHECK(main, memory, status);
    std::vector<std::string> want = {"memory%dim%y =      8", "main%roi%y_end =      9"};
    EXPECT_EQ(out.lines(), want);
    EXPECT_EQ(status, 6);
  }
}

TEST_F(RecordsTest, RectangleCheckAndAccessors) {
  {
    ConsoleCapture out;
    // Equal limits are refused as well as reversed ones: a rectangle must have some width.
    IO_RECTANGLE_CHECK(RECTANGLE_RECORD{1.0f, 0.0f, 1.0f, 1.0f}, status);
    EXPECT_EQ(out.text(), "IO_RECTANGLE_CHECK: x_min, x_max  =   1.0000      1.0000    \n");
    EXPECT_EQ(status, 13);
  }
  status = STATUS_GOOD;
  {
    ConsoleCapture out;
    IO_RECTANGLE_CHECK(RECTANGLE_RECORD{0.0f, 2.0f, 1.0f, 1.0f}, status);
    out.text();
    EXPECT_EQ(status, 14);
  }
  status = STATUS_GOOD;
  float nan = std::numeric_limits<float>::quiet_NaN();
  // A NaN limit passes, as an ordered comparison with NaN is false and so finds no reversed
  // limits.
  IO_RECTANGLE_CHECK(RECTANGLE_RECORD{nan, 0.0f, 1.0f, 1.0f}, status);
  EXPECT_EQ(status, STATUS_GOOD);

  RECTANGLE_RECORD r{0.0f, 0.0f, 2.0f, 1.0f};
  // Points on the edges and corners count as inside.
  EXPECT_TRUE(IO_POINT_IN_RECT(r, 0.0f, 0.0f));
  EXPECT_TRUE(IO_POINT_IN_RECT(r, 2.0f, 1.0f));
  EXPECT_FALSE(IO_POINT_IN_RECT(r, 2.01f, 1.0f));
  EXPECT_EQ(IO_RECT_WIDTH(r), 2.0f);
  EXPECT_EQ(IO_RECT_HEIGHT(r), 1.0f);
  EXPECT_EQ(IO_RECT_XCENTRE(r), 1.0f);
  EXPECT_EQ(IO_REGION_NX(REGION_RECORD{3, 1, 3, 1}), 1);
  EXPECT_EQ(IO_REGION_NPIXELS(REGION_RECORD{1, 1, 100000, 100000}), 10000000000LL);
  // Stored values from a damaged file give defined results.
  REGION_RECORD wild{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  // The true width is 2^32, more than the result can hold, so it stops at INT32_MAX. The pixel
  // count is not the product of two such limited widths, which would be about 4.6e18 and below
  // INT64_MAX; it is limited by itself from 2^64.
  EXPECT_EQ(IO_REGION_NX(wild), INT32_MAX);
  EXPECT_EQ(IO_REGION_NPIXELS(wild), INT64_MAX);
}

}  // namespace
}  // namespace records_test
