/*
 * Turns the fields of a numbered series into its member count, member numbers, file names and
 * title. Members are counted from 0, and a name is built from the prefix, the member's number and
 * the tail of postfix and extension.
 */
#include "series/fileseries/file_series.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "dialogue/files/file_series.h"
#include "dialogue/files/paths.h"
#include "dialogue/console/messages.h"

namespace talvo {

namespace {

constexpr std::size_t kTitlePart = 80;

}  // namespace

std::string series_name_tail(const TVO_FILE_SERIES& series) {
  return std::string(trim_blanks(series.postfix)) +
         std::string(trim_blanks(series.extension));
}

// Works for falling series too: start 10, end 1, step -3 gives (1 - 10 - 3) / -3 = 4 members,
// numbered 10, 7, 4 and 1. The 64-bit sum cannot overflow, and the result is capped at INT32_MAX.
int32_t series_member_count(const TVO_FILE_SERIES& series) {
  if (series.step == 0) return 0;
  const int64_t n = (static_cast<int64_t>(series.end) - series.start + series.step) / series.step;
  return n > 0 ? static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX)) : 0;
}

int32_t series_member_number(const TVO_FILE_SERIES& series, int32_t k) {
  return static_cast<int32_t>(static_cast<int64_t>(series.start) + static_cast<int64_t>(k) * series.step);
}

std::string series_member_name(const TVO_FILE_SERIES& series, int32_t k, int32_t& status) {
  bool overflow = false;
  std::string name;
  IO_FILENAME(trim_blanks(series.prefix), series_member_number(series, k), !series.variable,
              series.num_chars, series_name_tail(series), overflow, name, status);
  if (overflow) return std::string();
  return std::string(trim_blanks(name));
}

std::string series_title(std::string_view first_file, std::string_view last_file, int32_t& status) {
  auto part = [&](std::string_view file) {
    std::string name;
    IO_NODIRPATH(trim_blanks(file), name, status);
    // The cut can leave a blank at the end, so the trimming comes after it.
    if (name.size() > kTitlePart) name.resize(kTitlePart);
    return std::string(trim_blanks(name));
  };
  return part(first_file) + " to " + part(last_file);
}

}  // namespace talvo
