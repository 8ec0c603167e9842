// The beam-centre menu with its choices and clicks typed (no window open):
// the default method, each method's centre and lines, the warning paths,
// "?" and "HELP", and an escape in a click input.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calibration/beam_centre/beam_centre_menu.h"
#include "support/capture.h"
#include "support/scripted_input.h"
#include "synthetic_image.h"

namespace talvo::test::beam_centre_menu_test {
namespace {

class BeamCentreMenu : public ScriptedInput {
 protected:
  void SetUp() override {
    ScriptedInput::SetUp();
    image = synthetic_image(100, 100, [](double, double) { return 1.0; });
    for (int32_t i = 1; i <= 100; ++i) {
      image.XAXIS[static_cast<std::size_t>(i - 1)] = static_cast<float>(i) - 0.5f;
      image.YAXIS[static_cast<std::size_t>(i - 1)] = static_cast<float>(i) - 0.5f;
    }
    experiment.x_pixel_size = 100.0e-6f;
    experiment.y_pixel_size = 100.0e-6f;
    experiment.x_beam = 50.0f;
    experiment.y_beam = 40.0f;
  }
  std::vector<std::string> menu(bool graphical, const std::string& answers) {
    set_input(answers);
    ConsoleCapture out;
    TVO_BEAMCENTRE(graphical, image, true, method, experiment, radius1, radius2, angle, error, status);
    return out.lines();
  }
  static bool has(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
  IMAGE_RECORD image;
  EXPERIMENT_RECORD experiment;
  int32_t method = -9;
  float radius1 = -1.0f;
  float radius2 = -1.0f;
  float angle = -1.0f;
  float error = -1.0f;
};

TEST_F(BeamCentreMenu, EnterAloneRepeatsTheCircleAtFirstAndThenTheLastChoice) {
  // Three points on the circle of radius 10 about (30, 20).
  std::vector<std::string> lines = menu(false, "\n3\n40\n20\n30\n30\n20\n20\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(has(lines, "INPUT METHOD FOR BEAM CENTRE [CIRCLE COORDINATES]"));
  EXPECT_EQ(method, BEAM_CIRCLE);
  EXPECT_NEAR(experiment.x_beam, 30.0f, 1.0e-3f);
  EXPECT_NEAR(experiment.y_beam, 20.0f, 1.0e-3f);
  EXPECT_NEAR(radius1, 10.0f * 100.0e-6f, 1.0e-7f);
  EXPECT_TRUE(has(lines, "INFO: Best fit radius (X-pixels) =   10.00000"));
  EXPECT_TRUE(has(lines, "INFO: The coordinate radial position error is totally undetermined"));
  EXPECT_TRUE(has(lines, "INFO: Beam/symmetry centre (pixels) = (  30.00000    ,  20.00000    )"));
  EXPECT_TRUE(has(lines, "INFO: Beam/symmetry centre (mm) = (  3.000000    ,  2.000000    )"));
  EXPECT_TRUE(experiment.beam_centre_defined);

  // The choice is kept for the run: Enter takes the last one.
  lines = menu(false, "GRAPHICAL COORDINATE\n1\n12.5\n13.5\n");
  EXPECT_EQ(method, BEAM_GRAPHICAL);
  lines = menu(false, "\n1\n14.5\n15.5\n");
  EXPECT_TRUE(has(lines, "INPUT METHOD FOR BEAM CENTRE [GRAPHICAL COORDINATE]"));
  EXPECT_EQ(method, BEAM_GRAPHICAL);
  EXPECT_EQ(experiment.x_beam, 14.5f);
  EXPECT_EQ(experiment.y_beam, 15.5f);
}

TEST_F(BeamCentreMenu, EachMethodSetsItsCentre) {
  struct Case {
    const char* answers;
    int32_t method;
    float x, y;
  };
  const Case cases[] = {
      // Pairs averaged; the fifth, unpaired click is left out.
      {"AVERAGED GRAPHICAL\n5\n10\n10\n30\n50\n20\n20\n20\n40\n90\n90\n", BEAM_AVERAGED, 20.0f, 30.0f},
      // A single click is no pair: the centre stays.
      {"AVERAGED GRAPHICAL\n1\n10\n10\n", BEAM_AVERAGED, 50.0f, 40.0f},
      // Two clicks are too few for a circle: warning, centre kept, menu ends.
      {"CIRCLE COORDINATES\n2\n10\n10\n30\n50\n", BEAM_CIRCLE, 50.0f, 40.0f},
      {"KEYBOARD\n61.5\n72.5\n", BEAM_KEYBOARD, 61.5f, 72.5f},
      {"NO CHANGE\n", BEAM_NO_CHANGE, 50.0f, 40.0f},
      // An ellipse of radii 20 and 10 about (50, 50), its long axis along X.
      {"ELLIPSE COORDINATES\n6\n70\n50\n50\n60\n30\n50\n50\n40\n64.142136\n57.071068\n35.857864\n42.928932\n",
       BEAM_ELLIPSE, 50.0f, 50.0f},
  };
  for (const Case& c : cases) {
    SetUp();
    const std::vector<std::string> lines = menu(false, c.answers);
    ASSERT_EQ(status, STATUS_GOOD) << c.answers;
    EXPECT_EQ(method, c.method) << c.answers;
    EXPECT_NEAR(experiment.x_beam, c.x, 1.0e-3f) << c.answers;
    EXPECT_NEAR(experiment.y_beam, c.y, 1.0e-3f) << c.answers;
    EXPECT_TRUE(experiment.beam_centre_defined) << c.answers;
    if (c.method == BEAM_CIRCLE) { EXPECT_TRUE(has(lines, "WARNING: Less than three coordinates input")); }
    if (c.method == BEAM_ELLIPSE) {
      EXPECT_NEAR(radius1, 20.0f * 100.0e-6f, 1.0e-7f);
      EXPECT_NEAR(radius2, 10.0f * 100.0e-6f, 1.0e-7f);
      EXPECT_NEAR(angle, 0.0f, 1.0e-4f);
      EXPECT_TRUE(has(lines, "INFO: Estimated coordinate radial position error (mm) = "));
    }
    // Only the click methods write the centre lines.
    EXPECT_EQ(has(lines, "INFO: Beam/symmetry centre (pixels)"), c.method >= BEAM_GRAPHICAL) << c.answers;
  }
}

TEST_F(BeamCentreMenu, TooFewEllipsePointsAndTheHelpKeepTheMenuOpen) {
  const std::vector<std::string> lines =
      menu(true, "ELLIPSE COORDINATES\n4\n10\n10\n30\n50\n20\n20\n20\n40\n?\nO.K.\nHELP\nO.K.\nNO CHANGE\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(has(lines, "WARNING: Less than five coordinates input"));
  EXPECT_TRUE(has(lines, "INFO: Beam/symmetry centre (pixels) = (  50.00000    ,  40.00000    )"));
  EXPECT_TRUE(has(lines, "AVERAGED GRAPHICAL: Average of average symmetry centres"));
  EXPECT_TRUE(has(lines, "      Welcome to the TALVO Beam"));
  EXPECT_EQ(method, BEAM_NO_CHANGE);
  EXPECT_EQ(experiment.x_beam, 50.0f);
  EXPECT_TRUE(experiment.beam_centre_defined);
}

TEST_F(BeamCentreMenu, AnEscapeInTheClicksLeavesTheCentreAndTheStatusGood) {
  // "\\" is the user escape at a prompt.
  menu(false, "GRAPHICAL COORDINATE\n\\\\\n");
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(method, BEAM_NO_CHANGE);
  EXPECT_EQ(experiment.x_beam, 50.0f);
  EXPECT_EQ(experiment.y_beam, 40.0f);
}

}  // namespace
}  // namespace talvo::test::beam_centre_menu_test
