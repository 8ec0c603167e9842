// The drawing lines of the PostScript file: polylines, markers, filled
// areas and texts.
#pragma once

#include <cstdint>
#include <string_view>

void PG_PS_PL(int32_t n, const float* x, const float* y, int32_t& status);
void PG_PS_PM(int32_t n, const float* x, const float* y, int32_t& status);
void PG_PS_FA(int32_t n, const float* x, const float* y, int32_t& status);
void PG_PS_TEXT(float x, float y, std::string_view text, int32_t& status);
