// The beam-centre menu: the beam centre of the experiment record by one of
// eight methods (a fitted direct-beam mark, averaged symmetric pairs, a
// circle or ellipse through clicked ring points, one click, the symmetry
// of a projection, typed values, or no change), in a menu of the graphics
// window or typed at the keyboard.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

namespace talvo {
// Method codes of the beam-centre menu.
inline constexpr int32_t BEAM_GAUSSIAN_FAILED = -1;
inline constexpr int32_t BEAM_NO_CHANGE = 0;
inline constexpr int32_t BEAM_KEYBOARD = 1;
inline constexpr int32_t BEAM_GRAPHICAL = 2;
inline constexpr int32_t BEAM_AVERAGED = 3;
inline constexpr int32_t BEAM_CIRCLE = 4;
inline constexpr int32_t BEAM_ELLIPSE = 5;
inline constexpr int32_t BEAM_GAUSSIAN = 6;
inline constexpr int32_t BEAM_PROJECTION = 7;
}  // namespace talvo

// Runs the menu until a method ends it. The circle method writes radius1
// and radial_error, the ellipse method radius1, radius2, angle and
// radial_error (metres and radians); the others leave them as they were.
void TVO_BEAMCENTRE(bool graphical, talvo::IMAGE_RECORD& data, bool full_info, int32_t& method,
                    talvo::EXPERIMENT_RECORD& experiment, float& radius1, float& radius2, float& angle,
                    float& radial_error, int32_t& status);

// The welcome text of the menu in a message box in the fixed-width font.
void TVO_BEAMCENTRE_WELCOME_TEXT(int32_t& status);
