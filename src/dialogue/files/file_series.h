// Numbered file series: the name of one member made from prefix, number and
// postfix; the next name of a series; and a series deduced from its first
// and last names. Pure text work, apart from the optional existence check.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Prefix, number (zero-padded to digits when fixed; digits 0 leaves it out)
// and postfix joined. A number wider than digits sets overflow and leaves the
// name unchanged. Status 10033 for fixed with digits below 0.
void IO_FILENAME(std::string_view prefix, int32_t number, bool fixed, int digits, std::string_view postfix,
                 bool& overflow, std::string& name, int32_t& status);

// Adds the increment to the last number of the base name, keeping its
// zero-padded width, the directory and the extension. Existence check 1 or 2:
// the new file must exist; 4: it must not exist. Return codes: 0 made, 2 base
// name shorter than 2 characters, 3 no number after the first character, 4
// the number cannot be read or stepped, 7 the check failed (the name is still
// returned).
void IO_NEWFILENAME(std::string_view file_name, int32_t increment, int existence_check, int& return_code,
                    std::string& new_file_name, int32_t& status);

// Splits the first and last names of a series into prefix, number range,
// postfix and extension (with its dot). Return code 0 deduced, -1 not.
void IO_FILESEQUENCE(std::string_view first_file, std::string_view last_file, int& return_code,
                     int32_t& start, int32_t& end, int32_t& step, std::string& prefix, bool& variable,
                     int& num_chars, std::string& postfix, std::string& extension, int32_t& status);
