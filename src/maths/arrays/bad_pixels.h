// Bad pixels through re-binning. A pixel is bad when its value is not a
// finite number or is the bad-value marker (a dead flat-field pixel, a
// division by zero). A re-binning reads its input through
// rebin_carrier(), which turns a bad value into a NaN: every share the
// pixel gives keeps the NaN, so exactly the output pixels that take a share
// of it come out not finite, as long as the re-binning adds nothing for a
// share of 0. mark_bad_pixels() then makes them bad and masked.
//
// On values without a bad pixel the carrier changes nothing, so a
// re-binning finds the rows that need it with one pass that the compiler
// vectorises (carrier_needed) and sums the others plainly.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "dialogue/records.h"
#include "maths/arrays/region_frame.h"

namespace talvo {

inline bool bad_pixel(float value) { return !std::isfinite(value) || value == MA_DIVIDE_BY_ZERO; }

inline float rebin_carrier(float value) {
  return bad_pixel(value) ? std::numeric_limits<float>::quiet_NaN() : value;
}

// The share (carried * wa * wb) of an input value that goes to an output
// pixel with the weights wa and wb; nothing when a weight is 0, so that a
// bad pixel's NaN reaches only the pixels that take part of it.
inline float rebin_share(float carried, float wa, float wb) {
  return wa == 0.0f || wb == 0.0f ? 0.0f : carried * wa * wb;
}

// Values at least this large in size: a weighted mean of smaller ones (weights
// adding up to 1) stays below the bad-value marker's size, so it can neither
// overflow nor be taken for the marker.
inline constexpr float kCarrierSize = 0x1p126f;

// The bits of a value without its sign. A value needs the re-binning
// carrier (it is bad or at least kCarrierSize in size) exactly when these
// are at least kCarrierBits, so a loop that keeps the largest of them finds
// such a value with two vector instructions for each vector of values.
inline uint32_t magnitude_bits(float value) { return std::bit_cast<uint32_t>(value) & 0x7FFFFFFFu; }
inline constexpr uint32_t kCarrierBits = std::bit_cast<uint32_t>(kCarrierSize);

// True when one of values[0 .. n) is not finite.
bool any_not_finite(const float* values, int64_t n);
// True when one of values[0 .. n) is bad or at least kCarrierSize in size:
// the values that a re-binning reads through the carrier. Where none is,
// no value is bad.
bool carrier_needed(const float* values, int64_t n);
// Copies in[0 .. n) to out (arrays apart) and says, as carrier_needed,
// whether a value needs the carrier; in one pass.
bool copy_carrier_needed(float* out, const float* in, int64_t n);

// Sets every bad element of the region (inside the record's arrays) to the
// bad-value marker and sets its mask bit. A record without a mask in use is
// given a clear one first, when there is a bad element. Returns the number
// of bad elements.
int64_t mark_bad_pixels(IMAGE_RECORD& image, const REGION_RECORD& region);

}  // namespace talvo
