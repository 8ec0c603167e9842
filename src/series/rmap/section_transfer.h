// A section of the reciprocal-space map copied into a data record as an
// image of normalised intensities, with its axes and title in Miller
// indices.
#pragma once

#include <cstdint>

#include "dialogue/records.h"
#include "series/rmap/rmap_state.h"

// Asks for the section (1 to S; the one after the last transferred is
// offered) and copies it into data. A map without a usable volume is
// refused with a warning before anything is asked.
void TVO_RMAP_TRANSFER(const talvo::TVO_RMAP_STATE& map, talvo::IMAGE_RECORD& data, int32_t& status);

namespace talvo {

// Section k (1 to S of a usable map) into data: the first N1 by N2 voxels
// as far as the data array reaches, the voxel values of the volume file,
// axis values and labels along the index that changes along each edge, the
// plane's title; the data become a defined, unmasked map section.
void rmap_section_to_image(const TVO_RMAP_STATE& map, int32_t k, IMAGE_RECORD& data, int32_t& status);

}  // namespace talvo
