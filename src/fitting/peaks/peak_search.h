// The two-dimensional peak search: finds the spots of a single-crystal image
// inside the region of interest, integrates each against its local
// background and appends them to a peak list.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "fitting/peaks/peak_types.h"

// Appends the peaks found in the data's region to peaks[number .. maximum),
// raising number and the saturated and bad counts (the caller sets both to 0).
// list_full is set when a further peak found no room; the search then ends
// at once and no d-spacing is computed. Otherwise every record of the list
// gets its d-spacing from its refined position, or -1.0 when the beam
// centre, distance or wavelength is not defined.
void TVO_PEAKSEARCH2(const talvo::EXPERIMENT_RECORD& experiment, const talvo::TVO_PEAK_SEARCH_CONTROL& control,
                     const talvo::IMAGE_RECORD& data, int32_t maximum, int32_t& number, bool& list_full,
                     int32_t& saturated, int32_t& bad, talvo::TVO_PEAK_RECORD* peaks, int32_t& status);

// Integrates the peak at the record's pixel position over a box of
// minimum spacing / 2 pixels each side: flagged pixels are the peak, the
// other unmasked pixels the background. Writes intensity, sigma and the
// centroid X and Y, or adds 10 to the status (position unchanged) when the
// peak has no positive weight above the background. The flag array has
// flags_x x flags_y elements, x fastest.
void TVO_PEAKINTEGRATE2(const talvo::IMAGE_RECORD& data, float gain, const talvo::TVO_PEAK_SEARCH_CONTROL& control,
                        int32_t flags_x, int32_t flags_y, const uint8_t* flags, talvo::TVO_PEAK_RECORD& peak,
                        int32_t& status);
