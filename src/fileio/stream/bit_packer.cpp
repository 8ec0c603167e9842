/*
 * Appends values bit by bit to a block, storing each byte once full.
 */
#include "fileio/stream/bit_packer.h"

namespace talvo {

void bit_block::finish_byte() {
  // At 7 no bit is pending, so no empty byte is added.
  if (bit == 7) return;
  bytes.push_back(current);
  current = 0;
  bit = 7;
}

}  // namespace talvo

void FIO_PUT_BITS(uint32_t value, int32_t n, talvo::bit_block& block) {
  if (n > 32) n = 32;
  for (int32_t k = n - 1; k >= 0; --k) {
    // From an empty byte, value 5 with n 3 gives 0xA0 and bit 4.
    if ((value >> k) & 1u) block.current = static_cast<unsigned char>(block.current | (1u << block.bit));
    if (block.bit == 0) {
      block.bytes.push_back(block.current);
      block.current = 0;
      block.bit = 7;
    } else {
      --block.bit;
    }
  }
}

void FIO_PUT_BITS32(uint32_t value, talvo::bit_block& block) { FIO_PUT_BITS(value, 32, block); }

void FIO_PUT_BITS16(uint32_t value, talvo::bit_block& block) { FIO_PUT_BITS(value, 16, block); }
