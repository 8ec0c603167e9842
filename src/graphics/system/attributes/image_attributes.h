// Image display settings: scaling mode and range, the pixel limits of image
// output, the aspect flag and the mask colour.
#pragma once

#include <cstdint>

void GS_DEF_IMAGESCALE(int32_t& status);
void GS_INQ_IMAGESCALE(int32_t& mode, float& minimum, float& maximum, int32_t& status);
// Mode 0 to 4 (else 140017); in mode 1, the user range, minimum not above
// maximum (else 140013).
void GS_SET_IMAGESCALE(int32_t mode, float minimum, float maximum, int32_t& status);

// The defaults 1024 and 512; the output resolution is left as it is.
void GS_DEF_PIXELLIMITS(int32_t& status);
void GS_INQ_PIXELLIMITS(int32_t& x_pixels, int32_t& y_pixels, int32_t& status);
// 1 to 4000 and 1 to 2000 (else 140017); the x limit becomes the output
// resolution of the low-level graphics.
void GS_SET_PIXELLIMITS(int32_t x_pixels, int32_t y_pixels, int32_t& status);

void GS_INQ_IASPECT(bool& keep_aspect, int32_t& status);
void GS_SET_IASPECT(bool keep_aspect, int32_t& status);

// Masked pixels are drawn red.
void GS_DEF_MASKCOLOUR(int32_t& status);
void GS_INQ_MASKCOLOUR(int32_t& colour, int32_t& status);
