/*
 * Builds the two-line warnings for image data that end too early; nothing is written here, the
 * lines go back to the caller. The second line is indented to stand under the text after "WARNING:
 * ".
 */
#include "fileio/detector/short_data_warning.h"

#include "dialogue/text/number_format.h"

namespace talvo {

std::vector<std::string> short_data_lines(std::string_view file, int64_t held, int64_t expected, bool compressed) {
  // For 1000 expected elements, a held of 900 gives "end after 900 of the 1000", and -1 gives "end
  // before the last of the 1000".
  const std::string end = held < 0 ? "         end before the last of the " + format_i0(expected)
                                   : "         end after " + format_i0(held) + " of the " + format_i0(expected);
  return {std::string(compressed ? "WARNING: The compressed data of the file " : "WARNING: The data of the file ") +
              std::string(file),
          end + " elements its header gives: image not input"};
}

std::vector<std::string> cut_data_lines(std::string_view file, int64_t held, int64_t expected) {
  return {"WARNING: The file " + std::string(file) + " ends inside its compressed data,",
          "         after " + format_i0(held) + " of the " + format_i0(expected) +
              " elements its header gives: image not input"};
}

// Counts bytes, where cut_data_lines counts elements.
std::vector<std::string> cut_section_lines(std::string_view file, int64_t held, int64_t expected) {
  return {"WARNING: The file " + std::string(file) + " ends inside its binary section,",
          "         after " + format_i0(held) + " of the " + format_i0(expected) +
              " bytes its header gives: image not input"};
}

}  // namespace talvo
