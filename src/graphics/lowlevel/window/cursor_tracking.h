// Cursor feedback during the input wait: the crosshair and rubber bands,
// drawn by inverting pixels so that a second drawing restores the picture,
// and the spy-glass, an enlarged view of the image data under the cursor
// with a read-out of the element.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/lowlevel/window/x11_state.h"

// Type 0 none, 1 a line from the anchor to the cursor, 2 the box edges
// through the anchor; the anchor in world coordinates.
void PG_X11_SET_RUBBERBAND(int32_t type, float x, float y);
// Settings of the spy-glass; page = x min, y min, x max, y max of the shown
// image in page coordinates; glass = x1, y1, x2, y2 of the glass area in
// world coordinates. Code 0, or 1 (spy-glass off) when the region does not
// lie inside the array.
void PG_X11_SPYGLASS(int32_t on, int32_t x_dim, int32_t y_dim, int32_t x_start, int32_t y_start,
                     int32_t x_end, int32_t y_end, const float* data, const float page[4],
                     const float glass[4], int32_t columns, int32_t rows, int32_t& code);
// Internal: draws the spy-glass and its read-out for the cursor at (cx, cy).
void PG_X11_TRACK(int32_t cx, int32_t cy);

namespace talvo {

// What the spy-glass shows for a cursor position.
struct SpyglassView {
  int32_t ix = 0, iy = 0;                     // element under the cursor
  int32_t col_lo = 0, col_hi = 0, row_lo = 0, row_hi = 0;  // the block shown
  int32_t col_short = 0, row_short = 0;       // columns and rows cut at the region's edge
  float minimum = 0.0f, top = 0.0f;           // scaling range of the block
  float value = 0.0f;                         // element (ix, iy)
  std::string readout;                        // "X=%5i, Y=%5i, I=%g"
};

// False when the cursor lies outside the image's page rectangle.
bool x11_spyglass_view(const X11Spyglass& glass, int32_t cx, int32_t cy, SpyglassView& view);

// The input wait's cursor feedback.
void x11_tracking_start();                  // anchor pixel for the wait
void x11_tracking_move(int32_t cx, int32_t cy);  // a mouse move
void x11_tracking_end();                    // erases crosshair and band

}  // namespace talvo
