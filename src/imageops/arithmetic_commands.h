// Arithmetic on the region of interest of the current data, in place:
// constants, division by the memory, logarithm, normalisation, power,
// selective change of pixels and thresholds. Each asks its values on the
// console (graphical flag false) and keeps the answers as the defaults of
// its next use.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

void TVO_CADD(talvo::IMAGE_RECORD& current, int32_t& status);
void TVO_CDIV(talvo::IMAGE_RECORD& current, int32_t& status);
void TVO_CMULT(talvo::IMAGE_RECORD& current, int32_t& status);
// Divides the unmasked elements by the memory at the same positions; a zero
// divisor marks the element and ends with 21003.
void TVO_DIVIDE(const talvo::IMAGE_RECORD& memory, talvo::IMAGE_RECORD& current, int32_t& status);
void TVO_LOGARITHM(bool graphical, talvo::IMAGE_RECORD& current, int32_t& status);
void TVO_NORMALISE(talvo::IMAGE_RECORD& current, int32_t& status);
void TVO_POWER(bool graphical, talvo::IMAGE_RECORD& current, int32_t& status);
void TVO_SELECTPIXEL(talvo::IMAGE_RECORD& current, int32_t& status);
void TVO_THRESHOLD(bool graphical, talvo::IMAGE_RECORD& current, int32_t& status);
