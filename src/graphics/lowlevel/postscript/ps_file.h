// The PostScript file: its prolog and page set-up, the world-to-device
// transformation, the page end, clearing and clipping.
#pragma once

#include <cstdint>

void PG_PS_OPEN(int32_t unit, int32_t page_area, int32_t orientation, bool colour, int32_t& status);
void PG_PS_TRANSFORM(float wx_min, float wy_min, float wx_max, float wy_max, float vx_min, float vy_min,
                     float vx_max, float vy_max, int32_t& status);
void PG_PS_UPDATE(int32_t& status);
void PG_PS_CLEAR(int32_t& status);
void PG_PS_CLIP(bool clip, float x_min, float y_min, float x_max, float y_max, int32_t& status);

namespace talvo {

// The scale factor of the first page from the graphics window's page extent.
float ps_scale_factor(float x_extent, float y_extent);

}  // namespace talvo
