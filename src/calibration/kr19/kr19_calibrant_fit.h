// Least-squares refinement of the KR19 geometry from calibrant line points
// found on a polar image: detector offset, beam position, distance,
// wavelength and tilt.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// The model routine of the fit: one residual (millimetres) per coordinate of
// lines 1 .. NUM_RINGS of the ring store, the distance of the point from
// the cone of its line's d-spacing on the tilted detector. Parameters:
// offset, beam X, beam Y, distance (metres), wavelength (metres), tilt
// plane rotation, tilt angle (radians).
void TVO_KR19_LSQCALIBRANT_RESIDUALS(void* record, bool use_mask, const talvo::DIM_RECORD& dim,
                                     const talvo::REGION_RECORD& region, const float* data, const uint8_t* mask,
                                     void*, void*, void*, void*, int32_t n_par, const float* parameters,
                                     int32_t model_dim1, int32_t model_dim2, bool same_coordinates, int32_t& stop,
                                     float* model, int32_t& status);

// Fits lines 1 .. num_lines of the ring store (column positions and
// azimuths) with their d-spacings (metres), varying the groups whose flags
// are set, and writes the refined geometry into the experiment record.
void TVO_KR19_LSQCALIBRANT(int32_t max_lines, int32_t num_lines, const float* dspacings, bool refine_offset,
                           bool refine_beam, bool refine_distance, bool refine_wavelength, bool refine_tilt,
                           talvo::EXPERIMENT_RECORD& experiment, int32_t& status);
