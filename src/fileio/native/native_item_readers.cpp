#include "fileio/native/native_item_readers.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "dialogue/text/codecs.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "fileio/stream/byte_stream.h"
#include "fileio/native/native_items.h"
#include "fileio/stream/pixel_conversion.h"

using talvo::NATIVE_RECORD_LENGTH;
using talvo::NATIVE_VALUES_PER_RECORD;

namespace {

using Record = std::array<char, NATIVE_RECORD_LENGTH>;

// The item record of the name, its number and the offset of its value
// fields; return code 1 or 2 when it is missing or of another type.
bool find_item(talvo::RecordFile& file, std::string_view name, char wanted_type, int32_t& return_code, Record& r,
               int32_t& record, std::size_t& offset, int32_t& status) {
  bool found = false;
  char type = '!';
  int32_t position = 0;
  FIO_FREAD_SEARCHITEM(file, name, 1, found, type, record, position, status);
  if (!found) {
    return_code = 1;
    return false;
  }
  if (type != wanted_type) {
    return_code = 2;
    return false;
  }
  if (!file.read(record, r.data())) {
    return_code = talvo::ITEM_DAMAGED;
    return false;
  }
  offset = static_cast<std::size_t>(position);
  return true;
}

// The 8-digit field at the offset, shortened where the record ends before
// its line feed.
std::string_view field(const Record& r, std::size_t offset) {
  constexpr std::size_t last = NATIVE_RECORD_LENGTH - 1;
  if (offset >= last) return {};
  return std::string_view(r.data() + offset, std::min<std::size_t>(8, last - offset));
}

// The data-record count of the item record: the 8 digits after its ":".
int32_t item_count(const Record& r, std::size_t name_length) { return IO_HEX_TO_INT(field(r, name_length + 2)); }

struct ArrayItem {
  int32_t record = 0;
  int32_t nx = 0;      // the file's extent
  int32_t ny = 0;
  int32_t nx_out = 0;  // the extent stored
  int32_t ny_out = 0;
};

// Decodes and checks an array item record; elements_per_record tells how
// many elements one data record holds (128 reals or 128 x 31 flags).
bool open_array(talvo::RecordFile& file, std::string_view name, char kind, int64_t elements_per_record,
                int32_t x_dimension, int32_t y_dimension, int32_t& return_code, ArrayItem& item, int32_t& status) {
  Record r;
  std::size_t offset = 0;
  if (!find_item(file, name, 'a', return_code, r, item.record, offset, status)) return false;
  if (r[offset] != kind) {
    return_code = 2;
    return false;
  }
  if (offset + 33 > static_cast<std::size_t>(NATIVE_RECORD_LENGTH - 1)) {
    return_code = talvo::ITEM_DAMAGED;
    return false;
  }
  item.nx = IO_HEX_TO_INT(field(r, offset + 17));
  item.ny = IO_HEX_TO_INT(field(r, offset + 25));
  if (item.nx < 0 || item.ny < 0) {
    return_code = talvo::ITEM_DAMAGED;
    return false;
  }
  return_code = 0;
  item.nx_out = item.nx;
  item.ny_out = item.ny;
  if (item.nx > x_dimension || item.ny > y_dimension) {
    int32_t s = talvo::STATUS_GOOD;
    IO_WRITE("File array size = " + talvo::format_i(item.nx, 10) + talvo::format_i(item.ny, 10), s);
    return_code = -1;
    item.nx_out = std::min(item.nx, std::max(x_dimension, 0));
    item.ny_out = std::min(item.ny, std::max(y_dimension, 0));
  }
  // The item's count of data records must cover its elements, and its
  // data records must lie inside the file.
  int64_t elements = static_cast<int64_t>(item.nx) * item.ny;
  int64_t needed = (elements + elements_per_record - 1) / elements_per_record;
  int32_t count = item_count(r, talvo::trim_blanks(name).size());
  if (count < needed || item.record + static_cast<int64_t>(count) > file.records()) {
    return_code = talvo::ITEM_DAMAGED;
    return false;
  }
  return true;
}

}  // namespace

void FIO_FREAD_STRING(talvo::RecordFile& file, std::string_view name, int32_t& return_code, std::string& text,
                      std::size_t capacity, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine FIO_FREAD_STRING V0.1 ")) return;
  Record r;
  int32_t record = 0;
  std::size_t offset = 0;
  if (!find_item(file, name, 's', return_code, r, record, offset, status)) return;
  // The text lies between its length field and the line feed; a length that
  // points outside takes what the record holds.
  std::size_t text_at = offset + 8;
  std::size_t room = text_at < static_cast<std::size_t>(NATIVE_RECORD_LENGTH - 1) ? NATIVE_RECORD_LENGTH - 1 - text_at : 0;
  int32_t length = IO_HEX_TO_INT(field(r, offset));
  std::size_t t = length < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(length), room);
  return_code = 0;
  if (t > capacity) {
    t = capacity;
    return_code = -1;
  }
  text.assign(r.data() + (t > 0 ? text_at : 0), t);
}

void FIO_FREAD_REAL(talvo::RecordFile& file, std::string_view name, int32_t& return_code, float& value,
                    int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine FIO_FREAD_REAL V0.1 ")) return;
  Record r;
  int32_t record = 0;
  std::size_t offset = 0;
  if (!find_item(file, name, 'r', return_code, r, record, offset, status)) return;
  value = IO_HEX_TO_REAL(field(r, offset));
  return_code = 0;
}

void FIO_FREAD_INTEGER(talvo::RecordFile& file, std::string_view name, int32_t& return_code, int32_t& value,
                       int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine FIO_FREAD_INTEGER V0.1 ")) return;
  Record r;
  int32_t record = 0;
  std::size_t offset = 0;
  if (!find_item(file, name, 'i', return_code, r, record, offset, status)) return;
  value = IO_HEX_TO_INT(field(r, offset));
  return_code = 0;
}

void FIO_FREAD_RARRAY(talvo::RecordFile& file, bool swap, std::string_view name, int32_t x_dimension,
                      int32_t y_dimension, int32_t& return_code, int32_t& nx, int32_t& ny, float* values,
                      int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine FIO_FREAD_RARRAY V0.2 ")) return;
  ArrayItem item;
  if (!open_array(file, name, 'r', NATIVE_VALUES_PER_RECORD, x_dimension, y_dimension, return_code, item, status))
    return;
  // Whole rows of the file are walked (nx elements each); the first nx_out
  // of each of the first ny_out rows are stored.
  // Each value goes from the file's record straight to its place.
  const talvo::pixel_store_fence fence;
  int64_t total = static_cast<int64_t>(item.ny_out) * item.nx;
  int64_t done = 0;
  int32_t col = 0;
  int32_t row = 0;
  int64_t n = item.record;
  while (done < total) {
    const unsigned char* record = file.record(++n);
    if (record == nullptr) {
      return_code = talvo::ITEM_DAMAGED;
      return;
    }
    int32_t m = static_cast<int32_t>(std::min<int64_t>(NATIVE_VALUES_PER_RECORD, total - done));
    int32_t j = 0;
    while (j < m) {
      int32_t run = std::min(m - j, item.nx - col);
      int32_t keep = std::clamp(item.nx_out - col, 0, run);
      if (keep > 0)
        talvo::convert_pixels(talvo::pixel_type::f32, swap, record + static_cast<std::size_t>(j) * sizeof(float),
                              static_cast<std::size_t>(keep),
                              values + static_cast<std::size_t>(row) * static_cast<std::size_t>(x_dimension) + col);
      j += run;
      col += run;
      if (col == item.nx) {
        col = 0;
        ++row;
      }
    }
    done += m;
  }
  nx = item.nx_out;
  ny = item.ny_out;
}

bool talvo::native_array_extent(RecordFile& file, std::string_view name, char kind, int32_t& nx, int32_t& ny) {
  int32_t status = STATUS_GOOD;
  int32_t return_code = 0;
  ArrayItem item;
  const int64_t per_record = kind == 'l' ? static_cast<int64_t>(NATIVE_VALUES_PER_RECORD) * NATIVE_FLAGS_PER_WORD
                                         : NATIVE_VALUES_PER_RECORD;
  if (!open_array(file, name, kind, per_record, INT32_MAX, INT32_MAX, return_code, item, status)) return false;
  nx = item.nx;
  ny = item.ny;
  return true;
}

namespace {

// The eight flags of each byte value, least significant bit first, as
// bytes of 0 or 1.
using flag_octet = std::array<uint8_t, 8>;
const std::array<flag_octet, 256>& flag_octets() {
  static const std::array<flag_octet, 256> table = [] {
    std::array<flag_octet, 256> t{};
    for (int v = 0; v < 256; ++v)
      for (int b = 0; b < 8; ++b) t[static_cast<std::size_t>(v)][static_cast<std::size_t>(b)] = (v >> b) & 1;
    return t;
  }();
  return table;
}

// Puts the first count flags of a word (bit 0 first) at flags, where room
// bytes may be written.
void unpack_flags(uint32_t word, int32_t count, uint8_t* flags, int64_t room) {
  const std::array<flag_octet, 256>& table = flag_octets();
  if (count == talvo::NATIVE_FLAGS_PER_WORD && room > talvo::NATIVE_FLAGS_PER_WORD) {
    // Four whole octets: the one byte beyond the word's flags is the next
    // word's first flag, which that word then sets.
    static_assert(talvo::NATIVE_FLAGS_PER_WORD == 31);
    for (int32_t b = 0; b < 32; b += 8) std::memcpy(flags + b, table[(word >> b) & 0xFFu].data(), 8);
    return;
  }
  int32_t b = 0;
  for (; b + 8 <= count; b += 8) std::memcpy(flags + b, table[(word >> b) & 0xFFu].data(), 8);
  if (b < count)
    std::memcpy(flags + b, table[(word >> b) & 0xFFu].data(), static_cast<std::size_t>(count - b));
}

}  // namespace

void FIO_FREAD_L1ARRAY(talvo::RecordFile& file, bool swap, std::string_view name, int32_t x_dimension,
                       int32_t y_dimension, int32_t& return_code, int32_t& nx, int32_t& ny, uint8_t* flags,
                       int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine FIO_FREAD_L1ARRAY V0.1 ")) return;
  constexpr int32_t per_word = talvo::NATIVE_FLAGS_PER_WORD;
  ArrayItem item;
  if (!open_array(file, name, 'l', static_cast<int64_t>(NATIVE_VALUES_PER_RECORD) * per_word, x_dimension,
                  y_dimension, return_code, item, status))
    return;
  std::array<uint32_t, NATIVE_VALUES_PER_RECORD> buffer{};
  int64_t total = static_cast<int64_t>(item.ny_out) * item.nx;
  int32_t slot = NATIVE_VALUES_PER_RECORD;
  int32_t bit = per_word;
  uint32_t word = 0;
  int32_t col = 0;
  int32_t row = 0;
  int64_t n = item.record;
  // Flags of a whole image that fills the array's rows lie one after
  // another: each word gives its flags at once.
  if (item.nx_out == item.nx && x_dimension == item.nx) {
    for (int64_t k = 0; k < total;) {
      if (slot == NATIVE_VALUES_PER_RECORD) {
        if (!file.read(++n, buffer.data())) {
          return_code = talvo::ITEM_DAMAGED;
          return;
        }
        if (swap) talvo::swap_bytes(buffer.data(), sizeof(buffer), 2);
        slot = 0;
      }
      const uint32_t flags_word = buffer[static_cast<std::size_t>(slot++)];
      const int32_t count = static_cast<int32_t>(std::min<int64_t>(per_word, total - k));
      unpack_flags(flags_word, count, flags + k, total - k);
      k += count;
    }
    nx = item.nx_out;
    ny = item.ny_out;
    return;
  }
  for (int64_t k = 0; k < total; ++k) {
    if (bit == per_word) {
      if (slot == NATIVE_VALUES_PER_RECORD) {
        if (!file.read(++n, buffer.data())) {
          return_code = talvo::ITEM_DAMAGED;
          return;
        }
        if (swap) talvo::swap_bytes(buffer.data(), sizeof(buffer), 2);
        slot = 0;
      }
      word = buffer[static_cast<std::size_t>(slot++)];
      bit = 0;
    }
    if (col < item.nx_out)
      flags[static_cast<std::size_t>(row) * static_cast<std::size_t>(x_dimension) + col] =
          static_cast<uint8_t>((word >> bit) & 1u);
    ++bit;
    if (++col == item.nx) {
      col = 0;
      ++row;
    }
  }
  nx = item.nx_out;
  ny = item.ny_out;
}
