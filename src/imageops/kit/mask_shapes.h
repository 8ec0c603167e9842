// Masks drawn as shapes clicked on the displayed image: discs round peaks,
// the inside of a polygon, and a band along a circular arc.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// Masks the elements within radius (in elements) of each clicked element,
// over the whole defined data; masking on, even when nothing was clicked.
void TVO_MASKPEAKS(float radius, talvo::IMAGE_RECORD& data, int32_t& status);
// Sets the mask of the elements whose centres lie inside or on the clicked
// polygon to mask_value; masking on. Fewer than two vertices change
// nothing.
void TVO_MASKPOLYGON(bool mask_value, talvo::IMAGE_RECORD& data, int32_t& status);
// Masks a band of the asked width along the arc through three clicked
// points (start, middle, end), inside the region of interest; masking on.
void TVO_MASKARC(talvo::IMAGE_RECORD& data, int32_t& status);
