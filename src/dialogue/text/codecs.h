// Codecs of the native format's item records and of mask words, and the
// machine's byte order.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Sign-and-magnitude hexadecimal of a 32-bit word: 8 lower-case digits, the
// sign in the top digit. The most negative word (and the real -0.0) is
// written 00000000.
void IO_INT_TO_HEX(std::string& hex, int32_t value);
// The inverse, on the first 8 characters of the text (0 for an empty text).
// Characters other than 0-9 and a-f are read as the native format always
// read them (below "0" as 0, between "9" and "a" as negative digits), so a
// damaged field can give any word, negative ones included: a count, length
// or offset decoded from a file must be range-checked by its user against
// the record and the file before it is used as a size.
int32_t IO_HEX_TO_INT(std::string_view text);
float IO_HEX_TO_REAL(std::string_view text);

void IO_INT_TO_BITS(int32_t word, std::array<bool, 31>& flags, int32_t& status);
int32_t IO_BITS_TO_INT31(const std::array<bool, 31>& flags);

// Item records of length L: "\name:00000000" + type letter + 8 hex digits
// (+ the text for "s"), blanks, and a line feed at position L. A text that
// does not fit is cut and its cut length written; the record is never
// overrun.
void IO_ENCODE_STRING(std::string_view name, std::string_view value, int length, std::string& record,
                      int32_t& status);
void IO_ENCODE_REAL(std::string_view name, float value, int length, std::string& record, int32_t& status);
void IO_ENCODE_INTEGER(std::string_view name, int32_t value, int length, std::string& record,
                       int32_t& status);

bool IO_BIG_ENDIAN(int32_t& status);

// Mask-file bit codecs.
void IO_BYTE_TO_BITS(int32_t& word, int n, int32_t* bits);
void IO_BITS_TO_INT(int n, const int32_t* bits, int32_t& value);
