// The mask commands that work from the data values or from the mask itself,
// inside the region of interest: significant pixels, invert, grow and
// threshold. None changes a data value.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

namespace talvo {

// The byte of a masked element; a mask element is tested by its lowest bit.
inline constexpr uint8_t MASKED = 0xFF;
inline bool is_masked(const IMAGE_RECORD& data, std::size_t i) { return (data.mask[i] & 1u) != 0; }

}  // namespace talvo

// Masks the unmasked elements whose value lies more than the asked number
// of standard deviations above the mean of a moving window; masking on.
void TVO_MASKSIGNIFICANT(talvo::IMAGE_RECORD& data, int32_t& status);
// Complements every mask element of the region.
void TVO_MASKINVERT(talvo::IMAGE_RECORD& data, int32_t& status);
// Widens the masked areas by the asked number of cycles, one element in the
// four axis directions per cycle.
void TVO_MASKGROW(bool graphical, talvo::IMAGE_RECORD& data, int32_t& status);
// Masks the elements strictly below (or above) the asked value; never
// un-masks; masking on.
void TVO_MASKTHRESHOLD(bool graphical, talvo::IMAGE_RECORD& data, int32_t& status);
