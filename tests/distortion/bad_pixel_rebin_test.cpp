#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "maths/arrays/region_frame.h"
#include "support/scripted_input.h"
#include "correction_methods.h"
#include "distortion_fixtures.h"

namespace talvo::test::bad_pixel_rebin_test {
namespace {

constexpr int32_t kWidth = 20;
constexpr int32_t kHeight = 16;
constexpr int32_t kDeadX = 8;
constexpr int32_t kDeadY = 7;

float ramp(int32_t x, int32_t y) { return static_cast<float>(3 * x + 17 * y + (x * y) % 7); }

class BadPixelRebin : public ScriptedInput {
 protected:
  // With other_mask the output holds another image's mask, in use, with
  // (3, 3) masked.
  IMAGE_RECORD correct(const correction_method& method, const DISTORTION_SPLINE& spline, IMAGE_RECORD& input,
                       bool other_mask = false) {
    IMAGE_RECORD output = blank_image(kWidth, kHeight);
    if (other_mask) {
      output.mask_defined = true;
      output.mask.assign(output.data.size(), 0);
      output.mask[output.index(3, 3)] = 1;
    }
    correct_by(method, spline, input, output, status);
    return output;
  }
};

// A constant shift of half a pixel and one dead pixel, by every method and
// for every kind of bad value: exactly the pixels that take a share of the
// dead one are bad (the marker) and masked; every other pixel holds the
// shifted intensity and is not masked.
TEST_F(BadPixelRebin, OnlyThePixelsSharingABadPixelAreBadAndMasked) {
  const float bad_values[] = {MA_DIVIDE_BY_ZERO, std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
  const std::pair<float, float> shifts[] = {{0.5f, 0.0f}, {0.5f, 0.5f}};
  for (const correction_method& method : kCorrectionMethods)
    for (const auto& [dx, dy] : shifts)
      for (float bad : bad_values) {
        SCOPED_TRACE(std::string(method.name) + " shift " + std::to_string(dx) + "," + std::to_string(dy) +
                     " bad value " + std::to_string(bad));
        IMAGE_RECORD input = make_image(kWidth, kHeight, ramp);
        input.data[input.index(kDeadX, kDeadY)] = bad;
        const IMAGE_RECORD output =
            correct(method, shift_spline({0.0f, 0.0f, float(kWidth), float(kHeight)}, dx, dy), input);
        ASSERT_EQ(status, STATUS_GOOD);
        ASSERT_TRUE(output.mask_defined);
        const int32_t reach_x = dx > 0.0f ? 1 : 0;
        const int32_t reach_y = dy > 0.0f ? 1 : 0;
        // The look-up table holds the shares in 255ths.
        const float tolerance = method.block_rows == 0 ? 2.0f * ramp(kWidth, kHeight) / 255.0f : 1e-3f;
        auto v = [&](int32_t x, int32_t y) { return input.data[input.index(x, y)]; };
        for (int32_t y = 2; y <= kHeight; ++y)
          for (int32_t x = 2; x <= kWidth; ++x) {
            const bool shares = x >= kDeadX && x <= kDeadX + reach_x && y >= kDeadY && y <= kDeadY + reach_y;
            const float value = output.data[output.index(x, y)];
            const bool masked = (output.mask[output.index(x, y)] & 1u) != 0;
            if (shares) {
              EXPECT_EQ(value, MA_DIVIDE_BY_ZERO) << x << "," << y;
              EXPECT_TRUE(masked) << x << "," << y;
              continue;
            }
            const float expected =
                dy > 0.0f ? 0.25f * (v(x, y) + v(x - 1, y) + v(x, y - 1) + v(x - 1, y - 1))
                          : 0.5f * (v(x, y) + v(x - 1, y));
            EXPECT_NEAR(value, expected, tolerance) << x << "," << y;
            EXPECT_FALSE(masked) << x << "," << y;
          }
      }
}

// An image without bad pixels is corrected as before and gets no mask.
TEST_F(BadPixelRebin, ImageWithoutBadPixelsGetsNoMask) {
  for (const correction_method& method : kCorrectionMethods) {
    SCOPED_TRACE(method.name);
    IMAGE_RECORD input = make_image(kWidth, kHeight, ramp);
    const IMAGE_RECORD output =
        correct(method, shift_spline({0.0f, 0.0f, float(kWidth), float(kHeight)}, 0.5f, 0.5f), input);
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_FALSE(output.mask_defined);
  }
}

// Two images that differ only under their mask, corrected by every method
// for several shifts, the masked pixels over-loaded or not; a masked pixel
// inside and one on the edge, from which part of the value leaves the
// output. The output's mask is the one the input's gives, whatever the
// output held before: every pixel that the masked values reach is masked,
// every other pixel has the same value from both images and is not masked.
TEST_F(BadPixelRebin, AMaskedPixelMasksExactlyThePixelsItsValueReaches) {
  const std::pair<float, float> shifts[] = {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.5f}, {-0.25f, 0.75f}};
  const std::pair<int32_t, int32_t> masked[] = {{kDeadX, kDeadY}, {kWidth, 12}};
  for (const correction_method& method : kCorrectionMethods)
    for (const auto& [dx, dy] : shifts)
      for (bool overloaded : {false, true}) {
        SCOPED_TRACE(std::string(method.name) + " shift " + std::to_string(dx) + "," + std::to_string(dy) +
                     (overloaded ? " over-loaded" : ""));
        const DISTORTION_SPLINE spline = shift_spline({0.0f, 0.0f, float(kWidth), float(kHeight)}, dx, dy);
        IMAGE_RECORD outputs[2];
        for (int image = 0; image < 2; ++image) {
          IMAGE_RECORD input = make_image(kWidth, kHeight, ramp);
          input.overload_value = overloaded ? 1000.0f : -1.0f;
          input.mask_defined = true;
          input.mask.assign(input.data.size(), 0);
          for (const auto& [x, y] : masked) {
            input.mask[input.index(x, y)] = 1;
            input.data[input.index(x, y)] = (overloaded ? 5000.0f : 40.0f) + 700.0f * image;
          }
          outputs[image] = correct(method, spline, input, true);
          ASSERT_EQ(status, STATUS_GOOD);
        }
        // The output held another image's mask before: it is gone.
        const IMAGE_RECORD& a = outputs[0];
        const IMAGE_RECORD& b = outputs[1];
        ASSERT_TRUE(a.mask_defined);
        ASSERT_TRUE(b.mask_defined);
        for (int32_t y = 1; y <= kHeight; ++y)
          for (int32_t x = 1; x <= kWidth; ++x) {
            const std::size_t k = a.index(x, y);
            const bool reached = a.data[k] != b.data[k];
            EXPECT_EQ(a.mask[k] & 1u, b.mask[k] & 1u) << x << "," << y;
            EXPECT_EQ((a.mask[k] & 1u) != 0, reached) << x << "," << y;
          }
      }
}

}  // namespace
}  // namespace talvo::test::bad_pixel_rebin_test
