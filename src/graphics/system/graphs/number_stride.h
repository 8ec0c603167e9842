// Which large ticks of a linear axis carry numbers. Where the numbers of all
// of them cannot stand clear of each other, the axis writes the numbers of
// every k-th tick: the numbers written then step by k intervals, k chosen so
// that this step is 1, 2 or 5 times a power of ten and the numbers written
// stand at whole multiples of it, and k the smallest for which they stand
// clear of each other. An end number that must give way is left out rather
// than break the stride. The ticks themselves stay where they are.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace talvo {

// The ticks whose numbers are written: first, first + every, ..., count of
// them, counted from 0 along the axis's ticks.
struct GS_STRIDE {
  int32_t every = 1;
  int32_t first = 0;
  int32_t count = 0;
  int32_t tick(int32_t j) const { return first + j * every; }
};

// How one number of a stride takes its place.
enum class GS_NUMBER_FIT {
  fits,       // written where it stands clear of its neighbours
  gives_way,  // written, but at an end of the stride left out where it would crowd its neighbour
  left_out,   // left out at an end of the stride; within it, no number may be missing, so the stride is not used
  blank,      // nothing to write
};

// What the axis does with a stride: lays out its numbers (texts worked
// for the stride's step, their boxes on the page), tells how the j-th of
// them fits, and whether the j-th and the k-th (j before k) stand apart.
struct GS_STRIDE_LAYOUT {
  std::function<void(const GS_STRIDE&)> lay_out;
  std::function<GS_NUMBER_FIT(int32_t)> fit;
  std::function<bool(int32_t, int32_t)> apart;
};

// The every-th tick of those of an axis at start + i * interval, i = 0 to
// number - 1, whose values are whole multiples of every * interval, or lie
// nearest them.
GS_STRIDE gs_stride(double start, double interval, int32_t number, int32_t every);

// The next stride after `every` whose step (times the interval) is 1, 2 or
// 5 times a power of ten; for an interval that is not such a step itself,
// the next of 1, 2, 5, 10, ... ticks.
int32_t gs_next_stride(double interval, int32_t every);

// The stride of an axis's numbers and which of its numbers are written
// (indices into the stride, in order): every tick's number where they all
// stand clear, else the first stride that writes its numbers clear of each
// other. Where no two numbers can stand clear, one is written. The layout
// is left laid out for the stride returned.
GS_STRIDE gs_even_numbers(double start, double interval, int32_t number, const GS_STRIDE_LAYOUT& layout,
                          std::vector<int32_t>& written, int32_t& status);

}  // namespace talvo
