// Low-pass and high-pass filtering of the current region of interest with a
// 3 x 3 convolution kernel, into the memory.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// Console dialogue; the kernel of the last use is kept for the run.
void TVO_SPATIALFILTER(const talvo::IMAGE_RECORD& current, talvo::IMAGE_RECORD& memory, int32_t& status);
