// The interactive model input with typed clicks and answers: heights from
// the residual, the symmetry centre, removal of the last peak, the
// polynomial and the row-line questions.
#include "fitting/twod/model_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fitting/twod/model_parameters.h"
#include "fitting/twod/rowline_input.h"
#include "fitting/twod/twod_fixture.h"
#include "support/capture.h"
#include "support/scripted_input.h"

namespace talvo::test::model_input_test {
namespace {

// A flat image of level 4 (60 x 60), the memory holding the same residual.
class TwodModelInput : public ScriptedInput {
 protected:
  void SetUp() override {
    ScriptedInput::SetUp();
    data = twod_image(60, 60);
    memory = twod_image(60, 60);
    std::fill(data.data.begin(), data.data.end(), 4.0f);
    memory.data = data.data;
    experiment = twod_experiment();
    definition.x_symmetry = 5.0f;
    definition.y_symmetry = 6.0f;
  }
  std::vector<std::string> run(const std::string& answers) {
    set_input(answers);
    ConsoleCapture out;
    TVO_INPUTMODEL(experiment, data, memory, definition, status);
    return out.lines();
  }
  static std::string click(float x, float y) { return "1\n" + std::to_string(x) + "\n" + std::to_string(y) + "\n"; }
  float residual(int32_t x, int32_t y) const { return memory.data[memory.index(x, y)]; }

  EXPERIMENT_RECORD experiment;
  IMAGE_RECORD data, memory;
  TVO_2DMODEL_DEFINITION definition;
};

TEST_F(TwodModelInput, GaussianOnAFlatResidualAndItsRemoval) {
  run("GAUSSIAN\n" + click(30, 30) + click(33, 30) + click(30, 32) + "EXIT\n");
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_EQ(definition.num_peaks, 1);
  const TwodPeak& p = definition.peaks[0];
  // Three block means of 4: a height of 1.5 times the level.
  EXPECT_FLOAT_EQ(p.height, 6.0f);
  EXPECT_FLOAT_EQ(p.half_width1, 3.0f);
  EXPECT_FLOAT_EQ(p.half_width2, 2.0f);
  EXPECT_FLOAT_EQ(p.angle, 0.0f);
  EXPECT_NEAR(residual(31, 31), 4.0f - 6.0f * std::exp(-0.5f * (0.25f / 6.5f + 0.25f / 2.89f)), 0.05f);
  EXPECT_FLOAT_EQ(residual(5, 5), 4.0f);

  // A new input starts empty; removing with no peak changes nothing, and
  // removing the Gaussian restores the residual.
  run("REMOVE LAST PEAK\nEXIT\n");
  EXPECT_EQ(definition.num_peaks, 0);
  EXPECT_NEAR(residual(31, 31), 4.0f - 6.0f * std::exp(-0.5f * (0.25f / 6.5f + 0.25f / 2.89f)), 0.05f);
  run("GAUSSIAN\n" + click(30, 30) + click(33, 30) + click(30, 32) + "REMOVE LAST PEAK\nEXIT\n");
  EXPECT_EQ(definition.num_peaks, 0);
}

TEST_F(TwodModelInput, SymmetryCentreIsAskedByPolarAlwaysAndByTwinOnce) {
  // Twin first: its centre click; then a polar peak asks again and moves it;
  // a second twin does not ask.
  run("TWIN POLAR GAUSSIAN\n" + click(30, 30) + click(40, 30) + click(42, 30) + click(40, 31) + click(20, 30) +
      "POLAR GAUSSIAN\n" + click(31, 29) + click(31, 45) + click(31, 47) + click(32, 45) +
      "TWIN POLAR GAUSSIAN\n" + click(31, 15) + click(31, 13) + click(32, 15) + click(31, 43) + "EXIT\n");
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_EQ(definition.num_peaks, 3);
  EXPECT_FLOAT_EQ(definition.x_symmetry, 31.0f);
  EXPECT_FLOAT_EQ(definition.y_symmetry, 29.0f);
  EXPECT_EQ(definition.peaks[0].kind, PEAK_TWIN);
  EXPECT_EQ(definition.peaks[1].kind, PEAK_POLAR);
  EXPECT_FLOAT_EQ(definition.peaks[2].x, 31.0f);
  EXPECT_FLOAT_EQ(definition.peaks[2].y, 15.0f);
}

TEST_F(TwodModelInput, PolynomialOfConstantOrderAndARefusedSecondOne) {
  run("2-D POLYNOMIAL\n2\n1\n0\n0\n2-D POLYNOMIAL\nO.K.\nEXIT\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(definition.polynomial);
  EXPECT_EQ(definition.x_order, 2);
  EXPECT_EQ(definition.y_order, 1);
  // A constant of 4 is the first coefficient halved twice; the others stay 0.
  EXPECT_NEAR(definition.coefficients[0], 16.0f, 1.0e-3f);
  for (std::size_t k = 1; k < definition.coefficients.size(); ++k) ASSERT_EQ(definition.coefficients[k], 0.0f) << k;
  for (float v : memory.data) ASSERT_NEAR(v, 0.0f, 1.0e-4f);
}

TEST_F(TwodModelInput, RowlineDefaultsAndOrdersOutsideTheRegionAskedFor) {
  // The row-line centre defaults to the middle of X and a quarter of the
  // way up Y, below the symmetry centre.
  definition.x_symmetry = 30.0f;
  definition.y_symmetry = 30.0f;
  std::string answers = "ROW-LINE\n\n\n\n\n\n\n\n\n\n\n";
  // Orders beyond the image's edge ask their intensity.
  for (int k = 0; k < 17; ++k) answers += "7\n";
  run(answers + "ROW-LINE\nO.K.\nEXIT\n");
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_TRUE(definition.rowline_defined);
  const TwodRowline& row = definition.rowline;
  EXPECT_EQ(row.lowest, -10);
  EXPECT_EQ(row.highest, 10);
  EXPECT_FLOAT_EQ(row.x, 30.0f);
  EXPECT_FLOAT_EQ(row.y, 15.25f);
  EXPECT_NEAR(row.rotation, 0.0523599f, 1.0e-6f);
  EXPECT_NEAR(row.angular_sigma, 0.00174533f, 1.0e-8f);
  const float r = std::hypot(0.1f, 14.75f * 1.0e-4f);
  EXPECT_NEAR(row.spacing, 18.0f * 1.0e-4f / r, 1.0e-7f);
  EXPECT_NEAR(row.offset, 9.0f * 1.0e-4f / r, 1.0e-7f);
  EXPECT_FLOAT_EQ(row.ratio, 1.0f);
  EXPECT_FLOAT_EQ(row.radial_sigma, 2.5f);
  // Orders near 0 fall inside the image and are estimated from the level
  // of 4; the outer orders were typed.
  EXPECT_FLOAT_EQ(row.intensity(0), 4.0f);
  EXPECT_FLOAT_EQ(row.intensity(10), 7.0f);
  EXPECT_FLOAT_EQ(row.intensity(-10), 7.0f);
}

TEST_F(TwodModelInput, ParametersComeFromTheInputAndStayAfterAnEscape) {
  TVO_2DFIT_MODEL_BLOCK block;
  TVO_2DFIT_PARAMETER_ARRAYS parameters;
  TVO_2DFIT_DERIVED_RESULTS results;
  experiment.x_beam = 12.0f;
  experiment.y_beam = 13.0f;
  std::fill(memory.data.begin(), memory.data.end(), -50.0f);
  set_input("POLAR GAUSSIAN\n" + click(20, 13) + click(40, 13) + click(42, 13) + click(40, 14) + "EXIT\n");
  std::vector<std::string> lines;
  {
    ConsoleCapture out;
    TVO_GUI_PARAMETERS(experiment, data, memory, 200, definition, block, parameters, results, status);
    lines = out.lines();
  }
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[0], "INFO: As you input model features the model is built up. The intensity");
  EXPECT_EQ(lines[6], "      polynomial so not to fit too much to the other features");
  EXPECT_EQ(parameters.count, 7);
  EXPECT_EQ(parameters.names[0], "X-CEN SYM ");
  EXPECT_FLOAT_EQ(parameters.values[0], 20.0f);
  EXPECT_EQ(block.num_features, 1);

  // An escape in the next input keeps the list.
  set_input("GAUSSIAN\n" + click(30, 30) + "\\\\\n");
  ConsoleCapture out;
  TVO_GUI_PARAMETERS(experiment, data, memory, 200, definition, block, parameters, results, status);
  EXPECT_NE(status, STATUS_GOOD);
  EXPECT_EQ(parameters.count, 7);
  EXPECT_EQ(block.num_features, 1);
}

}  // namespace
}  // namespace talvo::test::model_input_test
