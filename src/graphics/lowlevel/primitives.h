// The output primitives: polylines, markers, filled areas and texts in world
// coordinates, handed to every active workstation.
#pragma once

#include <cstdint>
#include <string_view>

void PG_POLYLINE(int32_t n, const float* x, const float* y, int32_t& status);
void PG_POLYMARKER(int32_t n, const float* x, const float* y, int32_t& status);
void PG_FILLAREA(int32_t n, const float* x, const float* y, int32_t& status);
void PG_TEXT(float x, float y, std::string_view text, int32_t& status);
