#include "fileio/native/mask_files.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "dialogue/text/codecs.h"
#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/files/paths.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "fileio/output_failure.h"
#include "fileio/stream/byte_stream.h"
#include "graphics/system/session/macro_graphics.h"

namespace {

constexpr int32_t kHeaderWords = 256;
constexpr int32_t kMaskHeaderBytes = 4 * kHeaderWords;

using talvo::say;

// Mask files are little-endian on every machine.
int32_t file_swap(int32_t& status) { return IO_BIG_ENDIAN(status) ? 2 : 0; }

int32_t words_per_row(int32_t x) { return x < 1 ? 0 : (x + 31) / 32; }

// Asks for the name until the file opens in the mode or the user escapes;
// false with the return code set when it does not open. A file to be
// written that does not open is reported with the reason, in a warning box
// or on the console.
bool choose_and_open(bool graphical, bool reading, std::string& file_name, int32_t& unit, int32_t& return_code,
                     int32_t& status) {
  if (graphical) {
    bool cancelled = false;
    if (reading) {
      talvo::macro_graphics().GS_FILESELECTION(
          {"CLICK ON FILE CONTAINING MASK DATA"},
          {"Select file containing mask data.", "Mask files usually have type \".msk\"",
           "The file selection tool will help you to", "search directories and find the required file."},
          talvo::GS_FILE_INPUT, cancelled, file_name, status);
    } else {
      talvo::macro_graphics().GS_FILESELECTION(
          {"ENTER NAME OR CLICK ON FILE TO CONTAIN MASK DATA"},
          {"Chose file to contain mask data.", "Mask files usually have type \".msk\"",
           "The file selection tool will help you to", "change directory if required."},
          talvo::GS_FILE_OUTPUT, cancelled, file_name, status);
    }
    if (status != talvo::STATUS_GOOD || cancelled) {
      return_code = 1;
      return false;
    }
    int32_t rc = 0;
    FIO_FILEOPEN(file_name, reading ? "READ" : "WRITE", rc, unit, status);
    if (status != talvo::STATUS_GOOD || rc != 0) {
      // A blank name is no file either: the open's status and its position
      // go, and a file to be written is reported as for any other name.
      if (status != talvo::STATUS_GOOD) IO_STATUS_RESET(status);
      if (!reading) talvo::report_unopened_output(true, "mask file", file_name, status);
      return_code = 1;
      return false;
    }
    return true;
  }
  const PromptLines help{reading ? "Name of file containing mask data" : "Name of file to contain mask data"};
  for (;;) {
    int length = 0;
    IO_INPS(true, "MASK FILE NAME", 1, help, 1, help, 11, length, file_name, status);
    if (status != talvo::STATUS_GOOD) {
      // An escape ends the choice quietly; the status stays good.
      if (status == talvo::STATUS_USER_ESCAPE || status == talvo::STATUS_NO_RESPONSE) status = talvo::STATUS_GOOD;
      return_code = 1;
      return false;
    }
    int code = 0;
    std::string path;
    IO_TRANS_PATH(file_name, code, path, status);
    if (code != 0) {
      return_code = code;
      return false;
    }
    file_name = path;
    int32_t rc = 0;
    FIO_FILEOPEN(file_name, reading ? "READ" : "WRITE", rc, unit, status);
    if (status != talvo::STATUS_GOOD) {
      // An empty name: ask again.
      IO_STATUS_RESET(status);
      rc = 3;
    }
    if (rc == 0) return true;
    if (!reading) talvo::report_unopened_output(false, "mask file", file_name, status);
    say("Error in opening file, Please retype name");
  }
}

}  // namespace

void FIO_OUT_MASK(bool graphical, std::string& file_name, const talvo::IMAGE_RECORD& data, int32_t& return_code,
                  int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_OUT_MASK V0.3 ";
  if (talvo::status_bad_on_entry(status, position)) return;
  int32_t check = talvo::STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::FIO_BASE + check, position);
  const int32_t X = data.size.x;
  const int32_t Y = data.size.y;
  if (data.mask.size() < static_cast<std::size_t>(data.dim.x) * static_cast<std::size_t>(data.dim.y))
    return talvo::status_fail(status, talvo::FIO_BASE + 1, position);

  int32_t unit = 0;
  if (!choose_and_open(graphical, false, file_name, unit, return_code, status)) return;
  // The file is closed however this ends; the close that ends the write is
  // made here, since the last rows reach the file only then.
  talvo::stream_unit_closer closer(unit);
  const int32_t swap = file_swap(status);
  int32_t rc = 0;
  int32_t done = 0;

  std::array<int32_t, kHeaderWords> header{};
  header[0] = 77;
  header[1] = 65;
  header[2] = 83;
  header[3] = 75;
  header[4] = X;
  header[5] = Y;
  header[6] = 1;
  fio_filewritec(unit, kMaskHeaderBytes, kMaskHeaderBytes, swap, header.data(), rc, done);
  bool all_written = rc == 0 && done == kMaskHeaderBytes;

  // One row of words, as wide as the mask needs.
  const int32_t W = words_per_row(X);
  std::vector<int32_t> row(static_cast<std::size_t>(W));
  const int32_t row_bytes = 4 * W;
  for (int32_t y = 1; y <= Y && all_written; ++y) {
    const uint8_t* m = data.mask.data() + data.index(1, y);
    for (int32_t w = 0; w < W; ++w) {
      uint32_t word = 0;
      int32_t n = std::min(32, X - 32 * w);
      for (int32_t b = 0; b < n; ++b)
        if (m[32 * w + b] & 1u) word |= 1u << b;
      row[static_cast<std::size_t>(w)] = static_cast<int32_t>(word);
    }
    fio_filewritec(unit, row_bytes, row_bytes, swap, row.data(), rc, done);
    all_written = rc == 0 && done == row_bytes;
  }
  // A file not written whole leaves the old one as it was.
  if (all_written) all_written = closer.close() == 0;
  if (!all_written) {
    talvo::report_failed_output(graphical, "mask file", file_name, fio_write_error(), status);
    return_code = 2;
    return;
  }
  say("INFO: Mask saved to ");
  say(file_name);
  return_code = 0;
}

void FIO_IN_MASK(bool graphical, std::string& file_name, talvo::IMAGE_RECORD& data, int32_t& return_code,
                 int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_IN_MASK V0.5 ";
  if (talvo::status_bad_on_entry(status, position)) return;
  int32_t check = talvo::STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::FIO_BASE + check, position);
  if (data.mask.size() < static_cast<std::size_t>(data.dim.x) * static_cast<std::size_t>(data.dim.y))
    return talvo::status_fail(status, talvo::FIO_BASE + 1, position);

  int32_t unit = 0;
  if (!choose_and_open(graphical, true, file_name, unit, return_code, status)) return;
  const talvo::stream_unit_closer closer(unit);
  const int32_t swap = file_swap(status);
  int32_t rc = 0;
  int32_t got = 0;
  std::array<int32_t, kHeaderWords> header{};
  fio_filereadc(unit, kMaskHeaderBytes, kMaskHeaderBytes, swap, rc, got, header.data());
  if (rc != 0 || header[0] != 77 || header[1] != 65 || header[2] != 83 || header[3] != 75 || header[4] < 0 ||
      header[5] < 0) {
    say("ERROR: This is not a correct mask file !");
    return_code = -1;
    return;
  }
  const int32_t X = header[4];
  const int32_t Y = header[5];
  if (X != data.size.x || Y != data.size.y) {
    say("WARNING: The mask is not the same size as the current data");
    return_code = -2;
    return;
  }
  if (Y < 1) {
    data.mask_defined = true;
    return_code = 0;
    return;
  }

  // The rows go to a copy of the defined extent first, so that a file that
  // ends early leaves the mask as it was.
  const int32_t W = words_per_row(X);
  const int32_t row_bytes = 4 * W;
  std::vector<int32_t> row(static_cast<std::size_t>(W));
  std::vector<uint8_t> flags(static_cast<std::size_t>(X) * static_cast<std::size_t>(Y));
  for (int32_t y = 0; y < Y; ++y) {
    fio_filereadc(unit, row_bytes, row_bytes, swap, rc, got, row.data());
    if (rc != 0 || got != row_bytes) {
      say("ERROR: Problems inputting line of mask values");
      return_code = -3;
      return;
    }
    uint8_t* f = flags.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(X);
    for (int32_t w = 0; w < W; ++w) {
      uint32_t word = static_cast<uint32_t>(row[static_cast<std::size_t>(w)]);
      int32_t n = std::min(32, X - 32 * w);
      for (int32_t b = 0; b < n; ++b) f[32 * w + b] = static_cast<uint8_t>((word >> b) & 1u);
    }
  }
  for (int32_t y = 1; y <= Y; ++y)
    std::copy_n(flags.data() + static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(X), X,
                data.mask.data() + data.index(1, y));
  data.mask_defined = true;
  return_code = 0;
}
