// The norm and the linear algebra of the Levenberg-Marquardt step.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dialogue/status.h"
#include "maths/fitting/euclidean_norm.h"
#include "maths/fitting/qr_kernels.h"
#include "support/capture.h"

using namespace talvo;

namespace kernels_test {
namespace {

class Kernels : public talvo::test::FreshRun {};

TEST_F(Kernels, EuclideanNormAvoidsOverflowAndUnderflow) {
  struct Case {
    std::vector<float> x;
    float expected;
  };
  // Squaring 1e30 exceeds the float range and squaring 3e-25 underflows to zero, so a plain sum of
  // squares would give infinity or 0. The mixed cases put an extreme element beside an ordinary
  // one, where the smaller must neither disturb the result nor be blown up.
  const Case cases[] = {
      {{3.0f, 4.0f}, 5.0f},
      {{0.0f, 0.0f, 0.0f}, 0.0f},
      {{1.0e30f, 1.0f}, 1.0e30f},
      {{3.0e25f, -4.0e25f}, 5.0e25f},
      {{3.0e-25f, 4.0e-25f}, 5.0e-25f},
      {{1.0e-25f, 1.0f}, 1.0f},
      {{-2.0f}, 2.0f},
  };
  for (const Case& c : cases) {
    float norm = -1.0f;
    MA_EUCLIDEANNORM(static_cast<int64_t>(c.x.size()), static_cast<int64_t>(c.x.size()), c.x.data(), norm, status);
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_FLOAT_EQ(norm, c.expected) << c.x[0];
  }
}

TEST_F(Kernels, EuclideanNormChecksLengths) {
  const float x[3] = {1.0f, 2.0f, 2.0f};
  struct Case {
    int64_t declared, n;
    int32_t expected;
  };
  // A declared length of zero is reported first, as 20001, although n is then too large as well.
  // An n of zero or beyond the declared length gives 20005.
  for (const Case c : {Case{0, 1, 20001}, Case{3, 0, 20005}, Case{3, 4, 20005}}) {
    // Each case leaves a bad status behind, and without the reset the next call would return
    // before its own check.
    IO_STATUS_RESET(status);
    float norm = -1.0f;
    MA_EUCLIDEANNORM(c.declared, c.n, x, norm, status);
    EXPECT_EQ(status, c.expected);
    EXPECT_EQ(norm, -1.0f);
    EXPECT_EQ(io_error_position().substr(0, 32), "Subroutine MA_EUCLIDEANNORM V0.1");
  }
  float norm = -1.0f;
  // The status is still 20005 from the last loop case, which is the condition this call needs.
  MA_EUCLIDEANNORM(3, 2, x, norm, status);  // bad status on entry
  EXPECT_EQ(norm, -1.0f);
  IO_STATUS_RESET(status);
  MA_EUCLIDEANNORM(3, 2, x, norm, status);  // only the first n elements
  // The first two elements give sqrt(1 + 4). Including the third would give 3.
  EXPECT_FLOAT_EQ(norm, std::sqrt(5.0f));
}

// R^T R of the factorisation equals (A P)^T (A P): the Householder
// transformations are orthogonal.
void expect_factorisation(const std::vector<float>& a, int m, int n, const std::vector<float>& f,
                          const std::vector<int32_t>& ipvt, const std::vector<float>& rdiag) {
  // Matrices are stored by columns, element (i, j) at j * m + i. The pivot entries count from 1:
  // column j of the permuted matrix is column ipvt[j] of the original.
  for (int j = 0; j < n; ++j)
    for (int k = 0; k < n; ++k) {
      double ata = 0.0, rtr = 0.0;
      const int pj = ipvt[j] - 1, pk = ipvt[k] - 1;
      for (int i = 0; i < m; ++i) ata += double{a[pj * m + i]} * a[pk * m + i];
      // R is upper triangular, so the products stop at the shorter of the two columns. Its
      // diagonal comes from rdiag because that place in f holds part of the Householder vector.
      for (int i = 0; i <= std::min(j, k); ++i) {
        const double rij = i == j ? rdiag[j] : f[j * m + i];
        const double rik = i == k ? rdiag[k] : f[k * m + i];
        rtr += rij * rik;
      }
      EXPECT_NEAR(rtr, ata, 1e-4 * (1.0 + std::fabs(ata))) << j << "," << k;
    }
}

TEST_F(Kernels, QrFactorPivotsLargestColumnFirstAndZeroColumnLast) {
  const int m = 5, n = 3;
  // Column 1 is zero, column 3 has the largest norm.
  const std::vector<float> a = {0, 0, 0, 0, 0, 1, 2, 0, 1, 1, 3, -1, 2, 4, 0.5f};
  std::vector<float> f = a, rdiag(n), acnorm(n), wa(n);
  std::vector<int32_t> ipvt(n);
  MA_QRFACTOR(m, n, f.data(), m, true, ipvt.data(), n, rdiag.data(), acnorm.data(), wa.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  // Column 3 has norm sqrt(30.25) = 5.5, column 2 sqrt(7) and column 1 zero, so they are taken in
  // the order 3, 2, 1.
  EXPECT_EQ(ipvt, (std::vector<int32_t>{3, 2, 1}));
  // The column norms stay in the order of the original matrix, whereas rdiag follows the pivot
  // order. The zero column is therefore acnorm[0] but rdiag[2].
  EXPECT_FLOAT_EQ(acnorm[0], 0.0f);
  EXPECT_FLOAT_EQ(acnorm[1], std::sqrt(7.0f));
  EXPECT_FLOAT_EQ(acnorm[2], std::sqrt(30.25f));
  EXPECT_EQ(rdiag[2], 0.0f);
  // The factorisation leaves the sign of a diagonal element of R open, so magnitudes are compared.
  EXPECT_NEAR(std::fabs(rdiag[0]), std::sqrt(30.25f), 1e-5f);
  expect_factorisation(a, m, n, f, ipvt, rdiag);
}

TEST_F(Kernels, QrFactorKeepsOrderOfEqualColumns) {
  const int m = 3, n = 3;
  const std::vector<float> a = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<float> f = a, rdiag(n), acnorm(n), wa(n);
  std::vector<int32_t> ipvt(n);
  MA_QRFACTOR(m, n, f.data(), m, true, ipvt.data(), n, rdiag.data(), acnorm.data(), wa.data(), status);
  // With all norms equal there is no reason to exchange columns, and ties must keep their original
  // order.
  EXPECT_EQ(ipvt, (std::vector<int32_t>{1, 2, 3}));
  expect_factorisation(a, m, n, f, ipvt, rdiag);
}

// A small full-rank least-squares problem, factorised for the solver tests.
struct Factorised {
  int m = 6, n = 3;
  std::vector<float> a, r, rdiag, acnorm, wa, qtb, b;
  std::vector<int32_t> ipvt;
  Factorised(int32_t& status) {
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < m; ++i) a.push_back(std::cos(0.9f * i * (j + 1)) + (i == j ? 2.0f : 0.0f));
    for (int i = 0; i < m; ++i) b.push_back(0.5f * i - 1.0f + 0.1f * i * i);
    // The factorisation overwrites its input, and regularised() needs the untouched matrix, so r
    // is a copy.
    r = a;
    rdiag.resize(n);
    acnorm.resize(n);
    wa.resize(n);
    ipvt.resize(n);
    MA_QRFACTOR(m, n, r.data(), m, true, ipvt.data(), n, rdiag.data(), acnorm.data(), wa.data(), status);
    // Q^T b from the Householder vectors, as the minimiser forms it.
    std::vector<float> w = b;
    // Each pass applies one Householder reflection to w: s is the product of its vector with w,
    // and t the multiple of that vector to add. The vector starts at row j, so earlier elements
    // are final. The division needs a non-zero leading element, which the full-rank matrix
    // provides.
    for (int j = 0; j < n; ++j) {
      float s = 0.0f;
      for (int i = j; i < m; ++i) s += r[j * m + i] * w[i];
      const float t = -s / r[j * m + j];
      for (int i = j; i < m; ++i) w[i] += r[j * m + i] * t;
      // This must come after the reflection, which still reads the vector's leading element from
      // this place. From here on the upper triangle of r is the complete R that the solvers
      // expect.
      r[j * m + j] = rdiag[j];
    }
    // The remaining m - n elements belong to the residual and have no part in solving for x.
    qtb.assign(w.begin(), w.begin() + n);
  }
  // Solution of (A^T A + D^2) x = A^T b in double precision.
  std::vector<double> regularised(const std::vector<float>& d) const {
    // Three columns of A^T A + D^2 and the right-hand side A^T b in the fourth. The size is fixed,
    // so a larger n needs a larger array.
    double g[3][4] = {};
    for (int j = 0; j < n; ++j) {
      for (int k = 0; k < n; ++k)
        for (int i = 0; i < m; ++i) g[j][k] += double{a[j * m + i]} * a[k * m + i];
      g[j][j] += double{d[j]} * d[j];
      for (int i = 0; i < m; ++i) g[j][3] += double{a[j * m + i]} * b[i];
    }
    // Elimination without row exchanges is sound here because A has full rank, which makes the
    // matrix symmetric and positive definite and its pivots positive.
    for (int p = 0; p < n; ++p)
      for (int q = p + 1; q < n; ++q) {
        const double f = g[q][p] / g[p][p];
        for (int k = p; k < 4; ++k) g[q][k] -= f * g[p][k];
      }
    std::vector<double> x(n);
    // Back substitution runs from the last unknown, since each x[p] needs those after it.
    for (int p = n - 1; p >= 0; --p) {
      double s = g[p][3];
      for (int k = p + 1; k < n; ++k) s -= g[p][k] * x[k];
      x[p] = s / g[p][p];
    }
    return x;
  }
};

TEST_F(Kernels, QrSolveMatchesRegularisedNormalEquations) {
  Factorised f(status);
  // The all-zero diagonal turns the problem into plain least squares. The factor is copied for
  // each case so that both start from the same R.
  for (const std::vector<float>& d : {std::vector<float>{0.5f, 1.0f, 2.0f}, std::vector<float>{0.0f, 0.0f, 0.0f}}) {
    std::vector<float> r = f.r, x(3), sdiag(3), wa(3);
    MA_QRSOLVE(3, r.data(), f.m, f.ipvt.data(), d.data(), f.qtb.data(), x.data(), sdiag.data(), wa.data(), status);
    // The reference is solved in the original column order, so the comparison also checks that the
    // solver undoes the pivoting of x.
    const std::vector<double> expected = f.regularised(d);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(x[j], expected[j], 1e-4 * (1.0 + std::fabs(expected[j]))) << j;
  }
}

TEST_F(Kernels, LmParameterGivesGaussNewtonStepInsideTrustRegion) {
  Factorised f(status);
  const std::vector<float> diag = {1.0f, 1.0f, 1.0f};
  const std::vector<double> gauss_newton = f.regularised({0.0f, 0.0f, 0.0f});
  const double length = std::sqrt(gauss_newton[0] * gauss_newton[0] + gauss_newton[1] * gauss_newton[1] +
                                  gauss_newton[2] * gauss_newton[2]);
  std::vector<float> r = f.r, x(3), sdiag(3), wa1(3), wa2(3);
  // A non-zero start shows that the routine really sets the parameter to 0. With unit scaling the
  // step is 1.09 times the radius passed below, inside the 10 % allowed.
  float par = 7.0f;
  // A radius just below 1.1 times the Gauss-Newton step still takes it.
  MA_LMPARAMETER(3, r.data(), f.m, f.ipvt.data(), diag.data(), f.qtb.data(), static_cast<float>(length / 1.09), par,
                 x.data(), sdiag.data(), wa1.data(), wa2.data(), status);
  EXPECT_EQ(par, 0.0f);
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(x[j], gauss_newton[j], 1e-4 * (1.0 + std::fabs(gauss_newton[j])));
}

TEST_F(Kernels, LmParameterShortensStepToTrustRegion) {
  Factorised f(status);
  const std::vector<float> diag = {1.0f, 2.0f, 0.5f};
  const float delta = 0.05f;
  std::vector<float> r = f.r, x(3), sdiag(3), wa1(3), wa2(3);
  float par = 0.0f;
  MA_LMPARAMETER(3, r.data(), f.m, f.ipvt.data(), diag.data(), f.qtb.data(), delta, par, x.data(), sdiag.data(),
                 wa1.data(), wa2.data(), status);
  EXPECT_GT(par, 0.0f);
  // The scaled step length lies within 10 % of the radius, and the step is
  // the regularised solution for the parameter found.
  const float scaled = std::hypot(std::hypot(diag[0] * x[0], diag[1] * x[1]), diag[2] * x[2]);
  EXPECT_NEAR(scaled, delta, 0.1f * delta);
  std::vector<float> d(3);
  // The damping term is par * diag^2, and regularised() squares what it is given, hence the square
  // root of par.
  for (int j = 0; j < 3; ++j) d[j] = std::sqrt(par) * diag[j];
  const std::vector<double> expected = f.regularised(d);
  // The radius of 0.05 keeps the components near 0.1 or below, so the absolute part of the
  // tolerance is much smaller than in the tests above.
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(x[j], expected[j], 1e-3 * (1e-3 + std::fabs(expected[j])));
}

TEST_F(Kernels, LmParameterLeavesParameterOfZeroColumnUnchanged) {
  // The zero column of a Jacobian is pivoted last and its step is zero.
  const int m = 4, n = 2;
  std::vector<float> a = {0, 0, 0, 0, 1, 2, 3, 4}, rdiag(n), acnorm(n), wa(n);
  std::vector<int32_t> ipvt(n);
  MA_QRFACTOR(m, n, a.data(), m, true, ipvt.data(), n, rdiag.data(), acnorm.data(), wa.data(), status);
  EXPECT_EQ(ipvt, (std::vector<int32_t>{2, 1}));
  // R's diagonal has to be put into the array before the solver reads it, as the factorisation
  // returns it separately.
  for (int j = 0; j < n; ++j) a[j * m + j] = rdiag[j];
  // The scaling follows the original columns, and the zero column gets 1 because its norm of 0
  // could not serve as a scale. qtb follows the pivot order, so its 2 belongs to column 2.
  const std::vector<float> diag = {1.0f, acnorm[1]}, qtb = {2.0f, 0.0f};
  std::vector<float> x(n), sdiag(n), wa1(n), wa2(n);
  // The full step is 2 / sqrt(30) in size, or 2 after scaling by the column norm. A radius of 100
  // accepts it and one of 0.01 forces a shorter step, so both paths meet the zero column.
  for (float delta : {100.0f, 0.01f}) {
    float par = 0.0f;
    MA_LMPARAMETER(n, a.data(), m, ipvt.data(), diag.data(), qtb.data(), delta, par, x.data(), sdiag.data(), wa1.data(),
                   wa2.data(), status);
    EXPECT_EQ(x[0], 0.0f) << delta;
    EXPECT_NE(x[1], 0.0f);
  }
}

}  // namespace
}  // namespace kernels_test
