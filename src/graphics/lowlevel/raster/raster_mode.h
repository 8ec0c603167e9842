// Raster mode: while it is on, polylines, filled areas and projected images
// are drawn into one memory raster of 8-bit colour indices instead of the
// workstations; switching it off sends the part of the raster that differs
// from its background to every active workstation as one byte image.
#pragma once

#include <cstdint>

// On: makes the raster for the active workstation (the later active slot
// decides its size); off: sends the picture and releases the raster. Writes
// a warning and changes nothing when the mode is already as asked. Returns
// whether raster mode is on afterwards.
bool PG_SET_RASTERMODE(bool on, int32_t& status);

// The background of the region x_start..x_end, y_start..y_end of an x_dim by
// y_dim byte array (the value its corners agree on, or -1 when they agree on
// no side) and the bounding rectangle of the elements that differ from it,
// widened by one element within the region. When every element equals the
// background the rectangle comes back inverted (minimum above maximum).
// 20001, 20002: a dimension below 1; 20005, 20006: a region outside the
// array.
void PG_BMAXSETREGION(int32_t x_dim, int32_t y_dim, int32_t x_start, int32_t y_start, int32_t x_end,
                      int32_t y_end, const uint8_t* array, int32_t& background, int32_t& x_min,
                      int32_t& y_min, int32_t& x_max, int32_t& y_max, int32_t& status);
