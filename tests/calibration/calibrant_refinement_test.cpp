// The calibrant refinement on plain values: synthetic calibrant images of
// known centre, distance, wavelength and tilt give them back from positions
// clicked near the first ring and a start 2 % off; a fixed distance gives
// the wavelength; a start too far off does not start the stages; and the
// display sees the stages in order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calibration/calibrant/calibrant_dspacings.h"
#include "calibration/calibrant/calibrant_refinement.h"
#include "powder_image.h"
#include "support/capture.h"

namespace talvo::test::calibrant_refinement_test {
namespace {

constexpr double kDegree = M_PI / 180.0;

std::vector<float> table_of(const std::string& name) {
  const CALIBRANT_TABLE* t = calibrant_table(name);
  return std::vector<float>(t->dspacings.begin(), t->dspacings.begin() + t->values);
}

// Notes what the refinement shows, in order.
class RecordingDisplay : public CalibrantDisplay {
 public:
  void working(const char* text, int32_t&) override { events.emplace_back(text); }
  void refined(const EXPERIMENT_RECORD&, bool final, int32_t&) override {
    events.emplace_back(final ? "final" : "stage");
  }
  void coordinates(const EXPERIMENT_RECORD&, int32_t rings, int32_t&) override {
    events.push_back("rings " + std::to_string(rings));
  }
  std::vector<std::string> events;
};

class CalibrantRefinement : public FreshRun {
 protected:
  // The input for the image of the geometry: six positions on the first
  // ring moved by (3, -2) pixels, the distance started at factor times the
  // true one, no diagnostics.
  CalibrantInput input(const IMAGE_RECORD& image, const PowderGeometry& g, const std::vector<float>& d,
                       double distance_factor) {
    CalibrantInput in;
    in.data = &image;
    in.start.x_pixel_size = in.start.y_pixel_size = static_cast<float>(g.pixel);
    in.start.wavelength = static_cast<float>(g.wavelength);
    in.start.sample_distance = static_cast<float>(g.distance * distance_factor);
    in.dspacings = d;
    for (int k = 0; k < 6; ++k) {
      double x = 0.0;
      double y = 0.0;
      ring_point(g, d[0], 0.3 + 2.0 * M_PI * k / 6, x, y);
      in.x.push_back(static_cast<float>(x + 3.0));
      in.y.push_back(static_cast<float>(y - 2.0));
    }
    in.settings.full_info = false;
    return in;
  }
  CalibrantResult refine(const CalibrantInput& in, CalibrantDisplay& display) {
    CalibrantResult result;
    ConsoleCapture quiet;
    calibrant_refinement(in, display, result, status);
    return result;
  }
};

TEST_F(CalibrantRefinement, KnownGeometriesComeBackFromAStartTwoPerCentOff) {
  struct Case {
    const char* calibrant;
    double tilt_degrees;
    double distance;  // metres
  };
  for (const Case c : {Case{"LANTHANUM HEXABORIDE", 0.0, 0.055}, Case{"CERIUM DIOXIDE", 4.0, 0.04}}) {
    const PowderGeometry g{311.3, 306.7, 200.0e-6, c.distance, 0.8e-10, 0.5, c.tilt_degrees * kDegree};
    const std::vector<float> d = table_of(c.calibrant);
    const IMAGE_RECORD image = powder_image(620, 620, g, d);
    CalibrantInput in = input(image, g, d, 1.02);
    in.settings.refine_wavelength = false;
    in.settings.extra_iterations = true;
    RecordingDisplay display;
    const CalibrantResult r = refine(in, display);
    ASSERT_EQ(status, STATUS_GOOD) << c.calibrant;
    EXPECT_EQ(r.outcome, CalibrantOutcome::REFINED);
    EXPECT_TRUE(r.converged) << c.calibrant << " " << r.last_shift;
    EXPECT_EQ(r.rings, 15);
    const EXPERIMENT_RECORD& e = r.experiment;
    EXPECT_NEAR(e.x_beam, g.x_beam, 0.05) << c.calibrant;
    EXPECT_NEAR(e.y_beam, g.y_beam, 0.05) << c.calibrant;
    EXPECT_NEAR(e.sample_distance / g.distance, 1.0, 0.0005) << c.calibrant;
    EXPECT_EQ(e.wavelength, static_cast<float>(g.wavelength)) << c.calibrant;
    EXPECT_NEAR(e.tilt_angle * std::cos(e.tilt_plane_rotation), g.tilt * std::cos(g.rotation), 0.03 * kDegree)
        << c.calibrant;
    EXPECT_NEAR(e.tilt_angle * std::sin(e.tilt_plane_rotation), g.tilt * std::sin(g.rotation), 0.03 * kDegree)
        << c.calibrant;
    // On the untilted detector the clicked ring is centred where the
    // clicks were put; a tilt moves the centre of the ellipse off the beam.
    if (c.tilt_degrees == 0.0) {
      EXPECT_NEAR(r.clicked.x_centre / g.pixel, g.x_beam + 3.0, 0.1) << c.calibrant;
      EXPECT_NEAR(r.clicked.y_centre / g.pixel, g.y_beam - 2.0, 0.1) << c.calibrant;
    }
    // The first ring, four rings, then 7, 11 and 15 with the extra stages.
    EXPECT_EQ(display.events,
              (std::vector<std::string>{"CALCULATING COORDINATES ON INNER RING", "rings 1", "WORKING!", "rings 4",
                                        "rings 7", "rings 11", "rings 15", "final"}))
        << c.calibrant;
  }
}

// A noisy cerium dioxide image: four rings from a start 3 % short place
// the fifteen rings' bands far enough off that the fit of the last stage
// moves them by pixels, so two stages do not converge; the extra stages do.
TEST_F(CalibrantRefinement, StagesThatEndBeforeConvergingSaySo) {
  const PowderGeometry g{256.3, 297.2, 100.0e-6, 0.075, 0.5e-10, 0.0, 0.0};
  const std::vector<float> d = table_of("CERIUM DIOXIDE");
  IMAGE_RECORD image = powder_image(512, 512, g, d);
  add_counting_noise(image, 1.0);
  CalibrantDisplay silent;
  struct Case {
    bool extra_iterations;
    const char* warning;  // "" when the stages converge
  };
  for (const Case c : {Case{false,
                            "WARNING: The refinement stopped after 2 stages before converging; the last stage moved "
                            "the rings by up to 2.28 pixels; ask for EXTRA ITERATIONS to go on"},
                       Case{true, ""}}) {
    CalibrantInput in = input(image, g, d, 0.9667);
    in.settings.extra_iterations = c.extra_iterations;
    CalibrantResult r;
    ConsoleCapture out;
    calibrant_refinement(in, silent, r, status);
    const std::string text = out.text();
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(r.converged, *c.warning == '\0') << r.last_shift;
    if (*c.warning != '\0') {
      EXPECT_NE(text.find(std::string(c.warning) + "\n"), std::string::npos) << text;
    } else {
      EXPECT_EQ(text.find("WARNING: The refinement stopped"), std::string::npos) << text;
      EXPECT_LE(r.last_shift, 1.0f);
      EXPECT_NEAR(r.experiment.x_beam, g.x_beam, 0.05);
      EXPECT_NEAR(r.experiment.y_beam, g.y_beam, 0.05);
      EXPECT_NEAR(r.experiment.sample_distance / g.distance, 1.0, 0.0005);
    }
  }
}

TEST_F(CalibrantRefinement, AFixedDistanceGivesTheWavelengthAndAPoorStartStopsEarly) {
  const PowderGeometry g{100.3, 98.7, 200.0e-6, 0.04, 0.8e-10, 0.0, 0.0};
  const std::vector<float> d = table_of("LANTHANUM HEXABORIDE");
  const IMAGE_RECORD image = powder_image(200, 200, g, d);
  CalibrantDisplay silent;

  CalibrantInput fixed = input(image, g, d, 1.0);
  fixed.settings.refine_distance = false;
  fixed.start.wavelength *= 1.01f;
  CalibrantResult r = refine(fixed, silent);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(r.outcome, CalibrantOutcome::REFINED);
  EXPECT_EQ(r.experiment.sample_distance, static_cast<float>(g.distance));
  EXPECT_NEAR(r.experiment.wavelength / g.wavelength, 1.0, 0.001);

  // The first ring places the sample 1.25 times further than the start.
  const CalibrantInput poor = input(image, g, d, 0.8);
  r = refine(poor, silent);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(r.outcome, CalibrantOutcome::POOR_START);
  EXPECT_EQ(r.experiment.sample_distance, poor.start.sample_distance);
  EXPECT_EQ(r.rings, 0);
}

TEST_F(CalibrantRefinement, PolarisationIsRefinedOnlyWhenAsked) {
  const PowderGeometry g{100.3, 98.7, 200.0e-6, 0.04, 0.8e-10, 0.0, 0.0};
  const std::vector<float> d = table_of("LANTHANUM HEXABORIDE");
  const IMAGE_RECORD image = powder_image(200, 200, g, d);
  CalibrantDisplay silent;
  CalibrantInput in = input(image, g, d, 1.0);
  in.start.polarisation = 0.5f;
  CalibrantResult r = refine(in, silent);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_FALSE(r.polarisation_refined);
  EXPECT_EQ(r.experiment.polarisation, 0.5f);
  in.settings.refine_polarisation = true;
  r = refine(in, silent);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(r.polarisation_refined);
  EXPECT_TRUE(std::isfinite(r.experiment.polarisation));
}

}  // namespace
}  // namespace talvo::test::calibrant_refinement_test
