// Removal of ring coordinates that lie too far outside their fitted cones,
// working on the run's ring store.
#pragma once

#include <cstdint>

// For rings 1 .. n of the ring store: a coordinate lying further than
// limit x sigma outside the cone of full opening angle cone_angles[r - 1]
// (on a detector at distance D, beam centre (x_c, y_c) in metres, tilt plane
// rotation and tilt angle in radians) is dropped; coordinates inside a cone
// always stay. The kept coordinates of each ring move down in their old
// order and its count is lowered. A radial error sigma that is not a
// positive number (no estimate from the fit) rejects nothing.
void TVO_RINGOUTLIERS(bool full_info, int32_t max_rings, int32_t n, float distance, float x_c, float y_c,
                      const float* cone_angles, float rotation, float tilt, float sigma, float limit,
                      int32_t& status);
