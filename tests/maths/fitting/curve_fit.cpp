/*
 * Runs small one-row curve fits through MA_MODELFIT and loads reference data sets for them.
 * fit_curve turns its vectors and options into the engine's long argument list and passes the
 * Curve as the pass-through record, which the engine hands back to curve_model at each evaluation.
 * The call count and parameter log build up in that Curve and are not reset here, so a Curve used
 * for two fits carries both histories. read_nist is independent of the fit and parses a text file
 * into rounded and unrounded values.
 */
#include "curve_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "dialogue/status.h"
#include "maths/fitting/model_fit.h"

namespace talvo::test {

void curve_model(void* record, bool, const DIM_RECORD&, const REGION_RECORD& region, const float*, const uint8_t*,
                 void*, void*, void*, void*, int32_t n, const float* parameters, int32_t, int32_t, bool indexing,
                 int32_t& stop, float* model, int32_t&) {
  Curve& curve = *static_cast<Curve*>(record);
  ++curve.calls;
  curve.seen.emplace_back(parameters, parameters + n);
  // The call is counted and its parameters logged before this test, so a stopped call still shows
  // up in both. Counting starts at 1, so the default of 0 matches no call. The model array is left
  // unwritten on this path.
  if (curve.stop_at_call == curve.calls) {
    stop = -1;
    return;
  }
  // Columns are numbered from 1. With x_start = 3, column 3 reads curve.x[2] and goes to model[2]
  // with indexing on, or to model[0] with it off.
  for (int32_t x = region.x_start; x <= region.x_end; ++x)
    model[indexing ? x - 1 : x - region.x_start] = curve.f(parameters, curve.x[static_cast<std::size_t>(x - 1)]);
}

CurveFitResult fit_curve(Curve& curve, const std::vector<float>& y, const std::vector<float>& start,
                         const CurveFitOptions& options) {
  const int32_t points = static_cast<int32_t>(y.size());
  const int32_t n = static_cast<int32_t>(start.size());
  const DIM_RECORD dim{points, 1};
  const REGION_RECORD region{1, 1, points, 1};
  // The trailing parentheses set the flags to false, which is what an empty options.fixed relies
  // on. A plain bool array is needed because std::vector<bool> packs its elements and has no bool
  // pointer to hand over.
  std::unique_ptr<bool[]> fixed(new bool[start.size()]());
  std::vector<float> scales = options.scales;
  for (int32_t i = 0; i < n; ++i) {
    if (!options.fixed.empty()) fixed[i] = options.fixed[i];
    // A start value of 3.0 gives a scale of 0.03. A zero start would give a zero scale, hence the
    // fixed 0.01.
    if (options.scales.empty()) scales.push_back(start[i] != 0.0f ? std::fabs(start[i]) / 100.0f : 0.01f);
  }
  CurveFitResult r;
  // The engine works on this copy in place, so the caller's start vector is unchanged after the
  // fit.
  r.parameters = start;
  r.status = STATUS_GOOD;
  std::vector<float> model(y.size(), 0.0f);
  const bool use_mask = !options.mask.empty();
  MA_MODELFIT(&curve, options.print_level, curve_model, use_mask, options.weighted, true, dim, region, y.data(),
              use_mask ? options.mask.data() : nullptr, options.weighted ? options.sigma.data() : nullptr,
              options.scaling_mode, options.max_calls, options.tolerance, 100.0f, 5e-7f, nullptr, nullptr, nullptr,
              nullptr, n, fixed.get(), scales.data(), points, 1, false, r.parameters.data(), model.data(),
              options.with_progress ? &r.progress : nullptr, r.end_code, r.calls, r.sum_squares, r.status);
  return r;
}

NistProblem read_nist(const std::string& file) {
  NistProblem p;
  std::ifstream in(file);
  EXPECT_TRUE(in.good()) << file;
  std::string line;
  auto numbers = [](std::istringstream& s) {
    std::vector<double> v;
    double d;
    while (s >> d) v.push_back(d);
    return v;
  };
  while (std::getline(in, line)) {
    std::istringstream s(line);
    if (!line.empty() && line[0] == '#') {
      std::string hash, key;
      s >> hash >> key;
      if (key == "start") p.start = numbers(s);
      if (key == "certified") p.certified = numbers(s);
      if (key == "certified_rss") s >> p.certified_rss;
      continue;
    }
    double y, x;
    // Lines that do not begin with two numbers, blank ones included, are skipped. The first number
    // is y and the second x.
    if (s >> y >> x) {
      p.y.push_back(static_cast<float>(y));
      p.x.push_back(static_cast<float>(x));
      p.y_exact.push_back(y);
      p.x_exact.push_back(x);
    }
  }
  return p;
}

}  // namespace talvo::test
