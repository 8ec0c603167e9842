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
    if (buckets_.empty()) return search(value);
    const uint32_t d = bits(value) - low_bits_;
    const uint32_t entry = buckets_[d >> shift_];
    return static_cast<int32_t>(entry >> kStepShift) + ((d & low_mask_) >= (entry & kNoCrossing) ? 1 : 0);
  }
  // The indices first + step (their low byte) of n consecutive values,
  // mask_index for a value that is not finite.
  void run(const float* values, int64_t n, int32_t first, uint8_t mask_index, uint8_t* out) const;
  // Whether step() works from the table (false only where the thresholds
  // are too close together for it, when it searches them).
  bool tabled() const { return !buckets_.empty(); }

 private:
  static uint32_t bits(float value);
  // The step by halving the thresholds, for a value between the ends.
  int32_t search(float value) const;

  float minimum_ = 1.0f, maximum_ = 10.0f;
  int32_t steps_ = 0;
  std::vector<float> thresholds_;
  // The values between the ends fall into buckets of 2 ** shift_ bit
  // patterns from the minimum's (positive values order as their bits), and
  // a bucket is never crossed by two thresholds, so a value's step is its
  // bucket's or one more. Each bucket's entry holds both, so that one look
  // finds a value's step: the step of the bucket's smallest value in the
  // top byte, and below it the place in the bucket (its bit patterns from
  // the bucket's first) from which the values take the next step, or
  // kNoCrossing where none does.
  static constexpr int kStepShift = 24;
  static constexpr uint32_t kNoCrossing = (uint32_t{1} << kStepShift) - 1;
  uint32_t low_bits_ = 0, span_ = 0, low_mask_ = 0;
  int shift_ = 0;
  std::vector<uint32_t> buckets_;
};

}  // namespace talvo
