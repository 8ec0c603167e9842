// Plane geometry on single-precision points: lines through two points held
// as slope and intercept (y = m x + c; a vertical line has the slope
// +-1.7e38 and its x value as intercept), sides, gradients, turns, circles.
// Degenerate input is reported through result codes; the status stays good.
// The intersection of two lines and the foot of a perpendicular are the
// array library's MA_INTERSECT and MA_PERINTERSECT.
#pragma once

#include <cstdint>

// The line through two points. Coincident points: not defined, slope and
// intercept 1.7e38. Vertical: slope +1.7e38 when the second point lies
// above the first, else -1.7e38.
void MA_SLOPE(float x1, float y1, float x2, float y2, bool& defined, float& slope, float& intercept,
              int32_t& status);

// Side of the point relative to the line directed from the first to the
// second point: -1 left, +1 right, 0 on it (within 1e-6 in y), -999 when
// the line's two points coincide.
void MA_POINTVECTOR(float x1, float y1, float x2, float y2, float px, float py, int32_t& side, int32_t& status);

// Gradient of the chord between two points; +-1.7e38 for a vertical chord,
// 0.0 for coincident points.
float MA_LINEGRADIENT(float x1, float y1, float x2, float y2);

// Gradient of the tangent at the middle of three points, taken as the chord
// from the first point to the point at the same distance from the middle
// point towards the third.
float MA_TANGENTGRADIENT(float x1, float y1, float x2, float y2, float x3, float y3);

// Turn at the middle point: -1 anticlockwise, +1 clockwise, 0 straight on
// or straight back. The second flag is 1 when a direction is degenerate in
// the straight case, else 0.
void MA_CLOCKWISE(float x1, float y1, float x2, float y2, float x3, float y3, int32_t& second_flag, int32_t& turn,
                  int32_t& status);

// Intersections of the line y = m x + c with the circle of radius r about
// the origin: number 0, 1 or 2; with two, x1 < x2. Only the points found
// are written.
void MA_LINECIRCLE(float m, float c, float r, int32_t& number, float& x1, float& y1, float& x2, float& y2,
                   int32_t& status);

// Angle between two vectors (0 to pi): code 0; code 1 when the first vector
// is shorter than 1e-36, 2 when the second is (angle unchanged).
void MA_CAL_ANGVECTORS(float vx1, float vy1, float vx2, float vy2, int32_t& code, float& angle, int32_t& status);

// Centre and radius of the circle through three points: code 0; 1 when two
// points coincide, 2 when the points lie on one line (outputs unchanged).
void MA_CAL_CIRCENTRE(float x1, float y1, float x2, float y2, float x3, float y3, int32_t& code, float& xc,
                      float& yc, float& radius, int32_t& status);
