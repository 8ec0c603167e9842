// Drawing of the two-dimensional model's features, the row-line geometry
// and the fit of the starting background surface.
#include <gtest/gtest.h>

#include <cmath>

#include "fitting/twod/features.h"
#include "fitting/twod/rowline.h"
#include "fitting/twod/twod_fixture.h"

using namespace talvo;
using talvo::test::twod_add;
using talvo::test::twod_experiment;
using talvo::test::twod_image;
using talvo::test::twod_model;

namespace features_test {
namespace {

// Draws features through twod_model, or calls the row-line, projection and surface-fit routines
// directly, and compares the resulting pixels with values worked out here from the formulas. The
// model is a flat array laid out like the image, which at() and brightest() translate to and from
// 1-based pixels, while polar_value() supplies the reference for polar and row-line spots.
// Positions are in pixel units with the centre of pixel n at n - 0.5. Refused input is recognised
// by its status number, mostly together with a model that stays zero.
float at(const std::vector<float>& model, const IMAGE_RECORD& image, int32_t x, int32_t y) {
  return model[image.index(x, y)];
}

// The brightest pixel of the model (1-based).
std::pair<int32_t, int32_t> brightest(const std::vector<float>& model, const IMAGE_RECORD& image) {
  // Rows follow one another in the array, so the remainder by the width gives x and the quotient
  // gives y. With a width of 120, index 7284 is pixel (85, 61). On a tie the lowest index wins.
  std::size_t best = 0;
  for (std::size_t i = 1; i < model.size(); ++i)
    if (model[i] > model[best]) best = i;
  return {static_cast<int32_t>(best % static_cast<std::size_t>(image.dim.x)) + 1,
          static_cast<int32_t>(best / static_cast<std::size_t>(image.dim.x)) + 1};
}

// A polar Gaussian at the centre of pixel (x, y), straight from its formula.
float polar_value(float height, float px, float py, float cx, float cy, float radial, float angular, int32_t x,
                  int32_t y) {
  const float dx = static_cast<float>(x) - 0.5f - cx;
  const float dy = static_cast<float>(y) - 0.5f - cy;
  // Distance from the ring through the peak, in radial widths. The ring's radius is that of (px,
  // py) about (cx, cy).
  const float b = (std::hypot(dx, dy) - std::hypot(px - cx, py - cy)) / radial;
  float d = std::atan2(dy, dx) - std::atan2(py - cy, px - cx);
  // The difference of two atan2 results can reach almost a full turn when the peak and the pixel
  // lie on either side of the negative x axis. Bringing it back into -pi to pi turns 6.2 into
  // about -0.083; without this, such a pixel would seem far from the peak.
  if (d > 3.1415927f) d -= 6.2831853f;
  if (d < -3.1415927f) d += 6.2831853f;
  const float a = d / angular;
  return height * std::exp(-(a * a + b * b) / 2.0f);
}

}  // namespace

TEST(TwodFeature, RotatedGaussianFollowsItsFormula) {
  const EXPERIMENT_RECORD e = twod_experiment();
  const IMAGE_RECORD image = twod_image(40, 40);
  TVO_2DFIT_PARAMETER_ARRAYS p;
  const float angle = 0.6f;
  // In order: centre x and y, height, the widths along and across the rotated axis, and the angle
  // in radians.
  const float values[6] = {20.0f, 18.0f, 50.0f, 4.0f, 2.0f, angle};
  for (int32_t k = 0; k < 6; ++k) twod_add(p, k + 1, TWOD_GAUSSIAN, 1, values[k], 1.0f);
  TVO_2DFIT_MODEL_BLOCK block;
  block.num_features = 1;
  int32_t status = STATUS_GOOD;
  const std::vector<float> model = twod_model(e, image, block, p, status);
  ASSERT_EQ(status, STATUS_GOOD);
  for (int32_t y = 10; y <= 28; y += 3) {
    for (int32_t x = 12; x <= 30; x += 3) {
      const float dx = static_cast<float>(x) - 0.5f - 20.0f;
      const float dy = static_cast<float>(y) - 0.5f - 18.0f;
      const float u = (std::cos(angle) * dx + std::sin(angle) * dy) / 4.0f;
      const float v = (-std::sin(angle) * dx + std::cos(angle) * dy) / 2.0f;
      // The feature is cut off beyond four widths along either rotated axis. Pixel (12, 28) has dx
      // = -8.5 and dy = 9.5, so v is about 6.3 and zero is expected. At the cut-off itself the
      // height is at most 50 * exp(-8) = 0.017, below the tolerance of 0.05, so rounding at that
      // edge cannot decide the result.
      const float expected = std::fabs(u) > 4.0f || std::fabs(v) > 4.0f ? 0.0f : 50.0f * std::exp(-(u * u + v * v) / 2);
      EXPECT_NEAR(at(model, image, x, y), expected, 0.05f) << x << "," << y;
    }
  }
}

TEST(TwodFeature, NegativeHeightAndZeroAngularWidthDrawNothing) {
  const EXPERIMENT_RECORD e = twod_experiment();
  const IMAGE_RECORD image = twod_image(30, 30);
  TVO_2DFIT_MODEL_BLOCK block;
  block.num_features = 2;
  TVO_2DFIT_PARAMETER_ARRAYS p;
  const float gaussian[6] = {15.0f, 15.0f, -80.0f, 3.0f, 3.0f, 0.0f};
  for (int32_t k = 0; k < 6; ++k) twod_add(p, k + 1, TWOD_GAUSSIAN, 1, gaussian[k], 1.0f);
  // Centre (0, 0), peak position (15, 15), height 80, radial width 2 and angular width 0. The zero
  // width must give an empty drawing with a good status, not a division by zero.
  const float polar[7] = {0.0f, 0.0f, 15.0f, 15.0f, 80.0f, 2.0f, 0.0f};
  for (int32_t k = 0; k < 7; ++k) twod_add(p, k + 1, TWOD_POLAR, 2, polar[k], 1.0f);
  int32_t status = STATUS_GOOD;
  const std::vector<float> model = twod_model(e, image, block, p, status);
  EXPECT_EQ(status, STATUS_GOOD);
  for (float v : model) ASSERT_LT(std::fabs(v), 1.0e-30f);

  // A negative polar width is an error of the profile routine.
  p.values[12] = -0.1f;
  // Index 12 is the polar feature's angular width, since the six Gaussian values come first and it
  // is the seventh polar value. The status is still good from the first call.
  twod_model(e, image, block, p, status);
  EXPECT_EQ(status, 20021);
}

TEST(TwodFeature, PolarGaussiansShareTheLastCentreAndTwinsMirrorThroughIt) {
  const EXPERIMENT_RECORD e = twod_experiment();
  const IMAGE_RECORD image = twod_image(60, 60);
  TVO_2DFIT_MODEL_BLOCK block;
  block.num_features = 2;
  TVO_2DFIT_PARAMETER_ARRAYS p;
  // Feature 1 sets the centre (30, 30); feature 2 is a twin on that centre.
  const float polar[7] = {30.0f, 30.0f, 40.0f, 30.0f, 60.0f, 1.5f, 0.05f};
  for (int32_t k = 0; k < 7; ++k) twod_add(p, k + 1, TWOD_POLAR, 1, polar[k], 1.0f);
  // A shared feature carries no centre of its own: position, height, radial width and angular
  // width are followed by the height of the twin. The twin lies at the point reflected through
  // (30, 30), so y = 2 * 30 - 45 = 15.
  const float twin[6] = {30.0f, 45.0f, 40.0f, 1.5f, 0.05f, 20.0f};
  for (int32_t k = 0; k < 6; ++k) twod_add(p, k + 1, TWOD_TWIN_SHARED, 2, twin[k], 1.0f);
  int32_t status = STATUS_GOOD;
  const std::vector<float> model = twod_model(e, image, block, p, status);
  ASSERT_EQ(status, STATUS_GOOD);
  // Peaks at the pixels holding (40, 30), (30, 45) and the twin's (30, 15).
  for (int32_t d = -1; d <= 1; ++d) {
    // The spots are a quarter turn apart, many angular widths of 0.05, so a single polar_value()
    // is enough at each place and no sum over the features is needed.
    EXPECT_NEAR(at(model, image, 41 + d, 31), polar_value(60.0f, 40.0f, 30.0f, 30.0f, 30.0f, 1.5f, 0.05f, 41 + d, 31),
                0.2f);
    EXPECT_NEAR(at(model, image, 31, 46 + d), polar_value(40.0f, 30.0f, 45.0f, 30.0f, 30.0f, 1.5f, 0.05f, 31, 46 + d),
                0.2f);
    EXPECT_NEAR(at(model, image, 31, 16 + d), polar_value(20.0f, 30.0f, 15.0f, 30.0f, 30.0f, 1.5f, 0.05f, 31, 16 + d),
                0.1f);
  }
  // The pixel opposite feature 1, at (20, 30), stays empty because only the twin type draws a
  // mirrored spot.
  EXPECT_LT(at(model, image, 21, 31), 1.0e-3f);
}

TEST(TwodFeature, SurfaceIsChebyshevSeriesWithHalvedFirstTerms) {
  const EXPERIMENT_RECORD e = twod_experiment();
  const IMAGE_RECORD image = twod_image(21, 11);
  TVO_2DFIT_MODEL_BLOCK block;
  block.num_features = 1;
  // The limits are the centres of the first and last pixels, 0.5 and 20.5 in x, which the series
  // maps to -1 and 1.
  block.x_min = 0.5f;
  block.x_max = 20.5f;
  block.y_min = 0.5f;
  block.y_max = 10.5f;
  struct Case {
    int32_t x_order, y_order;
    std::vector<float> c;
  };
  // Coefficients run with the x order fastest: (0,0), (1,0), (0,1), (1,1). The first case is a
  // constant 8 / 4 = 2. The second gives 1 + 1 + 1.5 + 1 = 4.5 at the last pixel, where s = t = 1,
  // and 1 - 1 - 1.5 + 1 = -0.5 at the first.
  const Case cases[] = {{0, 0, {8.0f}}, {1, 1, {4.0f, 2.0f, 3.0f, 1.0f}}};
  for (const Case& cs : cases) {
    block.x_order = cs.x_order;
    block.y_order = cs.y_order;
    TVO_2DFIT_PARAMETER_ARRAYS p;
    for (std::size_t k = 0; k < cs.c.size(); ++k)
      twod_add(p, static_cast<int32_t>(k) + 1, TWOD_SURFACE, 1, cs.c[k], 1.0f);
    int32_t status = STATUS_GOOD;
    const std::vector<float> model = twod_model(e, image, block, p, status);
    ASSERT_EQ(status, STATUS_GOOD);
    for (int32_t y = 1; y <= 11; y += 5) {
      for (int32_t x = 1; x <= 21; x += 4) {
        const float s = (2.0f * (static_cast<float>(x) - 0.5f) - 21.0f) / 20.0f;
        const float t = (2.0f * (static_cast<float>(y) - 0.5f) - 11.0f) / 10.0f;
        // Coefficient (i, j) of T_i(s) T_j(t), halved once for i = 0 and once for j = 0.
        float expected = cs.c[0] / 4.0f;
        if (cs.c.size() == 4) expected += cs.c[1] * s / 2.0f + cs.c[2] * t / 2.0f + cs.c[3] * s * t;
        EXPECT_NEAR(at(model, image, x, y), expected, 1.0e-5f) << x << "," << y;
      }
    }
  }
}

TEST(TwodFeature, SurfaceOrdersOfFortyAreRefused) {
  const EXPERIMENT_RECORD e = twod_experiment();
  const IMAGE_RECORD image = twod_image(8, 8);
  TVO_2DFIT_PARAMETER_ARRAYS p;
  twod_add(p, 1, TWOD_SURFACE, 1, 1.0f, 1.0f);
  TVO_2DFIT_MODEL_BLOCK block;
  block.num_features = 1;
  block.x_max = block.y_max = 8.0f;
  // The x order is checked before the y order, so the case with both at 40 reports the status of
  // x.
  const struct {
    int32_t x_order, y_order, status;
  } cases[] = {{40, 0, 110009}, {0, 40, 110010}, {40, 40, 110009}};
  for (const auto& c : cases) {
    block.x_order = c.x_order;
    block.y_order = c.y_order;
    int32_t status = STATUS_GOOD;
    const std::vector<float> model = twod_model(e, image, block, p, status);
    EXPECT_EQ(status, c.status);
    for (float v : model) ASSERT_EQ(v, 0.0f);
  }
}

TEST(TwodProjection, PositionsAndRefusals) {
  int32_t status = STATUS_GOOD;
  float x = 0.0f;
  float y = 0.0f;
  // Angle 2 runs along the unit vector, angle 1 across it.
  TVO_CAL_PROJECTION(0.1f, 1.0e-4f, 1.0e-4f, 50.0f, 50.0f, 1.0f, 0.0f, 0.0f, std::atan(0.001f), x, y, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_NEAR(x, 51.0f, 1.0e-4f);
  EXPECT_NEAR(y, 50.0f, 1.0e-4f);
  TVO_CAL_PROJECTION(0.1f, 1.0e-4f, 1.0e-4f, 50.0f, 50.0f, 1.0f, 0.0f, std::atan(0.002f), 0.0f, x, y, status);
  EXPECT_NEAR(x, 50.0f, 1.0e-4f);
  EXPECT_NEAR(y, 52.0f, 1.0e-4f);

  // A zero distance, a zero x pixel size or an angle 1 past a right angle gives 110021; a negative
  // y pixel size or an angle 2 past a right angle, in either direction, gives 110022. The angle
  // 1.6 lies just above pi / 2 = 1.571, where the projected ray no longer meets the detector.
  const struct {
    float distance, xps, yps, a1, a2;
    int32_t status;
  } cases[] = {
      {0.0f, 1e-4f, 1e-4f, 0.0f, 0.0f, 110021},  {0.1f, 0.0f, 1e-4f, 0.0f, 0.0f, 110021},
      {0.1f, 1e-4f, -1e-4f, 0.0f, 0.0f, 110022}, {0.1f, 1e-4f, 1e-4f, 1.6f, 0.0f, 110021},
      {0.1f, 1e-4f, 1e-4f, 0.0f, 1.6f, 110022},  {0.1f, 1e-4f, 1e-4f, 0.0f, -1.6f, 110022},
  };
  for (const auto& c : cases) {
    // The status carries over from one call to the next, so it is reset for each case.
    status = STATUS_GOOD;
    TVO_CAL_PROJECTION(c.distance, c.xps, c.yps, 0.0f, 0.0f, 1.0f, 0.0f, c.a1, c.a2, x, y, status);
    EXPECT_EQ(status, c.status) << c.distance << " " << c.a1 << " " << c.a2;
  }
}

TEST(TwodRowline, OrderZeroOnTheCentreAndReflectionMirrorsOrders) {
  const EXPERIMENT_RECORD e = twod_experiment();
  const IMAGE_RECORD image = twod_image(120, 120);
  std::array<float, 201> intensities{};
  // The angle between orders, chosen so that neighbours lie about 12 pixels apart: 12 pixels of
  // 1e-4 divided by the length of the ray to a point 40 pixels from the beam centre at distance
  // 0.1. That is 0.0012 / 0.10008, or about 0.012 radians.
  const float step = 12.0f * 1.0e-4f / std::hypot(0.1f, 40.0f * 1.0e-4f);
  // Only order 0: one spot on the row-line centre (and its reflection on it).
  intensities[100] = 50.0f;
  std::vector<float> model(image.data.size(), 0.0f);
  int32_t status = STATUS_GOOD;
  // The polar centre is (60, 20) and the row line's centre (60, 60), hence the radius of 40
  // pixels. With ratio 1 the reflected spot falls on the primary one at full height, which is why
  // twice the single spot is expected.
  TVO_ROWLINE(e, image.dim, image.roi, 1, 100, -3, 3, 60.0f, 20.0f, 60.0f, 60.0f, 0.0f, step, 0.0f, 1.0f, 1.5f, 0.02f,
              intensities.data(), image.XAXIS.data(), image.YAXIS.data(), model.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  for (int32_t x = 59; x <= 62; ++x)
    EXPECT_NEAR(at(model, image, x, 61), 2.0f * polar_value(50.0f, 60.0f, 60.0f, 60.0f, 20.0f, 1.5f, 0.02f, x, 61),
                0.2f);

  // Only order 2 with ratio 0.5: the primary spot 24 pixels to one side
  // across u, the reflected spot at half its height where order -2 lies.
  intensities[100] = 0.0f;
  // The intensity of order n sits at index n + 100, so this is order 2. The model still holds the
  // brighter order 0 spot and is cleared, so that brightest() looks at the new drawing alone.
  intensities[102] = 40.0f;
  std::fill(model.begin(), model.end(), 0.0f);
  TVO_ROWLINE(e, image.dim, image.roi, 1, 100, -3, 3, 60.0f, 20.0f, 60.0f, 60.0f, 0.0f, step, 0.0f, 0.5f, 1.5f,
              0.02f, intensities.data(), image.XAXIS.data(), image.YAXIS.data(), model.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  const auto primary = brightest(model, image);
  EXPECT_NEAR(primary.second, 61, 1);
  // Two orders of 12 pixels make 24. The absolute value leaves open on which side of the centre
  // the positive orders lie.
  EXPECT_NEAR(std::abs(primary.first - 61), 24, 1);
  // The centre at 60 is the edge between pixels 60 and 61, so the exact mirror of pixel x is 121 -
  // x: 36 for 85, while this line gives 37. The search one pixel to either side covers that
  // difference.
  const int32_t mirror = 122 - primary.first;
  float reflected = 0.0f;
  for (int32_t x = mirror - 1; x <= mirror + 1; ++x)
    for (int32_t y = 60; y <= 62; ++y) reflected = std::max(reflected, at(model, image, x, y));
  EXPECT_NEAR(reflected, 0.5f * model[image.index(primary.first, primary.second)], 0.5f);
}

TEST(TwodRowline, OrderChecksDrawNothing) {
  const EXPERIMENT_RECORD e = twod_experiment();
  const IMAGE_RECORD image = twod_image(40, 40);
  std::array<float, 201> intensities;
  intensities.fill(10.0f);
  // The range must stay within plus or minus max_order, max_order must not be zero, and the lowest
  // order must not exceed the highest; each rule has its own status.
  const struct {
    int32_t max_order, lowest, highest, status;
  } cases[] = {{100, -101, 0, 110005}, {100, 0, 101, 110005}, {0, 0, 0, 110001}, {100, 2, 1, 110013}};
  for (const auto& c : cases) {
    std::vector<float> model(image.data.size(), 0.0f);
    int32_t status = STATUS_GOOD;
    // The routine takes a pointer to the intensity of order -max_order. The offset keeps order 0
    // at the middle element: nothing is added for a max_order of 100, and 100 elements are skipped
    // for 0.
    TVO_ROWLINE(e, image.dim, image.roi, 1, c.max_order, c.lowest, c.highest, 20.0f, 5.0f, 20.0f, 20.0f, 0.0f, 0.01f,
                0.0f, 1.0f, 1.0f, 0.02f, intensities.data() + 100 - c.max_order, image.XAXIS.data(),
                image.YAXIS.data(), model.data(), status);
    EXPECT_EQ(status, c.status) << c.lowest << ".." << c.highest;
    for (float v : model) ASSERT_EQ(v, 0.0f);
  }

  // In the model an order beyond 100 is refused before anything is drawn.
  TVO_2DFIT_PARAMETER_ARRAYS p;
  // The same quantities as model parameters, led by the lowest and highest order. Here -101 is one
  // step outside the allowed range.
  const float row[12] = {-101.0f, 1.0f, 20.0f, 5.0f, 20.0f, 20.0f, 0.0f, 0.01f, 0.0f, 1.0f, 1.0f, 0.02f};
  for (int32_t k = 0; k < 12; ++k) twod_add(p, k + 1, TWOD_ROWLINE, 1, row[k], 1.0f);
  TVO_2DFIT_MODEL_BLOCK block;
  block.num_features = 1;
  int32_t status = STATUS_GOOD;
  const std::vector<float> model = twod_model(e, image, block, p, status);
  EXPECT_EQ(status, 110005);
  for (float v : model) ASSERT_EQ(v, 0.0f);
}

TEST(TwodSurfaceFit, RecoversAPlaneFromUnmaskedPixelsAndRefusesAnEmptySet) {
  IMAGE_RECORD image = twod_image(16, 12);
  image.roi = REGION_RECORD{3, 2, 14, 11};
  for (int32_t y = 1; y <= 12; ++y)
    for (int32_t x = 1; x <= 16; ++x)
      image.data[image.index(x, y)] = 5.0f + 0.5f * (static_cast<float>(x) - 0.5f) - 0.25f * (static_cast<float>(y) - 0.5f);
  // Masked pixels carry nonsense that must not reach the fit.
  image.mask[image.index(7, 5)] = 1;
  // The pixel lies inside the region, so only the mask can keep it out. A single value of a
  // million would pull the fitted plane far beyond the tolerance of 1.0e-3.
  image.data[image.index(7, 5)] = 1.0e6f;
  std::array<float, 1600> c{};
  // Starts at -1, so the 0 expected below must be set by the fit.
  int32_t failure = -1;
  float x_min = 0.0f, y_min = 0.0f, x_max = 0.0f, y_max = 0.0f;
  int32_t status = STATUS_GOOD;
  TVO_FITCHEBYSHEV(image, 40, 40, 1, 1, failure, x_min, y_min, x_max, y_max, c.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(failure, 0);
  // The limits returned are the centres of the region's outermost pixels: 3 - 0.5 = 2.5 and 14 -
  // 0.5 = 13.5 in x. The surface must be drawn with these same limits, or the coefficients
  // describe another plane.
  EXPECT_FLOAT_EQ(x_min, 2.5f);
  EXPECT_FLOAT_EQ(x_max, 13.5f);
  EXPECT_FLOAT_EQ(y_min, 1.5f);
  EXPECT_FLOAT_EQ(y_max, 10.5f);
  // Drawn back, the fitted surface is the plane.
  TVO_2DFIT_PARAMETER_ARRAYS p;
  // The fit stores its coefficients in a 40 x 40 array with the y order fastest, whereas the model
  // wants the x order fastest. For k = 0 to 3 the index is 0, 40, 1 and 41, which swaps the two;
  // copying in sequence would exchange the slopes in x and y.
  for (int32_t k = 0; k < 4; ++k) twod_add(p, k + 1, TWOD_SURFACE, 1, c[static_cast<std::size_t>((k / 2) + 40 * (k % 2))], 1.0f);
  TVO_2DFIT_MODEL_BLOCK block{1, 1, 1, x_min, y_min, x_max, y_max};
  const std::vector<float> model = twod_model(twod_experiment(), image, block, p, status);
  ASSERT_EQ(status, STATUS_GOOD);
  for (int32_t y = 2; y <= 11; y += 3)
    for (int32_t x = 3; x <= 14; x += 4)
      EXPECT_NEAR(model[image.index(x, y)],
                  5.0f + 0.5f * (static_cast<float>(x) - 0.5f) - 0.25f * (static_cast<float>(y) - 0.5f), 1.0e-3f);

  // With every pixel masked there is nothing to fit, and the routine must report this through the
  // status.
  std::fill(image.mask.begin(), image.mask.end(), uint8_t{1});
  status = STATUS_GOOD;
  TVO_FITCHEBYSHEV(image, 40, 40, 1, 1, failure, x_min, y_min, x_max, y_max, c.data(), status);
  EXPECT_EQ(status, 20005);
}
}  // namespace features_test
