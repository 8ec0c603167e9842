// The banner page: the slogan and the program's name in large stroke
// letters on a coloured panel, frames, two triangles, a note about the text
// window and the version, drawn over the whole page.
#pragma once

#include <cstdint>
#include <string_view>

// Draws on the active workstations in page coordinates and records the whole
// page as the data region and page rectangle of the last graphics.
void TVO_DRAW_BANNER(std::string_view version, int32_t& status);
