// Mapping a numbered series of diffraction images, taken at stepped crystal
// and detector angles, into the reciprocal-space map.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "records/input_options.h"
#include "series/rmap/rmap_state.h"

// Defines the series (its first member is read into data), asks whether a
// dark-current image is subtracted (read into memory) and whether the
// angles come from the image files (the automatic-input flag of the
// options) or from start angles and steps. Then reads each member and adds
// it to the map with its angles; the running angles advance by their step
// times the series step for every member, read or not. The map and
// normalisation only grow. Data without an array give 110001 or 110002.
void TVO_RMAP_MAPSERIES(talvo::TVO_RMAP_STATE& map, talvo::INPUT_OPTIONS_BLOCK& options, talvo::IMAGE_RECORD& data,
                        talvo::EXPERIMENT_RECORD& experiment, talvo::IMAGE_RECORD& memory,
                        talvo::EXPERIMENT_RECORD& memory_experiment, int32_t& status);
