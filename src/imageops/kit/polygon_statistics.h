// Statistics of the intensities inside a polygon, a rectangle or the whole
// region of interest outlined on the displayed image, shown in a message
// box and on the console and kept in internal variables.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// No point or one point: the region of interest (through its corner pixels'
// centres); two points: the rectangle with those corners; more: the
// polygon. The average is kept for the next call, whose integrated
// intensity is given minus that average per pixel. A user escape returns a
// good status with nothing shown.
void TVO_GSTATISTICS(const talvo::IMAGE_RECORD& data, int32_t& status);

namespace talvo {

// The average kept from the last completed call; 0.0 at the start.
double& statistics_previous_average();

}  // namespace talvo
