// The graphics window: opening, closing, re-creation after a resize, the
// title and the size inquiries. Results are the driver's small codes: 0 for
// success, a non-zero code the layer above turns into its own status.
#pragma once

#include <cstdint>
#include <string_view>

// Creates and shows the window with a drawing area of width x height pixels
// at (x, y); format 0 free, 1 portrait, 2 landscape. The two colour counts
// are not used. Code 0, or 1 when no window can be made (no display).
void PG_X11_OPEN(int32_t format, int32_t lower_colours, int32_t upper_colours, int32_t x,
                 int32_t y, int32_t width, int32_t height, int32_t& code);
void PG_X11_CLOSE();
// Shows the window in its size and place and the whole picture in it.
void PG_X11_UPDATE();
// Forgets any drawn crosshair and rubber band; code 0.
void PG_X11_CLEAR(int32_t& code);
void PG_X11_SET_UPDATE(int32_t& code);
// Code 0, or -1 when the title cannot be set.
void PG_X11_TITLE(int32_t& code, std::string_view title);
void PG_X11_INQ_SIZE(int32_t& width, int32_t& height, int32_t& code);
void PG_X11_INQ_CLIENTSIZE(int32_t& found, int32_t& width, int32_t& height);
void PG_X11_INQ_WINDOWRECT(int32_t& found, int32_t& left, int32_t& top, int32_t& right,
                           int32_t& bottom);

// Internal: the window's drawing area has become w x h (a repaint found it
// changed); portrait and landscape windows are re-created in proportion.
void PG_X11_RESIZE(int32_t w, int32_t h);
namespace talvo {
// Draws the page shown afresh for the window's present size; false when it
// drew nothing (or failed), so that the page record is drawn again instead.
using x11_page_painter = bool (*)();
// Sets the painter (nullptr: none), which the layers above set while the
// page shown is one they can draw again without asking anything.
void x11_set_page_painter(x11_page_painter painter);
// Internal: the page shown drawn for the window's new size, where no one
// else draws it: afresh by the painter, or else again from the page record.
void x11_draw_page_resized();
// Internal: the window became w x h while the program waited for something
// else (a typed line, a pause): resized as above, and the page drawn again.
void x11_resized_while_waiting(int32_t w, int32_t h);
}  // namespace talvo
// Internal: the drawing objects of a new surface.
void PG_X11_CREATE_OBJECTS(bool recreated);
