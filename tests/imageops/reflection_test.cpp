// Reflection about a typed line into the memory's copy of the current region.
#include "geometry_fixture.h"
#include "imageops/reflection.h"

namespace talvo::test::reflection_test {
namespace {

class Reflect : public GeometryRun {
 protected:
  IMAGE_RECORD current = image(4, 3, true, [](int32_t x, int32_t y) { return static_cast<float>(x + 10 * y); });
  IMAGE_RECORD memory = filled(5, 5, -7.0f, true);
  int32_t not_done = 0;

  std::string reflect(const std::string& answers) {
    return run(answers, [&] {
      TVO_REFLECT(false, current, current_experiment, memory, memory_experiment, not_done, status);
    });
  }
};

TEST_F(Reflect, VerticalLineThroughAPixelEdgeMirrorsTheColumns) {
  // The line x = 2 in pixel coordinates: given in data units with the axis
  // at the pixel centres, and with an axis of spacing 2.0 starting at 1.0.
  struct Case {
    const char* answers;
    float spacing;
  };
  const Case cases[] = {{"2\n0\n2\n3\n1\n", 1.0f}, {"4\n0\n4\n3\n2\n", 2.0f}, {"2\n0\n2\n3\n4\n", 1.0f}};
  for (const Case& c : cases) {
    for (int32_t x = 1; x <= 4; ++x)
      current.XAXIS[static_cast<std::size_t>(x - 1)] = c.spacing * (static_cast<float>(x) - 0.5f);
    std::string out = reflect(c.answers);
    ASSERT_EQ(status, STATUS_GOOD) << c.answers;
    EXPECT_EQ(not_done, 0);
    for (int32_t y = 1; y <= 3; ++y)
      for (int32_t x = 1; x <= 4; ++x) EXPECT_NEAR(at(memory, x, y), at(current, 5 - x, y), 1.0e-4f) << c.answers;
    EXPECT_EQ(at(memory, 5, 1), -7.0f);
    EXPECT_EQ(memory.roi.x_end, 4);
    EXPECT_EQ(memory.size.y, 3);
    EXPECT_TRUE(memory.defined);
  }
  EXPECT_EQ(memory_experiment, current_experiment);
}

TEST_F(Reflect, LinesThatMirrorPixelsOffTheArrayKeepOnlyWhatLandsOnIt) {
  // Lines through pixel edges near the first column and row, by area
  // re-binning: the mirrored pixels that land on the 4 x 3 region hold the
  // value of their source, those that land beyond it onto whole negative
  // coordinates or touching its edges add nothing, and nothing is said.
  struct Case {
    const char* what;
    const char* answers;
    int32_t (*source_x)(int32_t x, int32_t y);  // 0: no source
    int32_t (*source_y)(int32_t x, int32_t y);
  };
  const Case cases[] = {
      {"the line x = 1", "1\n0\n1\n3\n0\n", [](int32_t x, int32_t) { return x <= 2 ? 3 - x : 0; },
       [](int32_t, int32_t y) { return y; }},
      {"the line x = 0.5", "0.5\n0\n0.5\n3\n0\n", [](int32_t x, int32_t) { return x == 1 ? 1 : 0; },
       [](int32_t, int32_t y) { return y; }},
      {"the line y = 1", "0\n1\n4\n1\n0\n", [](int32_t x, int32_t) { return x; },
       [](int32_t, int32_t y) { return y <= 2 ? 3 - y : 0; }},
      {"the line x + y = 1", "0\n1\n1\n0\n0\n", [](int32_t x, int32_t y) { return x == 1 && y == 1 ? 1 : 0; },
       [](int32_t, int32_t) { return 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    memory = filled(5, 5, -7.0f, true);
    const std::string out = reflect(c.answers);
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(out.find("should not happen"), std::string::npos) << out;
    for (int32_t y = 1; y <= 3; ++y)
      for (int32_t x = 1; x <= 4; ++x) {
        const int32_t sx = c.source_x(x, y);
        const float expected = sx == 0 ? 0.0f : at(current, sx, c.source_y(x, y));
        EXPECT_NEAR(at(memory, x, y), expected, 1.0e-4f) << x << "," << y;
      }
    EXPECT_EQ(at(memory, 5, 1), -7.0f);
  }
}

TEST_F(Reflect, FiveSubPixelsOrMoreSelectTheAreaRebinning) {
  // A line off the pixel edges, so that area shares and sub-pixel samples
  // give different values (on a pixel edge both land whole pixels).
  reflect("2.3\n0\n2.3\n3\n0\n");
  ASSERT_EQ(status, STATUS_GOOD);
  const image_array<float> area = memory.data;
  memory = filled(5, 5, -7.0f, true);
  reflect("2.3\n0\n2.3\n3\n7\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(memory.data, area);
  reflect("2.3\n0\n2.3\n3\n4\n");
  EXPECT_NE(memory.data, area);
}

TEST_F(Reflect, MaskAndVariancesAreMirroredWithTheData) {
  current.mask[current.index(1, 2)] = 1;
  current.mask_defined = true;
  current.variances = current.data;
  reflect("2\n0\n2\n3\n1\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(memory.mask_defined);
  EXPECT_EQ(memory.mask[memory.index(4, 2)], 1);
  EXPECT_EQ(memory.mask[memory.index(1, 2)], 0);
  EXPECT_TRUE(memory.variances_exist);
  EXPECT_EQ(memory.variances[memory.index(1, 1)], 14.0f);
}

TEST_F(Reflect, CoincidentPointsEndOfInputAndBadRegions) {
  std::string out = reflect("1\n1\n1\n1\n\n");
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_NE(not_done, 0);
  EXPECT_TRUE(has(out, "WARNING: The two points coincide")) << out;
  out = reflect("2\n0\n2\n");
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_NE(not_done, 0);
  EXPECT_EQ(at(memory, 1, 1), -7.0f);
  IO_STATUS_RESET(status);
  IMAGE_RECORD small = filled(3, 3, 0.0f);
  out = run("2\n0\n2\n3\n1\n", [&] {
    TVO_REFLECT(false, current, current_experiment, small, memory_experiment, not_done, status);
  });
  EXPECT_EQ(status, TVO_BASE + 5);
  EXPECT_FALSE(has(out, "POINT 1")) << out;
}

}  // namespace
}  // namespace talvo::test::reflection_test
