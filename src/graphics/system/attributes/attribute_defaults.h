// The defaults of the attribute store that do not depend on the window.
#pragma once

#include <cstdint>

// Every graph, curve, data-region, image and three-dimensional attribute to
// its default, through the setters and default routines of each group.
void GS_DEF_ATTRIBUTES(int32_t& status);
