// Fits checked against outside references: the certified values of NIST
// StRD nonlinear regression problems, fitted from their first starting
// values, and a Gaussian peak on a sloping background of known parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "curve_fit.h"
#include "dialogue/status.h"
#include "maths/fitting/model_fit.h"
#include "support/capture.h"

using namespace talvo;
using talvo::test::Curve;
using talvo::test::CurveFitOptions;

namespace reference_fits_test {
namespace {

// The models, in 4-byte reals for the fits and in 8-byte reals to check the
// data files against their certified residual sums.
template <typename T>
T misra1a(const T* b, T x) {
  return b[0] * (T(1) - std::exp(-b[1] * x));
}
template <typename T>
T misra1b(const T* b, T x) {
  const T t = T(1) + b[1] * x / T(2);
  return b[0] * (T(1) - T(1) / (t * t));
}
template <typename T>
T misra1c(const T* b, T x) {
  return b[0] * (T(1) - T(1) / std::sqrt(T(1) + T(2) * b[1] * x));
}
template <typename T>
T misra1d(const T* b, T x) {
  return b[0] * b[1] * x / (T(1) + b[1] * x);
}
template <typename T>
T chwirut2(const T* b, T x) {
  return std::exp(-b[0] * x) / (b[1] + b[2] * x);
}
template <typename T>
T lanczos3(const T* b, T x) {
  return b[0] * std::exp(-b[1] * x) + b[2] * std::exp(-b[3] * x) + b[4] * std::exp(-b[5] * x);
}
template <typename T>
T danwood(const T* b, T x) {
  return b[0] * std::pow(x, b[1]);
}
template <typename T>
T roszman1(const T* b, T x) {
  return b[0] - b[1] * x - std::atan(b[2] / (x - b[3])) / T(3.14159265358979323846);
}

struct NistCase {
  const char* file;
  test::CurveFunction f;
  double (*exact)(const double*, double);
  double tolerance;  // largest relative difference from the certified values
};

test::NistProblem load(const char* file) { return test::read_nist(std::string(TALVO_TEST_DATA) + "/" + file); }

test::CurveFitResult fit_from_first_start(const test::NistProblem& p, test::CurveFunction f, Curve& curve) {
  curve.x = p.x;
  curve.f = f;
  CurveFitOptions options;
  options.tolerance = 1e-6f;
  options.max_calls = 2000;
  return test::fit_curve(curve, p.y, std::vector<float>(p.start.begin(), p.start.end()), options);
}

class NistFit : public talvo::test::FreshRun, public ::testing::WithParamInterface<NistCase> {};

// Small-residual problems reach four significant digits (Misra1c nearly). On the noisy,
// large-residual ones (Chwirut2, Roszman1) the forward-difference Jacobian
// in 4-byte reals biases the gradient by more than the residuals' rounding
// does, so three digits (and five parts in a thousand for the weakly
// determined slope of Roszman1) are what single precision reaches there.
TEST_P(NistFit, ReachesCertifiedValuesFromFirstStart) {
  const NistCase& c = GetParam();
  const test::NistProblem p = load(c.file);
  ASSERT_FALSE(p.y.empty());
  ASSERT_EQ(p.start.size(), p.certified.size());
  // The data file reproduces the certified residual sum at the certified
  // values: no value was mistyped.
  double rss = 0.0;
  for (std::size_t j = 0; j < p.x.size(); ++j) {
    const double e = p.y_exact[j] - c.exact(p.certified.data(), p.x_exact[j]);
    rss += e * e;
  }
  EXPECT_NEAR(rss, p.certified_rss, 1e-9 * p.certified_rss) << c.file;

  Curve curve;
  const auto r = fit_from_first_start(p, c.f, curve);
  ASSERT_EQ(r.status, STATUS_GOOD);
  EXPECT_LE(r.end_code, 0) << c.file;
  EXPECT_EQ(r.calls, curve.calls);
  for (std::size_t i = 0; i < p.certified.size(); ++i)
    EXPECT_NEAR(r.parameters[i], p.certified[i], c.tolerance * std::fabs(p.certified[i]))
        << c.file << " parameter " << i + 1;
  EXPECT_NEAR(r.sum_squares, p.certified_rss, 1e-4 * p.certified_rss) << c.file;
}

INSTANTIATE_TEST_SUITE_P(Nist, NistFit,
                         ::testing::Values(NistCase{"misra1a.dat", misra1a<float>, misra1a<double>, 1e-4},
                                           NistCase{"misra1b.dat", misra1b<float>, misra1b<double>, 1e-4},
                                           NistCase{"misra1c.dat", misra1c<float>, misra1c<double>, 3e-4},
                                           NistCase{"misra1d.dat", misra1d<float>, misra1d<double>, 1e-4},
                                           NistCase{"danwood.dat", danwood<float>, danwood<double>, 1e-4},
                                           NistCase{"chwirut2.dat", chwirut2<float>, chwirut2<double>, 1e-3},
                                           NistCase{"roszman1.dat", roszman1<float>, roszman1<double>, 5e-3}),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

// Lanczos3's three exponentials are so nearly dependent that its parameters
// are not determined in 4-byte reals: the fit ends converged on a curve
// that matches the data as closely as the certified one, but with
// parameters that differ from the certified ones in the first or second
// digit. What single precision can show is the fit itself.
TEST_F(NistFit, Lanczos3ReachesTheCertifiedResidualSum) {
  const test::NistProblem p = load("lanczos3.dat");
  double rss = 0.0;
  for (std::size_t j = 0; j < p.x.size(); ++j) {
    const double e = p.y_exact[j] - lanczos3<double>(p.certified.data(), p.x_exact[j]);
    rss += e * e;
  }
  EXPECT_NEAR(rss, p.certified_rss, 1e-9 * p.certified_rss);

  Curve curve;
  const auto r = fit_from_first_start(p, lanczos3<float>, curve);
  ASSERT_EQ(r.status, STATUS_GOOD);
  EXPECT_LE(r.end_code, 0);
  EXPECT_NEAR(r.sum_squares, p.certified_rss, 0.2 * p.certified_rss);
  for (std::size_t j = 0; j < p.x.size(); ++j) EXPECT_NEAR(lanczos3<float>(r.parameters.data(), p.x[j]), p.y[j], 1e-4f);
}

// A Gaussian peak on a sloping plane over a two-dimensional region: the
// model fills the data's own coordinates (indexing switch on); masked
// pixels hold wild values that must not pull the fit.
struct PeakImage {
  DIM_RECORD dim{24, 20};
  static float value(const float* b, float x, float y) {
    const float dx = (x - b[3]) / b[5], dy = (y - b[4]) / b[5];
    return b[0] + b[1] * x + b[2] * y + b[6] * std::exp(-0.5f * (dx * dx + dy * dy));
  }
};

void peak_model(void* record, bool, const DIM_RECORD&, const REGION_RECORD& region, const float*, const uint8_t*, void*,
                void*, void*, void*, int32_t, const float* b, int32_t xmaxmod, int32_t, bool indexing, int32_t& stop,
                float* model, int32_t&) {
  ++*static_cast<int*>(record);
  for (int32_t y = region.y_start; y <= region.y_end; ++y)
    for (int32_t x = region.x_start; x <= region.x_end; ++x)
      model[(y - 1) * xmaxmod + (x - 1)] = PeakImage::value(b, x - 0.5f, y - 0.5f);
  stop = 0;
}

TEST_F(NistFit, GaussianPeakOnSlopingBackground) {
  PeakImage image;
  const float truth[7] = {12.0f, 0.35f, -0.2f, 13.3f, 9.6f, 2.4f, 150.0f};
  const std::size_t size = static_cast<std::size_t>(image.dim.x * image.dim.y);
  std::vector<float> data(size), model(size, 0.0f);
  std::vector<uint8_t> mask(size, 0);
  for (int32_t y = 1; y <= image.dim.y; ++y)
    for (int32_t x = 1; x <= image.dim.x; ++x)
      data[(y - 1) * image.dim.x + (x - 1)] = PeakImage::value(truth, x - 0.5f, y - 0.5f);
  // Hot pixels and a dead column inside the region, all masked.
  for (std::size_t e : {std::size_t{5 * 24 + 7}, std::size_t{9 * 24 + 13}, std::size_t{14 * 24 + 18}}) {
    data[e] = 1.0e6f;
    mask[e] = 0xFF;
  }
  for (int32_t y = 1; y <= image.dim.y; ++y) {
    data[(y - 1) * 24 + 20] = -5000.0f;
    mask[(y - 1) * 24 + 20] = 1;
  }

  const REGION_RECORD region{3, 2, 22, 19};
  float parameters[7] = {10.0f, 0.0f, 0.0f, 12.0f, 11.0f, 3.0f, 100.0f};
  const float scales[7] = {0.1f, 0.01f, 0.01f, 0.05f, 0.05f, 0.03f, 1.0f};
  std::unique_ptr<bool[]> fixed(new bool[7]());
  int calls_seen = 0;
  int32_t end_code = 999, calls = 0;
  float sum = -1.0f;
  MA_MODELFIT(&calls_seen, 0, peak_model, true, false, true, image.dim, region, data.data(), mask.data(), nullptr, 1,
              300, 1e-5f, 100.0f, 5e-7f, nullptr, nullptr, nullptr, nullptr, 7, fixed.get(), scales, region.x_end,
              region.y_end, true, parameters, model.data(), end_code, calls, sum, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_LE(end_code, 0);
  EXPECT_EQ(calls, calls_seen);
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(parameters[i], truth[i], 2e-4f * (1.0f + std::fabs(truth[i]))) << i;
  EXPECT_LT(sum, 1e-4f);
}

}  // namespace
}  // namespace reference_fits_test
