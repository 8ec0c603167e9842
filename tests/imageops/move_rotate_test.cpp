// Rotation and translation into an output region of the memory.
#include <cmath>
#include <numbers>

#include "geometry_fixture.h"
#include "imageops/move_rotate.h"
#include "maths/arrays/region_frame.h"

namespace talvo::test::move_rotate_test {
namespace {

class MoveRotate : public GeometryRun {
 protected:
  IMAGE_RECORD current = image(4, 4, true, [](int32_t x, int32_t y) { return static_cast<float>(x + 10 * y); });
  IMAGE_RECORD memory = filled(8, 8, -7.0f, true);

  void SetUp() override {
    GeometryRun::SetUp();
    current_experiment.y_pixel_size = current_experiment.x_pixel_size;
    current.variances = current.data;
  }
  std::string move(const std::string& answers) {
    return run(answers, [&] { TVO_MOVE(current, current_experiment, memory, memory_experiment, status); });
  }
};

TEST_F(MoveRotate, TranslationByEitherMethodShiftsThePixels) {
  // Answers: direct, angle, X and Y translation, method, output region.
  struct Case {
    const char* answers;
    float spacing;
  };
  const Case cases[] = {{"YES\n0\n2\n0\n1\n1\n1\n8\n8\n", 1.0f},
                        {"YES\n0\n2\n0\n0\n1\n1\n8\n8\n", 1.0f},
                        {"YES\n0\n4\n0\n0\n1\n1\n8\n8\n", 2.0f}};
  for (const Case& c : cases) {
    for (int32_t x = 1; x <= 4; ++x)
      current.XAXIS[static_cast<std::size_t>(x - 1)] = c.spacing * (static_cast<float>(x) - 0.5f);
    std::string out = move(c.answers);
    ASSERT_EQ(status, STATUS_GOOD) << c.answers << out;
    EXPECT_FALSE(has(out, "X CENTRE ROTATION")) << out;
    EXPECT_TRUE(has(out, "INFO: Time for transformation = ")) << out;
    for (int32_t y = 1; y <= 4; ++y) {
      EXPECT_EQ(at(memory, 1, y), 0.0f);
      for (int32_t x = 1; x <= 4; ++x) EXPECT_NEAR(at(memory, x + 2, y), at(current, x, y), 1.0e-4f) << c.answers;
    }
    EXPECT_EQ(memory.roi.x_end, 8);
    EXPECT_TRUE(memory.defined);
    EXPECT_FLOAT_EQ(memory.XAXIS[7], c.spacing * 7.5f);
    EXPECT_NEAR(memory.variances[memory.index(3, 1)], 11.0f, 1.0e-4f);
  }
}

TEST_F(MoveRotate, HalfPixelShiftMakesBadExactlyThePixelsThatTakeAShareOfABadPixel) {
  for (int32_t x = 1; x <= 4; ++x) current.XAXIS[static_cast<std::size_t>(x - 1)] = static_cast<float>(x) - 0.5f;
  const IMAGE_RECORD plain = current;
  current.data[current.index(2, 2)] = MA_DIVIDE_BY_ZERO;
  current.data[current.index(3, 3)] = std::nanf("");
  const std::string out = move("YES\n0\n0.5\n0\n0\n1\n1\n8\n8\n");
  ASSERT_EQ(status, STATUS_GOOD) << out;
  // Output (x, y) takes half of input (x - 1, y) and half of input (x, y).
  auto plain_at = [&](int32_t x, int32_t y) {
    return x >= 1 && x <= 4 && y <= 4 ? plain.data[plain.index(x, y)] : 0.0f;
  };
  for (int32_t y = 1; y <= 8; ++y)
    for (int32_t x = 1; x <= 8; ++x) {
      const bool bad = (y == 2 && (x == 2 || x == 3)) || (y == 3 && (x == 3 || x == 4));
      const bool masked = memory.mask_defined && memory.mask[memory.index(x, y)] != 0;
      EXPECT_EQ(masked, bad) << x << "," << y;
      if (bad)
        EXPECT_EQ(at(memory, x, y), MA_DIVIDE_BY_ZERO) << x << "," << y;
      else
        EXPECT_NEAR(at(memory, x, y), 0.5f * (plain_at(x - 1, y) + plain_at(x, y)), 1.0e-4f) << x << "," << y;
    }
}

TEST_F(MoveRotate, QuarterTurnAboutTheRegionCentreAgreesForBothMethods) {
  std::string out = move("YES\n90\n\n\n0\n0\n0\n1\n1\n4\n4\n");
  ASSERT_EQ(status, STATUS_GOOD) << out;
  EXPECT_TRUE(has(out, "X CENTRE ROTATION [2.000000]")) << out;
  // About pixel coordinates (2, 2): element (x, y) goes to (5 - y, x).
  for (int32_t y = 1; y <= 4; ++y)
    for (int32_t x = 1; x <= 4; ++x) EXPECT_NEAR(at(memory, 5 - y, x), at(current, x, y), 1.0e-3f) << x << "," << y;
  const image_array<float> area = memory.data;
  move("YES\n\n\n\n\n\n1\n\n\n\n\n");
  ASSERT_EQ(status, STATUS_GOOD);
  for (std::size_t i = 0; i < area.size(); ++i) EXPECT_NEAR(memory.data[i], area[i], 1.0e-3f) << i;
}

TEST_F(MoveRotate, IndirectDefinitionFromTheDefaultPointsAndEndOfInput) {
  const image_array<float> before = memory.data;
  std::string out = move("NO\n\n\n\n\n\n\n\n\n");
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_TRUE(has(out, "INFO: Estimated distance error at transformation coordinates =   0.0000\n")) << out;
  EXPECT_NEAR(imageops_state().move_angle, std::numbers::pi_v<float> / 2.0f, 1.0e-5f);
  EXPECT_FLOAT_EQ(imageops_state().move_x_shift, 50.0f);
  EXPECT_FLOAT_EQ(imageops_state().move_y_shift, 50.0f);
  EXPECT_EQ(memory.data, before);

  // Output points twice as far apart.
  IO_STATUS_RESET(status);
  out = move("NO\n\n\n\n\n\n\n\n300\n");
  EXPECT_TRUE(has(out, "coordinates =  50.0000\n")) << out;

  // An angle out of range is asked again; the end of input then ends it.
  IO_STATUS_RESET(status);
  out = move("YES\n400\n");
  EXPECT_TRUE(has(out, "Enter angle within given range")) << out;
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(memory.data, before);
}

TEST_F(MoveRotate, BadRecordsAreRefusedBeforeAnyPrompt) {
  struct Case {
    REGION_RECORD roi;
    std::size_t data_size;
    int32_t status;
  };
  const Case cases[] = {{{1, 1, 4, 5}, 16, TVO_BASE + 6},
                        {{0, 1, 4, 4}, 16, TVO_BASE + 5},
                        {{1, 0, 4, 4}, 16, TVO_BASE + 6},
                        {{1, 1, 4, 4}, 15, TVO_BASE + 1}};
  for (const Case& c : cases) {
    IMAGE_RECORD bad = current;
    bad.roi = c.roi;
    bad.data.resize(c.data_size);
    IO_STATUS_RESET(status);
    std::string out = run("YES\n", [&] { TVO_MOVE(bad, current_experiment, memory, memory_experiment, status); });
    EXPECT_EQ(status, c.status);
    EXPECT_FALSE(has(out, "DIRECT DEFINITION")) << out;
  }
}

}  // namespace
}  // namespace talvo::test::move_rotate_test
