// The cake transform: the polar region about the beam centre re-binned into
// an image of azimuth rows by radial, 2-theta, q or d-spacing columns, built
// in the memory record with its axis values, title and labels.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// Shows the geometry form and the transform form, then re-bins the region
// into the memory records. The four limits (radians, metres) and the
// Lorentz type come back as the form left them. not_done is -1 when a form
// was cancelled, otherwise the result of the last store into the database
// (0 when it succeeded).
void TVO_CAL_CAKE(const talvo::IMAGE_RECORD& current, talvo::EXPERIMENT_RECORD& experiment, int32_t& lorentz_type,
                  float& start_azimuth, float& end_azimuth, float& inner_limit, float& outer_limit,
                  talvo::IMAGE_RECORD& memory, talvo::EXPERIMENT_RECORD& memory_experiment, int32_t& not_done,
                  int32_t& status);

namespace talvo {
// The number of one-degree azimuth bins between two azimuths (radians) that
// run anticlockwise from start to end: 360 for equal angles, at least 1.
int32_t cake_one_degree_bins(float start_azimuth, float end_azimuth);
}  // namespace talvo
