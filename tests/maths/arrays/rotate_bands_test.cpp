// The general rotation gives, bit for bit, what one pass over the input in
// order gives (each pixel's two triangles re-binned one after the other),
// however its output rows are split between threads.
#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "array_fixture.h"
#include "maths/arrays/rotate.h"
#include "maths/arrays/rotate_bands.h"
#include "maths/arrays/trirebin.h"

namespace talvo::test::rotate_bands_test {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

using RotateBands = ArraysTest;

struct Rotation {
  const char* name;
  float x_centre, y_centre, angle, x_shift, y_shift, x_size, y_size;
};

// One pass over the input rows in order, both triangles of each pixel
// re-binned in turn: the order in which every output element receives its
// shares. Input and output are separate arrays.
void rotate_in_one_pass(const Image& in, const REGION_RECORD& region, const Rotation& r, Image& out,
                        const REGION_RECORD& out_region) {
  for (int32_t y = out_region.y_start; y <= out_region.y_end; ++y)
    for (int32_t x = out_region.x_start; x <= out_region.x_end; ++x) out.at(x, y) = 0.0f;
  const float b = r.y_size / r.x_size;
  const float s = std::sin(r.angle), c = std::cos(r.angle);
  const float xc = r.x_centre, yc = r.y_centre;
  auto X = [&](float p, float q) { return xc + r.x_shift + (p - xc) * c - (q - yc) * b * s; };
  auto Y = [&](float p, float q) { return yc + r.y_shift + ((p - xc) * s + (q - yc) * b * c) / b; };
  int32_t wide = 0, tall = 0;
  for (int32_t y = region.y_start; y <= region.y_end; ++y) {
    const float q0 = static_cast<float>(y) - 1.0f, q1 = static_cast<float>(y);
    for (int32_t x = region.x_start; x <= region.x_end; ++x) {
      const float p0 = static_cast<float>(x) - 1.0f, p1 = static_cast<float>(x);
      const float v = in.at(x, y);
      trirebin_add(X(p0, q0), Y(p0, q0), X(p1, q0), Y(p1, q0), X(p1, q1), Y(p1, q1), v, 0.5f, out.dim, out_region,
                   wide, tall, out.data());
      trirebin_add(X(p0, q0), Y(p0, q0), X(p1, q1), Y(p1, q1), X(p0, q1), Y(p0, q1), v, 0.5f, out.dim, out_region,
                   wide, tall, out.data());
    }
  }
}

Image random_image(int32_t nx, int32_t ny, unsigned seed) {
  Image a(nx, ny);
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> v(0.0f, 1000.0f);
  for (float& f : a.v) f = v(gen);
  return a;
}

// Compares bit for bit, naming the first element that differs.
void expect_same_bits(const Image& got, const Image& want, const char* name) {
  ASSERT_EQ(got.v.size(), want.v.size());
  for (std::size_t k = 0; k < got.v.size(); ++k)
    ASSERT_EQ(std::bit_cast<uint32_t>(got.v[k]), std::bit_cast<uint32_t>(want.v[k]))
        << name << ": element " << (k % got.dim.x) + 1 << "," << (k / got.dim.x) + 1 << " is " << got.v[k]
        << ", not " << want.v[k];
}

// General angles both ways round, shifts in whole and part pixels, a centre
// off the image, pixels that are not square, and an image moved partly out.
const Rotation kRotations[] = {
    {"7 degrees", 30.5f, 24.0f, 7.0f * kPi / 180.0f, 0.0f, 0.0f, 1.0f, 1.0f},
    {"0.3 shifted", 20.0f, 30.0f, 0.3f, 3.25f, -2.6f, 1.0f, 1.0f},
    {"45 degrees", 31.0f, 23.5f, kPi / 4, 0.5f, 0.5f, 1.0f, 1.0f},
    {"100 degrees", 28.3f, 26.7f, 100.0f * kPi / 180.0f, -1.5f, 4.0f, 1.0f, 1.0f},
    {"200 degrees", 35.0f, 20.0f, 200.0f * kPi / 180.0f, 2.0f, -3.0f, 1.0f, 1.0f},
    {"-80 degrees off centre", -40.0f, 90.0f, 280.0f * kPi / 180.0f, 11.7f, -0.3f, 1.0f, 1.0f},
    {"tall pixels", 30.0f, 22.0f, 0.6f, 0.0f, 1.5f, 75e-6f, 100e-6f},
    {"wide pixels", 30.0f, 22.0f, 2.2f, -2.0f, 0.0f, 100e-6f, 60e-6f},
    {"near a whole turn", 30.0f, 22.0f, 6.2f, 0.0f, 0.0f, 1.0f, 1.0f},
    {"moved mostly out", 30.0f, 22.0f, 1.0f, 45.0f, -30.0f, 1.0f, 1.0f},
    // A pixel corner lands on x = -1 exactly: the triangles that meet there
    // end on the grid line x = -1 and span two rows, 20 and 21.
    {"corner on a whole negative x", 0.0f, 20.0f, 7.0f * kPi / 4, -1.0f, 0.5f, 1.0f, 1.0f},
};

TEST_F(RotateBands, TheRotationEqualsOnePassInOrder) {
  struct Shape {
    int32_t nx, ny;
    REGION_RECORD region, out_region;
  };
  // A small image, done on one thread, and one large enough to be shared
  // between threads (on a machine with several cores); whole arrays and
  // regions of them.
  const Shape shapes[] = {
      {61, 47, {1, 1, 61, 47}, {1, 1, 61, 47}},
      {61, 47, {5, 3, 58, 40}, {2, 7, 55, 46}},
      {640, 840, {1, 1, 640, 840}, {1, 1, 640, 840}},
  };
  for (const Shape& shape : shapes) {
    const Image in = random_image(shape.nx, shape.ny, 11);
    const bool large = shape.nx > 100;
    for (Rotation r : kRotations) {
      // The large image, slow to check, turns by a few of the rotations
      // about its own middle.
      if (large) {
        const std::string name = r.name;
        if (name != "7 degrees" && name != "tall pixels" && name != "corner on a whole negative x") continue;
        r.x_centre *= 10.0f;
        r.y_centre *= 10.0f;
      }
      Image want(shape.nx, shape.ny, -7.0f), got(shape.nx, shape.ny, -7.0f);
      std::string want_text, got_text;
      {
        ConsoleCapture cap;
        rotate_in_one_pass(in, shape.region, r, want, shape.out_region);
        want_text = cap.text();
      }
      {
        ConsoleCapture cap;
        MA_2DROTATE(in.dim, shape.region, in.data(), r.x_centre, r.y_centre, r.angle, r.x_shift, r.y_shift,
                    r.x_size, r.y_size, got.dim, shape.out_region, got.data(), status);
        got_text = cap.text();
      }
      ASSERT_EQ(status, STATUS_GOOD) << r.name;
      expect_same_bits(got, want, r.name);
      EXPECT_EQ(got_text, want_text) << r.name;
    }
  }
}

TEST_F(RotateBands, AnySplitOfTheOutputRowsGivesTheSameImageAndNoMessage) {
  const Image in = random_image(40, 30, 5);
  const REGION_RECORD region{1, 1, 40, 30};
  const REGION_RECORD out_region{1, 1, 40, 30};
  // Output rows per band: all in one, one each, and uneven bands (the last
  // shorter), filled last band first.
  for (int32_t rows_per_band : {30, 1, 7, 20}) {
    for (const Rotation& r : kRotations) {
      Image want(40, 30), got(40, 30);
      std::string want_text, got_text;
      {
        ConsoleCapture cap;
        rotate_in_one_pass(in, region, r, want, out_region);
        want_text = cap.text();
      }
      const InputView<float> view(in.data(), in.dim, region, got.data(), got.v.size());
      const MovingMap m{r.x_centre, r.y_centre, r.x_shift, r.y_shift, r.y_size / r.x_size, std::sin(r.angle),
                        std::cos(r.angle)};
      const TriangleRotation rotation(view, region, m, got.dim, out_region, got.data());
      {
        ConsoleCapture cap;
        for (int32_t first = 1 + (30 - 1) / rows_per_band * rows_per_band; first >= 1; first -= rows_per_band)
          rotation.fill_rows(first, std::min(first + rows_per_band - 1, 30));
        got_text = cap.text();
      }
      expect_same_bits(got, want, r.name);
      EXPECT_EQ(want_text, "") << r.name;
      EXPECT_EQ(got_text, "") << r.name << ", bands of " << rows_per_band;
    }
  }
}

}  // namespace
}  // namespace talvo::test::rotate_bands_test
