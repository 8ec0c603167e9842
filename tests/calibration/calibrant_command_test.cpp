// "CALIBRANT" from typed answers on synthetic calibrant images of known
// geometry: the staged fits recover the geometry from a start a few pixels
// and 2 % off, the settings go to the database, and the warning paths.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "calibration/calibrant_command.h"
#include "calibration/calibrant_dspacings.h"
#include "calibration/calibration_state.h"
#include "calibration/ring_store.h"
#include "dialogue/database.h"
#include "powder_image.h"
#include "support/capture.h"
#include "support/scripted_input.h"

namespace talvo::test {
namespace {

constexpr double kDegree = M_PI / 180.0;

std::vector<float> table_of(const std::string& name) {
  const CALIBRANT_TABLE* t = calibrant_table(name);
  return std::vector<float>(t->dspacings.begin(), t->dspacings.begin() + t->values);
}

class CalibrantCommand : public ScriptedInput {
 protected:
  // The record as the user starts: the form shows it.
  EXPERIMENT_RECORD start(const PowderGeometry& g, double distance_factor) {
    EXPERIMENT_RECORD e;
    e.x_pixel_size = e.y_pixel_size = static_cast<float>(g.pixel);
    e.wavelength = static_cast<float>(g.wavelength);
    e.sample_distance = static_cast<float>(g.distance * distance_factor);
    return e;
  }
  // Clicks on the first ring of the truth, all moved by (dx, dy) pixels.
  static std::string clicks(const PowderGeometry& g, double d, int count, double dx, double dy) {
    std::ostringstream s;
    s << count << "\n";
    for (int k = 0; k < count; ++k) {
      double x = 0.0;
      double y = 0.0;
      ring_point(g, d, 0.3 + 2.0 * M_PI * k / count, x, y);
      s << x + dx << "\n" << y + dy << "\n";
    }
    return s.str();
  }
  std::vector<std::string> run(IMAGE_RECORD& image, EXPERIMENT_RECORD& e, const std::string& answers) {
    set_input(answers);
    ConsoleCapture out;
    TVO_CALIBRANT(image, e, status);
    return out.lines();
  }
  static bool has_line(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const std::string& l : lines)
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }
};

TEST_F(CalibrantCommand, StagedFitsRecoverTheGeometryOfTiltedAndUntiltedDetectors) {
  struct Case {
    const char* calibrant;
    double tilt_degrees;
    double distance;  // metres: the first ring some 50 pixels from the centre
  };
  for (const Case c : {Case{"LANTHANUM HEXABORIDE", 0.0, 0.055}, Case{"LANTHANUM HEXABORIDE", 4.0, 0.055},
                       Case{"CERIUM DIOXIDE", 0.0, 0.04}, Case{"CERIUM DIOXIDE", 4.0, 0.04}}) {
    calibration_state_reset_for_tests();
    // Rings out to 2-theta of 56 degrees, so that the close pairs of the
    // outer rings lie further apart than the final search band is wide.
    const PowderGeometry g{311.3, 306.7, 200.0e-6, c.distance, 0.8e-10, 0.5, c.tilt_degrees * kDegree};
    const std::vector<float> d = table_of(c.calibrant);
    IMAGE_RECORD image = powder_image(620, 620, g, d);
    EXPERIMENT_RECORD e = start(g, 1.02);
    // The wavelength is known: at small angles it and the distance change
    // the rings alike.
    int rc = 0;
    IO_SET_LKEYVALUE("CALI_REFINE_WAVELENGTH", false, rc, status);
    IO_SET_LKEYVALUE("CALI_EXTRA_ITERATIONS", true, rc, status);
    const std::vector<std::string> lines =
        run(image, e, std::string(c.calibrant) + "\nO.K.\n" + clicks(g, d[0], 6, 3.0, -2.0));
    ASSERT_EQ(status, STATUS_GOOD) << c.calibrant << " " << c.tilt_degrees;
    EXPECT_NEAR(e.x_beam, g.x_beam, 0.05) << c.calibrant << " " << c.tilt_degrees;
    EXPECT_NEAR(e.y_beam, g.y_beam, 0.05) << c.calibrant << " " << c.tilt_degrees;
    EXPECT_NEAR(e.sample_distance / g.distance, 1.0, 0.0005) << c.calibrant << " " << c.tilt_degrees;
    EXPECT_NEAR(e.tilt_angle * std::cos(e.tilt_plane_rotation), g.tilt * std::cos(g.rotation), 0.03 * kDegree)
        << c.calibrant << " " << c.tilt_degrees;
    EXPECT_NEAR(e.tilt_angle * std::sin(e.tilt_plane_rotation), g.tilt * std::sin(g.rotation), 0.03 * kDegree)
        << c.calibrant << " " << c.tilt_degrees;
    EXPECT_TRUE(has_line(lines, "INFO: Stability indicator (proportional to D-spacing; Angstroms) = "));
    EXPECT_EQ(calibration_rings().NUM_RINGS, 15);
  }
}

}  // namespace
}  // namespace talvo::test
