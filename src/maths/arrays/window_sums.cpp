/*
 * Keeps running totals of a window that moves over an image region, and turns them into a mean and
 * a sample deviation per element. The constructor makes one total per reachable column and enters
 * the rows around the region's first row; row then shifts those totals down with leave and enter,
 * and slides a second total along the row. enter notes in parts_ how it counted an element, and
 * leave undoes exactly that. leave reads the pixels again through the stored reference, so the
 * image must outlive the object and a row must stay unchanged until it has left the window.
 */
#include "maths/arrays/window_sums.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "maths/arrays/filter_window.h"
#include "maths/arrays/region_frame.h"

namespace talvo {

namespace {

// Non-finite elements travel as whole counts because an infinity added to sum could not be taken
// off again: infinity minus infinity is not a number.
void add(window_totals& t, const window_totals& c) {
  t.sum += c.sum;
  t.squares += c.squares;
  t.taken += c.taken;
  t.nans += c.nans;
  t.plus_infinities += c.plus_infinities;
  t.minus_infinities += c.minus_infinities;
}

void take_off(window_totals& t, const window_totals& c) {
  t.sum -= c.sum;
  t.squares -= c.squares;
  t.taken -= c.taken;
  t.nans -= c.nans;
  t.plus_infinities -= c.plus_infinities;
  t.minus_infinities -= c.minus_infinities;
}

// The mean and the sample standard deviation of the window, with the sums
// that adding its elements one by one gives: a not-a-number, or
// infinities of both signs, make the sum not a number; an infinity makes
// the sum of squares infinite.
void mean_and_sigma(const window_totals& t, double& mean, double& sigma) {
  mean = 0.0;
  sigma = 0.0;
  // A window whose elements are all masked or excluded gives 0 for both results instead of
  // dividing by 0.
  if (t.taken == 0) return;
  double sum = t.sum;
  double squares = t.squares;
  if (t.nans > 0 || t.plus_infinities > 0 || t.minus_infinities > 0) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    if (t.nans > 0 || (t.plus_infinities > 0 && t.minus_infinities > 0))
      sum = nan;
    else
      sum = t.plus_infinities > 0 ? infinity : -infinity;
    squares = t.nans > 0 ? nan : infinity;
  }
  const double n = static_cast<double>(t.taken);
  mean = sum / n;
  // The values 1, 2 and 3 have the sums 6 and 14, so the mean is 2 and sigma is sqrt((14 - 12) /
  // 2) = 1. The clamp catches a difference that rounding leaves just below 0. With a non-finite
  // sum the difference is not a number, and std::max, given 0.0 first, then returns 0.0, so sigma
  // is 0.
  if (t.taken > 1) sigma = std::sqrt(std::max(0.0, squares - n * mean * mean) / (n - 1.0));
}

}  // namespace

window_statistics::window_statistics(const IMAGE_RECORD& image, int32_t wx, int32_t wy, const uint8_t* exclude,
                                     DIM_RECORD exclude_dim, REGION_RECORD exclude_region)
    : image_(image),
      exclude_(exclude),
      exclude_dim_(exclude_dim),
      exclude_region_(exclude_region),
      lo_x_(window_lo(wx)),
      hi_x_(window_hi(wx)),
      lo_y_(window_lo(wy)),
      hi_y_(window_hi(wy)),
      part_rows_(std::max<int64_t>(1, std::min<int64_t>(wy, image.size.y))),
      first_column_(std::max<int64_t>(1, image.roi.x_start - lo_x_)),
      last_column_(std::min<int64_t>(image.size.x, static_cast<int64_t>(image.roi.x_end) + hi_x_)),
      columns_(static_cast<std::size_t>(last_column_ - first_column_ + 1)),
      next_row_(image.roi.y_start) {
  // On failure ok_ stays false and no row is entered; row reads these arrays unchecked, so ok()
  // has to be asked first.
  if (!try_allocate(column_totals_, columns_) ||
      !try_allocate(parts_, columns_ * static_cast<std::size_t>(part_rows_)))
    return;
  ok_ = true;
  const int64_t y = image.roi.y_start;
  for (int64_t r = std::max<int64_t>(1, y - lo_y_); r <= std::min<int64_t>(image.size.y, y + hi_y_); ++r) enter(r);
}

void window_statistics::enter(int64_t r) {
  const float* data = image_.data.data() + element(image_.dim, first_column_, r);
  const uint8_t* mask = image_.mask_defined ? image_.mask.data() + element(image_.dim, first_column_, r) : nullptr;
  // Columns exclude_from ... exclude_to of this row may be excluded; column c
  // at exclude[c - 1].
  const uint8_t* exclude = nullptr;
  // An empty column range, so that exclude is not read while it is null.
  int64_t exclude_from = 0, exclude_to = -1;
  if (exclude_ != nullptr && r >= exclude_region_.y_start && r <= exclude_region_.y_end) {
    exclude = exclude_ + element(exclude_dim_, 1, r);
    exclude_from = exclude_region_.x_start;
    exclude_to = exclude_region_.x_end;
  }
  uint8_t* parts = parts_of(r);
  window_totals* totals = column_totals_.data();
  for (std::size_t i = 0; i < columns_; ++i) {
    const int64_t c = first_column_ + static_cast<int64_t>(i);
    // Only the lowest mask bit counts. mask starts at first_column_ and is indexed by i, whereas
    // exclude starts at column 1, hence c - 1.
    if ((mask != nullptr && (mask[i] & 1u)) || (c >= exclude_from && c <= exclude_to && exclude[c - 1] != 0)) {
      parts[i] = LEFT_OUT;
      continue;
    }
    const double v = data[i];
    window_totals& t = totals[i];
    ++t.taken;
    if (std::isfinite(v)) {
      parts[i] = FINITE;
      t.sum += v;
      t.squares += v * v;
    } else if (std::isnan(v)) {
      parts[i] = NAN_VALUE;
      ++t.nans;
    } else if (v > 0.0) {
      parts[i] = PLUS_INFINITY;
      ++t.plus_infinities;
    } else {
      parts[i] = MINUS_INFINITY;
      ++t.minus_infinities;
    }
  }
}

void window_statistics::leave(int64_t r) {
  const float* data = image_.data.data() + element(image_.dim, first_column_, r);
  const uint8_t* parts = parts_of(r);
  window_totals* totals = column_totals_.data();
  for (std::size_t i = 0; i < columns_; ++i) {
    window_totals& t = totals[i];
    switch (parts[i]) {
      case LEFT_OUT:
        // Continues the column loop, not just the switch: enter did not count this element in
        // taken, so the decrement below must be skipped.
        continue;
      case FINITE: {
        const double v = data[i];
        t.sum -= v;
        t.squares -= v * v;
        break;
      }
      case NAN_VALUE:
        --t.nans;
        break;
      case PLUS_INFINITY:
        --t.plus_infinities;
        break;
      default:
        --t.minus_infinities;
        break;
    }
    --t.taken;
  }
}

void window_statistics::row(int64_t y, double* means, double* sigmas) {
  // Move the column sums down to row y.
  for (; next_row_ < y; ++next_row_) {
    const int64_t leaving = next_row_ - lo_y_;
    const int64_t entering = next_row_ + 1 + hi_y_;
    // The old row must go first, because the new one may use the same slot of parts_ (r %
    // part_rows_) and would overwrite the notes that leave needs. With a reach of 1 each way, the
    // step from row 5 to row 6 drops row 4 and takes in row 7.
    if (leaving >= 1) leave(leaving);
    if (entering <= image_.size.y) enter(entering);
  }

  // The window's sums run along the row.
  auto c = [this](int64_t column) -> const window_totals& {
    return column_totals_[static_cast<std::size_t>(column - first_column_)];
  };
  const int64_t xs = image_.roi.x_start, xe = image_.roi.x_end, size_x = image_.size.x;
  // Built anew for each row, so rounding gathered while sliding along one row does not pass to the
  // next.
  window_totals t;
  for (int64_t column = std::max<int64_t>(1, xs - lo_x_); column <= std::min(size_x, xs + hi_x_); ++column)
    add(t, c(column));
  for (int64_t x = xs;; ++x) {
    mean_and_sigma(t, means[x - xs], sigmas[x - xs]);
    // Stopping before the update matters: the next column to add could lie past last_column_,
    // outside column_totals_.
    if (x == xe) break;
    if (x - lo_x_ >= 1) take_off(t, c(x - lo_x_));
    if (x + 1 + hi_x_ <= size_x) add(t, c(x + 1 + hi_x_));
  }
}

}  // namespace talvo
