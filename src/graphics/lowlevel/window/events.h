// The input wait of the graphics window: mouse buttons, repaints and
// resizes, and a line typed into the window with its editing keys and
// history; cursor feedback runs while it waits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace talvo {

// Event codes of the input wait.
inline constexpr int32_t PG_EVENT_NONE = -1;
inline constexpr int32_t PG_EVENT_PRESS = 0;
inline constexpr int32_t PG_EVENT_EXPOSE = 1;
inline constexpr int32_t PG_EVENT_RETURN = 2;
inline constexpr int32_t PG_EVENT_TAB = 3;
// The window manager asked the window to close (its close button): the
// wait ends, and the line typed so far is handed back as on Tab.
inline constexpr int32_t PG_EVENT_CLOSE = 4;
inline constexpr int32_t PG_EVENT_LEFT_PRESS = -5;
inline constexpr int32_t PG_EVENT_MIDDLE_PRESS = -4;
inline constexpr int32_t PG_EVENT_RIGHT_PRESS = -3;
inline constexpr int32_t PG_EVENT_LEFT_RELEASE = -8;
inline constexpr int32_t PG_EVENT_MIDDLE_RELEASE = -7;
inline constexpr int32_t PG_EVENT_RIGHT_RELEASE = -6;

}  // namespace talvo

// mode: below 10 blocks, 10 or more polls; below 100 any press is event 0
// and releases are ignored, 100 or more presses and releases come per
// button; above 0 a repaint ends the wait. With text_box the prompt and the
// edited line are shown in the box (world corners). The line starts as the
// first start_length characters of text when start_with_text is set; it is
// handed back into text (blank-filled to text_capacity) on Return, Tab and
// a close, and on a press after a key was typed. x, y: page position of a button event.
void PG_X11_EVENT(int32_t mode, int32_t text_box, std::string_view prompt,
                  int32_t start_with_text, int32_t start_length, float box_x1, float box_y1,
                  float box_x2, float box_y2, int32_t& event, int32_t& error, float& x, float& y,
                  std::string& text, int32_t text_capacity, int32_t& text_length);
