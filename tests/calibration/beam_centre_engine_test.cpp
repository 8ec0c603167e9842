// The beam centre from given positions, method by method: the centres of
// known circles, ellipses and pairs come back, too few positions leave the
// centre as it was, and the direct-beam fit finds a synthetic mark.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calibration/beam_centre/beam_centre_engine.h"
#include "dialogue/status.h"
#include "support/capture.h"
#include "synthetic_image.h"

namespace talvo::test::beam_centre_engine_test {
namespace {

constexpr float kPixelX = 100.0e-6f;
constexpr float kPixelY = 150.0e-6f;

class BeamCentreEngine : public FreshRun {};

// count positions on the ellipse of centre (x_c, y_c) pixels, radii r1 and
// r2 (metres, r1 along the axis at angle radians from +X), in pixels.
BeamCentreInput on_ellipse(int32_t method, int32_t count, double x_c, double y_c, double r1, double r2,
                           double angle) {
  BeamCentreInput in;
  in.method = method;
  in.x_pixel_size = kPixelX;
  in.y_pixel_size = kPixelY;
  in.x_beam = 1.0f;
  in.y_beam = 2.0f;
  for (int32_t k = 0; k < count; ++k) {
    const double t = 0.2 + 2.0 * M_PI * k / count;
    const double u = r1 * std::cos(t);
    const double v = r2 * std::sin(t);
    in.x.push_back(static_cast<float>(x_c + (u * std::cos(angle) - v * std::sin(angle)) / kPixelX));
    in.y.push_back(static_cast<float>(y_c + (u * std::sin(angle) + v * std::cos(angle)) / kPixelY));
  }
  return in;
}

TEST_F(BeamCentreEngine, EachMethodGivesTheCentreOfItsPositions) {
  struct Case {
    const char* what;
    BeamCentreInput input;
    bool enough;
    float x_beam, y_beam;  // expected centre, pixels
  };
  BeamCentreInput pairs;
  pairs.method = BEAM_AVERAGED;
  // Two pairs about (20, 30) and one unpaired position, which is ignored.
  pairs.x = {10.0f, 30.0f, 25.0f, 15.0f, 90.0f};
  pairs.y = {20.0f, 40.0f, 10.0f, 50.0f, 90.0f};
  BeamCentreInput one_position = pairs;
  one_position.x = {10.0f};
  one_position.y = {20.0f};
  BeamCentreInput single = pairs;
  single.method = BEAM_GRAPHICAL;
  single.x = {12.5f};
  single.y = {33.25f};
  const Case cases[] = {
      {"pairs", pairs, true, 20.0f, 30.0f},
      {"unpaired", one_position, false, 0.0f, 0.0f},
      {"single", single, true, 12.5f, 33.25f},
      {"circle", on_ellipse(BEAM_CIRCLE, 7, 40.3, 37.8, 3.0e-3, 3.0e-3, 0.0), true, 40.3f, 37.8f},
      {"circle of two", on_ellipse(BEAM_CIRCLE, 2, 40.3, 37.8, 3.0e-3, 3.0e-3, 0.0), false, 1.0f, 2.0f},
      {"ellipse", on_ellipse(BEAM_ELLIPSE, 9, 52.6, 48.1, 4.0e-3, 3.0e-3, 0.4), true, 52.6f, 48.1f},
      {"ellipse of four", on_ellipse(BEAM_ELLIPSE, 4, 52.6, 48.1, 4.0e-3, 3.0e-3, 0.4), false, 1.0f, 2.0f},
      {"no change", on_ellipse(BEAM_NO_CHANGE, 9, 52.6, 48.1, 4.0e-3, 3.0e-3, 0.4), false, 1.0f, 2.0f},
  };
  for (const Case& c : cases) {
    BeamCentreResult r;
    beam_centre_from_positions(c.input, r, status);
    ASSERT_EQ(status, STATUS_GOOD) << c.what;
    EXPECT_EQ(r.enough_positions, c.enough) << c.what;
    EXPECT_NEAR(r.x_beam, c.x_beam, 1.0e-3f) << c.what;
    EXPECT_NEAR(r.y_beam, c.y_beam, 1.0e-3f) << c.what;
    EXPECT_FALSE(r.fit_failed) << c.what;
  }
}

TEST_F(BeamCentreEngine, RingFitsGiveRadiiAndAxisInMetres) {
  BeamCentreResult circle;
  beam_centre_from_positions(on_ellipse(BEAM_CIRCLE, 7, 40.3, 37.8, 3.0e-3, 3.0e-3, 0.0), circle, status);
  EXPECT_NEAR(circle.radius1, 3.0e-3f, 1.0e-8f);
  EXPECT_NEAR(circle.radial_error, 0.0f, 1.0e-8f);
  BeamCentreResult ellipse;
  beam_centre_from_positions(on_ellipse(BEAM_ELLIPSE, 9, 52.6, 48.1, 4.0e-3, 3.0e-3, 0.4), ellipse, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NEAR(ellipse.radius1, 4.0e-3f, 1.0e-7f);
  EXPECT_NEAR(ellipse.radius2, 3.0e-3f, 1.0e-7f);
  EXPECT_NEAR(ellipse.angle, 0.4f, 1.0e-4f);
}

TEST_F(BeamCentreEngine, TheDirectBeamFitFindsTheMarkOrSaysItFailed) {
  // A direct-beam mark centred at (30.3, 41.7) pixels on a flat background.
  const IMAGE_RECORD mark = synthetic_image(64, 64, [](double x, double y) {
    const double dx = x - 30.3;
    const double dy = y - 41.7;
    return 5.0 + 1000.0 * std::exp(-(dx * dx / (2.0 * 2.0 * 2.0) + dy * dy / (2.0 * 1.5 * 1.5)));
  });
  const IMAGE_RECORD flat = synthetic_image(64, 64, [](double, double) { return 5.0; });
  BeamCentreInput in;
  in.method = BEAM_GAUSSIAN;
  in.x = {29.0f};
  in.y = {43.0f};
  in.start_x = 30;
  in.start_y = 43;
  in.x_beam = 1.0f;
  in.y_beam = 2.0f;
  in.data = &mark;
  BeamCentreResult r;
  {
    ConsoleCapture quiet;
    beam_centre_from_positions(in, r, status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_FALSE(r.fit_failed);
  EXPECT_NEAR(r.x_beam, 30.3f, 0.02f);
  EXPECT_NEAR(r.y_beam, 41.7f, 0.02f);

  in.data = &flat;
  {
    ConsoleCapture quiet;
    beam_centre_from_positions(in, r, status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(r.fit_failed);
  EXPECT_EQ(r.x_beam, 1.0f);
  EXPECT_EQ(r.y_beam, 2.0f);
}

}  // namespace
}  // namespace talvo::test::beam_centre_engine_test
