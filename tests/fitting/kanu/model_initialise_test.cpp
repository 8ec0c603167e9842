/*
 * Runs the interactive model initialisation on row 2 of a small image, with menu choices and
 * clicks typed as scripted answers. The fixture prepares the data, a memory image and a model with
 * leftovers from earlier use; `run` feeds the answers and returns the console lines. The tests
 * then look at the rebuilt model, the residuals in the memory, and what is kept when there is
 * nothing to do.
 */
#include "fitting/kanu/model_initialise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dialogue/status.h"
#include "fitting/kanu/kanu_fixtures.h"
#include "support/capture.h"
#include "support/scripted_input.h"

namespace talvo::test::model_initialise_test {
namespace {

// Row 2 of the data: a Gaussian of height 20 and SD 4 at X = 50 on a level
// of 10; the axis values are the pixel centres. Clicks are typed.
class ModelInitialise : public ScriptedInput {
 protected:
  void SetUp() override {
    ScriptedInput::SetUp();
    for (IMAGE_RECORD* image : {&data, &memory}) {
      image->defined = true;
      image->dim = image->size = {100, 3};
      // The filler of -1 shows up if a wrong row is read, and in the memory it shows whether
      // anything was written.
      image->data.assign(300, -1.0f);
      image->XAXIS = axis(100);
      image->YAXIS = axis(3);
      image->roi = {1, 1, 100, 3};
      image->variances.assign(1, 0.0f);
    }
    data.x_axis_label = "2-theta";
    KanuModel truth;
    add_feature(truth, FIT_GAUSSIAN, {50.0f, 20.0f, 4.0f});
    add_polynomial(truth, {20.0f}, 0.5f, 99.5f);
    const auto row = evaluate(truth, data.XAXIS);
    // Rows are 100 elements long, so offset 100 is the start of row 2.
    std::copy(row.begin(), row.end(), data.data.begin() + 100);
    // Leftovers of an earlier model: the parameters and the constraint must go when a new model is
    // built, while the text must stay.
    model.parameters.count = 3;
    model.parameters.constrained[0] = true;
    model.text.lines = {"OLD"};
  }
  std::vector<std::string> run(const std::string& answers) {
    set_input(answers);
    ConsoleCapture out;
    TVO_1DINITIALISE(experiment, data, 2, defined, model, memory, status);
    return out.lines();
  }
  EXPERIMENT_RECORD experiment;
  IMAGE_RECORD data, memory;
  KanuModel model;
  bool defined = false;
};

TEST_F(ModelInitialise, PeakThenPolynomialFromTypedClicks) {
  // Half height is at 50 + 4 x 1.1774 = 54.71 and at value 20, midway between the level 10 and the
  // top 30. These clicks therefore give back the height 20 and the SD 4.
  const float half = 50.0f + 4.0f * std::sqrt(2.0f * std::log(2.0f));
  const auto lines = run("GAUSSIAN\n1\n50\n30\n1\n" + std::to_string(half) + "\n20\nPOLYNOMIAL\n0\n0\nEXIT\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(defined);
  const auto& p = model.parameters;
  // Three for the Gaussian and one for the constant; the three leftovers are not counted.
  ASSERT_EQ(p.count, 4);
  EXPECT_EQ(p.names[0], "GAU 1 POS");
  EXPECT_NEAR(p.initial[0], 50.0f, 1e-4f);
  EXPECT_NEAR(p.initial[1], 20.0f, 1e-4f);
  EXPECT_NEAR(p.initial[2], 4.0f, 1e-3f);
  EXPECT_EQ(p.names[3], "POL    0");
  // The level of 10 is the constant term, half the coefficient.
  EXPECT_NEAR(p.initial[3], 20.0f, 0.01f);
  EXPECT_FALSE(p.constrained[0]);
  EXPECT_EQ(model.block.num_features, 2);
  // The polynomial's range is the first and last axis value of the region, the centres of pixels 1
  // and 100.
  EXPECT_FLOAT_EQ(model.block.poly_min, 0.5f);
  EXPECT_FLOAT_EQ(model.block.poly_max, 99.5f);
  EXPECT_EQ(model.derived.count, 1);
  EXPECT_EQ(model.text.lines, std::vector<std::string>{"OLD"});
  // The memory holds the row less the starting model.
  for (int32_t i = 1; i <= 100; ++i) EXPECT_NEAR(memory.data[i - 1], 0.0f, 0.01f) << i;
  EXPECT_EQ(memory.title, "RESIDUALS OF INTITIAL FIT MODEL");
  EXPECT_EQ(memory.x_axis_label, "2-theta");
  // The memory holds a single row, while the region of the data must come back unchanged.
  EXPECT_EQ(memory.roi.y_end, 1);
  EXPECT_EQ(data.roi.y_start, 1);
  EXPECT_EQ(data.roi.y_end, 3);
  // The size is tested first so that short output fails the comparison instead of reading past the
  // end.
  EXPECT_EQ(lines.size() > 2 ? lines[1] : "", "NOTE: Unlike the program KANU you need to click on \"POLYNOMIAL\"");
}

TEST_F(ModelInitialise, SecondPolynomialOnlyWarns) {
  // The second POLYNOMIAL is followed directly by EXIT because it asks for nothing; the first
  // one's order and two coefficients must survive.
  run("POLYNOMIAL\n1\n1\nPOLYNOMIAL\nEXIT\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(model.parameters.count, 2);
  EXPECT_EQ(model.block.poly_order, 1);
}

// Exit at once: no parameters, and the memory holds the data row.
TEST_F(ModelInitialise, ExitWithoutFeatures) {
  run("EXIT\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(defined);
  EXPECT_EQ(model.parameters.count, 0);
  EXPECT_EQ(model.block.num_features, 0);
  // The residuals are in row 1 of the memory although the data come from row 2. With an empty
  // model nothing is subtracted, so the values must be equal exactly.
  for (int32_t i = 1; i <= 100; ++i) EXPECT_EQ(memory.data[i - 1], data.data[data.index(i, 2)]);
}

TEST_F(ModelInitialise, OneColumnRegionOnlyWarns) {
  data.roi = {5, 1, 5, 3};
  // No answers are supplied: the call must return before it asks for one, and before it touches
  // the old model or the memory.
  const auto lines = run("");
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_FALSE(defined);
  EXPECT_EQ(model.parameters.count, 3);
  EXPECT_EQ(memory.data[0], -1.0f);
}

}  // namespace
}  // namespace talvo::test::model_initialise_test
