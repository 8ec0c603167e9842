#include "calibration/integration/one_d_transforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dialogue/status.h"
#include "support/capture.h"

using namespace talvo;

namespace one_d_transforms_test {
namespace {

class OneDTransformsTest : public test::FreshRun {
 protected:
  // A scan of 6 columns whose region of interest is columns 2 .. 5.
  void SetUp() override {
    test::FreshRun::SetUp();
    int32_t status = STATUS_GOOD;
    IO_IMAGE_ALLOCATE(6, 1, false, scan, status);
    ASSERT_EQ(status, STATUS_GOOD);
    scan.defined = true;
    scan.size = scan.dim;
    scan.roi = REGION_RECORD{2, 1, 5, 1};
    scan.data = {7.0f, 100.0f, 0.0f, 2.0f, 10.0f, 8.0f};
    scan.XAXIS = {-5.0f, 0.5f, 0.0f, -2.0f, 10.0f, 9.0f};
  }
  IMAGE_RECORD scan;
};

TEST_F(OneDTransformsTest, PowersAndLogarithms) {
  struct Case {
    ONE_D_TRANSFORM t;
    std::vector<float> data;  // columns 2 .. 5
    std::vector<float> axis;
  };
  const Case cases[] = {
      // I * q^4 against q; the odd power keeps the sign of q.
      {{1, 4, false, 1, false}, {6.25f, 0.0f, 32.0f, 100000.0f}, {0.5f, 0.0f, -2.0f, 10.0f}},
      {{1, 1, false, 1, false}, {50.0f, 0.0f, -4.0f, 100.0f}, {0.5f, 0.0f, -2.0f, 10.0f}},
      // log10 I against q^2; an intensity of 0 gives the floor.
      {{1, 0, true, 2, false}, {2.0f, -30.0f, std::log10(2.0f), 1.0f}, {0.25f, 0.0f, 4.0f, 100.0f}},
      // Logarithm of a negative product and of q = 0 give the floors.
      {{1, 1, true, 3, true}, {std::log10(50.0f), -30.0f, -30.0f, 2.0f}, {std::log10(0.125f), -10.0f, std::log10(8.0f), 3.0f}},
      {{0, 0, false, 0, false}, {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    SetUp();
    apply_one_d_transform(c.t, scan);
    for (int32_t k = 0; k < 4; ++k) {
      EXPECT_NEAR(scan.data[k + 1], c.data[k], 1e-4 * std::max(1.0f, std::abs(c.data[k]))) << c.t.a << c.t.b << c.t.c << " " << k;
      EXPECT_NEAR(scan.XAXIS[k + 1], c.axis[k], 1e-5 * std::max(1.0f, std::abs(c.axis[k]))) << c.t.c << " " << k;
    }
    // Columns outside the region of interest keep their values.
    EXPECT_EQ(scan.data[0], 7.0f);
    EXPECT_EQ(scan.data[5], 8.0f);
    EXPECT_EQ(scan.XAXIS[0], -5.0f);
    EXPECT_EQ(scan.XAXIS[5], 9.0f);
  }
}

TEST_F(OneDTransformsTest, SecondApplicationWorksOnCurrentValues) {
  const ONE_D_TRANSFORM square{2, 0, false, 2, false};
  apply_one_d_transform(square, scan);
  apply_one_d_transform(square, scan);
  EXPECT_FLOAT_EQ(scan.data[1], 1.0e8f);
  EXPECT_FLOAT_EQ(scan.XAXIS[4], 10000.0f);
}

}  // namespace
}  // namespace one_d_transforms_test
