// Intersection of two lines, each given by two points, and the foot of the
// perpendicular from a point onto a line.
#pragma once

#include <cstdint>

// code 0: (x, y) is the intersection; 1 the lines coincide; 2 they are
// parallel; -1 a line's two points are equal. x and y are written only with
// code 0.
void MA_INTERSECT(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, int32_t& code,
                  float& x, float& y, int32_t& status);
// (fx, fy) = foot of the perpendicular from (px, py) onto the line through
// (x1, y1) and (x2, y2); equal line points leave them unchanged.
void MA_PERINTERSECT(float x1, float y1, float x2, float y2, float px, float py, float& fx, float& fy,
                     int32_t& status);
