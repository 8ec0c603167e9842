// The primitives of raster mode: a polyline and a filled polygon drawn into
// an nx by ny raster of colour indices in the world-to-raster transform of
// the library. Raster row r counted from the bottom of the page is stored as
// row r, or as row ny + 1 - r when the raster is for the window.
#pragma once

#include <cstdint>

// One pixel wide lines in the low byte of the current line colour; both end
// pixels of every segment are set. Fewer than 2 points give 130017.
void PG_RAS_PL(int32_t n, const float* x, const float* y, int32_t nx, int32_t ny, uint8_t* raster, int32_t& status);

// Fills each row between its leftmost and rightmost edge crossing in the
// raster fill colour. Fewer than 3 vertices give 130017, 20 or more 130009.
void PG_RAS_FA(int32_t n, const float* x, const float* y, int32_t nx, int32_t ny, uint8_t* raster, int32_t& status);
