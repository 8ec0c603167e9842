// Rotation and translation into an output region of the memory.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "geometry_fixture.h"
#include "imageops/move_rotate.h"
#include "maths/arrays/region_frame.h"
#include "support/polygon_overlap.h"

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

// A rotation about a centre and a translation, both in pixel coordinates,
// worked in double precision.
struct PixelMove {
  double degrees, xc, yc, tx, ty;
  Vertex operator()(double p, double q) const {
    const double a = degrees * std::numbers::pi / 180.0;
    return {xc + tx + (p - xc) * std::cos(a) - (q - yc) * std::sin(a),
            yc + ty + (p - xc) * std::sin(a) + (q - yc) * std::cos(a)};
  }
};

// What an output element of an nx x ny output holds when the input's
// elements are moved by m: by area, each input value times the part of its
// moved square that covers the element; by centres, the values whose moved
// centres fall in the element.
std::vector<double> moved_by_area(const IMAGE_RECORD& in, const REGION_RECORD& roi, const PixelMove& m, int32_t nx,
                                  int32_t ny) {
  std::vector<double> out(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny), 0.0);
  for (int32_t y = roi.y_start; y <= roi.y_end; ++y)
    for (int32_t x = roi.x_start; x <= roi.x_end; ++x) {
      const std::vector<Vertex> square{m(x - 1, y - 1), m(x, y - 1), m(x, y), m(x - 1, y)};
      for (int32_t j = 1; j <= ny; ++j)
        for (int32_t i = 1; i <= nx; ++i)
          out[static_cast<std::size_t>((j - 1) * nx + i - 1)] +=
              in.data[in.index(x, y)] * overlap_area(square, i - 1, j - 1, i, j);
    }
  return out;
}

std::vector<double> moved_by_centres(const IMAGE_RECORD& in, const REGION_RECORD& roi, const PixelMove& m,
                                     int32_t nx, int32_t ny) {
  std::vector<double> out(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny), 0.0);
  for (int32_t y = roi.y_start; y <= roi.y_end; ++y)
    for (int32_t x = roi.x_start; x <= roi.x_end; ++x) {
      const Vertex c = m(x - 0.5, y - 0.5);
      // A centre this close to a grid line could land either side of it.
      EXPECT_GT(std::fabs(c.x - std::round(c.x)), 1.0e-3) << x << "," << y;
      EXPECT_GT(std::fabs(c.y - std::round(c.y)), 1.0e-3) << x << "," << y;
      const int64_t i = static_cast<int64_t>(std::floor(c.x)) + 1;
      const int64_t j = static_cast<int64_t>(std::floor(c.y)) + 1;
      if (i >= 1 && i <= nx && j >= 1 && j <= ny)
        out[static_cast<std::size_t>((j - 1) * nx + i - 1)] += in.data[in.index(x, y)];
    }
  return out;
}

// Compares the first n x n elements of values, an array of out, with the
// input's region moved by m by the method answered: "0" by area, "1" by
// centres.
void expect_moved(const IMAGE_RECORD& in, const PixelMove& m, const char* method, const IMAGE_RECORD& out,
                  const image_array<float>& values, int32_t n) {
  const std::vector<double> expected =
      method[0] == '0' ? moved_by_area(in, in.roi, m, n, n) : moved_by_centres(in, in.roi, m, n, n);
  for (int32_t j = 1; j <= n; ++j)
    for (int32_t i = 1; i <= n; ++i)
      EXPECT_NEAR(values[out.index(i, j)], expected[static_cast<std::size_t>((j - 1) * n + i - 1)], 0.01)
          << "element " << i << "," << j;
}

TEST_F(MoveRotate, TheCentreGivenIsTheCentreTurnedAboutOnAndOffTheImage) {
  // Uneven axes whose end spacings differ: X from 10 by 2 at the start to
  // 36 by 3 at the end, Y from -5 by 0.5 to 10 by 4. Each centre is given
  // in data coordinates and also as the pixel coordinate it stands for,
  // worked out by hand: inside, on each edge, beyond each side and corner.
  const float x_axis[] = {10, 12, 15, 19, 24, 30, 33, 36};
  const float y_axis[] = {-5, -4.5f, -4, -3, -1, 2, 6, 10};
  current = image(8, 8, true, [](int32_t x, int32_t y) { return static_cast<float>(x + 10 * y); });
  for (std::size_t k = 0; k < 8; ++k) {
    current.XAXIS[k] = x_axis[k];
    current.YAXIS[k] = y_axis[k];
  }
  current.variances = current.data;
  memory = filled(12, 12, -7.0f, true);
  struct Case {
    const char* where;
    const char* degrees;
    const char* x_data;
    const char* y_data;
    PixelMove pixels;
  };
  const Case cases[] = {
      {"inside", "30", "21.5", "-2", {30, 4, 4, 0, 0}},
      {"inside, off the pixel grid", "-38", "14.25", "7", {-38, 2.25, 6.75, 0, 0}},
      {"on the low x edge", "30", "9", "-2", {30, 0, 4, 0, 0}},
      {"on the high x edge", "30", "37.5", "-2", {30, 8, 4, 0, 0}},
      {"on the low y edge", "30", "21.5", "-5.25", {30, 4, 0, 0, 0}},
      {"on the high y edge", "30", "21.5", "12", {30, 4, 8, 0, 0}},
      {"beyond low x", "30", "7", "-2", {30, -1, 4, 0, 0}},
      {"beyond high x", "30", "40.5", "-2", {30, 9, 4, 0, 0}},
      {"beyond low y", "30", "21.5", "-5.75", {30, 4, -1, 0, 0}},
      {"beyond high y", "30", "21.5", "16", {30, 4, 9, 0, 0}},
      {"beyond the low corner", "30", "7", "-5.75", {30, -1, -1, 0, 0}},
      {"beyond the high corner", "30", "40.5", "16", {30, 9, 9, 0, 0}},
      {"beyond low x and high y", "-30", "7", "16", {-30, -1, 9, 0, 0}},
      {"beyond high x and low y", "-30", "40.5", "-5.75", {-30, 9, -1, 0, 0}},
      {"far off, with a translation", "21", "2", "28", {21, -3.5, 12, 2, -1}},
      {"beyond the high corner, a quarter turn", "90", "40.5", "16", {90, 9, 9, 0, 0}},
      {"beyond the low corner, a half turn", "180", "7", "-5.75", {180, -1, -1, 0, 0}},
  };
  for (const Case& c : cases)
    for (const char* method : {"0", "1"}) {
      SCOPED_TRACE(std::string(c.where) + (method[0] == '0' ? ", by area" : ", by centres"));
      // The translation is given in data units at the spacing of the start.
      const std::string answers = std::string("YES\n") + c.degrees + "\n" + c.x_data + "\n" + c.y_data + "\n" +
                                  std::to_string(2.0 * c.pixels.tx) + "\n" + std::to_string(0.5 * c.pixels.ty) +
                                  "\n" + method + "\n1\n1\n12\n12\n";
      IO_STATUS_RESET(status);
      const std::string out = move(answers);
      ASSERT_EQ(status, STATUS_GOOD) << out;
      EXPECT_FALSE(has(out, "WARNING")) << out;
      expect_moved(current, c.pixels, method, memory, memory.data, 12);
      expect_moved(current, c.pixels, method, memory, memory.variances, 12);
    }
}

TEST_F(MoveRotate, ACentreBeyondTheRegionIsNotHeldToTheRegion) {
  // The region 3..6 x 2..5 of an 8 x 8 image turned about points beyond its
  // ends, inside the array and beyond it.
  current = image(8, 8, true, [](int32_t x, int32_t y) { return static_cast<float>(3 * x - y + 20); });
  current.roi = REGION_RECORD{3, 2, 6, 5};
  memory = filled(10, 10, -7.0f, true);
  // Data coordinates are pixel coordinates on these axes.
  for (const PixelMove& m : {PixelMove{25, 7.5, 6.5, 0, 0}, PixelMove{-25, 0.5, 9.5, 0, 0}})
    for (const char* method : {"0", "1"}) {
      const std::string answers = "YES\n" + std::to_string(m.degrees) + "\n" + std::to_string(m.xc) + "\n" +
                                  std::to_string(m.yc) + "\n0\n0\n" + method + "\n1\n1\n10\n10\n";
      SCOPED_TRACE(answers);
      IO_STATUS_RESET(status);
      const std::string out = move(answers);
      ASSERT_EQ(status, STATUS_GOOD) << out;
      expect_moved(current, m, method, memory, memory.data, 10);
    }
}

TEST_F(MoveRotate, PointPairsTurnAboutAMidPointOffTheImage) {
  // Input points (9, 1) and (11, 1) going to (10, 0) and (10, 2): a quarter
  // turn about (10, 1), beyond the high x end of the 8 x 8 image.
  current = image(8, 8, true, [](int32_t x, int32_t y) { return static_cast<float>(x * y); });
  memory = filled(12, 12, -7.0f, true);
  const PixelMove m{90, 10, 1, 0, 0};
  for (const char* method : {"0", "1"}) {
    SCOPED_TRACE(method);
    IO_STATUS_RESET(status);
    const std::string out = move(std::string("NO\n9\n1\n11\n1\n10\n0\n10\n2\n") + method + "\n1\n1\n12\n12\n");
    ASSERT_EQ(status, STATUS_GOOD) << out;
    expect_moved(current, m, method, memory, memory.data, 12);
  }
}

TEST_F(MoveRotate, ACentreThatCannotBePlacedIsReportedAndNothingIsMoved) {
  // Axis values that stop increasing at an end give no spacing to go on
  // beyond it; without a rotation the centre plays no part.
  const image_array<float> before = memory.data;
  current.XAXIS[2] = 3.5f;
  current.XAXIS[3] = 3.5f;
  std::string out = move("YES\n30\n9\n2\n0\n0\n0\n1\n1\n8\n8\n");
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(has(out, "WARNING: The centre of rotation cannot be placed in pixels: it lies beyond\n"
                       "         an end of the region of interest where the axis values do not increase\n"))
      << out;
  EXPECT_FALSE(has(out, "SUB-PIXELS")) << out;
  EXPECT_EQ(memory.data, before);
  // The same centre before the low end, where the axis does increase.
  out = move("YES\n30\n-1\n2\n0\n0\n0\n1\n1\n8\n8\n");
  EXPECT_FALSE(has(out, "WARNING")) << out;
  EXPECT_NE(memory.data, before);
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
