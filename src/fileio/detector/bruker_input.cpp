/*
 * Reads an area-detector frame from a file into an image record. FIO_IN_BRUKER drives the work: it
 * opens the file, has FIO_IN_HEADBRUKER turn the text header into sizes and counts, reads the
 * pixel block into a full-size frame of its own, and passes that frame to the overflow readers,
 * which correct it in place. The steps share one stream unit, so each table reader first sets the
 * position and then reads on. The 2-byte table must come before the 4-byte one, which looks for
 * large values the first may have put there.
 */
#include "fileio/detector/image_cut_warning.h"
#include "fileio/detector/bruker_input.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "dialogue/text/codecs.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "dialogue/text/tokens.h"
#include "fileio/stream/byte_stream.h"
#include "fileio/commands/data_file_prompts.h"
#include "fileio/commands/content_tests.h"
#include "fileio/stream/image_result.h"
#include "fileio/stream/pixel_conversion.h"
#include "fileio/stream/row_readers.h"
#include "fileio/stream/stream_size.h"
#include "fileio/stream/image_size_watch.h"

namespace {

using talvo::STATUS_GOOD;

using talvo::say;

// Diagnostics go to the console only.
void diagnostic(std::string_view text) { talvo::console_write(text, true); }

bool machine_big_endian() {
  int32_t s = STATUS_GOOD;
  return IO_BIG_ENDIAN(s);
}

// The size of a table of count values of the given width, padded to a
// multiple of 16 bytes.
int64_t padded_table(int64_t count, int64_t bytes) { return 16 * ((count * bytes - 1) / 16 + 1); }

// The value alone cannot show a failure, so callers must look at ok; the status of the conversion
// is dropped and never reaches theirs.
int32_t to_int(const std::string& token, bool& ok) {
  int32_t v = 0;
  int32_t s = STATUS_GOOD;
  IO_TOKTI(token, ok, v, s);
  return v;
}

// One table pass: pixels in file order (data rows from the last to the
// first), each pixel that wants a value taking the next one of the table.
template <typename T, typename Wants>
void table_pass(int32_t unit, int64_t table_byte, int32_t count, int32_t columns, int32_t rows, int32_t x_dimension,
                int32_t y_dimension, int32_t x_size, int32_t y_size, float* data, int32_t& return_code,
                int32_t swap_mode, Wants wants) {
  constexpr int32_t kPiece = 512;
  int32_t rc = 0;
  int32_t got = 0;
  // A read of zero bytes only places the stream. table_byte counts from 1 and the offset from 0,
  // hence the - 1.
  fio_filereadoffc(unit, table_byte - 1, 0, 0, 0, rc, got, nullptr);
  if (rc != 0) {
    say("ERROR: Error in inputting overflow pixel value");
    return_code = 2;
    return;
  }
  T piece[kPiece];
  int32_t remaining = count;
  int32_t held = 0;
  int32_t next = 0;
  // The bounds keep the writes inside the array. With an array smaller than the frame the pairing
  // would slip, because the values carry no positions and the pixels left out do not use up
  // theirs; FIO_IN_BRUKER therefore passes the whole frame with all sizes equal.
  const int32_t last_row = std::min({rows, y_size, y_dimension});
  const int32_t last_column = std::min({columns, x_size, x_dimension});
  for (int32_t y = last_row; y >= 1 && remaining > 0; --y) {
    float* row = data + static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(x_dimension);
    for (int32_t x = 1; x <= last_column && remaining > 0; ++x) {
      if (!wants(row[x - 1])) continue;
      if (next >= held) {
        // remaining counts the values not yet used, so at a refill it is also what is left unread:
        // a table of 1000 is read as 512 and then 488, and the padding after it is not touched.
        held = std::min(remaining, kPiece);
        fio_filereadc(unit, sizeof piece, held * static_cast<int32_t>(sizeof(T)), swap_mode, rc, got, piece);
        if (rc != 0) {
          say("ERROR: Error in inputting overflow pixel value");
          return_code = 2;
          return;
        }
        next = 0;
      }
      // A float holds whole numbers exactly up to 16777216, so larger 4-byte values may be
      // rounded: 16777217 becomes 16777216.
      row[x - 1] = static_cast<float>(piece[next++]);
      --remaining;
    }
  }
  // Values left over mean fewer marked pixels than the header's count. That is reported, but the
  // pass still returns 0. In the opposite case the surplus marked pixels keep their marker value
  // without a message.
  if (remaining > 0) {
    diagnostic("num_remaining = " + talvo::format_i(remaining, 10));
    say("ERROR: Error in number of overflow pixel values");
  }
  return_code = 0;
}

// Sets the status and returns true when an array dimension is below 1, so a caller only has to
// return; with both bad, x is the one named.
bool dimensions_bad(int32_t x_dimension, int32_t y_dimension, std::string_view position, int32_t& status) {
  if (x_dimension < 1) {
    talvo::status_fail(status, talvo::FIO_BASE + 1, position);
    return true;
  }
  if (y_dimension < 1) {
    talvo::status_fail(status, talvo::FIO_BASE + 2, position);
    return true;
  }
  return false;
}

}  // namespace

void FIO_IN_HEADBRUKER(int32_t unit, int32_t& format, int32_t& columns, int32_t& rows, int32_t& bytes_per_pixel,
                       int32_t& bytes_per_underflow, int64_t& first_data_byte, int32_t& underflow_count,
                       int32_t& overflow_count, int32_t& overflow2_count, int32_t& return_code, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_IN_HEADBRUKER V0.3";
  if (talvo::status_bad_on_entry(status, position)) return;
  format = columns = rows = bytes_per_pixel = bytes_per_underflow = -1;
  underflow_count = overflow_count = overflow2_count = -1;
  int32_t blocks = -1;
  return_code = 0;
  // Only a regular file is read: the header lines of a device that gives
  // bytes for ever would never end.
  if (fio_regular_file_descriptor(unit) < 0) {
    say("WARNING: Error in inputting header line");
    return_code = 2;
    return;
  }
  std::vector<std::string> values(10);
  // There is no end condition here: the loop stops at the block limit, at a failed read, or when
  // FIO_IN_KEYBRUKER gives a bad status or a nonzero split. One block of 512 bytes holds six whole
  // lines, as a seventh would end at byte 560.
  for (int64_t offset = 0;; offset += 80) {
    // Lines stop at the end of the header blocks when the header gives them.
    if (blocks >= 0 && offset + 80 > 512 * static_cast<int64_t>(blocks)) break;
    char line[80];
    int32_t rc = 0;
    int32_t got = 0;
    // Each line follows the one before: only the first read places the
    // stream, so the stream's buffer serves the lines after it.
    if (offset == 0)
      fio_filereadoffc(unit, offset, sizeof line, sizeof line, 0, rc, got, line);
    else
      fio_filereadc(unit, sizeof line, sizeof line, 0, rc, got, line);
    if (rc != 0) {
      say("WARNING: Error in inputting header line");
      return_code = 2;
      return;
    }
    std::string keyword;
    int32_t count = 0;
    int32_t split = 0;
    FIO_IN_KEYBRUKER(std::string_view(line, sizeof line), 10, split, keyword, count, values, status);
    if (status != STATUS_GOOD || split != 0) break;
    bool ok = false;
    // values may still hold entries of an earlier line, so an index at or past count gives ok =
    // false and is not looked up. Each call sets ok afresh, so it must be tested before the next
    // call.
    auto value = [&](int i) { return i < count ? to_int(values[static_cast<std::size_t>(i)], ok) : (ok = false, -1); };
    if (keyword == "FORMAT ") {
      const int32_t v = value(0);
      // An unknown format is kept and only warned about; FIO_IN_BRUKER then treats it like 100.
      if (ok) format = v;
      if (!ok || (v != 86 && v != 100)) say("WARNING: Unknown Bruker format!!!");
    } else if (keyword == "HDRBLKS") {
      const int32_t v = value(0);
      if (ok) blocks = v;
    } else if (keyword == "NPIXELB") {
      int32_t v = value(0);
      if (ok) bytes_per_pixel = v;
      v = value(1);
      if (ok) bytes_per_underflow = v;
    } else if (keyword == "NROWS  ") {
      const int32_t v = value(0);
      if (ok) rows = v;
    } else if (keyword == "NCOLS  ") {
      const int32_t v = value(0);
      if (ok) columns = v;
    } else if (keyword == "NOVERFL") {
      // The meaning of the values hangs on the format, so FORMAT has to come earlier in the
      // header: with format still -1 the line is taken as three counts, underflows first.
      if (format == 86) {
        const int32_t v = value(0);
        if (ok) overflow_count = v;
      } else {
        int32_t v = value(0);
        if (ok) underflow_count = v;
        v = value(1);
        if (ok) overflow_count = v;
        v = value(2);
        if (ok) overflow2_count = v;
      }
    }
  }
  if (underflow_count == -1) underflow_count = 0;
  // With 15 header blocks the data start at byte 7681. Without a block count blocks is -1 and this
  // gives -511, which FIO_IN_BRUKER refuses as below 1.
  first_data_byte = 512 * static_cast<int64_t>(blocks) + 1;
  diagnostic("format = " + talvo::format_i(format, 10));
  diagnostic("starting_byte = " + talvo::format_i(first_data_byte, 10));
  diagnostic("num_underflow_pixels = " + talvo::format_i(underflow_count, 10));
  diagnostic("num_overflow_pixels = " + talvo::format_i(overflow_count, 10));
  diagnostic("num_overflow2 = " + talvo::format_i(overflow2_count, 10));
}

void FIO_IN_OVERBRUKER100(int32_t unit, int64_t table_byte, int32_t count, int32_t columns, int32_t rows,
                          int32_t x_dimension, int32_t y_dimension, int32_t x_size, int32_t y_size, float* data,
                          int32_t& return_code, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_IN_OVERBRUKER100 V0.2";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (dimensions_bad(x_dimension, y_dimension, position, status)) return;
  diagnostic("Entered FIO_IN_OVERBRUKER100");
  diagnostic("num_overflow_pixels,  = " + talvo::format_i0(count));
  diagnostic("starting_byte for overflow tables= " + talvo::format_i(table_byte, 10));
  // 255 is the largest value of a one-byte pixel and serves as the marker, so a pixel whose true
  // value is 255 needs a table entry as well.
  table_pass<uint16_t>(unit, table_byte, count, columns, rows, x_dimension, y_dimension, x_size, y_size, data,
                       return_code, machine_big_endian() ? 1 : 0, [](float v) { return v == 255.0f; });
}

void FIO_IN_OVERBRUKER2(int32_t unit, int64_t table_byte, int32_t count, int32_t columns, int32_t rows,
                        int32_t x_dimension, int32_t y_dimension, int32_t x_size, int32_t y_size, float* data,
                        int32_t& return_code, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_IN_OVERBRUKER2 V0.1";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (dimensions_bad(x_dimension, y_dimension, position, status)) return;
  diagnostic("Entered FIO_IN_OVERBRUKER2");
  diagnostic("num_overflow_pixels,  = " + talvo::format_i0(count));
  diagnostic("starting_byte for overflow tables= " + talvo::format_i(table_byte, 10));
  // The bound lies half a unit below 65535, the largest 2-byte value, so 65534 is left alone while
  // 65535 and anything above takes an entry.
  table_pass<uint32_t>(unit, table_byte, count, columns, rows, x_dimension, y_dimension, x_size, y_size, data,
                       return_code, machine_big_endian() ? 2 : 0, [](float v) { return v > 65534.5f; });
}

// Each record carries its own pixel position after the value, so no marker is searched for; of two
// records for one pixel the later wins.
void FIO_IN_OVERBRUKER(int32_t unit, int64_t table_byte, int32_t count, int32_t columns, int32_t rows,
                       int32_t x_dimension, int32_t y_dimension, int32_t x_size, int32_t y_size, float* data,
                       int32_t& return_code, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_IN_OVERBRUKER V0.2";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (dimensions_bad(x_dimension, y_dimension, position, status)) return;
  int32_t rc = 0;
  int32_t got = 0;
  // A failure to place the stream is not tested here: it keeps the loop from starting and is
  // reported after it.
  fio_filereadoffc(unit, table_byte - 1, 0, 0, 0, rc, got, nullptr);
  constexpr int32_t kPiece = 512;
  std::vector<char> piece(16 * kPiece);
  const int64_t pixels = static_cast<int64_t>(columns) * rows;
  for (int32_t done = 0; done < count && rc == 0;) {
    const int32_t n = std::min(kPiece, count - done);
    fio_filereadc(unit, static_cast<int32_t>(piece.size()), 16 * n, 0, rc, got, piece.data());
    if (rc != 0) break;
    for (int32_t k = 0; k < n; ++k) {
      const char* record = piece.data() + 16 * k;
      bool value_ok = false;
      bool position_ok = false;
      const int32_t value = to_int(std::string(record, 9), value_ok);
      const int32_t p = to_int(std::string(record + 9, 7), position_ok);
      // Records that cannot be read as numbers or that point outside the frame are passed over
      // without a message. The test on columns also guards the division below.
      if (!value_ok || !position_ok || columns < 1 || p < 0 || p >= pixels) continue;
      // p counts from 0 along the rows of the file, whose first row is the last in the array. In a
      // frame of 512 by 512, p = 1030 gives x = 7 and y = 512 - 2 = 510.
      const int32_t x = p % columns + 1;
      const int32_t y = rows - p / columns;
      if (x <= std::min(x_size, x_dimension) && y >= 1 && y <= std::min(y_size, y_dimension))
        data[static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(x_dimension) +
             static_cast<std::size_t>(x - 1)] = static_cast<float>(value);
    }
    done += n;
  }
  if (rc != 0) {
    say("ERROR: Error in inputting overflow pixel value");
    return_code = 2;
    return;
  }
  return_code = 0;
}

// The checks on the record come before the file is opened, so a record that cannot take an image
// costs the user no prompt.
void FIO_IN_BRUKER(bool name_given, std::string& file_name, talvo::IMAGE_RECORD& data,
                   talvo::EXPERIMENT_RECORD& experiment, int32_t& return_code, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_IN_BRUKER V0.8";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (dimensions_bad(data.dim.x, data.dim.y, position, status)) return;
  if (!talvo::record_arrays_hold(data)) return talvo::status_fail(status, talvo::FIO_BASE + 1, position);

  int32_t unit = 0;
  int32_t rc = 0;
  if (name_given) {
    FIO_FILEOPEN(file_name, "READ", rc, unit, status);
    if (status != STATUS_GOOD) return;
    if (rc != 0) {
      talvo::console_write("ERROR: Failed to open: " + file_name, true);
      return_code = rc;
      return;
    }
  } else {
    const talvo::asked_open asked =
        talvo::ask_and_open_for_reading("\"BRUKER\" AREA DETECTOR DATA FILE NAME",
                                        "Name of file containing \"BRUKER\" area detector format data", file_name, unit,
                                        status);
    if (asked == talvo::asked_open::escaped) {
      return_code = 1;
      return;
    }
    if (asked == talvo::asked_open::failed) return;
  }
  const talvo::stream_unit_closer closer(unit);
  auto fail = [&](int32_t code) { return_code = code; };

  int32_t format = 0, columns = 0, rows = 0, bytes = 0, underflow_bytes = 0;
  int32_t underflows = 0, overflows = 0, overflows2 = 0;
  int64_t start = 0;
  FIO_IN_HEADBRUKER(unit, format, columns, rows, bytes, underflow_bytes, start, underflows, overflows, overflows2,
                    return_code, status);
  // Whatever stopped the header reader ends as 5; its own code 2 would mean an unread overflow
  // table to the caller.
  if (status != STATUS_GOOD) return fail(5);
  if (return_code != 0) return fail(5);
  if (bytes != 1 && bytes != 2 && bytes != 4) return fail(9);
  // The image's size is the header's, whether or not the file holds all of
  // its pixels: a caller that does not take it learns so first. The frame
  // the header describes must then lie inside the file.
  if (columns >= 1 && rows >= 1 && !talvo::image_size_accepted(columns, rows)) return fail(5);
  const int64_t file_size = talvo::read_stream_size();
  // For 512 x 512 one-byte pixels from byte 7681 the file must hold 7680 + 262144 = 269824 bytes.
  // start must also fit 32 bits, because it is handed to the pixel readers as int32_t.
  if (columns < 1 || rows < 1 || start < 1 || start > INT32_MAX ||
      (start - 1) + static_cast<int64_t>(columns) * rows * bytes > file_size) {
    say("WARNING: The file is shorter than its header says: image not input");
    return fail(5);
  }

  // The whole frame is read and its overflows settled before the block that
  // fits the data array is taken, so the tables are followed pixel by pixel
  // whatever the array's size.
  std::vector<float> frame;
  try {
    frame.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0.0f);
  } catch (const std::bad_alloc&) {
    say("WARNING: Not enough memory to input the file");
    return fail(5);
  }
  const bool swap = machine_big_endian();
  // A status of its own, so that a failed pixel read ends as return code 5 and not as a bad status
  // for the caller.
  int32_t read_status = STATUS_GOOD;
  int32_t sx = 0;
  int32_t sy = 0;
  // The frame is read through a work buffer of at most 1 MiB, no larger
  // than the file.
  constexpr int32_t kBufferBytes = 1048576;
  const int32_t buffer_bytes = talvo::read_stream_buffer_bytes(kBufferBytes);
  uint8_t* const buffer = talvo::file_read_block(static_cast<std::size_t>(buffer_bytes)).data();
  // The buffer size is given in elements of the pixel type, hence the division by 2 and by 4 in
  // the other branches.
  if (bytes == 1) {
    FIO_INP_2DBYTE(unit, false, false, true, false, columns, rows, 1, 1, columns, rows, 1, 1,
                   static_cast<int32_t>(start), buffer_bytes, reinterpret_cast<int8_t*>(buffer), columns, rows, sx,
                   sy, frame.data(), read_status);
  } else if (bytes == 2) {
    talvo::DIM_RECORD frame_dim{columns, rows};
    talvo::DIM_RECORD size;
    FIO_INP_2DI2(unit, swap, false, false, true, false, columns, rows, 1, 1, columns, rows, 1, 1,
                 static_cast<int32_t>(start), buffer_bytes / 2, reinterpret_cast<int16_t*>(buffer), frame_dim, size,
                 frame.data(), read_status);
  } else {
    FIO_INP_2DI4(unit, swap, true, false, true, false, columns, rows, 1, 1, columns, rows, 1, 1,
                 static_cast<int32_t>(start), buffer_bytes / 4, reinterpret_cast<int32_t*>(buffer), columns, rows, sx,
                 sy, frame.data(), read_status);
  }
  if (read_status != STATUS_GOOD) {
    say("WARNING: The file is shorter than its header says: image not input");
    return fail(5);
  }

  // First byte after the pixels, again counted from 1. p then moves on in file order: underflows,
  // overflows, second overflows.
  int64_t p = start + static_cast<int64_t>(columns) * rows * bytes;
  if (underflows > 0) {
    say("WARNING:");
    say("WARNING: Owing to lack of test images TALVO does not input UNDERFLOW TABLES");
    say("WARNING: Contact the author with a suitable test image.");
    say("WARNING:");
    // The underflow table is stepped over so that the later tables are found: 100 one-byte entries
    // take up 112 bytes.
    p += padded_table(underflows, std::max(underflow_bytes, 1));
  }
  if (overflows > 0) {
    if (format == 86)
      FIO_IN_OVERBRUKER(unit, p, overflows, columns, rows, columns, rows, columns, rows, frame.data(), return_code,
                        status);
    else
      FIO_IN_OVERBRUKER100(unit, p, overflows, columns, rows, columns, rows, columns, rows, frame.data(), return_code,
                           status);
    if (status != STATUS_GOOD || return_code != 0) return fail(2);
  }
  if (overflows2 > 0) {
    // p still points at the first overflow table. Its 2-byte entries are padded too, so 1001 of
    // them take 2016 bytes and not 2002.
    p += padded_table(std::max(overflows, 0), 2);
    FIO_IN_OVERBRUKER2(unit, p, overflows2, columns, rows, columns, rows, columns, rows, frame.data(), return_code,
                       status);
    if (status != STATUS_GOOD || return_code != 0) return fail(2);
  }

  const int32_t nx = std::min(columns, data.dim.x);
  const int32_t ny = std::min(rows, data.dim.y);
  talvo::image_array<float>* scratch = talvo::image_scratch_or_warn(data);
  if (scratch == nullptr) {
    return_code = 5;
    return;
  }
  // Copied row by row because the row strides differ: with 1024 columns and an array 512 wide, row
  // 2 is taken from element 1024 and put at element 512, and the right half of each row is
  // dropped.
  for (int32_t y = 1; y <= ny; ++y)
    std::copy_n(frame.data() + static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(columns), nx,
                scratch->data() + static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(data.dim.x));
  talvo::image_result found;
  found.size = {nx, ny};
  found.overload = 80000.0f;
  found.region_to_image = true;
  talvo::commit_image(found, data, experiment);
  talvo::warn_when_image_cut(name_given, columns, rows, data.dim);
  return_code = 0;
}
