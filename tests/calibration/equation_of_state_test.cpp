#include "calibration/interfaces/equation_of_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dialogue/status.h"
#include "support/capture.h"

using namespace talvo;

namespace equation_of_state_test {
namespace {

class EquationOfStateTest : public test::FreshRun {};

double pressure_of(double k0, double k0p, double x) {
  int32_t status = STATUS_GOOD;
  double p = -1.0;
  TVO_CAL_PRESSURE(k0, k0p, x, p, status);
  EXPECT_EQ(status, STATUS_GOOD);
  return p;
}

double compression_of(double k0, double k0p, double p) {
  int32_t status = STATUS_GOOD;
  double x = -1.0;
  TVO_CAL_VOLUMECHANGE(k0, k0p, p, x, status);
  EXPECT_EQ(status, STATUS_GOOD);
  return x;
}

TEST_F(EquationOfStateTest, PressureValues) {
  // No compression, no pressure, whatever the material.
  for (const double k0 : {0.0, 37.0, 160.0, 440.0}) {
    for (const double k0p : {3.0, 4.0, 6.5}) EXPECT_EQ(pressure_of(k0, k0p, 1.0), 0.0);
  }
  EXPECT_NEAR(pressure_of(160.0, 4.0, 1.1), 18.46, 0.01);
  // K0' = 4 leaves the second-order form.
  const double x = 1.25;
  const double second_order = 1.5 * 200.0 * (std::pow(x, 7.0 / 3.0) - std::pow(x, 5.0 / 3.0));
  EXPECT_NEAR(pressure_of(200.0, 4.0, x), second_order, 1e-5 * second_order);
  // A larger K0' stiffens the material under compression.
  EXPECT_GT(pressure_of(200.0, 6.0, x), pressure_of(200.0, 4.0, x));
}

TEST_F(EquationOfStateTest, InversionAgreesWithPressure) {
  struct Case {
    double k0, k0p;
  };
  for (const Case c : {Case{160.0, 4.0}, Case{37.0, 5.2}, Case{440.0, 3.5}, Case{272.0, 4.6}}) {
    for (const double x : {1.0, 1.001, 1.1, 1.5, 2.5, 5.0, 9.5}) {
      // With K0' below 4 the pressure falls again at strong compression,
      // where the bisection's assumption no longer holds.
      if (c.k0p < 4.0 && x > 3.0) continue;
      const double found = compression_of(c.k0, c.k0p, pressure_of(c.k0, c.k0p, x));
      // The bisection resolves V/V0 to 1e-6.
      EXPECT_NEAR(1.0 / found, 1.0 / x, 1e-6) << c.k0 << " " << c.k0p << " x " << x;
      EXPECT_EQ(found, static_cast<double>(static_cast<float>(found)));
    }
  }
  EXPECT_NEAR(compression_of(160.0, 4.0, pressure_of(160.0, 4.0, 1.1)), 1.1, 1e-6);
}

TEST_F(EquationOfStateTest, InversionLimits) {
  // Zero pressure is the uncompressed state; pressures beyond P(10) and a
  // material without stiffness end at the top of the search.
  EXPECT_NEAR(compression_of(160.0, 4.0, 0.0), 1.0, 1e-5);
  EXPECT_NEAR(compression_of(160.0, 4.0, 1.0e6), 10.0, 1e-4);
  EXPECT_NEAR(compression_of(0.0, 4.0, 0.0), 10.0, 1e-4);
  EXPECT_NEAR(compression_of(0.0, 4.0, 50.0), 10.0, 1e-4);
}

TEST_F(EquationOfStateTest, BadArguments) {
  int32_t status = STATUS_GOOD;
  double p = 7.0;
  for (const double x : {0.0, -1.0, std::nan("")}) {
    status = STATUS_GOOD;
    TVO_CAL_PRESSURE(160.0, 4.0, x, p, status);
    EXPECT_EQ(status, 110021);
    EXPECT_EQ(p, 7.0);
  }
  status = STATUS_GOOD;
  double x = 2.0;
  TVO_CAL_VOLUMECHANGE(160.0, 4.0, -0.5, x, status);
  EXPECT_EQ(status, 110021);
  EXPECT_EQ(x, std::numeric_limits<double>::infinity());
}

}  // namespace
}  // namespace equation_of_state_test
