// Helpers shared by the filters: the reach of a moving window on either side
// of its element, and the checks of a data record that a filter reads or
// writes beyond what the record check itself tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <vector>

#include "dialogue/records.h"
#include "dialogue/status.h"

namespace talvo {

// A window of w elements placed on element p covers p - lo ... p + hi: an odd
// window is centred, an even one reaches one element further upwards.
inline int32_t window_lo(int32_t w) { return (w - 1) / 2; }
inline int32_t window_hi(int32_t w) { return w / 2; }

// True when an array of n elements holds every element of dim.
inline bool array_holds(std::size_t n, const DIM_RECORD& dim) {
  return dim.x >= 1 && dim.y >= 1 && n >= static_cast<std::size_t>(dim.x) * static_cast<std::size_t>(dim.y);
}

// The record check leaves the region's first column and row unchecked, and a
// record may be handed over with arrays shorter than its dimensions. After a
// good record check this sets class 5 or 6 for a region starting before the
// array, and class 49 when the data array (and, with with_mask, the mask)
// does not hold the record's dimensions. A bad status is left as it is.
inline void image_arrays_check(const IMAGE_RECORD& image, bool with_mask, int32_t& status) {
  if (status != STATUS_GOOD) return;
  if (image.roi.x_start < 1) {
    status = 5;
  } else if (image.roi.y_start < 1) {
    status = 6;
  } else if (!array_holds(image.data.size(), image.dim) || (with_mask && !array_holds(image.mask.size(), image.dim))) {
    status = 49;
  }
}

// Allocates n elements; false when the memory cannot be had.
template <typename T>
bool try_allocate(std::vector<T>& v, std::size_t n) {
  try {
    v.assign(n, T{});
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

}  // namespace talvo
