#include "fileio/detector/byte_offset.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "fileio/stream/byte_stream.h"
#include "fileio/stream/pixel_conversion.h"

namespace talvo {

int byte_offset_difference(const uint8_t* bytes, int64_t available, int32_t& difference) {
  if (available < 1) return 0;
  if (bytes[0] != 0x80) {
    difference = static_cast<int8_t>(bytes[0]);
    return 1;
  }
  if (available < 3) return 0;
  const uint16_t short_value = static_cast<uint16_t>(bytes[1] | (bytes[2] << 8));
  if (short_value != 0x8000) {
    difference = static_cast<int16_t>(short_value);
    return 3;
  }
  if (available < 7) return 0;
  const uint32_t long_value = static_cast<uint32_t>(bytes[3]) | (static_cast<uint32_t>(bytes[4]) << 8) |
                              (static_cast<uint32_t>(bytes[5]) << 16) | (static_cast<uint32_t>(bytes[6]) << 24);
  difference = static_cast<int32_t>(long_value);
  return 7;
}

}  // namespace talvo

namespace {

// The longest difference: the escape byte, the 16-bit escape and 4 bytes.
constexpr int32_t kLongestDifference = 7;

void read_failed(int32_t unit, int32_t& retstat) {
  int32_t s = talvo::STATUS_GOOD;
  IO_WRITE("WARNING: Error in reading start of header: image not input", s);
  int32_t rc = 0;
  fio_fileclosec(unit, rc);
  retstat = 5;
}

}  // namespace

void FIO_PILATUS_IMAGE(int32_t unit, int32_t buffer_size, uint8_t* buffer, int32_t& bytes_valid,
                       int32_t& position, talvo::IMAGE_RECORD& image, int32_t& retstat, int32_t& status) {
  int64_t held = 0;
  talvo::pilatus_image_decode(unit, buffer_size, buffer, bytes_valid, position, -1, image, held, retstat, status);
  if (retstat == talvo::PILATUS_FILE_SHORT) read_failed(unit, retstat);
}

void talvo::pilatus_image_decode(int32_t unit, int32_t buffer_size, uint8_t* buffer, int32_t& bytes_valid,
                                 int32_t& position, int64_t section_bytes, IMAGE_RECORD& image, int64_t& held,
                                 int32_t& retstat, int32_t& status) {
  constexpr std::string_view where = "Subroutine FIO_PILATUS_IMAGE V0.3 ";
  if (talvo::status_bad_on_entry(status, where)) return;
  if (image.dim.x < 1) return talvo::status_fail(status, talvo::FIO_BASE + 1, where);
  if (image.dim.y < 1) return talvo::status_fail(status, talvo::FIO_BASE + 2, where);
  const std::size_t elements = static_cast<std::size_t>(image.dim.x) * static_cast<std::size_t>(image.dim.y);
  if (buffer_size < 2 * kLongestDifference || bytes_valid < 0 || bytes_valid > buffer_size ||
      image.data.size() < elements)
    return talvo::status_fail(status, talvo::FIO_BASE + 5, where);

  // The marker's last byte: the search only moves forward, and never looks
  // before the start of the buffer.
  int32_t p = position < 4 ? 4 : position;
  for (;; ++p) {
    if (p > bytes_valid) {
      retstat = 7;
      return;
    }
    if (std::memcmp(buffer + (p - 4), talvo::BINARY_START_MARKER, 4) == 0) break;
  }
  position = p;
  if (image.size.x < 1 || image.size.y < 1) return;
  if (image.size.x > image.dim.x || image.size.y > image.dim.y) {
    retstat = 6;
    return;
  }

  // Decoded into the readers' element buffer, kept for the run, first: a
  // file that ends early leaves the data array as it was.
  const int32_t nx = image.size.x;
  const int32_t ny = image.size.y;
  float* decoded = nullptr;
  try {
    decoded = reinterpret_cast<float*>(
        talvo::element_block(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny) * sizeof(float)).data());
  } catch (const std::bad_alloc&) {
    int32_t s = talvo::STATUS_GOOD;
    IO_WRITE("WARNING: Not enough memory to input the file", s);
    retstat = 5;
    return;
  }
  // The section's last byte, counted as the buffer's positions are (beyond
  // the buffer while it lies further in the file or is not known), and the
  // last byte that may be decoded now: the section's or the buffer's.
  int64_t section_end = section_bytes < 0 ? INT64_MAX : position + section_bytes;
  int32_t end = static_cast<int32_t>(std::min<int64_t>(bytes_valid, section_end));
  // The running value wraps like the detector's 32-bit counter.
  uint32_t value = 0;
  std::size_t k = 0;
  for (int32_t y = 1; y <= ny; ++y) {
    for (int32_t x = 1; x <= nx; ++x) {
      int32_t next = position + 1;
      // A full buffer may be followed by more of the file and of the
      // section: keep the unread bytes and fill the rest of the buffer
      // behind them.
      if (end - next + 1 < kLongestDifference && end == buffer_size) {
        const int32_t kept = bytes_valid - next + 1;
        if (kept > 0) std::memmove(buffer, buffer + (next - 1), static_cast<std::size_t>(kept));
        int32_t rc = 0;
        int32_t got = 0;
        fio_filereadc(unit, buffer_size - kept, buffer_size - kept, 0, rc, got, buffer + kept);
        if (rc != 0 && rc != 5) return read_failed(unit, retstat);
        bytes_valid = kept + got;
        if (section_end != INT64_MAX) section_end -= next - 1;
        end = static_cast<int32_t>(std::min<int64_t>(bytes_valid, section_end));
        next = 1;
      }
      int32_t difference = 0;
      const int used = talvo::byte_offset_difference(buffer + (next - 1), end - next + 1, difference);
      if (used == 0) {
        // The bytes left end the section, or the file before the section.
        held = static_cast<int64_t>(k);
        retstat = section_end > bytes_valid ? PILATUS_FILE_SHORT : PILATUS_SECTION_SHORT;
        return;
      }
      position = next + used - 1;
      value += static_cast<uint32_t>(difference);
      decoded[k++] = static_cast<float>(static_cast<int32_t>(value));
    }
  }
  k = 0;
  for (int32_t y = 1; y <= ny; ++y)
    for (int32_t x = 1; x <= nx; ++x) image.data[image.index(x, y)] = decoded[k++];
}
