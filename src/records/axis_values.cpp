/*
 * Fills the first n elements of an axis array with evenly spaced values once the count has been
 * checked.
 */
#include "records/axis_values.h"

#include <cstddef>

#include "dialogue/status.h"

using namespace talvo;

void TVO_AXES(int32_t dimension, int32_t n, float start, float step, std::span<float> axis, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_AXES V0.2 ")) return;
  if (dimension < 1) return status_fail(status, TVO_BASE + 1, "Subroutine TVO_AXES V0.2 ");
  // Never beyond the array actually handed over, whatever its declared size.
  if (n < 1 || n > dimension || static_cast<std::size_t>(n) > axis.size())
    return status_fail(status, TVO_BASE + 5, "Subroutine TVO_AXES V0.2 ");
  // Multiplying afresh for each element keeps rounding errors from piling up: start 0.5 and step
  // 0.25 give 1.0 at i = 3.
  for (int32_t i = 1; i <= n; ++i) axis[static_cast<std::size_t>(i - 1)] = static_cast<float>(i - 1) * step + start;
}
