// The 1024-byte text header of ".mdf" files and the row writer of their
// 4-byte real data: the header is assembled in one block in memory, a line
// "KEY = VALUE;" at a time, then padded and written in one piece.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "dialogue/records.h"

namespace talvo {

inline constexpr int32_t MDF_HEADER_BYTES = 1024;
// Keys and values are cut to this many characters.
inline constexpr std::size_t MDF_TEXT_LENGTH = 131;

}  // namespace talvo

// Empties the header block: "{" and a line feed. The arguments are not used.
void FIO_HEADER_START(int32_t unit, int32_t& return_code);
// Appends the first key_length - 1 characters of key, " = ", the first
// value_length - 1 characters of value, ";" and a line feed (the lengths count
// a terminating NUL). A line that would reach past byte 1022 is not added
// and return_code is 1; otherwise 0.
void FIO_HEADER_ADD(int32_t unit, int32_t key_length, std::string_view key, int32_t key_size,
                    int32_t value_length, std::string_view value, int32_t value_size, int32_t& return_code);
// Pads the block with blanks to byte 1022, closes it with "}" and a line
// feed and writes its 1024 bytes to the write stream; return_code is the
// stream's code.
void FIO_HEADER_END(int32_t unit, int32_t& return_code);
// Append the line "KEY = VALUE;" (trailing blanks removed). A blank key gives
// status 180033, a line that no longer fits 180034; nothing is added then.
void FIO_ADD_VASKOSTRING(int32_t unit, std::string_view key, std::string_view value, int32_t& status);
void FIO_ADD_VASKOINTEGER(int32_t unit, std::string_view key, int32_t value, int32_t& status);
// Writes the region row after row as 4-byte reals in the machine's order.
void FIO_OUT_2DR4(int32_t unit, const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region,
                  const float* data, int32_t& status);
