#include "fileio/detector/cbf_header_check.h"

namespace talvo {

namespace {

constexpr std::string_view kArraySizeName = "_array_structure_list.dimension";

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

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

bool array_size_name(std::string_view word) { return cbf_same_without_case(word, kArraySizeName); }

}  // namespace

bool cbf_same_without_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (lower(a[k]) != lower(b[k])) return false;
  return true;
}

bool cbf_line_has_word(std::string_view line, bool (*wanted)(std::string_view)) {
  for (std::size_t k = 0; k < line.size();) {
    const char c = line[k];
    if (blank(c)) {
      ++k;
      continue;
    }
    if (c == '#') return false;  // a comment to the end of the line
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
    if (wanted(line.substr(k, stop - k))) return true;
    k = stop;
  }
  return false;
}

bool cbf_data_block_heading(std::string_view word) {
  constexpr std::string_view kHeading = "data_";
  return word.size() >= kHeading.size() && cbf_same_without_case(word.substr(0, kHeading.size()), kHeading);
}

std::string_view cbf_next_line(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  std::size_t end = text.find_first_of("\r\n", start);
  if (end == std::string_view::npos) end = text.size();
  at = end + 1;
  if (end < text.size() && text[end] == '\r' && at < text.size() && text[at] == '\n') ++at;
  return text.substr(start, end - start);
}

cbf_header_answers cbf_check_header(std::string_view text) {
  cbf_header_answers answers;
  bool in_text_field = false;
  std::size_t at = 0;
  while (at < text.size() && (answers.acceptable || !answers.names_array_size)) {
    const std::string_view line = cbf_next_line(text, at);
    // A line that starts with ";" opens or closes a text field.
    if (!line.empty() && line.front() == ';') {
      in_text_field = !in_text_field;
      if (answers.acceptable && !text_characters(line)) answers.acceptable = false;
      continue;
    }
    if (in_text_field) {
      if (answers.acceptable && !text_characters(line)) answers.acceptable = false;
      continue;
    }
    if (answers.acceptable && !value_line_acceptable(line)) answers.acceptable = false;
    if (!answers.names_array_size && cbf_line_has_word(line, array_size_name)) answers.names_array_size = true;
  }
  return answers;
}

}  // namespace talvo
