// "CALIBRANT" from typed answers on synthetic calibrant images of known
// geometry: the staged fits recover the geometry from a start a few pixels
// and 2 % off, the settings go to the database, and the warning paths.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "calibration/calibrant/calibrant_command.h"
#include "calibration/calibrant/calibrant_dspacings.h"
#include "calibration/calibration_state.h"
#include "calibration/beam_centre/ring_store.h"
#include "dialogue/database/database.h"
#include "powder_image.h"
#include "support/capture.h"
#include "support/chosen_file.h"
#include "support/file_text.h"
#include "support/scratch_folder.h"
#include "support/scripted_input.h"

namespace talvo::test::calibrant_command_test {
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
      if (l.find(prefix) != std::string::npos) return true;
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

// A small untilted image for the paths that stop early or run few rings.
class CalibrantCommandPaths : public CalibrantCommand {
 protected:
  void SetUp() override {
    CalibrantCommand::SetUp();
    g = PowderGeometry{100.3, 98.7, 200.0e-6, 0.04, 0.8e-10, 0.0, 0.0};
  }
  PowderGeometry g{};
  std::string stored(const std::string& key) {
    int length = 0;
    int rc = 0;
    std::string value;
    IO_INQ_KEYVALUE(key, length, value, rc, status);
    return rc == 0 ? value.substr(0, static_cast<std::size_t>(length)) : "(absent)";
  }
};

TEST_F(CalibrantCommandPaths, TheFormShowsTheSettingsAndStoresThemInTheDatabase) {
  const std::vector<float> d = table_of("PARAFFIN WAX");
  IMAGE_RECORD image = powder_image(200, 200, g, d);
  EXPERIMENT_RECORD e = start(g, 1.0);
  // Paraffin wax has two rings: one stage, no stability line.
  const std::vector<std::string> lines =
      run(image, e, "PARAFFIN WAX\nANGULAR SECTIONS\n60\nO.K.\n" + clicks(g, d[0], 3, 0.0, 0.0));
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(stored("CALI_NUMBER_SECTIONS"), "60");
  for (const char* key : {"CALI_REJECT_OUTLIERS", "CALI_FULL_INFO", "CALI_REFINE_BEAM", "CALI_REFINE_DISTANCE",
                          "CALI_REFINE_WAVELENGTH", "CALI_REFINE_TILT"})
    EXPECT_EQ(stored(key), "TRUE") << key;
  for (const char* key : {"CALI_EXTRA_ITERATIONS", "CORRECT_PARALLAX", "CALI_REFINE_POLARISATION"})
    EXPECT_EQ(stored(key), "FALSE") << key;
  EXPECT_EQ(stored("CALI_REJECT_LIMIT").substr(0, 3), "4.0");
  EXPECT_EQ(calibration_rings().NUM_RINGS, 2);
  EXPECT_TRUE(has_line(lines, "INFO: Refined sample to detector distance = "));
  EXPECT_FALSE(has_line(lines, "INFO: Stability indicator"));
  // Three clicks: a circle.
  EXPECT_TRUE(has_line(lines, "INFO: Best fit radius (X-pixels) = "));
}

TEST_F(CalibrantCommandPaths, PoorStartsAndShortInputsStopTheCommand) {
  const std::vector<float> d = table_of("LANTHANUM HEXABORIDE");
  IMAGE_RECORD image = powder_image(200, 200, g, d);
  struct Case {
    double distance_factor;  // starting distance over the true one
    std::string answers;     // after the calibrant's name
    const char* line;        // written, or "" for a quiet return
    bool refined;            // the stages ran
  };
  const std::string on_ring = clicks(g, d[0], 5, 0.0, 0.0);
  const Case cases[] = {
      // The first ring gives a distance 1.25 times the one entered, or one
      // that is not a number when the wavelength is too long for the ring.
      {0.8, "O.K.\n" + on_ring, "WARNING: Too poor initial values for distance and wavelength", false},
      {1.0, "WAVELENGTH\n9\nO.K.\n" + on_ring, "WARNING: Too poor initial values for distance and wavelength",
       false},
      {1.0, "O.K.\n2\n10\n10\n20\n20\n", "WARNING: Less than three coordinates input", false},
      {1.0, "CANCEL\n", "", false},
      {1.0, "O.K.\n\\\\\n", "", false},
      // A start 19 % short still passes.
      {0.84, "O.K.\n" + on_ring, "INFO: Stability indicator", true},
  };
  for (const Case& c : cases) {
    calibration_state_reset_for_tests();
    EXPERIMENT_RECORD e = start(g, c.distance_factor);
    const EXPERIMENT_RECORD before = e;
    const std::vector<std::string> lines = run(image, e, "LANTHANUM HEXABORIDE\n" + c.answers);
    EXPECT_EQ(status, STATUS_GOOD) << c.answers;
    if (*c.line != '\0') {
      EXPECT_TRUE(has_line(lines, c.line)) << c.answers;
    }
    if (!c.refined) {
      EXPECT_FALSE(has_line(lines, "INFO: Refined")) << c.answers;
      EXPECT_EQ(e.sample_distance, before.sample_distance) << c.answers;
    } else {
      EXPECT_NEAR(e.sample_distance / g.distance, 1.0, 0.001) << c.answers;
    }
  }
  // The six lines come before the box.
  EXPERIMENT_RECORD e = start(g, 0.8);
  const std::vector<std::string> lines = run(image, e, "LANTHANUM HEXABORIDE\nO.K.\n" + on_ring);
  EXPECT_TRUE(has_line(lines, "WARNING: The calculated sample to detector distance (given the initial"));
  EXPECT_TRUE(has_line(lines, "         correct ring."));
}

TEST_F(CalibrantCommandPaths, CancelledCalibrantMenuAndUserFileChangeNothing) {
  IMAGE_RECORD image = powder_image(200, 200, g, table_of("SILICON"));
  EXPERIMENT_RECORD e = start(g, 1.0);
  const EXPERIMENT_RECORD before = e;
  run(image, e, "CANCEL\n");
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(e, before);
  {
    ChosenFile none("");
    run(image, e, "USER DEFINED\n");
  }
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(e, before);
}

TEST_F(CalibrantCommandPaths, AUserListOfFortyRingsSearchesFifteenAndAFixedDistanceGivesTheWavelength) {
  const std::vector<float> d = table_of("LANTHANUM HEXABORIDE");
  IMAGE_RECORD image = powder_image(200, 200, g, d);
  ScratchFolder folder("calibrant_forty");
  const std::string file = folder.path("forty.Ds");
  std::string list;
  // The fifteen rings of the calibrant, then 25 more further out.
  for (int i = 0; i < 40; ++i)
    list += std::to_string(i < 15 ? d[static_cast<std::size_t>(i)] * 1.0e10f : 0.9f - 0.01f * i) + "\n";
  write_file(file, list);
  // The distance kept, the wavelength refined from it.
  int rc = 0;
  IO_SET_LKEYVALUE("CALI_REFINE_DISTANCE", false, rc, status);
  EXPERIMENT_RECORD e = start(g, 1.0);
  e.wavelength *= 1.01f;
  ChosenFile chosen(file);
  const std::vector<std::string> lines = run(image, e, "USER DEFINED\nO.K.\n" + clicks(g, d[0], 6, 0.0, 0.0));
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(calibration_rings().NUM_RINGS, 15);
  EXPECT_TRUE(has_line(lines, "INFO: Initial wavelength, based on fixed distance = "));
  EXPECT_EQ(e.sample_distance, static_cast<float>(g.distance));
  EXPECT_NEAR(e.wavelength / g.wavelength, 1.0, 0.001);
}

TEST_F(CalibrantCommandPaths, ParallaxAndPolarisationPassesRunWhenAsked) {
  const std::vector<float> d = table_of("LANTHANUM HEXABORIDE");
  IMAGE_RECORD image = powder_image(200, 200, g, d);
  int rc = 0;
  IO_SET_LKEYVALUE("CORRECT_PARALLAX", true, rc, status);
  IO_SET_LKEYVALUE("CALI_REFINE_POLARISATION", true, rc, status);
  EXPERIMENT_RECORD e = start(g, 1.0);
  e.detection_depth = 50.0e-6f;
  e.detection_attenuation = 0.5f;
  e.polarisation = 0.5f;
  // The calibrant form, then the detector form as it is.
  const std::vector<std::string> lines =
      run(image, e, "LANTHANUM HEXABORIDE\nO.K.\nO.K.\n" + clicks(g, d[0], 6, 0.0, 0.0));
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(has_line(lines, "INFO: Refined polarisation factor = "));
  EXPECT_TRUE(std::isfinite(e.polarisation));
  // A thin layer moves the rings by a small fraction of a pixel: the
  // distance still comes out close.
  EXPECT_NEAR(e.sample_distance / g.distance, 1.0, 0.002);
}

}  // namespace
}  // namespace talvo::test::calibrant_command_test
