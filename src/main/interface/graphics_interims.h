// Stand-ins for the routines of the graphics system and the image display
// that the start-up and the text pages call and that this version does not
// have yet. Each writes that it is not available in this version.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talvo::interim {


}  // namespace talvo::interim
