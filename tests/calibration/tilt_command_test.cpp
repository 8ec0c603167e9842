// "TILT" with its answers typed (no window open), in the graphical and the
// terminal dialogue, on a synthetic image of rings on a tilted detector:
// the two solutions and the question between them, a single solution, and
// nothing left to refine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "calibration/calibrant/calibrant_dspacings.h"
#include "calibration/calibration_state.h"
#include "calibration/calibrant/tilt_command.h"
#include "dialogue/text/number_format.h"
#include "powder_image.h"
#include "support/capture.h"
#include "support/scripted_input.h"

namespace talvo::test::tilt_command_test {
namespace {

constexpr double kDegree = M_PI / 180.0;

class TiltCommand : public ScriptedInput {
 protected:
  void SetUp() override {
    ScriptedInput::SetUp();
    const CALIBRANT_TABLE* t = calibrant_table("LANTHANUM HEXABORIDE");
    d.assign(t->dspacings.begin(), t->dspacings.begin() + 4);
    image = powder_image(300, 300, g, d);
    e.x_pixel_size = e.y_pixel_size = static_cast<float>(g.pixel);
    e.sample_distance = static_cast<float>(g.distance);
    e.wavelength = static_cast<float>(g.wavelength);
    e.x_beam = 151.0f;
    e.y_beam = 148.0f;
  }
  // Points typed as clicks: count, then x and y of each.
  static std::string points(const std::vector<std::pair<double, double>>& p) {
    std::ostringstream s;
    s << p.size() << "\n";
    for (const auto& [x, y] : p) s << x << "\n" << y << "\n";
    return s.str();
  }
  std::pair<double, double> on_ring(int ring, double alpha) const {
    double x = 0.0;
    double y = 0.0;
    ring_point(g, d[static_cast<std::size_t>(ring)], alpha, x, y);
    return {x, y};
  }
  // The first ring by a circle through five clicks, the search band 5
  // pixels out, rings 3 and 4 clicked.
  std::string rings() const {
    std::vector<std::pair<double, double>> first;
    for (int k = 0; k < 5; ++k) first.push_back(on_ring(0, 0.3 + k * 2.0 * M_PI / 5.0));
    const double r = std::hypot(first[0].first - e.x_beam, first[0].second - e.y_beam);
    return "CIRCLE COORDINATES\n" + points(first) + points({{e.x_beam + r + 5.0, e.y_beam}}) +
           points({on_ring(2, 1.0), on_ring(3, 2.0)});
  }
  std::vector<std::string> tilt(bool gui, const std::string& answers) {
    set_input(answers);
    ConsoleCapture out;
    TVO_TILTCENTRE(gui, image, e, status);
    return out.lines();
  }
  static bool has(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
  const PowderGeometry g{150.3, 148.7, 200.0e-6, 0.055, 0.8e-10, 0.5, 3.0 * kDegree};
  std::vector<float> d;
  IMAGE_RECORD image;
  EXPERIMENT_RECORD e;
};

// The centre that the result lines after the heading give, in pixels.
std::string centre_after(const std::vector<std::string>& lines, const std::string& heading) {
  auto at = std::find(lines.begin(), lines.end(), heading);
  for (; at != lines.end(); ++at)
    if (at->rfind("INFO: Best fit beam centre (X/Y pixels) = ", 0) == 0) return *at;
  return "(none)";
}

TEST_F(TiltCommand, BothDialoguesOfferTwoSolutionsAndStoreTheChosenOne) {
  // The graphical dialogue: the geometry form and the tilt form as they
  // are, the default solution; the terminal one: distance, pixel sizes,
  // sections, rejection, limit, full information, then the three switches
  // and solution 2.
  for (const bool gui : {true, false}) {
    SetUp();
    calibration_state_reset_for_tests();
    const std::string settings = gui ? "O.K.\nO.K.\n" : "55\n200\n200\n90\nYES\n4\nYES\n";
    const std::string answers = gui ? "\n" : "YES\nYES\nNO\n2\n";
    const std::vector<std::string> lines = tilt(gui, settings + rings() + answers);
    ASSERT_EQ(status, STATUS_GOOD) << gui;
    EXPECT_TRUE(has(lines, "      \"correct\" solution may be selected.")) << gui;
    EXPECT_TRUE(has(lines, gui ? "WHICH SOLUTION (SEE TERMINAL WINDOW)" : "WHICH SOLUTION")) << gui;
    EXPECT_EQ(has(lines, "WARNING: This is a development routine, user prompts are likely to change"), !gui);
    // The record holds the centre of the solution chosen.
    const std::string chosen = centre_after(lines, gui ? "INFO: SOLUTION 1" : "INFO: SOLUTION 2");
    const double stored[2] = {e.x_beam, e.y_beam};
    std::string expected = "INFO: Best fit beam centre (X/Y pixels) = " + format_g_repeat(stored, 2, 14, 7);
    expected.erase(expected.find_last_not_of(' ') + 1);
    EXPECT_EQ(chosen, expected) << gui;
    // One pass over rings searched along circles comes near the truth.
    EXPECT_NEAR(e.x_beam, g.x_beam, 0.5) << gui;
    EXPECT_NEAR(e.y_beam, g.y_beam, 0.5) << gui;
    EXPECT_NEAR(std::fabs(e.tilt_angle), g.tilt, 2.0 * kDegree) << gui;
  }
}

TEST_F(TiltCommand, AFixedBeamCentreGivesOneSolutionAndNothingToRefineStops) {
  // The beam centre kept (and the first ring by one click about it).
  const float x = e.x_beam;
  const float y = e.y_beam;
  std::vector<std::string> lines = tilt(false, "55\n200\n200\n90\nNO\nNO\nNO CHANGE\n" + points({on_ring(0, 0.4)}) +
                                                   points({{x + 60.0, y}}) + points({}) + "NO\nYES\nNO\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(has(lines, "INFO: SOLUTION"));
  EXPECT_FALSE(has(lines, "INFO: SOLUTION 2"));
  EXPECT_FALSE(has(lines, "WHICH SOLUTION"));
  EXPECT_EQ(e.x_beam, x);
  EXPECT_EQ(e.y_beam, y);

  lines = tilt(false, "55\n200\n200\n90\nNO\nNO\nNO CHANGE\n" + points({on_ring(0, 0.4)}) +
                          points({{x + 60.0, y}}) + points({}) + "NO\nNO\nNO\n");
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(has(lines, "WARNING: There is nothing left to refine !!!"));
}

}  // namespace
}  // namespace talvo::test::tilt_command_test
