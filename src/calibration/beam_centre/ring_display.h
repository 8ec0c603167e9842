// Drawing of rings and ring coordinates over the displayed image while a
// geometry is refined, and the shift of calibrant d-spacings that makes
// predicted rings fall where parallax in a thick detector places them.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"

// The ellipse of centre (x_centre, y_centre), radius1 along the axis at
// angle (radians from +X) and radius2 across it, all lengths in metres,
// drawn in pixel units in the colour index given.
void TVO_ELLIPSE(float x_pixel_size, float y_pixel_size, float x_centre, float y_centre, float radius1,
                 float radius2, float angle, int32_t colour, int32_t& status);

// Marks coordinates 1 .. counts[r] of rings r = 1 .. ring_count; the arrays
// hold max_coordinates entries per ring, ring by ring, in metres.
void TVO_TILTDISPLAY(float x_pixel_size, float y_pixel_size, int32_t max_coordinates, int32_t max_rings,
                     int32_t ring_count, const int32_t* counts, const float* x, const float* y, int32_t& status);

// Replaces each of the first num_dspacings d-spacings (metres) by the one
// whose ring parallax moves to where that d-spacing's ring would be without
// it. A d-spacing that gives no scattering angle at the record's
// wavelength is left as it is.
void TVO_PARALLAX_DSPACINGS(const talvo::EXPERIMENT_RECORD& experiment, int32_t max_dspacings,
                            int32_t num_dspacings, float* dspacings, int32_t& status);
