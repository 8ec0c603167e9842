// Conversion along one axis between data coordinates (the axis values of
// the pixel centres) and fractional pixel coordinates: pixel i, counted from
// 1, covers i - 1 to i and its centre is at i - 0.5.
#pragma once

#include <cstdint>

// The pixel coordinate (0.0 to n) of a data coordinate, for n axis values in
// increasing order. The first and last pixels reach as far beyond their
// centres as their neighbours' centres lie inside; a single pixel is one
// data unit wide.
void MA_DC2PIXC(int32_t declared, int32_t n, const float* axis, float data_coordinate, float& pixel_coordinate,
                int32_t& status);

namespace talvo {
// The pixel coordinate of a data coordinate as MA_DC2PIXC gives it from 0.0
// to n, continued beyond the outer edges at the same rate: the spacing of
// the first two axis values before the first pixel and of the last two
// after the last (one data unit for a single value). For a point that need
// not lie on the image, such as a centre of rotation. False, with the
// pixel coordinate unchanged, for a coordinate that is not a number, that
// lies beyond an end where the axis values do not increase, or whose pixel
// coordinate would not be finite.
bool pixel_coordinate_continued(int32_t n, const float* axis, float data_coordinate, float& pixel_coordinate);
}  // namespace talvo

// The data coordinate of a pixel coordinate, linear between pixel centres
// and held to the first and last axis values.
void MA_PC2DC(int32_t declared, int32_t n, const float* axis, float pixel_coordinate, float& data_coordinate,
              int32_t& status);
