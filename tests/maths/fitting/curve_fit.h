// A one-row curve fit for the tests: y(x) of a model with up to eight
// parameters, its abscissae reached through the fit's pass-through record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/records.h"
#include "maths/fitting/model_routine.h"

namespace talvo::test {

using CurveFunction = float (*)(const float* b, float x);

// The caller's own context: abscissae, model and a record of the calls.
struct Curve {
  std::vector<float> x;
  CurveFunction f = nullptr;
  int32_t calls = 0;
  int32_t stop_at_call = 0;              // raise the stop flag (-1) at this call; 0: never
  std::vector<std::vector<float>> seen;  // parameters of every call
};

// The model routine: model(j) = f(b, x(j)) for the region's columns.
void curve_model(void* record, bool use_mask, const DIM_RECORD& dim, const REGION_RECORD& region, const float* data,
                 const uint8_t* mask, void* pass1, void* pass2, void* pass3, void* pass4, int32_t n,
                 const float* parameters, int32_t xmaxmod, int32_t ymaxmod, bool indexing, int32_t& stop, float* model,
                 int32_t& status);

// Result of one fit through MA_MODELFIT.
struct CurveFitResult {
  std::vector<float> parameters;
  int32_t end_code = 999;
  int32_t calls = -1;
  float sum_squares = -1.0f;
  int32_t status = 0;
  FIT_PROGRESS progress{-1.0f, -1.0f};  // filled only when asked for
};

struct CurveFitOptions {
  float tolerance = 1e-5f;
  int32_t max_calls = 300;
  int32_t print_level = 0;
  int32_t scaling_mode = 1;
  bool weighted = false;
  std::vector<float> sigma;
  std::vector<uint8_t> mask;  // empty: no mask
  std::vector<bool> fixed;    // empty: all variable
  std::vector<float> scales;  // empty: |start| / 100, or 0.01 for a zero start
  bool with_progress = false;  // ask the engine for its last step
};

CurveFitResult fit_curve(Curve& curve, const std::vector<float>& y, const std::vector<float>& start,
                         const CurveFitOptions& options = {});

// A data set of the NIST StRD nonlinear regression collection, read from a
// test data file: "# start", "# certified" and "# certified_rss" lines, then
// one "y x" pair a line.
struct NistProblem {
  std::string name;
  std::vector<double> start, certified;
  double certified_rss = 0.0;
  std::vector<float> x, y;
  std::vector<double> x_exact, y_exact;  // the file's values unrounded
};

NistProblem read_nist(const std::string& file);

}  // namespace talvo::test
