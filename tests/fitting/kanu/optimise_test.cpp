#include "fitting/kanu/optimise.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/status.h"
#include "fitting/kanu/kanu_fixtures.h"
#include "support/capture.h"

namespace talvo::test::optimise_test {
namespace {

// Six rows of a Gaussian whose centre moves by one pixel per row, on rows
// 2 .. 6 of the region; the model is built on row `init`.
class Optimise : public FreshRun {
 protected:
  void SetUp() override {
    FreshRun::SetUp();
    const int32_t nx = 60, ny = 7;
    for (IMAGE_RECORD* image : {&data, &memory}) {
      image->defined = true;
      image->dim = {nx, ny};
      image->size = {nx, ny};
      image->data.assign(static_cast<std::size_t>(nx * ny), 0.0f);
      image->XAXIS = axis(nx);
      image->YAXIS = axis(ny);
      image->roi = {1, 2, nx, 6};
      image->variances.assign(1, 0.0f);
    }
    for (int32_t y = 1; y <= ny; ++y) {
      KanuModel row;
      add_feature(row, FIT_GAUSSIAN, {20.0f + y, 100.0f, 3.0f});
      const auto values = evaluate(row, data.XAXIS);
      std::copy(values.begin(), values.end(), data.data.begin() + data.index(1, y));
    }
    add_feature(model, FIT_GAUSSIAN, {24.5f, 90.0f, 3.5f});
    vectors.max_values = RESULTS_MAX_VALUES;
    vectors.num_vectors = RESULTS_NUM_VECTORS;
    vectors.values.assign(static_cast<std::size_t>(RESULTS_MAX_VALUES) * RESULTS_NUM_VECTORS, 0.0f);
    vectors.first_index.assign(RESULTS_NUM_VECTORS, 1);
    vectors.last_index.assign(RESULTS_NUM_VECTORS, 0);
    vectors.titles.assign(RESULTS_NUM_VECTORS, "");
    settings.warnings_click = false;
    settings.display_frequency = 2;
  }

  std::vector<std::string> run(int32_t init) {
    ConsoleCapture out;
    TVO_KANUOPTIMISE(data, init, settings, model, results_defined, calls, memory, mode, vectors,
                     [this](int32_t row, const float*, int32_t&) { displayed.push_back(row); }, status);
    return out.lines();
  }

  float position(int32_t row) const { return vectors.values[vectors.index(row, 1)]; }

  IMAGE_RECORD data, memory;
  KanuModel model;
  KanuFitSettings settings;
  RESULTS_VECTORS_RECORD vectors;
  bool results_defined = false;
  int32_t calls = 0;
  std::string mode = "image";
  std::vector<int32_t> displayed;
};

TEST_F(Optimise, FitsEveryRowOutwardsFromTheInitialisationRow) {
  run(4);
  ASSERT_EQ(status, STATUS_GOOD);
  // Row y has its centre at pixel 20 + y, X = 20 + y.
  for (int32_t y = 2; y <= 6; ++y) EXPECT_NEAR(position(y), 20.0f + y, 1e-3f) << y;
  EXPECT_EQ(position(1), 0.0f);
  EXPECT_EQ(position(7), 0.0f);
  EXPECT_EQ(displayed, (std::vector<int32_t>{4, 6, 2}));
  EXPECT_EQ(mode, "optimise");
  // With evolution the initialisation row's fit starts the next run.
  EXPECT_NEAR(model.parameters.initial[0], 24.0f, 1e-3f);
  // Each row's model is in the memory's row of that number.
  for (int32_t x = 1; x <= 60; ++x) EXPECT_NEAR(memory.data[memory.index(x, 5)], data.data[data.index(x, 5)], 0.01f);
  EXPECT_EQ(memory.data[memory.index(25, 1)], 0.0f);
  EXPECT_EQ(memory.roi.y_start, 2);
  EXPECT_EQ(memory.roi.y_end, 6);
  EXPECT_EQ(vectors.num_in_use, 4);
  EXPECT_EQ(vectors.titles[0].substr(0, 10), "GAU 1 POS ");
  EXPECT_EQ(vectors.titles[3].substr(0, 10), "GAU 1 INT ");
  EXPECT_EQ(vectors.titles[0].size(), IMAGE_TEXT_LENGTH);
  EXPECT_EQ(vectors.last_index[0], 6);
}

TEST_F(Optimise, WithoutEvolutionEveryRowStartsFromTheInitialModel) {
  settings.evolution = false;
  const auto initial = model.parameters.initial;
  run(4);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(model.parameters.initial, initial);
  EXPECT_EQ(model.parameters.current, initial);
  for (int32_t y = 2; y <= 6; ++y) EXPECT_NEAR(position(y), 20.0f + y, 1e-3f) << y;
}

// Display frequencies and initialisation rows at the ends of the region; a
// frequency of 0 displays every row, a row outside the region starts at
// its nearest row.
TEST_F(Optimise, DisplayedRows) {
  struct Case {
    int32_t init, frequency;
    std::vector<int32_t> rows;
  };
  const std::vector<Case> cases = {
      {2, 1, {2, 3, 4, 5, 6}}, {6, 10, {6}}, {4, 0, {4, 5, 6, 3, 2}}, {7, 3, {6, 3}}};
  for (const Case& c : cases) {
    displayed.clear();
    settings.display_frequency = c.frequency;
    status = STATUS_GOOD;
    run(c.init);
    EXPECT_EQ(displayed, c.rows) << c.init << " " << c.frequency;
  }
}

TEST_F(Optimise, TooFewResultsVectors) {
  vectors.num_vectors = 3;
  const auto lines = run(4);
  EXPECT_EQ(lines.end()[-2], "WARNING: Not enough space in results vectors for all parameters");
  EXPECT_EQ(lines.end()[-1], "         and derived results.");
  EXPECT_EQ(vectors.num_in_use, 3);
  EXPECT_EQ(vectors.titles[2].substr(0, 10), "GAU 1  SD ");
}

TEST_F(Optimise, ExactlyEnoughVectorsGiveNoWarning) {
  vectors.num_vectors = 4;
  for (const auto& line : run(4)) EXPECT_EQ(line.find("WARNING"), std::string::npos) << line;
  EXPECT_EQ(vectors.num_in_use, 4);
}

TEST_F(Optimise, MemoryTooSmallIsRefused) {
  memory.dim.y = 5;
  run(4);
  EXPECT_EQ(status, 110006);
  EXPECT_TRUE(displayed.empty());
}

}  // namespace
}  // namespace talvo::test::optimise_test
