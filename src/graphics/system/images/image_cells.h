// The cells of an image display: the region of interest drawn as colour
// cells over the image display region, with or without the mask.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// Settles the range by the mode (GS_CAL_ZRANGE with blocks of 1) and draws
// the cells over the image display region, masked elements (when the
// record's mask is in use) in the mask colour. A range that had to be
// widened with a warning draws nothing; the widened range is returned.
void GS_2DMCELLARRAY(const talvo::IMAGE_RECORD& image, int32_t mode, float& minimum, float& maximum,
                     int32_t& status);

namespace talvo {
// The masked cells of GS_2DMCELLARRAY for a range already settled.
void gs_masked_cells(const IMAGE_RECORD& image, float minimum, float maximum, int32_t& status);
}  // namespace talvo

// The same without the mask, after fitting the range to the scaling: with
// logarithmic scaling a positive range, with linear scaling a range that is
// not empty. The range drawn is returned.
void GS_2DCELLARRAY(const talvo::IMAGE_RECORD& image, int32_t mode, float& minimum, float& maximum,
                    int32_t& status);
