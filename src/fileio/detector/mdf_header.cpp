// The ".mdf" header block and the 4-byte real row writer.
#include "fileio/detector/mdf_header.h"

#include <algorithm>
#include <string>

#include "dialogue/status.h"
#include "dialogue/text/value_text.h"
#include "fileio/fileio_state.h"
#include "fileio/stream/byte_stream.h"

namespace {

// The last byte keyword lines may fill (counted from 0): "}" and the line
// feed take the final two.
constexpr int32_t kLinesEnd = talvo::MDF_HEADER_BYTES - 2;

// Only spaces are removed, not tabs. Text of nothing but spaces comes back as an empty view, which
// is how add_line recognises a blank key.
std::string_view without_trailing_blanks(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

// The length counts a closing NUL, so 6 means at most five characters. Zero or a negative length
// gives an empty view, and a length beyond the text gives the whole text.
std::string_view first_characters(std::string_view text, int32_t length_with_nul) {
  const auto n = static_cast<std::size_t>(std::max(length_with_nul - 1, 0));
  return text.substr(0, std::min(n, text.size()));
}

// The key is checked before the block is touched. An empty value is accepted and gives "KEY = ;".
void add_line(std::string_view position, std::string_view key, std::string_view value, int32_t& status) {
  const auto k = without_trailing_blanks(key).substr(0, talvo::MDF_TEXT_LENGTH);
  if (k.empty()) {
    talvo::status_fail(status, talvo::FIO_BASE + 33, position);
    return;
  }
  const auto v = without_trailing_blanks(value).substr(0, talvo::MDF_TEXT_LENGTH);
  int32_t rc = 0;
  // One is added to each length because FIO_HEADER_ADD takes one off for the NUL; without it the
  // last character would be lost.
  FIO_HEADER_ADD(0, static_cast<int32_t>(k.size()) + 1, k, 132, static_cast<int32_t>(v.size()) + 1, v, 132, rc);
  if (rc != 0) talvo::status_fail(status, talvo::FIO_BASE + 34, position);
}

}  // namespace

// Must run before the first line of each header: the block and its fill position live in the
// shared state and would otherwise still hold the previous header.
void FIO_HEADER_START(int32_t /*unit*/, int32_t& /*return_code*/) {
  auto& h = talvo::fileio_state().mdf_header;
  h.block.fill(' ');
  h.block[0] = '{';
  h.block[1] = '\n';
  h.fill = 2;
}

void FIO_HEADER_ADD(int32_t /*unit*/, int32_t key_length, std::string_view key, int32_t /*key_size*/,
                    int32_t value_length, std::string_view value, int32_t /*value_size*/, int32_t& return_code) {
  auto& h = talvo::fileio_state().mdf_header;
  const auto k = first_characters(key, key_length);
  const auto v = first_characters(value, value_length);
  const std::string line = std::string(k) + " = " + std::string(v) + ";\n";
  // The line is tested whole before the copy, so a refused one leaves block and fill unchanged and
  // a shorter one may still fit. Key "ABC" with value "12" takes 3 + 2 + 5 = 10 bytes, moving fill
  // from 2 to 12.
  if (h.fill < 0 || static_cast<int64_t>(h.fill) + static_cast<int64_t>(line.size()) > kLinesEnd) {
    return_code = 1;
    return;
  }
  std::copy(line.begin(), line.end(), h.block.begin() + h.fill);
  h.fill += static_cast<int32_t>(line.size());
  return_code = 0;
}

void FIO_HEADER_END(int32_t unit, int32_t& return_code) {
  auto& h = talvo::fileio_state().mdf_header;
  // The clamp keeps the padding inside the block and off the two closing bytes, whatever fill
  // holds.
  const int32_t from = std::clamp(h.fill, 0, kLinesEnd);
  std::fill(h.block.begin() + from, h.block.begin() + kLinesEnd, ' ');
  h.block[kLinesEnd] = '}';
  h.block[kLinesEnd + 1] = '\n';
  int32_t written = 0;
  fio_filewritec(unit, talvo::MDF_HEADER_BYTES, talvo::MDF_HEADER_BYTES, 0, h.block.data(), return_code, written);
}

void FIO_ADD_VASKOSTRING(int32_t /*unit*/, std::string_view key, std::string_view value, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_ADD_VASKOSTRING V0.1 ";
  if (talvo::status_bad_on_entry(status, position)) return;
  add_line(position, key, value, status);
}

void FIO_ADD_VASKOINTEGER(int32_t /*unit*/, std::string_view key, int32_t value, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_ADD_VASKOINTEGER V0.1 ";
  if (talvo::status_bad_on_entry(status, position)) return;
  std::string text;
  IO_ITOC(text, value);
  add_line(position, key, text, status);
}

void FIO_OUT_2DR4(int32_t unit, const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region,
                  const float* data, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_OUT_2DR4 V0.2 ";
  if (talvo::status_bad_on_entry(status, position)) return;
  // A failed check leaves its own code in status, which is then reported offset by FIO_BASE,
  // before anything is written.
  IO_REGION_CHECK(dim, region, status);
  if (status != talvo::STATUS_GOOD) {
    talvo::status_fail(status, talvo::FIO_BASE + status, position);
    return;
  }
  // Both ends belong to the region: columns 3 to 10 are 8 values.
  const int32_t count = region.x_end - region.x_start + 1;
  for (int32_t y = region.y_start; y <= region.y_end; ++y) {
    // Region positions count from 1, and rows lie dim.x apart, not the region's width. With dim.x
    // 2048, x_start 3 and y 2, the row starts at element 2048 + 2 = 2050. Widening before the
    // multiplication keeps large arrays from overflowing 32 bits.
    const std::size_t first = static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(dim.x) +
                              static_cast<std::size_t>(region.x_start - 1);
    int32_t rc = 0;
    int32_t written = 0;
    fio_filewrealc(unit, count, count, data + first, rc, written);
    // The rows after one that failed would fail too: the stream's error
    // tells the caller at the close.
    if (rc != 0) return;
  }
}
