// The pixel columns inside a triangle with integer pixel vertices, row by
// row: the first and last column of each row it covers.
#pragma once

#include <cstdint>

// The three vertices in ascending order of y; vertices on one row keep the
// order in which they were given. The status is neither tested nor changed.
void PG_RAS_SORT3Y(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t& xa,
                   int32_t& ya, int32_t& xb, int32_t& yb, int32_t& xc, int32_t& yc, int32_t& status);

// For vertices sorted by y, entries 1 to yc - ya + 1 (element 0 onwards) of
// the two arrays receive the smallest and the largest column of the
// triangle's edges on rows ya to yc. A triangle of max_rows or more rows
// (yc - ya + 1 >= max_rows) gives status 37 and leaves the arrays as they
// were.
void PG_RAS_TRIXLIMITS(int32_t xa, int32_t ya, int32_t xb, int32_t yb, int32_t xc, int32_t yc, int32_t max_rows,
                       int32_t* left_limits, int32_t* right_limits, int32_t& status);

// One edge walked pixel by pixel into the limits of its rows (row y in
// element y - y_origin): the smallest column of the edge's pixels on a row
// when left is set, the largest otherwise. Rows outside 0..max_rows - 1 are
// not written.
void PG_RAS_EDGESCAN(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool left, int32_t y_origin, int32_t max_rows,
                     int32_t* limits);
