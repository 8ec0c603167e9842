/*
 * Writes one row or column of the data as text: the number of points, then one line per point.
 * Which scan is taken is kept in the shared fileio state, so it carries over between calls: it is
 * fitted to the region, perhaps changed by the form or the questions, used to take the scan, and
 * advanced after a complete write. A failed open or a lost line ends the call with a non-zero
 * return code.
 */
#include "fileio/text/fullprof_output.h"

#include <algorithm>
#include <cmath>

#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/files/paths.h"
#include "dialogue/status.h"
#include "dialogue/files/text_units.h"
#include "fileio/fileio_state.h"
#include "fileio/text/scan_selection.h"
#include "fileio/text/text_unit.h"

namespace {

// Position and intensity (and 0.0 and the standard deviation with
// variances) in 1PE14.7 fields separated by one blank.
std::string point_line(const talvo::scan_points& scan, std::size_t i) {
  // 1.5 becomes 1.5000000E+00, 13 characters, so a minus sign still fits in the 14; the added
  // blank then keeps neighbouring numbers apart.
  std::string line = talvo::format_e(scan.positions[i], 14, 7, 1) + " " + talvo::format_e(scan.values[i], 14, 7, 1);
  // A negative variance counts as zero, as its square root would not be a number; a variance of 4
  // gives 2.
  if (!scan.variances.empty())
    line += " " + talvo::format_e(0.0, 14, 7, 1) + " " +
            talvo::format_e(std::sqrt(std::max(0.0, static_cast<double>(scan.variances[i]))), 14, 7, 1);
  return line;
}

}  // namespace

void FIO_OUT_FULLPROF(bool graphical, std::string_view input_file_name, bool name_given,
                      const talvo::IMAGE_RECORD& data, std::string& output_file_name, int32_t& return_code,
                      int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_OUT_FULLPROF V0.2";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (talvo::scan_record_fails(data, talvo::FIO_BASE, status, position)) return;
  talvo::scan_choice& choice = talvo::fileio_state().scan_output.fullprof;
  talvo::fit_scan_choice(data.roi, true, choice);
  return_code = 0;

  int open_code = 0;
  // With name_given the form is skipped and the stored choice, as fitted above, decides the scan.
  if (graphical) {
    if (!name_given) {
      IO_OUTFILE(1, input_file_name, ".dat", "fullprof.dat", output_file_name, status);
      if (!talvo::scan_form(data.roi, choice, output_file_name, return_code, status)) return;
    }
    talvo::open_text_file(false, "WRITE", talvo::TEXT_FORMAT_UNIT, output_file_name, "FULLPROF file", open_code,
                          status);
    if (open_code != 0) {
      talvo::escape_ends_quietly(status);
      return_code = open_code;
      return;
    }
  } else {
    // A local name is used so that a failed open leaves the caller's output_file_name as it was.
    std::string name;
    IO_OUTFILE(1, input_file_name, ".dat", "fullprof.dat", name, status);
    IO_WRITE("Enter name of output file ", status);
    talvo::open_text_file(true, "WRITE", talvo::TEXT_FORMAT_UNIT, name, "FULLPROF file", open_code, status);
    if (open_code != 0) {
      talvo::escape_ends_quietly(status);
      return_code = open_code;
      return;
    }
    output_file_name = name;
    talvo::ask_scan_choice(data.roi, choice, status);
  }

  // The file is closed however this ends; the close that ends the write is
  // made here and its result reported.
  talvo::text_unit_closer closer(talvo::TEXT_FORMAT_UNIT);
  const talvo::scan_points scan = talvo::take_scan(data, choice);
  bool written =
      talvo::write_text_line(talvo::TEXT_FORMAT_UNIT, talvo::format_i(static_cast<int64_t>(scan.values.size()), 11));
  // Stops at the first line that fails; an empty scan leaves just the count line.
  for (std::size_t i = 0; i < scan.values.size() && written; ++i)
    written = talvo::write_text_line(talvo::TEXT_FORMAT_UNIT, point_line(scan, i));
  // A line lost, or a close that loses buffered lines, leaves an incomplete
  // file: the output ends as failed.
  const bool closed = closer.close() == talvo::UNIT_OK;
  if (!written || !closed) {
    talvo::text_output_lost(talvo::TEXT_FORMAT_UNIT, talvo::TVO_BASE, status, position);
    return_code = 2;
    return;
  }
  // Every failure returns before this, so the choice does not move past a scan that was not fully
  // written.
  talvo::advance_scan_choice(choice);
}
