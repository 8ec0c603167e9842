// Coordinates on powder rings from an approximate geometry: the annulus
// around each expected ring radius is cut into azimuthal sections, each
// section's radial profile has a linear background removed, and its centre of
// gravity gives one coordinate per section.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// Searches rings 1 .. n of expected radii radii[] (metres) within +/- half
// width. Result arrays have max_coordinates rows per ring (ring r starts at
// element (r - 1) * max_coordinates): count[r - 1] coordinates with their X,
// Y (metres from the array origin), intensity above background and azimuth
// (the centre of their section). intensity_mode true gives integrated
// intensities, false the mean height of three bins around the peak.
void TVO_FINDRINGS(bool full_info, const talvo::IMAGE_RECORD& data, const talvo::EXPERIMENT_RECORD& experiment,
                   int32_t max_rings, int32_t n, const float* radii, float half_width, int32_t sections,
                   bool intensity_mode, int32_t max_coordinates, int32_t* count, float* x, float* y, float* intensity,
                   float* azimuth, int32_t& status);

// One ring: the profile arrays (leading dimension >= bins, one column per
// section) are work space of the caller.
void TVO_RINGCOORDS(const talvo::IMAGE_RECORD& data, const talvo::EXPERIMENT_RECORD& experiment, float radius,
                    float half_width, int32_t sections, bool intensity_mode, int32_t max_coordinates,
                    int32_t leading_dim, int32_t bins, float* sums, float* weights, int32_t& count, float* x, float* y,
                    float* intensity, float* azimuth, int32_t& status);

// TVO_FINDRINGS with the band of ring r following the ring that the
// record's geometry (distance, wavelength, tilt plane rotation and tilt
// angle) predicts for the d-spacing dspacings[r - 1] (metres): in each
// direction the band is centred where that cone meets the tilted detector,
// so that rings far from the centre of a tilted detector, which leave any
// circle, are found whole. With no tilt the band is the circle of radius
// D tan 2theta. radii are used only for a ring the geometry cannot place.
void TVO_FINDCONERINGS(bool full_info, const talvo::IMAGE_RECORD& data, const talvo::EXPERIMENT_RECORD& experiment,
                       int32_t max_rings, int32_t n, const float* radii, const float* dspacings, float half_width,
                       int32_t sections, bool intensity_mode, int32_t max_coordinates, int32_t* count, float* x,
                       float* y, float* intensity, float* azimuth, int32_t& status);
