// Changes of a peak list by clicked positions: peaks added at clicks, and
// the nearest normal peak to each click removed.
#pragma once

#include <cstdint>
#include <vector>

#include "fitting/peaks/peak_types.h"

namespace talvo {

// Appends a normal peak at each click (pixel coordinates), in click order,
// while the list has room; returns the number of clicks that found none.
// The pixel position is the pixel under the click; intensity and sigma are
// 0, which keeps the peak out of the intensity statistics.
int32_t peak_list_add(const std::vector<float>& x, const std::vector<float>& y, int32_t count, int32_t maximum,
                      int32_t& number, TVO_PEAK_RECORD* peaks);

// For each click in click order removes the normal peak (status 0) whose
// pixel position is nearest to it, the earlier of equally near ones; later
// records move down. Saturated and bad peaks are never removed.
void peak_list_remove(const std::vector<float>& x, const std::vector<float>& y, int32_t count, int32_t& number,
                      TVO_PEAK_RECORD* peaks);

}  // namespace talvo
