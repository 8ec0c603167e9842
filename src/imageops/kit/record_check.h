// The entry check the mask and read-out commands make of the record they
// work on.
#pragma once

#include <cstdint>
#include <string_view>

#include "dialogue/records.h"
#include "dialogue/status.h"

namespace talvo {

// IO_IMAGE_CHECK on the record. True when it passes; otherwise false, with
// the status 110000 plus the check's code and the command's position
// recorded.
inline bool record_ok(const IMAGE_RECORD& data, std::string_view position, int32_t& status) {
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check == STATUS_GOOD) return true;
  status_fail(status, TVO_BASE + check, position);
  return false;
}

}  // namespace talvo
