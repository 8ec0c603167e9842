// The output primitives: polylines, markers, filled areas and texts in world
// coordinates, handed to every active workstation.
#pragma once

#include <cstdint>
#include <string_view>

void PG_POLYLINE(int32_t n, const float* x, const float* y, int32_t& status);
// n lines of two points each, line i from (x[2i], y[2i]) to (x[2i + 1],
// y[2i + 1]): the same as a polyline of two points for each, in one call.
void PG_LINE_PIECES(int32_t n, const float* x, const float* y, int32_t& status);
void PG_POLYMARKER(int32_t n, const float* x, const float* y, int32_t& status);
void PG_FILLAREA(int32_t n, const float* x, const float* y, int32_t& status);
void PG_TEXT(float x, float y, std::string_view text, int32_t& status);
