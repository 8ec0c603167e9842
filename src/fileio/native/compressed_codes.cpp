/*
 * Packs signed differences into 4-bit codes and rebuilds them. The writer takes the shortest class
 * that fits the magnitude and the reader finds the class by counting escapes, so the limits 7, 14,
 * 21 and 148 must agree on both sides. No count or end mark is coded, and a zero padding half
 * reads as difference 0, so the caller must know how many to request.
 */
#include "fileio/native/compressed_codes.h"

#include <cstdlib>

namespace talvo {

void cdd_code_writer::put(uint8_t code) {
  if (half_) {
    // The half-filled byte must still be last, so callers editing the bytes between puts may
    // remove only complete ones.
    bytes_.back() = static_cast<unsigned char>(bytes_.back() | ((code & 0x0F) << 4));
  } else {
    bytes_.push_back(static_cast<unsigned char>(code & 0x0F));
  }
  half_ = !half_;
}

void cdd_code_writer::put_difference(int32_t difference) {
  const uint8_t sign = difference < 0 ? 8 : 0;
  const int32_t a = std::abs(difference);
  if (a <= 7) {
    put(static_cast<uint8_t>(sign + a));
  } else if (a <= 14) {
    put(8);
    put(static_cast<uint8_t>(sign + (a - 7)));
  } else if (a <= 21) {
    put(8);
    put(8);
    put(static_cast<uint8_t>(sign + (a - 14)));
  } else if (a <= 148) {
    // Here u is 1 to 127, so low 0 with high 8 never occurs and can mark the longest class; -100
    // gives u = 79, coded 8 8 8 15 12.
    const int32_t u = a - 21;
    put(8);
    put(8);
    put(8);
    put(static_cast<uint8_t>(u % 16));
    put(static_cast<uint8_t>(sign + u / 16));
  } else {
    const int32_t u = a - 148;
    for (uint8_t c : {8, 8, 8, 0, 8}) put(c);
    put(static_cast<uint8_t>(u % 16));
    put(static_cast<uint8_t>((u / 16) % 16));
    put(static_cast<uint8_t>((u / 256) % 16));
    // Above u = 32767 the quotient would exceed 7 and run into the sign bit.
    put(static_cast<uint8_t>(sign + u / 4096));
  }
}

bool cdd_code_reader::code(int32_t& c) {
  // Loops because a refill may succeed with an empty piece.
  while (next_ >= bytes_.size()) {
    if (!more_ || !more_(bytes_)) return false;
    next_ = 0;
    high_ = false;
  }
  const unsigned char byte = bytes_[next_];
  if (high_) {
    c = byte >> 4;
    ++next_;
  } else {
    c = byte & 0x0F;
  }
  high_ = !high_;
  return true;
}

bool cdd_code_reader::difference(int32_t& value, bool& unimplemented) {
  unimplemented = false;
  int32_t c = 0;
  int32_t offset = 0;
  if (!code(c)) return false;
  for (int escapes = 0; c == 8 && escapes < 3; ++escapes) {
    offset += 7;
    if (!code(c)) return false;
  }
  if (offset < 21) {
    value = c < 8 ? c + offset : -(c - 8 + offset);
    return true;
  }
  // After three escapes: a low code and a high code.
  const int32_t low = c;
  int32_t high = 0;
  if (!code(high)) return false;
  if (!(low == 0 && high == 8)) {
    value = high < 8 ? low + 16 * high + 21 : -(low + 16 * (high - 8) + 21);
    return true;
  }
  int32_t k[4] = {};
  for (int32_t& part : k)
    if (!code(part)) return false;
  if (k[0] == 0 && k[1] == 0 && k[2] == 0 && k[3] == 8) {
    unimplemented = true;
    value = 0;
    return true;
  }
  // For 1000 the parts are 4, 5, 3, 0: 4 + 80 + 768 + 148.
  const int32_t magnitude = k[0] + 16 * k[1] + 256 * k[2] + 4096 * (k[3] & 7) + 148;
  value = k[3] < 8 ? magnitude : -magnitude;
  return true;
}

}  // namespace talvo
