// Centre of the direct-beam mark: a peak search around a clicked pixel and a
// least-squares fit of a rotated elliptical two-dimensional Gaussian on a
// constant background.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// Grows a box around the clicked pixel (x, y) until it holds a clear peak,
// estimates the start values and fits. failed is 0 on success, 1 when no
// clear peak was found ("ERROR: Problem with finding initial parameters for
// the Gaussian fit", the centre untouched), else the fit's positive end code.
// x_c and y_c receive the centre in pixel coordinates.
void TVO_BEAMGAUSSIAN(const talvo::IMAGE_RECORD& data, int32_t x, int32_t y, int32_t& failed, float& x_c, float& y_c,
                      int32_t& status);

// Fits the seven parameters (centre, height, two widths, angle, background)
// to the data of the region: four fits with all free, then one with only the
// centre free. end_code is that of the last fit; mean_square the last sum of
// squares over the region's pixel count.
void TVO_LSQGAUSSIAN(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* data, float& x_c,
                     float& y_c, float& height, float& sigma1, float& sigma2, float& angle, float& background,
                     int32_t& end_code, float& mean_square, int32_t& status);

// The model routine: the Gaussian over the region, indexed from the region's
// first pixel.
void TVO_LSQGAUSSIAN_RESIDUALS(void* record, bool use_mask, const talvo::DIM_RECORD& dim,
                               const talvo::REGION_RECORD& region, const float* data, const uint8_t* mask, void* pass1,
                               void* pass2, void* pass3, void* pass4, int32_t n, const float* parameters,
                               int32_t xmaxmod, int32_t ymaxmod, bool indexing, int32_t& stop, float* model,
                               int32_t& status);
