// The detector correction step of the graphical interfaces: after the user
// has chosen the corrections, the current data are corrected in a fixed
// order: dark current subtracted, divided by the flat field, scaled, and
// last corrected for spatial distortion from a spline file.
#pragma once

#include <cstdint>

#include "distortion/distortion_types.h"
#include "records/input_options.h"

namespace talvo {

// The correction settings kept in the internal database between calls and
// runs; an entry that is not there leaves its setting as it was.
void fetch_correction_settings(CORRECTION_SETTINGS& settings, int32_t& status);
void store_correction_settings(const CORRECTION_SETTINGS& settings, int32_t& status);

}  // namespace talvo

// Works on the current and memory records through the record pointers. The
// settings are kept between calls and in the internal database. After a
// spatial distortion correction the corrected image is the current data and
// the image as it stood before it is in the memory; without one the memory
// holds the last correction image read. A zero flat-field element gives
// -1.7014117e38 there and status 21003, and no later step runs.
void TVO_GUI_CORRECTION(const talvo::INPUT_OPTIONS_BLOCK& input_options, int32_t& status);
