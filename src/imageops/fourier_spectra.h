// Circular autocorrelation and power spectrum of the current region of
// interest, computed in place in the memory starting at its first element.
// Both need a region whose width and height are powers of two.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// The graphics flag is not used: both ask on the console.
void TVO_AUTOCORRELATION(bool gui, const talvo::IMAGE_RECORD& current, talvo::IMAGE_RECORD& memory,
                         int32_t& status);
void TVO_POWERSPEC(bool gui, const talvo::IMAGE_RECORD& current, talvo::IMAGE_RECORD& memory, int32_t& status);
