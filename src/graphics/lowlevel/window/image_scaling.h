// How image elements become colour indices of the window: the destination
// rectangle of a cell image, the nearest-element sampling and the linear and
// logarithmic scaling into the image colour range.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/lowlevel/window/log_steps.h"

namespace talvo {

// A block of pixels of the window: left, top, width and height.
struct PixelRect {
  int64_t left = 0, top = 0, width = 0, height = 0;
};

// The destination of a cell image between the world corners (x1, y1) and
// (x2, y2): one pixel more across than the corner difference, one less down.
PixelRect x11_image_rect(float x1, float y1, float x2, float y2);

// Offset (from 0) of the element that bitmap column (or row from the bottom)
// c shows, when n elements are spread over size pixels: trunc((c + 0.5) x
// n / size), never beyond n - 1.
int32_t x11_sample_offset(int64_t c, int32_t n, int64_t size);

// Scaling of real values into the colour indices first..last.
class IndexScaling {
 public:
  // False when logarithmic scaling is asked for with a minimum not above 0
  // or a maximum not above it.
  bool set(bool log, float minimum, float maximum, int32_t first, int32_t last);
  int32_t index(float value) const;
  // The indices of count elements of one row of the array: element
  // columns[i] of row (and of mask_row, when given) becomes out[i]; a
  // non-zero mask byte gives the mask colour, and so does an element that is
  // not finite. low and high are the smallest
  // and the largest of the columns, and contiguous says that the columns run
  // on by one from columns[0]; all three are the same for every row of an
  // image.
  void indices(const float* row, const uint8_t* mask_row, const int32_t* columns, int32_t count, int32_t low,
               int32_t high, bool contiguous, int32_t mask_colour, uint8_t* out) const;
  // The same elements as window pixels in one pass: out[i] is the pixel
  // pixels[index] of element columns[i]'s index, or mask_pixel where its
  // mask byte is not zero or the element is not finite, written with the
  // stores of dialogue/pixel_stores.h.
  void pixels(const float* row, const uint8_t* mask_row, const int32_t* columns, int32_t count, bool contiguous,
              const uint32_t* pixels, uint32_t mask_pixel, uint32_t* out) const;

 private:
  bool log_ = false;
  // A linear range wider than the largest value, whose width single
  // precision cannot hold: values are scaled in halves (halved_index).
  bool wide_ = false;
  float minimum_ = 0.0f, maximum_ = 1.0f, range_ = 1.0f;
  float factor_ = 1.0f;  // indices per unit of value, linear scaling (per half-value when wide)
  // The linear index of a value: its steps above the first index, clamped
  // to the range (NaN to the first index).
  int32_t linear_index(float value) const { return index_of_steps((value - minimum_) * factor_ + 0.5f); }
  // The same for a wide range: half the value above half the minimum, so
  // that no difference goes beyond the largest value.
  int32_t halved_index(float value) const {
    return index_of_steps((0.5f * value - 0.5f * minimum_) * factor_ + 0.5f);
  }
  // The index of a number of steps above the first, clamped to the range
  // (NaN to the first index).
  int32_t index_of_steps(float steps) const {
    steps = steps > 0.0f ? steps : 0.0f;
    const float top = static_cast<float>(last_ - first_);
    steps = steps < top ? steps : top;
    return first_ + static_cast<int32_t>(steps);
  }
  // The linear indices of n consecutive values, mask_index for a value that
  // is not finite.
  void linear_run(const float* run, int64_t n, uint8_t mask_index, uint8_t* out) const;
  // The indices of n consecutive values in the scaling in force.
  void run(const float* values, int64_t n, uint8_t mask_index, uint8_t* out) const;
  int32_t first_ = 0, last_ = 0, n_ = 1;
  LogSteps log_steps_;
};

}  // namespace talvo
