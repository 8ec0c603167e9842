// Two-dimensional features added into the region of an image array (x
// fastest, elements counted from 1). Intensities are heights; modes as for
// the one-dimensional profiles (0 nearest table value, 1 interpolated, 9
// exact formula). Angles are in radians from +x towards +y.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// Rotated elliptical Gaussian with centre and widths in data coordinates:
// each pixel is evaluated at its axis values. Pixels beyond cut_off
// standard deviations along either rotated axis receive nothing.
void MA_2DGAUSSIAN(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* x_axis,
                   const float* y_axis, float intensity, float x_centre, float y_centre, float sigma1, float sigma2,
                   float angle, float cut_off, int32_t mode, float* image, int32_t& status);

// The same Gaussian with centre and widths in pixel coordinates.
void MA_2GAUSSIAN(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, float intensity, float x_centre,
                  float y_centre, float sigma1, float sigma2, float angle, float cut_off, int32_t mode, float* image,
                  int32_t& status);

// Gaussian in polar coordinates about (x_centre, y_centre), peaking at
// (x_peak, y_peak), with a radial width in data units and an angular width
// in radians. A zero width adds nothing.
void MA_2DPOLARGAU(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* x_axis,
                   const float* y_axis, float intensity, float x_peak, float y_peak, float x_centre, float y_centre,
                   float radial_sigma, float angular_sigma, float cut_off, int32_t mode, float* image,
                   int32_t& status);

// Radially symmetric profile from a table of n values against radius in
// bins of bin_size (pixel sizes convert pixels to the table's units). Mode
// 0 takes the table value of the rounded radius; mode 1 interpolates, taking
// value k at radius k - 0.5 bins.
void MA_SYMFUN(float bin_size, int32_t declared, int32_t n, const float* table, float x_centre, float y_centre,
               int32_t mode, float x_pixel_size, float y_pixel_size, const talvo::DIM_RECORD& dim,
               const talvo::REGION_RECORD& region, float* image, int32_t& status);
