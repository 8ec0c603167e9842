// Scale and offset between images, variances from the data, linearisation of
// image plates and film, the polarisation factor, the symmetric function and
// the linear 1-D scaling: the computations and their typed dialogues.
#include <gtest/gtest.h>

#include <cmath>

#include "image_record_fixture.h"
#include "imageops/linearisation.h"
#include "imageops/offset_scale.h"
#include "imageops/polarisation_effect.h"
#include "imageops/radial_functions.h"
#include "imageops/variance_estimate.h"

namespace talvo::test::image_tools_test {
namespace {

// A record whose region holds the given values in row order.
IMAGE_RECORD image_of(int32_t nx, int32_t ny, std::initializer_list<float> values, bool variances = false) {
  IMAGE_RECORD image = make_image(nx, ny, variances);
  std::size_t i = 0;
  for (float v : values) image.data[i++] = v;
  return image;
}

using ImageTools = ImageOps;

TEST_F(ImageTools, OffsetWithAKnownScaleCountsInclusiveBounds) {
  // Memory 290 equals the second saturation value: inclusive, so it counts.
  const IMAGE_RECORD current = image_of(3, 1, {60.0f, 150.0f, 2000.0f});
  const IMAGE_RECORD memory = image_of(3, 1, {100.0f, 290.0f, 100.0f});
  const offset_scale_result r = offset_for_known_scale(current, memory, 2.0f, 0.0f, 840.0f, 0.0f, 290.0f);
  ASSERT_TRUE(r.found);
  EXPECT_FLOAT_EQ(r.offset, (20.0f + 10.0f) / 2.0f);  // 2*60-100 and 2*150-290; 2000 is saturated
  EXPECT_FALSE(offset_for_known_scale(current, memory, 2.0f, 5000.0f, 6000.0f, 0.0f, 290.0f).found);
}

TEST_F(ImageTools, ScaleAndOffsetFromTwoGroups) {
  // The worked pair: s = 2, o = -10. The memory at the saturation value is
  // left out of both groups.
  const IMAGE_RECORD current = image_of(3, 1, {50.0f, 150.0f, 120.0f});
  const IMAGE_RECORD memory = image_of(3, 1, {20.0f, 70.0f, 290.0f});
  offset_scale_result r = scale_and_offset(current, memory, 100.0f, 290.0f);
  ASSERT_TRUE(r.found);
  EXPECT_FLOAT_EQ(r.scale, 2.0f);
  EXPECT_FLOAT_EQ(r.offset, -10.0f);
  // Every current value below the separation: no upper group.
  EXPECT_FALSE(scale_and_offset(current, memory, 1000.0f, 290.0f).found);
  // A scale of exactly 1 leaves the offset undefined instead of dividing by 0.
  const IMAGE_RECORD shifted = image_of(2, 1, {30.0f, 130.0f});
  const IMAGE_RECORD base = image_of(2, 1, {20.0f, 120.0f});
  r = scale_and_offset(shifted, base, 100.0f, 290.0f);
  ASSERT_TRUE(r.found);
  EXPECT_FLOAT_EQ(r.scale, 1.0f);
  EXPECT_FALSE(r.offset_defined);
}

TEST_F(ImageTools, OffsetCommandReportsAndKeepsTheFoundScale) {
  IMAGE_RECORD current = image_of(2, 1, {50.0f, 150.0f});
  IMAGE_RECORD memory = image_of(2, 1, {20.0f, 70.0f});
  std::string out = run("NO\n100\n\n\n\n290\n", [&](int32_t& s) { TVO_OFFSET(current, memory, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(has_line(out, "INFO: Scaling factor =     2.0000")) << out;
  EXPECT_TRUE(has_line(out, "INFO: Offset =    -10.000")) << out;
  // The next use with the scale known offers the scale found.
  out = run("YES\n\\\\\n", [&](int32_t& s) { TVO_OFFSET(current, memory, s); });
  EXPECT_NE(out.find("SCALE FACTOR [2.0"), std::string::npos) << out;
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  // A region beyond the memory: 110005 and nothing asked.
  IMAGE_RECORD small = image_of(1, 1, {1.0f});
  out = run("", [&](int32_t& s) { TVO_OFFSET(current, small, s); });
  EXPECT_EQ(status, 110005);
  EXPECT_EQ(out.find("SCALING KNOWN"), std::string::npos) << out;
}

TEST_F(ImageTools, VariancesFromTheData) {
  // A flat 4 x 3 region of 100: gain 0 and every variance 0, edges included.
  IMAGE_RECORD flat = make_image(4, 3, true);
  for (float& v : flat.data) v = 100.0f;
  for (float& v : flat.variances) v = 7.0f;
  std::string out = run("\n\n", [&](int32_t& s) { TVO_VARIANCES(flat, s); });
  EXPECT_NE(out.find("Scaling constant =   0.0000    "), std::string::npos) << out;
  for (float v : flat.variances) EXPECT_EQ(v, 0.0f);

  // Fixed values below the fog and above saturation; the block mean inside.
  IMAGE_RECORD image = image_of(3, 3, {100, 100, 100, 100, 110, 300, 50, 100, 100}, true);
  const std::optional<float> gain = variance_scaling_constant(image, 254.0f, 80.0f);
  ASSERT_TRUE(gain.has_value());
  const float m8 = 0.125f * (100 * 5 + 300 + 50 + 100);
  EXPECT_FLOAT_EQ(*gain, (110.0f - m8) * (110.0f - m8) / 110.0f * 0.8888888f);
  fill_variances(*gain, 254.0f, 80.0f, image);
  EXPECT_FLOAT_EQ(var(image, 2, 2), *gain * (100 * 5 + 300 + 50 + 100 + 110) / 9.0f);
  EXPECT_EQ(var(image, 3, 2), 1.0e20f);
  EXPECT_FLOAT_EQ(var(image, 1, 3), *gain * 80.0f);
  EXPECT_FLOAT_EQ(var(image, 1, 1), *gain * 100.0f);

  // Two rows: no interior element, the variances stay.
  IMAGE_RECORD thin = make_image(5, 2, true);
  for (float& v : thin.data) v = 100.0f;
  for (float& v : thin.variances) v = 7.0f;
  out = run("\n\n", [&](int32_t& s) { TVO_VARIANCES(thin, s); });
  EXPECT_NE(out.find("Scaling constant can not be calculated"), std::string::npos) << out;
  for (float v : thin.variances) EXPECT_EQ(v, 7.0f);
}

TEST_F(ImageTools, ImagePlateLinearisation) {
  struct Case {
    float in;
    float out;
  };
  // S = 10000, L = 5, b = 16; values beyond the table are held to its ends,
  // and a NaN element is left alone.
  const Case cases[] = {{32768.0f, 40.0f},      {0.0f, 0.12649f},  {65535.0f, 12646.9f},
                        {32767.6f, 40.0f},      {-20.0f, 0.12649f}, {1.0e30f, 12646.9f}};
  IMAGE_RECORD image = make_image(7, 1);
  for (int k = 0; k < 6; ++k) image.data[k] = cases[k].in;
  image.data[6] = std::nanf("");
  const std::string out = run("\n\n\n", [&](int32_t& s) { TVO_FUJI(image, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_LT(out.find("WARNING: User input has changed"), out.find("SENSITIVITY")) << out;
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(image.data[k], cases[k].out, cases[k].out * 1e-5f) << k;
  EXPECT_TRUE(std::isnan(image.data[6]));
  // Thirty-two bits: beyond the table the formula is used, within bounds.
  IMAGE_RECORD wide = image_of(1, 1, {4294967295.0f});
  linearise_image_plate(10000, 5.0f, 32, wide);
  EXPECT_NEAR(wide.data[0], image_plate_dose(10000, 5.0f, 32, 4294967295.0f), 1.0f);
}

TEST_F(ImageTools, FilmLinearisationAndItsVariances) {
  IMAGE_RECORD image = image_of(4, 1, {128.0f, 64.0f, 20.0f, 255.0f}, true);
  IMAGE_RECORD outside = make_image(5, 1, true);
  std::string out = run("\n\n\n\n\n\n\n", [&](int32_t& s) { TVO_LINEARISE(image, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_NEAR(at(image, 1, 1), 136.96f, 1e-3f);
  EXPECT_NEAR(at(image, 2, 1), 66.24f, 1e-3f);
  EXPECT_NEAR(var(image, 1, 1), 58.30f, 0.01f);
  EXPECT_EQ(var(image, 3, 1), 1.0e10f);  // below the fog of 20.48
  EXPECT_EQ(var(image, 4, 1), 1.0e10f);  // above the saturation of 254
  // Without variances only the unit density and the constant are asked.
  IMAGE_RECORD plain = image_of(2, 1, {0.0f, 128.0f});
  out = run("\n\n", [&](int32_t& s) { TVO_LINEARISE(plain, s); });
  EXPECT_EQ(out.find("SELWYN GRANULARITY"), std::string::npos) << out;
  EXPECT_EQ(at(plain, 1, 1), 0.0f);
  // An escape at the last prompt changes nothing.
  IMAGE_RECORD kept = image_of(1, 1, {128.0f}, true);
  run("\n\n\n\n\n\n\\\\\n", [&](int32_t& s) { TVO_LINEARISE(kept, s); });
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(at(kept, 1, 1), 128.0f);
  EXPECT_EQ(var(kept, 1, 1), 0.0f);
}

TEST_F(ImageTools, PolarisationFactor) {
  // At 2θ = 45° (r = D): the row through the beam with P = 1 is halved, the
  // column kept; P = 0 gives 0.75 at any azimuth; P = -1 swaps row and column.
  struct Case {
    float p, dx, dy, factor;
  };
  const Case cases[] = {{1.0f, 0.3f, 0.0f, 0.5f},  {1.0f, 0.0f, 0.3f, 1.0f},   {0.0f, 0.3f, 0.0f, 0.75f},
                        {0.0f, 0.0f, -0.3f, 0.75f}, {-1.0f, 0.0f, 0.3f, 0.5f}, {-1.0f, 0.3f, 0.0f, 1.0f},
                        {0.7f, 0.0f, 0.0f, 1.0f}};
  for (const Case& c : cases) EXPECT_NEAR(polarisation_factor(c.p, c.dx, c.dy, 0.3f), c.factor, 1e-6f) << c.p;

  // Data and variances of the region only; the mask is not consulted.
  EXPERIMENT_RECORD e;
  e.polarisation = 1.0f;
  e.x_pixel_size = e.y_pixel_size = 0.1f;
  e.sample_distance = 0.3f;
  e.x_beam = 0.5f;
  e.y_beam = 0.5f;
  IMAGE_RECORD image = make_image(5, 2, true);
  for (float& v : image.data) v = 8.0f;
  for (float& v : image.variances) v = 4.0f;
  mask(image, 4, 1);
  image.roi = REGION_RECORD{1, 1, 4, 1};
  apply_polarisation(e, image);
  EXPECT_EQ(at(image, 1, 1), 8.0f);  // on the beam
  EXPECT_NEAR(at(image, 4, 1), 4.0f, 1e-5f);
  EXPECT_NEAR(var(image, 4, 1), 1.0f, 1e-5f);
  EXPECT_EQ(at(image, 5, 1), 8.0f);
  EXPECT_EQ(at(image, 1, 2), 8.0f);
}

TEST_F(ImageTools, PolarisationFormWritesTheGeometryBack) {
  // The form accepted as filled: 100 microns and 300 mm are kept in metres,
  // the four flags set, the single element on the beam kept.
  EXPERIMENT_RECORD e;
  e.polarisation = 0.5f;
  e.x_pixel_size = e.y_pixel_size = 1.0e-4f;
  e.sample_distance = 0.3f;
  e.x_beam = e.y_beam = 0.5f;
  IMAGE_RECORD image = make_image(3, 3);
  for (float& v : image.data) v = 8.0f;
  image.roi = REGION_RECORD{1, 1, 1, 1};
  run("O.K.\n", [&](int32_t& s) { TVO_POLARISATION(e, image, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_FLOAT_EQ(e.x_pixel_size, 1.0e-4f);
  EXPECT_FLOAT_EQ(e.sample_distance, 0.3f);
  EXPECT_TRUE(e.pixel_sizes_defined && e.polarisation_defined && e.distance_defined && e.beam_centre_defined);
  EXPECT_FALSE(e.correct_polarisation);
  EXPECT_EQ(at(image, 1, 1), 8.0f);
  // "CANCEL" changes neither record.
  EXPERIMENT_RECORD untouched;
  run("CANCEL\n", [&](int32_t& s) { TVO_POLARISATION(untouched, image, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_FALSE(untouched.distance_defined);
}

TEST_F(ImageTools, SymmetricFunctionFromAProfile) {
  // Profile P(n) = n in bins of the pixel size, centre (50.5, 50.5).
  std::vector<float> profile(10);
  for (int n = 1; n <= 10; ++n) profile[n - 1] = static_cast<float>(n);
  EXPERIMENT_RECORD e;
  e.x_pixel_size = e.y_pixel_size = 1.0e-4f;
  IMAGE_RECORD image = make_image(100, 100);
  run("50.5\n50.5\n", [&](int32_t& s) { TVO_SYMFUN(1.0e-4f, DIM_RECORD{10, 1}, 10, profile.data(), e, image, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_FLOAT_EQ(at(image, 51, 51), 1.0f);
  EXPECT_FLOAT_EQ(at(image, 52, 51), 1.5f);
  EXPECT_FLOAT_EQ(at(image, 53, 51), 2.5f);
  EXPECT_FLOAT_EQ(at(image, 100, 100), 10.0f);
  // A profile length beyond its array is refused before anything is read.
  run("1\n1\n", [&](int32_t& s) { TVO_SYMFUN(1.0e-4f, DIM_RECORD{10, 1}, 11, profile.data(), e, image, s); });
  EXPECT_EQ(status, 20001);
}

TEST_F(ImageTools, LinearScalingOfOneDimensionalData) {
  IMAGE_RECORD image = make_image(200, 2);
  for (float& v : image.data) v = 1.0f;
  image.XAXIS[49] = 50.5f;
  image.XAXIS[99] = 100.0f;
  image.XAXIS[198] = 199.0f;
  run("1\n100\n1.1\n", [&](int32_t& s) { TVO_1DINTERPOLATE(image, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_NEAR(at(image, 50, 1), 1.05f, 1e-6f);
  EXPECT_NEAR(at(image, 100, 1), 1.1f, 1e-6f);
  EXPECT_NEAR(at(image, 199, 1), 1.2f, 1e-6f);
  EXPECT_EQ(at(image, 199, 2), 1.0f);  // only the first row
  // Equal coordinates define no slope: refused, nothing changed.
  const std::string out = run("5\n5\n2\n", [&](int32_t& s) { TVO_1DINTERPOLATE(image, s); });
  EXPECT_NE(out.find("WARNING: The reference and scaling coordinates must differ"), std::string::npos) << out;
  EXPECT_NEAR(at(image, 199, 1), 1.2f, 1e-6f);
}

}  // namespace
}  // namespace talvo::test::image_tools_test
