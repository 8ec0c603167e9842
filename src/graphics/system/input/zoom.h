// Zooming into images and graphs and back out: two clicked corners give a
// new displayed data region of a graph; the region of interest of an image
// is widened step by step or reset to the whole image.
#pragma once

#include <cstdint>

#include "dialogue/records.h"
#include "graphics/system/attributes/attribute_store.h"

// Two clicks on opposite corners become the requested displayed data
// region, with its automatic flags off. A bad status from the clicks (an
// escape typed under a macro) leaves the region and its flags as they were.
void GS_INP_XYREGION(int32_t& status);
// Widens the region of interest by half its size on each side (at least 50
// pixels), within the defined size. A single row or column is widened so
// only when the automatic flags of the displayed data region are on;
// otherwise those flags are switched on. A bad record gives 110000 plus
// its check number (1, 2, 5, 6) and changes nothing.
void GS_INP_UNZOOM(talvo::IMAGE_RECORD& image, int32_t& status);
// The region of interest becomes the whole defined size (a single row or
// column: along its length, after the automatic flags are switched on
// when some were off). A bad record gives 110000 plus its check number.
void GS_IMAGE_FULL(talvo::IMAGE_RECORD& image, int32_t& status);

namespace talvo {

// The zoomed region of two clicked corners: ordered limits, a degenerate
// range widened by 1 % each side (or to -0.01..0.01 at 0), and logarithmic
// axes (linear false) turned back into data values.
GS_REGION gs_cal_zoom_region(float x1, float y1, float x2, float y2, bool x_linear, bool y_linear);

// The region of interest widened by half its size on each side, at least
// by 50 pixels, within 1..size.
REGION_RECORD gs_cal_unzoom(const REGION_RECORD& roi, const DIM_RECORD& size);

}  // namespace talvo
