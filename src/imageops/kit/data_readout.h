// The read-out of a click on the data beside the menu boxes: the pixel, its
// value and the d-spacing in a small box at the top left of the page, or the
// range selection of the intensity scaling for a click on the colour bar.
#pragma once

#include <cstdint>
#include <optional>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// x, y: the click in the world coordinates of the last graph or image. On
// return redraw_data is false and redraw_menu is true only when the
// intensity-scaling menu was opened over the caller's menu.
void TVO_CLICK(const talvo::IMAGE_RECORD& data, float x, float y, const talvo::EXPERIMENT_RECORD& experiment,
               bool& redraw_data, bool& redraw_menu, int32_t& status);

namespace talvo {

// The d-spacing in Angstroms of a click on an image (kinds 1 and 2) for a
// clicked fractional pixel position and the column's X axis value, when the
// beam centre and the distance are defined; none when the kind gives none
// or the angle is zero (the beam centre itself).
std::optional<float> image_click_d_spacing(const IMAGE_RECORD& data, const EXPERIMENT_RECORD& experiment,
                                           float pixel_x, float pixel_y, float column_axis_value);

}  // namespace talvo
