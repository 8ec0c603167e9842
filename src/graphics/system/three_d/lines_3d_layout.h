// The place of the three-dimensional line plot on the page: the frame of its
// front row with the numbers and labels of its axes, and the slanted row
// axis from the frame's lower right corner to the plot's right side with its
// numbers and label, all on the page and clear of the menu strip.
#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/system/attributes/attribute_store.h"

namespace talvo {

// What the plot shows: the front row's frame over x_start..x_end (columns)
// and z_min..z_max (intensities); the rows behind shift the picture to
// x_right and up by `rise`; the row axis numbers rows_start..rows_end.
struct GS_LINES_3D_SPAN {
  float x_start = 0.0f;
  float x_end = 1.0f;
  float x_right = 1.0f;
  float z_min = 0.0f;
  float z_max = 1.0f;
  float rise = 0.0f;
  float rows_start = 0.0f;
  float rows_end = 1.0f;
};

// The page rectangles of the whole plot (`view`, which the data window
// x_start..x_right, z_min..z_max + rise fills) and of the front row's frame.
struct GS_LINES_3D_PLACE {
  GS_REGION view;
  GS_REGION frame;
};

// The plot in the graph page position `page`, moved in from its sides where
// the texts around it would reach beyond the page or into the menu strip
// (never to less than half its width or height).
GS_LINES_3D_PLACE gs_lines_3d_place(const GS_REGION& page, const GS_LINES_3D_SPAN& span, std::string_view x_label,
                                    std::string_view z_label, std::string_view rows_label, int32_t& status);

}  // namespace talvo
