// The "CAKE" menu: the polar region about the beam centre given by clicks
// on the image, its outline drawn over the image, and the cake transform
// that makes it the current data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// The menu loop on the current data (record pointers). The first entry of
// a run asks for the whole region; the region is kept for the run and in
// the keys CAKE_START_AZIMUTH, CAKE_END_AZIMUTH, CAKE_INNER_LIMIT and
// CAKE_OUTER_LIMIT. The Lorentz type is the calling interface's.
void TVO_CAKE(bool graphical, int32_t& lorentz_type, int32_t& status);

// The whole region in one sequence: the beam centre, both azimuths and both
// limits (radians, metres), the limits again until the outer one exceeds
// the inner one. A user escape returns at once with the values given so far.
void TVO_INP_CAKE(talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment, float& start_azimuth,
                  float& end_azimuth, float& inner_limit, float& outer_limit, int32_t& status);

// The menu's help text: in a message box in the fixed-width font when
// graphical, paged on the console otherwise.
void TVO_CAKE_WELCOME_TEXT(bool graphical, int32_t& status);

namespace talvo {
const std::vector<std::string>& cake_menu_items();
const std::vector<std::string>& cake_menu_help();
const std::vector<std::string>& cake_welcome_text();
}  // namespace talvo
