// The re-binning through the look-up table against bins and weights pinned
// to the bit (as a digest of their bits), for the pinned cases: whatever the
// layout of the table, whichever number of threads builds it, and when the
// table is reused.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <sstream>
#include <vector>

#include "calibration/calibration_state.h"
#include "calibration/integration/integration_lut.h"
#include "integration_pinned_cases.h"

namespace talvo::test {
namespace {

// The bits of the bins and weights of the table's runs of the pinned cases,
// in their order, as FNV-1a digests.
constexpr uint64_t PINNED_TABLE_RUNS[] = {
    0x549a76997740376cu,  // 2-theta scan, polarisation
    0x4ecaa6d1c758082fu,  // 2-theta scan
    0x94a8ef5802fbdfb9u,  // 2-theta scan, parallax, polarisation
    0xf684d7ed011c7bd2u,  // 2-theta cake, polarisation
    0xe4ef3384d1045be7u,  // q scan, polarisation
    0x1f2ddb52e17d1986u,  // q cake
    0xbbc0e22d54a0427bu,  // d-spacing scan, polarisation
    0x8a1dd4379a8f176du,  // d-spacing scan from the centre
    0xbc0e4e2fe0884d3bu,  // radial scan, conserved intensity
    0xfbba2952407f3b72u,  // radial cake, polarisation
    0xac318fc4d1076fafu,  // small detector, 2-theta cake, polarisation
    0x1774ee7ae9fb3733u,  // small detector, radial scan, polarisation
    0x56520ab30f3e122cu,  // reversed detector, radial cake
    0x510631135e9bdb72u,  // reversed detector, 2-theta scan, polarisation
    0x41816e629ba466e5u,  // bin width zero, polarisation
};

uint64_t digest(const pinned_result& r) {
  uint64_t h = 0xcbf29ce484222325u;
  auto add = [&h](uint32_t word) {
    for (int k = 0; k < 4; ++k) {
      h ^= (word >> (8 * k)) & 0xffu;
      h *= 0x100000001b3u;
    }
  };
  for (const uint32_t b : r.bins) add(b);
  for (const uint32_t w : r.weights) add(w);
  return h;
}

TEST(RebinningTablePinned, BinsAndWeightsAreThoseOfThePinnedRuns) {
  const std::vector<pinned_case>& cases = pinned_cases();
  std::ostringstream found;  // the digests of the first runs, to pin them
  for (const int32_t threads : {1, 3, 8}) {
    calibration_state().integration_threads = threads;
    for (std::size_t c = 0; c < cases.size(); ++c) {
      // A new table, then the table reused.
      calibration_state().integration_lut = INTEGRATION_LUT{};
      const uint64_t built = digest(run_case(cases[c], TVO_CAL_LUT_CAKE));
      const uint64_t reused = digest(run_case(cases[c], TVO_CAL_LUT_CAKE));
      if (threads == 1) found << "    0x" << std::hex << built << "u,  // " << cases[c].name << "\n";
      const uint64_t pinned = c < std::size(PINNED_TABLE_RUNS) ? PINNED_TABLE_RUNS[c] : 0;
      EXPECT_EQ(built, pinned) << cases[c].name << ", " << threads << " threads";
      EXPECT_EQ(reused, pinned) << cases[c].name << ", reused";
    }
  }
  calibration_state().integration_threads = 0;
  calibration_state().integration_lut = INTEGRATION_LUT{};
  EXPECT_EQ(std::size(PINNED_TABLE_RUNS), cases.size()) << found.str();
}

}  // namespace
}  // namespace talvo::test
