#include "fileio/text/gsas_output.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/files/paths.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "fileio/fileio_state.h"
#include "fileio/output_failure.h"
#include "fileio/stream/byte_stream.h"
#include "fileio/text/scan_selection.h"

namespace {

constexpr int32_t kGsasRecordBytes = 82;
constexpr std::size_t kLineCharacters = 80;
constexpr int kValuesPerLine = 10;
constexpr std::size_t kCountCharacters = 2;
constexpr std::size_t kIntensityCharacters = 6;
// The whole numbers that 6 characters hold.
constexpr double kLowestIntensity = -99999.0;
constexpr double kHighestIntensity = 999999.0;
// Return code of a file that cannot be opened, which the callers report.
constexpr int32_t kNotOpened = 1;

using talvo::say;


// One record: the text cut or blank-filled to 80 characters, then CR LF.
int32_t write_record(int32_t unit, std::string_view text) {
  char record[kGsasRecordBytes];
  std::memset(record, ' ', kLineCharacters);
  std::memcpy(record, text.data(), std::min(text.size(), kLineCharacters));
  record[80] = '\r';
  record[81] = '\n';
  int32_t code = 0;
  int32_t written = 0;
  fio_filewritec(unit, kGsasRecordBytes, kGsasRecordBytes, 0, record, code, written);
  return code;
}

// A number written right-justified, without the blanks before it.
std::string without_leading_blanks(std::string number) {
  number.erase(0, number.find_first_not_of(' '));
  return number;
}

// A number of the bank line: right-justified in its field, with at least
// one blank before it however wide it comes out, so that a reader that
// splits the line at blanks finds every field.
std::string bank_field(std::string number, std::size_t width) {
  return std::string(number.size() < width ? width - number.size() : 1, ' ') + number;
}

std::string bank_real(double value) {
  return bank_field(without_leading_blanks(talvo::format_f(value, 40, 5)), 10);
}

std::string bank_line(const talvo::scan_points& scan) {
  const int64_t points = static_cast<int64_t>(scan.values.size());
  const int64_t lines = (points + kValuesPerLine - 1) / kValuesPerLine;
  // Positions in hundredths of a degree, as constant-step binning expects.
  const double first = static_cast<double>(scan.positions.front()) * 100.0;
  const double step = static_cast<double>(talvo::scan_step(scan)) * 100.0;
  return "BANK" + bank_field("1", 5) + bank_field(std::to_string(points), 5) + bank_field(std::to_string(lines), 5) +
         " CONST" + bank_real(first) + bank_real(step) + bank_real(0.0) + bank_real(0.0) + " STD";
}

// In the STD layout each intensity takes 8 characters: a count of 2
// characters, left blank (read as one), then the intensity in 6
// characters. The whole number ends with a point where the point fits.
std::string intensity_field(double rounded) {
  std::string digits = std::to_string(static_cast<int64_t>(rounded));
  if (digits.size() < kIntensityCharacters) digits += '.';
  return std::string(kCountCharacters + kIntensityCharacters - digits.size(), ' ') + digits;
}

// The value that keeps the scan out of the STD layout: the largest above
// its range, else the smallest below it, else one that is not a number;
// none when every value fits.
std::optional<float> misfit(const std::vector<float>& values) {
  std::optional<float> high, low, not_a_number;
  for (float v : values) {
    const double rounded = std::round(static_cast<double>(v));
    if (std::isnan(v)) not_a_number = v;
    else if (rounded > kHighestIntensity && (!high || v > *high)) high = v;
    else if (rounded < kLowestIntensity && (!low || v < *low)) low = v;
  }
  return high ? high : low ? low : not_a_number;
}

// Writes every record; 0 or the first failing write's code.
int32_t write_scan(int32_t unit, const talvo::IMAGE_RECORD& data, const talvo::scan_points& scan) {
  std::string_view title = talvo::trim_blanks(data.title);
  int32_t code = write_record(unit, title.substr(0, std::min(title.size(), kLineCharacters)));
  if (code != 0) return code;
  code = write_record(unit, bank_line(scan));
  std::string line;
  for (std::size_t i = 0; i < scan.values.size() && code == 0; ++i) {
    line += intensity_field(std::round(static_cast<double>(scan.values[i])));
    if ((i + 1) % kValuesPerLine == 0 || i + 1 == scan.values.size()) {
      code = write_record(unit, line);
      line.clear();
    }
  }
  return code;
}

}  // namespace

void FIO_OUT_GSAS(bool graphical, std::string_view input_file_name, bool name_given,
                  const talvo::IMAGE_RECORD& data, std::string& output_file_name, int32_t& return_code,
                  int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_OUT_GSAS V0.3";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (talvo::scan_record_fails(data, talvo::FIO_BASE, status, position)) return;
  talvo::scan_choice& choice = talvo::fileio_state().scan_output.gsas;
  talvo::fit_scan_choice(data.roi, true, choice);
  return_code = 0;

  int32_t unit = 0;
  int32_t code = 0;
  if (graphical) {
    if (!name_given) {
      IO_OUTFILE(2, input_file_name, ".gsas", "scan.gsas", output_file_name, status);
      if (!talvo::scan_form(data.roi, choice, output_file_name, return_code, status)) return;
    }
    // A name given blank is refused here: the byte-stream layer takes it for
    // a fault of the program.
    if (talvo::refused_without_name(true, "GSAS file", output_file_name, status)) {
      return_code = kNotOpened;
      return;
    }
    FIO_FILEOPEN(output_file_name, "WRITE", code, unit, status);
    if (code != 0) {
      if (status == talvo::STATUS_GOOD) talvo::report_unopened_output(true, "GSAS file", output_file_name, status);
      return_code = kNotOpened;
      return;
    }
  } else {
    std::string name;
    IO_OUTFILE(2, input_file_name, ".gsas", "scan.gsas", name, status);
    IO_INPSTRING(true, "OUTPUT FILE NAME", 1, {"Name of file to contain scan for GSAS"}, 1, {"Unacceptable input"},
                 11, name, status);
    if (status != talvo::STATUS_GOOD) {
      talvo::escape_ends_quietly(status);
      return_code = 1;
      return;
    }
    std::string path;
    IO_TRANS_PATH(name, code, path, status);
    if (code != 0) {
      talvo::report_untranslated_output(false, "GSAS file", std::string(talvo::trim_blanks(name)), status);
      return_code = kNotOpened;
      return;
    }
    FIO_FILEOPEN(path, "WRITE", code, unit, status);
    if (code != 0) {
      if (status == talvo::STATUS_GOOD) talvo::report_unopened_output(false, "GSAS file", path, status);
      return_code = kNotOpened;
      return;
    }
    output_file_name = path;
    talvo::ask_scan_choice(data.roi, choice, status);
  }
  // The file is closed however this ends; the close that ends a complete
  // write is made here and its result reported.
  talvo::stream_unit_closer closer(unit);

  const talvo::scan_points scan = talvo::take_scan(data, choice);
  // An intensity the layout cannot hold would be read as another number:
  // nothing is written, and a file of that name keeps what it held.
  if (const std::optional<float> value = misfit(scan.values)) {
    say("WARNING: GSAS intensities lie between -99999 and 999999; the scan holds " +
        without_leading_blanks(talvo::format_e(*value, 14, 7, 1)) + ": nothing written");
    return_code = 2;
    return;
  }
  code = write_scan(unit, data, scan);
  const int32_t close_code = closer.close();
  // A record that did not reach the file, at a write or at the close,
  // leaves an incomplete file: say so.
  if (code == 0) code = close_code;
  if (code != 0) {
    talvo::report_failed_output(graphical, "GSAS file", output_file_name, fio_write_error(), status);
    return_code = 2;
    return;
  }
  talvo::advance_scan_choice(choice);
}
