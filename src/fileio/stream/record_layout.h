// The record layout of the binary outputs: records gathered in a scratch
// file beside the output are laid into the output, each occupying whole
// 4-byte units of the file.
#pragma once

#include <cstdint>
#include <string>

#include "dialogue/outputs/replace_file.h"

namespace talvo {

// Copies records 1 to count of the scratch file into the output file as its
// records first, first + 1, ..., each followed by zero bytes up to the next
// 4-byte unit. truncate: the output ends after the last record laid;
// otherwise records beyond them stay. 0 when every record was laid;
// kOutputNotOpened when the output could not be opened (its name tells
// why); otherwise the system's error of the read, write, close or rename
// that failed. waiting (for a truncated output): when given, the whole new
// file does not take its place but is handed to it, to be committed with
// another file.
inline constexpr int kOutputNotOpened = -1;
int lay_out_records(const temporary_file& scratch, int32_t record_length, int64_t count, const std::string& path,
                    int32_t first, bool truncate, file_replacement* waiting = nullptr);

}  // namespace talvo
