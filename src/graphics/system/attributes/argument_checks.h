// The argument checks shared by the drawing and interface routines: text
// counts and page or data rectangles, each failing with the graphics
// system's own status and the routine's position text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/system/attributes/attribute_store.h"

namespace talvo {

// A maximum below 1 fails with 140001; a count outside 0..maximum, or more
// than the texts given, with 140005. True when the counts are good.
bool gs_counts_ok(int32_t max_count, int32_t count, const std::vector<std::string>& texts,
                  std::string_view position, int32_t& status);

// x_min not below x_max fails with 140013, else y_min not below y_max with
// 140014, after the dialogue's rectangle check has written its console line.
// True when the rectangle is good.
bool gs_rectangle_ok(const GS_REGION& rectangle, std::string_view position, int32_t& status);

// The length of a text without trailing blanks.
int32_t gs_trimmed_length(std::string_view text);

// The length of the longest of the first count texts without trailing
// blanks.
int32_t gs_longest_text(int32_t count, const std::vector<std::string>& texts);

// True when the point lies inside or on the edge of the rectangle.
bool gs_inside(const GS_REGION& rectangle, float x, float y);

}  // namespace talvo
