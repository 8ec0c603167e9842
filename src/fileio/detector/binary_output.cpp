// Raw binary output.
#include "fileio/detector/binary_output.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/outputs/output_target.h"
#include "dialogue/files/paths.h"
#include "dialogue/console/prompts.h"
#include "dialogue/outputs/replace_file.h"
#include "dialogue/outputs/text_output_failure.h"
#include "dialogue/status.h"
#include "fileio/detector/info_header.h"
#include "fileio/detector/scaled_output_form.h"
#include "fileio/detector/scaled_output_warnings.h"
#include "fileio/fileio_state.h"
#include "fileio/output_failure.h"
#include "fileio/stream/record_file.h"
#include "fileio/stream/record_layout.h"
#include "fileio/stream/scaled_integer_output.h"
#include "graphics/system/session/macro_graphics.h"

// Gathers the output choices from the form or the console, writes the scaled records to a scratch
// file, then lays them into the output from the chosen first record on. Calls turned away by the
// first checks leave return_code as the caller set it.
void FIO_OUT_BINARY(bool graphical, std::string_view file_name, const talvo::IMAGE_RECORD& data,
                    const talvo::EXPERIMENT_RECORD& experiment, bool header_file, int32_t element_bytes,
                    int32_t& return_code, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_OUT_BINARY V0.11";
  if (talvo::status_bad_on_entry(status, position)) return;
  int32_t check = talvo::STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::FIO_BASE + check, position);
  if (element_bytes != 2 && element_bytes != 4) return talvo::status_fail(status, talvo::FIO_BASE + 17, position);

  const int32_t nx = IO_REGION_NX(data.roi);
  const int32_t ny = IO_REGION_NY(data.roi);
  talvo::report_output_region(nx, ny);
  return_code = 0;

  // The name and byte order kept here outlive the call. The console offers both as defaults next
  // time, while the graphical path proposes a name made from file_name. Record length and first
  // record are not kept.
  auto& kept = talvo::fileio_state().binary_output;
  // A record holds at least one value; by default one row of the region.
  const int64_t row_bytes = static_cast<int64_t>(element_bytes) * nx;
  talvo::scaled_output_choices chosen;
  chosen.file_name = kept.file_name;
  // The product is 64-bit so that a wide region cannot overflow before the cap: 2000 values of 4
  // bytes give 8000, while 4000 values give 16000 and are cut to 12000, the most the prompt
  // accepts.
  chosen.record_length = static_cast<int32_t>(std::min<int64_t>(row_bytes, 12000));
  chosen.big_endian = kept.big_endian;
  if (graphical) {
    chosen.pad = true;
    IO_OUTFILE(0, file_name, ".bin", "talvo.bin", chosen.file_name, status);
    if (!talvo::scaled_output_form(data, true, element_bytes, chosen, status)) {
      if (status == talvo::STATUS_USER_ESCAPE) return_code = -1;
      return;
    }
  } else {
    const std::vector<std::string> limits = {"Must be within defined limits"};
    IO_INPSTRING(true, "BINARY FILE NAME", 1, {"Name of file to contain dump of data"}, 1, {"Unacceptable input"},
                 111, chosen.file_name, status);
    if (status != talvo::STATUS_GOOD) return;
    // Kept at once, so the name survives an escape at one of the later prompts; the byte order is
    // kept only when all the answers are in.
    kept.file_name = chosen.file_name;
    IO_INPI(true, element_bytes, 12000, true, "RECORD LENGTH (BYTES)", 1,
            {"Length of fixed length records in file in bytes"}, 1, limits, chosen.record_length, status);
    chosen.pad = false;
    // Only a row shorter than the record leaves something to pad. With 100 values of 2 bytes a row
    // takes 200 bytes, so a record length of 512 brings up the question and 200 does not.
    if (status == talvo::STATUS_GOOD && row_bytes < chosen.record_length) {
      chosen.pad = true;
      IO_INPL(true, false, true, true, "PAD RECORDS", 1, {"YES to pad records "}, 1, limits, chosen.pad, status);
    }
    IO_INPI(true, 1, 100000, true, "FIRST RECORD FOR OUTPUT", 1,
            {"Number of first record to write data from array"}, 1, limits, chosen.first_record, status);
    IO_INPL(true, false, true, true, "BIG ENDIAN FORMAT INTEGERS", 1,
            {"YES for big endian integer (Sun/HP/SG), NO for little endian (VAX, PC)"}, 1, {"Enter YES or NO"},
            chosen.big_endian, status);
    if (status != talvo::STATUS_GOOD) return;
  }
  kept.file_name = chosen.file_name;
  kept.big_endian = chosen.big_endian;
  const int32_t record_length = chosen.record_length;
  const int32_t first_record = chosen.first_record;
  const bool pad = chosen.pad;
  const bool big_endian = chosen.big_endian;
  std::string path;
  if (!talvo::scaled_output_path(graphical, "binary file", chosen.file_name, path, return_code, status)) return;
  // The header describes the data written: it is made beside the file they
  // go into (the end of a chain of links), and never for a stream or a
  // device, which has no folder of its own to hold it. The data and their
  // header take their places together, once both are whole, so that a
  // failure leaves both old files.
  const talvo::output_target target = header_file ? talvo::resolve_output_target(path) : talvo::output_target{};
  const bool paired = header_file && target.what == talvo::output_target::kind::file;
  // Holds the pending data file until the header is whole as well; a return before the commit at
  // the end leaves the old file in place.
  talvo::file_replacement data_file;
  // The records are first written to a scratch file beside the output, then
  // laid into the output at whole 4-byte units.
  talvo::temporary_file scratch_file(talvo::scratch_place(path));
  talvo::RecordFile scratch(record_length);
  if (!scratch.open_scratch(scratch_file)) {
    talvo::report_unopened_output(graphical, "binary file", path, status);
    return_code = 1;
    return;
  }
  // The keyboard user is asked the scaling range while the values are
  // written; the form has already set it.
  float lowest = chosen.lowest;
  // The writer may change both limits, so the header further down must take these variables and
  // not the ones in chosen.
  float highest = chosen.highest;
  // The writer moves this on as it goes, and record - 1 is later taken as the number of records:
  // after 10 records it stands at 11.
  int32_t record = 1;
  int32_t retstat = 0;
  FIO_UWRITE_RARRAY(!graphical, scratch, data.dim, data.roi, data.data.data(), record_length, 'I', element_bytes,
                    big_endian, pad, false, false, record, lowest, highest, retstat, status);
  // close() stands first so that the scratch file is closed even after a failed write, and before
  // lay_out_records reads it back.
  const bool scratch_good = scratch.close() && retstat == 0;
  if (status == talvo::STATUS_GOOD) {
    const int error = scratch_good ? talvo::lay_out_records(scratch_file, record_length, record - 1, path,
                                                            first_record, true, paired ? &data_file : nullptr)
                                   : scratch.error();
    // An output that could not be opened has its own report, apart from a write that failed. The
    // second branch also tests scratch_good, so a failed scratch file is reported even when its
    // error code is 0.
    if (error == talvo::kOutputNotOpened)
      talvo::report_unopened_output(graphical, "binary file", path, status);
    else if (error != 0 || !scratch_good)
      talvo::report_failed_output(graphical, "binary file", path, error, status);
    retstat = error != 0 || !scratch_good ? 1 : 0;
  }
  // Removed before the status is looked at, so that a failed write or layout does not skip it.
  scratch_file.remove();
  if (status != talvo::STATUS_GOOD) return;
  return_code = retstat == 0 ? 0 : 1;
  if (!header_file || retstat != 0) return;
  // return_code is already 0 here: the data were written, and the absent header is only a remark.
  if (!paired) {
    talvo::say("INFO: No header file is made: the data went into \"" + path + "\", which is not a file");
    return;
  }
  talvo::file_replacement header;
  return_code = talvo::write_info_header(target.path, data, experiment, lowest, highest, element_bytes, big_endian,
                                         element_bytes == 4, record_length, first_record, pad, header);
  if (return_code != 0) return;
  const std::string header_path = target.path + ".info";
  return_code = talvo::commit_reported_pair(data_file, header, graphical,
                                            {"binary file", path, "header file", header_path}, status);
}
