// Parallax in the detection layer: the shift of recorded 2-theta positions
// because an oblique ray is absorbed inside the layer, not at its surface.
#pragma once

#include <cstdint>

#include "calibration/integration/integration_binning.h"
#include "dialogue/experiment_record.h"

// Fills entries 0 ... 90 of the table with the correction in radians added to
// a 2-theta angle of that many whole degrees, from the detection depth, the
// detection attenuation and the sample-to-detector distance of the record.
void TVO_CAL_PARALLAX(const talvo::EXPERIMENT_RECORD& experiment, talvo::PARALLAX_TABLE& table, int32_t& status);
