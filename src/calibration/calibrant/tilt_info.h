// Result lines of the ring fits: the cone fit with free cone angles and the
// ellipse fit to the coordinates of one ring. Lengths in metres, angles in
// radians; the lines show millimetres, pixels and degrees.
#pragma once

#include <cstdint>

void TVO_TILT2INFO(float x_pixel_size, float y_pixel_size, int32_t max_rings, int32_t num_rings, float x_beam,
                   float y_beam, const float* cone_angles, float rotation, float tilt, float radial_error,
                   int32_t& status);

void TVO_TILTINFO(float x_pixel_size, float y_pixel_size, int32_t num_coordinates, float x_centre, float y_centre,
                  float radius1, float radius2, float angle, float radial_error, int32_t& status);
