#include "fileio/detector/mar_input.h"

#include <cstring>
#include <string_view>

#include "dialogue/console/messages.h"
#include "dialogue/files/paths.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "fileio/stream/byte_stream.h"
#include "fileio/stream/image_result.h"
#include "fileio/detector/image_plate.h"

namespace {

using talvo::say;

// First words of files of the older format that are in the machine's order.
bool old_format_word(int32_t w) { return w == 1200 || w == 2000 || w == 2300 || w == 3450; }

}  // namespace

void FIO_IN_MAR(const talvo::INPUT_OPTIONS_BLOCK& input_options, bool gui, bool packed, std::string& file_name,
                int32_t& result, talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_IN_MAR V0.6 ";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (talvo::image_record_refused(data, status, position)) return;

  if (!gui) {
    IO_INPSTRING(true, "DATA FILE NAME", 1, {"Name of file containing data set"}, 1, {"Unacceptable input"}, 11,
                 file_name, status);
    if (status != talvo::STATUS_GOOD) {
      data.size = {0, 0};
      result = 1;
      return;
    }
  }

  std::string path;
  int code = 0;
  IO_TRANS_PATH(file_name, code, path, status);
  if (code != 0) {
    say("WARNING: Problem in opening file (bad file directory path)");
    result = code;
    return;
  }
  int32_t unit = 0;
  int32_t rc = 0;
  FIO_FILEOPEN(path, "READ", rc, unit, status);
  if (status != talvo::STATUS_GOOD) return;
  if (rc != 0) {
    say("WARNING: Problem in opening file (data is not defined):");
    say(file_name);
    result = -1;
    return;
  }
  const talvo::stream_unit_closer closer(unit);

  unsigned char first[4] = {};
  int32_t got = 0;
  fio_filereadc(unit, 4, 4, 0, rc, got, first);
  if (rc != 0 || got < 4) {
    say("WARNING: Problem reading in file header");
    result = 5;
    return;
  }
  int32_t w = 0;
  std::memcpy(&w, first, 4);
  bool swap = false;
  if (w != 1234 && !old_format_word(w)) {
    fio_filereadoffc(unit, 0, 4, 4, 2, rc, got, first);
    std::memcpy(&w, first, 4);
    swap = true;
  }

  // The readers decode into the scratch array and describe the image; the
  // records change only in the commit, after a good read.
  talvo::image_result found;
  found.title = file_name;
  found.overload = 131071.5f;
  found.region_to_image_always = true;
  found.image_variances = false;
  int32_t read = 0;
  if (w == 1234) {
    FIO_IN_MAR345(input_options, gui, unit, swap, read, data, found, experiment, status);
  } else {
    FIO_IN_OLDMAR(input_options, gui, packed, unit, swap, w, read, data, found, experiment, status);
    found.x_pixel_size = 1.5e-4f;
    found.y_pixel_size = 1.5e-4f;
  }
  if (status != talvo::STATUS_GOOD || read != 0) {
    result = read != 0 ? read : 1;
    return;
  }
  // The rows are already in the array's order, the file's first row last.
  // The variances stay as they were: the file gives none.
  talvo::commit_image(found, data, experiment);
  result = 0;
}
