// Images in the graphics window (colour-index, byte and real images with an
// optional mask) and the window's colour table.
#pragma once

#include <cstdint>

#include "graphics/lowlevel/window/image_scaling.h"

// Colour indices of elements (x_start, y_start) to (x_start + nx - 1, ...)
// of an array of first dimension x_dim drawn between the world corners.
// Code 0, or 1 when the image cannot be made or the region lies outside the
// array.
void PG_X11_CA(float x1, float y1, float x2, float y2, int32_t x_dim, int32_t y_dim,
               int32_t x_start, int32_t y_start, int32_t nx, int32_t ny, const int32_t* array,
               int32_t& code);
// Bytes copied pixel for pixel with the top-left corner at pixel (px, py);
// array row y_start is the top row.
void PG_X11_BCA(int32_t px, int32_t py, int32_t x_dim, int32_t y_dim, int32_t x_start,
                int32_t y_start, int32_t nx, int32_t ny, const uint8_t* array, int32_t& code);
// Real values scaled into the image colour range; masked elements (non-zero
// mask bytes, when a mask is wanted) take the masked colour. Code 2 when the
// logarithmic range is unacceptable.
void PG_X11_RMCA(bool mask_wanted, float x1, float y1, float x2, float y2, int32_t x_dim,
                 int32_t y_dim, int32_t x_start, int32_t y_start, int32_t nx, int32_t ny,
                 const float* data, const uint8_t* mask, float minimum, float maximum,
                 int32_t mask_colour, int32_t& code);
void PG_X11_SET_IMAGEMODE(bool log_scaling);
// Loads colours first..last from a table of red, green, blue fractions with
// an entry for every index from 0. Code 1 (nothing changed) when the last
// index is above 255 or the image range is not within 0..255.
void PG_X11_COLOURS(int32_t unused, int32_t first, int32_t last, const float* table,
                    int32_t image_first, int32_t image_last, int32_t& code);
void PG_X11_INQ_COLOURS(int32_t& device_first, int32_t& device_last, int32_t& image_first,
                        int32_t& image_last);
void PG_X11_INQ_COLOURMAPPING(int32_t& kind, int32_t& count, int32_t& code);

namespace talvo {

// Makes room ready, on a thread of its own, for the page record's copy of a
// real image of this many elements, while the window is open (the copy is
// a byte an element); see x11_page_prepare.
void x11_prepare_image_copy(int64_t elements);

// The window colour of an index (black for an index outside 0..255).
uint32_t x11_index_colour(int32_t index);
// The bitmap colour of an index, as a colour value.
uint32_t x11_bitmap_colour(uint8_t index);

// Draws real values of a region as a cell image into the rectangle, scaled
// as given (the common work of real images and the spy-glass). False when the
// image could not be made (message written).
bool x11_draw_real_image(const PixelRect& rect, int32_t x_dim, int32_t x_start, int32_t y_start,
                         int32_t nx, int32_t ny, const float* data, const uint8_t* mask,
                         int32_t mask_colour, const IndexScaling& scaling);

}  // namespace talvo
