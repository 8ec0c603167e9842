// Helpers shared by the array routines: element addresses, the special
// values written into results, the step from a bare check class to a
// mathematics status, and the detachment of an input that overlaps its
// output.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "dialogue/records.h"
#include "dialogue/status.h"

namespace talvo {

// Result of a division by zero.
inline const float MA_DIVIDE_BY_ZERO = std::bit_cast<float>(0xFEFFFFFFu);
// A value beyond any data: start of minima, reciprocal of zero.
inline const float MA_HUGE = std::bit_cast<float>(0x7EFFC99Eu);
// Logarithms are taken only of values above this.
inline const float MA_LOG_FLOOR = std::bit_cast<float>(0x02081CEAu);
// The logarithm of values not above the floor.
inline constexpr float MA_LOG_OF_FLOOR = -38.0f;

inline bool inside_region(const REGION_RECORD& r, int64_t x, int64_t y) {
  return x >= r.x_start && x <= r.x_end && y >= r.y_start && y <= r.y_end;
}

// After the checks: a status holding a bare class becomes 20000 + class and
// the routine's position is recorded; true when the routine must return.
inline bool ma_checks_failed(int32_t& status, std::string_view position) {
  if (status == STATUS_GOOD) return false;
  status_fail(status, MA_BASE + status, position);
  return true;
}

// True when the region lies inside an array of these dimensions (the test
// of IO_REGION_CHECK without its lines).
inline bool region_fits(const DIM_RECORD& dim, const REGION_RECORD& r) {
  return dim.x >= 1 && dim.y >= 1 && r.x_start >= 1 && r.x_start <= r.x_end && r.x_end <= dim.x &&
         r.y_start >= 1 && r.y_start <= r.y_end && r.y_end <= dim.y;
}

// Number of elements from the first to the last element of a region.
inline std::size_t region_span(const DIM_RECORD& dim, const REGION_RECORD& r) {
  return element(dim, r.x_end, r.y_end) - element(dim, r.x_start, r.y_start) + 1;
}

// The input of a routine that writes into another array is read through this
// view. When the caller passes arrays that overlap, the input's region is
// read from a private copy made first, so the result is that of separate
// arrays (the behaviour of memmove). ok() is false when the copy cannot be
// made.
template <typename T>
class InputView {
 public:
  // out_first and out_count: the block of output elements the routine may
  // write (from its first to its last written element).
  template <typename U>
  InputView(const T* in, const DIM_RECORD& dim, const REGION_RECORD& region, const U* out_first,
            std::size_t out_count)
      : in_(in), dim_(dim), first_(element(dim, region.x_start, region.y_start)) {
    const std::size_t count = region_span(dim, region);
    const auto in_lo = reinterpret_cast<std::uintptr_t>(in + first_);
    const auto in_hi = in_lo + count * sizeof(T);
    const auto out_lo = reinterpret_cast<std::uintptr_t>(out_first);
    const auto out_hi = out_lo + out_count * sizeof(U);
    if (in_lo < out_hi && out_lo < in_hi) {
      try {
        copy_.resize(count);
      } catch (const std::bad_alloc&) {
        ok_ = false;
        return;
      }
      std::memcpy(copy_.data(), in + first_, count * sizeof(T));
      copied_ = true;
    }
  }
  bool ok() const { return ok_; }
  // Element (x, y) of the region.
  const T* at(int64_t x, int64_t y) const {
    const std::size_t e = element(dim_, x, y);
    return copied_ ? copy_.data() + (e - first_) : in_ + e;
  }

 private:
  const T* in_;
  DIM_RECORD dim_;
  std::size_t first_;
  std::vector<T> copy_;
  bool copied_ = false;
  bool ok_ = true;
};

// Status of a private copy that could not be allocated.
inline constexpr int32_t MA_NO_MEMORY = MA_BASE + 1002;

}  // namespace talvo
