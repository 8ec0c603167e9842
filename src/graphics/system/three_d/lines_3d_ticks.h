// The large ticks and the texts of the axes of the three-dimensional line
// plot: ticks evenly spaced and, where their numbers would crowd, spaced
// wider (the next of 1, 2 or 5 times a power of ten) rather than some
// numbers left out; and where the numbers and the label of the slanted row
// axis stand on the page. Page units throughout, the texts measured as the
// active workstations draw them now.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/graphs/axis_numbers.h"
#include "graphics/system/graphs/axis_ticks.h"

namespace talvo {

// The automatic ticks of lo to hi, spaced wider until `crowded` finds their
// numbers apart or a single tick is left.
GS_TICKS gs_spaced_ticks(float lo, float hi, const std::function<bool(const GS_TICKS&)>& crowded, int32_t& status);

// Whether the numbers of the bottom (x_axis) or left axis of a frame over
// lo to hi, drawn from page_lo to page_hi along the axis, come within half a
// character of each other, as the graph axes find them crowded.
bool gs_frame_numbers_crowd(bool x_axis, const GS_TICKS& ticks, float lo, float hi, float page_lo, float page_hi,
                            int32_t& status);


// The boxes of the numbers of the bottom axis of a frame (page region
// `frame` over lo to hi) with those ticks, and of their power-of-ten label,
// where the graph axes write them.
std::vector<GS_REGION> gs_frame_x_number_boxes(const GS_REGION& frame, float lo, float hi, const GS_TICKS& ticks,
                                                 int32_t& status);

// A slanted axis on the page: from (ax, ay) to (bx, by), carrying the values
// value_start to value_end, its ticks and its numbers (when numbered) on the
// left or the right side as seen along it.
struct GS_SLANTED_AXIS {
  float ax = 0.0f, ay = 0.0f, bx = 1.0f, by = 0.0f;
  float value_start = 0.0f, value_end = 1.0f;
  bool ticks_left = false;
  bool numbers_left = false;
  bool numbered = true;
  // Texts of the page its numbers keep clear of: a number at an end of the
  // axis that would come within half a character of one is left out; where
  // one between would, the ticks are spaced wider, so that the numbers
  // written still step evenly.
  std::vector<GS_REGION> keep_clear;
};

// The texts of a slanted axis: its ticks, the numbers with their rooms (a
// blank text is not written), how far across the axis the numbers stand
// (their place, from which they are written level, away from the axis and
// centred in height: every corner of every number clear of the ticks by
// the numbers' gap) and how far across it the label's cell starts, beyond
// every number.
struct GS_SLANTED_AXIS_TEXTS {
  GS_TICKS ticks;
  std::vector<std::string> texts;
  std::vector<GS_TEXT_ROOM> rooms;
  float numbers_gap = 0.0f;
  GS_TEXT_ROOM label;
  float label_gap = 0.0f;
};
GS_SLANTED_AXIS_TEXTS gs_slanted_axis_texts(const GS_SLANTED_AXIS& axis, std::string_view label, int32_t& status);

// The page box of number i.
GS_REGION gs_slanted_number_box(const GS_SLANTED_AXIS& axis, const GS_SLANTED_AXIS_TEXTS& texts, std::size_t i);

}  // namespace talvo
