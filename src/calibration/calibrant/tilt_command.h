// The tilt refinement: the beam centre, the detector tilt and on request the
// distance from the shape of powder rings whose cone angles are fitted too,
// so that no d-spacings are needed.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// The command: settings in a form (gui) or at the terminal, the rings, the
// fits and, with two solutions, the user's choice, stored in the record.
void TVO_TILTCENTRE(bool gui, talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment, int32_t& status);

// The beam centre (by the beam-centre menu), the first ring's radii and
// axis angle (metres, radians) and the half-width of the search band.
void TVO_INP_ELLIPSE(bool full_info, talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment,
                     bool& cancelled, float& radius1, float& radius2, float& angle, float& half_width,
                     int32_t& status);

// Further rings, one click each: radii[0] is radius1, radii[k] the distance
// of click k from the beam centre (metres); num_rings the clicks plus one.
void TVO_INPRADIA(talvo::IMAGE_RECORD& data, const talvo::EXPERIMENT_RECORD& experiment, bool full_info,
                  float radius1, float radius2, float angle, float half_width, int32_t max_rings,
                  int32_t& num_rings, float* radii, int32_t& status);
