// "CALIBRANT" of the KR19 LVP interface: the calibrant choice, the form of
// the starting geometry and refinement options, then the KR19 calibration
// sequence on the current polar image.
#pragma once

#include <cstdint>
#include <string_view>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// gui is not read. The azimuths (radians) are those of the polar image's
// first and last row edges.
void TVO_KR19_CALIBRANT3(bool gui, talvo::IMAGE_RECORD& data, float start_azimuth, float end_azimuth,
                         talvo::EXPERIMENT_RECORD& experiment, int32_t& status);

namespace talvo {
// How many of a built-in calibrant's d-spacings the KR19 calibration uses:
// the first 15 (13 for silver behenate, all of a shorter table); 0 for a
// name without a table.
int32_t kr19_calibrant_lines(std::string_view name);
}  // namespace talvo
