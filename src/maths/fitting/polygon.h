// Inside test of a closed polygon for many points: MA_POLYGON_SETUP
// prepares the polygon once in work arrays of the caller, MA_POLYGON_SIDE
// then answers one point at a time with a value that is positive inside,
// negative outside and 0.0 on the edge (its magnitude is a horizontal
// distance to the polygon's chains). The polygon is split into chains along
// which y is monotone, and the band between successive turning y values
// (a slab) lists the chains that cross it.
#pragma once

#include <cstdint>

// x, y: n vertices with the first repeated as the last. work: lr reals
// (four segments of lr/4: slab boundaries, chain end vertices, chain x
// maxima, chain x minima). links: li pairs of 16-bit integers; pair 1 gets
// -m (m slab boundaries) and the number of chains, or the error code 1 to 3
// in its first element. Edges are straight between the vertices whatever
// the mode; the three further arrays are not read.
void MA_POLYGON_SETUP(int32_t n, int32_t mode, float* work, int32_t lr, int16_t* links, int32_t li, const float* x,
                      const float* y, const float* extra1, const float* extra2, const float* extra3);

// The value for the point (px, py) of a polygon prepared with the same
// arguments: -1e38 beyond the polygon's y range and after a failed
// preparation.
void MA_POLYGON_SIDE(float px, float py, float& result, int32_t n, int32_t mode, const float* work, int32_t lr,
                     const int16_t* links, int32_t li, const float* x, const float* y, const float* extra1,
                     const float* extra2, const float* extra3);
