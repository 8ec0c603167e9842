// Aids for grid images beside the peak search: painting an artificial
// hole into a gap of the lattice, and the average hole profile at
// sub-pixel resolution.
#pragma once

#include <cstdint>

#include "dialogue/records.h"
#include "distortion/grid_table.h"

// Copies a clicked hole, less the clicked background, to the place
// mirrored through it from a second clicked hole. An escape at a click
// leaves the image unchanged.
void TVO_FALSEPEAK(talvo::IMAGE_RECORD& data, int32_t& status);

namespace talvo {

// The painting itself, for the holes p1 and p2 and the background pixel
// (pixel coordinates); every index is held inside the defined image.
void paint_false_peak(IMAGE_RECORD& data, float x1, float y1, float x2, float y2, float xb, float yb);

}  // namespace talvo

// Averages the image round every found hole (asked: profile size and
// over-sampling) into the memory.
void TVO_LEARNPROFILE(const talvo::IMAGE_RECORD& data, const talvo::GRID_PEAK_TABLE& table,
                      talvo::IMAGE_RECORD& memory, int32_t& status);
