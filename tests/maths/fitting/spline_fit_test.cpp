#include "maths/fitting/spline_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "dialogue/status.h"
#include "maths/fitting/spline_fit_kernels.h"
#include "maths/fitting/spline_surface.h"
#include "support/capture.h"
#include "support/fit_stopped_line.h"

using namespace talvo;

namespace spline_fit_test {
namespace {

class SplineFit : public talvo::test::FreshRun {};

// Every argument of one SURFIT call, with work arrays sized to the least
// lengths accepted (plus extra wrk2 room for rank-deficient systems).
struct Fit {
  int32_t iopt = 0, kx = 3, ky = 3, nxest = 8, nyest = 8, nmax = 8;
  float xb = 0.0f, xe = 1.0f, yb = 0.0f, ye = 1.0f, s = 0.0f, eps = 1.0e-6f;
  std::vector<float> x, y, z, w;
  int32_t nx = 0, ny = 0, ier = -99;
  std::vector<float> tx, ty, c, wrk1, wrk2;
  std::vector<int32_t> iwrk;
  int32_t lwrk1 = 0, lwrk2 = 0, kwrk = 0;
  float fp = -1.0f;

  void add(float px, float py, float pz) {
    x.push_back(px);
    y.push_back(py);
    z.push_back(pz);
    w.push_back(1.0f);
  }
  int32_t m() const { return static_cast<int32_t>(x.size()); }
  void size_work(int32_t wrk2_length = 100000) {
    tx.resize(static_cast<std::size_t>(std::max(nmax, 1)));
    ty.resize(static_cast<std::size_t>(std::max(nmax, 1)));
    c.assign(static_cast<std::size_t>(std::max(1, (nxest - kx - 1) * (nyest - ky - 1))), 0.0f);
    lwrk1 = static_cast<int32_t>(surfit_least_wrk1(m(), kx, ky, nxest, nyest));
    kwrk = static_cast<int32_t>(surfit_least_iwrk(m(), kx, ky, nxest, nyest));
    wrk1.assign(static_cast<std::size_t>(std::max(lwrk1, 1)), 0.0f);
    iwrk.assign(static_cast<std::size_t>(std::max(kwrk, 1)), 0);
    lwrk2 = wrk2_length;
    wrk2.assign(static_cast<std::size_t>(std::max(lwrk2, 1)), 0.0f);
  }
  void run() {
    SURFIT(iopt, m(), x.data(), y.data(), z.data(), w.data(), xb, xe, yb, ye, kx, ky, s, nxest, nyest, nmax, eps, nx,
           tx.data(), ny, ty.data(), c.data(), fp, wrk1.data(), lwrk1, wrk2.data(), lwrk2, iwrk.data(), kwrk, ier);
  }
  void run(SURFIT_PROGRESS& progress) {
    SURFIT(iopt, m(), x.data(), y.data(), z.data(), w.data(), xb, xe, yb, ye, kx, ky, s, nxest, nyest, nmax, eps, nx,
           tx.data(), ny, ty.data(), c.data(), fp, wrk1.data(), lwrk1, wrk2.data(), lwrk2, iwrk.data(), kwrk,
           &progress, ier);
  }
  float value(float px, float py) {
    int32_t st = STATUS_GOOD;
    float v = 0.0f;
    MA_CAL_NBCUBSPLINE(nmax, nx, tx.data(), nmax, ny, ty.data(), static_cast<int32_t>(c.size()), c.data(), px, py, v,
                       st);
    EXPECT_EQ(st, STATUS_GOOD);
    return v;
  }
};

// Points on an n x n grid over the rectangle, values from f.
void grid(Fit& fit, int n, const std::function<float(float, float)>& f) {
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const float px = fit.xb + (fit.xe - fit.xb) * i / (n - 1);
      const float py = fit.yb + (fit.ye - fit.yb) * j / (n - 1);
      fit.add(px, py, f(px, py));
    }
}

TEST_F(SplineFit, LeastSquaresSplineOnGivenKnotsRecoversAKnownSurface) {
  // Data sampled from a spline surface are fitted on its own knots: the
  // coefficients come back. The second case has more y knots than x knots,
  // so the fit works with the directions exchanged.
  struct Case {
    std::vector<float> x_interior, y_interior;
  };
  const Case cases[] = {{{0.3f, 0.6f}, {0.9f}}, {{0.5f}, {0.4f, 0.8f, 1.2f, 1.6f}}};
  for (const Case& k : cases) {
    std::vector<float> tx{0, 0, 0, 0}, ty{0, 0, 0, 0};
    for (float v : k.x_interior) tx.push_back(v);
    for (float v : k.y_interior) ty.push_back(v);
    for (int i = 0; i < 4; ++i) {
      tx.push_back(1.0f);
      ty.push_back(2.0f);
    }
    const int32_t nx = static_cast<int32_t>(tx.size()), ny = static_cast<int32_t>(ty.size());
    std::vector<float> coef;
    for (int i = 0; i < (nx - 4) * (ny - 4); ++i) coef.push_back(std::sin(1.7f * i + 0.3f) + 0.1f * i);

    Fit fit;
    fit.iopt = -1;
    fit.ye = 2.0f;
    grid(fit, 14, [&](float px, float py) {
      float v = 0.0f;
      int32_t st = STATUS_GOOD;
      MA_CAL_NBCUBSPLINE(nx, nx, tx.data(), ny, ny, ty.data(), static_cast<int32_t>(coef.size()), coef.data(), px, py,
                         v, st);
      return v;
    });
    fit.nxest = fit.nyest = fit.nmax = 12;
    fit.size_work();
    fit.nx = nx;
    fit.ny = ny;
    std::copy(tx.begin(), tx.end(), fit.tx.begin());
    std::copy(ty.begin(), ty.end(), fit.ty.begin());
    const std::vector<float> x0 = fit.x, y0 = fit.y;
    fit.run();
    ASSERT_EQ(fit.ier, 0);
    EXPECT_EQ(fit.nx, nx);
    EXPECT_EQ(fit.ny, ny);
    EXPECT_EQ(fit.x, x0);
    EXPECT_EQ(fit.y, y0);
    for (int i = 0; i < nx; ++i) EXPECT_EQ(fit.tx[i], tx[i]);
    for (int i = 0; i < ny; ++i) EXPECT_EQ(fit.ty[i], ty[i]);
    for (std::size_t i = 0; i < coef.size(); ++i) EXPECT_NEAR(fit.c[i], coef[i], 2e-4f) << i;
    EXPECT_LT(fit.fp, 1e-7f);
  }
}

TEST_F(SplineFit, BicubicPolynomialDataGiveTheLeastSquaresPolynomial) {
  // fp0 is (almost) zero, so any positive s accepts the polynomial: ier -2,
  // eight knots each way, and the data are reproduced everywhere.
  auto f = [](float x, float y) { return 1.0f + x - 2.0f * y + x * x * y - 0.5f * x * x * x + y * y * y; };
  Fit fit;
  fit.xb = -1.0f;
  fit.xe = 2.0f;
  fit.ye = 3.0f;
  grid(fit, 9, f);
  fit.s = 1.0e-3f;
  fit.nxest = fit.nyest = fit.nmax = 12;
  fit.size_work();
  fit.run();
  ASSERT_EQ(fit.ier, -2);
  EXPECT_EQ(fit.nx, 8);
  EXPECT_EQ(fit.ny, 8);
  EXPECT_LT(fit.fp, 1e-6f);
  for (float px : {-1.0f, -0.3f, 0.5f, 1.9f, 2.0f})
    for (float py : {0.0f, 0.25f, 1.7f, 3.0f})
      EXPECT_NEAR(fit.value(px, py), f(px, py), 2e-4f * (1 + std::fabs(f(px, py))));
}

TEST_F(SplineFit, SmoothingSplineMeetsTheSmoothingFactor) {
  auto f = [](float x, float y) { return std::exp(-(x * x + 0.5f * y * y)) + 0.3f * std::sin(3.0f * x); };
  Fit fit;
  fit.xe = 2.0f;
  fit.ye = 2.0f;
  grid(fit, 15, f);
  const float rms = 0.002f;
  fit.s = fit.m() * rms * rms;
  fit.nxest = fit.nyest = fit.nmax = 16;
  fit.size_work();
  const std::vector<float> x0 = fit.x, y0 = fit.y;
  fit.run();
  ASSERT_EQ(fit.ier, 0);
  EXPECT_EQ(fit.x, x0);
  EXPECT_EQ(fit.y, y0);
  EXPECT_LE(std::fabs(fit.fp - fit.s), 0.001f * fit.s);
  EXPECT_GT(fit.nx + fit.ny, 16);  // knots were added
  // Between the grid points the surface follows the function.
  for (float px : {0.07f, 0.55f, 1.23f, 1.96f})
    for (float py : {0.11f, 0.9f, 1.61f}) EXPECT_NEAR(fit.value(px, py), f(px, py), 0.01f);

  // A following call with iopt 1 and a smaller s continues from these knots.
  fit.iopt = 1;
  fit.s = 0.25f * fit.s;
  fit.run();
  ASSERT_EQ(fit.ier, 0);
  EXPECT_LE(std::fabs(fit.fp - fit.s), 0.001f * fit.s);
  // A knot count handed back beyond the knot arrays is refused, not followed.
  fit.nx = 40;
  fit.run();
  EXPECT_EQ(fit.ier, 10);
}

// A sloping surface with a step: zero on the left, rising by 10 a row on
// the right, on a 5 x 5 grid of points 5 apart, fitted to the RMS closeness
// asked for. With 0.04 the search for the smoothing parameter swings about
// the smoothing factor and meets its iteration limit; with 0.1 it converges.
Fit stepped_surface(float rms) {
  Fit fit;
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 5; ++i) fit.add(5.0f * i + 2.5f, 5.0f * j + 2.5f, i >= 3 ? 10.0f * j : 0.0f);
  fit.xb = fit.yb = 2.5f;
  fit.xe = fit.ye = 22.5f;
  fit.s = static_cast<float>(fit.m()) * rms * rms;
  fit.nxest = fit.nyest = fit.nmax = 13;
  fit.size_work();
  return fit;
}

TEST_F(SplineFit, TheSearchForTheSmoothingParameterReportsItsLastIteration) {
  Fit stopped = stepped_surface(0.04f);
  SURFIT_PROGRESS progress;
  stopped.run(progress);
  ASSERT_EQ(stopped.ier, SURFIT_ITERATION_LIMIT);
  EXPECT_EQ(progress.iterations, SURFIT_MAX_ITERATIONS);
  EXPECT_GT(std::fabs(stopped.fp - stopped.s), 0.001f * stopped.s);
  // The sum after the last iteration is the fit's own; this one's last
  // iteration brought it down.
  EXPECT_EQ(progress.sums.sum_after, stopped.fp);
  EXPECT_LT(progress.sums.sum_after, progress.sums.sum_before);
  {
    // The warning gives the count, the sums and the way on.
    talvo::test::ConsoleCapture console;
    say_surfit_stopped(stopped.ier, progress, "ask for more to go on");
    const std::vector<std::string> said = console.lines();
    const std::vector<talvo::test::FitStoppedLine> lines = talvo::test::fit_stopped_lines(said);
    ASSERT_EQ(said.size(), 1u);
    ASSERT_EQ(lines.size(), 1u) << said[0];
    EXPECT_EQ(lines[0].count, SURFIT_MAX_ITERATIONS);
    EXPECT_EQ(lines[0].unit, "iteration");
    EXPECT_NEAR(lines[0].sum_before, progress.sums.sum_before, 1e-4 * progress.sums.sum_before);
    EXPECT_NEAR(lines[0].sum_after, progress.sums.sum_after, 1e-4 * progress.sums.sum_after);
    EXPECT_EQ(lines[0].advice, "ask for more to go on");
  }
  // Asking for the report changes nothing of the fit.
  Fit plain = stepped_surface(0.04f);
  plain.run();
  EXPECT_EQ(plain.ier, stopped.ier);
  EXPECT_EQ(plain.fp, stopped.fp);
  EXPECT_EQ(plain.c, stopped.c);

  // A wider closeness converges within the limit: its count and last sum
  // are reported, and nothing is said.
  Fit converged = stepped_surface(0.1f);
  converged.run(progress);
  ASSERT_EQ(converged.ier, 0);
  EXPECT_GE(progress.iterations, 1);
  EXPECT_LT(progress.iterations, SURFIT_MAX_ITERATIONS);
  EXPECT_EQ(progress.sums.sum_after, converged.fp);
  // A fit that the knots alone settle makes no iteration; one refused makes
  // none either.
  Fit polynomial = stepped_surface(100.0f);
  polynomial.run(progress);
  EXPECT_EQ(polynomial.ier, -2);
  EXPECT_EQ(progress.iterations, 0);
  Fit refused = stepped_surface(0.1f);
  refused.s = -1.0f;
  {
    talvo::test::ConsoleCapture console;
    refused.run(progress);
  }
  EXPECT_EQ(refused.ier, 10);
  EXPECT_EQ(progress.iterations, 0);
  for (int32_t ier : {converged.ier, polynomial.ier, refused.ier, 1, 2}) {
    talvo::test::ConsoleCapture console;
    say_surfit_stopped(ier, progress, "ask for more to go on");
    EXPECT_EQ(console.text(), "") << ier;
  }
}

TEST_F(SplineFit, KnotLimitsEndTheFit) {
  auto f = [](float x, float y) { return std::sin(6.0f * x) * std::cos(5.0f * y); };
  // No knot may be added at all: ier 1, the least-squares polynomial kept.
  Fit one;
  grid(one, 8, f);
  one.s = 1e-4f;
  one.size_work();
  one.run();
  EXPECT_EQ(one.ier, 1);
  EXPECT_EQ(one.nx, 8);
  EXPECT_EQ(one.ny, 8);
  // s = 0 on a 5 x 5 grid: knots are added until the spline has as many
  // coefficients as there are points and interpolates them (ier -1).
  Fit zero;
  grid(zero, 5, f);
  zero.nxest = zero.nyest = zero.nmax = 14;
  zero.size_work();
  zero.run();
  ASSERT_EQ(zero.ier, -1);
  EXPECT_EQ(zero.fp, 0.0f);
  EXPECT_EQ((zero.nx - 4) * (zero.ny - 4), zero.m());
  for (int i = 0; i < zero.m(); ++i) EXPECT_NEAR(zero.value(zero.x[i], zero.y[i]), zero.z[i], 1e-4f) << i;
  // With the knot bounds reached before that: ier 1 again, or 4 once the
  // coefficients outnumber the points.
  Fit capped;
  grid(capped, 5, f);
  capped.nxest = capped.nmax = 9;
  capped.size_work();
  capped.run();
  EXPECT_TRUE(capped.ier == 1 || capped.ier == 4) << capped.ier;
  EXPECT_LE(capped.nx, 9);
}

TEST_F(SplineFit, RankDeficientSystems) {
  // Given knots over the whole rectangle but data only in its left part:
  // the B-splines of the right part meet no point.
  Fit fit;
  fit.iopt = -1;
  for (int j = 0; j < 8; ++j)
    for (int i = 0; i < 8; ++i) {
      const float px = 0.3f * i / 7.0f, py = j / 7.0f;
      fit.add(px, py, 1.0f + px + py * py);
    }
  fit.nxest = fit.nyest = fit.nmax = 12;
  fit.size_work(0);
  fit.nx = 12;
  fit.ny = 8;
  const float interior[] = {0.2f, 0.4f, 0.6f, 0.8f};
  for (int i = 0; i < 4; ++i) fit.tx[4 + i] = interior[i];
  fit.run();
  // Too short a wrk2: ier is the length needed.
  const int32_t ncof = 8 * 4, iband = 3 * 4 + 3 + 1;
  EXPECT_EQ(fit.ier, ncof * iband + ncof + iband);

  fit.size_work(ncof * iband + ncof + iband);
  fit.run();
  EXPECT_LT(fit.ier, -2);
  EXPECT_GT(fit.ier, -ncof);
  // Where the data are, the minimum-norm solution still fits them.
  EXPECT_LT(fit.fp, 1e-6f);
  EXPECT_NEAR(fit.value(0.15f, 0.5f), 1.0f + 0.15f + 0.25f, 1e-3f);
}

TEST_F(SplineFit, MinimumNormSolutionOfARankDeficientTriangle) {
  // The band triangle [[2 1 0] [0 0 1] [0 0 3]] (bandwidth 2) with f = (1, 2, 3):
  // the least-squares solution of least norm is (0.4, 0.2, 1.1), whose
  // residual sum is 0.9, and the rank is 2.
  std::vector<float> a{2, 0, 3, 1, 1, 0};  // column-major 3 x 2: diagonals, then the elements to their right
  std::vector<float> f{1, 2, 3};
  std::vector<float> c(3, -1.0f), aa(6), ff(3), h(2);
  float sq = -1.0f;
  int32_t rank = -1;
  SURFIT_RANK(a.data(), f.data(), 3, 2, 3, 1e-6f, c.data(), sq, rank, aa.data(), ff.data(), h.data());
  EXPECT_EQ(rank, 2);
  EXPECT_NEAR(c[0], 0.4f, 1e-6f);
  EXPECT_NEAR(c[1], 0.2f, 1e-6f);
  EXPECT_NEAR(c[2], 1.1f, 1e-6f);
  EXPECT_NEAR(sq, 0.9f, 1e-5f);
}

TEST_F(SplineFit, ArgumentChecks) {
  auto f = [](float x, float y) { return x + y; };
  struct Case {
    const char* line;
    std::function<void(Fit&)> change;
  };
  const Case cases[] = {
      {"SURFIT ERROR: eps is incorrectly defined", [](Fit& a) { a.eps = 1.0f; }},
      {"SURFIT ERROR: eps is incorrectly defined", [](Fit& a) { a.eps = 0.0f; }},
      {"SURFIT ERROR: kx is incorrectly defined", [](Fit& a) { a.kx = 6; }},
      {"SURFIT ERROR: ky is incorrectly defined", [](Fit& a) { a.ky = 0; }},
      {"SURFIT ERROR: iopt is incorrectly defined", [](Fit& a) { a.iopt = 2; }},
      {"SURFIT ERROR: m is too small wrt kx and ky", [](Fit& a) { a.x.resize(15); }},
      {"SURFIT ERROR: nxest is out of range", [](Fit& a) { a.nxest = 7; }},
      {"SURFIT ERROR: nyest is out of range", [](Fit& a) { a.nyest = 9; }},
      {"SURFIT ERROR: lwrk1 is too small", [](Fit& a) { --a.lwrk1; }},
      {"SURFIT ERROR: kwrk is too small", [](Fit& a) { --a.kwrk; }},
      {"SURFIT ERROR: xb >= xe", [](Fit& a) { a.xe = a.xb; }},
      {"SURFIT ERROR: yb >= ye", [](Fit& a) { a.yb = 2.0f; }},
      {"SURFIT ERROR: Zero or negative weight", [](Fit& a) { a.w[5] = 0.0f; }},
      {"SURFIT ERROR: X-coordinate out of range", [](Fit& a) { a.x[3] = 1.01f; }},
      {"SURFIT ERROR: Y-coordinate out of range", [](Fit& a) { a.y[3] = -0.01f; }},
      {"SURFIT ERROR: Zero or negative weight",
       [](Fit& a) {  // first failing test of the first failing point
         a.x[2] = 5.0f;
         a.w[2] = -1.0f;
       }},
      {"SURFIT ERROR: s negative", [](Fit& a) { a.s = -1.0f; }},
      {"SURFIT ERROR: nx out of range",
       [](Fit& a) {
         a.iopt = -1;
         a.nx = 7;
       }},
      {"SURFIT ERROR: ny out of range",
       [](Fit& a) {
         a.iopt = -1;
         a.nx = 8;
         a.ny = 9;
       }},
      {"",
       [](Fit& a) {  // equal interior knots: no message
         a.iopt = -1;
         a.nxest = a.nmax = 10;
         a.size_work();
         a.nx = 10;
         a.ny = 8;
         a.tx[4] = a.tx[5] = 0.5f;
       }},
  };
  for (const Case& c : cases) {
    Fit fit;
    grid(fit, 4, f);
    fit.s = 1.0f;
    fit.size_work();
    c.change(fit);
    const std::vector<float> x0 = fit.x;
    talvo::test::ConsoleCapture capture;
    fit.run();
    EXPECT_EQ(capture.text(), c.line[0] ? std::string(c.line) + "\n" : std::string()) << c.line;
    EXPECT_EQ(fit.ier, 10) << c.line;
    EXPECT_EQ(fit.x, x0);
  }
  // The smallest accepted count of points and points on the boundary.
  Fit fit;
  grid(fit, 4, f);
  fit.s = 1.0f;
  fit.size_work();
  fit.run();
  EXPECT_EQ(fit.ier, -2);
}

}  // namespace
}  // namespace spline_fit_test
