// Shapes in world coordinates: lines, rectangles, triangles, kites, arrows,
// and full, turned and partial ellipses. A shape is filled first (current
// fill style) and outlined afterwards (current line style).
#pragma once

#include <cstdint>

#include "graphics/system/attributes/attribute_store.h"

void GS_LINE(float x1, float y1, float x2, float y2, int32_t& status);
// x_min not below x_max gives 140013, else y_min not below y_max 140014.
void GS_RECTANGLE(const talvo::GS_REGION& rectangle, bool outline, bool fill, int32_t& status);
void GS_TRIANGLE(float x1, float y1, float x2, float y2, float x3, float y3, bool outline, bool fill,
                 int32_t& status);
// The quadrilateral of the two corners and their reflections through the
// centre.
void GS_KITE(float xc, float yc, float x1, float y1, float x2, float y2, bool outline, bool fill, int32_t& status);
// An arrow from (x2, y2) to its head at (x1, y1); head style 0 open, 1
// filled (else 140017); head length and width in hundredths of the page's
// longer side, so the head keeps its shape whatever the data scale. An
// arrow whose ends coincide has no direction and is not drawn.
void GS_ARROW(float x1, float y1, float x2, float y2, int32_t head_style, float head_length, float head_width,
              int32_t& status);
// Ellipses of n segments: a semi-axis below 0 gives 140021 (x) or 140022
// (y); n outside 2..199 gives 140009.
void GS_ELLIPSE(float xc, float yc, float rx, float ry, bool outline, bool fill, int32_t n, int32_t& status);
// The same ellipse turned by the angle (radians, anticlockwise) about its
// centre.
void GS_RELLIPSE(float xc, float yc, float rx, float ry, float angle, bool outline, bool fill, int32_t n,
                 int32_t& status);
// The arc from the start to the end angle (radians), always anticlockwise;
// filled, the region between the arc and its chord.
void GS_ARCELLIPSE(float xc, float yc, float rx, float ry, float start, float end, bool outline, bool fill,
                   int32_t n, int32_t& status);
