// I' = I * |sin(azimuth - meridian angle)|: weights an image by the sine of
// each pixel's azimuth about the beam centre, measured from a clicked
// meridian.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

namespace talvo {
// Multiplies every pixel of the region of interest (masked ones included)
// by |sin(alpha - meridian)|, alpha being its azimuth about the beam centre
// (0 for a pixel centred on it); the rest of the record is not changed.
void apply_spherical_modulation(float x_beam, float y_beam, double meridian, IMAGE_RECORD& data);
}  // namespace talvo

// The "SPHERICAL MOD" command: one click on the displayed image fixes the
// meridian, then the data are modulated in place. An escape at the click,
// or a click on the beam centre, leaves the data as they were.
void TVO_SPHERICAL_MOD(const talvo::EXPERIMENT_RECORD& experiment, talvo::IMAGE_RECORD& data, int32_t& status);
