// The general rotation by triangle re-binning, its output rows split into
// bands that threads fill at the same time. A band takes, in input order,
// exactly the triangles that reach its rows, so every output element gets
// its shares in the order of one pass over the input: the result is the
// same, bit for bit, however the rows are split.
#pragma once

#include <cstdint>

#include "dialogue/records.h"
#include "maths/arrays/region_frame.h"
#include "maths/arrays/trirebin.h"

namespace talvo {

// The moving map of a point of the input grid. Offsets along y are brought
// into x-pixel units by b before the rotation and back after it, so the
// rotation is a true rotation of the detector plane.
struct MovingMap {
  float xc, yc, tx, ty, b, s, c;
  float X(float p, float q) const { return xc + tx + (p - xc) * c - (q - yc) * b * s; }
  float Y(float p, float q) const { return yc + ty + ((p - xc) * s + (q - yc) * b * c) / b; }
};

class TriangleRotation {
 public:
  // Moves the input region's pixels by m into the output region, which the
  // caller has cleared.
  TriangleRotation(const InputView<float>& in, const REGION_RECORD& region, const MovingMap& m,
                   const DIM_RECORD& out_dim, const REGION_RECORD& out_region, float* out);

  // Adds to output rows first..last of the output region the shares of the
  // triangles that land on them. Calls for rows that do not overlap may run
  // at the same time.
  void fill_rows(int64_t first, int64_t last) const;

 private:
  // The first and last pixel of input row y whose triangles can reach
  // output rows first..last (from > to when none can).
  void row_span(int64_t y, int64_t first, int64_t last, int64_t& from, int64_t& to) const;

  const InputView<float>& in_;
  REGION_RECORD region_;
  MovingMap m_;
  DIM_RECORD out_dim_;
  REGION_RECORD out_region_;
  float* out_;
  // Output y of input point (p, q) is a0 + (q - yc) * cos + slope * p, to
  // within margin (the rounding of the map, with room to spare); when the
  // map is not that well behaved every row is taken whole.
  bool spans_ = false;
  double a0_ = 0.0, cos_ = 0.0, slope_ = 0.0, margin_ = 0.0;
};

}  // namespace talvo
