/*
 * Reads one frame of a CCD file into the data record. The header is turned into a layout of width,
 * height, value type and frame count, which is checked in steps: first size and type, then, after
 * the user's choice of frame, whether that frame lies wholly in the file. One of three row readers
 * fills a scratch array, and the record is changed only after a good read. The frame chosen last
 * stays in the shared file-input state and sets the next proposal.
 */
#include "fileio/detector/image_cut_warning.h"
#include "fileio/detector/princeton_input.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string_view>
#include <vector>

#include "graphics/system/widgets/value_questions.h"
#include "dialogue/text/codecs.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "fileio/fileio_state.h"
#include "fileio/stream/byte_stream.h"
#include "dialogue/console/prompts.h"
#include "fileio/commands/data_file_prompts.h"
#include "fileio/stream/row_readers.h"
#include "fileio/stream/stream_size.h"
#include "fileio/stream/image_result.h"
#include "fileio/stream/image_size_watch.h"

namespace {

using talvo::STATUS_GOOD;

constexpr int32_t kPrincetonHeaderBytes = 4100;

using talvo::say;

// Header values, least significant byte first whatever the machine.
int32_t princeton_header_i2(const std::vector<unsigned char>& h, std::size_t offset) {
  // The cast through int16_t brings back the sign: bytes FF FF give -1, which the layout code
  // tests for, and a stored size above 32767 comes out negative and is refused as below 1.
  return static_cast<int16_t>(static_cast<uint16_t>(h[offset] | (h[offset + 1] << 8)));
}
int32_t header_i4(const std::vector<unsigned char>& h, std::size_t offset) {
  // Each byte is widened to unsigned before its shift, because a top byte of 128 or more moved up
  // 24 bits would not fit a signed int.
  const uint32_t u = static_cast<uint32_t>(h[offset]) | (static_cast<uint32_t>(h[offset + 1]) << 8) |
                     (static_cast<uint32_t>(h[offset + 2]) << 16) | (static_cast<uint32_t>(h[offset + 3]) << 24);
  return static_cast<int32_t>(u);
}

struct PrincetonLayout {
  int32_t x = 0;
  int32_t y = 0;
  // 0 is read as 4-byte floats, 1 as 4-byte integers, 2 and 3 as 2-byte integers.
  int32_t type = 0;
  int32_t frames = 0;
};

// Settles which header fields count. A frame count other than 0 at byte 1446 brings the type from
// 108; otherwise the type is taken as 3 and the height comes from 34, or from 664 when 34 holds
// -1.
PrincetonLayout resolve_princeton_layout(const std::vector<unsigned char>& h) {
  PrincetonLayout l;
  l.x = princeton_header_i2(h, 42);
  l.y = princeton_header_i2(h, 656);
  l.frames = header_i4(h, 1446);
  if (l.frames != 0) {
    l.type = princeton_header_i2(h, 108);
  } else if (princeton_header_i2(h, 34) != -1) {
    l.y = princeton_header_i2(h, 34);
    l.type = 3;
  } else {
    // With 1024 at byte 656 and 256 rows at 664 this gives 4 frames of 256 rows. The division has
    // to come before l.y is overwritten with the row count.
    const int32_t rows = header_i4(h, 664);
    l.type = 3;
    // Without a row count there is no frame count to derive: one frame, and
    // the size check below refuses the file.
    l.frames = rows > 0 ? l.y / rows : 1;
    l.y = rows;
  }
  if (l.frames <= 0) l.frames = 1;
  return l;
}

}  // namespace

void FIO_IN_PRINCETON(bool gui, std::string& file_name, int32_t& return_code, talvo::IMAGE_RECORD& data,
                      int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_IN_PRINCETON V0.10 ";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (talvo::image_record_refused(data, status, position)) return;

  int32_t unit = 0;
  int32_t rc = 0;
  if (gui) {
    FIO_FILEOPEN(file_name, "READ", rc, unit, status);
    if (status != STATUS_GOOD) return;
    if (rc != 0) {
      return_code = 1;
      return;
    }
  } else {
    if (talvo::ask_and_open_for_reading("DATA FILE NAME", "Name of file containing data set", file_name, unit, status,
                                        "WARNING: Error in opening file, Please retype name") !=
        talvo::asked_open::opened)
      return;
  }
  const talvo::stream_unit_closer closer(unit);

  std::vector<unsigned char> header(kPrincetonHeaderBytes);
  int32_t got = 0;
  fio_filereadc(unit, kPrincetonHeaderBytes, kPrincetonHeaderBytes, 0, rc, got, header.data());
  if (rc != 0 || got < kPrincetonHeaderBytes) {
    say("WARNING: Problem reading in file header");
    return_code = rc != 0 ? rc : 5;
    return;
  }
  const PrincetonLayout l = resolve_princeton_layout(header);
  const int64_t file_size = talvo::read_stream_size();

  say("INFO: Size of image = " + talvo::format_i(l.x, 5) + " * " + talvo::format_i(l.y, 5));
  // This also keeps frame_bytes above 0 for the division further down.
  if (l.x < 1 || l.y < 1) {
    say("WARNING: The image size in the file header is not valid: image not input");
    return_code = 5;
    return;
  }
  if (l.type < 0 || l.type > 3) {
    say("WARNING: The file header gives an unsupported data type: image not input");
    return_code = 5;
    return;
  }
  if (!talvo::image_size_accepted(l.x, l.y)) {
    return_code = 5;
    return;
  }
  talvo::warn_image_cut(l.x, l.y, data);
  say("INFO: Number of stored images = " + talvo::format_i(l.frames, 5));

  int32_t frame = 1;
  if (l.frames > 1) {
    talvo::princeton_state_block& state = talvo::fileio_state().princeton;
    // With 10 frames, a last choice of 3 proposes 4, while 10 starts again at 1, as does a last
    // choice beyond the count of a shorter file.
    frame = state.last_frame < l.frames ? state.last_frame + 1 : 1;
    const std::vector<std::string> help{"Enter number of the required image to input from the image sequence"};
    const std::vector<std::string> error{"Enter integer within given range"};
    if (gui) {
      GS_INPI(true, 1, l.frames, true, "IMAGE NUMBER", 1, help, 1, error, frame, status);
    } else {
      IO_INPI(true, 1, l.frames, true, "IMAGE NUMBER", 1, help, 1, error, frame, status);
    }
    if (status != STATUS_GOOD) return;
    state.last_frame = frame;
  }

  // The frame must lie inside the file, and its first byte within reach of
  // the row readers.
  const int64_t value_bytes = l.type <= 1 ? 4 : 2;
  // Worked in 64 bits: 32767 * 32767 values of 4 bytes come to 4294705156, beyond int32_t.
  const int64_t frame_bytes = static_cast<int64_t>(l.x) * l.y * value_bytes;
  const int64_t frames_in_file =
      file_size > kPrincetonHeaderBytes ? (file_size - kPrincetonHeaderBytes) / frame_bytes : 0;
  // The minimum keeps a huge frame number from overflowing the product. With 3 whole frames in the
  // file, frame 5 gives the start after the third and is refused below.
  const int64_t start = kPrincetonHeaderBytes + std::min<int64_t>(frame - 1, frames_in_file) * frame_bytes;
  if (frame > frames_in_file || start >= INT32_MAX) {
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
  int32_t s = STATUS_GOOD;
  const bool swap = IO_BIG_ENDIAN(s);
  const int32_t x_end = std::min(l.x, data.dim.x);
  const int32_t y_end = std::min(l.y, data.dim.y);
  // The start byte is counted from 1, so frame 1 begins at 4101; the INT32_MAX check above leaves
  // room for the added 1.
  const int32_t start_byte = static_cast<int32_t>(start + 1);
  talvo::DIM_RECORD size;
  int32_t read_status = STATUS_GOOD;
  if (l.type == 0) {
    std::vector<float> buffer(kPrincetonHeaderBytes / 4);
    FIO_INP_2DR4(unit, swap, false, true, false, l.x, l.y, 1, 1, x_end, y_end, 1, 1, start_byte,
                 static_cast<int32_t>(buffer.size()), buffer.data(), data.dim.x, data.dim.y, size.x, size.y,
                 pixels.data(), read_status);
  } else if (l.type == 1) {
    std::vector<int32_t> buffer(kPrincetonHeaderBytes / 4);
    FIO_INP_2DI4(unit, swap, false, false, true, false, l.x, l.y, 1, 1, x_end, y_end, 1, 1, start_byte,
                 static_cast<int32_t>(buffer.size()), buffer.data(), data.dim.x, data.dim.y, size.x, size.y,
                 pixels.data(), read_status);
  } else {
    std::vector<int16_t> buffer(kPrincetonHeaderBytes / 2);
    FIO_INP_2DI2(unit, swap, l.type == 2, false, true, false, l.x, l.y, 1, 1, x_end, y_end, 1, 1, start_byte,
                 static_cast<int32_t>(buffer.size()), buffer.data(), data.dim, size, pixels.data(), read_status);
  }
  // The readers have a status of their own, so a short file ends in return code 5 with the
  // caller's status still good.
  if (read_status != STATUS_GOOD) {
    say("WARNING: The file is shorter than its header says: image not input");
    return_code = 5;
    return;
  }

  talvo::image_result found;
  found.size = size;
  found.title = file_name;
  // Half a step below 65535, so the highest unsigned 2-byte value lies above the limit and 65534
  // below it.
  found.overload = 65534.5f;
  talvo::EXPERIMENT_RECORD no_experiment_values;
  talvo::commit_image(found, data, no_experiment_values);
  talvo::warn_when_image_cut(gui, l.x, l.y, data.dim);
  data.defined = true;
  return_code = 0;
}
