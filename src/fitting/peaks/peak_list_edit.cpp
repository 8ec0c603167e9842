/*
 * Edits a caller-owned peak array in place from clicked positions: adding writes behind the last
 * record, removing closes the gap, and number is kept as the count of valid records.
 */
#include "fitting/peaks/peak_list_edit.h"

#include <algorithm>

namespace talvo {

int32_t peak_list_add(const std::vector<float>& x, const std::vector<float>& y, int32_t count, int32_t maximum,
                      int32_t& number, TVO_PEAK_RECORD* peaks) {
  int32_t refused = 0;
  for (int32_t k = 0; k < count; ++k) {
    if (number >= maximum) {
      ++refused;
      continue;
    }
    TVO_PEAK_RECORD& peak = peaks[number++];
    // The slot may still hold a peak removed earlier, so every field is reset first.
    peak = TVO_PEAK_RECORD{};
    peak.x = x[static_cast<std::size_t>(k)];
    peak.y = y[static_cast<std::size_t>(k)];
    // Pixels count from 1 while positions start at 0: a click at 10.3 falls in pixel 11, whose
    // centre is 10.5.
    peak.pixel_x = static_cast<int32_t>(peak.x) + 1;
    peak.pixel_y = static_cast<int32_t>(peak.y) + 1;
    peak.d_spacing = -1.0f;
  }
  return refused;
}

void peak_list_remove(const std::vector<float>& x, const std::vector<float>& y, int32_t count, int32_t& number,
                      TVO_PEAK_RECORD* peaks) {
  for (int32_t k = 0; k < count && number > 0; ++k) {
    int32_t best = -1;
    float best_distance = 0.0f;
    for (int32_t i = 0; i < number; ++i) {
      if (peaks[i].status != PEAK_NORMAL) continue;
      const float dx = static_cast<float>(peaks[i].pixel_x) - x[static_cast<std::size_t>(k)];
      const float dy = static_cast<float>(peaks[i].pixel_y) - y[static_cast<std::size_t>(k)];
      const float distance = dx * dx + dy * dy;
      if (best < 0 || distance < best_distance) {
        best = i;
        best_distance = distance;
      }
    }
    // With no normal peak left the click is ignored.
    if (best < 0) continue;
    std::copy(peaks + best + 1, peaks + number, peaks + best);
    --number;
  }
}

}  // namespace talvo
