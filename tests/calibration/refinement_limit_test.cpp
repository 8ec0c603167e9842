// A refinement that reaches its call limit before the engine's convergence
// tests are met says so, with the change of the sum of squares that its
// last step made and, where the command has one, what the user can do to go
// on; one that converges says nothing more than before.
#include "maths/fitting/fit_stopped.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "calibration/beam_centre/circle_fit.h"
#include "calibration/beam_centre/ring_fit_engine.h"
#include "calibration/beam_centre/ring_store.h"
#include "calibration/calibrant/calibrant_fit.h"
#include "calibration/calibrant/powder_fit.h"
#include "calibration/kr19/kr19_calibrant_fit.h"
#include "support/capture.h"
#include "support/fit_stopped_line.h"

namespace talvo::test::refinement_limit_test {
namespace {

constexpr const char* kCalls = "WARNING: Too many calls to the calculating function\n";
constexpr const char* kPowder = "WARNING: Problem fitting the powder pattern\n";

// Twelve coordinates on a straight line across ring 1 of the store: no cone
// and no circle passes through them, and every larger one fits them better,
// so the fits go on until their call limit. For the polar image of the KR19
// fit the line's columns spread with the square of the azimuth.
void coordinates_on_a_line(float column_spread) {
  CALIBRATION_RING_COMMON& s = calibration_rings();
  s.NUM_COORDINATES[0] = 12;
  for (int32_t i = 1; i <= 12; ++i) {
    const std::size_t k = CALIBRATION_RING_COMMON::at(i, 1);
    s.X_COORDINATES[k] = 0.01f + 0.001f * static_cast<float>(i);
    s.Y_COORDINATES[k] = 0.05f;
    s.LINE_X_COORDINATES[k] = 100.0f + column_spread * static_cast<float>(i * i);
    s.RING_AZIMUTHS[k] = 0.1f * static_cast<float>(i);
  }
}

EXPERIMENT_RECORD geometry(float x_beam) {
  EXPERIMENT_RECORD e;
  e.x_pixel_size = e.y_pixel_size = 1.0e-4f;
  e.x_beam = x_beam;
  e.sample_distance = 0.1f;
  e.wavelength = 1.0e-10f;
  return e;
}

class RefinementLimit : public FreshRun {};

// What a fit that stops at its call limit must say: the limit of calls it
// was given, how many parameters it varies (the engine may pass the limit by
// the evaluations of one last Jacobian) and the advice on how to go on.
struct ExpectedStop {
  int limit;
  int parameters;
  std::string advice;
};

// Judges the stop lines by their form: the count against the limit, a last
// step that lowered the sum of squares, and the advice.
void expect_stops(const std::vector<std::string>& lines, const std::vector<ExpectedStop>& expected,
                  const std::string& what) {
  const std::vector<FitStoppedLine> stops = fit_stopped_lines(lines);
  ASSERT_EQ(stops.size(), expected.size()) << what;
  for (std::size_t i = 0; i < stops.size(); ++i) {
    EXPECT_EQ(stops[i].unit, "call") << what;
    EXPECT_GE(stops[i].count, expected[i].limit) << what;
    EXPECT_LE(stops[i].count, expected[i].limit + expected[i].parameters + 1) << what;
    EXPECT_GT(stops[i].sum_after, 0.0) << what;
    EXPECT_LT(stops[i].sum_after, stops[i].sum_before) << what;
    EXPECT_EQ(stops[i].advice, expected[i].advice) << what;
  }
}

TEST_F(RefinementLimit, FitsThatReachTheirCallLimitSaySo) {
  const float d = 1.0e-10f;
  const float line_x[6] = {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
  const float line_y[6] = {};
  struct Case {
    const char* refinement;
    std::function<void(int32_t&)> run;
    std::string text;  // the console's other warnings, in order
    std::vector<ExpectedStop> stops;
  };
  const Case cases[] = {
      {"circle",
       [&](int32_t& status) {
         float xc = 0.0f, yc = 0.0f, r = 0.0f, e = 0.0f;
         TVO_LSQCIRCLE(6, 6, line_x, line_y, xc, yc, r, e, status);
       },
       std::string(kCalls) + "WARNING: Problem fitting the circle\n",
       {{100, 3, ""}}},
      {"ellipse",
       [&](int32_t& status) {
         float xc = 0.0f, yc = 0.0f, r1 = 0.0f, r2 = 0.0f, angle = 0.0f, e = 0.0f;
         TVO_LSQELLIPSE(6, 6, line_x, line_y, xc, yc, r1, r2, angle, e, status);
       },
       // The ellipse starts from the circle through the points.
       std::string(kCalls) + "WARNING: Problem fitting the circle\n" + kCalls + "WARNING: Problem fitting the ellipse\n",
       {{100, 3, ""}, {100, 5, ""}}},
      {"tilt",
       [](int32_t& status) {
         coordinates_on_a_line(0.0f);
         float distance = 0.1f, xc = 0.015f, yc = 0.0f, cone = 0.46f, rotation = 0.0f, tilt = 0.0f, error = 0.0f;
         TVO_LSQPOWDER(false, 50, 1, true, true, true, distance, xc, yc, &cone, rotation, tilt, error, status);
       },
       std::string(kCalls) + kPowder,
       {{300, 6, "run TILT again to go on"}}},
      {"calibrant",
       [&](int32_t& status) {
         coordinates_on_a_line(0.0f);
         EXPERIMENT_RECORD e = geometry(150.0f);
         float error = 0.0f;
         TVO_LSQCALIBRANT(50, 1, &d, true, true, true, true, e, error, status);
       },
       std::string(kCalls) + kPowder + kCalls + kPowder,
       {{300, 6, "ask for EXTRA ITERATIONS to go on"}}},
      {"KR19 calibrant",
       [&](int32_t& status) {
         coordinates_on_a_line(10.0f);
         EXPERIMENT_RECORD e = geometry(0.0f);
         TVO_KR19_LSQCALIBRANT(50, 1, &d, true, true, true, true, true, e, status);
       },
       std::string(kCalls) + kPowder + kCalls + kPowder,
       {{300, 7, ""}}},
  };
  for (const Case& c : cases) {
    status = STATUS_GOOD;
    ConsoleCapture out;
    c.run(status);
    const std::vector<std::string> lines = out.lines();
    std::string warnings;
    for (const std::string& line : lines)
      if (line.rfind("WARNING:", 0) == 0 && !fit_stopped_line(line)) warnings += line + "\n";
    EXPECT_EQ(status, STATUS_GOOD) << c.refinement;
    EXPECT_EQ(warnings, c.text) << c.refinement;
    expect_stops(lines, c.stops, c.refinement);
  }
}

// The same fits on points that lie on their curves converge and write no
// warning at all.
TEST_F(RefinementLimit, FitsThatConvergeSayNothingMore) {
  std::vector<float> x;
  std::vector<float> y;
  for (int32_t k = 0; k < 8; ++k) {
    x.push_back(3.0f + 2.0f * std::cos(0.7f * static_cast<float>(k)));
    y.push_back(-1.0f + 2.0f * std::sin(0.7f * static_cast<float>(k)));
  }
  float xc = 2.9f, yc = -1.1f, r = 0.0f, e = 0.0f;
  ConsoleCapture out;
  TVO_LSQCIRCLE(8, 8, x.data(), y.data(), xc, yc, r, e, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(out.text(), "");
  EXPECT_NEAR(xc, 3.0f, 1.0e-4f);
  EXPECT_NEAR(yc, -1.0f, 1.0e-4f);
  EXPECT_NEAR(r, 2.0f, 1.0e-4f);
}

// The shared ring-store fit: the line after the last pass only when that
// pass ended at the call limit.
void settling(void*, bool, const DIM_RECORD&, const REGION_RECORD&, const float*, const uint8_t*, void*, void*, void*,
              void*, int32_t n, const float* p, int32_t, int32_t, bool, int32_t& stop, float* model, int32_t&) {
  for (int32_t i = 0; i < n; ++i) model[i] = p[i] - static_cast<float>(i);
  stop = 0;
}

TEST_F(RefinementLimit, RingStoreFitsThatConvergeSayNothing) {
  bool fixed[4] = {};
  const float scales[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float p[4] = {0.5f, 0.5f, 0.5f, 0.5f};
  RingFitOutcome outcome;
  ConsoleCapture out;
  ring_store_fit(nullptr, 0, settling, 4, 4, fixed, scales, p, 2, "WARNING: Problem fitting the powder pattern",
                 "run TILT again to go on", outcome, status, "test");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_LE(outcome.end_code, 0);
  EXPECT_EQ(out.text(), "");
  for (int32_t i = 0; i < 4; ++i) EXPECT_NEAR(p[i], static_cast<float>(i), 1.0e-5f);
}

}  // namespace
}  // namespace talvo::test::refinement_limit_test
