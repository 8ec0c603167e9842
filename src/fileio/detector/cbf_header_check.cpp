#include "fileio/detector/cbf_header_check.h"

namespace talvo {

namespace {

constexpr std::string_view kArraySizeName = "_array_structure_list.dimension";
constexpr std::string_view kOpening = "--CIF-BINARY-FORMAT-SECTION--";
constexpr std::string_view kClosing = "--CIF-BINARY-FORMAT-SECTION----";
constexpr std::string_view kDataBlock = "data_";

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The format's text is printable ASCII with blanks, tabs and line ends.
bool text_character(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  return (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') && c < 0x7f;
}

bool text_characters(std::string_view line) {
  for (const char c : line)
    if (!text_character(c)) return false;
  return true;
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A line outside text fields: its characters, and its words split at
// blanks, none a data name longer than the format allows. Quotes and
// comments are not looked at: the library copies any word that starts
// with "_" as a name.
bool value_line_acceptable(std::string_view line) {
  for (std::size_t i = 0; i < line.size();) {
    while (i < line.size() && blank(line[i])) {
      ++i;
    }
    const std::size_t start = i;
    while (i < line.size() && !blank(line[i])) {
      if (!text_character(line[i])) return false;
      ++i;
    }
    if (i > start && line[start] == '_' && i - start > CBF_LONGEST_DATA_NAME) return false;
  }
  return true;
}

// What a line outside text fields names as a word, not inside a quoted
// value or a comment: the array's dimensions, the start of a data block.
struct line_words {
  bool array_size = false;
  bool data_block = false;
};

line_words words_of(std::string_view line) {
  line_words found;
  for (std::size_t k = 0; k < line.size();) {
    const char c = line[k];
    if (blank(c)) {
      ++k;
      continue;
    }
    if (c == '#') break;  // a comment to the end of the line
    if (c == '\'' || c == '"') {
      // A quoted value ends at its quote followed by a blank or the line's end.
      std::size_t close = k + 1;
      while (close < line.size() && !(line[close] == c && (close + 1 == line.size() || blank(line[close + 1]))))
        ++close;
      k = close + 1;
      continue;
    }
    std::size_t stop = k;
    while (stop < line.size() && !blank(line[stop])) ++stop;
    const std::string_view word = line.substr(k, stop - k);
    if (cbf_same_without_case(word, kArraySizeName)) found.array_size = true;
    if (word.size() >= kDataBlock.size() && cbf_same_without_case(word.substr(0, kDataBlock.size()), kDataBlock))
      found.data_block = true;
    k = stop;
  }
  return found;
}

// The value of a MIME header line that starts with the name and a colon
// (the name without case); false for any other line.
bool field_value(std::string_view line, std::string_view name, std::string_view& value) {
  if (line.size() <= name.size() || line[name.size()] != ':' ||
      !cbf_same_without_case(line.substr(0, name.size()), name))
    return false;
  value = line.substr(name.size() + 1);
  const std::size_t first = value.find_first_not_of(" \t");
  value = first == std::string_view::npos ? std::string_view() : value.substr(first);
  value = value.substr(0, value.find_last_not_of(" \t") + 1);
  return true;
}

// The number at the start of a value; -1 without one.
int64_t leading_number(std::string_view value) {
  if (value.empty() || value[0] < '0' || value[0] > '9') return -1;
  int64_t n = 0;
  for (std::size_t i = 0; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    n = n * 10 + (value[i] - '0');
    if (n > (int64_t{1} << 40)) return -1;
  }
  return n;
}

// The MIME fields of one line of a section's header.
void read_field(std::string_view line, cbf_section& section) {
  std::string_view value;
  if (cbf_binary_size(line, section.size))
    return;
  if (field_value(line, "X-Binary-ID", value))
    section.id = leading_number(value);
  else if (field_value(line, "Content-Transfer-Encoding", value))
    section.encoding = value;
  else if (field_value(line, "X-Binary-Element-Byte-Order", value))
    section.byte_order = value;
  else if (field_value(line, "Content-MD5", value))
    section.md5 = value;
}

// The walk's state from one stretch of text to the next.
struct walk {
  cbf_text_reading reading;
  bool in_text_field = false;
  int64_t blocks = 0;
  bool in_header = true;  // before the first binary section
};

// The lines of the text up to a start marker (or the file's end): their
// characters and names, the data blocks they begin, and the MIME header
// of the section they lead to. opened: the last opening boundary followed
// a line ";" and no line starting with ";" came after it.
void read_stretch(std::string_view text, walk& w, cbf_section& section, bool& opened) {
  std::string_view previous;
  bool bounded = false;  // an opening boundary came before
  for (std::size_t at = 0; at < text.size();) {
    const std::string_view line = cbf_next_line(text, at);
    if (!line.empty() && line.front() == ';') {
      // A line that starts with ";" opens or closes a text field.
      w.in_text_field = !w.in_text_field;
      opened = false;
      if (w.reading.acceptable && !text_characters(line)) w.reading.acceptable = false;
    } else if (w.in_text_field) {
      if (w.reading.acceptable && !text_characters(line)) w.reading.acceptable = false;
      if (line == kOpening) {
        section = cbf_section{};
        bounded = true;
        opened = previous == ";";
      } else if (bounded) {
        read_field(line, section);
      }
    } else {
      if (w.reading.acceptable && !value_line_acceptable(line)) w.reading.acceptable = false;
      const line_words words = words_of(line);
      if (words.array_size && w.in_header) w.reading.names_array_size = true;
      if (words.data_block) ++w.blocks;
      if (line == kOpening) {
        // A boundary outside a text field opens no MIME header the format
        // writes: its fields are still read.
        section = cbf_section{};
        bounded = true;
        opened = false;
      } else if (bounded) {
        read_field(line, section);
      }
    }
    previous = line;
  }
}

}  // namespace

bool cbf_same_without_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (lower_ascii(a[k]) != lower_ascii(b[k])) return false;
  return true;
}

bool cbf_binary_size(std::string_view line, int64_t& size) {
  std::string_view value;
  if (!field_value(line, "X-Binary-Size", value)) return false;
  size = leading_number(value);
  return true;
}

std::string_view cbf_next_line(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  std::size_t end = text.find_first_of("\r\n", start);
  if (end == std::string_view::npos) end = text.size();
  at = end + 1;
  if (end < text.size() && text[end] == '\r' && at < text.size() && text[at] == '\n') ++at;
  return text.substr(start, end - start);
}

cbf_text_reading cbf_read_text(std::string_view file) {
  walk w;
  std::size_t at = 0;
  while (at < file.size()) {
    const std::size_t marker = file.find(CBF_BINARY_START, at);
    cbf_section section;
    bool opened = false;
    read_stretch(file.substr(at, marker == std::string_view::npos ? std::string_view::npos : marker - at), w,
                 section, opened);
    if (marker == std::string_view::npos) break;
    w.in_header = false;
    // The library reads the declared number of bytes after the marker as
    // the section's data and takes what follows as text again. A marker
    // without a MIME header that declares its size is not a section this
    // format writes: the library then takes the size from the bytes after
    // the marker, reads a digest it never set and lexes whatever follows as
    // text, NUL bytes and all, which it cannot do safely.
    const bool at_line_start = marker > at && (file[marker - 1] == '\n' || file[marker - 1] == '\r');
    if (!opened || section.size < 0 || !at_line_start) w.reading.acceptable = false;
    section.data_start = marker + CBF_BINARY_START.size();
    section.block = w.blocks;
    w.reading.sections.push_back(section);
    // The text after the data goes on inside the text field that holds
    // the section.
    w.in_text_field = true;
    if (section.size >= 0) {
      if (static_cast<uint64_t>(section.size) >= file.size() - section.data_start) break;
      at = section.data_start + static_cast<std::size_t>(section.size);
      continue;
    }
    const std::size_t end = file.find(kClosing, section.data_start);
    if (end == std::string_view::npos) break;
    at = end + kClosing.size();
  }
  return w.reading;
}

cbf_header_answers cbf_check_header(std::string_view text) {
  const cbf_text_reading reading = cbf_read_text(text);
  return {reading.acceptable, reading.names_array_size};
}

}  // namespace talvo
