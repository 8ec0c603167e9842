// The beam centre from the mirror symmetry of a strip of the image (for
// grazing-incidence small-angle data): the projection fit and the
// one-parameter symmetry fit. The strip input itself lives with the image
// operations, which the projection display command shares it with.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "imageops/projection_input.h"

// The strip is projected onto its line, the profile's symmetry point found
// and placed on the strip's centre line as the beam centre, which the user
// may then correct.
void TVO_PROJECTFIT(talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment, int32_t& status);

// The point s (bin units, bin i covering i - 1 .. i) about which the profile
// over bins first .. last is most nearly symmetric, masked bins left out.
void TVO_LSQ1DSYMMETRY(int32_t dimension, int32_t first, int32_t last, const float* profile, const uint8_t* mask,
                       float& s, int32_t& status);
