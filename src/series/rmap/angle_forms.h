// The forms of the diffractometer angles: the setting angles of one image,
// and the start angles of an image series with their steps. Angles are
// shown in degrees and kept in radians.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"

// Chi, phi, omega and two-theta of the current image with the vertical
// two-theta and view-from-sample flags. Accepted, the values go into the
// record and its goniometer, two-theta and view groups become defined; a
// cancelled form changes nothing and gives the user escape.
void TVO_RMAP_ANGLES(talvo::EXPERIMENT_RECORD& experiment, int32_t& status);

// The start angles and the steps between images (radians, in and out),
// first taken from their database keys; the two flags of the experiment
// record are asked too. Accepted, the angles are stored under their keys;
// a cancelled form changes nothing and gives the user escape.
void TVO_RMAP_XTALANGLES(talvo::EXPERIMENT_RECORD& experiment, double& start_chi, double& start_phi,
                         double& start_omega, double& start_2theta, double& delta_chi, double& delta_phi,
                         double& delta_omega, double& delta_2theta, int32_t& status);
