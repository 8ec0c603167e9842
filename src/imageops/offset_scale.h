// The scale factor and offset that relate the current data to the memory
// over the current region of interest. Neither image is changed.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

namespace talvo {

// The result of comparing two images: found is false when no pair of
// elements could be used (message holds the warning to show).
struct offset_scale_result {
  bool found = false;
  float scale = 0.0f;
  float offset = 0.0f;
  bool offset_defined = true;  // false for a scale of exactly 1
};

// Offset alone for a known scale s: the mean of s * current - memory over
// the pairs inside both reliable ranges (bounds inclusive).
offset_scale_result offset_for_known_scale(const IMAGE_RECORD& current, const IMAGE_RECORD& memory, float scale,
                                           float first_lower, float first_saturation, float second_lower,
                                           float second_saturation);

// Scale and offset from the means of two groups of pairs, split at the
// separation value of the current element; pairs whose memory element is at
// or above the second saturation value take no part. A scale of exactly 1
// leaves no fixed point, so the offset is then undefined.
offset_scale_result scale_and_offset(const IMAGE_RECORD& current, const IMAGE_RECORD& memory, float separation,
                                     float second_saturation);

}  // namespace talvo

// Asks on the console and writes the scale and the offset.
void TVO_OFFSET(const talvo::IMAGE_RECORD& current, const talvo::IMAGE_RECORD& memory, int32_t& status);
