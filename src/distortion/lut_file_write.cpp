/*
 * Writes a distortion table, and on request the current data as its flat field, to a packed file.
 * TVO_OUT_DCLUT checks the sizes, settles the name and opens the file; write_sections then sends
 * the header, flat field, shifts and fractions through TVO_LUT_PUT_BYTE, which collects them in
 * one block buffer. The reader finds header values by offset and the sections by counting bytes,
 * so a change of width or order here must be made there too. When write_sections gives false it
 * has already abandoned the file, and only a complete one is closed normally.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/files/paths.h"
#include "dialogue/console/prompts.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "fileio/output_failure.h"
#include "distortion/distortion_state.h"
#include "distortion/lut_file.h"
#include "fileio/stream/byte_stream.h"
#include "graphics/system/session/macro_graphics.h"
#include "maths/arrays/extremes.h"

namespace {

using talvo::lut_block_buffer;

// Stops at the first failed write, when the unit is already closed.
void put_bytes(lut_block_buffer& block, std::string_view text, int32_t& return_code, int32_t& status) {
  for (char c : text) {
    if (block.failed) return;
    TVO_LUT_PUT_BYTE(block, static_cast<uint8_t>(c), return_code, status);
  }
}

// A header line: its text without trailing blanks, then CR LF.
void put_header_line(lut_block_buffer& block, std::string_view text, int32_t& return_code, int32_t& status) {
  // The trimming leaves the offsets alone, since the values are right-aligned and end in a digit.
  put_bytes(block, talvo::trim_blanks(text), return_code, status);
  put_bytes(block, "\r\n", return_code, status);
}

// Reals are written as the decimal numbers they were entered as, so that a
// pixel size of 1.0e-4 reads " 1.0000000E-04" in the header.
std::string real_form(float value) { return talvo::format_e(talvo::entered_decimal(value), 14, 7, 1); }
// The 12 characters are the width the reader takes: a count of 512 is written as nine blanks and
// 512.
std::string integer_form(int32_t value) { return talvo::format_i(value, 12); }

// The reference of a pixel for its shift difference: the pixel before it in
// its row, or for the first pixel of a row the first pixel of the row before.
std::size_t reference_entry(const talvo::DISTORTION_LUT& lut, int32_t x, int32_t y) {
  // Not for pixel (1, 1), which would name row 0; the shift loop skips it.
  return x > 1 ? lut.entry(x - 1, y) : lut.entry(1, y - 1);
}

// Writes the file's data after the opening; false when the writing stopped
// (the file is then closed already).
bool write_sections(const talvo::DISTORTION_LUT& lut, const talvo::IMAGE_RECORD& current, bool flat_field,
                    lut_block_buffer& block, int32_t& return_code, int32_t& status) {
  // The lengths of these lines fix the reader's offsets: the title's 42 characters and CR LF put
  // the next line at 44, and its 15 characters before the number put the value at 59.
  put_header_line(block, "DISTORTION CORRECTION LOOK-UP TABLE V02.00", return_code, status);
  put_header_line(block, "X_PIXEL_SIZE = " + real_form(lut.x_pixel_size), return_code, status);
  put_header_line(block, "Y_PIXEL_SIZE = " + real_form(lut.y_pixel_size), return_code, status);
  put_header_line(block, "X_NUMBER = " + integer_form(lut.defined.x), return_code, status);
  put_header_line(block, "Y_NUMBER = " + integer_form(lut.defined.y), return_code, status);
  put_header_line(block, "BYTES_PER_PIXEL_LUT = " + integer_form(1), return_code, status);
  put_header_line(block, std::string("FLAT_FIELD_STORED = ") + (flat_field ? "T" : "F"), return_code, status);
  float offset = 0.0f;
  float scaling = 0.0f;
  // The region is given by its first and last pixel, counted from 1 and both included.
  const talvo::REGION_RECORD whole{1, 1, lut.defined.x, lut.defined.y};
  if (flat_field) {
    // The range of every value coded, so that each code fits two bytes.
    float maximum = 0.0f;
    // The minimum goes straight into offset, so the smallest value gets code 0.
    MA_RMINMAX(current.dim, whole, current.data.data(), offset, maximum, status);
    // The lower limit prevents a division by zero for an image of one constant value; every code
    // is then 0 and is read back as the offset.
    scaling = 65535.0f / std::max(0.00001f, maximum - offset);
    put_header_line(block, "FF_OFFSET = " + real_form(offset), return_code, status);
    put_header_line(block, "FF_SCALING = " + real_form(scaling), return_code, status);
  }
  put_header_line(block, "!!! END OF HEADER SECTION !!!", return_code, status);
  // Two bytes close the header; the reader passes over them with the terminator and its CR LF, 33
  // bytes in all.
  put_bytes(block, std::string{'\x04', '\x1a'}, return_code, status);
  if (block.failed) return false;

  if (flat_field) {
    // The header with its flat-field lines is 305 bytes long, so one zero byte brings the codes to
    // an even position. The reader makes the same step.
    if (block.count % 2 != 0) TVO_LUT_PUT_BYTE(block, 0, return_code, status);
    for (int32_t y = 1; y <= lut.defined.y && !block.failed; ++y)
      for (int32_t x = 1; x <= lut.defined.x && !block.failed; ++x) {
        const float v = current.data[current.index(x, y)];
        // Rounded to the nearest code and clamped, so that rounding at the top of the range cannot
        // spill out of two bytes. For values from 0 to 65.535 the scaling is about 1000: 1.5
        // becomes 1500, stored as 5 and 220.
        const int32_t code = std::clamp(talvo::real_to_nearest_int((v - offset) * scaling), 0, 65535);
        TVO_LUT_PUT_BYTE(block, static_cast<uint8_t>(code / 256), return_code, status);
        TVO_LUT_PUT_BYTE(block, static_cast<uint8_t>(code % 256), return_code, status);
      }
    if (block.failed) return false;
  }

  // The first pixel's shifts are the start of all the differences, so they are stored whole; the
  // cast keeps the bit pattern, -3 becoming 253.
  TVO_LUT_PUT_BYTE(block, static_cast<uint8_t>(lut.x_shift[0]), return_code, status);
  TVO_LUT_PUT_BYTE(block, static_cast<uint8_t>(lut.y_shift[0]), return_code, status);
  for (int32_t y = 1; y <= lut.defined.y && !block.failed; ++y)
    for (int32_t x = 1; x <= lut.defined.x && !block.failed; ++x) {
      if (x == 1 && y == 1) continue;
      const std::size_t e = lut.entry(x, y);
      const std::size_t ref = reference_entry(lut, x, y);
      const int32_t dx = lut.x_shift[e] - lut.x_shift[ref];
      const int32_t dy = lut.y_shift[e] - lut.y_shift[ref];
      // Each difference plus 7 must fit half a byte and be undone by the reader's - 7, which
      // limits it to -7 to 7. A larger step cannot be coded, so the whole table is refused.
      if (dx < -7 || dx > 7 || dy < -7 || dy > 7) {
        IO_WRITE("ERROR: The relative change in distortion is too large for the storage scheme", status);
        IO_WRITE("       X-direction shift relative to the previous pixel = " + talvo::format_i(dx, 6), status);
        IO_WRITE("       Y-direction shift relative to the previous pixel = " + talvo::format_i(dy, 6), status);
        // Abandoned, not closed, because the header and some of the shifts may already have been
        // written.
        fio_fileabandonc(block.unit);
        return false;
      }
      // Differences of 2 in x and -1 in y give 16 x 9 + 6 = 150.
      TVO_LUT_PUT_BYTE(block, static_cast<uint8_t>(16 * (dx + 7) + (dy + 7)), return_code, status);
    }
  if (block.failed) return false;

  for (int32_t y = 1; y <= lut.defined.y && !block.failed; ++y)
    for (int32_t x = 1; x <= lut.defined.x && !block.failed; ++x) {
      const uint8_t* f = lut.fractions.data() + 9 * lut.entry(x, y);
      int32_t sum = 0;
      for (int k = 0; k < 9; ++k) sum += f[k];
      // The coding depends on this sum: the last fraction is left out and found as the rest of
      // 255, and an empty mask stands for a first fraction of 255.
      if (sum != 255) {
        IO_WRITE("ERROR: The sum of the fractions is not 255 at pixel " + talvo::format_i(x, 6) +
                     talvo::format_i(y, 6),
                 status);
        IO_WRITE("       Sum of output fractions = " + talvo::format_i(sum, 5), status);
        fio_fileabandonc(block.unit);
        return false;
      }
      uint8_t mask = 0;
      int last = 0;
      for (int k = 1; k <= 8; ++k)
        if (f[k] != 0) {
          // Fraction k sets bit k - 1. The first fraction has no bit, which lets the eight others
          // fit one byte.
          mask = static_cast<uint8_t>(mask | (1u << (k - 1)));
          // As k rises, this ends as the highest non-zero fraction, the one left out of the file.
          last = k;
        }
      TVO_LUT_PUT_BYTE(block, mask, return_code, status);
      if (mask == 0) continue;
      // Written even when it is 0, because the mask does not tell the reader about it.
      TVO_LUT_PUT_BYTE(block, f[0], return_code, status);
      // Stops before the last fraction. Fractions of 100, 0, 100, 0, 0, 55 and zeros give mask 2 +
      // 16 = 18 and the bytes 18, 100, 100; the 55 is left to the reader.
      for (int k = 1; k < last; ++k)
        if (f[k] != 0) TVO_LUT_PUT_BYTE(block, f[k], return_code, status);
    }
  if (block.failed) return false;

  // The last, partial block.
  int32_t written = 0;
  // TVO_LUT_PUT_BYTE empties a full block only when another byte arrives, so between 1 and 1024
  // bytes are still waiting here. Without this write the end of the fractions would be lost.
  fio_filewritec(block.unit, talvo::LUT_BLOCK_SIZE, block.count, 0, block.bytes.data(), return_code, written);
  if (return_code != 0 || written != block.count) {
    fio_fileabandonc(block.unit);
    return false;
  }
  return true;
}

}  // namespace

// A full block stays in the buffer until the next byte comes, so the writer has to send the
// remaining bytes itself at the end.
void TVO_LUT_PUT_BYTE(lut_block_buffer& block, uint8_t byte, int32_t& return_code, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine TVO_LUT_PUT_BYTE V0.1") || block.failed) return;
  if (block.count == talvo::LUT_BLOCK_SIZE) {
    int32_t written = 0;
    fio_filewritec(block.unit, talvo::LUT_BLOCK_SIZE, talvo::LUT_BLOCK_SIZE, 0, block.bytes.data(), return_code,
                   written);
    // A write that moved fewer bytes than asked counts as failed even with a return code of 0.
    if (return_code != 0 || written != talvo::LUT_BLOCK_SIZE) {
      fio_fileabandonc(block.unit);
      // The loops of write_sections test this flag, and later calls return at once, so the closed
      // unit is not used again.
      block.failed = true;
      return;
    }
    block.count = 0;
  }
  block.bytes[static_cast<std::size_t>(block.count)] = byte;
  ++block.count;
}

void TVO_OUT_DCLUT(bool graphical, std::string_view current_file_name, const talvo::DISTORTION_LUT& lut,
                   const talvo::IMAGE_RECORD& current, int32_t& return_code, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_OUT_DCLUT V0.10";
  if (talvo::status_bad_on_entry(status, position)) return;
  int32_t check = talvo::STATUS_GOOD;
  IO_IMAGE_CHECK(current, check);
  if (lut.allocated.x < 1) return talvo::status_fail(status, talvo::TVO_BASE + 1, position);
  if (lut.allocated.y < 1) return talvo::status_fail(status, talvo::TVO_BASE + 2, position);
  if (check != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::TVO_BASE + check, position);
  // The table's entries must lie inside its arrays.
  const std::size_t entries = static_cast<std::size_t>(lut.allocated.x) * static_cast<std::size_t>(lut.allocated.y);
  // These checks come before the prompts, so a table that does not fit its arrays ends the call
  // before a name is asked for.
  if (lut.defined.x < 1 || lut.defined.x > lut.allocated.x || lut.x_shift.size() < entries ||
      lut.y_shift.size() < entries || lut.fractions.size() < 9 * entries)
    return talvo::status_fail(status, talvo::TVO_BASE + 5, position);
  if (lut.defined.y < 1 || lut.defined.y > lut.allocated.y)
    return talvo::status_fail(status, talvo::TVO_BASE + 6, position);

  // The flat field is taken from the data at the table's own pixel coordinates, so the two sizes
  // must agree. The check applies even when no flat field will be stored.
  if (lut.defined.x != current.size.x || lut.defined.y != current.size.y) {
    IO_WRITE("ERROR: The defined size of the data is not the same as the size of the", status);
    IO_WRITE("       look-up table.", status);
    talvo::console_write("xnum_lut, ynum_lut = " + talvo::format_i(lut.defined.x, 8) +
                             talvo::format_i(lut.defined.y, 8) + " xnumdat, ynumdat = " +
                             talvo::format_i(current.size.x, 8) + talvo::format_i(current.size.y, 8),
                         true);
    return;
  }

  std::string name;
  IO_OUTFILE(2, current_file_name, ".dclt", "test.dclt", name, status);
  if (graphical) {
    bool use_default = true;
    talvo::macro_graphics().GS_INPL({"USE " + name},
                                    {name, "is the default file for output of the look-up table.",
                                     "If this file is appropriate enter \"YES\". If you want ",
                                     "to use a different file, enter \"NO\"."},
                                    use_default, status);
    if (status == talvo::STATUS_GOOD && !use_default) {
      bool cancelled = false;
      talvo::macro_graphics().GS_FILESELECTION(
          {"SELECT OUTPUT FILE FOR DISTORTION", "CORRECTION LOOK-UP TABLE"},
          {"Use the file selection tool to select a directory", "and an output file to contain the distortion",
           "correction lut. Normally such a file ends", "with the extension \".dclt\"."},
          talvo::GS_FILE_OUTPUT, cancelled, name, status);
      // Cancelling leaves before the file is opened, so nothing on disk changes.
      if (cancelled) return;
    }
  } else {
    IO_INPSTRING(true, "OUTPUT FILE NAME", 1, {"Name of file to contain output data"}, 1, {"Unacceptable input"}, 11,
                 name, status);
  }
  if (status != talvo::STATUS_GOOD) return;

  int translate_code = 0;
  std::string path;
  IO_TRANS_PATH(name, translate_code, path, status);
  if (translate_code != 0) {
    talvo::report_untranslated_output(graphical, "look-up table file", std::string(talvo::trim_blanks(name)), status);
    return;
  }
  // A name given blank is refused before the table is asked about: the
  // byte-stream layer takes it for a fault of the program.
  if (talvo::refused_without_name(graphical, "look-up table file", path, status)) {
    return_code = 1;
    return;
  }

  // A reference into the shared state, so the answer given now is the value offered the next time.
  bool& flat_field = talvo::distortion_state().lut_store_flat_field;
  const PromptLines help = {"Enter \"YES\" to save inverse flat-field response data"};
  constexpr std::string_view question = "STORE INVERSE NORMALISED FLAT-FIELD RESPONSE (MUST BE PRESENT)";
  if (graphical)
    talvo::macro_graphics().GS_INPL({std::string(question)}, help, flat_field, status);
  else
    IO_INPL(false, false, true, true, question, 1, help, 1, {"Click on \"YES\" or \"NO\""}, flat_field, status);
  if (status != talvo::STATUS_GOOD) return;

  lut_block_buffer block;
  FIO_FILEOPEN(path, "WRITE", return_code, block.unit, status);
  if (return_code != 0 || status != talvo::STATUS_GOOD) {
    // With a bad status the opening has failed in another way, and no second report is added.
    if (status == talvo::STATUS_GOOD) talvo::report_unopened_output(graphical, "look-up table file", path, status);
    return_code = 1;
    return;
  }
  // A table not written whole leaves an old file of that name as it was.
  bool written = write_sections(lut, current, flat_field, block, return_code, status);
  if (written) {
    // The close belongs to the writing: a return code other than 0 makes the table count as not
    // written, and its name is not kept.
    fio_fileclosec(block.unit, return_code);
    written = return_code == 0;
  }
  if (!written) {
    // A table the coding cannot hold has been refused with its own message.
    if (status == talvo::STATUS_GOOD && fio_write_error() != 0)
      talvo::report_failed_output(graphical, "look-up table file", path, fio_write_error(), status);
    return;
  }
  // The name is kept as it was entered, not as the translated path, because TVO_INP_DCLUT
  // translates it again when it offers it as the default.
  const std::string_view kept = talvo::trim_blanks(name);
  int db_code = 0;
  IO_SET_KEYVALUE("DCLUT_FILE_NAME", static_cast<int>(kept.size()), kept, db_code, status);
}
