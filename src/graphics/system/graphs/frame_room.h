// Room on the page for the texts around a graph's frame: the numbers of the
// left and bottom axes, their power-of-ten labels and the axis labels. The
// frame is moved in from the graph page position where they would reach
// beyond the page, as the active workstations draw them at their largest.
#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/system/attributes/attribute_store.h"

namespace talvo {

// Texts nearer the page's edge than this (page units) count as beyond it.
inline constexpr float GS_PAGE_EDGE_ROOM = 0.005f;

// The page rectangle for a frame over the data region (data units of the
// axes; decades on a logarithmic axis) that keeps the numbers and labels of
// its axes on the page: `page` itself where they fit, else `page` with its
// sides moved in by what they need (never to less than a quarter of its
// width or height). The large ticks of a direction are settled as the frame
// settles them. Labels that are blank are not drawn and need no room.
GS_REGION gs_frame_room(const GS_REGION& page, const GS_REGION& data, std::string_view x_label,
                        std::string_view y_label, int32_t& status);

}  // namespace talvo
