// Small helpers shared by the Fourier transforms: the size tests, the bit
// reversal of an index and the complex product with three multiplications.
#pragma once

#include <bit>
#include <cstdint>

#include "dialogue/records.h"
#include "dialogue/status.h"

namespace talvo {

// Number of times n can be halved while it is at least 2.
inline int32_t halvings(int64_t n) {
  int32_t m = 0;
  while (n >= 2) {
    n /= 2;
    ++m;
  }
  return m;
}

// The length test of the one-dimensional passes: n = 2^m, m = halvings(n).
inline bool fft_length_ok(int64_t n) { return n >= 1 && std::has_single_bit(static_cast<uint64_t>(n)); }

// The size test of the two-dimensional drivers: a power of two, or 0, which
// the size check then reports.
inline bool fft_size_ok(int64_t n) { return n == 0 || fft_length_ok(n); }

// The size checks of the two-dimensional drivers, after any check of their
// own that comes first: IO_SIZE_CHECK writes its lines, then 26 when the
// number of rows is not a transform size, 25 when the row length is not or
// is 1 (a single column has no room for the pair that every row needs),
// otherwise the size check's class; 0 when the sizes are good. The status
// is left good.
inline int32_t fft_2d_size_error(const DIM_RECORD& dim, const DIM_RECORD& size, int32_t& status) {
  IO_SIZE_CHECK(dim, size, status);
  const int32_t size_class = status == STATUS_GOOD ? 0 : status;
  status = STATUS_GOOD;
  if (!fft_size_ok(size.y)) return 26;
  if (!fft_size_ok(size.x) || size.x == 1) return 25;
  return size_class;
}

// The lowest bits of index reversed in order.
inline int64_t reverse_bits(int64_t index, int32_t bits) {
  int64_t r = 0;
  for (int32_t b = 0; b < bits; ++b) {
    r = (r << 1) | (index & 1);
    index >>= 1;
  }
  return r;
}

// A root of unity (c, s) prepared for products with three multiplications.
struct Twiddle {
  float c = 1.0f;
  float c_plus_s = 1.0f;
  float s_minus_c = -1.0f;
  Twiddle() = default;
  Twiddle(float cos_part, float sin_part)
      : c(cos_part), c_plus_s(cos_part + sin_part), s_minus_c(sin_part - cos_part) {}
  // (x + iy) * (c + is) into (re, im).
  void apply(float x, float y, float& re, float& im) const {
    const float k = (x + y) * c;
    re = k - y * c_plus_s;
    im = k + x * s_minus_c;
  }
};

// Entry e of an exponential table, or its complex conjugate.
inline Twiddle table_root(const float* table, int64_t e) { return Twiddle(table[2 * e], table[2 * e + 1]); }
inline Twiddle table_root_conj(const float* table, int64_t e) { return Twiddle(table[2 * e], -table[2 * e + 1]); }

}  // namespace talvo
