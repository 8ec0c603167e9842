/*
 * Reads a CCD image whose binary header comes in two layouts. resolve turns either layout into one
 * Layout, and from there FIO_IN_HAMAMATSU checks and reads both kinds in the same way. The image
 * is clipped to the program arrays and read into a scratch array, and only a complete read is
 * committed to the data record. The header values are reported before they are checked, so the
 * user sees the numbers behind a refusal.
 */
#include "fileio/detector/image_cut_warning.h"
#include "fileio/detector/hamamatsu_input.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string_view>
#include <vector>

#include "dialogue/text/codecs.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "fileio/stream/byte_stream.h"
#include "fileio/commands/data_file_prompts.h"
#include "fileio/stream/row_readers.h"
#include "fileio/stream/stream_size.h"
#include "fileio/stream/image_result.h"
#include "fileio/stream/image_size_watch.h"

namespace {

using talvo::STATUS_GOOD;

// Enough for both layouts: the last value that resolve reads lies in bytes 48 and 49.
constexpr int32_t kHeaderBytes = 128;

using talvo::say;

// A header value, least significant byte first whatever the machine.
int32_t header_i2(const std::vector<unsigned char>& h, std::size_t offset) {
  // The value is signed: bytes FE FF make 0xFFFE, which is -2. A size stored above 32767 therefore
  // comes out negative and is refused by the check for sizes below 1.
  return static_cast<int16_t>(static_cast<uint16_t>(h[offset] | (h[offset + 1] << 8)));
}

// What the reader needs from either header layout. first_byte is the offset of the first pixel,
// counted from 0.
struct Layout {
  int32_t width = 0;
  int32_t height = 0;
  int32_t x_offset = 0;
  int32_t y_offset = 0;
  int32_t bits = 0;
  int32_t pixel_bytes = 2;
  int64_t first_byte = 0;
};

// The caller must supply at least 50 bytes. Values are taken as they stand; the caller checks the
// size.
Layout resolve(const std::vector<unsigned char>& h) {
  Layout l;
  if (h[0] == 'I' && h[1] == 'M') {
    l.width = header_i2(h, 4);
    l.height = header_i2(h, 6);
    l.x_offset = header_i2(h, 8);
    l.y_offset = header_i2(h, 10);
    // Type 2 means 2-byte pixels; any other value is read as 1 byte per pixel.
    const bool two_bytes = header_i2(h, 12) == 2;
    l.pixel_bytes = two_bytes ? 2 : 1;
    l.bits = two_bytes ? 16 : 8;
    // A negative comment length cannot be: the pixels then follow the header.
    l.first_byte = 64 + std::max(0, header_i2(h, 2));
  } else {
    l.x_offset = header_i2(h, 16);
    l.y_offset = header_i2(h, 18);
    l.width = header_i2(h, 20);
    l.height = header_i2(h, 22);
    // Only reported to the user: this layout is read as 2-byte pixels whatever the value.
    l.bits = header_i2(h, 48);
    l.pixel_bytes = 2;
    l.first_byte = 256;
  }
  return l;
}

}  // namespace

void FIO_IN_HAMAMATSU(bool gui, std::string& file_name, talvo::IMAGE_RECORD& data, int32_t& return_code,
                      int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_IN_HAMAMATSU V0.10 ";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (talvo::image_record_refused(data, status, position)) return;

  int32_t unit = 0;
  int32_t rc = 0;
  if (gui) {
    FIO_FILEOPEN(file_name, "READ", rc, unit, status);
    if (status != talvo::STATUS_GOOD) return;
    if (rc != 0) {
      return_code = rc;
      return;
    }
  } else if (talvo::ask_and_open_for_reading("DATA FILE NAME", "Name of file containing data set", file_name, unit,
                                             status, "WARNING: Error in opening file, Please retype name") !=
             talvo::asked_open::opened)
    return;
  // Closes the stream on every return from here on.
  const talvo::stream_unit_closer closer(unit);

  std::vector<unsigned char> header(512);
  int32_t got = 0;
  fio_filereadc(unit, 512, kHeaderBytes, 0, rc, got, header.data());
  if (rc != 0 || got < kHeaderBytes) {
    // A short read without an error code of its own is reported as 5.
    return_code = rc != 0 ? rc : 5;
    return;
  }
  const Layout l = resolve(header);
  const int64_t file_size = talvo::read_stream_size();

  say("INFO: Image X-offset = " + talvo::format_i(l.x_offset, 5));
  say("INFO: Image Y-offset = " + talvo::format_i(l.y_offset, 5));
  say("INFO: Size of image = " + talvo::format_i(l.width, 5) + " * " + talvo::format_i(l.height, 5));
  say("INFO: Number of bits per pixel = " + talvo::format_i(l.bits, 5));
  if (l.width < 1 || l.height < 1) {
    say("WARNING: The image size in the file header is not valid: image not input");
    return_code = 5;
    return;
  }
  if (!talvo::image_size_accepted(l.width, l.height)) {
    return_code = 5;
    return;
  }
  talvo::warn_image_cut(l.width, l.height, data);
  // The whole image must be in the file, even the part that the arrays will cut off. A 1000 * 1000
  // image of 2-byte pixels starting at 164 needs 2000164 bytes.
  if (file_size < 0 || l.first_byte + static_cast<int64_t>(l.width) * l.height * l.pixel_bytes > file_size) {
    say("WARNING: The file is shorter than its header says: image not input");
    return_code = 5;
    return;
  }

  // The image is read into the scratch array: a failed read changes nothing.
  talvo::image_array<float>* scratch = talvo::image_scratch_or_warn(data);
  if (scratch == nullptr) {
    return_code = 5;
    return;
  }
  talvo::image_array<float>& pixels = *scratch;
  const int32_t x_end = std::min(l.width, data.dim.x);
  const int32_t y_end = std::min(l.height, data.dim.y);
  // The row readers count bytes from 1. The cast cannot overflow, as first_byte is at most 64 +
  // 32767.
  const int32_t start_byte = static_cast<int32_t>(l.first_byte + 1);
  talvo::DIM_RECORD size;
  int32_t read_status = STATUS_GOOD;
  if (l.pixel_bytes == 2) {
    int32_t s = STATUS_GOOD;
    // Pixels are least significant byte first, so they need swapping only on a machine of the
    // opposite order.
    const bool swap = IO_BIG_ENDIAN(s);
    std::vector<int16_t> buffer(256);
    FIO_INP_2DI2(unit, swap, false, true, true, false, l.width, l.height, 1, 1, x_end, y_end, 1, 1, start_byte, 256,
                 buffer.data(), data.dim, size, pixels.data(), read_status);
  } else {
    std::vector<int8_t> buffer(128);
    FIO_INP_2DBYTE(unit, false, true, true, false, l.width, l.height, 1, 1, x_end, y_end, 1, 1, start_byte, 128,
                   buffer.data(), data.dim.x, data.dim.y, size.x, size.y, pixels.data(), read_status);
  }
  if (read_status != STATUS_GOOD) {
    say("WARNING: The file is shorter than its header says: image not input");
    return_code = 5;
    return;
  }

  talvo::image_result found;
  found.size = size;
  found.title = file_name;
  // Lies between 65534 and 65535, so a full-scale 16-bit pixel is above the level and the next
  // lower value is not.
  found.overload = 65534.5f;
  found.image_type = std::nullopt;
  talvo::EXPERIMENT_RECORD no_experiment_values;
  talvo::commit_image(found, data, no_experiment_values);
  talvo::warn_when_image_cut(gui, l.width, l.height, data.dim);
  return_code = 0;
}
