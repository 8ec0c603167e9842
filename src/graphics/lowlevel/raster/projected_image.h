// The region of interest of an image drawn onto a quadrilateral of the page
// in the raster of raster mode: the caller's projection of the region's four
// corners, with the image coordinates varying linearly along the sides and
// along each raster row.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// Corners 1 to 4 (world coordinates) take the region's corners (x_start,
// y_start), (x_end, y_start), (x_end, y_end) and (x_start, y_end). Values
// are scaled from minimum..maximum into the image colour range; masked
// elements take the low byte of the masked colour while the record's mask is
// in use. Outside raster mode it writes a warning and draws nothing.
void PG_3DMIMAGE(float minimum, float maximum, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                 float y4, const talvo::IMAGE_RECORD& image, int32_t masked_colour, int32_t& status);

// The drawing of PG_3DMIMAGE into an nx by ny raster.
void PG_RAS_3DMIMAGE(float minimum, float maximum, float x1, float y1, float x2, float y2, float x3, float y3,
                     float x4, float y4, const talvo::IMAGE_RECORD& image, int32_t masked_colour, int32_t nx,
                     int32_t ny, uint8_t* raster, int32_t& status);
