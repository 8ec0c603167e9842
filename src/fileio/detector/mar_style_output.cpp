// DENZO "corrected image" output.
#include "fileio/detector/mar_style_output.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/files/paths.h"
#include "dialogue/console/prompts.h"
#include "dialogue/outputs/replace_file.h"
#include "dialogue/status.h"
#include "fileio/detector/scaled_output_form.h"
#include "fileio/detector/scaled_output_warnings.h"
#include "fileio/fileio_state.h"
#include "fileio/output_failure.h"
#include "fileio/stream/record_file.h"
#include "fileio/stream/record_layout.h"
#include "fileio/stream/scaled_integer_output.h"
#include "graphics/system/session/macro_graphics.h"

namespace {

constexpr int32_t kMarHeaderBytes = 124;
using talvo::say;

}  // namespace

void FIO_OUT_MAR(bool graphical, std::string_view file_name, const talvo::IMAGE_RECORD& data,
                 int32_t& return_code, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_OUT_MAR V0.8";
  if (talvo::status_bad_on_entry(status, position)) return;
  int32_t check = talvo::STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::FIO_BASE + check, position);
  const int32_t nx = IO_REGION_NX(data.roi);
  const int32_t ny = IO_REGION_NY(data.roi);
  talvo::report_output_region(nx, ny);
  auto& kept = talvo::fileio_state().mar_output;
  talvo::scaled_output_choices chosen;
  chosen.file_name = kept.file_name;
  // The default record holds a row, and at least the header.
  chosen.record_length = std::max(kMarHeaderBytes, std::min(2 * nx, 12000));
  chosen.big_endian = kept.big_endian;
  if (graphical) {
    IO_OUTFILE(0, file_name, ".cor", "talvo.cor", chosen.file_name, status);
    if (!talvo::scaled_output_form(data, false, 1, chosen, status)) {
      if (status == talvo::STATUS_USER_ESCAPE) return_code = -1;
      return;
    }
  } else {
    IO_INPSTRING(true, "OUTPUT FILE NAME", 1, {"Name of file to contain data for later input to DENZO"}, 1,
                 {"Unacceptable input"}, 111, chosen.file_name, status);
    IO_INPI(true, 1, 12000, true, "RECORD LENGTH (BYTES)", 1, {"Length of fixed length records in file in bytes"},
            1, {"Must be within defined limits"}, chosen.record_length, status);
    IO_INPL(false, false, false, true, "BIG ENDIAN FORMAT INTEGERS", 1,
            {"YES for big endian integer (Sun/HP/SG), NO for little endian (VAX, PC)"}, 1, {"Enter YES or NO"},
            chosen.big_endian, status);
    if (status != talvo::STATUS_GOOD) return;
  }
  kept.file_name = chosen.file_name;
  kept.big_endian = chosen.big_endian;
  const int32_t record_length = chosen.record_length;
  std::string path;
  if (!talvo::scaled_output_path(graphical, "MAR file", chosen.file_name, path, return_code, status)) return;
  if (status != talvo::STATUS_GOOD) return;

  return_code = 1;
  if (record_length < kMarHeaderBytes) {
    // Nothing is written, and an older file of that name stays as it was.
    say("WARNING: The record length is too short for the 124-byte header: nothing written");
    if (graphical) talvo::macro_graphics().GS_FWARNING({"ERROR IN WRITING OUTPUT FILE"}, status);
    return;
  }
  // The records are gathered in a scratch file beside the output and then
  // laid out in 4-byte units; the file ends after the last record, so that
  // nothing of a longer older file stays behind the image.
  talvo::temporary_file scratch_file(talvo::scratch_place(path));
  talvo::RecordFile scratch(record_length);
  if (!scratch.open_scratch(scratch_file)) {
    talvo::report_unopened_output(graphical, "MAR file", path, status);
    return;
  }
  std::vector<unsigned char> header(static_cast<std::size_t>(record_length), 0);
  std::memcpy(header.data(), &nx, 4);
  std::memcpy(header.data() + 4, &ny, 4);
  std::memcpy(header.data() + 100, "**-***-*** **:**:**.**  ", 24);
  scratch.write(1, header.data());

  // The keyboard user is asked the scaling range while the values are
  // written; the form has already set it.
  float lowest = chosen.lowest;
  float highest = chosen.highest;
  int32_t record = 2;
  int32_t retstat = 1;
  if (!scratch.write_failed()) {
    FIO_UWRITE_RARRAY(!graphical, scratch, data.dim, data.roi, data.data.data(), record_length, 'I', 2,
                      chosen.big_endian, false, true, false, record, lowest, highest, retstat, status);
  }
  const bool scratch_good = scratch.close() && retstat == 0;
  if (status == talvo::STATUS_GOOD) {
    // A scratch or output file that could not be written whole is a failed
    // write like one the value writer meets itself.
    const int error =
        scratch_good ? talvo::lay_out_records(scratch_file, record_length, record - 1, path, 1, true) : scratch.error();
    if (error == talvo::kOutputNotOpened)
      talvo::report_unopened_output(graphical, "MAR file", path, status);
    else if (error != 0 || !scratch_good)
      talvo::report_failed_output(graphical, "MAR file", path, error, status);
    else
      return_code = 0;
  }
  scratch_file.remove();
}
