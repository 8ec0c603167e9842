// The model initialisation menu, its choices from an input macro in the
// graphics window of the recording driver: what each choice draws again
// (the row's graph with the features and the menu, a new feature over the
// graph as it is, or nothing) and the parameters of the model it built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fitting/kanu/kanu_fixtures.h"
#include "fitting/kanu/model_initialise.h"
#include "graphics/system/coordinate_input_fixture.h"

namespace talvo::test::model_initialise_menu_test {
namespace {

// What a run of the menu drew.
struct Drawn {
  int graphs = 0;    // the row's curve
  int features = 0;  // feature curves in the model colour
  int menus = 0;     // the menu's title
  bool operator==(const Drawn&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Drawn& d) {
  return out << "{graphs " << d.graphs << ", features " << d.features << ", menus " << d.menus << "}";
}

class ModelInitialiseMenu : public CoordinateTest {
 protected:
  // Runs the menu on row 2 of a Gaussian over a level with the macro
  // lines, and counts what it drew.
  Drawn walk(const std::string& lines, KanuModel& model, float scale = 1.0f) {
    EXPERIMENT_RECORD experiment;
    IMAGE_RECORD data, memory;
    for (IMAGE_RECORD* image : {&data, &memory}) {
      image->defined = true;
      image->dim = image->size = {100, 3};
      image->data.assign(300, 10.0f * scale);
      image->XAXIS = axis(100);
      image->YAXIS = axis(3);
      image->roi = {1, 1, 100, 3};
      image->variances.assign(1, 0.0f);
    }
    KanuModel truth;
    add_feature(truth, FIT_GAUSSIAN, {50.0f, 20.0f * scale, 4.0f});
    const auto row = evaluate(truth, data.XAXIS);
    for (std::size_t i = 0; i < row.size(); ++i) data.data[100 + i] = 10.0f * scale + row[i];
    bool defined = false;
    drive_with_macro(lines, [&] { TVO_1DINITIALISE(experiment, data, 2, defined, model, memory, status); });
    // The label of one tick of the X-axis stands for the graph.
    Drawn d{texts_drawn("80"), 0, texts_drawn("ENTER MODEL FEATURE")};
    features.clear();
    for (const FakePrimitive& p : primitives_of("PL"))
      if (p.attributes.line_colour == 105) {
        ++d.features;
        features.push_back(p);
      }
    return d;
  }
  std::vector<FakePrimitive> features;  // as drawn by the last walk
};

TEST_F(ModelInitialiseMenu, ChoicesDrawAgainWhatTheyChange) {
  struct Case {
    const char* lines;
    Drawn drawn;
    int32_t parameters;
  };
  const std::vector<Case> cases = {
      // The graph and the menu at the start; "EXIT" draws nothing more.
      {"EXIT\n", {1, 0, 1}, 0},
      {"?\nO.K.\nEXIT\n", {2, 0, 2}, 0},
      {"HELP\nO.K.\nEXIT\n", {2, 0, 2}, 0},
      // "UN-ZOOM" shows the whole data, here more than the row.
      {"UN-ZOOM\nEXIT\n", {3, 0, 2}, 0},
      // A feature is drawn over the graph as it is, and with it later.
      {"GAUSSIAN\n1\n50\n30\n1\n54.71\n20\nEXIT\n", {1, 1, 2}, 3},
      {"GAUSSIAN\n1\n50\n30\n1\n54.71\n20\n?\nO.K.\nEXIT\n", {2, 2, 3}, 3},
      {"POLYNOMIAL\n0\n0\nEXIT\n", {1, 1, 2}, 1},
  };
  for (const Case& c : cases) {
    status = STATUS_GOOD;
    KanuModel model;
    const Drawn d = walk(c.lines, model);
    EXPECT_EQ(status, STATUS_GOOD) << c.lines;
    EXPECT_EQ(d, c.drawn) << c.lines;
    EXPECT_EQ(model.parameters.count, c.parameters) << c.lines;
  }
}

// A row of values too wide for single precision to draw as they are (its
// graph is drawn in units of a power of ten of them): a feature typed at its
// values is drawn where the same feature of ordinary values is drawn.
TEST_F(ModelInitialiseMenu, AFeatureOfValuesOfAnyRangeIsDrawnAlike) {
  KanuModel plain_model;
  walk("GAUSSIAN\n1\n50\n30\n1\n54.71\n20\nEXIT\n", plain_model);
  const std::vector<FakePrimitive> plain = features;
  KanuModel wide_model;
  walk("GAUSSIAN\n1\n50\n3E38\n1\n54.71\n2E38\nEXIT\n", wide_model, 1.0e37f);
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_EQ(plain.size(), 1u);
  ASSERT_EQ(features.size(), 1u);
  ASSERT_EQ(features[0].page_y.size(), plain[0].page_y.size());
  for (std::size_t i = 0; i < plain[0].page_y.size(); ++i)
    EXPECT_NEAR(features[0].page_y[i], plain[0].page_y[i], 1e-4f) << "point " << i;
}

}  // namespace
}  // namespace talvo::test::model_initialise_menu_test
