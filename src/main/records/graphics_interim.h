// Stand-in for the routine of the graphics system that rebuilds and loads
// the image colour table after the start-up settings changed its style. It
// warns that it is not available in this version.
#pragma once

#include <cstdint>

namespace talvo::interim {

void GS_COLOURS(int32_t& status);

}  // namespace talvo::interim
