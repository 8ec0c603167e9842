// Convolution filters: the fixed kernels on a constant region, a kernel of
// the user's own, and the dialogue's ends.
#include "geometry_fixture.h"
#include "imageops/convolution_filters.h"

namespace talvo::test::convolution_filters_test {
namespace {

class SpatialFilter : public GeometryRun {
 protected:
  IMAGE_RECORD current = filled(6, 6, 0.0f);
  // The fill of -7 shows which elements a filter left alone, as no expected result equals it.
  IMAGE_RECORD memory = filled(6, 6, -7.0f);

  void SetUp() override {
    GeometryRun::SetUp();
    current.roi = REGION_RECORD{2, 2, 5, 5};
    for (int32_t y = 2; y <= 5; ++y)
      for (int32_t x = 2; x <= 5; ++x) current.data[current.index(x, y)] = 1.0f;
  }
  std::string filter(const std::string& answers) {
    return run(answers, [&] { TVO_SPATIALFILTER(current, memory, status); });
  }
};

// Answers, then the values inside, along an edge and at a corner.
struct KernelCase {
  const char* answers;
  float inside;
  float edge;
  float corner;
};

TEST_F(SpatialFilter, FixedKernelsOnAConstantRegion) {
  // Elements outside the region add nothing. The 3 by 3 mean keeps 6 of 9 ones at an edge and 4 at
  // a corner. Binomial weights 1 2 1 keep 3/4 per cut side, so a corner gives 0.75 * 0.75 =
  // 0.5625. In the last kernel each cut side raises the result by one.
  const KernelCase cases[] = {
      {"\n\n", 1.0f, 6.0f / 9.0f, 4.0f / 9.0f},
      {"YES\n1\n", 1.0f, 0.75f, 0.5625f},
      {"NO\n3\n", 1.0f, 2.0f, 3.0f},
  };
  for (const KernelCase& c : cases) {
    filter(c.answers);
    ASSERT_EQ(status, STATUS_GOOD) << c.answers;
    EXPECT_FLOAT_EQ(at(memory, 3, 3), c.inside) << c.answers;
    EXPECT_FLOAT_EQ(at(memory, 3, 2), c.edge) << c.answers;
    EXPECT_FLOAT_EQ(at(memory, 5, 5), c.corner) << c.answers;
    EXPECT_EQ(at(memory, 1, 1), -7.0f) << c.answers;
  }
  EXPECT_EQ(memory.roi.x_start, 2);
  EXPECT_TRUE(memory.defined);
}

TEST_F(SpatialFilter, UserKernelOffersTheLastKernelAndShiftsTheData) {
  // A ramp of 2 to 5 along row 3 makes a shift by one column visible in the values.
  for (int32_t x = 2; x <= 5; ++x) current.data[current.index(x, 3)] = static_cast<float>(x);
  filter("YES\n1\n");
  // Type 4 offers the binomial weights; K(3, 2) = 1 alone takes the right
  // neighbour.
  std::string out = filter("\n4\n0\n0\n0\n0\n0\n1\n0\n0\n0\n");
  ASSERT_EQ(status, STATUS_GOOD);
  // The offer comes from the run before, so that run has to stay first: the binomial corner weight
  // is 1/16 = 0.0625.
  EXPECT_TRUE(has(out, "ENTER COEFFICIENT  1 1 [6.250000E-02]")) << out;
  // The first index runs fastest, which makes (3, 2) the sixth coefficient asked for and the 1 the
  // sixth number typed.
  EXPECT_TRUE(has(out, "ENTER COEFFICIENT  3 2")) << out;
  EXPECT_EQ(at(memory, 2, 3), 3.0f);
  EXPECT_EQ(at(memory, 4, 3), 5.0f);
  EXPECT_EQ(at(memory, 5, 3), 0.0f);
}

TEST_F(SpatialFilter, EndOfInputAndBadRegions) {
  // Input ends after the first coefficient, and the memory must still be untouched.
  filter("NO\n4\n1\n");
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(at(memory, 3, 3), -7.0f);
  IO_STATUS_RESET(status);
  // The start now lies past the end at 5, and the command must refuse before it prints its menu.
  current.roi.x_start = 7;
  std::string out = filter("\n\n");
  EXPECT_EQ(status, TVO_BASE + 5);
  EXPECT_FALSE(has(out, "LOW-PASS")) << out;
}

}  // namespace
}  // namespace talvo::test::convolution_filters_test
