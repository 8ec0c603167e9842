#include <algorithm>
#include <cstdlib>
#include <vector>

#include "array_fixture.h"
#include "filter_images.h"
#include "maths/arrays/mask_grow.h"

namespace talvo::test::mask_grow_test {
namespace {

using MaskGrow = ArraysTest;

TEST_F(MaskGrow, CyclesGrowADiamond) {
  const struct {
    int32_t cycles, count;
  } cases[] = {{0, 1}, {1, 5}, {2, 13}, {3, 25}, {40, 121}};
  for (const auto& c : cases) {
    Record img(11, 11);
    img.mask(6, 6) = 0xFF;
    std::vector<uint8_t> work(11 * 11, 0x5A);
    IO_STATUS_RESET(status);
    MA_MASKGROW(11, 11, c.cycles, img.r, work.data(), status);
    ASSERT_EQ(status, STATUS_GOOD);
    int count = 0;
    for (int y = 1; y <= 11; ++y)
      for (int x = 1; x <= 11; ++x) {
        const bool inside = std::abs(x - 6) + std::abs(y - 6) <= c.cycles;
        EXPECT_EQ(img.mask(x, y), inside ? 0xFF : 0) << c.cycles << ": " << x << "," << y;
        count += inside;
      }
    EXPECT_EQ(count, std::min(c.count, 121));
  }
}

TEST_F(MaskGrow, NeighboursOutsideTheRegionAreReadButNeverWritten) {
  Record img(8, 6);
  img.r.roi = REGION_RECORD{3, 2, 6, 5};
  img.mask(2, 2) = 0x01;  // left of the region, in its first row
  img.mask(6, 4) = 0xFF;  // on the region's last column
  std::vector<uint8_t> work(8 * 6);
  MA_MASKGROW(8, 6, 1, img.r, work.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(img.mask(3, 2), 0xFF);
  EXPECT_EQ(img.mask(2, 2), 0x01);
  EXPECT_EQ(img.mask(7, 4), 0);
  EXPECT_EQ(img.mask(6, 3), 0xFF);
  EXPECT_EQ(img.mask(6, 5), 0xFF);
  EXPECT_EQ(img.mask(5, 4), 0xFF);
  EXPECT_EQ(img.mask(3, 3), 0);
}

TEST_F(MaskGrow, LookupsStopAtTheFirstElementAndTheDefinedSize) {
  // Defined size 5 x 4 in a 7 x 6 array: a masked element beyond the
  // defined size does not grow back into it; one at the first column grows
  // only to the right; a set byte with its lowest bit clear is not masked.
  Record img(7, 6);
  img.r.size = DIM_RECORD{5, 4};
  img.r.roi = REGION_RECORD{1, 1, 5, 4};
  img.mask(6, 2) = 0xFF;
  img.mask(5, 5) = 0xFF;
  img.mask(1, 3) = 0xFF;
  img.mask(3, 1) = 0xFE;
  std::vector<uint8_t> work(7 * 6);
  MA_MASKGROW(7, 6, 1, img.r, work.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(img.mask(5, 2), 0);
  EXPECT_EQ(img.mask(5, 4), 0);
  EXPECT_EQ(img.mask(2, 3), 0xFF);
  EXPECT_EQ(img.mask(1, 2), 0xFF);
  EXPECT_EQ(img.mask(1, 4), 0xFF);
  EXPECT_EQ(img.mask(3, 1), 0);
  EXPECT_EQ(img.mask(3, 2), 0);
}

TEST_F(MaskGrow, BadArgumentsLeaveTheMaskUnchanged) {
  struct Case {
    int32_t work_x, work_y;
    REGION_RECORD roi;
    int32_t expected;
  };
  const Case cases[] = {
      {4, 6, {1, 1, 5, 5}, 20037},   // work mask narrower than the region's last column
      {6, 4, {1, 1, 5, 5}, 20038},
      {6, 6, {1, 1, 7, 5}, 20005},
      {6, 6, {2, 0, 5, 5}, 20006},
  };
  for (const Case& c : cases) {
    Record img(6, 6);
    img.r.roi = c.roi;
    img.mask(3, 3) = 0xFF;
    std::vector<uint8_t> work(36, 0x11);
    IO_STATUS_RESET(status);
    ConsoleCapture cap;
    MA_MASKGROW(c.work_x, c.work_y, 2, img.r, work.data(), status);
    EXPECT_EQ(status, c.expected);
    EXPECT_EQ(position(), "Subroutine MA_MASKGROW V0.2");
    int masked = 0;
    for (uint8_t b : img.r.mask) masked += b != 0;
    EXPECT_EQ(masked, 1);
  }
}

}  // namespace
}  // namespace talvo::test::mask_grow_test
