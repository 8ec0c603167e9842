// The mean and standard deviation of a moving window, kept up to date as
// the window runs over a region row by row instead of being summed afresh
// for every element: column sums follow the window down (the row that
// enters is added, the row that leaves is taken off) and the window's sums
// run along each row over those column sums. The cost per element no longer
// grows with the window.
//
// On whole counts every partial sum is exact, so the results are those of
// summing each window afresh, to the last bit, for any order of additions.
// Values that are not finite are counted apart, so that a window holding a
// not-a-number or an infinity has the sums it would have when formed
// afresh, and one that no longer holds it is clean again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "dialogue/records.h"

namespace talvo {

// What the elements taken into a window add up to.
struct window_totals {
  double sum = 0.0;
  double squares = 0.0;
  int64_t taken = 0;
  int64_t nans = 0;
  int64_t plus_infinities = 0;
  int64_t minus_infinities = 0;
};

class window_statistics {
 public:
  // A wx x wy window (both at least 1) over the image's region, cut to the
  // image's defined size; masked elements are left out while the image's
  // mask is defined. When exclude is given, the elements of exclude_region
  // whose byte in exclude (declared exclude_dim) is not 0 are left out as
  // well. Each element's part is noted when its row enters the window, so
  // the caller may overwrite a row of exclude once its statistics are out.
  window_statistics(const IMAGE_RECORD& image, int32_t wx, int32_t wy, const uint8_t* exclude = nullptr,
                    DIM_RECORD exclude_dim = {}, REGION_RECORD exclude_region = {});

  // False when the working rows could not be had.
  bool ok() const { return ok_; }

  // The means and standard deviations of the region's elements x_start ...
  // x_end of row y, into means[0 ...] and sigmas[0 ...]. Rows are asked for
  // in order, from the region's first row on.
  void row(int64_t y, double* means, double* sigmas);

 private:
  enum part : uint8_t { LEFT_OUT, FINITE, NAN_VALUE, PLUS_INFINITY, MINUS_INFINITY };

  void enter(int64_t r);
  void leave(int64_t r);
  uint8_t* parts_of(int64_t r) { return parts_.data() + static_cast<std::size_t>(r % part_rows_) * columns_; }

  const IMAGE_RECORD& image_;
  const uint8_t* exclude_;
  DIM_RECORD exclude_dim_;
  REGION_RECORD exclude_region_;
  int64_t lo_x_, hi_x_, lo_y_, hi_y_;
  int64_t part_rows_;  // rows a window holds at most
  int64_t first_column_, last_column_;  // the columns any window reaches
  std::size_t columns_;
  int64_t next_row_;  // the row whose statistics come next
  std::vector<window_totals> column_totals_;
  std::vector<uint8_t> parts_;  // one row of parts for each row a window holds
  bool ok_ = false;
};

}  // namespace talvo
