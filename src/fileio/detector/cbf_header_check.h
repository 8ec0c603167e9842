// One walk of a CBF header's text (the text before its first binary
// section) that answers both questions asked of it: may the CBF library be
// given the text, and does it name the array's dimensions.
#pragma once

#include <cstddef>
#include <string_view>

namespace talvo {

// The longest data name (its leading "_" included) the format allows.
inline constexpr std::size_t CBF_LONGEST_DATA_NAME = 75;

struct cbf_header_answers {
  // Only printable ASCII, blanks, tabs and line ends, and no data name
  // longer than the format allows outside text fields (the lines from one
  // that starts with ";" to the next such line hold values, not names).
  bool acceptable = true;
  // The data name "_array_structure_list.dimension" (without case) outside
  // text fields, quoted values and comments: the keywords that give the
  // image's size.
  bool names_array_size = false;
};

// Whether two names are the same without case, as the format's data
// names and MIME field names are compared.
bool cbf_same_without_case(std::string_view a, std::string_view b);

// Whether a line outside text fields holds a word that `wanted` takes, not
// inside a quoted value or a comment.
bool cbf_line_has_word(std::string_view line, bool (*wanted)(std::string_view));

// Whether a word begins a data block ("data_" and its name, without case).
bool cbf_data_block_heading(std::string_view word);

// The line of the text that starts at `at`, without its end, and moves `at`
// past that end. The library ends a line at a line feed, a carriage return,
// or the two together, so a lone carriage return ends one too.
std::string_view cbf_next_line(std::string_view text, std::size_t& at);

// Both answers from one walk over the text's lines; the walk stops once
// neither answer can change.
cbf_header_answers cbf_check_header(std::string_view text);

}  // namespace talvo
