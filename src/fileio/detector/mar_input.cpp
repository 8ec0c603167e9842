#include "fileio/detector/mar_input.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "dialogue/messages.h"
#include "dialogue/paths.h"
#include "dialogue/prompts.h"
#include "dialogue/status.h"
#include "fileio/stream/byte_stream.h"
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
  if (data.dim.x < 1) return talvo::status_fail(status, talvo::FIO_BASE + 1, position);
  if (data.dim.y < 1) return talvo::status_fail(status, talvo::FIO_BASE + 2, position);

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

  // The title is the new file's only once its image has been read.
  const std::string previous_title = data.title;
  const talvo::DIM_RECORD previous_size = data.size;
  data.title = file_name;
  int32_t read = 0;
  if (w == 1234) {
    FIO_IN_MAR345(input_options, unit, swap, read, data, experiment, status);
  } else {
    data.size.x = w;
    FIO_IN_OLDMAR(input_options, packed, unit, swap, read, data, experiment, status);
  }
  if (status != talvo::STATUS_GOOD || read != 0) {
    data.title = previous_title;
    data.size = previous_size;
    result = read != 0 ? read : 1;
    return;
  }
  if (w != 1234) {
    experiment.x_pixel_size = 1.5e-4f;
    experiment.y_pixel_size = 1.5e-4f;
  }
  data.size.x = std::min(data.size.x, data.dim.x);
  data.size.y = std::min(data.size.y, data.dim.y);
  result = 0;

  // The readers leave the rows in the array's order, the file's first row
  // last.
  IO_IMAGE_ROIFULL(data, status);
  for (int32_t i = 1; i <= data.size.x; ++i) data.XAXIS[static_cast<std::size_t>(i - 1)] = static_cast<float>(i) - 0.5f;
  for (int32_t j = 1; j <= data.size.y; ++j) data.YAXIS[static_cast<std::size_t>(j - 1)] = static_cast<float>(j) - 0.5f;
  data.x_axis_label = "Columns";
  data.y_axis_label = "Rows";
  data.z_axis_label = "Intensity";
  data.overload_value = 131071.5f;
  data.image_type = 1;
}
