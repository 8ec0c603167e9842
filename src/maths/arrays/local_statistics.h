// Statistics of a moving window: the mean and the standard deviation of the
// unmasked data around each element of a region, and the mask of the
// elements that lie significantly above their local mean. The window's sums
// are kept running as it moves, so the cost does not grow with its size.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// For each element (x, y) of the image's region: the mean and the sample
// standard deviation of the data in a wx x wy window around it, cut to the
// image's defined size (elements outside the region take part), skipping
// masked elements when the image's mask is defined. The results go to
// element (x - x_start + 1, y - y_start + 1) of the two arrays, whose first
// dimension is mx and second my.
void MA_WINDOW_MEANS_SIGMAS(int32_t wx, int32_t wy, int32_t mx, int32_t my, const talvo::IMAGE_RECORD& image,
                            double* means, double* sigmas, int32_t& status);

// Sets mask(x, y) to -1 for every element of the image's region whose value
// lies more than level standard deviations above the mean of its
// x_window x y_window window, and to 0 otherwise; the mask outside the
// region is unchanged. The window sizes and the level are those of the peak
// search's settings.
void MA_SIGNIFICANTPIXELS(const talvo::IMAGE_RECORD& image, int32_t x_window, int32_t y_window, float level,
                          const talvo::DIM_RECORD& mask_dim, uint8_t* mask, int32_t& status);

// Marks as MA_SIGNIFICANTPIXELS does, measuring each element against the
// background that an earlier marking left: the statistics leave out, beside
// the masked elements, the elements of the region whose mask byte is not 0
// on entry. A bright spot inside a window raises that window's mean and
// spread with its own height; without it, the spot's whole extent stands
// out from the background around it.
void mark_significant_above_background(const talvo::IMAGE_RECORD& image, int32_t x_window, int32_t y_window,
                                       float level, const talvo::DIM_RECORD& mask_dim, uint8_t* mask,
                                       int32_t& status);
