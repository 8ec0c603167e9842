// The menu rows that the powder, SAXS and KR19 interfaces share beyond the
// kit's: the beam centre, the calibrant refinement and the cake, and the
// view of a new scan.
#pragma once

#include <cstdint>

#include "imageops/kit/kit_rows.h"

namespace talvo {

// "BEAM CENTRE": the choice of beam-centre methods on the current data.
kit_row beam_centre_row();

// "CALIBRANT": refinement of the geometry from a powder calibrant; after a
// refusal for want of data the display is drawn again when asked.
kit_row calibrant_row(bool display_when_refused);

// "CAKE": the cake integration with the interface's Lorentz correction.
kit_row cake_row(int32_t& lorentz_type);

// After a new scan: all of it shown, and curve 1 drawn when it would be
// invisible.
void show_scan(int32_t& status);

}  // namespace talvo
