// The step of a value on a logarithmic colour scale: the colour thresholds
// t(k) = 10 ** (log10(min) + k (log10(max) - log10(min)) / steps), and the
// largest k below `steps` whose threshold is not above the value, found by
// a table over the value's bits instead of a search.
#pragma once

#include <cstdint>
#include <vector>

namespace talvo {

class LogSteps {
 public:
  // minimum must be above zero and below maximum; steps at least 0.
  void set(float minimum, float maximum, int32_t steps);
  // The step of a value: `steps` at or above the maximum, 0 at or below the
  // minimum and for NaN, else the largest k below `steps` with t(k) not
  // above the value (0 where none is).
  int32_t step(float value) const {
    if (value >= maximum_) return steps_;
    if (!(value > minimum_)) return 0;
    if (bucket_step_.empty()) return search(value);
    const int32_t k = bucket_step_[(bits(value) - low_bits_) >> shift_];
    return k + (value >= next_[static_cast<std::size_t>(k)] ? 1 : 0);
  }
  // The indices first + step (their low byte) of n consecutive values,
  // mask_index for a value that is not finite.
  void run(const float* values, int64_t n, int32_t first, uint8_t mask_index, uint8_t* out) const;
  // Whether step() works from the table (false only where the thresholds
  // are too close together for it, when it searches them).
  bool tabled() const { return !bucket_step_.empty(); }

 private:
  static uint32_t bits(float value);
  // The step by halving the thresholds, for a value between the ends.
  int32_t search(float value) const;

  float minimum_ = 1.0f, maximum_ = 10.0f;
  int32_t steps_ = 0;
  std::vector<float> thresholds_;
  // The values between the ends fall into buckets of 2 ** shift_ bit
  // patterns from the minimum's (positive values order as their bits);
  // bucket_step_ holds the step of each bucket's smallest value, and a
  // bucket is never crossed by two thresholds, so a value's step is its
  // bucket's or one more: next_[k] is t(k + 1), infinity for the last step.
  uint32_t low_bits_ = 0, span_ = 0;
  int shift_ = 0;
  std::vector<int32_t> bucket_step_;
  std::vector<float> next_;
};

}  // namespace talvo
