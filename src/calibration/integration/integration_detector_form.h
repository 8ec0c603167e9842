// The detection-layer form: thickness and attenuation of the layer in which
// X-rays are absorbed, kept in the experiment record and the database for
// the parallax correction.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"

// Shows depth in microns and attenuation in percent; a cancelled form gives
// the user-escape status and changes nothing.
void TVO_INP_DETECTOR(talvo::EXPERIMENT_RECORD& experiment, int32_t& status);
