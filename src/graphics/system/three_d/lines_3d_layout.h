// The place of the three-dimensional line plot on the page: the frame of its
// front row with the numbers and labels of its axes, and the slanted row
// axis from the frame's lower right corner to the plot's right side with its
// numbers and label, all on the page and clear of the menu strip.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/three_d/lines_3d_ticks.h"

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
// x_start..x_right, z_min..z_max + rise fills) and of the front row's frame;
// the large ticks of the frame's x and intensity axes, where they are
// automatic (spaced), evenly spaced wide enough apart for their numbers; how
// far left the power-of-ten label of the intensity numbers is moved to stand
// clear of the rows (then the numbers reach that far left of the frame);
// the texts under the frame that the row axis' numbers keep clear of.
struct GS_LINES_3D_PLACE {
  GS_REGION view;
  GS_REGION frame;
  bool x_spaced = false;
  GS_TICKS x_ticks;
  bool z_spaced = false;
  GS_TICKS z_ticks;
  float z_factor_shift = 0.0f;
  float z_numbers_reach = 0.0f;
  std::vector<GS_REGION> under_frame;
};

// The value of one intensity unit of a plot of zmin to zmax whose rows rise
// by half the range above the front row: 1 where the plot and the page
// round it, the plot's height again on each side, stay within single
// precision in values (pg_hold_page_range), else the power of ten of the
// larger limit's magnitude, so that the plot drawn in those units keeps
// its whole range.
double gs_lines_3d_unit(float zmin, float zmax);

// The plot in the graph page position `page`, moved in from its sides where
// the texts around it would reach beyond the page or into the menu strip
// (never to less than half its width or height).
GS_LINES_3D_PLACE gs_lines_3d_place(const GS_REGION& page, const GS_LINES_3D_SPAN& span, std::string_view x_label,
                                    std::string_view z_label, std::string_view rows_label, int32_t& status);

}  // namespace talvo
