// The read-out of a click on the data beside the menu boxes: the pixel, its
// value and the d-spacing in a small box at the top left of the page.
#pragma once

#include <cstdint>
#include <optional>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

namespace talvo {

// Shows the read-out of the click x, y (world coordinates of the last graph
// or image) when it lies on the drawn data; elsewhere nothing is drawn.
void show_click_readout(const IMAGE_RECORD& data, float x, float y, const EXPERIMENT_RECORD& experiment,
                        int32_t& status);

// The d-spacing in Angstroms of a click on an image (kinds 1 and 2) for a
// clicked fractional pixel position and the column's X axis value, when the
// beam centre and the distance are defined; none when the kind gives none
// or the angle is zero (the beam centre itself).
std::optional<float> image_click_d_spacing(const IMAGE_RECORD& data, const EXPERIMENT_RECORD& experiment,
                                           float pixel_x, float pixel_y, float column_axis_value);

}  // namespace talvo
