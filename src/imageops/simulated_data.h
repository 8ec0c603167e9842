// Test images built in the current data, in place: an empty data region, a
// two-dimensional Gaussian peak, a powder-diffraction ring drawn with the
// experiment geometry, and a constant added over a triangle. Peaks and rings
// are added to what the data hold.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// Asks the defined size, zeroes it (and its variances), sets pixel-centre
// axes and the texts. The caller marks the data defined afterwards.
void TVO_CREATEDATA(talvo::IMAGE_RECORD& current, int32_t& status);

void TVO_GAUSSIAN(talvo::IMAGE_RECORD& current, int32_t& status);

// Asks the geometry into the experiment record, then the ring.
void TVO_POWDERRING(talvo::EXPERIMENT_RECORD& experiment, talvo::IMAGE_RECORD& current, int32_t& status);

// Adds a ring of the given opening angle 2-theta (radians), peak intensity
// and radial standard deviation (metres) over the region of interest.
void TVO_ADDPOWDERRING(const talvo::EXPERIMENT_RECORD& experiment, float two_theta, float intensity, float sigma,
                       talvo::IMAGE_RECORD& current, int32_t& status);

// Adds a constant over a triangle of clicked vertices (graphical interface).
void TVO_TRIANGLE(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, float* data, int32_t& status);
