// The window format of the graphics system: portrait, landscape or a window
// of free size, and the page extent of the graphics window.
#pragma once

#include <cstdint>

namespace talvo {

inline constexpr int32_t GS_FORMAT_PORTRAIT = 0;
inline constexpr int32_t GS_FORMAT_LANDSCAPE = 1;
inline constexpr int32_t GS_FORMAT_FREE = 4;

// For tests: the stored format back to portrait.
void gs_window_format_reset_for_tests();

}  // namespace talvo

// Stores the format when it is 0 to 4 (else status 140017); the extents are
// accepted and not kept.
void GS_SET_WINDOWFORMAT(int32_t format, float x_extent, float y_extent, int32_t& status);
// The stored format and the page extent of workstation 1 (0.7071 by 1.0
// while the low-level graphics are closed).
void GS_INQ_WINDOWFORMAT(int32_t& format, float& x_extent, float& y_extent, int32_t& status);
// The format back to portrait.
void GS_DEF_WINDOWFORMAT(int32_t& status);
