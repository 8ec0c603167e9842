// Checks that an image record's arrays really hold its declared dimensions,
// so that the operations never index past a vector whatever a record says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dialogue/records.h"
#include "dialogue/status.h"

namespace talvo {

inline std::size_t declared_elements(const IMAGE_RECORD& r) {
  if (r.dim.x < 1 || r.dim.y < 1) return 0;
  return static_cast<std::size_t>(r.dim.x) * static_cast<std::size_t>(r.dim.y);
}

// Data, mask and both axes hold the declared dimensions.
inline bool holds_arrays(const IMAGE_RECORD& r) {
  const std::size_t n = declared_elements(r);
  return n > 0 && r.data.size() >= n && r.mask.size() >= n && r.XAXIS.size() >= static_cast<std::size_t>(r.dim.x) &&
         r.YAXIS.size() >= static_cast<std::size_t>(r.dim.y);
}

// The record has variances and an array of its declared dimensions for them.
inline bool holds_variances(const IMAGE_RECORD& r) {
  const std::size_t n = declared_elements(r);
  return r.variances_exist && n > 0 && r.variances.size() >= n;
}

// A variance array of the declared dimensions, whatever the flag says.
inline bool has_variance_array(const IMAGE_RECORD& r) {
  const std::size_t n = declared_elements(r);
  return n > 0 && r.variances.size() >= n;
}


// The entry checks of an operation: IO_IMAGE_CHECK on the current record,
// or IO_IMAGE_CROSSCHECK with the memory when one is given, and arrays that
// hold what the records declare (code 1 otherwise), and a region that
// starts at element 1 or later (codes 5 and 6). A failure becomes
// 110000 plus the check's code, with the operation's position recorded.
inline bool records_checked(const IMAGE_RECORD& current, const IMAGE_RECORD* memory, std::string_view position,
                            int32_t& status) {
  if (memory != nullptr)
    IO_IMAGE_CROSSCHECK(current, *memory, status);
  else
    IO_IMAGE_CHECK(current, status);
  if (status == STATUS_GOOD && (!holds_arrays(current) || (memory != nullptr && !holds_arrays(*memory))))
    status = 1;
  // The record checks compare the region's start with its end only.
  if (status == STATUS_GOOD && current.roi.x_start < 1) status = 5;
  if (status == STATUS_GOOD && current.roi.y_start < 1) status = 6;
  if (status == STATUS_GOOD) return true;
  status_fail(status, TVO_BASE + IO_STATUS_ERRNUM(status), position);
  return false;
}

}  // namespace talvo
