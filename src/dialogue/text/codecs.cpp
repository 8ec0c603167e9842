#include "dialogue/text/codecs.h"

#include <bit>
#include <cstdlib>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Digit value of one character of a hexadecimal field. Characters between
// "9" and "a" give negative values, as the native format always read them.
int hex_digit(char c) {
  if (c < '0') return 0;
  if (c <= '9') return c - '0';
  int v = static_cast<unsigned char>(c) - 87;
  return v <= 15 ? v : 0;
}

// The 32-bit word of a sign-and-magnitude hexadecimal field.
uint32_t hex_to_word(std::string_view text) {
  std::string_view t = talvo::trim_blanks(text);
  std::size_t k = t.size();
  if (k < 1) return 0;
  std::size_t used = k < 8 ? k : 8;
  int digits[8];
  for (std::size_t i = 0; i < used; ++i) digits[i] = hex_digit(t[i]);
  bool negative = false;
  if (k >= 8 && digits[0] > 7) {
    negative = true;
    digits[0] -= 8;
  }
  // Damaged digits may make the magnitude negative or larger than a word;
  // it is taken modulo 2**32 like the word it stands for.
  int64_t magnitude = 0;
  for (std::size_t i = 0; i < used; ++i) magnitude = magnitude * 16 + digits[i];
  uint32_t word = static_cast<uint32_t>(magnitude);
  return negative ? 0u - word : word;
}

// The item record: header, optional text, blanks and a line feed at
// position L. Whatever does not fit before the line feed is cut.
void encode_item(std::string_view name, char type, uint32_t word, std::string_view text, int length,
                 std::string& record) {
  if (length < 1) {
    record.clear();
    return;
  }
  std::string_view n = talvo::trim_blanks(name);
  std::string hex;
  IO_INT_TO_HEX(hex, static_cast<int32_t>(word));
  std::string content;
  content.reserve(static_cast<std::size_t>(length));
  content += '\\';
  content += n;
  content += ":00000000";
  content += type;
  content += hex;
  content += text;
  std::size_t body = static_cast<std::size_t>(length) - 1;
  if (content.size() > body) content.resize(body);
  content.append(body - content.size(), ' ');
  content += '\n';
  record = std::move(content);
}

}  // namespace

void IO_INT_TO_HEX(std::string& hex, int32_t value) {
  // The magnitude of the most negative word does not fit in 31 bits; its
  // sign-and-magnitude form is all zeros.
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  if (value == INT32_MIN) magnitude = 0;
  hex.assign(8, '0');
  for (int i = 7; i >= 0; --i) {
    hex[static_cast<std::size_t>(i)] = kHexDigits[magnitude & 15u];
    magnitude >>= 4;
  }
  if (value < 0 && value != INT32_MIN) hex[0] = kHexDigits[(hex[0] - '0') + 8];
}

int32_t IO_HEX_TO_INT(std::string_view text) { return static_cast<int32_t>(hex_to_word(text)); }

float IO_HEX_TO_REAL(std::string_view text) { return std::bit_cast<float>(hex_to_word(text)); }

void IO_INT_TO_BITS(int32_t word, std::array<bool, 31>& flags, int32_t& status) {
  for (std::size_t i = 0; i < flags.size(); ++i) {
    flags[i] = (word % 2) == 1;
    word /= 2;
  }
}

int32_t IO_BITS_TO_INT31(const std::array<bool, 31>& flags) {
  int32_t value = 0;
  for (std::size_t i = 0; i < flags.size(); ++i)
    if (flags[i]) value |= static_cast<int32_t>(1u << i);
  return value;
}

void IO_ENCODE_STRING(std::string_view name, std::string_view value, int length, std::string& record,
                      int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine IO_ENCODE_STRING V0.1 ")) return;
  std::string_view n = talvo::trim_blanks(name);
  std::string_view text = talvo::trim_blanks(value);
  // The text fills at most the room between the 19 + n header characters
  // and the line feed; the length written is that of the text kept.
  int64_t room = static_cast<int64_t>(length) - 20 - static_cast<int64_t>(n.size());
  if (room < 0) room = 0;
  if (static_cast<int64_t>(text.size()) > room) text = text.substr(0, static_cast<std::size_t>(room));
  encode_item(n, 's', static_cast<uint32_t>(text.size()), text, length, record);
}

void IO_ENCODE_REAL(std::string_view name, float value, int length, std::string& record, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine IO_ENCODE_REAL V0.1 ")) return;
  encode_item(name, 'r', std::bit_cast<uint32_t>(value), {}, length, record);
}

void IO_ENCODE_INTEGER(std::string_view name, int32_t value, int length, std::string& record,
                       int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine IO_ENCODE_INTEGER V0.1 ")) return;
  encode_item(name, 'i', static_cast<uint32_t>(value), {}, length, record);
}

bool IO_BIG_ENDIAN(int32_t& status) { return std::endian::native == std::endian::big; }

void IO_BYTE_TO_BITS(int32_t& word, int n, int32_t* bits) {
  uint32_t w = static_cast<uint32_t>(word);
  for (int i = 0; i < n; ++i) {
    bits[i] = static_cast<int32_t>(w & 1u);
    w >>= 1;
  }
  word = static_cast<int32_t>(w);
}

void IO_BITS_TO_INT(int n, const int32_t* bits, int32_t& value) {
  // Bits beyond the 32nd add multiples of 2**32: nothing to a 32-bit word.
  uint32_t sum = 0;
  for (int i = 0; i < n && i < 32; ++i)
    if (bits[i] != 0) sum += 1u << i;
  value = static_cast<int32_t>(sum);
}
