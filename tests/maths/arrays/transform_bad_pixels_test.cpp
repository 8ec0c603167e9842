// Bad pixels through translation and rotation: a NaN or the bad-value
// marker reaches exactly the output elements that take a share of its
// pixel (found from the response to a unit value there) and leaves every
// other element as the transform of the image with that pixel at 0.
#include <cmath>
#include <functional>
#include <numbers>

#include "array_fixture.h"
#include "maths/arrays/point_transform.h"
#include "maths/arrays/region_frame.h"
#include "maths/arrays/rotate.h"

namespace talvo::test::transform_bad_pixels_test {
namespace {

using TransformBadPixels = ArraysTest;

using MoveFn = std::function<void(const Image&, Image&, int32_t&)>;

// Builds a move of the whole input into the whole output about (4, 4). The numbers are captured by
// value, so the returned function stays usable after this call ends. A pixel size in x other than
// 1 makes the pixels non-square.
MoveFn transform(float degrees, float x_shift, float y_shift, float x_pixel_size = 1.0f) {
  return [=](const Image& in, Image& out, int32_t& status) {
    MA_2DTRANSFORM(in.dim, REGION_RECORD{1, 1, in.dim.x, in.dim.y}, in.data(), 4.0f, 4.0f,
                   degrees * std::numbers::pi_v<float> / 180.0f, x_shift, y_shift, x_pixel_size, 1.0f, out.dim,
                   REGION_RECORD{1, 1, out.dim.x, out.dim.y}, out.data(), status);
  };
}

TEST_F(TransformBadPixels, ABadPixelReachesExactlyTheElementsThatTakeAShareOfIt) {
  struct Case {
    const char* name;
    MoveFn apply;
  };
  const Case cases[] = {
      {"half-pixel shift in X", transform(0.0f, 0.5f, 0.0f)},
      {"half-pixel shift in Y", transform(0.0f, 0.0f, -0.5f)},
      {"shift in X and Y", transform(0.0f, 0.3f, 1.75f)},
      {"quarter turn with a half-pixel shift", transform(90.0f, 0.5f, 0.0f)},
      {"half turn with a shift in X and Y", transform(180.0f, 0.25f, 0.5f)},
      {"quarter turn of non-square pixels", transform(90.0f, 0.0f, 0.0f, 2.0f)},
      {"general angle", transform(30.0f, 0.0f, 0.0f)},
      {"sub-pixel rotation",
       [](const Image& in, Image& out, int32_t& status) {
         MA_RROTATE(in.dim, REGION_RECORD{1, 1, in.dim.x, in.dim.y}, in.data(), 4.0f, 4.0f, 0.4f, 0.5f, 0.0f, 1,
                    1, out.dim, REGION_RECORD{1, 1, out.dim.x, out.dim.y}, out.data(), status);
       }},
  };
  // All three, infinity included, must come out as NaN wherever a share of the pixel lands.
  const float bad_values[] = {std::nanf(""), MA_DIVIDE_BY_ZERO, INFINITY};
  for (const Case& c : cases) {
    for (float bad : bad_values) {
      Image plain(8, 8);
      plain.numbered();
      // With 0 at the tested pixel, the expected image holds the shares of the other pixels alone.
      plain.at(4, 5) = 0.0f;
      Image unit(8, 8), with_bad = plain;
      unit.at(4, 5) = 1.0f;
      with_bad.at(4, 5) = bad;
      Image response(8, 8, -7.0f), expected(8, 8, -7.0f), out(8, 8, -7.0f);
      // The same move runs three times: on the unit pixel to find which elements take a share, on
      // the plain image for the values elsewhere, and on the image with the bad pixel.
      c.apply(unit, response, status);
      c.apply(plain, expected, status);
      c.apply(with_bad, out, status);
      ASSERT_EQ(status, STATUS_GOOD) << c.name;
      int shares = 0;
      for (int32_t y = 1; y <= 8; ++y)
        for (int32_t x = 1; x <= 8; ++x) {
          // An element that the move failed to write would keep -7, count as a share and then fail
          // the NaN check.
          const bool share = response.at(x, y) != 0.0f;
          shares += share;
          if (share)
            EXPECT_TRUE(std::isnan(out.at(x, y))) << c.name << " bad " << bad << " at " << x << "," << y;
          else
            EXPECT_EQ(out.at(x, y), expected.at(x, y)) << c.name << " bad " << bad << " at " << x << "," << y;
        }
      // Without a share anywhere, the NaN check above would never have run.
      EXPECT_GT(shares, 0) << c.name;
    }
  }
}

}  // namespace
}  // namespace talvo::test::transform_bad_pixels_test
