// A numbered series of files: its fields as deduced from the first and last
// names, the members it holds and their names, and the title made of the
// first and last names. Pure text work, shared by every series operation.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace talvo {

struct TVO_FILE_SERIES {
  std::string first_file;
  std::string last_file;
  int32_t start = 1;
  int32_t end = 1;
  int32_t step = 1;
  std::string prefix;
  bool variable = false;  // numbers written without leading zeros
  int num_chars = 0;      // digits of a fixed-width number; 0: no number
  std::string postfix;
  std::string extension;
};

// POSTFIX then EXTENSION, each without trailing blanks.
std::string series_name_tail(const TVO_FILE_SERIES& series);

// (END - START + STEP) / STEP truncated towards zero; 0 when not positive
// or when STEP is 0.
int32_t series_member_count(const TVO_FILE_SERIES& series);

// The number of member k, counted from 0.
int32_t series_member_number(const TVO_FILE_SERIES& series, int32_t k);

// The name of member k, counted from 0; empty when the number does not fit
// the fixed width (the status then stays good).
std::string series_member_name(const TVO_FILE_SERIES& series, int32_t k, int32_t& status);

// The two names without their directories, each cut to 80 characters and
// without trailing blanks, joined by " to ".
std::string series_title(std::string_view first_file, std::string_view last_file, int32_t& status);

}  // namespace talvo
