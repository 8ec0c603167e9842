// String utilities on blank-padded texts, and the exchanges.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Length without trailing blank, NUL, TAB, LF and CR characters.
int IO_LENTRIM(std::string_view text);
// The input with a-z turned into A-Z (or A-Z into a-z); out takes the
// input's length.
void IO_UPPERCASE(std::string& out, std::string_view in);
void IO_LOWERCASE(std::string& out, std::string_view in);
// Same trimmed length and equal after upper-casing (first 256 characters).
bool IO_SAMENAME(std::string_view a, std::string_view b);
bool IO_DIGIT(std::string_view text);
// 1-based position of the first character neither blank nor TAB; -1 if none.
int IO_FIRSTCHAR(std::string_view text);
// 1-based position of the last occurrence of c; -1 if none.
int IO_LASTINDEX(char c, std::string_view text);

void IO_LSWAP(bool& a, bool& b, int32_t& status);
void IO_ISWAP(int32_t& a, int32_t& b, int32_t& status);
void IO_RSWAP(float& a, float& b, int32_t& status);

// Shared-memory arrays are not available: writes the error line and ends the
// program with a failure exit code.
[[noreturn]] void IO_SHARED_MEMORY();

namespace talvo {
std::string to_upper(std::string_view text);
std::string to_lower(std::string_view text);
// The text without trailing blank, NUL, TAB, LF and CR characters.
std::string_view trim_end(std::string_view text);
// The text without leading and trailing blanks (blank only).
std::string_view trim_blank_ends(std::string_view text);
}  // namespace talvo
