/*
 * Checks the conversion between real and reciprocal unit cells in both directions, against closed
 * formulas and by round trips. Two helpers wrap the converters, passing a good status and
 * expecting it back, so the tests can chain them and compare plain structs. Angles are in radians
 * throughout.
 */
#include "series/crystallography/unit_cell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "dialogue/status.h"

namespace unit_cell_test {
namespace {

using talvo::STATUS_GOOD;

constexpr double kDegree = std::numbers::pi / 180.0;

// Holds either kind of cell: lengths are in Angstroms for a real cell and inverse Angstroms for a
// reciprocal one.
struct cell {
  double a, b, c, alpha, beta, gamma;
};

// `volume` receives the volume of the cell passed in, not of the one returned: 64 for a cube of
// side 4.
cell to_reciprocal(const cell& x, double& volume) {
  cell r{};
  int32_t status = STATUS_GOOD;
  TVO_UNIT2RECIPROCAL(x.a, x.b, x.c, x.alpha, x.beta, x.gamma, volume, r.a, r.b, r.c, r.alpha, r.beta, r.gamma,
                      status);
  EXPECT_EQ(status, STATUS_GOOD);
  return r;
}

cell to_real(const cell& x, double& volume) {
  cell r{};
  int32_t status = STATUS_GOOD;
  TVO_RECIP2UNIT(x.a, x.b, x.c, x.alpha, x.beta, x.gamma, volume, r.a, r.b, r.c, r.alpha, r.beta, r.gamma, status);
  EXPECT_EQ(status, STATUS_GOOD);
  return r;
}

TEST(UnitCell, CubicCellAndBack) {
  const double right = 90.0 * kDegree;
  double volume = 0.0;
  const cell star = to_reciprocal({4, 4, 4, right, right, right}, volume);
  EXPECT_NEAR(volume, 64.0, 1e-9);
  for (double length : {star.a, star.b, star.c}) EXPECT_NEAR(length, 0.25, 1e-12);
  for (double angle : {star.alpha, star.beta, star.gamma}) EXPECT_NEAR(angle, right, 1e-12);
  const cell back = to_real(star, volume);
  EXPECT_NEAR(volume, 1.0 / 64.0, 1e-12);
  for (double length : {back.a, back.b, back.c}) EXPECT_NEAR(length, 4.0, 1e-9);
}

TEST(UnitCell, MonoclinicAndTriclinicRoundTrips) {
  double volume = 0.0;
  const cell mono{5, 6, 7, 90 * kDegree, 100 * kDegree, 90 * kDegree};
  const cell star = to_reciprocal(mono, volume);
  // With the other two angles right, beta star is 180 - 100 = 80 degrees and a star is 1 / (a sin
  // beta), about 0.2031.
  EXPECT_NEAR(star.beta, 80.0 * kDegree, 1e-12);
  EXPECT_NEAR(star.a, 1.0 / (5.0 * std::sin(100.0 * kDegree)), 1e-12);
  EXPECT_NEAR(volume, 5.0 * 6.0 * 7.0 * std::sin(100.0 * kDegree), 1e-9);
  // A triclinic cell survives the way there and back.
  const cell tri{86.5, 86.5, 2690.0, 94.6 * kDegree, 88.05 * kDegree, 120.0 * kDegree};
  // The nested call below fills both volumes, so each needs its own variable for their product to
  // be tested.
  double reciprocal_volume = 0.0;
  const cell back = to_real(to_reciprocal(tri, volume), reciprocal_volume);
  EXPECT_NEAR(volume * reciprocal_volume, 1.0, 1e-9);
  EXPECT_NEAR(back.a, tri.a, 1e-7);
  EXPECT_NEAR(back.c, tri.c, 1e-6);
  EXPECT_NEAR(back.alpha, tri.alpha, 1e-10);
  EXPECT_NEAR(back.gamma, tri.gamma, 1e-10);
}

TEST(UnitCell, BadStatusOnEntryChangesNothing) {
  int32_t status = 110003;
  // No real volume or length is negative, so a surviving -1 shows that the output was not written.
  double volume = -1.0, as = -1.0, bs = -1.0, cs = -1.0, al = -1.0, be = -1.0, ga = -1.0;
  TVO_UNIT2RECIPROCAL(4, 4, 4, 1, 1, 1, volume, as, bs, cs, al, be, ga, status);
  EXPECT_EQ(status, 110003);
  EXPECT_EQ(volume, -1.0);
  EXPECT_EQ(as, -1.0);
}

}  // namespace
}  // namespace unit_cell_test
