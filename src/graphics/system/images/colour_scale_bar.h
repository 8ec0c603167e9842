// The colour scale bar beside an image: every colour of the image colour
// range in order, with a linear or logarithmic intensity axis and the
// image's z label.
#pragma once

#include <cstdint>
#include <string_view>

// Draws the bar for the intensity range z_min..z_max where the colour-table
// style places it, when the style asks for it at all, and records its page
// rectangle as the colour scale bar drawn last. z_min above z_max writes
// "ERROR: z_min, z_max = " with both values and gives 140013. The data
// window, viewport and the drawn data region and graph page position are
// those of the caller again afterwards, also when an axis fails.
void GS_LUTSCALE(float z_min, float z_max, std::string_view label, int32_t& status);

namespace talvo {

// The axis range of the bar for an intensity range: the range the image is
// coloured over (pg_adjust_display_range), so that each colour of the image
// reads its value on the bar.
void gs_lut_axis_range(bool log_z, float z_min, float z_max, float& low, float& high);

// The widest number of the bar for an intensity range, the tallest cell and
// the width of the power-of-ten label when the numbers take one (page
// units), as the numbers of a vertical or a horizontal bar are written.
struct GS_LUT_NUMBERS_ROOM {
  float widest = 0.0f;
  float cell = 0.0f;
  float factor_width = 0.0f;
};
GS_LUT_NUMBERS_ROOM gs_lut_numbers_room(bool vertical, bool log_z, float z_min, float z_max, int32_t& status);

}  // namespace talvo
