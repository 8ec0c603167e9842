// The distortion of every found grid hole: the grid's mean spacing and
// rotation in pixels give the detector's pixel sizes, and each hole's ideal
// place on the rectangular lattice through a chosen undistorted hole gives
// its distortion, ideal minus measured position in pixels.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "distortion/grid_table.h"

// Reports the spacings and rotations, stores the pixel sizes in the
// experiment record, asks the ideal pixel sizes, the rotation and the ideal
// hole, and fills the table's distortions (0 for a missing hole). A table
// with no row or no column of two usable end holes is only warned about:
// nothing is then changed.
void TVO_2DDISTORTION(talvo::GRID_PEAK_TABLE& table, float grid_spacing, talvo::EXPERIMENT_RECORD& experiment,
                      int32_t& status);
