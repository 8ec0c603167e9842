// The intensity range of an image display by its scaling mode, the check of
// an image record before it is displayed, and the pixel nearest to a data
// coordinate.
#pragma once

#include <cstdint>
#include <string_view>

#include "dialogue/records.h"

// Settles minimum and maximum (in-out) over the region of interest in blocks
// of block_size by block_size elements: mode 0 both from the data, 1 both as
// given, 2 the maximum from the data, 3 the minimum from the data, 4 both
// from the automatic display-range estimate. In modes 1 to 4 a range whose
// minimum is not below its maximum is widened by 1000 with a warning.
void GS_CAL_ZRANGE(const talvo::IMAGE_RECORD& image, int32_t block_size, int32_t mode, float& minimum,
                   float& maximum, int32_t& status);

// The number, 1 to n, of the pixel whose centre among the first n axis
// values (declared_size of them held) lies nearest to the coordinate; a
// coordinate half way between two centres gives the upper one. n outside
// 1..declared_size gives 140005.
void GS_CAL_WCTOPIX(int32_t declared_size, int32_t n, const float* axis, float coordinate, int32_t& pixel,
                    int32_t& status);

namespace talvo {

// The image-record check of the display routines: the dialogue's check (its
// class plus 140000), then a region that starts inside the arrays and data,
// mask and axis arrays as long as the dimensions say (140005 for x, 140006
// for y), so the display never reads outside them. True when good.
bool gs_image_ok(const IMAGE_RECORD& image, std::string_view position, int32_t& status);

// The range by the mode (as GS_CAL_ZRANGE); false when the range had to be
// widened with the warning, so that nothing is drawn with it.
bool gs_settle_zrange(const IMAGE_RECORD& image, int32_t block_size, int32_t mode, float& minimum, float& maximum,
                      int32_t& status);

}  // namespace talvo
