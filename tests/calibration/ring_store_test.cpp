/*
 * Checks that the ring store maps 1-based coordinate and ring numbers onto one flat array, starts
 * out empty inside the shared calibration state, and totals coordinates over the leading rings
 * only.
 */
#include "calibration/beam_centre/ring_store.h"

#include <gtest/gtest.h>

#include "calibration/calibration_state.h"
#include "support/capture.h"

using namespace talvo;

namespace ring_store_test {
namespace {

class RingStoreTest : public test::FreshRun {};

TEST_F(RingStoreTest, LayoutIsRingByRingAndStartsAtZero) {
  EXPECT_EQ(CALIBRATION_RING_COMMON::at(1, 1), 0u);
  EXPECT_EQ(CALIBRATION_RING_COMMON::at(360, 1), 359u);
  EXPECT_EQ(CALIBRATION_RING_COMMON::at(1, 2), 360u);
  // (50 - 1) * 360 + (360 - 1) = 17999, the last of the 18000 slots.
  EXPECT_EQ(CALIBRATION_RING_COMMON::at(360, 50), 17999u);
  const CALIBRATION_RING_COMMON& s = calibration_rings();
  EXPECT_EQ(s.X_COORDINATES.size(), 18000u);
  EXPECT_EQ(s.NUM_RINGS, 0);
  for (int32_t c : s.NUM_COORDINATES) EXPECT_EQ(c, 0);
  EXPECT_EQ(&s, &calibration_state().rings);
}

TEST_F(RingStoreTest, TotalCountsOnlyTheRingsAsked) {
  CALIBRATION_RING_COMMON& s = calibration_rings();
  for (int r = 0; r < 15; ++r) s.NUM_COORDINATES[static_cast<std::size_t>(r)] = 10 + r;
  // Fifteen rings are filled, but only the first four count: 46.
  EXPECT_EQ(ring_store_total(s, 4), 10 + 11 + 12 + 13);
  EXPECT_EQ(ring_store_total(s, 0), 0);
  // Asking for more than 50 rings must give the total for 50.
  EXPECT_EQ(ring_store_total(s, 80), ring_store_total(s, 50));
  calibration_state_reset_for_tests();
  EXPECT_EQ(ring_store_total(calibration_rings(), 15), 0);
}

}  // namespace
}  // namespace ring_store_test
