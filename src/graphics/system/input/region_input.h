// The displayed region of an image chosen by typed limits in its axis
// units.
#pragma once

#include <cstdint>
#include <vector>

#include "dialogue/records.h"

// Asks the X and Y minimum and maximum of the displayed region, each within
// the image's axis range widened by half a pixel and offering the current
// region's limits, and makes the pixels whose centres lie nearest the
// record's region of interest. A record that cannot be read safely (its
// check, or a defined size below 1: 140001 for x, 140002 for y) fails with
// 140000 plus the check number; an escape leaves the region as it was.
void GS_INP_2DREGION(talvo::IMAGE_RECORD& image, int32_t& status);

namespace talvo {

// The range of axis values a limit may take: from half a pixel before the
// first centre to half a pixel after the n-th (both the first value when n
// is 1).
void gs_cal_axis_limits(const std::vector<float>& axis, int32_t n, float& lower, float& upper);

}  // namespace talvo
