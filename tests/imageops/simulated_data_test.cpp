#include "imageops/simulated_data.h"

#include <cmath>
#include <string>
#include <vector>

#include "dialogue/status.h"
#include "image_record_fixture.h"

namespace talvo::test::simulated_data_test {
namespace {

class SimulatedData : public ImageOps {};

constexpr double kPi = 3.14159265358979;

TEST_F(SimulatedData, CreateData) {
  IMAGE_RECORD image = make_image(8, 6, true);
  std::fill(image.data.begin(), image.data.end(), 9.0f);
  std::fill(image.variances.begin(), image.variances.end(), 9.0f);
  image.defined = false;
  // 9 lies beyond the X dimension and is asked again.
  const std::string text = run("9\n5\n3\n", [&](int32_t& s) { TVO_CREATEDATA(image, s); });
  EXPECT_NE(text.find("Must be within specified bounds"), std::string::npos) << text;
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(image.size.x, 5);
  EXPECT_EQ(image.size.y, 3);
  EXPECT_EQ(image.roi.x_start, 1);
  EXPECT_EQ(image.roi.y_start, 1);
  EXPECT_EQ(image.roi.x_end, 5);
  EXPECT_EQ(image.roi.y_end, 3);
  for (int32_t y = 1; y <= 6; ++y) {
    for (int32_t x = 1; x <= 8; ++x) {
      const float expected = (x <= 5 && y <= 3) ? 0.0f : 9.0f;  // the rest is not cleared
      EXPECT_EQ(at(image, x, y), expected) << x << "," << y;
      EXPECT_EQ(var(image, x, y), expected) << x << "," << y;
    }
  }
  EXPECT_EQ(image.XAXIS[0], 0.5f);
  EXPECT_EQ(image.XAXIS[4], 4.5f);
  EXPECT_EQ(image.YAXIS[2], 2.5f);
  EXPECT_EQ(image.title, "Simulated Data");
  EXPECT_EQ(image.x_axis_label, "Columns");
  EXPECT_EQ(image.y_axis_label, "Rows");
  EXPECT_EQ(image.z_axis_label, "Intensity");
  // The record is marked defined by the caller, not here.
  EXPECT_FALSE(image.defined);
}

TEST_F(SimulatedData, CreateDataDefaultsAndEndOfInput) {
  IMAGE_RECORD image = make_image(4, 2);
  run("\n\n", [&](int32_t& s) { TVO_CREATEDATA(image, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(image.roi.x_end, 4);
  EXPECT_EQ(image.roi.y_end, 2);
  for (const char* answers : {"", "2\n"}) {
    IMAGE_RECORD other = make_image(4, 2);
    other.data.assign(8, 3.0f);
    other.title = "old";
    run(answers, [&](int32_t& s) { TVO_CREATEDATA(other, s); });
    EXPECT_EQ(status, STATUS_USER_ESCAPE) << answers;
    EXPECT_EQ(other.data, image_array<float>(8, 3.0f));
    EXPECT_EQ(other.title, "old");
  }
  IMAGE_RECORD none;
  run("1\n1\n", [&](int32_t& s) { TVO_CREATEDATA(none, s); });
  EXPECT_EQ(status, TVO_BASE + 1);
}

TEST_F(SimulatedData, GaussianAlongItsAxes) {
  IMAGE_RECORD image = make_image(560, 11);
  // Centre on the centre of element (301, 6); widths 50 along X, 25 along Y.
  run("300.5\n5.5\n\n\n\n\n", [&](int32_t& s) { TVO_GAUSSIAN(image, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_FLOAT_EQ(at(image, 301, 6), 1000.0f);
  EXPECT_NEAR(at(image, 351, 6), 1000.0 * std::exp(-0.5), 1.0e-3);
  EXPECT_NEAR(at(image, 301, 11), 1000.0 * std::exp(-0.5 * 0.04), 1.0e-2);
  EXPECT_EQ(at(image, 551, 6), 0.0f);  // five standard deviations
  EXPECT_GT(at(image, 550, 6), 0.0f);
  EXPECT_EQ(at(image, 1, 6), 0.0f);
}

TEST_F(SimulatedData, GaussianRotatedAndAddedToData) {
  IMAGE_RECORD image = make_image(41, 41);
  image.data.assign(image.data.size(), 1.0f);
  // The default centre is the middle of the region: (20.5, 20.5).
  run("\n\n100\n90\n10\n5\n", [&](int32_t& s) { TVO_GAUSSIAN(image, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_NEAR(at(image, 21, 21), 101.0f, 1.0e-4);
  // The first width now runs along Y.
  EXPECT_NEAR(at(image, 21, 31), 1.0 + 100.0 * std::exp(-0.5), 1.0e-3);
  EXPECT_NEAR(at(image, 31, 21), 1.0 + 100.0 * std::exp(-2.0), 1.0e-3);
  EXPECT_NEAR(imageops_state().gaussian_orientation, kPi / 2.0, 1.0e-6);
}

TEST_F(SimulatedData, GaussianOnlyInRegionAndZeroWidthRefused) {
  IMAGE_RECORD image = make_image(9, 9);
  image.roi = REGION_RECORD{1, 1, 4, 9};
  run("4.5\n4.5\n10\n0\n3\n3\n", [&](int32_t& s) { TVO_GAUSSIAN(image, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_GT(at(image, 4, 5), 0.0f);
  EXPECT_EQ(at(image, 5, 5), 0.0f);
  IMAGE_RECORD flat = make_image(9, 9);
  run("4.5\n4.5\n10\n0\n0\n3\n", [&](int32_t& s) { TVO_GAUSSIAN(flat, s); });
  EXPECT_NE(status, STATUS_GOOD);
  EXPECT_EQ(flat.data, image_array<float>(81, 0.0f));
}

TEST_F(SimulatedData, GaussianEndOfInputAndBadRegion) {
  const char* answers[] = {"", "1\n", "1\n1\n", "1\n1\n7\n", "1\n1\n7\n0\n", "1\n1\n7\n0\n5\n", "1\n1\n7\n400\n"};
  for (const char* a : answers) {
    IMAGE_RECORD image = make_image(5, 5);
    run(a, [&](int32_t& s) { TVO_GAUSSIAN(image, s); });
    EXPECT_EQ(status, STATUS_USER_ESCAPE) << a;
    EXPECT_EQ(image.data, image_array<float>(25, 0.0f)) << a;
  }
  EXPECT_EQ(imageops_state().gaussian_intensity, 7.0f);  // answers given stay
  IMAGE_RECORD image = make_image(5, 5);
  image.roi = REGION_RECORD{1, 1, 5, 6};
  run("\n\n\n\n\n\n", [&](int32_t& s) { TVO_GAUSSIAN(image, s); });
  EXPECT_EQ(status, TVO_BASE + 6);
}

// Enter at each of the ring's seven geometry questions keeps the geometry.
constexpr const char* kGeometryDefaults = "\n\n\n\n\n\n\n";

// Pixels of 100 microns at 0.3 m, 2-theta 5 degrees: radius 262.47 pixels.
EXPERIMENT_RECORD ring_geometry() {
  EXPERIMENT_RECORD e;
  e.x_pixel_size = 100.0e-6f;
  e.y_pixel_size = 100.0e-6f;
  e.sample_distance = 0.3f;
  e.y_beam = 0.5f;  // row 1 passes through the beam centre
  return e;
}

TEST_F(SimulatedData, RingWithoutTilt) {
  EXPERIMENT_RECORD e = ring_geometry();
  const double radius_pixels = 0.3 * std::tan(5.0 * kPi / 180.0) / 100.0e-6;
  EXPECT_NEAR(radius_pixels, 262.47, 0.01);
  // Element 270's centre lies on the ring.
  e.x_beam = static_cast<float>(269.5 - radius_pixels);
  IMAGE_RECORD image = make_image(300, 1);
  const float two_theta = static_cast<float>(5.0 * kPi / 180.0);
  run("", [&](int32_t& s) { TVO_ADDPOWDERRING(e, two_theta, 500.0f, 2.0f * 100.0e-6f, image, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_NEAR(at(image, 270, 1), 500.0f, 0.05f);
  EXPECT_NEAR(at(image, 272, 1), 500.0 * std::exp(-0.5), 0.05);
  EXPECT_NEAR(at(image, 268, 1), 500.0 * std::exp(-0.5), 0.05);
  EXPECT_EQ(at(image, 281, 1), 0.0f);
  EXPECT_EQ(at(image, 259, 1), 0.0f);
  EXPECT_EQ(at(image, 1, 1), 0.0f);
}

TEST_F(SimulatedData, RingOnTiltedDetector) {
  // With the tilt plane along X, the ring crosses the X axis where the ray
  // to (u cos tau, 0, D + u sin tau) makes the angle 2-theta with the beam.
  EXPERIMENT_RECORD e = ring_geometry();
  const double tau = 10.0 * kPi / 180.0;
  const double t = std::tan(5.0 * kPi / 180.0);
  const double u = t * 0.3 / (std::cos(tau) - t * std::sin(tau));
  e.tilt_angle = static_cast<float>(tau);
  e.x_beam = static_cast<float>(299.5 - u / 100.0e-6);
  IMAGE_RECORD image = make_image(320, 1);
  run("", [&](int32_t& s) {
    TVO_ADDPOWDERRING(e, static_cast<float>(5.0 * kPi / 180.0), 100.0f, 1.0e-4f, image, s);
  });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_NEAR(at(image, 300, 1), 100.0f, 0.1f);
  EXPECT_LT(at(image, 302, 1), 20.0f);
}

TEST_F(SimulatedData, RingRefusals) {
  IMAGE_RECORD image = make_image(10, 10);
  EXPERIMENT_RECORD e = ring_geometry();
  run("", [&](int32_t& s) { TVO_ADDPOWDERRING(e, 0.1f, 1.0f, 0.0f, image, s); });
  EXPECT_EQ(status, TVO_BASE + 21);
  e.y_pixel_size = 0.0f;
  run("", [&](int32_t& s) { TVO_ADDPOWDERRING(e, 0.1f, 1.0f, 1.0e-4f, image, s); });
  EXPECT_EQ(status, TVO_BASE + 21);
  EXPECT_EQ(image.data, image_array<float>(100, 0.0f));
  image.roi.x_start = 0;
  run("", [&](int32_t& s) { TVO_ADDPOWDERRING(ring_geometry(), 0.1f, 1.0f, 1.0e-4f, image, s); });
  EXPECT_EQ(status, TVO_BASE + 5);
}

TEST_F(SimulatedData, PowderRingAsksItsGeometry) {
  EXPERIMENT_RECORD e = ring_geometry();
  IMAGE_RECORD image = make_image(400, 1);
  // Pixels of 50 by 60 microns, beam centre (10.5, 0.5), distance 200 mm,
  // no tilt; then the ring.
  const std::string text = run("50\n60\n10.5\n0.5\n200\n0\n0\n5\n40\n3\n",
                               [&](int32_t& s) { TVO_POWDERRING(e, image, s); });
  ASSERT_EQ(status, STATUS_GOOD) << text;
  // Asked in this order.
  std::size_t at_text = 0;
  for (const char* prompt :
       {"X-DIRECTION PIXEL SIZE (MICRONS)", "Y-DIRECTION PIXEL SIZE (MICRONS)", "X-PIXEL COORDINATE OF BEAM CENTRE",
        "Y-PIXEL COORDINATE OF BEAM CENTRE", "SAMPLE TO DETECTOR DISTANCE (MILLIMETRES)",
        "TILT PLANE ROTATION ANGLE (DEGREES)", "DETECTOR TILT ANGLE (DEGREES)",
        "OPENING ANGLE OF DIFFRACTION RING (DEGREES)"}) {
    const std::size_t found = text.find(prompt, at_text);
    ASSERT_NE(found, std::string::npos) << prompt << "\n" << text;
    at_text = found;
  }
  EXPECT_NEAR(e.x_pixel_size, 50.0e-6f, 1.0e-10f);
  EXPECT_NEAR(e.y_pixel_size, 60.0e-6f, 1.0e-10f);
  EXPECT_EQ(e.x_beam, 10.5f);
  EXPECT_NEAR(e.sample_distance, 0.2f, 1.0e-7f);
  EXPECT_TRUE(e.pixel_sizes_defined && e.beam_centre_defined && e.distance_defined && e.tilt_defined);
  // The ring lies 0.2 tan 5 degrees = 349.95 pixels of 50 microns from the
  // beam: element 361, whose centre is 360.5, is 0.05 pixels from it.
  const double radius_pixels = 0.2 * std::tan(5.0 * kPi / 180.0) / 50.0e-6;
  EXPECT_NEAR(at(image, 361, 1), 40.0 * std::exp(-0.5 * std::pow((350.0 - radius_pixels) / 3.0, 2)), 0.01);
  EXPECT_EQ(at(image, 340, 1), 0.0f);
}

TEST_F(SimulatedData, PowderRingEscapeInTheGeometryKeepsWhatWasAnswered) {
  EXPERIMENT_RECORD e = ring_geometry();
  IMAGE_RECORD image = make_image(30, 30);
  // Pixel sizes and beam centre answered; input ends at the distance.
  run("50\n60\n3\n4\n", [&](int32_t& s) { TVO_POWDERRING(e, image, s); });
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_NEAR(e.x_pixel_size, 50.0e-6f, 1.0e-10f);
  EXPECT_EQ(e.x_beam, 3.0f);
  EXPECT_EQ(e.y_beam, 4.0f);
  EXPECT_TRUE(e.pixel_sizes_defined);
  EXPECT_TRUE(e.beam_centre_defined);
  EXPECT_FALSE(e.distance_defined);
  EXPECT_FALSE(e.tilt_defined);
  EXPECT_FLOAT_EQ(e.sample_distance, 0.3f);
  EXPECT_EQ(image.data, image_array<float>(900, 0.0f));
}

TEST_F(SimulatedData, PowderRingCommand) {
  EXPERIMENT_RECORD e = ring_geometry();
  e.x_beam = 0.0f;
  IMAGE_RECORD image = make_image(300, 1);
  // The geometry kept as it is (seven defaults), then a ring of 2-theta 5
  // degrees, intensity 40, width 3 pixels.
  const std::string text =
      run(std::string(kGeometryDefaults) + "5\n40\n3\n", [&](int32_t& s) { TVO_POWDERRING(e, image, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_NE(text.find("OPENING ANGLE OF DIFFRACTION RING (DEGREES)"), std::string::npos) << text;
  // The centre of element 263 lies 262.5 pixels from the beam.
  EXPECT_NEAR(at(image, 263, 1), 40.0, 0.01);
  EXPECT_EQ(at(image, 240, 1), 0.0f);
  EXPECT_EQ(imageops_state().ring_intensity, 40.0f);
  EXPECT_EQ(imageops_state().ring_width_pixels, 3.0f);
}

TEST_F(SimulatedData, PowderRingEndOfInput) {
  // Input ending inside the geometry questions or inside the ring's own.
  for (const std::string answers : {"", "\n\n\n", "\n\n\n\n\n\n", "\n\n\n\n\n\n\n5\n",
                                    "\n\n\n\n\n\n\n5\n40\n", "\n\n\n\n\n\n\n91\n"}) {
    EXPERIMENT_RECORD e = ring_geometry();
    IMAGE_RECORD image = make_image(30, 30);
    run(answers, [&](int32_t& s) { TVO_POWDERRING(e, image, s); });
    EXPECT_EQ(status, STATUS_USER_ESCAPE) << answers;
    EXPECT_EQ(image.data, image_array<float>(900, 0.0f)) << answers;
  }
}

TEST_F(SimulatedData, TriangleAddsItsConstantAndTwiceAtTheVertices) {
  // The default vertices (15, 2), (15, 19), (5, 10) and c = 1: rows 2 to 19,
  // column 15 in every one of them, the vertices raised by 2c.
  IMAGE_RECORD image = make_image(20, 20);
  const std::string text = run("\n\n\n\n\n\n\n", [&](int32_t& s) {
    TVO_TRIANGLE(image.dim, image.roi, image.data.data(), s);
  });
  EXPECT_EQ(status, STATUS_GOOD) << text;
  EXPECT_NE(text.find("X-PIXEL FOR 1ST VERTEX (Range: 1 to 20) [15]"), std::string::npos) << text;
  for (int32_t y = 2; y <= 19; ++y) EXPECT_GE(at(image, 15, y), 1.0f) << y;
  EXPECT_EQ(at(image, 15, 2), 2.0f);
  EXPECT_EQ(at(image, 5, 10), 2.0f);
  EXPECT_EQ(at(image, 10, 10), 1.0f);
  EXPECT_EQ(at(image, 15, 1), 0.0f);
  EXPECT_EQ(at(image, 4, 10), 0.0f);

  // Three vertices in one row cover the columns between them; c = 0 changes
  // nothing.
  IMAGE_RECORD row = make_image(20, 20);
  run("3\n5\n9\n5\n6\n5\n0.5\n", [&](int32_t& s) { TVO_TRIANGLE(row.dim, row.roi, row.data.data(), s); });
  EXPECT_EQ(status, STATUS_GOOD);
  for (int32_t x = 3; x <= 9; ++x) EXPECT_GE(at(row, x, 5), 0.5f) << x;
  EXPECT_EQ(at(row, 2, 5), 0.0f);
  EXPECT_EQ(at(row, 10, 5), 0.0f);
  IMAGE_RECORD none = make_image(20, 20);
  run("\n\n\n\n\n\n0\n", [&](int32_t& s) { TVO_TRIANGLE(none.dim, none.roi, none.data.data(), s); });
  EXPECT_EQ(none.data, image_array<float>(400, 0.0f));

  // An escape changes nothing; a region beyond the array is refused.
  IMAGE_RECORD escaped = make_image(20, 20);
  run("\n\n\\\\\n", [&](int32_t& s) { TVO_TRIANGLE(escaped.dim, escaped.roi, escaped.data.data(), s); });
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(escaped.data, image_array<float>(400, 0.0f));
  const REGION_RECORD bad{1, 1, 21, 20};
  run("", [&](int32_t& s) { TVO_TRIANGLE(image.dim, bad, image.data.data(), s); });
  EXPECT_EQ(status, TVO_BASE + 5);
}

}  // namespace
}  // namespace talvo::test::simulated_data_test
