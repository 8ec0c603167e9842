// The transform of a region of a KR19 polar image into a cake image of
// azimuth rows by radial, 2-theta, q or d-spacing columns, built in the
// memory record with its axis values, title and labels.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// Shows the geometry form (azimuth-pixel variant) and the transform form,
// then re-bins the region of the polar image (rows spread from full_start
// to full_end, radians) into the memory records. The region (radians,
// metres) and the Lorentz type come back as the form left them. not_done
// is -1 when a form was cancelled, otherwise the result of the last store
// into the database (0 when it succeeded). A memory record without arrays
// gives 110001 or 110002.
void TVO_CAL_KR19CAKE(const talvo::IMAGE_RECORD& current, float full_start, float full_end,
                      talvo::EXPERIMENT_RECORD& experiment, int32_t& lorentz_type, float& start_azimuth,
                      float& end_azimuth, float& inner_limit, float& outer_limit, talvo::IMAGE_RECORD& memory,
                      talvo::EXPERIMENT_RECORD& memory_experiment, int32_t& not_done, int32_t& status);
