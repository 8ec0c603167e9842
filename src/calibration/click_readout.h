// The read-out of a click off a menu: what the data and the geometry say
// about the clicked position. The display routines that give it are not
// part of this version; the menus call this stand-in.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// redraw_data and redraw_menu are set when the display must be redrawn.
void TVO_CLICK(const talvo::IMAGE_RECORD& data, const talvo::EXPERIMENT_RECORD& experiment, float x, float y,
               bool& redraw_data, bool& redraw_menu, int32_t& status);
