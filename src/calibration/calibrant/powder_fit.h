// Detector geometry from powder rings of unknown d-spacings: each ring is a
// cone about the beam whose opening angle is fitted along with the beam
// centre, the distance and the tilt. The coordinates come from the run's
// ring store.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// One fit; with outlier rejection also the rejection, a second fit and the
// tilt brought into its standard range (rotation 0 .. pi). Lengths in
// metres, angles in radians; radial_error is the error of one coordinate in
// metres.
void TVO_FITPOWDER(bool full_info, int32_t max_rings, int32_t n, bool reject_outliers, float reject_limit,
                   bool refine_beam, bool refine_distance, bool refine_tilt, float& distance, float& x_c, float& y_c,
                   float* cone_angles, float& rotation, float& tilt, float& radial_error, int32_t& status);

// One fit over rings 1 .. n. No coordinates: "ERROR: There are no
// coordinates to fit !" and status 119999, nothing changed.
void TVO_LSQPOWDER(bool full_info, int32_t max_rings, int32_t n, bool refine_beam, bool refine_distance,
                   bool refine_tilt, float& distance, float& x_c, float& y_c, float* cone_angles, float& rotation,
                   float& tilt, float& radial_error, int32_t& status);

// The model routine: one residual (metres) per store coordinate. Parameters:
// x_c, y_c, D, rotation, tilt, then one cone angle per ring.
void TVO_LSQPOWDER_RESIDUALS(void* record, bool use_mask, const talvo::DIM_RECORD& dim,
                             const talvo::REGION_RECORD& region, const float* data, const uint8_t* mask, void* pass1,
                             void* pass2, void* pass3, void* pass4, int32_t n, const float* parameters,
                             int32_t xmaxmod, int32_t ymaxmod, bool indexing, int32_t& stop, float* model,
                             int32_t& status);
