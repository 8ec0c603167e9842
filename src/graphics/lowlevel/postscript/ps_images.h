// Images in the PostScript file: arrays of colour indices, byte rasters and
// real images scaled into the image colour range, as hexadecimal cells.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// Colour indices (0 to 255) of an x_dim by y_dim array; the region starts at
// (x_start, y_start) and has nx columns and ny rows.
void PG_PS_CA(float x1, float y1, float x2, float y2, int32_t x_dim, int32_t y_dim, int32_t x_start, int32_t y_start,
              int32_t nx, int32_t ny, const int32_t* array, int32_t& status);
void PG_PS_BCA(float x1, float y1, float x2, float y2, int32_t x_dim, int32_t y_dim, int32_t x_start,
               int32_t y_start, int32_t nx, int32_t ny, const uint8_t* array, int32_t& status);
// Masked elements take the mask colour while the record's mask is in use.
void PG_PS_RMCA(float x1, float y1, float x2, float y2, const talvo::IMAGE_RECORD& image, float minimum,
                float maximum, int32_t mask_colour, int32_t& status);
void PG_PS_WCA(int32_t& status);

namespace talvo {

// The real image of PG_PS_RMCA; the mask is consulted only when use_mask is
// set as well.
void pg_ps_real_image(float x1, float y1, float x2, float y2, const IMAGE_RECORD& image, bool use_mask, float minimum,
                      float maximum, int32_t mask_colour, int32_t& status);

}  // namespace talvo
