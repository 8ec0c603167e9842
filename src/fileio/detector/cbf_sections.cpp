/*
 * Picks one binary section out of a CBF file held in memory, checks it against its digest and
 * decodes byte-offset data. The text reader cbf_read_text supplies the sections; the selectors
 * narrow them to one usable section, whose offset and size then bound the digest. Nothing is kept
 * between calls: the returned pointers and views last only as long as the caller's vector and file
 * bytes.
 */
#include "fileio/detector/cbf_sections.h"

#include <algorithm>
#include <limits>

#include "fileio/detector/cbf_header_check.h"
#include "fileio/stream/md5_digest.h"

namespace talvo {

std::vector<cbf_section> cbf_binary_sections(std::string_view file) { return cbf_read_text(file).sections; }

const cbf_section* cbf_binary_section(const std::vector<cbf_section>& sections, std::string_view file, int64_t id) {
  const cbf_section* found = nullptr;
  for (const cbf_section& section : sections) {
    // Sections come in file order, so the first one past block 1 ends the search; an equal
    // identifier in a later block is no duplicate.
    if (section.block > 1) break;
    if (section.id != id) continue;
    if (found != nullptr) return nullptr;
    found = &section;
  }
  // The size is compared with the bytes left after data_start, not added to it, since a huge
  // declared size could overflow the sum. The negative test must come before the cast to unsigned.
  if (found == nullptr || found->size < 0 || static_cast<uint64_t>(found->size) > file.size() - found->data_start ||
      !cbf_same_without_case(found->encoding, "BINARY"))
    return nullptr;
  return found;
}

const cbf_section* cbf_plain_section(const std::vector<cbf_section>& sections, std::string_view file, int64_t id) {
  const cbf_section* found = cbf_binary_section(sections, file, id);
  if (found == nullptr ||
      !(found->byte_order.empty() || cbf_same_without_case(found->byte_order, "LITTLE_ENDIAN")))
    return nullptr;
  return found;
}

std::string_view cbf_header_text(std::string_view file) { return file.substr(0, file.find(CBF_BINARY_START)); }

bool cbf_header_names_array_size(std::string_view header) { return cbf_read_text(header).names_array_size; }

bool cbf_digest_matches(std::string_view file, const cbf_section& section) {
  if (section.md5.empty()) return true;
  if (section.size < 0 || static_cast<uint64_t>(section.size) > file.size() - section.data_start) return false;
  const auto* bytes = reinterpret_cast<const uint8_t*>(file.data()) + section.data_start;
  return base64_of_digest(md5_digest(bytes, static_cast<std::size_t>(section.size))) == section.md5;
}

std::size_t cbf_byte_offset_elements(const uint8_t* data, std::size_t size, std::size_t count) {
  std::size_t at = 0;
  std::size_t n = 0;
  while (n < count) {
    // A difference takes 1, 2, 4 or 8 bytes, least significant first; the
    // lowest value of a width (80, 8000, 80000000) says that the next
    // width follows.
    std::size_t width = 1;
    for (;;) {
      if (width > size - at) return n;
      // Bytes 80 00 01 are one element: 80 asks for two more bytes, and 00 01 is not the lowest
      // 16-bit value. At width 8 longer stays false, so the width never passes 8.
      bool longer = width < 8 && data[at + width - 1] == 0x80;
      for (std::size_t k = 0; longer && k + 1 < width; ++k) longer = data[at + k] == 0;
      at += width;
      if (!longer) break;
      width *= 2;
    }
    ++n;
  }
  return n;
}

// The 64-bit running sum is checked against T after each difference, so every step starts within
// T's range and cannot overflow. Bytes 05 FE 80 00 01 give 5, 3 and 259.
template <typename T>
bool cbf_decode_byte_offset(const uint8_t* data, std::size_t size, std::size_t count, T* out, std::size_t* held) {
  constexpr int64_t lowest = std::numeric_limits<T>::min();
  constexpr int64_t highest = std::numeric_limits<T>::max();
  int64_t value = 0;
  std::size_t at = 0;
  std::size_t n = 0;
  while (n < count) {
    // The common case first: a difference of one byte, with room for the
    // longest difference after it.
    if (at + 7 <= size) {
      // One element takes at most 1 + 2 + 4 = 7 bytes here, so the test above covers every read in
      // this branch.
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
      // Near the end: each length checked against the bytes left; the
      // data that end inside an element hold the elements before it.
      const auto ended = [&] {
        // held is written only when the data run out; the other false returns leave it untouched.
        if (held != nullptr) *held = n;
        return false;
      };
      if (at >= size) return ended();
      if (data[at] != 0x80) {
        value += static_cast<int8_t>(data[at]);
        at += 1;
      } else {
        if (at + 3 > size) return ended();
        const auto short_value = static_cast<uint16_t>(data[at + 1] | (data[at + 2] << 8));
        if (short_value == 0x8000) return ended();  // no room for a 32-bit difference here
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

// The template's body is in this source file, so callers elsewhere can link only to these six
// element types; another type needs its own line here.
template bool cbf_decode_byte_offset<int8_t>(const uint8_t*, std::size_t, std::size_t, int8_t*, std::size_t*);
template bool cbf_decode_byte_offset<uint8_t>(const uint8_t*, std::size_t, std::size_t, uint8_t*, std::size_t*);
template bool cbf_decode_byte_offset<int16_t>(const uint8_t*, std::size_t, std::size_t, int16_t*, std::size_t*);
template bool cbf_decode_byte_offset<uint16_t>(const uint8_t*, std::size_t, std::size_t, uint16_t*, std::size_t*);
template bool cbf_decode_byte_offset<int32_t>(const uint8_t*, std::size_t, std::size_t, int32_t*, std::size_t*);
template bool cbf_decode_byte_offset<uint32_t>(const uint8_t*, std::size_t, std::size_t, uint32_t*, std::size_t*);

}  // namespace talvo
