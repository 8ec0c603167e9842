#include "fileio/stream/pixel_conversion.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "fileio/fileio_state.h"

namespace talvo {

namespace {

// Stores n values, given as their bytes, in address order. On processors
// with SSE2 the aligned part goes with 16-byte stores that bypass the
// caches: an image is far larger than they are, and a store that first
// reads its line back would double the memory traffic.
void store_values(const uint8_t* __restrict values, std::size_t n, float* __restrict dst) {
#if defined(__SSE2__)
  std::size_t i = 0;
  while (i < n && (reinterpret_cast<std::uintptr_t>(dst + i) & 15u) != 0) {
    std::memcpy(dst + i, values + i * sizeof(float), sizeof(float));
    ++i;
  }
  // The unaligned load reads any bytes: its type allows every alias.
  for (; i + 4 <= n; i += 4)
    _mm_stream_ps(dst + i, _mm_loadu_ps(reinterpret_cast<const float*>(values + i * sizeof(float))));
  if (i < n) std::memcpy(dst + i, values + i * sizeof(float), (n - i) * sizeof(float));
#else
  std::memcpy(dst, values, n * sizeof(float));
#endif
}

template <typename U>
U reverse_bytes(U v) {
  if constexpr (sizeof(U) == 1)
    return v;
  else if constexpr (sizeof(U) == 2)
    return static_cast<U>(__builtin_bswap16(static_cast<uint16_t>(v)));
  else
    return static_cast<U>(__builtin_bswap32(static_cast<uint32_t>(v)));
}

// One pixel's value from its bytes; T is the pixel's type, U the unsigned
// type of its bytes.
template <typename T, typename U, bool Swap>
inline float converted_pixel(const uint8_t* src) {
  U bits;
  std::memcpy(&bits, src, sizeof(U));
  if constexpr (Swap) bits = reverse_bytes(bits);
  T v;
  std::memcpy(&v, &bits, sizeof(T));
  return static_cast<float>(v);
}

// One value at a time: the ends of a run, or a whole run on processors
// without SSE2.
template <typename T, typename U, bool Swap>
void convert_plain(const uint8_t* __restrict src, std::size_t n, float* __restrict dst) {
  for (std::size_t k = 0; k < n; ++k) dst[k] = converted_pixel<T, U, Swap>(src + k * sizeof(U));
}

template <typename T, typename U, bool Swap>
void convert_run(const uint8_t* src, std::size_t count, float* dst) {
  // Reals in the machine's order are their own values.
  if constexpr (std::is_same_v<T, float> && !Swap) {
    store_values(src, count, dst);
  } else {
#if defined(__SSE2__)
    // Up to the first aligned real one at a time, then groups of sixteen
    // converted in registers (a loop the compiler vectorises) and stored
    // at once with stores that bypass the caches, so that the stores to
    // memory run without a break; the rest one at a time.
    std::size_t head = 0;
    while (head < count && (reinterpret_cast<std::uintptr_t>(dst + head) & 15u) != 0) ++head;
    convert_plain<T, U, Swap>(src, head, dst);
    constexpr std::size_t kGroup = 16;
    std::size_t k = head;
    for (; k + kGroup <= count; k += kGroup) {
      alignas(16) float values[kGroup];
      for (std::size_t j = 0; j < kGroup; ++j) values[j] = converted_pixel<T, U, Swap>(src + (k + j) * sizeof(U));
      for (std::size_t j = 0; j < kGroup; j += 4) _mm_stream_ps(dst + k + j, _mm_load_ps(values + j));
    }
    convert_plain<T, U, Swap>(src + k * sizeof(U), count - k, dst + k);
#else
    convert_plain<T, U, Swap>(src, count, dst);
#endif
  }
}

template <typename T, typename U>
void convert_typed(bool swap, const uint8_t* src, std::size_t count, float* dst) {
  if (swap)
    convert_run<T, U, true>(src, count, dst);
  else
    convert_run<T, U, false>(src, count, dst);
}

}  // namespace

std::size_t pixel_bytes(pixel_type type) {
  switch (type) {
    case pixel_type::u8:
    case pixel_type::s8:
      return 1;
    case pixel_type::u16:
    case pixel_type::s16:
      return 2;
    default:
      return 4;
  }
}

void convert_pixels(pixel_type type, bool swap, const uint8_t* src, std::size_t count, float* dst) {
  switch (type) {
    case pixel_type::u8:
      return convert_typed<uint8_t, uint8_t>(false, src, count, dst);
    case pixel_type::s8:
      return convert_typed<int8_t, uint8_t>(false, src, count, dst);
    case pixel_type::u16:
      return convert_typed<uint16_t, uint16_t>(swap, src, count, dst);
    case pixel_type::s16:
      return convert_typed<int16_t, uint16_t>(swap, src, count, dst);
    case pixel_type::u32:
      return convert_typed<uint32_t, uint32_t>(swap, src, count, dst);
    case pixel_type::s32:
      return convert_typed<int32_t, uint32_t>(swap, src, count, dst);
    case pixel_type::f32:
      return convert_typed<float, uint32_t>(swap, src, count, dst);
  }
}

std::vector<uint8_t>& file_read_block(std::size_t bytes) {
  std::vector<uint8_t>& block = fileio_state().read_block;
  if (block.size() < bytes) block.resize(bytes);
  return block;
}

std::vector<uint8_t>& element_block(std::size_t bytes) {
  std::vector<uint8_t>& block = fileio_state().element_block;
  if (block.size() < bytes) block.resize(bytes);
  return block;
}

}  // namespace talvo
