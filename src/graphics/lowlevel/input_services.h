// Services that address one workstation by its id: graphical input, the
// resize poll, the rubber band, updates and the window title; and clearing
// the page of every active workstation.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

void PG_INP_COORDINATE(int32_t id, int32_t mode, int32_t& event, float& x, float& y, int32_t& status);
// text: the start text in, the typed line out; capacity: its declared length.
void PG_INP_EVENT(int32_t id, int32_t mode, int32_t text_box, std::string_view prompt, int32_t start_with_text,
                  float x_min, float y_min, float x_max, float y_max, int32_t& event, int32_t& event_id,
                  std::string& text, int32_t capacity, float& x, float& y, int32_t& status);
void PG_INP_RESIZE(int32_t id, bool& resized, int32_t& status);
void PG_SET_RUBBERBAND(int32_t id, int32_t type, float x, float y, int32_t& status);
void PG_SET_UPDATE(int32_t id, int32_t& status);
void PG_UPDATE(int32_t id, int32_t unused, int32_t& status);
void PG_CLEAR(int32_t& status);
void PG_WINDOW_TITLE(std::string_view title, int32_t& status);

namespace talvo {
// The user closed the graphics window from the window manager while the
// program waited on it: the handler runs, and when it returns the wait goes
// on (a line being typed keeps what was typed). Without a handler the
// program ends at once with "INFO: The graphics window was closed: ending
// the program" and exit code 0.
using PgCloseHandler = void (*)();
void pg_set_close_handler(PgCloseHandler handler);
}  // namespace talvo
