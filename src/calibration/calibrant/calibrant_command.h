// The calibrant refinement: from an image of a powder of known d-spacings,
// the distance, wavelength, beam centre and detector tilt (and on request
// the polarisation factor), refined in stages of more and more rings and
// written into the experiment record.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

void TVO_CALIBRANT(talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment, int32_t& status);
