/*
 * Fits models to single rows of made-up data and checks the fitted values, the reports and the
 * handling of rows that cannot be fitted. Each test makes a row from a known model, moves or
 * constrains the parameters, and calls `fit`, which wraps the arguments in a KanuRow and returns
 * the console lines. Parameters are held in pixels, while the results text and the results vectors
 * are in axis units. Settings, vectors, status and the results flag live in the fixture and carry
 * over between fits of one test, so loops reset the status themselves.
 */
#include "fitting/kanu/row_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "dialogue/status.h"
#include "fitting/parameter_code.h"
#include "fitting/kanu/kanu_fixtures.h"
#include "support/capture.h"
#include "support/fit_stopped_line.h"

namespace talvo::test::row_fit_test {
namespace {

class RowFit : public FreshRun {
 protected:
  void SetUp() override {
    FreshRun::SetUp();
    vectors.max_values = RESULTS_MAX_VALUES;
    vectors.num_vectors = RESULTS_NUM_VECTORS;
    // The filler of -1 tells entries that no fit has written from real results.
    vectors.values.assign(static_cast<std::size_t>(RESULTS_MAX_VALUES) * RESULTS_NUM_VECTORS, -1.0f);
    vectors.first_index.assign(RESULTS_NUM_VECTORS, 1);
    vectors.last_index.assign(RESULTS_NUM_VECTORS, 0);
    vectors.titles.assign(RESULTS_NUM_VECTORS, "");
    settings.warnings_click = false;
    // The call limit of a fit is this number times its variable parameters: five free parameters
    // allow 150 calls.
    settings.iterations_per_parameter = 30.0f;
  }

  // Fits `model` to `data` over first .. last with x_axis; returns the
  // console lines.
  std::vector<std::string> fit(KanuModel& model, const std::vector<float>& x_axis, const std::vector<float>& data,
                               int32_t first = 1, int32_t last = -1, const std::vector<uint8_t>* mask = nullptr,
                               const std::vector<float>* variances = nullptr) {
    // The row only points at the caller's vectors. A temporary passed as `data` is still good, as
    // it lives until the call to `fit` has ended.
    KanuRow row;
    // Results are stored under this row number, so the tests look them up at index 7 and expect it
    // in the warnings.
    row.row = 7;
    row.dimension = static_cast<int32_t>(data.size());
    row.x_axis = x_axis.data();
    row.data = data.data();
    row.mask = mask ? mask->data() : nullptr;
    row.variances = variances ? variances->data() : nullptr;
    row.first = first;
    // The limits are 1-based and inclusive. A negative `last` stands for the whole row, so a
    // negative limit itself cannot be tested through this helper.
    row.last = last < 0 ? row.dimension : last;
    // The model row and the work space cover the whole row, not just the region, and are cleared
    // so that nothing is left from an earlier fit.
    model_row.assign(data.size(), 0.0f);
    work.assign(data.size(), 0.0f);
    ConsoleCapture out;
    TVO_LSQKANU(row, settings, model, results_defined, model_row.data(), work.data(), vectors, calls, status);
    return out.lines();
  }

  KanuFitSettings settings;
  RESULTS_VECTORS_RECORD vectors;
  std::vector<float> model_row;
  std::vector<float> work;
  bool results_defined = false;
  int32_t calls = 0;
};

// Each shape fitted back from a noisy scan made with known values, starting
// from values set off by a tenth of the widths and heights.
TEST_F(RowFit, NoisyScansGiveBackTheirModels) {
  struct Case {
    const char* what;
    int32_t type;
    std::vector<float> truth;
    std::vector<float> tolerance;
    bool fix_position = false;
  };
  // Each tolerance belongs to the parameter in the same place. The decay's start has tolerance 0
  // because it is constrained and must come back exactly.
  const std::vector<Case> cases = {
      {"Gaussian", FIT_GAUSSIAN, {120.3f, 500.0f, 6.0f}, {0.1f, 10.0f, 0.12f}},
      {"Lorentzian", FIT_LORENTZIAN, {99.7f, 400.0f, 5.0f}, {0.1f, 10.0f, 0.15f}},
      {"Voigtian", FIT_VOIGTIAN, {110.2f, 600.0f, 4.0f, 3.0f}, {0.1f, 15.0f, 0.4f, 0.4f}},
      // The start and the value there of a decay trade off exactly: the
      // start is held.
      {"exponential decay", FIT_EXP_DECAY, {40.0f, 300.0f, 25.0f}, {0.0f, 15.0f, 1.0f}, true},
      {"sinusoid", FIT_SINUSOIDAL, {30.0f, 50.0f, 60.0f}, {0.3f, 2.0f, 0.3f}},
  };
  const std::vector<float> x = axis(240);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KanuModel truth;
    add_feature(truth, c.type, c.truth);
    add_polynomial(truth, {40.0f, 3.0f}, x.front(), x.back());
    const std::vector<float> data = with_noise(evaluate(truth, x), 2.0f, 11u);

    KanuModel m = truth;
    // The position is left out here: a tenth of 120.3 would move the peak by 12 pixels, two SDs.
    // It is moved by one pixel below instead, unless it is held.
    for (int32_t i = 1; i < static_cast<int32_t>(c.truth.size()); ++i) m.parameters.current[i] *= 1.1f;
    if (c.fix_position) {
      m.parameters.constrained[0] = true;
    } else {
      m.parameters.current[0] += 1.0f;
    }
    // The background coefficients follow those of the feature, so they are at 3 and 4 for three
    // parameters and at 4 and 5 for the Voigtian. They start at 30 and 0 instead of 40 and 3.
    m.parameters.current[c.truth.size()] = 30.0f;
    m.parameters.current[c.truth.size() + 1] = 0.0f;
    status = STATUS_GOOD;
    fit(m, x, data);
    ASSERT_EQ(status, STATUS_GOOD);
    ASSERT_TRUE(results_defined);
    for (std::size_t k = 0; k < c.truth.size(); ++k) {
      EXPECT_NEAR(m.parameters.current[k], c.truth[k], c.tolerance[k]) << "parameter " << k + 1;
    }
    EXPECT_NEAR(m.parameters.current[c.truth.size()], 40.0f, 1.5f);
    // The residuals are the noise: their RMS is the noise level.
    double sum = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) sum += std::pow(data[i] - model_row[i], 2);
    // Fitting takes up a little of the noise: with six free parameters and 240 elements about 2 x
    // sqrt(234 / 240) = 1.97 is expected, well within the tolerance.
    EXPECT_NEAR(std::sqrt(sum / x.size()), 2.0, 0.3);
  }
}

// Twenty Gaussians on a quadratic background, each fitted to within a few
// statistical errors of its position.
TEST_F(RowFit, ManyPeaksOnABackground) {
  // The axis runs from 2 in steps of 0.01, while the peaks are placed in pixels; a mix-up of the
  // two units would put them far off.
  const std::vector<float> x = axis(1000, 2.0f, 0.01f);
  KanuModel truth;
  // Centres run from pixel 25 to 937. They are 48 pixels, or 12 SDs, apart, so neighbours hardly
  // overlap.
  for (int32_t k = 0; k < 20; ++k) add_feature(truth, FIT_GAUSSIAN, {25.0f + 48.0f * k, 200.0f + 10.0f * k, 4.0f});
  add_polynomial(truth, {20.0f, 5.0f, 2.0f}, x.front(), x.back());
  const std::vector<float> data = with_noise(evaluate(truth, x), 1.0f, 5u);
  KanuModel m = truth;
  // Each Gaussian takes three places, with its position at 3k and its SD at 3k + 2. The heights
  // and the background start at their true values.
  for (int32_t k = 0; k < 20; ++k) {
    m.parameters.current[3 * k] += 0.7f;
    m.parameters.current[3 * k + 2] = 5.0f;
  }
  // 60 peak and 3 background parameters are free, which allows 63 x 20 = 1260 calls.
  settings.iterations_per_parameter = 20.0f;
  fit(m, x, data);
  ASSERT_EQ(status, STATUS_GOOD);
  for (int32_t k = 0; k < 20; ++k) {
    // Standard error of a centre: about SD / (height / noise) / sqrt(peak width in elements).
    EXPECT_NEAR(m.parameters.current[3 * k], truth.parameters.current[3 * k], 0.05f) << "peak " << k + 1;
    EXPECT_NEAR(m.parameters.current[3 * k + 2], 4.0f, 0.05f) << "peak " << k + 1;
  }
}

// A constrained parameter keeps its value while the others are fitted.
TEST_F(RowFit, ConstrainedParametersStayFixed) {
  const std::vector<float> x = axis(100);
  KanuModel truth;
  add_feature(truth, FIT_GAUSSIAN, {50.0f, 100.0f, 5.0f});
  const std::vector<float> data = evaluate(truth, x);
  KanuModel m = truth;
  m.parameters.current[0] = 51.0f;
  m.parameters.current[2] = 4.5f;
  // The SD is held at 4.5, which is not the true 5, so a fit that ignored the constraint would be
  // seen to move it.
  m.parameters.constrained[2] = true;
  fit(m, x, data);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(m.parameters.current[2], 4.5f);
  EXPECT_NEAR(m.parameters.current[0], 50.0f, 0.01f);
  // The height starts at its true value but must rise to make up for the narrow peak, to about 100
  // x sqrt(2) x 5 / sqrt(5^2 + 4.5^2) = 105. This shows that the free parameters were really
  // fitted.
  EXPECT_NE(m.parameters.current[1], 100.0f);
}

// The results in axis units, the results text, the vector values at the
// row, and the console statistics.
TEST_F(RowFit, ResultsAreReportedInAxisUnits) {
  const std::vector<float> x = axis(40, 10.0f, 0.5f);
  KanuModel m;
  add_feature(m, FIT_GAUSSIAN, {20.5f, 8.0f, 2.0f});
  add_polynomial(m, {6.0f}, x.front(), x.back());
  // With everything constrained the values stay as given, so the reports can be compared digit by
  // digit.
  for (int32_t i = 0; i < m.parameters.count; ++i) m.parameters.constrained[i] = true;
  const std::vector<float> data = evaluate(m, x);
  const auto lines = fit(m, x, data, 3, 38);
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_TRUE(results_defined);
  // Pixel 20.5 is the centre of element 21: X = 10 + 20 * 0.5.
  EXPECT_EQ(m.text.lines, (std::vector<std::string>{"FITTED PARAMETERS", " ", "No Quantity    Value",
                                                    "GAU 1 POS   2.00000E+01", "GAU 1 MAX   8.00000E+00",
                                                    "GAU 1  SD   1.00000E+00", "POL    0    3.00000E+00",
                                                    "GAU 1 INT   2.005E+01"}));
  // Three heading lines, four parameters and one derived result.
  EXPECT_EQ(m.text.count, 8);
  // Vectors 1 to 4 hold the parameters and vector 5 the derived integral. The SD of 2 pixels
  // becomes 2 x 0.5 = 1, and the constant is reported as the level it adds, half of the
  // coefficient 6.
  EXPECT_FLOAT_EQ(vectors.values[vectors.index(7, 1)], 20.0f);
  EXPECT_FLOAT_EQ(vectors.values[vectors.index(7, 3)], 1.0f);
  EXPECT_FLOAT_EQ(vectors.values[vectors.index(7, 4)], 3.0f);
  EXPECT_NEAR(vectors.values[vectors.index(7, 5)], 8.0f * 2.5066280f * 1.0f, 1e-4f);
  // The neighbouring row must still hold the filler.
  EXPECT_EQ(vectors.values[vectors.index(6, 1)], -1.0f);
  // Nothing was free: no evaluation by the engine, an exact model.
  EXPECT_EQ(lines, (std::vector<std::string>{"INFO: Number of function calls =        0",
                                             "      Sum of squares =   0.000000",
                                             "      RMS mis-fit per data element =   0.000000",
                                             "      R_p =    0.00%"}));
  // Only the fitted region, elements 3 to 38, is compared.
  for (int32_t i = 3; i <= 38; ++i) EXPECT_FLOAT_EQ(model_row[i - 1], data[i - 1]) << i;
}

TEST_F(RowFit, VoigtianDerivedResults) {
  struct Case {
    float sd, hwhm, integral;
  };
  // The pure Gaussian and pure Lorentzian limits come first, then a mixture of both. The parameter
  // is the height at the centre, so the Gaussian area is divided by w(iy): y = 1.06 gives w = 0.41
  // and an integral of about 50.13 / 0.41 = 122.
  const std::vector<Case> cases = {
      {2.0f, 0.0f, 10.0f * 2.5066280f * 2.0f},
      {0.0f, 3.0f, 10.0f * 3.1415925f * 3.0f},
      // y = 3 / (sqrt 2 x 2); w(iy) = exp(y^2) erfc(y).
      {2.0f, 3.0f, static_cast<float>(10.0 * 2.5066280 * 2.0 /
                                       (std::exp(std::pow(3.0 / (1.4142135 * 2.0), 2)) *
                                        std::erfc(3.0 / (1.4142135 * 2.0))))},
  };
  const std::vector<float> x = axis(60);
  for (const Case& c : cases) {
    KanuModel m;
    add_feature(m, FIT_VOIGTIAN, {30.0f, 10.0f, c.sd, c.hwhm});
    // Holding all four keeps the widths exactly at the values the expected results are worked out
    // from, including the zeros.
    for (int32_t i = 0; i < 4; ++i) m.parameters.constrained[i] = true;
    status = STATUS_GOOD;
    fit(m, x, evaluate(m, x));
    ASSERT_EQ(m.derived.count, 2);
    EXPECT_NEAR(m.derived.values[0], c.integral, 1e-3f * c.integral);
    // The full widths at half height of the two parts. The fifth root below falls back to one of
    // them when the other is zero: 2.354 x 2 = 4.708 in the first case and 2 x 3 = 6 in the
    // second.
    const double g = 2.354 * c.sd, l = 2.0 * c.hwhm;
    const double expected = std::pow(std::pow(g, 5) + 2.69269 * std::pow(g, 4) * l + 2.42843 * std::pow(g, 3) * l * l +
                                         4.47163 * g * g * std::pow(l, 3) + 0.07842 * g * std::pow(l, 4) +
                                         std::pow(l, 5),
                                     0.2);
    EXPECT_NEAR(m.derived.values[1], expected, 1e-4);
  }
}

// A fit that fails warns for its row, writes the statistics and keeps the
// results of the previous row.
TEST_F(RowFit, FailedFitKeepsThePreviousResults) {
  const std::vector<float> x = axis(30);
  KanuModel m;
  add_feature(m, FIT_GAUSSIAN, {15.0f, 10.0f, 2.0f});
  const std::vector<float> data = evaluate(m, x);
  // This first fit succeeds and leaves the results that the failed one must not overwrite.
  fit(m, x, data);
  ASSERT_TRUE(results_defined);
  const auto text = m.text.lines;
  const float stored = vectors.values[vectors.index(7, 1)];
  // A mask value of 1 leaves the element out, so three variable parameters face no data at all.
  const std::vector<uint8_t> all_masked(x.size(), 1);
  const auto lines = fit(m, x, data, 1, -1, &all_masked);
  // The failure belongs to this row alone: the status ends good, so that a caller can go on to
  // other rows.
  EXPECT_EQ(status, STATUS_GOOD);
  // At least the error, the warning and the four lines of statistics.
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "ERROR: More variable parameters than unmasked data values");
  EXPECT_EQ(lines[1], "WARNING: Problem fitting the model to the data: Row =      7");
  EXPECT_EQ(lines.end()[-4], "INFO: Number of function calls =        0");
  EXPECT_EQ(lines.end()[-1], "      R_p =    0.00%");
  EXPECT_EQ(m.text.lines, text);
  EXPECT_EQ(vectors.values[vectors.index(7, 1)], stored);
}

// A row whose fit reaches its call limit warns for its row and then says
// that the fit stopped, what its last step did, and how to go on.
TEST_F(RowFit, AFitThatReachesItsCallLimitSaysSo) {
  const std::vector<float> x = axis(40);
  KanuModel truth;
  add_feature(truth, FIT_GAUSSIAN, {22.0f, 10.0f, 3.0f});
  const std::vector<float> data = evaluate(truth, x);
  // With three free parameters the limits are 2 x 3 = 6 and 3 x 3 = 9 calls.
  for (const float per_parameter : {2.0f, 3.0f}) {
    SCOPED_TRACE(per_parameter);
    settings.iterations_per_parameter = per_parameter;
    KanuModel m;
    // The start is 7 pixels from the true centre, with less than half the height and twice the SD,
    // too far off to be reached within so few calls.
    add_feature(m, FIT_GAUSSIAN, {15.0f, 4.0f, 6.0f});
    status = STATUS_GOOD;
    const auto lines = fit(m, x, data);
    EXPECT_EQ(status, STATUS_GOOD);
    const int limit = static_cast<int>(std::lround(per_parameter * 3.0f));
    const std::vector<FitStoppedLine> stops = fit_stopped_lines(lines);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].unit, "call");
    // The count may pass the limit by up to four calls: 6 to 10 for the first limit, 9 to 13 for
    // the second.
    EXPECT_GE(stops[0].count, limit);
    EXPECT_LE(stops[0].count, limit + 4);
    // The last step still lowered the sum, so the fit was stopped while improving.
    EXPECT_LT(stops[0].sum_after, stops[0].sum_before);
    EXPECT_EQ(stops[0].advice, "more ITER / PAR in SET-UP to go on");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "WARNING: Problem fitting the model to the data: Row =      7"),
              lines.end());
  }
}

TEST_F(RowFit, NoParametersFailWithTheEngineStatus) {
  const std::vector<float> x = axis(10);
  KanuModel m;
  fit(m, x, std::vector<float>(10, 1.0f));
  // Unlike a row without usable data, a model without parameters leaves an error status.
  EXPECT_EQ(status, 20017);
}

TEST_F(RowFit, BadRegionsAreRefused) {
  const std::vector<float> x = axis(10);
  const std::vector<float> data(10, 1.0f);
  KanuModel m;
  add_feature(m, FIT_GAUSSIAN, {5.0f, 1.0f, 1.0f});
  // In turn: a start below 1, a start after the end, and an end beyond the 10 elements. The model
  // is a proper one, so only the region can be refused.
  for (auto [first, last] : std::vector<std::pair<int32_t, int32_t>>{{0, 5}, {6, 5}, {1, 11}}) {
    status = STATUS_GOOD;
    fit(m, x, data, first, last);
    EXPECT_EQ(status, 110005) << first << " " << last;
  }
}

// Weighting by the variances: an element without a positive variance is
// left out, so a wild value there does not pull the fit.
TEST_F(RowFit, WeightedFitLeavesOutElementsWithoutVariance) {
  settings.weighted = true;
  const std::vector<float> x = axis(80);
  KanuModel truth;
  add_feature(truth, FIT_GAUSSIAN, {40.0f, 100.0f, 4.0f});
  std::vector<float> data = evaluate(truth, x);
  std::vector<float> variances(data.size(), 1.0f);
  // Index 45 is pixel 45.5, only 1.4 SDs from the centre, where a value of 10000 in place of about
  // 39 would pull the fit strongly if it were used.
  data[45] = 1.0e4f;
  variances[45] = 0.0f;
  KanuModel m = truth;
  m.parameters.current[0] = 41.0f;
  const auto lines = fit(m, x, data, 1, -1, nullptr, &variances);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(lines[0], "INFO: Elements without a positive variance left out of the weighted fit = 1");
  EXPECT_NEAR(m.parameters.current[0], 40.0f, 1e-3f);
  EXPECT_NEAR(m.parameters.current[1], 100.0f, 0.1f);
}

// In a weighted fit a value that is not a number, and a variance that is
// not a finite positive number, are left out, each counted.
TEST_F(RowFit, WeightedFitLeavesOutNonFiniteValuesAndVariances) {
  settings.weighted = true;
  const std::vector<float> x = axis(80);
  KanuModel truth;
  add_feature(truth, FIT_GAUSSIAN, {40.0f, 100.0f, 4.0f});
  std::vector<float> data = evaluate(truth, x);
  std::vector<float> variances(data.size(), 1.0f);
  // This element fails on both counts but is counted only once, with the data values.
  data[38] = std::numeric_limits<float>::quiet_NaN();
  variances[38] = std::numeric_limits<float>::quiet_NaN();
  data[44] = 1.0e4f;
  // An infinite variance is positive, yet it is treated as no variance, so the wild value beside
  // it is left out.
  variances[44] = std::numeric_limits<float>::infinity();
  data[50] = -std::numeric_limits<float>::infinity();
  KanuModel m = truth;
  m.parameters.current[0] = 41.0f;
  const auto lines = fit(m, x, data, 1, -1, nullptr, &variances);
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_GE(lines.size(), 2u);
  // The two values are those at 38 and 50; the one variance is that at 44.
  EXPECT_EQ(lines[0], "INFO: Data values that are not finite numbers left out of the fit = 2");
  EXPECT_EQ(lines[1], "INFO: Elements without a positive variance left out of the weighted fit = 1");
  EXPECT_NEAR(m.parameters.current[0], 40.0f, 1e-3f);
  EXPECT_NEAR(m.parameters.current[1], 100.0f, 0.1f);
  // The model is worked out at an element left out of the fit too, and the bad data value must not
  // spread into it.
  EXPECT_TRUE(std::isfinite(model_row[50]));
}

}  // namespace
}  // namespace talvo::test::row_fit_test
