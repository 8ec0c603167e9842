// A closed polygon in data coordinates prepared once for many inside tests,
// with work space sized from its vertex count, and the box of pixels that
// can lie inside it.
#pragma once

#include <cstdint>
#include <vector>

#include "dialogue/records.h"

namespace talvo {

class polygon_region {
 public:
  // The vertices without the closing one; the polygon is closed here.
  polygon_region(const std::vector<float>& x, const std::vector<float>& y);

  // True when the point lies inside or on an edge.
  bool contains(float px, float py) const;

  // The closed vertex lists (the first vertex repeated last).
  const std::vector<float>& closed_x() const { return x_; }
  const std::vector<float>& closed_y() const { return y_; }

  // The columns and rows whose centres may lie inside: the vertices'
  // extremes turned into the nearest pixels of the first last_column
  // (last_row) axis values. The box may end before it starts.
  REGION_RECORD pixel_box(const IMAGE_RECORD& image, int32_t last_column, int32_t last_row, int32_t& status) const;

  float x_min() const { return x_min_; }
  float x_max() const { return x_max_; }
  float y_min() const { return y_min_; }
  float y_max() const { return y_max_; }

 private:
  std::vector<float> x_, y_;
  std::vector<float> work_;
  std::vector<int16_t> links_;
  float x_min_ = 0.0f, x_max_ = 0.0f, y_min_ = 0.0f, y_max_ = 0.0f;
};

}  // namespace talvo
