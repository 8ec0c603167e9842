/*
 * Reads a rectangular region of an uncompressed image from an open stream into a real array,
 * optionally mirrored in x or y. The entry points differ in element type and conversion; they pack
 * their arguments into a Block and a Member and leave the work to read_rows. That checks the
 * arguments, positions the stream once and then reads forward through the caller's buffer, which
 * may hold less than a row or several rows. Columns and rows that are not wanted are read and
 * skipped, so the stream is never positioned again.
 */
#include "fileio/stream/row_readers.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "fileio/stream/byte_stream.h"

namespace {

// The request as the caller gave it. Starts and ends count from 1 and are inclusive, start_byte
// counts from 1 too, and buffer_size is in elements, not bytes. x_dimension is also the distance
// between rows of the output array.
struct Block {
  int32_t unit;
  bool x_reflect;
  bool y_reflect;
  bool transpose;
  int32_t width;
  int32_t height;
  int32_t x_start;
  int32_t y_start;
  int32_t x_end;
  int32_t y_end;
  int32_t x_bin;
  int32_t y_bin;
  int32_t start_byte;
  int32_t buffer_size;
  int32_t x_dimension;
  int32_t y_dimension;
};

struct Member {
  int32_t base;                // module base of argument errors
  int32_t swap_mode;           // byte-stream swap mode when swapping
  std::string_view position;   // error-position text
  std::string_view binning_message;
};

// The argument checks, in their order; 0 when all pass.
int32_t argument_error(const Block& b) {
  // The order decides which error is reported when several arguments are bad, and some numbers
  // stand for more than one argument. Once all pass, the region is not empty and lies inside the
  // image, and the buffer takes at least one element, so every refill in read_rows makes progress.
  if (b.x_dimension < 1) return 1;
  if (b.y_dimension < 1) return 2;
  if (b.width < 1) return 17;
  if (b.height < 1) return 18;
  if (b.x_start < 1) return 17;
  if (b.y_start < 1) return 18;
  if (b.x_end > b.width) return 5;
  if (b.y_end > b.height) return 6;
  if (b.x_start > b.x_end) return 5;
  if (b.y_start > b.y_end) return 6;
  if (b.x_bin < 1) return 17;
  if (b.y_bin < 1) return 18;
  if (b.start_byte < 1) return 17;
  if (b.buffer_size < 1) return 17;
  return 0;
}

// Converts a run of buffer elements into reals: a loop kept out of line so
// that the compiler vectorises it.
template <typename T, typename Convert>
[[gnu::noinline]] void convert_run(const T* __restrict src, int32_t count, float* __restrict dst, Convert convert) {
  for (int32_t i = 0; i < count; ++i) dst[i] = convert(src[i]);
}

// Reads the block's needed rows and stores the region; convert turns one
// element of the buffer into a real.
template <typename T, typename Convert>
void read_rows(const Block& b, const Member& m, bool swap, T* buffer, int32_t& x_size, int32_t& y_size,
               float* data, int32_t& status, Convert convert) {
  if (talvo::status_bad_on_entry(status, m.position)) return;
  if (int32_t n = argument_error(b); n != 0) return talvo::status_fail(status, m.base + n, m.position);

  constexpr int64_t w = static_cast<int64_t>(sizeof(T));
  const int32_t ncols = b.x_end - b.x_start + 1;
  const int32_t nrows = b.y_end - b.y_start + 1;
  // Mirrored in y, the region is counted from the file's last row: with height 100 and rows 11 to
  // 30 wanted, file rows 71 to 90 are read.
  const int32_t first_row = b.y_reflect ? b.height - b.y_end + 1 : b.y_start;
  // The buffer's capacity in bytes must be a 32-bit count.
  const int64_t buffer_elements = std::min<int64_t>(b.buffer_size, INT32_MAX / w);
  const int32_t buffer_bytes = static_cast<int32_t>(buffer_elements * w);

  int32_t rc = 0;
  int32_t got = 0;
  const int64_t offset = (static_cast<int64_t>(b.start_byte) - 1) + (static_cast<int64_t>(first_row) - 1) * b.width * w;
  // A count of 0 reads nothing and only positions the stream at the first needed row; the reads
  // below continue from there.
  fio_filereadoffc(b.unit, offset, buffer_bytes, 0, 0, rc, got, buffer);
  // Tested after the positioning but before its result, so an unsupported request gives this
  // message and status 9999 even when the positioning failed.
  if (b.x_bin != 1 || b.y_bin != 1 || b.transpose) {
    int32_t s = talvo::STATUS_GOOD;
    IO_WRITE(m.binning_message, s);
    status = 9999;
    return;
  }
  if (rc != 0) return talvo::status_fail(status, talvo::IO_BASE + 1005, m.position);

  // Columns of the file row that land inside the region and the array.
  const int32_t keep = std::min(ncols, b.x_dimension);
  // Mirrored in x, the kept columns are taken so that the array's first column is always filled.
  // With width 100, region 11 to 30 and an array 15 wide, keep is 15 and file columns 76 to 90 are
  // used; column 90 lands first.
  const int32_t c_low = b.x_reflect ? b.width - b.x_start + 2 - keep : b.x_start;
  const int32_t c_high = c_low + keep - 1;
  const int32_t swap_mode = swap ? m.swap_mode : 0;

  // Counts full file rows, not just the region's columns, and limits the last refill so that
  // nothing beyond the region's last row is asked for.
  int64_t remaining = static_cast<int64_t>(nrows) * b.width;
  int64_t filled = 0;
  int64_t pos = 0;
  for (int32_t k = 1; k <= nrows; ++k) {
    const int32_t out_row = b.y_reflect ? nrows + 1 - k : k;
    // Rows beyond the array have no destination but must still be consumed to keep the position
    // right. With y_reflect they come first, so the loop cannot stop at the first of them.
    float* row = out_row <= b.y_dimension
                     ? data + static_cast<std::size_t>(out_row - 1) * static_cast<std::size_t>(b.x_dimension)
                     : nullptr;
    int32_t c = 1;
    while (c <= b.width) {
      // Refills happen only when the buffer is used up, which can be in mid-row. With width 100
      // and a buffer of 64, row 1 takes 64 elements, then 36 of the next 64, and row 2 starts with
      // the 28 left.
      if (pos >= filled) {
        int64_t n = std::min(buffer_elements, remaining);
        int32_t bytes = static_cast<int32_t>(n * w);
        fio_filereadc(b.unit, buffer_bytes, bytes, swap_mode, rc, got, buffer);
        // A short read is a failure even if only unwanted elements are missing. Rows stored
        // earlier stay in data, while x_size and y_size are not set.
        if (rc != 0 || got != bytes) return talvo::status_fail(status, talvo::IO_BASE + 1005, m.position);
        filled = n;
        pos = 0;
        remaining -= n;
      }
      // The run of this row's elements that the buffer holds.
      int32_t run = static_cast<int32_t>(std::min<int64_t>(filled - pos, b.width - c + 1));
      if (row != nullptr) {
        // Clips the run to the wanted columns; when none of them is in it, hi is below lo and
        // nothing is stored.
        const int32_t lo = std::max(c, c_low);
        const int32_t hi = std::min(c + run - 1, c_high);
        const T* src = buffer + pos + (lo - c);
        if (b.x_reflect) {
          // Column lo goes to the highest index of the run and later columns move down: with width
          // 100 and x_start 11, column 76 goes to index 14 and column 90 to index 0.
          float* dst = row + (b.width - b.x_start + 1 - lo);
          for (int32_t i = 0; i <= hi - lo; ++i) dst[-i] = convert(src[i]);
        } else {
          if (hi >= lo) convert_run(src, hi - lo + 1, row + (lo - b.x_start), convert);
        }
      }
      pos += run;
      c += run;
    }
  }
  // The sizes stored, which are smaller than the region when the array is.
  x_size = std::min(ncols, b.x_dimension);
  y_size = std::min(nrows, b.y_dimension);
}


constexpr std::string_view kBinning = "ERROR: Re-binning, transposing on input not yet implemented";

}  // namespace

void FIO_INP_2DBYTE(int32_t unit, bool is_signed, bool x_reflect, bool y_reflect, bool transpose, int32_t width,
                    int32_t height, int32_t x_start, int32_t y_start, int32_t x_end, int32_t y_end, int32_t x_bin,
                    int32_t y_bin, int32_t start_byte, int32_t buffer_size, int8_t* buffer, int32_t x_dimension,
                    int32_t y_dimension, int32_t& x_size, int32_t& y_size, float* data, int32_t& status) {
  // Filled by position, so the order must match the fields of Block; most are int32_t and a
  // swapped pair would compile.
  Block b{unit, x_reflect, y_reflect, transpose, width, height, x_start, y_start, x_end, y_end,
          x_bin, y_bin, start_byte, buffer_size, x_dimension, y_dimension};
  // Single bytes have no order to swap, hence mode 0 here and false in the calls below.
  Member m{talvo::FIO_BASE, 0, "Subroutine FIO_INP_2DBYTE V0.6 ",
           "ERROR: Re-binning/transposing on input not yet implemented"};
  if (is_signed)
    read_rows(b, m, false, buffer, x_size, y_size, data, status, [](int8_t v) { return static_cast<float>(v); });
  else
    read_rows(b, m, false, buffer, x_size, y_size, data, status,
              [](int8_t v) { return static_cast<float>(static_cast<uint8_t>(v)); });
}

void FIO_INP_2DI2(int32_t unit, bool swap, bool is_signed, bool x_reflect, bool y_reflect, bool transpose,
                  int32_t width, int32_t height, int32_t x_start, int32_t y_start, int32_t x_end, int32_t y_end,
                  int32_t x_bin, int32_t y_bin, int32_t start_byte, int32_t buffer_size, int16_t* buffer,
                  const talvo::DIM_RECORD& dim, talvo::DIM_RECORD& size, float* data, int32_t& status) {
  Block b{unit, x_reflect, y_reflect, transpose, width, height, x_start, y_start, x_end, y_end,
          x_bin, y_bin, start_byte, buffer_size, dim.x, dim.y};
  // The base differs between the entry points, so the same bad argument gives another status in
  // FIO_INP_2DI4 and FIO_INP_2DI8, which use IO_BASE.
  Member m{talvo::FIO_BASE, 1, "Subroutine FIO_INP_2DI2 V0.6 ", kBinning};
  if (is_signed)
    read_rows(b, m, swap, buffer, size.x, size.y, data, status, [](int16_t v) { return static_cast<float>(v); });
  else
    read_rows(b, m, swap, buffer, size.x, size.y, data, status,
              [](int16_t v) { return static_cast<float>(static_cast<uint16_t>(v)); });
}

void FIO_INP_2DI4(int32_t unit, bool swap, bool is_signed, bool x_reflect, bool y_reflect, bool transpose,
                  int32_t width, int32_t height, int32_t x_start, int32_t y_start, int32_t x_end, int32_t y_end,
                  int32_t x_bin, int32_t y_bin, int32_t start_byte, int32_t buffer_size, int32_t* buffer,
                  int32_t x_dimension, int32_t y_dimension, int32_t& x_size, int32_t& y_size, float* data,
                  int32_t& status) {
  Block b{unit, x_reflect, y_reflect, transpose, width, height, x_start, y_start, x_end, y_end,
          x_bin, y_bin, start_byte, buffer_size, x_dimension, y_dimension};
  Member m{talvo::IO_BASE, 2, "Subroutine FIO_INP_2DI4 V0.4 ", kBinning};
  if (is_signed)
    read_rows(b, m, swap, buffer, x_size, y_size, data, status, [](int32_t v) { return static_cast<float>(v); });
  else
    read_rows(b, m, swap, buffer, x_size, y_size, data, status, [](int32_t v) {
      // The element was read as signed, so a set top bit makes it negative and 2^32 is added back:
      // -2147483648 becomes 2147483648. The sum is rounded to a float, so -1 gives 4294967296, not
      // 4294967295.
      float f = static_cast<float>(v);
      return v < 0 ? f + 4294967296.0f : f;
    });
}

void FIO_INP_2DR4(int32_t unit, bool swap, bool x_reflect, bool y_reflect, bool transpose, int32_t width,
                  int32_t height, int32_t x_start, int32_t y_start, int32_t x_end, int32_t y_end, int32_t x_bin,
                  int32_t y_bin, int32_t start_byte, int32_t buffer_size, float* buffer, int32_t x_dimension,
                  int32_t y_dimension, int32_t& x_size, int32_t& y_size, float* data, int32_t& status) {
  Block b{unit, x_reflect, y_reflect, transpose, width, height, x_start, y_start, x_end, y_end,
          x_bin, y_bin, start_byte, buffer_size, x_dimension, y_dimension};
  Member m{talvo::FIO_BASE, 2, "Subroutine FIO_INP_2DR4 V0.4 ", kBinning};
  // Values pass unchanged, but buffer and data must still not overlap, since convert_run declares
  // both __restrict.
  read_rows(b, m, swap, buffer, x_size, y_size, data, status, [](float v) { return v; });
}

void FIO_INP_2DI8(int32_t unit, bool swap, bool is_signed, bool x_reflect, bool y_reflect, bool transpose,
                  int32_t width, int32_t height, int32_t x_start, int32_t y_start, int32_t x_end, int32_t y_end,
                  int32_t x_bin, int32_t y_bin, int32_t start_byte, int32_t buffer_size, int64_t* buffer,
                  int32_t x_dimension, int32_t y_dimension, int32_t& x_size, int32_t& y_size, float* data,
                  int32_t& status) {
  Block b{unit, x_reflect, y_reflect, transpose, width, height, x_start, y_start, x_end, y_end,
          x_bin, y_bin, start_byte, buffer_size, x_dimension, y_dimension};
  Member m{talvo::IO_BASE, 3, "Subroutine FIO_INP_2DI8 V0.2 ", kBinning};
  if (is_signed)
    read_rows(b, m, swap, buffer, x_size, y_size, data, status, [](int64_t v) { return static_cast<float>(v); });
  else
    read_rows(b, m, swap, buffer, x_size, y_size, data, status, [](int64_t v) {
      // As for 32 bits, with 2^64 added to negative values; a float keeps only about seven digits
      // of the result.
      float f = static_cast<float>(v);
      return v < 0 ? f + 18446744073709551616.0f : f;
    });
}
