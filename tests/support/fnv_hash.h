// FNV-1a hashes that pin results to the bit: of bytes (a file's text) and
// of the bits of single-precision values, each value's bytes from the
// lowest up.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace talvo::test {

inline constexpr uint64_t kFnvStart = 14695981039346656037ull;

inline uint64_t fnv_bytes(std::string_view bytes, uint64_t h = kFnvStart) {
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

inline uint64_t fnv(const std::vector<float>& values, uint64_t h = kFnvStart) {
  for (float f : values) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    for (int k = 0; k < 4; ++k) {
      h ^= (bits >> (8 * k)) & 0xFFu;
      h *= 1099511628211ull;
    }
  }
  return h;
}

}  // namespace talvo::test
