// Refinement of the experiment geometry (beam centre, distance, wavelength,
// detector tilt) from coordinates on the rings of a calibrant of known
// d-spacings, held in the run's ring store.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// One fit, optional rejection of coordinates outside their predicted rings
// and a second fit, then the tilt brought into its standard range (rotation
// 0 .. pi). radial_error is the estimated error of one coordinate in
// millimetres from the last fit.
void TVO_FITCALIBRANT(bool full_info, int32_t max_rings, int32_t ring_count, const float* dspacings,
                      bool reject_outliers, float reject_limit, bool refine_beam, bool refine_distance,
                      bool refine_wavelength, bool refine_tilt, talvo::EXPERIMENT_RECORD& experiment,
                      float& radial_error, int32_t& status);

// One fit over rings 1 .. ring_count of the store (d-spacings in metres),
// refining the record in place. No coordinates: "ERROR: There are no
// coordinates to fit !" and status 119999, the record unchanged.
void TVO_LSQCALIBRANT(int32_t max_rings, int32_t ring_count, const float* dspacings, bool refine_beam,
                      bool refine_distance, bool refine_wavelength, bool refine_tilt,
                      talvo::EXPERIMENT_RECORD& experiment, float& radial_error, int32_t& status);

// The model routine: one residual (millimetres) per store coordinate, ring by
// ring. Parameters: beam centre x, y (m), distance, wavelength, tilt plane
// rotation, tilt angle.
void TVO_LSQCALIBRANT_RESIDUALS(void* record, bool use_mask, const talvo::DIM_RECORD& dim,
                                const talvo::REGION_RECORD& region, const float* data, const uint8_t* mask,
                                void* pass1, void* pass2, void* pass3, void* pass4, int32_t n,
                                const float* parameters, int32_t xmaxmod, int32_t ymaxmod, bool indexing,
                                int32_t& stop, float* model, int32_t& status);
