// The one reader of a CBF file's text: a single walk over the lines of the
// text between binary sections answers what the readers ask of it. May the
// CBF library be given the file; does its header name the array's
// dimensions; and where does each binary section lie, in which data block,
// with what its MIME header says of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talvo {

// The longest data name (its leading "_" included) the format allows.
inline constexpr std::size_t CBF_LONGEST_DATA_NAME = 75;

// The four bytes that start a binary section's data.
inline constexpr std::string_view CBF_BINARY_START = "\x0c\x1a\x04\xd5";

struct cbf_section {
  std::size_t data_start = 0;  // the first byte after the start marker
  int64_t size = -1;           // "X-Binary-Size:", -1 without
  int64_t id = -1;             // "X-Binary-ID:", -1 without
  std::string encoding;        // "Content-Transfer-Encoding:"
  std::string byte_order;      // "X-Binary-Element-Byte-Order:"
  std::string md5;             // "Content-MD5:", "" without
  int64_t block = 0;           // the data blocks begun before the section: 1 in the first
};

struct cbf_text_reading {
  // Only printable ASCII, blanks, tabs and line ends, and no data name
  // longer than the format allows outside text fields (the lines from one
  // that starts with ";" to the next such line hold values, not names);
  // and each binary section's start marker (bytes 0C 1A 04 D5) begins a
  // line after a MIME header that declares its size (a text field opened
  // by a line ";" whose next line is the opening boundary, then an
  // "X-Binary-Size:" line).
  bool acceptable = true;
  // The data name "_array_structure_list.dimension" (without case) outside
  // text fields, quoted values and comments, before the first binary
  // section: the keywords that give the image's size.
  bool names_array_size = false;
  // The binary sections in file order.
  std::vector<cbf_section> sections;
};

// Reads the text as the CBF library does. A section's data run from its
// marker for its declared size (or, without one, to its closing boundary,
// or to the end of the file), the text going on after them inside the text
// field that holds the section. Its MIME header is the lines after the
// last opening boundary before the marker; a field is a line that starts
// with its name and a colon, the name compared without case, a number
// being the digits at the start of its value (after blanks), the last line
// of a name counting. A data block begins at a "data_" word outside text
// fields, quoted values and comments. A line ends at a line feed, a
// carriage return, or the two together.
cbf_text_reading cbf_read_text(std::string_view file);

// The answers for a header (the text before the first binary section):
// whether the library may be given it, and whether it names the array's
// dimensions (see cbf_text_reading).
struct cbf_header_answers {
  bool acceptable = true;
  bool names_array_size = false;
};

cbf_header_answers cbf_check_header(std::string_view text);

// Whether two names are the same without case, as the format's data
// names and MIME field names are compared.
bool cbf_same_without_case(std::string_view a, std::string_view b);

// The one reading of a binary section's size, for every reader of the
// format: whether the line is the MIME header's "X-Binary-Size:" field (its
// name at the start of the line, without case, and a colon straight after
// it), and the size it gives, the digits its value starts with after
// blanks and tabs, whatever follows them; -1 for a value that starts
// otherwise (a sign, a quote) or a size beyond 2^40. A line that starts
// with a blank is not the field: the library takes no size from it either.
bool cbf_binary_size(std::string_view line, int64_t& size);

// The line of the text that starts at `at`, without its end, and moves `at`
// past that end. The library ends a line at a line feed, a carriage return,
// or the two together, so a lone carriage return ends one too.
std::string_view cbf_next_line(std::string_view text, std::size_t& at);

}  // namespace talvo
