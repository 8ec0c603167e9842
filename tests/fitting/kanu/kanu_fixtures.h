// Models and synthetic scans for the one-dimensional fitting tests.
#pragma once

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "fitting/kanu/kanu_model.h"
#include "fitting/parameter_code.h"

namespace talvo::test {

// The count is padded to two places, so "GAU", 1 and " POS" give "GAU 1 POS"; snprintf cuts a
// result longer than 15 characters.
inline std::string kanu_name(const char* prefix, int32_t count, const char* tag) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%s%2d%s", prefix, count, tag);
  return buffer;
}

// Appends a feature of the given type with its values (kinds as the model
// reports them); the name count is the feature number.
inline void add_feature(KanuModel& m, int32_t type, const std::vector<float>& values) {
  // Feature numbers start at 1, and the same number goes into the parameter codes and names.
  const int32_t f = ++m.block.num_features;
  auto& p = m.parameters;
  const char* prefix = "";
  // Tags and kinds run parallel to the values: except for a polynomial, there must be no more
  // values than tags, and a type without a case has none.
  std::vector<const char*> tags;
  std::vector<int32_t> kinds;
  switch (type) {
    case FIT_GAUSSIAN: prefix = "GAU"; tags = {" POS", " MAX", "  SD"}; kinds = {2, 0, 1}; break;
    case FIT_LORENTZIAN: prefix = "LOR"; tags = {" POS", " MAX", "HWHM"}; kinds = {2, 0, 1}; break;
    case FIT_VOIGTIAN: prefix = "VOI"; tags = {" POS", " MAX", "  SD", "HWHM"}; kinds = {2, 0, 1, 1}; break;
    case FIT_EXP_DECAY: prefix = "EXP"; tags = {" POS", " MAX", " H-L"}; kinds = {2, 0, 1}; break;
    case FIT_SINUSOIDAL: prefix = "TRI"; tags = {" POS", " AMP", " PER"}; kinds = {2, 0, 1}; break;
    default: break;
  }
  for (std::size_t k = 0; k < values.size(); ++k) {
    // Parameters go after those of earlier features, so the order of the calls fixes their
    // indices.
    const int32_t i = p.count++;
    const bool poly = type == FIT_POLYNOMIAL;
    // The first polynomial coefficient has kind 6 and later ones 0; the position within the
    // feature is passed counting from 1.
    p.codes[i] = fit_code(poly ? (k == 0 ? 6 : 0) : kinds[k], static_cast<int32_t>(k) + 1, type, f);
    p.initial[i] = p.current[i] = values[k];
    // A coefficient of 10 gets scale 0.2, and one of 0 gets the floor of 0.1 rather than zero. For
    // other features a second value of 50 gets about 7.07, the first value 1 and the rest 0.5.
    p.scales[i] = poly ? std::max(std::fabs(values[k]) / 50.0f, 0.1f)
                       : (k == 1 ? std::sqrt(std::fabs(values[k])) : (k == 0 ? 1.0f : 0.5f));
    p.constrained[i] = false;
    if (poly) {
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "POL   %2d", static_cast<int>(k));
      p.names[i] = buffer;
    } else {
      p.names[i] = kanu_name(prefix, f, tags[k]);
    }
  }
  // Only the names of derived quantities are filled in here, in feature order; a Voigtian adds
  // two, the others shown one.
  auto& d = m.derived;
  if (type == FIT_GAUSSIAN) d.names[d.count++] = kanu_name("GAU", f, " INT");
  if (type == FIT_LORENTZIAN) d.names[d.count++] = kanu_name("LOR", f, " INT");
  if (type == FIT_VOIGTIAN) {
    d.names[d.count++] = kanu_name("VOI", f, " INT");
    d.names[d.count++] = kanu_name("VOI", f, "FWHM");
  }
}

// A background polynomial over the X range lo .. hi.
inline void add_polynomial(KanuModel& m, const std::vector<float>& coefficients, float lo, float hi) {
  // One coefficient gives order 0. The model holds a single order and range, so a second
  // polynomial would overwrite those of the first.
  m.block.poly_order = static_cast<int32_t>(coefficients.size()) - 1;
  m.block.poly_min = lo;
  m.block.poly_max = hi;
  add_feature(m, FIT_POLYNOMIAL, coefficients);
}

// The model of the parameters' current values over elements 1 .. n.
inline std::vector<float> evaluate(const KanuModel& m, const std::vector<float>& x_axis) {
  const auto n = static_cast<int32_t>(x_axis.size());
  std::vector<float> row(x_axis.size(), 0.0f);
  int32_t status = static_cast<int32_t>(0x80000001u);
  for (int32_t f = 1; f <= m.block.num_features; ++f) {
    // Every feature is given the same row, which starts at zero, and the full range of elements
    // counted from 1.
    TVO_1DFEATURE(f, m.parameters.current.data(), m.parameters.codes.data(), m.parameters.count, n, 1, n,
                  m.block.poly_order, m.block.poly_min, m.block.poly_max, x_axis.data(), row.data(), status);
  }
  return row;
}

// The row is taken by value, so the caller's curve stays free of noise; a fixed seed repeats the
// same noise from run to run. Sigma must be above zero.
inline std::vector<float> with_noise(std::vector<float> row, float sigma, unsigned seed) {
  std::mt19937 engine(seed);
  std::normal_distribution<float> noise(0.0f, sigma);
  for (float& v : row) v += noise(engine);
  return row;
}

// By default element 1 lies at 0.5 and element 40 at 39.5. Each position is worked out from the
// start, so rounding errors do not build up along the axis.
inline std::vector<float> axis(int32_t n, float start = 0.5f, float step = 1.0f) {
  std::vector<float> x(static_cast<std::size_t>(n));
  for (int32_t i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = start + step * static_cast<float>(i);
  return x;
}

}  // namespace talvo::test
