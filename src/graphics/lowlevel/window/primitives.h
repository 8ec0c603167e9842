// Drawing primitives of the graphics window: transformation and clipping,
// polylines, markers, filled polygons and text, in world coordinates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

void PG_X11_TRANSFORM(float wx1, float wy1, float wx2, float wy2, float vx1, float vy1, float vx2,
                      float vy2, int32_t& code);
void PG_X11_CLIP(bool on, float x1, float y1, float x2, float y2, int32_t& code);
// Code 2 with fewer than 2 points.
void PG_X11_PL(int32_t n, const float* x, const float* y, int32_t& code);
// n lines of two points each, line i from point 2i to point 2i + 1: as
// many calls of PG_X11_PL with two points, in one.
void PG_X11_PL_PIECES(int32_t n, const float* x, const float* y, int32_t& code);
// The line pieces that follow are kept as the call that draws them again
// (holding `bytes`), until a call with none.
void PG_X11_PIECES_MADE_BY(std::function<void()> again, std::size_t bytes);
// Code 2 with no points.
void PG_X11_PM(int32_t n, const float* x, const float* y, int32_t& code);
// Code 1 with more than 200 points, 2 with fewer than 2.
void PG_X11_FA(int32_t n, const float* x, const float* y, int32_t& code);
// Draws the text without its trailing blanks (at most 512 characters).
void PG_X11_TEXT(float x, float y, std::string_view text, int32_t& status);
// Internal: draws one text at a world position.
void PG_X11_DRAWTEXT(float x, float y, int32_t& code, std::string_view text);
// Width of the first n characters of the text in page units.
void PG_X11_INQ_TEXTWIDTH(int32_t n, float& width, std::string_view text);
// The width and cell height in page units of the text at that page height,
// as the window draws it at its present size.
void PG_X11_INQ_TEXTROOM(float page_height, std::string_view text, float& width, float& cell);

namespace talvo {

// World to pixel for lines, markers and polygons (cut to 16 bits).
int16_t x11_line_px(float x);
int16_t x11_line_py(float y);
// World to pixel for text, clip rectangles and cell images.
int32_t x11_text_px(float x);
int32_t x11_text_py(float y);

// Sets the surface's clip from the one kept in page units, at the current
// size.
void x11_apply_clip();

}  // namespace talvo
