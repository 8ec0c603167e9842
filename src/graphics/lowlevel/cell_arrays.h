// Images through the drivers: arrays of colour indices, real images scaled
// into the image colour range with their masks, and the spy-glass.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// array holds x_dim by y_dim colour indices, x fastest; the region is
// counted from 1, both ends inclusive.
void PG_CELLARRAY(float x_min, float y_min, float x_max, float y_max, int32_t x_dim, int32_t y_dim,
                  int32_t x_start, int32_t y_start, int32_t x_end, int32_t y_end, const int32_t* array,
                  int32_t& status);
void PG_RMASKCELLARRAY(float x_min, float y_min, float x_max, float y_max, const talvo::IMAGE_RECORD& image,
                       float minimum, float maximum, int32_t mask_colour, int32_t& status);
void PG_REALCELLARRAY(float x_min, float y_min, float x_max, float y_max, const talvo::IMAGE_RECORD& image,
                      float minimum, float maximum, int32_t& status);
// page: the graph's page region; glass: the glass rectangle in world
// coordinates; columns and rows of the glass.
void PG_SPYGLASS(bool on, const talvo::IMAGE_RECORD& image, const float page[4], const float glass[4],
                 int32_t columns, int32_t rows, int32_t& status);

namespace talvo {

// Room is made ready, ahead of the first display, for what the window keeps
// of an image of this many elements; nothing without a window.
void pg_prepare_image_copies(int64_t elements);

// The display range the drivers get: finite, ordered and never empty, and
// positive for logarithmic scaling, over the whole single-precision range
// down to the smallest denormal. The image, its colour scale bar, the 3-D
// views and the contours all take their range from here, so a colour reads
// the same value on each. A linear range is flat only where its limits are
// equal, so that a range of any magnitude is shown with its contrast; it is
// widened to 0.9 and 1.1 times the value (-0.1 and 0.1 about zero, 0 and
// twice a value too small for a tenth of it to show), opened where it is
// too narrow for the transformations (pg_open_narrow_range), and kept
// within the finite values; a range wider than the largest value stays
// whole, and whoever scales by it forms its width in double precision or
// in halves of the values. A logarithmic
// range is flat where the single-precision logarithms of its limits are
// equal; it is widened to half and twice the value, within the largest
// value and above the smallest positive one.
void pg_adjust_display_range(bool log_z, float minimum, float maximum, float& low, float& high);

}  // namespace talvo
