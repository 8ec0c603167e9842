// The user's annotations on a graph: arrows and labels, each at a position
// in data coordinates or on the page.
#pragma once

#include <cstdint>

// Every arrow in use, each in its style; an arrow whose head is its tail is
// left out.
void GS_ARROWS(int32_t& status);

// Every annotation label in use, each in its style, written at its angle
// anti-clockwise from the x axis.
void GS_ALABELS(int32_t& status);
