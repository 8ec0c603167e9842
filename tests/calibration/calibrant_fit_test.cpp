/*
 * Checks the least-squares fit of beam centre, sample distance, wavelength and detector tilt on
 * ring coordinates computed from a known cone geometry. The coordinates are not passed as
 * arguments: make_rings writes them into the run's shared ring store and the fit reads them there,
 * so the rings have to be made before the call. The fitted record is compared with the geometry
 * behind the points, and the residual routine is also called by itself. Failed fits must leave the
 * experiment record as it was.
 */
#include "calibration/calibrant/calibrant_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "calibration/beam_centre/ring_store.h"
#include "cone_points.h"
#include "support/capture.h"

using namespace talvo;

namespace calibrant_fit_test {
namespace {

// Lengths in the ring store are in metres, while the experiment record gives the beam centre in
// pixels. A beam at pixel 1000.3 therefore lies at 0.10003 m.
constexpr double kPixel = 1.0e-4;
constexpr double kLambda = 0.7e-10;
// In metres and in decreasing order, so ring 1 is the innermost.
const float kD[6] = {3.1355e-10f, 1.9201e-10f, 1.6375e-10f, 1.3577e-10f, 1.2459e-10f, 1.1086e-10f};

class CalibrantFitTest : public test::FreshRun {
 protected:
  // Rings of the d-spacings above made with the true geometry.
  void make_rings(int32_t rings, int32_t per_ring, const test::ConeGeometry& g) {
    // Bragg's law gives the cone angle as 2 asin(lambda / 2d). For ring 1 this is 2 asin(0.7 /
    // 6.271), about 0.224 radians, or a radius of about 45 mm at 0.2 m without tilt. kD has six
    // entries, so rings may not exceed 6.
    for (int32_t r = 1; r <= rings; ++r)
      test::cone_ring(r, 2.0 * std::asin(kLambda / (2.0 * kD[r - 1])), per_ring, g);
  }
  // A start geometry near the true one.
  EXPERIMENT_RECORD start() {
    // Against the geometry of the first test the centre is off by 0.7 and 1.7 pixels, the distance
    // by 3 mm and the tilt by 0.04 radians.
    EXPERIMENT_RECORD e;
    e.x_pixel_size = e.y_pixel_size = static_cast<float>(kPixel);
    e.x_beam = 1001.0f;
    e.y_beam = 1019.0f;
    e.sample_distance = 0.203f;
    e.wavelength = 0.702e-10f;
    e.tilt_plane_rotation = 0.5f;
    e.tilt_angle = 0.01f;
    return e;
  }
};

TEST_F(CalibrantFitTest, RecoversTheGeometryFromConeCoordinates) {
  const test::ConeGeometry g{1000.3 * kPixel, 1020.7 * kPixel, 0.2, 0.6, 0.05};
  make_rings(6, 36, g);
  EXPERIMENT_RECORD e = start();
  float error = 0;
  test::ConsoleCapture capture;
  TVO_FITCALIBRANT(false, 50, 6, kD, false, 3.0f, true, true, true, true, e, error, status);
  const std::string out = capture.text();
  ASSERT_EQ(status, STATUS_GOOD) << out;
  EXPECT_NEAR(e.x_beam, 1000.3f, 0.01f);
  EXPECT_NEAR(e.y_beam, 1020.7f, 0.01f);
  // Distance and wavelength can both be found because several rings are fitted. At small angles a
  // radius is nearly distance times wavelength over d, so only the departure from this at larger
  // angles separates the two.
  EXPECT_NEAR(e.sample_distance, 0.2f, 2e-6f);
  EXPECT_NEAR(e.wavelength, 0.7e-10f, 1e-15f);
  EXPECT_NEAR(e.tilt_plane_rotation, 0.6f, 2e-3f);
  EXPECT_NEAR(e.tilt_angle, 0.05f, 1e-4f);
  EXPECT_GE(error, 0.0f);
  EXPECT_LT(error, 1e-3f);  // millimetres
  // Six rings of 36 points make the 216 coordinates.
  EXPECT_NE(out.find("INFO: Number of coordinates =    216"), std::string::npos) << out;
  EXPECT_NE(out.find("INFO: RMS residual = "), std::string::npos);
}

TEST_F(CalibrantFitTest, NegativeRotationIsNormalisedWithTheTiltNegated) {
  const test::ConeGeometry g{1000.3 * kPixel, 1020.7 * kPixel, 0.2, -0.5, 0.02};
  make_rings(4, 36, g);
  EXPERIMENT_RECORD e = start();
  e.tilt_plane_rotation = -0.45f;
  float error = 0;
  test::ConsoleCapture capture;
  TVO_FITCALIBRANT(false, 50, 4, kD, true, 3.0f, true, true, true, true, e, error, status);
  capture.text();
  ASSERT_EQ(status, STATUS_GOOD);
  // A rotation of -0.5 with a tilt of 0.02 is the same plane as one of pi - 0.5, about 2.64, with
  // -0.02. Half a turn reverses the tilt direction, so the sign has to change with it.
  EXPECT_NEAR(e.tilt_plane_rotation, 3.1415925f - 0.5f, 2e-3f);
  EXPECT_NEAR(e.tilt_angle, -0.02f, 1e-4f);
  // cone_ring sets only the number of points on each ring, so the ring count of 4 was written by
  // the fit.
  EXPECT_EQ(calibration_rings().NUM_RINGS, 4);
}

TEST_F(CalibrantFitTest, ResidualIsZeroOnTheRingAndMillimetresOffIt) {
  const test::ConeGeometry g{0.1, 0.1, 0.2, 0.3, 0.001};
  make_rings(1, 4, g);
  CALIBRATION_RING_COMMON& s = calibration_rings();
  // Move the second point 0.1 mm outwards along its radius.
  const std::size_t e = CALIBRATION_RING_COMMON::at(2, 1);
  const double a = std::atan2(s.Y_COORDINATES[e] - 0.1, s.X_COORDINATES[e] - 0.1);
  s.X_COORDINATES[e] += static_cast<float>(1e-4 * std::cos(a));
  s.Y_COORDINATES[e] += static_cast<float>(1e-4 * std::sin(a));
  // The residual routine takes no d-spacings as arguments. It needs the ring count and d-spacings
  // in the store, which make_rings does not fill in.
  s.NUM_RINGS = 1;
  s.RING_DSPACINGS[0] = kD[0];
  // The parameters are centre x, centre y, distance, wavelength, tilt plane rotation and tilt
  // angle, in metres and radians.
  const float p[6] = {0.1f, 0.1f, 0.2f, static_cast<float>(kLambda), 0.3f, 0.001f};
  float model[4];
  int32_t stop = 7;
  TVO_LSQCALIBRANT_RESIDUALS(nullptr, false, DIM_RECORD{4, 1}, REGION_RECORD{1, 1, 4, 1}, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, 6, p, 4, 1, false, stop, model, status);
  EXPECT_EQ(stop, 0);
  EXPECT_NEAR(model[0], 0.0f, 1e-3f);
  // The shift of 1e-4 m must come back as 0.1, which fixes the unit as millimetres.
  EXPECT_NEAR(model[1], 0.1f, 2e-3f);
}

TEST_F(CalibrantFitTest, RadialErrorConventionsAndFixedParameters) {
  const test::ConeGeometry g{1000.3 * kPixel, 1020.7 * kPixel, 0.2, 0.6, 0.05};
  make_rings(2, 3, g);  // six coordinates
  EXPERIMENT_RECORD e = start();
  float error = 0;
  test::ConsoleCapture capture;
  TVO_LSQCALIBRANT(50, 2, kD, true, true, true, true, e, error, status);
  ASSERT_EQ(status, STATUS_GOOD);
  // Six coordinates for six parameters leave no degrees of freedom, so the error can't be
  // estimated and holds this marker. Code that uses the error has to test for it first.
  EXPECT_EQ(error, -1.7e38f);

  // All switches off: nothing moves, the misfit of the start geometry is
  // reported.
  make_rings(3, 3, g);
  const EXPERIMENT_RECORD before = start();
  e = before;
  TVO_LSQCALIBRANT(50, 3, kD, false, false, false, false, e, error, status);
  const std::string out = capture.text();
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(e, before);
  EXPECT_GT(error, 0.0f);
}

TEST_F(CalibrantFitTest, NoCoordinatesAndBadArgumentsLeaveTheRecord) {
  const EXPERIMENT_RECORD before = start();
  struct Case {
    int32_t max_rings, ring_count, code;
    bool message;
  };
  // No rings are made in this test, so valid limits end in the message about missing coordinates,
  // also for a ring count of 0. A maximum below 1 or below the ring count is refused with its own
  // code and without that message.
  const Case cases[] = {{50, 4, 119999, true}, {50, 0, 119999, true}, {0, 4, 110001, false}, {3, 4, 110005, false}};
  for (const auto& c : cases) {
    EXPERIMENT_RECORD e = before;
    float error = 5.0f;
    int32_t s = STATUS_GOOD;
    test::ConsoleCapture capture;
    TVO_FITCALIBRANT(false, c.max_rings, c.ring_count, kD, true, 3.0f, true, true, true, true, e, error, s);
    const std::string out = capture.text();
    EXPECT_EQ(s, c.code);
    EXPECT_EQ(out.find("ERROR: There are no coordinates to fit !") != std::string::npos, c.message);
    EXPECT_EQ(e, before);
    IO_STATUS_RESET(s);
  }
}

TEST_F(CalibrantFitTest, DegenerateCoordinatesNeverGiveNotANumberAsSuccess) {
  const test::ConeGeometry g{1000.3 * kPixel, 1020.7 * kPixel, 0.2, 0.6, 0.05};
  // All points on one ring: distance and wavelength cannot both be found.
  make_rings(1, 36, g);
  EXPERIMENT_RECORD e = start();
  float error = 0;
  {
    test::ConsoleCapture capture;
    TVO_FITCALIBRANT(false, 50, 1, kD, true, 3.0f, true, true, true, true, e, error, status);
    capture.text();
  }
  // Both outcomes are accepted: the fit may fail, but if it reports success each result must be
  // finite.
  if (status == STATUS_GOOD) {
    for (float v : {e.x_beam, e.y_beam, e.sample_distance, e.wavelength, e.tilt_angle, e.tilt_plane_rotation, error})
      EXPECT_TRUE(std::isfinite(v));
  }
  // The fit above may have left a bad status. It is cleared so that the failure expected below can
  // only come from the next fit.
  IO_STATUS_RESET(status);

  // A coordinate that is not a number: the fit fails, the record stays.
  make_rings(3, 12, g);
  calibration_rings().X_COORDINATES[CALIBRATION_RING_COMMON::at(5, 2)] = std::numeric_limits<float>::quiet_NaN();
  const EXPERIMENT_RECORD before = start();
  // The first fit may have changed e, so the second begins again from the start geometry.
  e = before;
  {
    test::ConsoleCapture capture;
    TVO_FITCALIBRANT(false, 50, 3, kD, true, 3.0f, true, true, true, true, e, error, status);
    capture.text();
  }
  EXPECT_NE(status, STATUS_GOOD);
  EXPECT_EQ(e, before);
}

}  // namespace
}  // namespace calibrant_fit_test
