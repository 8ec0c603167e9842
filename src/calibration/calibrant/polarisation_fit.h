// The polarisation factor of the beam from the intensities measured around
// the rings of a calibrant (integrated intensities and azimuths in the run's
// ring store): the factor with which the corrected intensities are most
// nearly constant around each ring.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// Lists every coordinate on the console, then fits p over rings 1 .. n with
// the distance D (metres) held fixed and the ring radii of the store. A
// fit that fails writes "WARNING: Problem fitting the polarisation factor"
// and leaves the factor as it was. max_coordinates is not read.
void TVO_LSQPOLARISATION(float distance, int32_t max_rings, int32_t n, int32_t max_coordinates,
                         float& polarisation, int32_t& status);

// The model routine: per coordinate its corrected intensity less the mean of
// its ring. Parameters: p, D.
void TVO_LSQPOLARISATION_RESIDUALS(void* record, bool use_mask, const talvo::DIM_RECORD& dim,
                                   const talvo::REGION_RECORD& region, const float* data, const uint8_t* mask,
                                   void* pass1, void* pass2, void* pass3, void* pass4, int32_t n,
                                   const float* parameters, int32_t xmaxmod, int32_t ymaxmod, bool indexing,
                                   int32_t& stop, float* model, int32_t& status);
