// The fitting driver and the minimiser: argument checks, end codes and
// their messages, the stop flag, counts of evaluations, progress lines.
#include "maths/fitting/model_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "curve_fit.h"
#include "dialogue/status.h"
#include "support/capture.h"

using namespace talvo;
using talvo::test::ConsoleCapture;
using talvo::test::Curve;
using talvo::test::CurveFitOptions;
using talvo::test::fit_curve;

namespace model_fit_test {
namespace {

float line(const float* b, float x) { return b[0] + b[1] * x; }
float exponential(const float* b, float x) { return b[0] * std::exp(-b[1] * x); }
float not_a_number(const float*, float) { return std::numeric_limits<float>::quiet_NaN(); }
float nan_away_from_start(const float* b, float x) {
  return b[0] > 1.05f ? std::numeric_limits<float>::quiet_NaN() : b[0] * x;
}

// Data of an exponential decay on ten abscissae, with a little structure
// the model cannot follow, so the fit ends at a non-zero minimum.
struct Decay {
  Curve curve;
  std::vector<float> y;
  Decay() {
    curve.f = exponential;
    for (int i = 0; i < 10; ++i) {
      curve.x.push_back(0.5f * i);
      y.push_back(5.0f * std::exp(-0.7f * 0.5f * i) + (i % 2 ? 0.01f : -0.01f));
    }
  }
};

class ModelFit : public talvo::test::FreshRun {};

TEST_F(ModelFit, FitsDecayAndReportsEvaluations) {
  Decay d;
  const auto r = fit_curve(d.curve, d.y, {3.0f, 0.3f});
  ASSERT_EQ(r.status, STATUS_GOOD);
  EXPECT_LE(r.end_code, 0);
  EXPECT_NEAR(r.parameters[0], 5.0f, 0.02f);
  EXPECT_NEAR(r.parameters[1], 0.7f, 0.01f);
  EXPECT_EQ(r.calls, d.curve.calls);
  // The first evaluation sees the start values exactly.
  EXPECT_EQ(d.curve.seen.front(), (std::vector<float>{3.0f, 0.3f}));
  // The sum of squares is that of the last evaluation.
  const std::vector<float>& last = d.curve.seen.back();
  float sum = 0.0f;
  for (std::size_t j = 0; j < d.y.size(); ++j) {
    const float e = exponential(last.data(), d.curve.x[j]) - d.y[j];
    sum += e * e;
  }
  EXPECT_FLOAT_EQ(r.sum_squares, sum);
}

TEST_F(ModelFit, FixedParameterKeepsItsBitsAndModelSeesIt) {
  Decay d;
  CurveFitOptions options;
  options.fixed = {false, true};
  const float fixed_value = 0.70000005f;
  const auto r = fit_curve(d.curve, d.y, {3.0f, fixed_value}, options);
  EXPECT_LE(r.end_code, 0);
  EXPECT_EQ(std::memcmp(&r.parameters[1], &fixed_value, sizeof(float)), 0);
  for (const auto& p : d.curve.seen) EXPECT_EQ(p[1], fixed_value);
  EXPECT_NEAR(r.parameters[0], 5.0f, 0.02f);
}

TEST_F(ModelFit, ZeroResidualsAtStartEndAtGradientTest) {
  Curve curve;
  curve.f = line;
  curve.x = {0.0f, 1.0f, 2.0f, 3.0f};
  const std::vector<float> y = {1.0f, 3.0f, 5.0f, 7.0f};
  const auto r = fit_curve(curve, y, {1.0f, 2.0f});
  EXPECT_EQ(r.end_code, FIT_CONVERGED_GRADIENT);
  EXPECT_EQ(r.calls, 3);                                      // the start point and one Jacobian
  EXPECT_EQ(r.parameters, (std::vector<float>{1.0f, 2.0f}));  // q = 100 gives p = p0 exactly
}

TEST_F(ModelFit, AllParametersFixedFitsNothing) {
  Curve curve;
  curve.f = line;
  curve.x = {0.0f, 1.0f, 2.0f};
  CurveFitOptions options;
  options.fixed = {true, true};
  ConsoleCapture out;
  const auto r = fit_curve(curve, {1.0f, 2.0f, 3.0f}, {4.0f, 5.0f}, options);
  EXPECT_EQ(out.text(), "");
  EXPECT_EQ(r.end_code, FIT_NOTHING_TO_FIT);
  EXPECT_EQ(r.status, STATUS_GOOD);
  EXPECT_EQ(curve.calls, 0);
  EXPECT_EQ(r.calls, -1);
  EXPECT_EQ(r.sum_squares, -1.0f);
  EXPECT_EQ(r.parameters, (std::vector<float>{4.0f, 5.0f}));
}

TEST_F(ModelFit, MoreParametersThanUnmaskedValues) {
  Curve curve;
  curve.f = line;
  curve.x = {0.0f, 1.0f, 2.0f};
  CurveFitOptions options;
  options.mask = {0, 1, 0xFF};  // one value left for two parameters
  ConsoleCapture out;
  const auto r = fit_curve(curve, {1.0f, 2.0f, 3.0f}, {4.0f, 5.0f}, options);
  EXPECT_EQ(out.text(), "ERROR: More variable parameters than unmasked data values\n");
  EXPECT_EQ(r.end_code, FIT_TOO_FEW_DATA);
  EXPECT_EQ(r.status, STATUS_GOOD);
  EXPECT_EQ(curve.calls, 0);
  EXPECT_EQ(r.calls, -1);
  EXPECT_EQ(r.parameters, (std::vector<float>{4.0f, 5.0f}));

  // No unmasked value at all.
  options.mask = {1, 1, 1};
  const auto none = fit_curve(curve, {1.0f, 2.0f, 3.0f}, {4.0f, 5.0f}, options);
  EXPECT_EQ(none.end_code, FIT_TOO_FEW_DATA);
  // And three parameters on two points without a mask.
  curve.x = {0.0f, 1.0f};
  const auto few = fit_curve(curve, {1.0f, 2.0f}, {4.0f, 5.0f, 6.0f});
  EXPECT_EQ(few.end_code, FIT_TOO_FEW_DATA);
  EXPECT_EQ(curve.calls, 0);
}

TEST_F(ModelFit, StopFlagEndsFit) {
  // Raised at the first call: the start values come back; raised inside the
  // first Jacobian: its evaluations are not counted; raised at the first
  // trial point: it is.
  struct Case {
    int32_t stop_at, calls;
  };
  for (const Case c : {Case{1, 1}, Case{2, 1}, Case{4, 4}}) {
    IO_STATUS_RESET(status);
    Decay d;
    d.curve.stop_at_call = c.stop_at;
    ConsoleCapture out;
    const auto r = fit_curve(d.curve, d.y, {3.0f, 0.3f});
    EXPECT_EQ(out.text(), "ERROR: The model function has set termination\n");
    EXPECT_EQ(r.status, STATUS_GOOD);
    EXPECT_EQ(r.end_code, FIT_STOPPED);
    EXPECT_EQ(r.calls, c.calls) << c.stop_at;
    EXPECT_EQ(d.curve.calls, c.stop_at);
    EXPECT_EQ(r.parameters, (std::vector<float>{3.0f, 0.3f}));
  }
  // Later on, the values of the last accepted step come back, never a
  // trial or perturbed point.
  Decay d;
  const auto full = fit_curve(d.curve, d.y, {3.0f, 0.3f});
  ASSERT_GT(full.calls, 12);
  Decay stopped;
  stopped.curve.stop_at_call = 12;
  const auto r = fit_curve(stopped.curve, stopped.y, {3.0f, 0.3f});
  EXPECT_EQ(r.end_code, FIT_STOPPED);
  bool found = false;
  for (const auto& p : stopped.curve.seen) found = found || (p == r.parameters);
  EXPECT_TRUE(found);
}

TEST_F(ModelFit, CallLimitEndsFit) {
  Decay d;
  CurveFitOptions options;
  options.max_calls = 1 + 2;
  ConsoleCapture out;
  const auto r = fit_curve(d.curve, d.y, {3.0f, 0.3f}, options);
  EXPECT_EQ(out.text(), "WARNING: Too many calls to the calculating function\n");
  EXPECT_EQ(r.end_code, FIT_CALL_LIMIT);
  EXPECT_EQ(r.calls, 4);  // the first trial point is always evaluated
}

// The engine reports the sums of squares before and after its last
// accepted step, the change that a fit ended at its call limit last made;
// asking for them changes nothing of the fit.
TEST_F(ModelFit, LastStepIsReportedWithoutChangingTheFit) {
  for (const int32_t limit : {3, 300}) {
    Decay plain;
    Decay reported;
    CurveFitOptions options;
    options.max_calls = limit;
    ConsoleCapture out;
    const auto a = fit_curve(plain.curve, plain.y, {3.0f, 0.3f}, options);
    options.with_progress = true;
    const auto b = fit_curve(reported.curve, reported.y, {3.0f, 0.3f}, options);
    EXPECT_EQ(a.parameters, b.parameters) << limit;
    EXPECT_EQ(a.end_code, b.end_code) << limit;
    EXPECT_EQ(a.calls, b.calls) << limit;
    EXPECT_EQ(a.sum_squares, b.sum_squares) << limit;
    EXPECT_EQ(a.progress.sum_before, -1.0f);
    // The last accepted step ends where the fit ends.
    EXPECT_GT(b.progress.sum_before, b.progress.sum_after) << limit;
    EXPECT_NEAR(b.progress.sum_after, b.sum_squares, 1.0e-5f * b.sum_squares) << limit;
  }
  // Residuals already zero: no step is taken.
  Curve zero;
  zero.f = line;
  zero.x = {1.0f, 2.0f, 3.0f};
  CurveFitOptions options;
  options.with_progress = true;
  const auto r = fit_curve(zero, {2.0f, 3.0f, 4.0f}, {1.0f, 1.0f}, options);
  EXPECT_EQ(r.end_code, FIT_CONVERGED_GRADIENT);
  EXPECT_EQ(r.progress.sum_before, 0.0f);
  EXPECT_EQ(r.progress.sum_after, 0.0f);
}

TEST_F(ModelFit, ZeroToleranceEndsAtMachinePrecision) {
  const std::map<int32_t, std::string> messages = {
      {FIT_TOLERANCE_TOO_SMALL, "WARNING: 'tolerance' is too small. No further minimisation is possible\n"},
      {FIT_NO_IMPROVEMENT, "WARNING: No further improvement in solution is possible\n"},
      {FIT_ORTHOGONAL, "WARNING: 'RESIDUALS' is orthogonal to the Jacobian (to machine precision)\n"}};
  for (int32_t scaling_mode : {1, 2}) {
    Decay d;
    CurveFitOptions options;
    options.tolerance = 0.0f;
    options.max_calls = 10000;
    options.scaling_mode = scaling_mode;
    ConsoleCapture out;
    const auto r = fit_curve(d.curve, d.y, {3.0f, 0.3f}, options);
    ASSERT_EQ(messages.count(r.end_code), 1u) << r.end_code;
    EXPECT_EQ(out.text(), messages.at(r.end_code));
    EXPECT_LT(r.calls, 10000);
    EXPECT_NEAR(r.parameters[0], 5.0f, 0.02f);
    EXPECT_NEAR(r.parameters[1], 0.7f, 0.01f);
  }
}

TEST_F(ModelFit, ProgressLines) {
  Curve curve;
  curve.f = line;
  curve.x = {0.0f, 1.0f, 2.0f, 3.0f};
  const std::vector<float> y = {1.0f, 3.0f, 5.0f, 7.5f};
  CurveFitOptions options;
  options.print_level = 1;
  std::vector<std::string> lines;
  test::CurveFitResult r;
  {
    ConsoleCapture out;
    r = fit_curve(curve, y, {1.0f, 2.0f}, options);
    lines = out.lines();
  }
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "INFO: Sum of squares =  0.2500000");
  EXPECT_EQ(lines[1], "INFO: Iteration =      1");
  // Two Jacobian evaluations and a trial point, then the accepted step.
  EXPECT_EQ(lines[2].substr(0, 23), "INFO: Sum of squares = ");
  EXPECT_EQ(lines[5].substr(0, 41), "INFO: Iteration =      2 Sum of squares =");
  EXPECT_EQ(lines.back().substr(0, 36), "INFO: Average mis-fit per element = ");
  EXPECT_EQ(static_cast<int32_t>(std::count_if(lines.begin(), lines.end(),
                                               [](const std::string& s) { return s.rfind("INFO: Sum", 0) == 0; })),
            r.calls);

  options.print_level = 2;
  Curve again = curve;
  again.calls = 0;
  ConsoleCapture out;
  fit_curve(again, y, {1.0f, 2.0f}, options);
  const auto quiet = out.lines();
  EXPECT_NE(std::find(quiet.begin(), quiet.end(), "INFO: Iteration =      2"), quiet.end());
}

TEST_F(ModelFit, ArgumentChecks) {
  std::vector<float> data(12, 1.0f), model(12, 0.0f);
  float params[2] = {1.0f, 2.0f};
  const float scales[2] = {0.01f, 0.02f};
  const bool fixed[2] = {false, false};
  Curve curve;
  curve.f = line;
  curve.x.assign(12, 1.0f);
  struct Case {
    DIM_RECORD dim;
    REGION_RECORD region;
    int32_t max_calls, xmaxmod, ymaxmod;
    bool indexing;
    int32_t expected;
    const char* output;
  };
  const Case cases[] = {
      {{4, 3}, {1, 1, 4, 3}, 0, 4, 3, false, 20017, "max_fun_calls =          0\n"},
      {{4, 3}, {2, 1, 4, 3}, 100, 2, 3, false, 20005, "xmaxmod =          2\n"},
      {{4, 3}, {2, 2, 4, 3}, 100, 3, 1, false, 20006, ""},
      {{4, 3}, {2, 2, 3, 3}, 100, 2, 3, true, 20005, "xmaxmod =          2\n"},
      {{4, 3}, {2, 2, 3, 3}, 100, 3, 2, true, 20006, ""},
      {{0, 3}, {1, 1, 1, 1}, 100, 4, 3, false, 20001, "IO_REGION_CHECK: dim%x =        0\n"},
      {{4, 3},
       {1, 1, 5, 3},
       100,
       5,
       3,
       false,
       20005,
       "IO_REGION_CHECK: dim%x =        4\nIO_REGION_CHECK: roi%x_start =        1\n"
       "IO_REGION_CHECK: roi%x_end =        5\n"},
  };
  for (const Case& c : cases) {
    IO_STATUS_RESET(status);
    int32_t end_code = 77, calls = 77;
    float sum = 77.0f;
    ConsoleCapture out;
    MA_MODELFIT(&curve, 0, test::curve_model, false, false, true, c.dim, c.region, data.data(), nullptr, nullptr, 1,
                c.max_calls, 1e-5f, 100.0f, 5e-7f, nullptr, nullptr, nullptr, nullptr, 2, fixed, scales, c.xmaxmod,
                c.ymaxmod, c.indexing, params, model.data(), end_code, calls, sum, status);
    EXPECT_EQ(out.text(), c.output) << c.expected;
    EXPECT_EQ(status, c.expected);
    EXPECT_EQ(end_code, 77);
    EXPECT_EQ(io_error_position().substr(0, 28), "Subroutine MA_MODELFIT V0.11");
  }
  // The model array exactly as large as the region's last column and row is
  // enough with the indexing switch on.
  IO_STATUS_RESET(status);
  int32_t end_code = 77, calls = 0;
  float sum = 0.0f;
  MA_MODELFIT(&curve, 0, test::curve_model, false, false, true, DIM_RECORD{4, 3}, REGION_RECORD{2, 1, 3, 1},
              data.data(), nullptr, nullptr, 1, 100, 1e-5f, 100.0f, 5e-7f, nullptr, nullptr, nullptr, nullptr, 2, fixed,
              scales, 3, 1, true, params, model.data(), end_code, calls, sum, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_LE(end_code, 0);
  EXPECT_EQ(curve.calls, calls);

  // Entered with a bad status nothing happens.
  status = 20017;
  curve.calls = 0;
  MA_MODELFIT(&curve, 0, test::curve_model, false, false, true, DIM_RECORD{4, 3}, REGION_RECORD{2, 1, 3, 1},
              data.data(), nullptr, nullptr, 1, 100, 1e-5f, 100.0f, 5e-7f, nullptr, nullptr, nullptr, nullptr, 2, fixed,
              scales, 3, 1, true, params, model.data(), end_code, calls, sum, status);
  EXPECT_EQ(status, 20017);
  EXPECT_EQ(curve.calls, 0);
}

TEST_F(ModelFit, BadSigmasAndScalesAreRefusedBeforeAnyEvaluation) {
  Decay d;
  struct Case {
    float sigma, scale;
  };
  for (const Case c : {Case{0.0f, 0.03f}, Case{std::numeric_limits<float>::infinity(), 0.03f}, Case{1.0f, 0.0f},
                       Case{1.0f, std::numeric_limits<float>::quiet_NaN()}}) {
    IO_STATUS_RESET(status);
    CurveFitOptions options;
    options.weighted = true;
    options.sigma.assign(d.y.size(), 0.1f);
    options.sigma[4] = c.sigma;
    options.scales = {0.03f, c.scale};
    const auto r = fit_curve(d.curve, d.y, {3.0f, 0.3f}, options);
    EXPECT_EQ(r.status, 20021);
    EXPECT_EQ(d.curve.calls, 0);
    EXPECT_EQ(r.parameters, (std::vector<float>{3.0f, 0.3f}));
  }
  // A zero sigma of a masked element is never used, so it does no harm.
  CurveFitOptions options;
  options.weighted = true;
  options.sigma.assign(d.y.size(), 0.1f);
  options.sigma[4] = 0.0f;
  options.mask.assign(d.y.size(), 0);
  options.mask[4] = 1;
  const auto r = fit_curve(d.curve, d.y, {3.0f, 0.3f}, options);
  EXPECT_EQ(r.status, STATUS_GOOD);
  EXPECT_LE(r.end_code, 0);
}

TEST_F(ModelFit, NegativeSigmasGiveTheSameFitAsTheirMagnitudes) {
  Decay a, b;
  CurveFitOptions options;
  options.weighted = true;
  options.sigma = {0.1f, -0.1f, 0.2f, -0.2f, 0.1f, 0.1f, -0.3f, 0.1f, 0.1f, 0.1f};
  const auto negative = fit_curve(a.curve, a.y, {3.0f, 0.3f}, options);
  for (float& s : options.sigma) s = std::fabs(s);
  const auto positive = fit_curve(b.curve, b.y, {3.0f, 0.3f}, options);
  EXPECT_LE(negative.end_code, 0);
  EXPECT_EQ(negative.parameters, positive.parameters);
  EXPECT_EQ(negative.sum_squares, positive.sum_squares);
  EXPECT_EQ(negative.calls, positive.calls);
}

TEST_F(ModelFit, ModelValuesThatAreNotNumbers) {
  // Not a number at the start point: nothing can be fitted.
  Curve curve;
  curve.f = not_a_number;
  curve.x = {1.0f, 2.0f, 3.0f};
  const auto r = fit_curve(curve, {1.0f, 2.0f, 3.0f}, {1.0f, 2.0f});
  EXPECT_EQ(r.status, 21014);
  EXPECT_EQ(curve.calls, 1);
  EXPECT_EQ(r.parameters, (std::vector<float>{1.0f, 2.0f}));
  EXPECT_EQ(io_error_position().substr(0, 28), "Subroutine MA_MODELMIN V0.11");

  // Not a number only away from the start: such trial points are refused,
  // the fit creeps up to the edge of the model's domain and ends there with
  // the status when a Jacobian step crosses it, the parameter at the last
  // point where the model was defined.
  IO_STATUS_RESET(status);
  Curve edge;
  edge.f = nan_away_from_start;
  edge.x = {1.0f, 2.0f, 3.0f};
  CurveFitOptions options;
  options.max_calls = 500;
  const auto e = fit_curve(edge, {2.0f, 4.0f, 6.0f}, {1.0f}, options);
  EXPECT_EQ(e.status, 21014);
  EXPECT_GT(e.end_code, 0);
  EXPECT_LE(e.parameters[0], 1.05f);
  EXPECT_GE(e.parameters[0], 1.0f);
  EXPECT_LE(e.calls, 500);
}

// A model routine that sets a bad status ends the fit with it at once.
void failing_model(void* record, bool, const DIM_RECORD&, const REGION_RECORD&, const float*, const uint8_t*, void*,
                   void*, void*, void*, int32_t, const float* parameters, int32_t, int32_t, bool, int32_t&,
                   float* model, int32_t& status) {
  int& calls = *static_cast<int*>(record);
  for (int i = 0; i < 3; ++i) model[i] = parameters[0] * (i + 1);
  if (++calls == 3) status = 20099;
}

TEST_F(ModelFit, ModelStatusEndsFit) {
  int calls_seen = 0;
  const std::vector<float> data = {1.0f, 2.0f, 3.0f};
  std::vector<float> model(3);
  float params[1] = {5.0f};
  const float scales[1] = {0.05f};
  const bool fixed[1] = {false};
  int32_t end_code = 77, calls = 0;
  float sum = 0.0f;
  ConsoleCapture out;
  MA_MODELFIT(&calls_seen, 0, failing_model, false, false, true, DIM_RECORD{3, 1}, REGION_RECORD{1, 1, 3, 1},
              data.data(), nullptr, nullptr, 1, 100, 1e-5f, 100.0f, 5e-7f, nullptr, nullptr, nullptr, nullptr, 1, fixed,
              scales, 3, 1, false, params, model.data(), end_code, calls, sum, status);
  EXPECT_EQ(out.text(), "");
  EXPECT_EQ(status, 20099);
  EXPECT_EQ(calls_seen, 3);
  EXPECT_EQ(params[0], 5.0f);  // back in real units
}

// Two fits with their own contexts, one run from inside the other's model
// routine, do not disturb each other.
struct Outer {
  Curve inner;
  std::vector<float> inner_y;
  std::vector<float> inner_result;
};

void nesting_model(void* record, bool, const DIM_RECORD&, const REGION_RECORD& region, const float*, const uint8_t*,
                   void*, void*, void*, void*, int32_t, const float* b, int32_t, int32_t, bool, int32_t& stop,
                   float* model, int32_t& status) {
  Outer& outer = *static_cast<Outer*>(record);
  if (outer.inner_result.empty()) {
    outer.inner_result = fit_curve(outer.inner, outer.inner_y, {3.0f, 0.3f}).parameters;
  }
  for (int32_t x = region.x_start; x <= region.x_end; ++x) model[x - 1] = b[0] + b[1] * (x - 1);
  stop = 0;
}

TEST_F(ModelFit, FitInsideAModelRoutineIsIndependent) {
  Outer outer;
  Decay d;
  outer.inner = d.curve;
  outer.inner_y = d.y;
  const std::vector<float> data = {1.0f, 3.0f, 5.0f, 7.1f, 8.9f};
  std::vector<float> model(5);
  float params[2] = {0.5f, 1.5f};
  const float scales[2] = {0.01f, 0.01f};
  const bool fixed[2] = {false, false};
  int32_t end_code = 77, calls = 0;
  float sum = 0.0f;
  MA_MODELFIT(&outer, 0, nesting_model, false, false, true, DIM_RECORD{5, 1}, REGION_RECORD{1, 1, 5, 1}, data.data(),
              nullptr, nullptr, 1, 100, 1e-5f, 100.0f, 5e-7f, nullptr, nullptr, nullptr, nullptr, 2, fixed, scales, 5,
              1, false, params, model.data(), end_code, calls, sum, status);
  EXPECT_LE(end_code, 0);
  EXPECT_NEAR(params[0], 1.0f, 0.1f);
  EXPECT_NEAR(params[1], 2.0f, 0.05f);
  ASSERT_EQ(outer.inner_result.size(), 2u);
  EXPECT_NEAR(outer.inner_result[1], 0.7f, 0.01f);
}

TEST_F(ModelFit, WorkArraysTooLargeGiveEndCode2) {
  // A region of 2^31 - 1 columns by as many rows: the Jacobian's byte size
  // overflows, so nothing is allocated. No data array is read, since
  // neither the mask nor the data switch nor the weights are on.
  const int32_t big = std::numeric_limits<int32_t>::max();
  float params[2] = {1.0f, 2.0f};
  const float scales[2] = {0.01f, 0.01f};
  const bool fixed[2] = {false, false};
  float model[1] = {0.0f};
  int32_t end_code = 77, calls = 0;
  float sum = 0.0f;
  int calls_seen = 0;
  MA_MODELFIT(&calls_seen, 0, failing_model, false, false, false, DIM_RECORD{big, big}, REGION_RECORD{1, 1, big, big},
              nullptr, nullptr, nullptr, 1, 100, 1e-5f, 100.0f, 5e-7f, nullptr, nullptr, nullptr, nullptr, 2, fixed,
              scales, big, big, false, params, model, end_code, calls, sum, status);
  EXPECT_EQ(end_code, FIT_NO_MEMORY);
  EXPECT_EQ(status, 21002);
  EXPECT_EQ(calls_seen, 0);
}

}  // namespace
}  // namespace model_fit_test
