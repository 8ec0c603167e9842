// Writing images far larger than the caches (reals read from a file, the
// window's drawing surface, an image on its way to the server) with stores
// that bypass the caches, since a store that first reads its line back
// would add half again to the memory traffic. Whoever writes so calls
// finish_pixel_stores on the same thread once the rows are written, before
// anyone else reads them.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace talvo {

// The number of pixels from out to the first one on a 16-byte boundary, at
// most n.
inline int pixels_to_boundary(const uint32_t* out, int n) {
  const auto misaligned = static_cast<int>((reinterpret_cast<std::uintptr_t>(out) & 15u) / 4u);
  const int lead = misaligned == 0 ? 0 : 4 - misaligned;
  return lead < n ? lead : n;
}

// Writes pixel_of(col) for col 0..n - 1 at out, on processors with SSE2
// the aligned middle of the row four pixels at a time.
template <typename PixelOf>
void store_pixel_row(uint32_t* out, int n, PixelOf pixel_of) {
  int col = 0;
#if defined(__SSE2__)
  for (const int lead = pixels_to_boundary(out, n); col < lead; ++col) out[col] = pixel_of(col);
  for (; col + 4 <= n; col += 4)
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + col),
                     _mm_setr_epi32(static_cast<int>(pixel_of(col)), static_cast<int>(pixel_of(col + 1)),
                                    static_cast<int>(pixel_of(col + 2)), static_cast<int>(pixel_of(col + 3))));
#endif
  for (; col < n; ++col) out[col] = pixel_of(col);
}

// Completes this thread's stores that bypass the caches: orders them before
// any later store of the program.
inline void finish_pixel_stores() {
#if defined(__SSE2__)
  _mm_sfence();
#endif
}

// Calls finish_pixel_stores when the scope ends, however it is left.
struct pixel_store_fence {
  pixel_store_fence() = default;
  pixel_store_fence(const pixel_store_fence&) = delete;
  pixel_store_fence& operator=(const pixel_store_fence&) = delete;
  ~pixel_store_fence() { finish_pixel_stores(); }
};

}  // namespace talvo
