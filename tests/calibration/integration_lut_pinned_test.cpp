// The re-binning through the look-up table against the bins and weights of
// the pinned runs of the table that kept three shares a pixel; and the same
// bits whichever number of threads builds or applies the table, also when
// its bins are split into groups, when it is reused, and when the caller
// asks for the calling thread alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

#include "calibration/calibration_state.h"
#include "calibration/integration/integration_direct.h"
#include "calibration/integration/integration_lut.h"
#include "integration_lut_pinned_values.h"
#include "integration_pinned_cases.h"

namespace talvo::test::integration_lut_pinned_test {
namespace {

float value_of(uint32_t bits) {
  float f = 0.0f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Equal to a millionth of the larger magnitude; values that are not finite
// must match exactly.
bool within_a_millionth(uint32_t found, uint32_t pinned) {
  const float a = value_of(found);
  const float b = value_of(pinned);
  if (!std::isfinite(a) || !std::isfinite(b)) return found == pinned || (std::isnan(a) && std::isnan(b));
  return std::fabs(a - b) <= 1.0e-6f * std::max(std::fabs(a), std::fabs(b));
}

TEST(RebinningTablePinned, BinsAndWeightsAreWithinAMillionthOfThePinnedRuns) {
  const std::vector<pinned_case>& cases = pinned_cases();
  ASSERT_EQ(cases.size(), std::size(PINNED_TABLE_RUNS));
  calibration_state().integration_threads = 1;
  for (std::size_t c = 0; c < cases.size(); ++c) {
    calibration_state().integration_lut = INTEGRATION_LUT{};
    const pinned_result r = run_case(cases[c], TVO_CAL_LUT_CAKE);
    const pinned_table_run& pinned = PINNED_TABLE_RUNS[c];
    ASSERT_EQ(r.bins.size(), pinned.bins.size()) << cases[c].name;
    for (std::size_t k = 0; k < r.bins.size(); ++k) {
      EXPECT_PRED2(within_a_millionth, r.bins[k], pinned.bins[k]) << cases[c].name << ", bin " << k;
      EXPECT_PRED2(within_a_millionth, r.weights[k], pinned.weights[k]) << cases[c].name << ", weight " << k;
    }
  }
  calibration_state().integration_threads = 0;
  calibration_state().integration_lut = INTEGRATION_LUT{};
}

// 400 x 300 pixels: enough for the table to split its bins into a group
// for each thread. Varied values, every seventh masked and a few negative,
// huge, infinite or not a number; or a smooth slope.
enum class large_values { varied, smooth };

IMAGE_RECORD large_image(large_values values) {
  IMAGE_RECORD r = filled_image(400, 300, 0.0f);
  if (values == large_values::smooth) {
    for (int32_t y = 1; y <= 300; ++y)
      for (int32_t x = 1; x <= 400; ++x) r.data[r.index(x, y)] = 100.0f + 0.2f * x + 0.1f * y;
    return r;
  }
  r.mask_defined = true;
  for (int32_t y = 1; y <= 300; ++y) {
    for (int32_t x = 1; x <= 400; ++x) {
      const std::size_t k = r.index(x, y);
      r.data[k] = varied_value(x, y);
      r.mask[k] = (x * 3 + y * 5) % 7 == 0 ? 1 : 0;
    }
  }
  r.data[r.index(40, 40)] = -400.0f;
  r.data[r.index(300, 120)] = 3.0e38f;
  r.data[r.index(120, 250)] = std::numeric_limits<float>::infinity();
  r.data[r.index(350, 200)] = std::numeric_limits<float>::quiet_NaN();
  return r;
}

struct large_case {
  const char* name;
  int32_t scan_type;
  bool polarise;
  float start_azimuth;
  float end_azimuth;
  int32_t nr;
  int32_t na;
};

constexpr float DISTANCE = 0.1f;
constexpr float OUTER = 0.03f;

struct large_run {
  std::vector<float> bins;
  std::vector<float> weights;
  int32_t status = STATUS_GOOD;
};

large_run run_large(const large_case& c, const IMAGE_RECORD& image, rebinning_call call) {
  IMAGE_RECORD memory = output_record(c.nr, c.na);
  large_run r;
  r.weights.assign(static_cast<std::size_t>(c.nr) * static_cast<std::size_t>(c.na), -5.0f);
  EXPERIMENT_RECORD memory_experiment;
  // Radial bins from the centre to the outer limit, whose width the direct
  // re-binning takes from here.
  memory_experiment.x_pixel_size =
      (c.scan_type == SCAN_RADIAL ? OUTER : std::atan2(OUTER, DISTANCE)) / static_cast<float>(c.nr);
  EXPERIMENT_RECORD e = geometry(DISTANCE, 190.3f, 140.6f, 0.7f, 0.03f);
  e.correct_polarisation = c.polarise;
  float start = 0.0f;
  {
    ConsoleCapture out;
    call(image, false, c.scan_type, 100.0f, e, c.start_azimuth, c.end_azimuth, 0.0f, OUTER, c.nr, c.na, 1, false,
         c.nr, c.na, start, r.weights, memory, memory_experiment, r.status);
  }
  for (int32_t j = 1; j <= c.na; ++j)
    for (int32_t i = 1; i <= c.nr; ++i) r.bins.push_back(memory.data[memory.index(i, j)]);
  return r;
}

bool same_bits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// Whole cakes: 400 x 180 bins (more than a group's width and than 16 bits of
// bin number hold), and a scan of 700 bins.
const large_case LARGE_CASES[] = {
    {"2-theta scan, polarisation", SCAN_2THETA, true, 0.0f, 360.0f, 700, 1},
    {"2-theta cake", SCAN_2THETA, false, -3.1f, 3.1f, 400, 180},
    {"radial cake, polarisation", SCAN_RADIAL, true, -1.0f, 2.0f, 300, 250},
};

TEST(RebinningTableThreads, BinsAreTheSameBitsWhateverTheThreadsThatBuildOrApplyTheTable) {
  const IMAGE_RECORD image = large_image(large_values::varied);
  for (const large_case& c : LARGE_CASES) {
    calibration_state().integration_threads = 1;
    calibration_state().integration_lut = INTEGRATION_LUT{};
    const large_run one = run_large(c, image, TVO_CAL_LUT_CAKE);
    ASSERT_EQ(one.status, STATUS_GOOD) << c.name;
    for (const int32_t threads : {3, 8}) {
      calibration_state().integration_threads = threads;
      calibration_state().integration_lut = INTEGRATION_LUT{};
      const large_run built = run_large(c, image, TVO_CAL_LUT_CAKE);
      EXPECT_GT(calibration_state().integration_lut.group_bin.size(), 2u) << c.name;
      EXPECT_TRUE(same_bits(built.bins, one.bins)) << c.name << ", " << threads << " threads";
      EXPECT_TRUE(same_bits(built.weights, one.weights)) << c.name << ", " << threads << " threads";
      // Reused, on one thread and then on the calling thread alone.
      calibration_state().integration_threads = 1;
      const large_run reused = run_large(c, image, TVO_CAL_LUT_CAKE);
      EXPECT_TRUE(same_bits(reused.bins, one.bins)) << c.name << ", reused";
      calibration_state().integration_threads = threads;
      lut_apply_on_this_thread alone;
      const large_run here = run_large(c, image, TVO_CAL_LUT_CAKE);
      EXPECT_TRUE(same_bits(here.bins, one.bins)) << c.name << ", on the calling thread";
    }
  }
  calibration_state().integration_threads = 0;
  calibration_state().integration_lut = INTEGRATION_LUT{};
}

// On a smooth image each well-filled bin of the table's cakes is the direct
// re-binning's within the difference of their pixel models: a pixel counted
// in a wrong bin (for example from the wrong 16-bit block of bin numbers)
// would be far off.
TEST(RebinningTableThreads, CakesOfManyBinsAgreeWithTheDirectRebinning) {
  const IMAGE_RECORD image = large_image(large_values::smooth);
  calibration_state().integration_threads = 8;
  for (const large_case& c : LARGE_CASES) {
    calibration_state().integration_lut = INTEGRATION_LUT{};
    const large_run table = run_large(c, image, TVO_CAL_LUT_CAKE);
    const large_run direct = run_large(c, image, TVO_CAL2_CAKE);
    ASSERT_EQ(table.bins.size(), direct.bins.size());
    double worst = 0.0;
    for (std::size_t k = 0; k < table.bins.size(); ++k) {
      if (!(direct.weights[k] >= 1.0f && table.weights[k] >= 1.0f)) continue;
      worst = std::max(worst, std::fabs(static_cast<double>(table.bins[k]) - direct.bins[k]) / direct.bins[k]);
    }
    EXPECT_LT(worst, 0.02) << c.name;
  }
  calibration_state().integration_threads = 0;
  calibration_state().integration_lut = INTEGRATION_LUT{};
}

}  // namespace
}  // namespace talvo::test::integration_lut_pinned_test
