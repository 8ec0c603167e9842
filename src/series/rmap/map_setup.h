// The size of the reciprocal-space map, asked before the map exists, and
// the clearing of the map and its normalisation array.
#pragma once

#include <cstdint>

#include "series/rmap/rmap_state.h"

// The form of the three map dimensions (2 to 10000 each), first taken from
// their database keys. Accepted: the dimensions and the keys are set and
// return_code is 0. Cancelled: nothing changes, return_code is -1 and the
// status stays good.
void TVO_RMAP_SIZE(int32_t& x, int32_t& y, int32_t& z, int32_t& return_code, int32_t& status);

// Sets every element of the map and of the normalisation array to 0.0 (no
// element when a dimension is below 1), with a prompt box for each.
void TVO_RMAP_INITIALISE(talvo::TVO_RMAP_STATE& map, int32_t& status);
