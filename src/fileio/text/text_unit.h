// The unit on which the text formats open their files.
#pragma once

namespace talvo {

inline constexpr int TEXT_FORMAT_UNIT = 17;

}  // namespace talvo
