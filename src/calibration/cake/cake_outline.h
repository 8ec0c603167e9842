// The outline of a cake region drawn over the image on display: the two
// radial edges, the inner and outer arcs and a mark at the beam centre.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"

// Draws the outline of the region (radians, metres) about the beam centre of
// the experiment record; with redraw_previous the outline drawn last is
// drawn once more first. A circle of the detector plane is an ellipse in
// pixels when the pixel sizes differ.
void TVO_DRAW_CAKE(bool redraw_previous, const talvo::EXPERIMENT_RECORD& experiment, float start_azimuth,
                   float end_azimuth, float inner_limit, float outer_limit, int32_t& status);

// "DRAW CAKE": the outline of the region held by the keys CAKE_START_AZIMUTH,
// CAKE_END_AZIMUTH, CAKE_INNER_LIMIT and CAKE_OUTER_LIMIT, over whatever
// graphics are shown. A missing key counts as 0.0.
void TVO_DRAW_CAKE_CMD(const talvo::EXPERIMENT_RECORD& experiment, int32_t& status);

namespace talvo {
// True when the end azimuth is one full turn after the start, so that the
// region has a single radial edge.
bool cake_full_turn(float start_azimuth, float end_azimuth);
}  // namespace talvo
