// The drawing lines of the PostScript file: polylines, markers, filled
// areas and texts.
#pragma once

#include <cstdint>
#include <string_view>

void PG_PS_PL(int32_t n, const float* x, const float* y, int32_t& status);
// n line pieces, piece i from (x[2i], y[2i]) to (x[2i + 1], y[2i + 1]),
// drawn as n polylines of two points are. The pieces of a solid line that
// meet end to start are written as one run of steps, each step from the
// end of the one before: a piece shorter than a device unit adds nothing,
// and pieces that go on in one direction are one step. 130017 with no
// pieces.
void PG_PS_LINE_PIECES(int32_t n, const float* x, const float* y, int32_t& status);
void PG_PS_PM(int32_t n, const float* x, const float* y, int32_t& status);
void PG_PS_FA(int32_t n, const float* x, const float* y, int32_t& status);
void PG_PS_TEXT(float x, float y, std::string_view text, int32_t& status);
