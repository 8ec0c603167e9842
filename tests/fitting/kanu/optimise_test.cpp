#include "fitting/kanu/optimise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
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

int32_t count_of(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int32_t>(std::count(lines.begin(), lines.end(), line));
}

// Values that are not numbers (detector gaps) are left out of their row's
// fit like masked ones: every row is still fitted, each row holding one
// says so, and the status stays good.
TEST_F(Optimise, NonFiniteValuesAreLeftOutOfTheirRowsFit) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  data.data[data.index(25, 5)] = nan;  // on the peak
  data.data[data.index(10, 3)] = inf;
  data.data[data.index(40, 6)] = -inf;
  data.data[data.index(23, 2)] = nan;
  data.data[data.index(50, 2)] = nan;
  const auto lines = run(4);
  ASSERT_EQ(status, STATUS_GOOD);
  for (int32_t y = 2; y <= 6; ++y) EXPECT_NEAR(position(y), 20.0f + y, 1e-3f) << y;
  EXPECT_EQ(count_of(lines, "INFO: Data values that are not finite numbers left out of the fit = 1"), 3);
  EXPECT_EQ(count_of(lines, "INFO: Data values that are not finite numbers left out of the fit = 2"), 1);
  for (const auto& line : lines) EXPECT_EQ(line.find("WARNING"), std::string::npos) << line;
  EXPECT_TRUE(std::isfinite(memory.data[memory.index(25, 5)]));
}

// A row with fewer good values than variable parameters, or whose model is
// not a number at the start, gives its warning, keeps no results, and the
// pass goes on to every other row.
TEST_F(Optimise, ARowThatCannotBeFittedWarnsAndThePassGoesOn) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (int32_t x = 1; x <= 60; ++x)
    if (x != 20 && x != 30) data.data[data.index(x, 5)] = nan;
  const auto lines = run(4);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_GE(count_of(lines, "WARNING: Problem fitting the model to the data: Row =      5"), 1);
  EXPECT_EQ(count_of(lines, "INFO: Data values that are not finite numbers left out of the fit = 58"), 1);
  EXPECT_EQ(position(5), 0.0f);
  for (int32_t y : {2, 3, 4, 6}) EXPECT_NEAR(position(y), 20.0f + y, 1e-3f) << y;
  EXPECT_EQ(displayed, (std::vector<int32_t>{4, 6, 2}));

  // Two features of the largest heights overflow the model: the guard of
  // the engine ends each row's fit, not the pass.
  model = KanuModel{};
  add_feature(model, FIT_GAUSSIAN, {24.5f, 3.0e38f, 3.5f});
  add_feature(model, FIT_GAUSSIAN, {24.5f, 3.0e38f, 3.5f});
  const auto start = model.parameters.initial;
  std::fill(vectors.values.begin(), vectors.values.end(), 0.0f);
  const auto broken = run(4);
  EXPECT_EQ(status, STATUS_GOOD);
  for (int32_t y = 2; y <= 6; ++y)
    EXPECT_GE(count_of(broken, "WARNING: Problem fitting the model to the data: Row =      " + std::to_string(y)), 1)
        << y;
  EXPECT_EQ(position(4), 0.0f);
  EXPECT_EQ(model.parameters.initial, start);
}

TEST_F(Optimise, MemoryTooSmallIsRefused) {
  memory.dim.y = 5;
  run(4);
  EXPECT_EQ(status, 110006);
  EXPECT_TRUE(displayed.empty());
}

}  // namespace
}  // namespace talvo::test::optimise_test
