/*
 * Lays out the named items of a native data file as fixed-length records, and finds one again by
 * name. An item opens with a text record: backslash, name, colon, eight digits counting its data
 * records, then a type letter; an array's data records follow. The writers share the caller's
 * record counter, each leaving it at the next free record, so the order of calls is the order in
 * the file. The search uses the same counts to hop over array data.
 */
#include "fileio/native/native_items.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "dialogue/text/codecs.h"
#include "dialogue/console/messages.h"
#include "dialogue/status.h"

using talvo::NATIVE_RECORD_LENGTH;
using talvo::NATIVE_VALUES_PER_RECORD;

namespace {

using Record = std::array<char, NATIVE_RECORD_LENGTH>;

std::string hex8(int32_t value) {
  std::string hex;
  IO_INT_TO_HEX(hex, value);
  return hex;
}

void write_text_record(talvo::RecordFile& file, const std::string& text, int32_t record) {
  Record r;
  r.fill(' ');
  std::size_t n = std::min(text.size(), static_cast<std::size_t>(NATIVE_RECORD_LENGTH));
  std::memcpy(r.data(), text.data(), n);
  // Set after the copy, so the line feed keeps the last byte even when the text fills the record.
  r[NATIVE_RECORD_LENGTH - 1] = '\n';
  file.write(record, r.data());
}

// Header of an array item: name, data-record count, type and sizes; the
// record is cut before the line feed when the name is too long.
std::string array_header(std::string_view name, int32_t count, char kind, int32_t bits, int32_t nx, int32_t ny) {
  // For data_array, ten characters long, the colon is byte 11, the count 12 to 19, 'a' 20 and the
  // kind 21. The search returns 21 as the position; open_array finds nx 17 bytes further on, at
  // 38, and ny at 46.
  std::string h;
  h += '\\';
  h += talvo::trim_blanks(name);
  h += ':';
  h += hex8(count);
  h += 'a';
  h += kind;
  h += hex8(bits);
  h += hex8(2);
  h += hex8(nx);
  h += hex8(ny);
  if (h.size() > static_cast<std::size_t>(NATIVE_RECORD_LENGTH - 1)) h.resize(NATIVE_RECORD_LENGTH - 1);
  return h;
}

bool region_fits(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, int32_t& status,
                 std::string_view position) {
  // The check has its own status, so its code can be offset by FIO_BASE and reported under the
  // calling writer's position.
  int32_t check = talvo::STATUS_GOOD;
  IO_REGION_CHECK(dim, region, check);
  if (check == talvo::STATUS_GOOD) return true;
  talvo::status_fail(status, talvo::FIO_BASE + check, position);
  return false;
}

// Rounds up to whole records: 300 words give 427 / 128 = 3, and 0 words give 0.
int32_t records_for(int64_t words) {
  return static_cast<int32_t>((words + NATIVE_VALUES_PER_RECORD - 1) / NATIVE_VALUES_PER_RECORD);
}

}  // namespace

void FIO_FWRITE_STRING(talvo::RecordFile& file, std::string_view name, std::string_view text, int32_t& record,
                       int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine FIO_FWRITE_STRING V0.3 ")) return;
  std::string r;
  IO_ENCODE_STRING(name, text, NATIVE_RECORD_LENGTH, r, status);
  file.write(record, r.data());
  ++record;
}

void FIO_FWRITE_REAL(talvo::RecordFile& file, std::string_view name, float value, int32_t& record,
                     int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine FIO_FWRITE_REAL V0.3 ")) return;
  std::string r;
  IO_ENCODE_REAL(name, value, NATIVE_RECORD_LENGTH, r, status);
  file.write(record, r.data());
  ++record;
}

void FIO_FWRITE_INTEGER(talvo::RecordFile& file, std::string_view name, int32_t value, int32_t& record,
                        int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine FIO_FWRITE_INTEGER V0.2 ")) return;
  std::string r;
  IO_ENCODE_INTEGER(name, value, NATIVE_RECORD_LENGTH, r, status);
  file.write(record, r.data());
  ++record;
}

void FIO_FWRITE_RARRAY(talvo::RecordFile& file, std::string_view name, const talvo::DIM_RECORD& dim,
                       const talvo::REGION_RECORD& region, const float* array, int32_t& record, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_FWRITE_RARRAY V0.3 ";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (!region_fits(dim, region, status, position)) return;
  int32_t nx = IO_REGION_NX(region);
  int32_t ny = IO_REGION_NY(region);
  // The header goes out before the data, so this count must equal the records written below. A 100
  // by 3 region has 300 values and takes 3.
  int32_t count = records_for(static_cast<int64_t>(nx) * ny);
  write_text_record(file, array_header(name, count, 'r', 32, nx, ny), record);

  // Rows are streamed through one record of 128 values; a row may end and
  // the next begin inside a record.
  std::array<float, NATIVE_VALUES_PER_RECORD> buffer{};
  int32_t slot = 0;
  for (int32_t y = region.y_start; y <= region.y_end; ++y) {
    const float* row = array + static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(dim.x) + (region.x_start - 1);
    int32_t done = 0;
    while (done < nx) {
      int32_t n = std::min(nx - done, NATIVE_VALUES_PER_RECORD - slot);
      std::memcpy(buffer.data() + slot, row + done, static_cast<std::size_t>(n) * sizeof(float));
      slot += n;
      done += n;
      if (slot == NATIVE_VALUES_PER_RECORD) {
        // From the header on, record names the last record written, so it advances before each
        // write; the closing increment makes it the next free one.
        file.write(++record, buffer.data());
        slot = 0;
      }
    }
  }
  if (slot > 0) {
    // Slots past the end still hold the previous record's values. Of 300 values 44 remain here,
    // and 84 zeros follow them.
    std::fill(buffer.begin() + slot, buffer.end(), 0.0f);
    file.write(++record, buffer.data());
  }
  ++record;
}

void FIO_FWRITE_L1ARRAY(talvo::RecordFile& file, std::string_view name, const talvo::DIM_RECORD& dim,
                        const talvo::REGION_RECORD& region, const uint8_t* mask, int32_t& record, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_FWRITE_L1ARRAY V0.2 ";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (!region_fits(dim, region, status, position)) return;
  int32_t nx = IO_REGION_NX(region);
  int32_t ny = IO_REGION_NY(region);
  int64_t elements = static_cast<int64_t>(nx) * ny;
  // A word carries 31 flags and its top bit stays clear. 4000 flags need 4030 / 31 = 130 words,
  // hence 2 records.
  int64_t words = (elements + talvo::NATIVE_FLAGS_PER_WORD - 1) / talvo::NATIVE_FLAGS_PER_WORD;
  int32_t count = records_for(words);
  write_text_record(file, array_header(name, count, 'l', 1, nx, ny), record);

  std::array<uint32_t, NATIVE_VALUES_PER_RECORD> buffer{};
  int32_t slot = 0;
  uint32_t word = 0;
  int32_t flag = 0;
  for (int32_t y = region.y_start; y <= region.y_end; ++y) {
    const uint8_t* row = mask + static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(dim.x) + (region.x_start - 1);
    for (int32_t i = 0; i < nx; ++i) {
      if (row[i] & 1u) word |= 1u << flag;
      if (++flag == talvo::NATIVE_FLAGS_PER_WORD) {
        buffer[static_cast<std::size_t>(slot++)] = word;
        word = 0;
        flag = 0;
        if (slot == NATIVE_VALUES_PER_RECORD) {
          file.write(++record, buffer.data());
          slot = 0;
        }
      }
    }
  }
  // A last, partly filled word may complete the record: 3960 flags make 127 full words and one of
  // 23 flags, which is written here, leaving no tail.
  if (flag > 0) {
    buffer[static_cast<std::size_t>(slot++)] = word;
    if (slot == NATIVE_VALUES_PER_RECORD) {
      file.write(++record, buffer.data());
      slot = 0;
    }
  }
  if (slot > 0) {
    std::fill(buffer.begin() + slot, buffer.end(), 0u);
    file.write(++record, buffer.data());
  }
  ++record;
}

// Stops at the first match. Without one, record and position keep their old values, and a bad
// entry status leaves found unset too, so callers preset found and test it first.
void FIO_FREAD_SEARCHITEM(talvo::RecordFile& file, std::string_view name, int32_t start_record, bool& found,
                          char& type, int32_t& record, int32_t& position, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine FIO_FREAD_SEARCHITEM V0.9 ")) return;
  found = false;
  type = '!';
  std::size_t end = name.find_last_not_of(std::string_view(" \0\t\n\r", 5));
  std::string_view wanted = end == std::string_view::npos ? std::string_view() : name.substr(0, end + 1);
  const std::size_t L = wanted.size();
  Record r;
  int64_t n = start_record < 1 ? 1 : start_record;
  while (n <= file.records() && file.read(n, r.data())) {
    if (r[0] != '\\') {
      ++n;
      continue;
    }
    // The name is followed by ":" and the type letter after the 8 count
    // digits must still lie inside the record.
    if (L + 11 <= static_cast<std::size_t>(NATIVE_RECORD_LENGTH - 1) && std::memcmp(r.data() + 1, wanted.data(), L) == 0 &&
        r[L + 1] == ':') {
      // The colon test keeps a search for x_axis from stopping at x_axis_label.
      found = true;
      type = r[L + 10];
      record = static_cast<int32_t>(n);
      position = static_cast<int32_t>(L + 11);
      return;
    }
    // Another item: jump over its data records. A record without ":" or
    // with a negative count is stepped over alone.
    int64_t skip = 0;
    const char* colon = static_cast<const char*>(std::memchr(r.data() + 2, ':', 505));
    if (colon != nullptr) {
      std::size_t digits_at = static_cast<std::size_t>(colon + 1 - r.data());
      // A colon at byte 506, the last one searched, leaves 5 bytes of a 512-byte record, so the
      // digits are cut to fit.
      std::size_t digits = std::min<std::size_t>(8, NATIVE_RECORD_LENGTH - digits_at);
      int32_t count = IO_HEX_TO_INT(std::string_view(colon + 1, digits));
      if (count > 0) skip = count;
    }
    // An item at record 12 with a count of 3 leads to record 16. Without the jump, array data
    // starting with a backslash byte could pass for an item.
    n += skip + 1;
  }
}
