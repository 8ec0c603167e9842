// The output primitives: polylines, markers, filled areas and texts in world
// coordinates, handed to every active workstation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

void PG_POLYLINE(int32_t n, const float* x, const float* y, int32_t& status);
// n lines of two points each, line i from (x[2i], y[2i]) to (x[2i + 1],
// y[2i + 1]): the same as a polyline of two points for each, in one call.
void PG_LINE_PIECES(int32_t n, const float* x, const float* y, int32_t& status);
// Takes line pieces as PG_LINE_PIECES takes them, a batch at a time.
using PG_PIECES_SINK = std::function<void(int32_t n, const float* x, const float* y, int32_t& status)>;
// Makes line pieces and hands them to a sink, until it has made them all or
// the status is bad; the same pieces each time.
using PG_PIECES_MAKER = std::function<void(const PG_PIECES_SINK& sink, int32_t& status)>;
// The pieces a maker makes, drawn as PG_LINE_PIECES draws them. The window
// keeps the maker (which holds `bytes`) in place of its pieces and has it
// make them again when the page is drawn again: a plot of millions of
// pieces is kept as what they are made from.
void PG_MADE_LINE_PIECES(std::shared_ptr<const PG_PIECES_MAKER> maker, std::size_t bytes, int32_t& status);
void PG_POLYMARKER(int32_t n, const float* x, const float* y, int32_t& status);
void PG_FILLAREA(int32_t n, const float* x, const float* y, int32_t& status);
void PG_TEXT(float x, float y, std::string_view text, int32_t& status);
