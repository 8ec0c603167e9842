// The second click of two-click coordinate input: the block of pixels round
// a first click is shown enlarged beside the image, and a click in it gives
// the point to a fraction of a pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/records.h"
#include "graphics/system/attributes/attribute_store.h"

// Appends the refined point of the first click (x, y) in world coordinates
// to X and Y and increments count. The region R is laid out as for the
// coordinate input: the enlargement column down its left side, HELP and
// CANCEL down its right side, the prompt between. A bad region gives
// 140013 or 140014, fewer than 1 info line 140017, count above max (or no
// room for another point) 140005. CANCEL returns the user escape with no
// point appended.
void GS_INP_TWOCLICK(bool spyglass, talvo::IMAGE_RECORD& image, const talvo::GS_REGION& region,
                     const std::string& prompt, int32_t info_lines, const std::vector<std::string>& info, bool join,
                     float x, float y, int32_t max, int32_t target, int32_t& count, std::vector<float>& X,
                     std::vector<float>& Y, int32_t& status);

namespace talvo {

// The first and last pixel of the enlarged block along one axis: 21 pixels
// centred on the pixel, moved inside 1..end, and fewer when end is below
// 21.
void gs_cal_twoclick_block(int32_t pixel, int32_t end, int32_t& first, int32_t& last);

// The layout shared by the coordinate input and its second click: side s
// of the spy-glass square and the widths of the side columns.
struct GS_COORDINATE_LAYOUT {
  float side = 0.0f;
  GS_REGION glass_column{};  // full height, left
  GS_REGION glass_square{};  // bottom of the glass column
  GS_REGION menu_column{};   // full height, right
};
GS_COORDINATE_LAYOUT gs_coordinate_layout(const GS_REGION& region);
// The rectangle r drawn smaller by the stroke of its outline (a line of
// width factor w is w / 1500 of the page wide, and a pixel more for its
// rounding), so that the whole frame of a column or square lies inside the
// region: the menu that the caller draws over the region later covers it.
GS_REGION gs_inside_outline(const GS_REGION& r, float line_width);

}  // namespace talvo
