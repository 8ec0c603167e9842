// The definition of the mapped volume: a stack of equally spaced parallel
// sections given in Miller indices, either aligned with h, k and l by their
// limits or by three corners of the first section and the step between
// sections.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "series/rmap/rmap_state.h"

// Asks for the volume (the corners, step and number of sections start from
// their database keys, else from the map state), turns it with the UB
// matrix of the experiment into the section geometry of the map state,
// stores the keys and asks for the thickness of a section, in section
// spacings. Collinear corners give a warning and the form again. A
// cancelled question or form gives the user escape; forms already accepted
// in the same pass keep their values in the state, and nothing else
// changes. Geometry that gives no voxel size leaves a volume of no voxels.
void TVO_RMAP_ORIENTATION(talvo::TVO_RMAP_STATE& map, const talvo::EXPERIMENT_RECORD& experiment, int32_t& status);
