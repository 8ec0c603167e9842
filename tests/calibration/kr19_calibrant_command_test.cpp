// The KR19 calibrant command with typed answers: the calibrant menu, the
// form, two clicks on the first two lines, then the calibration sequence on
// a polar image of lanthanum hexaboride lines of known geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calibration/calibrant/calibrant_dspacings.h"
#include "calibration/kr19/kr19_calibrant_command.h"
#include "dialogue/database/database.h"
#include "kr19_lines.h"
#include "support/capture.h"
#include "support/scripted_input.h"
#include "synthetic_image.h"

namespace talvo::test::kr19_calibrant_command_test {
namespace {

// The expected counts tell two cases apart: a table of fifteen or more lines is cut at 15, while a
// shorter one gives its own length, as 13 for silver behenate and 2 for paraffin wax. The
// user-defined entry gives 0.
TEST(Kr19CalibrantLines, FirstFifteenOrFewerOfEachTable) {
  struct Case {
    const char* name;
    int32_t lines;
  };
  for (const Case c : {Case{"ALUMINA (Al2O3)", 15}, Case{"CERIUM DIOXIDE", 15}, Case{"LANTHANUM HEXABORIDE", 15},
                       Case{"PARAFFIN WAX", 2}, Case{"SILICON", 15}, Case{"SILVER BEHENATE", 13},
                       Case{"SODIUM CHLORIDE", 15}, Case{"USER DEFINED", 0}})
    EXPECT_EQ(kr19_calibrant_lines(c.name), c.lines) << c.name;
}

class Kr19CalibrantCommand : public ScriptedInput {};

TEST_F(Kr19CalibrantCommand, RefinesDistanceAndOffsetFromTwoClicks) {
  EXPERIMENT_RECORD truth = kr19_geometry();
  truth.wavelength = 0.3e-10f;
  truth.tilt_plane_rotation = 0.6f;
  truth.tilt_angle = 0.01f;
  const CALIBRANT_TABLE* lab6 = calibrant_table("LANTHANUM HEXABORIDE");
  ASSERT_NE(lab6, nullptr);
  IMAGE_RECORD image = synthetic_image(600, 360, [](double, double) { return 20.0; });
  // Axis values at the pixel centres, for the display.
  for (int32_t x = 1; x <= 600; ++x) image.XAXIS[static_cast<std::size_t>(x - 1)] = x - 0.5f;
  for (int32_t y = 1; y <= 360; ++y) image.YAXIS[static_cast<std::size_t>(y - 1)] = y - 0.5f;
  std::vector<double> first_columns;
  for (int32_t y = 1; y <= 360; ++y) {
    // Rows are one degree high and taken at their centres, so row 1 lies at 0.5 degrees and row
    // 360 at 359.5.
    const double a = (y - 0.5) * 2.0 * KR19_PI / 360.0;
    for (int32_t l = 0; l < 15; ++l) {
      const double c = column_on_cone(truth, 0.0, 0.0, lab6->dspacings[static_cast<std::size_t>(l)], a);
      // The columns of the first two lines in row 1 become the click positions typed below.
      if (y == 1 && l < 2) first_columns.push_back(c);
      // The peak has a variance of 2 columns squared, so eight columns out it has fallen to about
      // 2e-5 of its 200 counts. The limits 1 and 600 keep the index inside the image, and a line
      // well beyond column 600 gives an empty loop.
      for (int32_t x = std::max(1, static_cast<int32_t>(c) - 8); x <= std::min(600, static_cast<int32_t>(c) + 8); ++x) {
        const double dx = (x - 0.5) - c;  // column x is centred on x - 0.5
        image.data[image.index(x, y)] += static_cast<float>(200.0 * std::exp(-0.5 * dx * dx / 2.0));
      }
    }
  }

  // Distance, offset and tilt angle start away from the truth; the wavelength and the tilt plane
  // rotation keep their true values.
  EXPERIMENT_RECORD experiment = truth;
  experiment.sample_distance = 0.19f;
  experiment.detector_offset = 0.011f;
  experiment.tilt_angle = 0.0f;
  int32_t status = STATUS_GOOD;
  // Answers are consumed in order, so they must follow the prompts: calibrant, form entries, O.K.,
  // then three answers for each click.
  set_input("LANTHANUM HEXABORIDE\nREFINE WAVELENGTH\nNO\nSET OVERRIDES\nYES\nO.K.\n1\n" +
            std::to_string(first_columns[0]) + "\n100\n1\n" + std::to_string(first_columns[1]) + "\n100\n");
  std::string text;
  {
    ConsoleCapture out;
    TVO_KR19_CALIBRANT3(true, image, 0.0f, 2.0f * KR19_PI, experiment, status);
    text = out.text();
  }
  ASSERT_EQ(status, STATUS_GOOD) << text;
  EXPECT_NE(text.find("INFO: Detector distance from all rings = "), std::string::npos) << text;
  EXPECT_NEAR(experiment.sample_distance, truth.sample_distance, 5e-4) << text;
  EXPECT_NEAR(experiment.detector_offset, truth.detector_offset, 5e-5);
  // Exact equality holds because the form turned wavelength refinement off.
  EXPECT_EQ(experiment.wavelength, truth.wavelength);
  // The refined values became the input over-rides.
  float stored = 0.0f;
  int return_code = 0;
  IO_INQ_RKEYVALUE("DEFAULT_DETECTOR_DISTANCE", stored, return_code, status);
  EXPECT_NEAR(stored, experiment.sample_distance, 1e-6);
}

}  // namespace
}  // namespace talvo::test::kr19_calibrant_command_test
