#include "fileio/detector/cbf_sections.h"

#include <algorithm>
#include <limits>

#include "fileio/detector/cbf_header_check.h"
#include "fileio/stream/md5_digest.h"

namespace talvo {

namespace {

constexpr std::string_view kOpening = "--CIF-BINARY-FORMAT-SECTION--";
constexpr std::string_view kClosing = "--CIF-BINARY-FORMAT-SECTION----";

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A whole non-negative number, or -1.
int64_t whole_number(std::string_view text) {
  text = trimmed(text);
  if (text.empty()) return -1;
  int64_t n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
    if (n > (int64_t{1} << 40)) return -1;
  }
  return n;
}

// The fields of the MIME header, line by line; the last of a name counts.
void read_mime_header(std::string_view header, cbf_section& section) {
  const std::size_t opening = header.rfind(kOpening);
  if (opening != std::string_view::npos) header = header.substr(opening + kOpening.size());
  std::size_t at = 0;
  while (at < header.size()) {
    std::size_t end = header.find('\n', at);
    if (end == std::string_view::npos) end = header.size();
    const std::string_view line = header.substr(at, end - at);
    at = end + 1;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = trimmed(line.substr(0, colon));
    const std::string_view value = trimmed(line.substr(colon + 1));
    if (cbf_same_without_case(name, "X-Binary-Size"))
      section.size = whole_number(value);
    else if (cbf_same_without_case(name, "X-Binary-ID"))
      section.id = whole_number(value);
    else if (cbf_same_without_case(name, "Content-Transfer-Encoding"))
      section.encoding = value;
    else if (cbf_same_without_case(name, "X-Binary-Element-Byte-Order"))
      section.byte_order = value;
    else if (cbf_same_without_case(name, "Content-MD5"))
      section.md5 = value;
  }
}

// The data block headings among the lines of the text; in_text_field says
// whether the text starts inside a text field and becomes whether it ends
// inside one (a line that starts with ";" opens or closes one).
int64_t block_headings(std::string_view text, bool& in_text_field) {
  int64_t headings = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::string_view line = cbf_next_line(text, at);
    if (!line.empty() && line.front() == ';')
      in_text_field = !in_text_field;
    else if (!in_text_field && cbf_line_has_word(line, cbf_data_block_heading))
      ++headings;
  }
  return headings;
}

}  // namespace

std::vector<cbf_section> cbf_binary_sections(std::string_view file) {
  std::vector<cbf_section> sections;
  std::size_t at = 0;
  int64_t block = 0;
  bool in_text_field = false;
  while (at < file.size()) {
    const std::size_t marker = file.find(CBF_BINARY_START, at);
    if (marker == std::string_view::npos) break;
    cbf_section section;
    read_mime_header(file.substr(at, marker - at), section);
    // The text after a section's data goes on inside the text field that
    // holds the section.
    block += block_headings(file.substr(at, marker - at), in_text_field);
    in_text_field = true;
    section.block = block;
    section.data_start = marker + CBF_BINARY_START.size();
    sections.push_back(section);
    if (section.size >= 0) {
      if (static_cast<uint64_t>(section.size) >= file.size() - section.data_start) break;
      at = section.data_start + static_cast<std::size_t>(section.size);
      continue;
    }
    const std::size_t end = file.find(kClosing, section.data_start);
    if (end == std::string_view::npos) break;
    at = end + kClosing.size();
  }
  return sections;
}

const cbf_section* cbf_plain_section(const std::vector<cbf_section>& sections, std::string_view file, int64_t id) {
  const cbf_section* found = nullptr;
  for (const cbf_section& section : sections) {
    if (section.block > 1) break;
    if (section.id != id) continue;
    if (found != nullptr) return nullptr;
    found = &section;
  }
  if (found == nullptr || found->size < 0 || static_cast<uint64_t>(found->size) > file.size() - found->data_start ||
      !cbf_same_without_case(found->encoding, "BINARY") ||
      !(found->byte_order.empty() || cbf_same_without_case(found->byte_order, "LITTLE_ENDIAN")))
    return nullptr;
  return found;
}

std::string_view cbf_header_text(std::string_view file) { return file.substr(0, file.find(CBF_BINARY_START)); }

bool cbf_header_names_array_size(std::string_view header) { return cbf_check_header(header).names_array_size; }

bool cbf_digest_matches(std::string_view file, const cbf_section& section) {
  if (section.md5.empty()) return true;
  if (section.size < 0 || static_cast<uint64_t>(section.size) > file.size() - section.data_start) return false;
  const auto* bytes = reinterpret_cast<const uint8_t*>(file.data()) + section.data_start;
  return base64_of_digest(md5_digest(bytes, static_cast<std::size_t>(section.size))) == section.md5;
}

template <typename T>
bool cbf_decode_byte_offset(const uint8_t* data, std::size_t size, std::size_t count, T* out) {
  constexpr int64_t lowest = std::numeric_limits<T>::min();
  constexpr int64_t highest = std::numeric_limits<T>::max();
  int64_t value = 0;
  std::size_t at = 0;
  std::size_t n = 0;
  while (n < count) {
    // The common case first: a difference of one byte, with room for the
    // longest difference after it.
    if (at + 7 <= size) {
      const uint8_t b = data[at];
      int64_t difference = 0;
      if (b != 0x80) {
        difference = static_cast<int8_t>(b);
        at += 1;
      } else {
        const auto short_value = static_cast<uint16_t>(data[at + 1] | (data[at + 2] << 8));
        if (short_value != 0x8000) {
          difference = static_cast<int16_t>(short_value);
          at += 3;
        } else {
          const uint32_t long_value = static_cast<uint32_t>(data[at + 3]) |
                                      (static_cast<uint32_t>(data[at + 4]) << 8) |
                                      (static_cast<uint32_t>(data[at + 5]) << 16) |
                                      (static_cast<uint32_t>(data[at + 6]) << 24);
          if (long_value == 0x80000000u) return false;  // a 64-bit difference
          difference = static_cast<int32_t>(long_value);
          at += 7;
        }
      }
      value += difference;
    } else {
      // Near the end: each length checked against the bytes left.
      if (at >= size) return false;
      if (data[at] != 0x80) {
        value += static_cast<int8_t>(data[at]);
        at += 1;
      } else {
        if (at + 3 > size) return false;
        const auto short_value = static_cast<uint16_t>(data[at + 1] | (data[at + 2] << 8));
        if (short_value == 0x8000) return false;  // no room for a 32-bit difference here
        value += static_cast<int16_t>(short_value);
        at += 3;
      }
    }
    if (value < lowest || value > highest) return false;
    out[n++] = static_cast<T>(value);
  }
  // Data beyond the elements the header gives are the library's to judge.
  return at == size;
}

template bool cbf_decode_byte_offset<int8_t>(const uint8_t*, std::size_t, std::size_t, int8_t*);
template bool cbf_decode_byte_offset<uint8_t>(const uint8_t*, std::size_t, std::size_t, uint8_t*);
template bool cbf_decode_byte_offset<int16_t>(const uint8_t*, std::size_t, std::size_t, int16_t*);
template bool cbf_decode_byte_offset<uint16_t>(const uint8_t*, std::size_t, std::size_t, uint16_t*);
template bool cbf_decode_byte_offset<int32_t>(const uint8_t*, std::size_t, std::size_t, int32_t*);
template bool cbf_decode_byte_offset<uint32_t>(const uint8_t*, std::size_t, std::size_t, uint32_t*);

}  // namespace talvo
