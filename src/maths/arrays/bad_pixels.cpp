#include "maths/arrays/bad_pixels.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace talvo {

// The scans go through every value without a branch or an early end, and
// test its bits as an integer, so that the compiler vectorises them; a
// second version for processors with 256-bit vectors takes eight values at
// a time. Values at least kCarrierSize in size, not finite or not, have
// their bits without the sign (magnitude_bits) at least kCarrierBits: the
// carrier's scans keep the largest of these.
namespace {

// The largest magnitude_bits of values[0 .. n).
__attribute__((target_clones("avx2", "default"))) uint32_t largest_magnitude_bits(const float* values, int64_t n) {
  uint32_t largest = 0;
  for (int64_t i = 0; i < n; ++i) largest = std::max(largest, magnitude_bits(values[i]));
  return largest;
}

}  // namespace

// Infinities and NaNs have every exponent bit set: their magnitude bits are
// at least those of +Inf.
bool any_not_finite(const float* values, int64_t n) {
  return largest_magnitude_bits(values, n) >= std::bit_cast<uint32_t>(HUGE_VALF);
}

bool carrier_needed(const float* values, int64_t n) { return largest_magnitude_bits(values, n) >= kCarrierBits; }

// The values before the first output address on a 32-byte boundary are
// copied one by one, so that no vector store of the rest straddles two
// cache lines (an output row starts wherever the shift puts it).
__attribute__((target_clones("avx2", "default"))) bool copy_carrier_needed(float* out, const float* in, int64_t n) {
  uint32_t largest = 0;
  const int64_t head =
      std::min(n, static_cast<int64_t>((32 - reinterpret_cast<std::uintptr_t>(out) % 32) % 32 / sizeof(float)));
  for (int64_t i = 0; i < head; ++i) {
    out[i] = in[i];
    largest = std::max(largest, magnitude_bits(in[i]));
  }
  for (int64_t i = head; i < n; ++i) {
    const float v = in[i];
    out[i] = v;
    largest = std::max(largest, magnitude_bits(v));
  }
  return largest >= kCarrierBits;
}

int64_t mark_bad_pixels(IMAGE_RECORD& image, const REGION_RECORD& region) {
  const int64_t elements = static_cast<int64_t>(image.dim.x) * image.dim.y;
  if (elements < 1 || static_cast<int64_t>(image.data.size()) < elements) return 0;
  const int32_t xs = std::max(region.x_start, 1);
  const int32_t ys = std::max(region.y_start, 1);
  const int32_t xe = std::min(region.x_end, image.dim.x);
  const int32_t ye = std::min(region.y_end, image.dim.y);
  int64_t bad = 0;
  for (int32_t y = ys; y <= ye; ++y) {
    float* row = image.data.data() + image.index(1, y);
    if (!carrier_needed(row + (xs - 1), static_cast<int64_t>(xe) - xs + 1)) continue;
    for (int32_t x = xs; x <= xe; ++x) {
      if (!bad_pixel(row[x - 1])) continue;
      row[x - 1] = MA_DIVIDE_BY_ZERO;
      // A mask not in use may hold old flags: it starts clear.
      if (!image.mask_defined || static_cast<int64_t>(image.mask.size()) != elements) {
        image.mask.assign(static_cast<std::size_t>(elements), 0);
        image.mask_defined = true;
      }
      image.mask[image.index(x, y)] |= 1u;
      ++bad;
    }
  }
  return bad;
}

}  // namespace talvo
