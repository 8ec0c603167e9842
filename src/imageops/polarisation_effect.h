// The reduction of diffracted intensity that the polarisation of the beam
// causes, applied in place to the region of interest of the current data
// (for simulated patterns).
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

namespace talvo {

// The intensity factor of the element whose centre lies at (dx, dy) metres
// from the beam on the detector plane, at distance D and polarisation P:
// 0.5 (1 + cos²2θ - P cos 2φ sin²2θ).
float polarisation_factor(float polarisation, float dx, float dy, float distance);

// Multiplies the data of the region by the factor and the variances, when
// present, by its square; the mask is not consulted.
void apply_polarisation(const EXPERIMENT_RECORD& experiment, IMAGE_RECORD& image);

}  // namespace talvo

// Edits the geometry in a form filled from the experiment record, writes it
// back on "O.K." and applies the factor; "CANCEL" changes nothing.
void TVO_POLARISATION(talvo::EXPERIMENT_RECORD& experiment, talvo::IMAGE_RECORD& image, int32_t& status);
