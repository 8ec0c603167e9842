// Preparation of an output data record from an input record: defined size,
// texts, kind, overload value, axis values and, on request, the region, the
// mask and the variances. The data array itself is left to the caller.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// Reports on the base 10000 (10001, 10002, 10005, 10006).
void MA_IMAGE_COPYAUX(bool copy_region, bool copy_mask, bool copy_variances, const talvo::IMAGE_RECORD& main,
                      talvo::IMAGE_RECORD& memory, int32_t& status);
