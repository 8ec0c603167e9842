// The difference codes of compressed diffraction data files: each difference
// between an element and its prediction is one to nine 4-bit codes, two codes
// to a byte (the first in the low half). Small magnitudes take one code,
// larger ones escape with the code 8 (a minus zero) into longer classes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace talvo {

// The largest magnitude that has a code.
inline constexpr int32_t CDD_LARGEST_DIFFERENCE = 32915;

// Packs codes into bytes, the first code of a byte in its low half.
class cdd_code_writer {
 public:
  // Appends the codes of one difference; its magnitude must not exceed
  // CDD_LARGEST_DIFFERENCE.
  void put_difference(int32_t difference);
  void put(uint8_t code);
  // The bytes so far; a lone last code stands in a byte with a zero high half.
  std::vector<unsigned char>& bytes() { return bytes_; }
  // Whole bytes, not counting a byte that still waits for its high half.
  std::size_t complete_bytes() const { return half_ ? bytes_.size() - 1 : bytes_.size(); }

 private:
  std::vector<unsigned char> bytes_;
  bool half_ = false;  // the last byte holds only its low code
};

// Reads codes and rebuilds differences from bytes that arrive in pieces.
class cdd_code_reader {
 public:
  // Replaces the bytes with the next piece of the stream; false at its end.
  using refill = std::function<bool(std::vector<unsigned char>& bytes)>;

  cdd_code_reader(std::vector<unsigned char> first, refill more) : bytes_(std::move(first)), more_(std::move(more)) {}

  // The next difference; false when the stream ends inside it. A code of the
  // further escape that no writer produces sets unimplemented and gives 0.
  bool difference(int32_t& value, bool& unimplemented);

 private:
  bool code(int32_t& c);

  std::vector<unsigned char> bytes_;
  refill more_;
  std::size_t next_ = 0;  // byte of the next code
  bool high_ = false;     // the next code is that byte's high half
};

}  // namespace talvo
