// The direct re-binning against bins, weights and console text pinned to the
// bit, for the pinned cases.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "calibration/integration/integration_binning.h"
#include "calibration/integration/integration_direct.h"
#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "dialogue/status.h"
#include "integration_direct_pinned_values.h"
#include "integration_pinned_cases.h"

namespace talvo::test::integration_direct_pinned_test {
namespace {

// Runs each pinned case and compares its bins, weights and console text with the entry at the same
// index of PINNED_DIRECT_RUNS, so the two lists must keep the same order as well as the same
// length.
TEST(RebinningDirectPinned, BinsWeightsAndTextAreThoseOfThePinnedRuns) {
  const std::vector<pinned_case>& cases = pinned_cases();
  ASSERT_EQ(cases.size(), std::size(PINNED_DIRECT_RUNS));
  for (std::size_t c = 0; c < cases.size(); ++c) {
    const pinned_result r = run_case(cases[c]);
    const pinned_run& expected = PINNED_DIRECT_RUNS[c];
    // A differing bin count ends the whole test here, before the loop below could read past the
    // shorter list.
    ASSERT_EQ(r.bins.size(), expected.bins.size()) << cases[c].name;
    for (std::size_t k = 0; k < r.bins.size(); ++k) {
      // The values are compared as bit patterns with no tolerance, so a NaN can match itself while
      // -0 and +0 differ.
      EXPECT_EQ(r.bins[k], expected.bins[k]) << cases[c].name << ", bin " << k;
      EXPECT_EQ(r.weights[k], expected.weights[k]) << cases[c].name << ", weight " << k;
    }
    EXPECT_EQ(r.text, expected.text) << cases[c].name;
  }
}

}  // namespace
}  // namespace talvo::test::integration_direct_pinned_test
