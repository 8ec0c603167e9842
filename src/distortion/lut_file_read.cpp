/*
 * Reads a distortion table file back into memory: the header's values from fixed offsets in the
 * first block, then an optional flat field, the shifts and the fractions as one run of bytes.
 * TVO_INP_DCLUT settles the file name and calls TVO_IN2DCLUT, which checks the header with
 * read_header and takes the rest through TVO_LUT_NEXT_BYTE. The sections carry no markers of their
 * own, so they must be read in the order and with the byte counts the writer used. Decoding goes
 * into copies, and the table's defined flag turns true only after the file has closed without an
 * error.
 */
#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/files/paths.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "dialogue/text/tokens.h"
#include "distortion/lut_file.h"
#include "fileio/stream/byte_stream.h"
#include "graphics/system/session/macro_graphics.h"

namespace {

using talvo::lut_block_buffer;

// Offset of the terminator when the header stops after the flat-field flag: that line starts at
// 192, its letter stands at 212 and CR LF fills 213 and 214.
constexpr int32_t kEndWithoutFlatField = 215;
// The same with the two flat-field lines in between: FF_OFFSET takes 28 bytes from 215 and
// FF_SCALING 29 bytes from 243, which ends at 272.
constexpr int32_t kEndWithFlatField = 272;

// The view points into the block, so it must be used before the next read overwrites the bytes.
// The caller keeps first + count within the block; the furthest use here ends at 272 + 29 = 301.
std::string_view header_text(const lut_block_buffer& block, int32_t first, int32_t count) {
  return std::string_view(reinterpret_cast<const char*>(block.bytes.data()) + first, static_cast<std::size_t>(count));
}

// Numbers stand right-aligned in their fields, so the blanks in front go before the conversion. A
// field of blanks only gives an empty view.
std::string_view without_leading_blanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

// The header's values, taken only when every check passed.
struct lut_header {
  float x_pixel_size = 0.0f;
  float y_pixel_size = 0.0f;
  int32_t columns = 0;
  int32_t rows = 0;
  bool flat_field = false;
  // Offset and scaling are filled only when flat_field is true; a stored code c then means c /
  // scaling + offset.
  float offset = 0.0f;
  float scaling = 0.0f;
  int32_t end = kEndWithoutFlatField;
};

// Checks the header in the first block; false after writing the message of
// the first fault.
bool read_header(const lut_block_buffer& block, lut_header& h, int32_t& status) {
  // The comparison is exact and as long as the expected text, so a header line moved by a single
  // byte is refused.
  auto key = [&](int32_t first, std::string_view text, std::string_view message) {
    if (header_text(block, first, static_cast<int32_t>(text.size())) == text) return true;
    IO_WRITE(message, status);
    return false;
  };
  // The field is 14 characters wide, the width the writer gives its reals; a wider field would
  // take in the CR LF.
  auto real = [&](int32_t first, float& value, std::string_view message) {
    bool ok = false;
    IO_TOKTR(without_leading_blanks(header_text(block, first, 14)), ok, value, status);
    if (!ok) IO_WRITE(message, status);
    return ok;
  };
  // A count must convert and be at least 1.
  auto count = [&](int32_t first, int32_t& value, std::string_view message) {
    bool ok = false;
    IO_TOKTI(without_leading_blanks(header_text(block, first, 12)), ok, value, status);
    if (!ok || value < 1) {
      IO_WRITE(message, status);
      return false;
    }
    return true;
  };
  // Each condition below joins its checks with ||, so the first one that fails ends the function
  // and only its message appears.
  if (!key(0, "DISTORTION CORRECTION LOOK-UP TABLE V02.00",
           "ERROR: This file is not a valid distortion correction LUT file"))
    return false;
  constexpr std::string_view bad_x_pixel = "ERROR: \"X_PIXEL_SIZE\" Corrupted file";
  if (!key(44, "X_PIXEL_SIZE =", bad_x_pixel) || !real(59, h.x_pixel_size, bad_x_pixel)) return false;
  constexpr std::string_view bad_y_pixel = "ERROR: \"Y_PIXEL_SIZE\" Corrupted file";
  if (!key(75, "Y_PIXEL_SIZE =", bad_y_pixel) || !real(90, h.y_pixel_size, bad_y_pixel)) return false;
  constexpr std::string_view bad_x_number = "ERROR: \"X_NUMBER\" Corrupted file";
  if (!key(106, "X_NUMBER =", bad_x_number) || !count(117, h.columns, bad_x_number)) return false;
  constexpr std::string_view bad_y_number = "ERROR: \"Y_NUMBER\" Corrupted file";
  if (!key(131, "Y_NUMBER =", bad_y_number) || !count(142, h.rows, bad_y_number)) return false;
  if (!key(156, "BYTES_PER_PIXEL_LUT =", "ERROR: \"BYTES_PER_PIXEL_LUT =\" Corrupted file")) return false;
  int32_t bytes_per_pixel = 0;
  bool ok = false;
  IO_TOKTI(without_leading_blanks(header_text(block, 178, 12)), ok, bytes_per_pixel, status);
  if (!ok || bytes_per_pixel != 1) {
    IO_WRITE("WARNING: Only 1 byte per pixel LUT is available", status);
    return false;
  }
  if (!key(192, "FLAT_FIELD_STORED =", "ERROR: \"FLAT_FIELD_STORED\" Corrupted file")) return false;
  // Any letter other than T or t counts as no flat field, and the terminator is then expected at
  // 215.
  h.flat_field = block.bytes[212] == 'T' || block.bytes[212] == 't';
  if (h.flat_field) {
    constexpr std::string_view bad_offset = "ERROR: \"FF_OFFSET\" Corrupted file";
    if (!key(215, "FF_OFFSET =", bad_offset) || !real(227, h.offset, bad_offset)) return false;
    constexpr std::string_view bad_scaling = "ERROR: \"FF_SCALING\" Corrupted file";
    if (!key(243, "FF_SCALING =", bad_scaling) || !real(256, h.scaling, bad_scaling)) return false;
    h.end = kEndWithFlatField;
  }
  // The terminator's place depends on the flag, so this also catches a flag that disagrees with
  // the lines that follow it.
  if (header_text(block, h.end, 29) != "!!! END OF HEADER SECTION !!!") {
    IO_WRITE("ERROR: Header terminator corrupted ", status);
    talvo::console_write(header_text(block, h.end, 29), true);
    return false;
  }
  return true;
}

}  // namespace

// A new block is read only when count stands at the block size, not when the buffer is fresh. The
// caller must therefore load the first block itself and set count to the first byte wanted.
void TVO_LUT_NEXT_BYTE(lut_block_buffer& block, int32_t& return_code, uint8_t& byte, int32_t& status) {
  byte = 0;
  if (talvo::status_bad_on_entry(status, "Subroutine TVO_LUT_NEXT_BYTE V0.1") || block.failed) return;
  if (block.count == talvo::LUT_BLOCK_SIZE) {
    fio_filereadc(block.unit, talvo::LUT_BLOCK_SIZE, talvo::LUT_BLOCK_SIZE, 0, return_code, block.valid,
                  block.bytes.data());
    block.count = 0;
  }
  // Bytes beyond what the last read brought in are not the file's.
  if (block.count >= block.valid) {
    block.failed = true;
    return;
  }
  byte = block.bytes[static_cast<std::size_t>(block.count)];
  ++block.count;
}

void TVO_IN2DCLUT(std::string_view file_name, int32_t& return_code, talvo::DISTORTION_LUT& lut, int32_t data_x_dim,
                  int32_t data_y_dim, float* data, bool& flat_field_stored, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_IN2DCLUT V0.2";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (lut.allocated.x < 1 || data_x_dim < 1) return talvo::status_fail(status, talvo::TVO_BASE + 1, position);
  if (lut.allocated.y < 1 || data_y_dim < 1) return talvo::status_fail(status, talvo::TVO_BASE + 2, position);
  const std::size_t entries = static_cast<std::size_t>(lut.allocated.x) * static_cast<std::size_t>(lut.allocated.y);
  // Each table entry owns nine consecutive fractions, hence nine times the entries.
  if (lut.x_shift.size() < entries || lut.y_shift.size() < entries || lut.fractions.size() < 9 * entries)
    return talvo::status_fail(status, talvo::TVO_BASE + 5, position);

  lut_block_buffer block;
  FIO_FILEOPEN(file_name, "READ", return_code, block.unit, status);
  if (return_code != 0 || status != talvo::STATUS_GOOD) {
    IO_WRITE("WARNING: Error in opening file: ", status);
    IO_WRITE(file_name, status);
    return_code = 1;
    return;
  }
  // The early returns below contain no close of their own and leave the unit to this object.
  talvo::stream_unit_closer closer(block.unit);
  // Overwrites the code left by the last stream read, so that a refusal gives 1 whatever the read
  // returned.
  auto refuse = [&]() { return_code = 1; };

  // The first block is read directly because the header is addressed by offset, not byte by byte.
  fio_filereadc(block.unit, talvo::LUT_BLOCK_SIZE, talvo::LUT_BLOCK_SIZE, 0, return_code, block.valid,
                block.bytes.data());
  if (block.valid < 100) {
    IO_WRITE("ERROR: Problem in inputting header; wrong format ?", status);
    return refuse();
  }
  lut_header h;
  if (!read_header(block, h, status)) return refuse();
  // The data's dimensions count even for a file without a flat field, so a table larger than the
  // data array is refused in either case.
  if (h.columns > lut.allocated.x || h.columns > data_x_dim || h.rows > lut.allocated.y || h.rows > data_y_dim) {
    IO_WRITE("ERROR: The look-up table is too big for the internal arrays", status);
    return refuse();
  }

  // From here on a file that ends early leaves the table marked undefined, though its entries are
  // still the old ones.
  lut.defined_flag = false;
  // The 33 bytes are the terminator's 29 characters, its CR LF and the two control bytes after it.
  // Without a flat field the shifts start at 215 + 33 = 248.
  block.count = h.end + 33;
  // The writer pads to an even position before the 16-bit codes: 272 + 33 = 305, so the codes
  // start at 306.
  if (h.flat_field && block.count % 2 != 0) ++block.count;

  // Everything is read into arrays of its own, which replace the table and
  // the data only once the whole file has been read.
  const int32_t columns = h.columns;
  const int32_t rows = h.rows;
  const std::size_t pixels = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
  std::vector<float> flat;
  // The copies start from the present entries, so those outside the file's columns and rows keep
  // their values when the copies replace the table.
  std::vector<int8_t> x_shift(lut.x_shift);
  std::vector<int8_t> y_shift(lut.y_shift);
  std::vector<uint8_t> fractions(lut.fractions);
  uint8_t b = 0;
  uint8_t low = 0;
  if (h.flat_field) {
    flat.resize(pixels);
    for (std::size_t i = 0; i < pixels && !block.failed; ++i) {
      TVO_LUT_NEXT_BYTE(block, return_code, b, status);
      TVO_LUT_NEXT_BYTE(block, return_code, low, status);
      // The high byte comes first. With scaling 1000 and offset 2, the bytes 1 and 244 give 256 +
      // 244 = 500, which is 0.5 + 2 = 2.5.
      flat[i] = static_cast<float>(256 * b + low) / h.scaling + h.offset;
    }
  }
  uint8_t first_x = 0;
  uint8_t first_y = 0;
  TVO_LUT_NEXT_BYTE(block, return_code, first_x, status);
  TVO_LUT_NEXT_BYTE(block, return_code, first_y, status);
  // The first pixel has no reference, so its shifts are stored whole, as signed bytes: 253 is read
  // as -3.
  x_shift[lut.entry(1, 1)] = static_cast<int8_t>(first_x);
  y_shift[lut.entry(1, 1)] = static_cast<int8_t>(first_y);
  for (int32_t y = 1; y <= rows && !block.failed; ++y)
    for (int32_t x = 1; x <= columns && !block.failed; ++x) {
      if (x == 1 && y == 1) continue;
      // The reference must already be decoded, so the loop has to run along the rows from the
      // first to the last, in the writer's order.
      const std::size_t ref = x > 1 ? lut.entry(x - 1, y) : lut.entry(1, y - 1);
      TVO_LUT_NEXT_BYTE(block, return_code, b, status);
      // The high half of the byte holds the x difference plus 7, the low half the y difference
      // plus 7. A byte of 150 is 9 and 6, so x grows by 2 and y falls by 1; 119 means no change.
      x_shift[lut.entry(x, y)] = static_cast<int8_t>(x_shift[ref] + (b / 16) - 7);
      y_shift[lut.entry(x, y)] = static_cast<int8_t>(y_shift[ref] + (b % 16) - 7);
    }
  for (int32_t y = 1; y <= rows && !block.failed; ++y)
    for (int32_t x = 1; x <= columns && !block.failed; ++x) {
      uint8_t* f = fractions.data() + 9 * lut.entry(x, y);
      uint8_t mask = 0;
      TVO_LUT_NEXT_BYTE(block, return_code, mask, status);
      std::fill(f, f + 9, uint8_t{0});
      // No other output pixel takes a share, so the whole 255 belongs to the first fraction and no
      // further byte is stored.
      if (mask == 0) {
        f[0] = 255;
        continue;
      }
      // Bit k - 1 of the mask stands for fraction k. The count of set bits tells which fraction is
      // the last, the one that is not in the file.
      int remaining = std::popcount(mask);
      TVO_LUT_NEXT_BYTE(block, return_code, f[0], status);
      uint8_t sum = f[0];
      for (int k = 1; k <= 8; ++k) {
        if ((mask & (1u << (k - 1))) == 0) continue;
        if (--remaining == 0) {
          // The last fraction is what the others leave of 255. The bytes 5, 200, 30 name fractions
          // 1 and 3: the first fraction is 200, fraction 1 is 30 and fraction 3 is 255 - 230 = 25.
          f[k] = static_cast<uint8_t>(255 - sum);
        } else {
          TVO_LUT_NEXT_BYTE(block, return_code, f[k], status);
          sum = static_cast<uint8_t>(sum + f[k]);
        }
      }
    }
  if (block.failed || status != talvo::STATUS_GOOD) {
    IO_WRITE("ERROR: The look-up table file ends before the end of the table", status);
    return refuse();
  }

  lut.x_shift = std::move(x_shift);
  lut.y_shift = std::move(y_shift);
  lut.fractions = std::move(fractions);
  lut.x_pixel_size = h.x_pixel_size;
  lut.y_pixel_size = h.y_pixel_size;
  lut.defined = {columns, rows};
  flat_field_stored = h.flat_field;
  // The packed rows are spread to the row length of the data array: with 3 columns and data_x_dim
  // 5, the second row goes from flat[3] to data[5]. Elements beyond the table's columns are left
  // alone.
  if (h.flat_field)
    for (int32_t y = 1; y <= rows; ++y)
      std::copy_n(flat.data() + static_cast<std::size_t>(y - 1) * columns, columns,
                  data + static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(data_x_dim));

  // Closed explicitly to get the return code. If it is not 0 the defined flag stays false,
  // although the entries and the data have been replaced by now.
  return_code = closer.close();
  if (return_code != 0) {
    IO_WRITE("WARNING: Problem closing file: Return status = " + talvo::format_i(return_code, 6), status);
    return;
  }
  lut.defined_flag = true;
}

void TVO_INP_DCLUT(bool graphical, std::string_view current_file_name, int32_t& return_code,
                   talvo::DISTORTION_LUT& lut, talvo::IMAGE_RECORD& current, bool& flat_field_stored,
                   int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_INP_DCLUT V0.8";
  if (talvo::status_bad_on_entry(status, position)) return;
  // The image check reports into a status of its own, so the table's dimensions are judged first
  // and its code can be added to the base.
  int32_t check = talvo::STATUS_GOOD;
  IO_IMAGE_CHECK(current, check);
  if (lut.allocated.x < 1) return talvo::status_fail(status, talvo::TVO_BASE + 1, position);
  if (lut.allocated.y < 1) return talvo::status_fail(status, talvo::TVO_BASE + 2, position);
  if (check != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::TVO_BASE + check, position);

  std::string name;
  int length = 0;
  int db_code = 0;
  // The key holds the name that TVO_OUT_DCLUT keeps after a complete write; without one, a default
  // is formed from the current file name.
  IO_INQ_KEYVALUE("DCLUT_FILE_NAME", length, name, db_code, status);
  if (db_code != 0) IO_OUTFILE(2, current_file_name, ".dclt", "test.dclt", name, status);
  name = std::string(talvo::trim_blanks(name));

  if (graphical) {
    bool use_default = true;
    talvo::macro_graphics().GS_INPL({"USE " + name},
                                    {name, "is the default file for input of the look-up table.",
                                     "If this file is appropriate enter \"YES\". If you want ",
                                     "to use a different file, enter \"NO\"."},
                                    use_default, status);
    if (status == talvo::STATUS_GOOD && !use_default) {
      bool cancelled = false;
      talvo::macro_graphics().GS_FILESELECTION(
          {"SELECT OUTPUT FILE FOR DISTORTION", "CORRECTION LOOK-UP TABLE"},
          {"Use the file selection tool to select a directory", "and an input file to contain the distortion",
           "correction lut. Normally such a file ends", "with the extension \".dclt\"."},
          talvo::GS_FILE_INPUT, cancelled, name, status);
      // A cancelled selection ends the input before any file is opened, so table and data stay as
      // they were.
      if (cancelled) return;
    }
  } else {
    IO_INPSTRING(true, "INPUT FILE NAME", 1, {"Name of file containing distortion correction LUT"}, 1,
                 {"Unacceptable input"}, 11, name, status);
  }
  if (status != talvo::STATUS_GOOD) return;

  int translate_code = 0;
  std::string path;
  IO_TRANS_PATH(name, translate_code, path, status);
  if (translate_code != 0) {
    IO_WRITE("WARNING: Problem with file directory path (directory doesn't exist ?)", status);
    return;
  }

  bool stored = false;
  // The array dimensions are passed, not the defined size, because they give the row length and
  // the room for a flat field.
  TVO_IN2DCLUT(path, return_code, lut, current.dim.x, current.dim.y, current.data.data(), stored, status);
  if (!lut.defined_flag) return;
  flat_field_stored = stored;
  // Only a flat field read from the file makes the current data its image.
  if (stored) {
    // Only the defined size changes; the rows were stored current.dim.x apart, so the array
    // dimensions must stay.
    current.size = lut.defined;
    IO_IMAGE_ROIFULL(current, status);
    current.title = "Inverse Flat-Field Response Image";
  }
}
