// Summaries of the values in the region of interest of the current data:
// the statistics written to the console and kept in internal variables, and
// the frequency histogram stored in the memory.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// Sets the real variables ##MINIMUM, ##MAXIMUM, ##MEAN, ##RMS, ##SIGMA,
// ##SKEWNESS and ##TOTAL.
void TVO_STATISTICS(const talvo::IMAGE_RECORD& current, int32_t& status);

// Counts the region's values in equal bins; the counts become row 1 of the
// memory, with the bin centres as X axis values.
void TVO_HISTOGRAM(bool graphical, const talvo::IMAGE_RECORD& current, talvo::IMAGE_RECORD& memory,
                   int32_t& status);
