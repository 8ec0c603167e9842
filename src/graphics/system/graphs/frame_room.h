// Room on the page for the texts around a graph's frame: the numbers of the
// left and bottom axes, their power-of-ten labels and the axis labels. The
// frame is moved in from the graph page position where they would reach
// beyond the page, as the active workstations draw them at their present
// size.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/attributes/enumeration_style.h"
#include "graphics/system/graphs/axis_ticks.h"

namespace talvo {

// Texts nearer the page's edge than this (page units) count as beyond it.
inline constexpr float GS_PAGE_EDGE_ROOM = 0.005f;

// A number of an axis and where it is written (data units of the axis).
struct GS_AXIS_TEXT {
  std::string text;
  float at = 0.0f;
};

// The numbers an axis over lo to hi writes: on a linear axis those of its
// large ticks (start, interval, number), with the power-of-ten label in
// `factor` when they take one; on a logarithmic axis (lo, hi in decades)
// those of the positions it numbers.
std::vector<GS_AXIS_TEXT> gs_axis_texts(bool linear, const GS_ENUM_STYLE& style, float lo, float hi,
                                        const GS_TICKS& ticks, std::string& factor, int32_t& status);

// The part of the page that texts may take: the page itself, less the menu
// strip where it runs along the page's right side or its foot and `page`
// lies clear of it.
GS_REGION gs_menu_strip_edges(const GS_REGION& page, float x_extent, float y_extent, int32_t& status);

// How far the numbers and labels of a frame over `page` reach beyond its
// left, right, lower and upper side (page units), as gs_frame_room counts
// them.
struct GS_FRAME_REACH {
  float left = 0.0f;
  float right = 0.0f;
  float below = 0.0f;
  float above = 0.0f;
};
GS_FRAME_REACH gs_frame_reach(const GS_REGION& page, const GS_REGION& data, std::string_view x_label,
                              std::string_view y_label, int32_t& status, bool far_numbers = true);

// The page rectangle for a frame over the data region (data units of the
// axes; decades on a logarithmic axis) that keeps the numbers and labels of
// its axes on the page and clear of the menu strip: `page` itself where they fit, else `page` with its
// sides moved in by what they need (never to less than a quarter of its
// width or height). The large ticks of a direction are settled as the frame
// settles them. Labels that are blank are not drawn and need no room. With
// far_numbers the right and top axes are numbered too where the axes style
// asks for it; a frame drawn without them passes false.
GS_REGION gs_frame_room(const GS_REGION& page, const GS_REGION& data, std::string_view x_label,
                        std::string_view y_label, int32_t& status, bool far_numbers = true);

// `room` where it keeps at least `share` of the width and of the height of
// `page`, else in that direction the sides of `page`.
GS_REGION gs_unsqueezed(const GS_REGION& room, const GS_REGION& page, float share);

}  // namespace talvo
