/*
 * Tests the stepping of pressure and baseline and the menu texts by calling the functions
 * directly, with no menu drawn.
 */
#include "calibration/interfaces/pressure_interface.h"

#include <gtest/gtest.h>

#include "support/capture.h"

using namespace talvo;

namespace pressure_interface_test {
namespace {

class PressureInterfaceTest : public test::FreshRun {};

TEST_F(PressureInterfaceTest, PressureSteps) {
  // From zero the first step gives 1 MPa; then 5 % up, and down inversely
  // without ever reaching zero.
  EXPECT_DOUBLE_EQ(pressure_up(0.0), 0.001);
  // A plain 5 % step would give 0.001029; from below 0.001 the step stops at 0.001.
  EXPECT_DOUBLE_EQ(pressure_up(0.00098), 0.001);
  EXPECT_DOUBLE_EQ(pressure_up(10.0), 10.5);
  EXPECT_DOUBLE_EQ(pressure_down(pressure_up(7.0)), 7.0);
  double p = 0.001;
  for (int i = 0; i < 200; ++i) p = pressure_down(p);
  EXPECT_GT(p, 0.0);
}

TEST_F(PressureInterfaceTest, BaselineStaysInside) {
  float b = 0.8f;
  // Steps of 0.05 would reach 1.05 after five, so the last one is held at 1.
  for (int i = 0; i < 5; ++i) b = baseline_step(b, true);
  EXPECT_FLOAT_EQ(b, 1.0f);
  b = 0.02f;
  EXPECT_FLOAT_EQ(baseline_step(b, false), 0.0f);
  EXPECT_NEAR(baseline_step(0.3f, true), 0.35f, 1e-6);
}

TEST_F(PressureInterfaceTest, MenuAndHelp) {
  ASSERT_EQ(pressure_items().size(), 15u);
  ASSERT_EQ(pressure_help().size(), 15u);
  for (std::size_t i = 0; i < 15; ++i) {
    // rfind from position 0 is a prefix test, so help entries must stay in menu order.
    EXPECT_EQ(pressure_help()[i].rfind(pressure_items()[i] + ":", 0), 0u) << i;
  }
  for (const std::string& line : pressure_welcome_text()) EXPECT_LE(line.size(), 60u);
}

}  // namespace
}  // namespace pressure_interface_test
