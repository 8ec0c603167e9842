// Bits packed most significant first into the bytes of a block buffer, as
// the Huffman coder writes its bit stream.
#pragma once

#include <cstdint>
#include <vector>

namespace talvo {

// The coder's block: the whole bytes so far and the byte being filled, whose
// next bit is `bit` (7 the most significant, down to 0).
struct bit_block {
  std::vector<unsigned char> bytes;
  unsigned char current = 0;
  int32_t bit = 7;

  // Stores a partly filled byte, its lower bits 0, and starts a new one.
  void finish_byte();
};

}  // namespace talvo

// The 32 bits of the value, most significant first.
void FIO_PUT_BITS32(uint32_t value, talvo::bit_block& block);
// The low 16 bits of the value, most significant first.
void FIO_PUT_BITS16(uint32_t value, talvo::bit_block& block);
// The low n bits of the value (n from 1 to 32), most significant first; n
// below 1 puts nothing.
void FIO_PUT_BITS(uint32_t value, int32_t n, talvo::bit_block& block);
