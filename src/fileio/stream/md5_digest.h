// The MD5 message digest (RFC 1321) of a block of bytes, and its base-64
// text as a MIME "Content-MD5" header carries it: the check that the bytes
// of a binary section are those that were written.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace talvo {

std::array<uint8_t, 16> md5_digest(const uint8_t* bytes, std::size_t count);

// The digest of bytes given a part at a time, as they arrive: the same as
// md5_digest of the parts joined.
class md5_hash {
 public:
  void add(const uint8_t* bytes, std::size_t count);
  // The digest of every byte added; the hash is used up.
  std::array<uint8_t, 16> finish();

 private:
  std::array<uint32_t, 4> words_ = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};
  std::array<uint8_t, 64> pending_{};  // the bytes of a block not yet complete
  std::size_t pending_count_ = 0;
  uint64_t total_ = 0;
};

// The 16 bytes in base 64: 24 characters, the last two "==".
std::string base64_of_digest(const std::array<uint8_t, 16>& digest);

}  // namespace talvo
