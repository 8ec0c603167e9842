/*
 * Compares the current image with the memory element by element over the current region and
 * reports a scale factor and an offset. TVO_OFFSET asks whether the scale is known and then for
 * the limits, and hands over to one of two calculations: a mean difference for a known scale, or a
 * line through the means of two groups of pairs when it is not. Both report through
 * offset_scale_result, whose flags decide between a result and a warning. Both index the memory
 * with the coordinates of the current region, so the memory must cover that region.
 */
#include "imageops/offset_scale.h"

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "imageops/imageops_state.h"
#include "imageops/record_guards.h"

namespace talvo {

offset_scale_result offset_for_known_scale(const IMAGE_RECORD& current, const IMAGE_RECORD& memory, float scale,
                                           float first_lower, float first_saturation, float second_lower,
                                           float second_saturation) {
  offset_scale_result result;
  float sum = 0.0f;
  int64_t count = 0;
  const REGION_RECORD& r = current.roi;
  for (int32_t y = r.y_start; y <= r.y_end; ++y) {
    for (int32_t x = r.x_start; x <= r.x_end; ++x) {
      const float c = current.data[current.index(x, y)];
      const float m = memory.data[memory.index(x, y)];
      // Both values must lie in range for the pair to count, and a NaN in either fails the
      // comparisons and drops out. With scale 2, the pairs (5, 4) and (6, 8) add 6 and 4, giving
      // an offset of 5.
      if (c >= first_lower && c <= first_saturation && m >= second_lower && m <= second_saturation) {
        sum += scale * c - m;
        ++count;
      }
    }
  }
  // found is still false here, which also avoids dividing by a count of zero.
  if (count == 0) return result;
  result.found = true;
  result.scale = scale;
  result.offset = sum / static_cast<float>(count);
  return result;
}

offset_scale_result scale_and_offset(const IMAGE_RECORD& current, const IMAGE_RECORD& memory, float separation,
                                     float second_saturation) {
  offset_scale_result result;
  int64_t lower_count = 0, upper_count = 0;
  float lower_current = 0.0f, lower_memory = 0.0f, upper_current = 0.0f, upper_memory = 0.0f;
  const REGION_RECORD& r = current.roi;
  for (int32_t y = r.y_start; y <= r.y_end; ++y) {
    for (int32_t x = r.x_start; x <= r.x_end; ++x) {
      const float c = current.data[current.index(x, y)];
      const float m = memory.data[memory.index(x, y)];
      // Written as a negation so that a NaN memory element is skipped along with the saturated
      // ones.
      if (!(m < second_saturation)) continue;
      if (c >= separation) {
        ++upper_count;
        upper_current += c;
        upper_memory += m;
      } else {
        ++lower_count;
        lower_current += c;
        lower_memory += m;
      }
    }
  }
  // Two group means are needed to fix a slope; an empty group would also mean a division by zero
  // below.
  if (lower_count == 0 || upper_count == 0) return result;
  const float cl = lower_current / static_cast<float>(lower_count);
  const float cu = upper_current / static_cast<float>(upper_count);
  const float ml = lower_memory / static_cast<float>(lower_count);
  const float mu = upper_memory / static_cast<float>(upper_count);
  // Equal memory means give no slope. The caller then suggests another separation value, which
  // regroups the pairs.
  if (ml == mu) return result;
  result.found = true;
  // With current means of 10 and 30 and memory means of 4 and 14, the scale is (10 - 30) / (4 -
  // 14) = 2.
  result.scale = (cl - cu) / (ml - mu);
  // With a scale of 1 no value o satisfies current - o = memory - o for
  // both groups; the offset is left undefined rather than divided by zero.
  if (result.scale == 1.0f) {
    result.offset_defined = false;
    return result;
  }
  // Solves cu - o = scale * (mu - o) for o. With the means above, (30 - 2 * 14) / (1 - 2) = -2,
  // and the lower group agrees: 10 + 2 = 2 * (4 + 2).
  result.offset = (cu - result.scale * mu) / (1.0f - result.scale);
  return result;
}

}  // namespace talvo

using namespace talvo;

namespace {

// Only the lower bound varies between the calls; the upper bound stays within the range of a
// float.
void ask_limit(std::string_view prompt, std::string_view help, float lower, float& value, int32_t& status) {
  IO_INPR(true, lower, 1.7e38f, true, prompt, 1, {std::string(help)}, 1, {"Enter real number"}, value, status);
}

}  // namespace

void TVO_OFFSET(const IMAGE_RECORD& current, const IMAGE_RECORD& memory, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_OFFSET V0.6 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(current, &memory, position, status)) return;

  imageops_values& v = imageops_state();
  IO_INPL(false, false, true, true, "SCALING KNOWN", 1,
          {"\"YES\" if the scaling between the two images is known"}, 1, {"Enter \"YES\" or \"NO\""},
          v.offset_scale_known, status);
  if (status != STATUS_GOOD) return;
  if (v.offset_scale_known) {
    IO_INPR(false, 0.0f, 0.0f, true, "SCALE FACTOR", 1, {"Enter scale factor (current data divided by memory)"}, 1,
            {"Enter real number"}, v.offset_scale, status);
  } else {
    IO_INPR(false, 0.0f, 0.0f, true, "SEPARATION LIMIT VALUE", 1,
            {"Value below which lower mean is defined, above upper mean"}, 1, {"Enter real number"},
            v.offset_separation, status);
  }
  if (status != STATUS_GOOD) return;
  // Each lower limit is asked before its saturation value because it becomes the smallest
  // saturation value accepted, so a range cannot be entered upside down.
  ask_limit("FIRST LOWER LIMIT", "Value below which values are not reliable for first image", 0.0f,
            v.offset_first_lower, status);
  if (status != STATUS_GOOD) return;
  ask_limit("FIRST SATURATION VALUE", "Value above which values are not reliable for first image",
            v.offset_first_lower, v.offset_first_saturation, status);
  if (status != STATUS_GOOD) return;
  ask_limit("SECOND LOWER LIMIT", "Value below which values are not reliable for second image", 0.0f,
            v.offset_second_lower, status);
  if (status != STATUS_GOOD) return;
  ask_limit("SECOND SATURATION VALUE", "Value above which values are not reliable for second image",
            v.offset_second_lower, v.offset_second_saturation, status);
  if (status != STATUS_GOOD) return;

  offset_scale_result result;
  if (v.offset_scale_known) {
    result = offset_for_known_scale(current, memory, v.offset_scale, v.offset_first_lower,
                                    v.offset_first_saturation, v.offset_second_lower, v.offset_second_saturation);
    if (!result.found) {
      IO_WRITE("WARNING: Range contains no values", status);
      return;
    }
  } else {
    // Of the four limits only the second saturation value matters on this route; the separation
    // value does the grouping.
    result = scale_and_offset(current, memory, v.offset_separation, v.offset_second_saturation);
    if (!result.found) {
      IO_WRITE("WARNING: Not possible, try different separation value", status);
      return;
    }
    // Kept so that the derived scale is what the known-scale question starts from next time.
    v.offset_scale = result.scale;
  }
  IO_WRITE("INFO: Scaling factor = " + format_g(result.scale, 14, 5), status);
  if (result.offset_defined)
    IO_WRITE("INFO: Offset = " + format_g(result.offset, 14, 5), status);
  else
    IO_WRITE("WARNING: The offset is undefined for a scaling factor of 1", status);
}
