#include "imageops/kit/polygon_region.h"

#include <algorithm>

#include "graphics/system/images/image_range.h"
#include "maths/fitting/polygon.h"

namespace talvo {

polygon_region::polygon_region(const std::vector<float>& x, const std::vector<float>& y) : x_(x), y_(y) {
  const std::size_t n = std::min(x_.size(), y_.size());
  x_.resize(n);
  y_.resize(n);
  if (n > 0) {
    x_min_ = *std::min_element(x_.begin(), x_.end());
    x_max_ = *std::max_element(x_.begin(), x_.end());
    y_min_ = *std::min_element(y_.begin(), y_.end());
    y_max_ = *std::max_element(y_.begin(), y_.end());
    x_.push_back(x_.front());
    y_.push_back(y_.front());
  }
  // Room for every vertex as a slab boundary and a chain end, and for every
  // chain in every slab, so that no polygon outgrows its work space.
  const std::size_t closed = x_.size();
  work_.assign(4 * (closed + 1), 0.0f);
  links_.assign(2 * std::min<std::size_t>(closed * (closed + 1) / 2 + closed + 2, 32767), 0);
  if (closed >= 4)
    MA_POLYGON_SETUP(static_cast<int32_t>(closed), 1, work_.data(), static_cast<int32_t>(work_.size()), links_.data(),
                     static_cast<int32_t>(links_.size() / 2), x_.data(), y_.data(), nullptr, nullptr, nullptr);
}

bool polygon_region::contains(float px, float py) const {
  // A polygon without height or width is a line along an axis, such as the
  // region of one-row data: the points on it count, as points on an edge
  // do.
  if (!x_.empty() && (y_min_ == y_max_ || x_min_ == x_max_))
    return px >= x_min_ && px <= x_max_ && py >= y_min_ && py <= y_max_;
  if (x_.size() < 4) return false;
  float side = 0.0f;
  MA_POLYGON_SIDE(px, py, side, static_cast<int32_t>(x_.size()), 1, work_.data(), static_cast<int32_t>(work_.size()),
                  links_.data(), static_cast<int32_t>(links_.size() / 2), x_.data(), y_.data(), nullptr, nullptr,
                  nullptr);
  return side >= 0.0f;
}

REGION_RECORD polygon_region::pixel_box(const IMAGE_RECORD& image, int32_t last_column, int32_t last_row,
                                        int32_t& status) const {
  REGION_RECORD box;
  GS_CAL_WCTOPIX(image.dim.x, last_column, image.XAXIS.data(), x_min_, box.x_start, status);
  GS_CAL_WCTOPIX(image.dim.x, last_column, image.XAXIS.data(), x_max_, box.x_end, status);
  GS_CAL_WCTOPIX(image.dim.y, last_row, image.YAXIS.data(), y_min_, box.y_start, status);
  GS_CAL_WCTOPIX(image.dim.y, last_row, image.YAXIS.data(), y_max_, box.y_end, status);
  return box;
}

}  // namespace talvo
