// A click off the menu boxes of an image interface: on the colour bar it
// starts the intensity scaling with a range selection, on the data it shows
// the read-out.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// x, y: the click in the world coordinates of the last graph or image. On
// return redraw_data is false and redraw_menu is true only when the
// intensity-scaling menu was opened over the caller's menu.
void TVO_CLICK(const talvo::IMAGE_RECORD& data, float x, float y, const talvo::EXPERIMENT_RECORD& experiment,
               bool& redraw_data, bool& redraw_menu, int32_t& status);
