/*
 * Reads a fixed-format scan of 2500 by 2500 two-byte pixels into the data record. The console
 * gives the name and the byte order, the rows are expanded one record at a time into a scratch
 * array, and only a complete read is committed. The name and the swapping answer live in the
 * shared fileio state, so each call offers the last accepted ones as defaults.
 */
#include "fileio/detector/image_cut_warning.h"
#include "fileio/detector/dip2000_input.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/files/paths.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "fileio/fileio_state.h"
#include "fileio/stream/image_result.h"
#include "fileio/stream/record_file.h"

namespace {

using talvo::STATUS_GOOD;

constexpr int32_t kSide = 2500;
constexpr int32_t kRecordBytes = 2 * kSide;

using talvo::say;

// For example 1000 stays 1000, while -1 gives 32768 + 256 = 33024 and -32768 gives 8421376.
float expand(int16_t v) { return v >= 0 ? static_cast<float>(v) : 32768.0f - 256.0f * static_cast<float>(v); }

}  // namespace

void FIO_IN_DIP2000(talvo::IMAGE_RECORD& data, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_IN_DIP2000 V0.5 ";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (talvo::image_record_refused(data, status, position)) return;

  talvo::dip2000_state_block& state = talvo::fileio_state().dip2000;
  talvo::RecordFile file(kRecordBytes);
  std::string name = state.file_name;
  // Asks until a file opens; only a bad status from a prompt or the path translation leaves the
  // loop otherwise. The stored default changes after that, so a mistyped name is not kept.
  for (;;) {
    IO_INPSTRING(true, "DATA FILE NAME", 1, {"Name of file containing data set"}, 1, {"Unacceptable input"}, 11,
                 name, status);
    if (status != STATUS_GOOD) return;
    std::string path;
    int code = 0;
    IO_TRANS_PATH(name, code, path, status);
    if (status != STATUS_GOOD) return;
    if (code == 0 && file.open(path, talvo::RecordFile::Mode::Existing)) {
      name = path;
      break;
    }
    say("Error in opening file, Please retype name");
  }
  state.file_name = name;

  bool swap = state.swap;
  IO_INPL(false, false, true, true, "PERFORM BYTE SWAPPING", 1, {"\"YES\" if the byte order needs to be changed"}, 1,
          {"Enter \"YES\" or \"NO\""}, swap, status);
  if (status != STATUS_GOOD) {
    return;
  }
  state.swap = swap;

  const int32_t columns = std::min(data.dim.x, kSide);
  const int32_t rows = std::min(data.dim.y, kSide);
  // Only the rows that fit the data record are required: with dim.y = 1000, a file of 1000 records
  // is enough.
  if (file.records() < rows) {
    say("WARNING: The file holds fewer rows than are to be input: image not input");
    return talvo::status_fail(status, 11005, position);
  }
  // The image is read into the scratch array: a failed read changes nothing.
  talvo::image_array<float>* scratch = talvo::image_scratch_or_warn(data);
  if (scratch == nullptr) return talvo::status_fail(status, 11005, position);
  talvo::image_array<float>& pixels = *scratch;
  std::vector<unsigned char> record(kRecordBytes);
  for (int32_t j = 1; j <= rows; ++j) {
    if (!file.read(j, record.data())) {
        say("WARNING: A row of the file could not be read: image not input");
      return talvo::status_fail(status, 11005, position);
    }
    // index takes coordinates from 1 and steps by the data record's own row length, which may
    // exceed the columns read.
    float* row = pixels.data() + data.index(1, j);
    for (int32_t i = 0; i < columns; ++i) {
      unsigned char* b = record.data() + 2 * static_cast<std::size_t>(i);
      if (swap) std::swap(b[0], b[1]);
      int16_t v = 0;
      // Copying the two bytes avoids reading an int16_t through a pointer to unsigned char data.
      std::memcpy(&v, b, 2);
      row[i] = expand(v);
    }
  }
  talvo::image_result found;
  found.size = {columns, rows};
  // The limit falls between two expanded values: -383 gives 130816 and -384 gives 131072.
  found.overload = 131071.5f;
  found.title = name;
  found.image_type = std::nullopt;
  // The caller passes no experiment record, so a local one fills that argument and is dropped on
  // return.
  talvo::EXPERIMENT_RECORD no_experiment_values;
  talvo::commit_image(found, data, no_experiment_values);
  talvo::warn_when_image_cut(false, kSide, kSide, data.dim);
  IO_IMAGE_ROIFULL(data, status);
}
