#include "series/crystallography/fibre_pattern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/graphs/page_regions.h"
#include "support/capture.h"

namespace talvo::test::fibre_pattern_test {
namespace {

constexpr float kRight = std::numbers::pi_v<float> / 2.0f;

class FibrePattern : public FreshRun {
 protected:
  void SetUp() override {
    FreshRun::SetUp();
    gs_store_reset_for_tests();
    e.wavelength = 1.0e-10f;
    e.sample_distance = 0.2f;
    e.x_pixel_size = e.y_pixel_size = 1.0e-4f;
    e.x_beam = 1000.0f;
    e.y_beam = 1000.0f;
  }
  EXPERIMENT_RECORD e;
  // a* across the fibre along the beam, b* across it at right angles, c*
  // along the fibre.
  TVO_FIBRE_CELL cell{0.1f, kRight, 0.0f, 0.1f, kRight, kRight, 0.05f, 0.0f, 0.0f};
};

TEST_F(FibrePattern, ReflectionAcrossTheFibreAxis) {
  float r = 0, z = 0;
  TVO_PEAKRZ(cell, 1, 0, 0, r, z, status);
  EXPECT_NEAR(r, 0.1f, 1e-7f);
  EXPECT_NEAR(z, 0.0f, 1e-7f);
  bool valid = false;
  float x = 0, y = 0;
  TVO_PEAKXY(e, cell, 1, 0, 0, false, valid, x, y, status);
  ASSERT_TRUE(valid);
  // c = 0.995, u = D tan(2 theta) = 0.2 * 0.100377 m, w = 0.
  EXPECT_NEAR(x, 1000.0f + 0.2f * 0.100377f / 1.0e-4f, 0.05f);
  EXPECT_NEAR(y, 1000.0f, 1e-3f);
  float xo = 0, yo = 0;
  TVO_PEAKXY(e, cell, 1, 0, 0, true, valid, xo, yo, status);
  ASSERT_TRUE(valid);
  EXPECT_NEAR(xo - 1000.0f, -(x - 1000.0f), 1e-2f);
  EXPECT_NEAR(yo, 1000.0f, 1e-3f);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(FibrePattern, MeridionalReflectionsNeverMeetTheDetector) {
  for (int32_t l : {-2, -1, 1, 2}) {
    bool valid = true;
    float x = 0, y = 0;
    TVO_PEAKXY(e, cell, 0, 0, l, false, valid, x, y, status);
    EXPECT_FALSE(valid) << l;
  }
}

TEST_F(FibrePattern, ListsInOrderWithTheEquatorTwiceAndBordersIncluded) {
  // The region's right border lies exactly on the (1, 0, 0) position.
  bool valid = false;
  float x100 = 0, y100 = 0;
  TVO_PEAKXY(e, cell, 1, 0, 0, false, valid, x100, y100, status);
  GS_SET_DDDR(0.0f, 0.0f, x100, 2000.0f, status);
  const int32_t max = 2 * 2 * 1 * 3;
  std::vector<float> x(2 * max), y(2 * max);
  int32_t count = -1, equator = -1;
  TVO_DIFFRACTION(e, cell, 0, 1, 0, 0, -1, 1, max, count, equator, x.data(), y.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  // (0,0,0) lies on the beam centre for both solutions; (0,0,+-1) never
  // meet the detector; (1,0,+-1) fall just beyond the border on the first
  // side and inside it on the other; (1,0,0) lands on the border and its
  // mirror. The equator holds (0,0,0) twice and (1,0,0) twice.
  ASSERT_EQ(count, 6);
  ASSERT_EQ(equator, 4);
  EXPECT_EQ(x[max], 1000.0f);
  EXPECT_EQ(x[max + 1], 1000.0f);
  EXPECT_EQ(x[max + 2], x100);
  EXPECT_NEAR(x[max + 3], 2000.0f - x100, 1e-2f);
  // Column 1 in the order h, k, l, first side before the mirror: (0,0,0)
  // twice, the mirror of (1,0,-1), (1,0,0) and its mirror, the mirror of
  // (1,0,1).
  EXPECT_EQ(x[2], x[5]);
  EXPECT_GT(y[2], 1000.0f);
  EXPECT_LT(y[5], 1000.0f);
  EXPECT_EQ(x[3], x100);
  // A list smaller than the positions keeps the first and stops storing.
  std::vector<float> small_x(2), small_y(2);
  TVO_DIFFRACTION(e, cell, 0, 1, 0, 0, -1, 1, 1, count, equator, small_x.data(), small_y.data(), status);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(equator, 1);
  EXPECT_EQ(small_x[0], 1000.0f);
}

}  // namespace
}  // namespace talvo::test::fibre_pattern_test
