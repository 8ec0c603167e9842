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

// The 16 bytes in base 64: 24 characters, the last two "==".
std::string base64_of_digest(const std::array<uint8_t, 16>& digest);

}  // namespace talvo
