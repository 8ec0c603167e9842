// Two read-outs of the display menu on a displayed image: the distance
// between two clicked points, and the values along an arc through three
// clicked points stored in the memory as a one-row data set.
#pragma once

#include <cstdint>
#include <string>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

namespace talvo {

// The millimetre line's number: Gw.d with 14 characters and seven
// significant digits, zero written as 0.000000 in the fixed form.
std::string distance_millimetres_text(float millimetres);

}  // namespace talvo

// Writes the distance in pixels and in millimetres; nothing is stored. A
// cancel returns a good status.
void TVO_DISTANCE(const talvo::IMAGE_RECORD& current, const talvo::EXPERIMENT_RECORD& experiment, int32_t& status);

// The arc from the first point through the second to the third. Three
// points on one line define no circle and are refused with a warning; a
// refused arc leaves the memory as it was.
void TVO_ARCSLICE(const talvo::IMAGE_RECORD& current, const talvo::EXPERIMENT_RECORD& current_experiment,
                  talvo::IMAGE_RECORD& memory, talvo::EXPERIMENT_RECORD& memory_experiment, int32_t& status);
