// The least-squares fit of the two-dimensional model: synthetic images of
// known models with noise are fitted back, and the derived intensities and
// console lines are checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/text/number_format.h"
#include "fitting/twod/lsq_fit.h"
#include "fitting/twod/twod_fixture.h"
#include "support/capture.h"
#include "support/fit_stopped_line.h"

using namespace talvo;
using talvo::test::ConsoleCapture;
using talvo::test::twod_add;
using talvo::test::twod_experiment;
using talvo::test::twod_image;
using talvo::test::twod_model;
using talvo::test::twod_standard_errors;
using talvo::test::twod_synthesise;

namespace lsq_fit_test {
namespace {

// One synthetic fit: the truth makes the image and supplies the scales and held flags, and the
// start list replaces only its values. Both must therefore list the parameters in the same order
// and number.
struct FitCase {
  const char* name;
  int32_t size;
  float noise;
  TVO_2DFIT_MODEL_BLOCK block;
  TVO_2DFIT_PARAMETER_ARRAYS truth;
  std::vector<float> start;  // start values, in list order
};

// Appends one feature's parameters, numbered from 1 within the feature. The scales must be at
// least as long as the values, since both are indexed together. The fixed list may be shorter, and
// whatever it does not reach is free: {true, true} holds the first two parameters and no others.
void add_all(TVO_2DFIT_PARAMETER_ARRAYS& p, int32_t type, int32_t feature, const std::vector<float>& values,
             const std::vector<float>& scales, const std::vector<bool>& fixed = {}) {
  for (std::size_t k = 0; k < values.size(); ++k)
    twod_add(p, static_cast<int32_t>(k) + 1, type, feature, values[k], scales[k], k < fixed.size() && fixed[k]);
}

// Two features share one list: four surface coefficients, since orders 1 and 1 give (1 + 1) x (1 +
// 1) terms, then the Gaussian's centre, height, two sigmas and angle. The start list follows the
// same order, four values and then six.
FitCase gaussian_on_surface() {
  FitCase c{"Gaussian on a sloping surface", 64, 2.0f, {2, 1, 1, 0.5f, 0.5f, 63.5f, 63.5f}, {}, {}};
  add_all(c.truth, TWOD_SURFACE, 1, {40.0f, 4.0f, -3.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
  add_all(c.truth, TWOD_GAUSSIAN, 2, {30.3f, 33.7f, 200.0f, 3.0f, 2.0f, 0.4f},
          {1.0f, 1.0f, 7.0f, 1.0f, 1.0f, 0.17477f});
  c.start = {35.0f, 0.0f, 0.0f, 0.0f, 31.2f, 33.0f, 150.0f, 3.5f, 2.4f, 0.3f};
  return c;
}

// The first two parameters, the symmetry centre, are held, so their start values must equal the
// truth; otherwise the fit could not match the image. The spot lies about 39 pixels from that
// centre, so an angular sigma of 0.04 is about 1.6 pixels wide there.
FitCase polar_with_fixed_centre() {
  FitCase c{"polar Gaussian about a held centre", 64, 1.5f, {1}, {}, {}};
  add_all(c.truth, TWOD_POLAR, 1, {10.0f, 10.0f, 40.0f, 35.0f, 150.0f, 1.5f, 0.04f},
          {1.0f, 1.0f, 1.0f, 1.0f, 6.0f, 1.0f, 0.017477f}, {true, true});
  c.start = {10.0f, 10.0f, 40.6f, 34.5f, 120.0f, 2.0f, 0.05f};
  return c;
}

// Here the symmetry centre is free and starts up to half a pixel off, so the fit must recover it
// along with the spot. The eighth parameter is the second height, which also starts low.
FitCase twin_polar() {
  FitCase c{"twin polar Gaussian", 64, 1.5f, {1}, {}, {}};
  add_all(c.truth, TWOD_TWIN, 1, {32.0f, 32.0f, 44.0f, 40.0f, 120.0f, 1.5f, 0.06f, 80.0f},
          {1.0f, 1.0f, 1.0f, 1.0f, 5.5f, 1.0f, 0.017477f, 5.0f});
  c.start = {31.5f, 32.4f, 44.5f, 39.6f, 100.0f, 1.8f, 0.07f, 60.0f};
  return c;
}

FitCase rowline() {
  // Symmetry centre 100 pixels below the row-line centre; spots 10 pixels
  // apart, the reflected line shifted by the offset so spots do not overlap.
  const float step = 10.0e-4f / std::hypot(0.1f, 0.01f);
  // Twelve parameters come before the intensities: the order limits, the symmetry centre, the
  // row-line centre and five shape terms. Limits of -2 and 2 call for five intensities, 17 values
  // in all. A change to the limits must change the number of intensities too.
  FitCase c{"row-line of five orders", 64, 1.5f, {1}, {}, {}};
  // The order limits have scale 0 and are held, because they say which intensities exist. The
  // symmetry centre and the ninth parameter, the offset, are held as well, which leaves twelve
  // free.
  add_all(c.truth, TWOD_ROWLINE, 1,
          {-2.0f, 2.0f, 32.0f, -68.0f, 32.0f, 32.0f, 0.05f, step, 0.3f * step, 0.6f, 1.5f, 0.012f, 100.0f, 150.0f,
           200.0f, 120.0f, 80.0f},
          {0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.017477f, 0.0017477f, 0.0017477f, 0.1f, 1.0f, 0.0017477f, 5.0f, 6.0f,
           7.0f, 5.5f, 5.0f},
          {true, true, true, true, false, false, false, false, true});
  // The five held entries repeat the truth exactly. The intensities start at 80 per cent of
  // theirs, for example 160 for 200.
  c.start = {-2.0f, 2.0f,  32.0f, -68.0f,         32.5f, 31.6f, 0.03f, 1.03f * step, 0.3f * step,
             0.5f,  1.8f,  0.014f, 80.0f, 120.0f, 160.0f, 96.0f, 64.0f};
  return c;
}

// The case's parameters at their start values.
TVO_2DFIT_PARAMETER_ARRAYS at_start(const FitCase& c) {
  // Copying the truth keeps the codes, scales and held flags, so only the values move to the
  // start.
  TVO_2DFIT_PARAMETER_ARRAYS p = c.truth;
  for (std::size_t k = 0; k < c.start.size(); ++k) p.values[k] = c.start[k];
  return p;
}

}  // namespace

TEST(TwodFit, SyntheticModelsAreFittedBackWithinTheirStatisticalErrors) {
  const EXPERIMENT_RECORD e = twod_experiment();
  const FitCase cases[] = {gaussian_on_surface(), polar_with_fixed_centre(), twin_polar(), rowline()};
  // A fixed seed that steps by one gives each case its own noise, and the same noise on every run.
  unsigned seed = 11;
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    IMAGE_RECORD data = twod_image(c.size, c.size);
    IMAGE_RECORD memory = twod_image(c.size, c.size);
    twod_synthesise(e, data, c.block, c.truth, c.noise, seed++);
    // A masked pixel with nonsense in it must not pull the fit.
    data.mask[data.index(5, 7)] = 1;
    data.data[data.index(5, 7)] = 1.0e5f;
    // The errors come from the true parameters and the known noise, not from the fit, so a poor
    // fit cannot widen its own tolerance.
    const std::vector<double> errors = twod_standard_errors(e, data, c.block, c.truth, c.noise);

    TVO_2DFIT_PARAMETER_ARRAYS p = at_start(c);
    TVO_2DFIT_DERIVED_RESULTS results;
    int32_t calls = 0;
    int32_t status = STATUS_GOOD;
    {
      ConsoleCapture out;
      TVO_LSQTALVO(e, data, false, 11.5f, c.block, p, results, calls, memory, status);
      const std::string text = out.text();
      // A fit that runs out of calls prints a WARNING line, so finding none shows that it ended
      // before its limit.
      EXPECT_EQ(text.find("WARNING"), std::string::npos) << text;
    }
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_GT(calls, 0);
    // The limit is per parameter and counts the held ones too: 11.5 x 10 gives 115 calls for the
    // Gaussian on its surface, and 11.5 x 7 = 80.5 rounds to 81 for the polar case.
    EXPECT_LE(calls, static_cast<int32_t>(std::lround(11.5f * static_cast<float>(p.count))));
    for (int32_t k = 0; k < p.count; ++k) {
      const auto i = static_cast<std::size_t>(k);
      if (p.constrained[i]) {
        // Held values are compared exactly, as even a rounding change would mean that the fit had
        // touched them.
        EXPECT_EQ(p.values[i], c.start[i]) << "held parameter " << k + 1;
        continue;
      }
      // Four standard errors allow for the noise. The small relative term adds room for float
      // rounding, 0.002 on a height of 200, where the statistical error is tiny.
      EXPECT_NEAR(p.values[i], c.truth.values[i], 4.0 * errors[i] + 1.0e-5 * std::fabs(c.truth.values[i]))
          << "parameter " << k + 1 << " standard error " << errors[i];
    }
    // The memory holds the model of the fitted values.
    int32_t model_status = STATUS_GOOD;
    const std::vector<float> model = twod_model(e, data, c.block, p, model_status);
    // Every seventh pixel from 1 to 64 gives a grid of 10 by 10, which reaches both edges. Each
    // image uses its own index function, so the two need not share a row length.
    for (int32_t y = 1; y <= c.size; y += 7)
      for (int32_t x = 1; x <= c.size; x += 7)
        EXPECT_NEAR(memory.data[memory.index(x, y)], model[data.index(x, y)], 0.05f) << x << "," << y;
  }
}

// A fit given too few calls to converge says that it stopped, what its last
// step did to the sum of squares, and how to go on.
TEST(TwodFit, AFitThatReachesItsCallLimitSaysSo) {
  const EXPERIMENT_RECORD e = twod_experiment();
  const FitCase c = gaussian_on_surface();
  IMAGE_RECORD data = twod_image(c.size, c.size);
  IMAGE_RECORD memory = twod_image(c.size, c.size);
  twod_synthesise(e, data, c.block, c.truth, c.noise, 3);
  // With ten parameters these give limits of 25 and 40 calls, both meant to be too few to converge
  // from this start.
  for (const float iterations : {2.5f, 4.0f}) {
    SCOPED_TRACE(iterations);
    TVO_2DFIT_PARAMETER_ARRAYS p = at_start(c);
    TVO_2DFIT_DERIVED_RESULTS results;
    int32_t calls = 0;
    int32_t status = STATUS_GOOD;
    ConsoleCapture out;
    TVO_LSQTALVO(e, data, false, iterations, c.block, p, results, calls, memory, status);
    // Stopping at the limit is not an error: the status stays good, and only the console tells the
    // user.
    ASSERT_EQ(status, STATUS_GOOD);
    const std::vector<std::string> lines = out.lines();
    const int limit = static_cast<int>(std::lround(iterations * static_cast<float>(p.count)));
    const std::vector<talvo::test::FitStoppedLine> stops = talvo::test::fit_stopped_lines(lines);
    ASSERT_EQ(stops.size(), 1u) << out.text();
    EXPECT_EQ(stops[0].unit, "call");
    EXPECT_EQ(stops[0].count, calls);
    EXPECT_GE(stops[0].count, limit);
    // The count may run past the limit by at most one call per parameter and one more, so a limit
    // of 25 allows 25 to 36.
    EXPECT_LE(stops[0].count, limit + p.count + 1);
    EXPECT_LT(stops[0].sum_after, stops[0].sum_before);
    EXPECT_EQ(stops[0].advice, "OPTIMISE again, or more iterations per parameter in SET-UP, to go on");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "WARNING: Problem fitting the model to the data"), lines.end());
  }
}

TEST(TwodFit, WeightedFitFollowsTheVariances) {
  const EXPERIMENT_RECORD e = twod_experiment();
  FitCase c = gaussian_on_surface();
  IMAGE_RECORD data = twod_image(64, 64, true);
  IMAGE_RECORD memory = twod_image(64, 64);
  twod_synthesise(e, data, c.block, c.truth, 2.0f, 5);
  // A variance of 4 is the square of the noise of 2 used in the synthesis, so ordinary pixels get
  // their proper weight.
  std::fill(data.variances.begin(), data.variances.end(), 4.0f);
  // A band of wild pixels that the variances declare all but worthless.
  for (int32_t x = 1; x <= 64; ++x) {
    data.data[data.index(x, 20)] += 500.0f;
    // The standard deviation becomes 1.0e6, so an excess of 500 counts as only 0.0005 of a
    // deviation.
    data.variances[data.index(x, 20)] = 1.0e12f;
  }
  // Pixels of no variance cannot be weighted and are left out.
  for (int32_t x = 1; x <= 64; x += 2) {
    // These 32 pixels total -320000 against +32000 for the band at row 20, so in sum they outweigh
    // it in the unweighted run.
    data.data[data.index(x, 40)] = -1.0e4f;
    data.variances[data.index(x, 40)] = 0.0f;
  }
  for (const bool weighted : {true, false}) {
    TVO_2DFIT_PARAMETER_ARRAYS p = at_start(c);
    TVO_2DFIT_DERIVED_RESULTS results;
    int32_t calls = 0;
    int32_t status = STATUS_GOOD;
    ConsoleCapture out;
    TVO_LSQTALVO(e, data, weighted, 11.5f, c.block, p, results, calls, memory, status);
    ASSERT_EQ(status, STATUS_GOOD);
    // Comparing the match with the flag tests both ways: the note must come first in the weighted
    // run and must not in the unweighted one.
    EXPECT_EQ(out.lines()[0] == "INFO: Pixels of zero or negative variance are left out of the weighted fit", weighted);
    // The surface's constant term feels the band unless it is weighted out.
    if (weighted)
      EXPECT_NEAR(p.values[0], 40.0f, 0.5f);
    else
      EXPECT_GT(std::fabs(p.values[0] - 40.0f), 5.0f);
  }
}

TEST(TwodFit, AllHeldGivesTheResultsOfTheStartValuesAndTheInfoLines) {
  const EXPERIMENT_RECORD e = twod_experiment();
  TVO_2DFIT_MODEL_BLOCK block{2};
  TVO_2DFIT_PARAMETER_ARRAYS p;
  add_all(p, TWOD_GAUSSIAN, 1, {20.0f, 20.0f, 100.0f, 2.0f, 3.0f, 0.0f}, {1, 1, 1, 1, 1, 1},
          {true, true, true, true, true, true});
  const float step = 4.0e-4f / 0.1f;
  add_all(p, TWOD_ROWLINE, 2,
          {-2.0f, 2.0f, 20.0f, -20.0f, 20.0f, 20.0f, 0.0f, step, 0.0f, 1.0f, 1.5f, 0.02f, 1.0f, 2.0f, 3.0f, 4.0f,
           5.0f},
          std::vector<float>(17, 1.0f), std::vector<bool>(17, true));
  IMAGE_RECORD data = twod_image(40, 40);
  int32_t status = STATUS_GOOD;
  const std::vector<float> model = twod_model(e, data, block, p, status);
  // With the data equal to the model of the held values, the residual is zero everywhere, which is
  // why the sum of squares below can be an exact text.
  data.data.assign(model.begin(), model.end());
  IMAGE_RECORD memory = twod_image(40, 40);
  // What an earlier step left in the memory must give way to the model.
  std::fill(memory.data.begin(), memory.data.end(), 7.0f);
  TVO_2DFIT_DERIVED_RESULTS results;
  // The parameter list names a Gaussian's result but none for a row-line, so only the first name
  // is set here and the fit has to supply the other five.
  results.names[0] = "GAU 1 INT ";
  const TVO_2DFIT_PARAMETER_ARRAYS before = p;
  int32_t calls = 0;
  ConsoleCapture out;
  TVO_LSQTALVO(e, data, false, 11.5f, block, p, results, calls, memory, status);
  const std::vector<std::string> lines = out.lines();
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "INFO: Number of function calls = " + format_i(calls, 8));
  EXPECT_EQ(lines[1], "INFO: Sum of squares =     0.0000");
  EXPECT_EQ(p.values, before.values);
  EXPECT_EQ(memory.data, data.data);

  ASSERT_EQ(results.count, 6);
  // The Gaussian's integral is 2 pi x height x both sigmas: 6.2831853 x 100 x 2 x 3 = 3769.911.
  EXPECT_FLOAT_EQ(results.values[0], 3769.911f);
  const char* names[] = {"GAU 1 INT ", "ROW 1I -2 ", "ROW 1I -1 ", "ROW 1I  0 ", "ROW 1I  1 ", "ROW 1I  2 "};
  for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(results.names[static_cast<std::size_t>(k)], names[k]);
  // Each order's result is the integral of its primary spot (a polar
  // Gaussian integrates to about 2 pi h sigma_r sigma_a r).
  for (int32_t k = 1; k <= 5; ++k) {
    // The intensities were set to 1 to 5 for orders -2 to 2, so k is both the place in the results
    // and the height. The radius is 40 pixels, from y = -20 to y = 20, which gives about 7.54 for
    // k = 1.
    const double expected = 6.2831853 * k * 1.5 * 0.02 * 40.0;
    EXPECT_NEAR(results.values[static_cast<std::size_t>(k)], expected, 0.05 * expected) << k;
  }
}

TEST(TwodFit, PolarIntegralCountsOnlyTheRegion) {
  IMAGE_RECORD work = twod_image(40, 40);
  float inside = 0.0f;
  float edge = 0.0f;
  int32_t status = STATUS_GOOD;
  TVO_PGAUINT(50.0f, 20.0f, 30.0f, 20.0f, 0.0f, 1.5f, 0.05f, work, inside, status);
  // Moving the peak to x = 40 puts its centre on the right edge of the image, so about half of it
  // is lost. Its radius grows from 30 to about 36, so the expected share of the inside value is 36
  // / 30 / 2, or 0.6, within the bounds below.
  TVO_PGAUINT(50.0f, 40.0f, 30.0f, 20.0f, 0.0f, 1.5f, 0.05f, work, edge, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NEAR(inside, 6.2831853f * 50.0f * 1.5f * 0.05f * 30.0f, 0.02f * inside);
  EXPECT_LT(edge, 0.65f * inside);
  EXPECT_GT(edge, 0.35f * inside);
}

TEST(TwodFit, RefusalsLeaveTheParametersAlone) {
  const EXPERIMENT_RECORD e = twod_experiment();
  TVO_2DFIT_MODEL_BLOCK block{1};
  TVO_2DFIT_PARAMETER_ARRAYS p;
  // A polar Gaussian with its centre takes seven parameters; three zeros pad the list to the ten
  // that the cases count.
  add_all(p, TWOD_POLAR, 1, {0.0f, 0.0f, 20.0f, 20.0f, 5.0f, 1.0f, 0.1f, 0.0f, 0.0f, 0.0f},
          std::vector<float>(10, 1.0f));
  const IMAGE_RECORD data = twod_image(40, 40);
  struct Case {
    const char* name;
    int32_t memory_size;
    int32_t count;
    float iterations;
    int32_t status;
  };
  // Each case breaks one condition and keeps the others valid. In the last, 0.01 x 10 = 0.1 rounds
  // to no calls at all, which has a status of its own.
  const Case cases[] = {{"memory narrower than the region", 30, 10, 11.5f, 110005},
                        {"more parameters than the list holds", 40, 201, 11.5f, 110005},
                        {"evaluation limit rounding to 0", 40, 10, 0.01f, 20017}};
  for (const Case& c : cases) {
    IMAGE_RECORD memory = twod_image(c.memory_size, 40);
    TVO_2DFIT_PARAMETER_ARRAYS q = p;
    // Only the count is changed, so the values can still be compared whole with the untouched
    // list.
    q.count = c.count;
    TVO_2DFIT_DERIVED_RESULTS results;
    int32_t calls = 0;
    int32_t status = STATUS_GOOD;
    ConsoleCapture out;
    TVO_LSQTALVO(e, data, false, c.iterations, block, q, results, calls, memory, status);
    EXPECT_EQ(status, c.status) << c.name;
    EXPECT_EQ(q.values, p.values) << c.name;
  }
}

TEST(TwodFunType, FindsParameterOneOfAFeature) {
  // A code is the parameter number x 10000 + the type x 100 + the feature number: 20602 is
  // parameter 2 of type 6 in feature 2.
  const int32_t codes[] = {12001, 22001, 10602, 20602, 10703, 20703};
  const struct {
    int32_t feature, type, first;
  } cases[] = {{1, 20, 1}, {2, 6, 3}, {3, 7, 5}, {4, 0, 0}};
  // The position found counts from 1 in the whole list, so feature 3 starts at 5. Feature 4 is
  // absent and gives type 0 and position 0 with a good status.
  for (const auto& c : cases) {
    int32_t type = -1;
    int32_t first = -1;
    int32_t status = STATUS_GOOD;
    TVO_FUNTYPE(200, codes, 6, c.feature, type, first, status);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(type, c.type) << c.feature;
    EXPECT_EQ(first, c.first) << c.feature;
  }
  int32_t type = 0;
  int32_t first = 0;
  int32_t status = STATUS_GOOD;
  // The first argument is the size of the list. Zero is refused as invalid in itself, while 5 is
  // refused below because six codes are in use.
  TVO_FUNTYPE(0, codes, 6, 1, type, first, status);
  EXPECT_EQ(status, 110001);
  status = STATUS_GOOD;
  TVO_FUNTYPE(5, codes, 6, 1, type, first, status);
  EXPECT_EQ(status, 110005);
}
}  // namespace lsq_fit_test
