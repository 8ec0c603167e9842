// Checks and small services shared by the image operations: the entry check
// of a record with the subsystem's status base, whether a record's arrays
// really hold its declared dimensions (so that no operation indexes past a
// vector whatever a record says), and the mask that applies to a record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "dialogue/records.h"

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
// or IO_IMAGE_CROSSCHECK with the memory when one is given; arrays that
// hold what the records declare (code 1 otherwise); and a region that
// starts at element 1 or later (codes 5 and 6, after a line giving the
// start). True when the records can be worked on; otherwise false, with
// the status 110000 plus the check's code and the operation's position
// recorded.
bool records_checked(const IMAGE_RECORD& current, const IMAGE_RECORD* memory, std::string_view position,
                     int32_t& status);

// The lighter check of a record that is only written or sized:
// IO_IMAGE_DIMCHECK and arrays that hold the declared dimensions (code 1
// otherwise). True when the record can be used; otherwise false, with the
// status 110000 plus the check's code and the operation's position recorded.
bool dimensions_checked(const IMAGE_RECORD& image, std::string_view position, int32_t& status);

// The mask that decides which elements are left alone: the record's mask
// while it is in use, otherwise an all-clear mask of the same size held in
// the scratch vector.
const uint8_t* applied_mask(const IMAGE_RECORD& image, std::vector<uint8_t>& scratch);

}  // namespace talvo
