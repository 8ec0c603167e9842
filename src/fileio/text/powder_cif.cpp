/*
 * Writes one row or column of the data as a powder CIF text and reads such a text back as a
 * one-row data set. For output, the kept scan choice is fitted to the data, the name and choice
 * are settled, and cif_lines builds the text, which is written line by line. For input, the lines
 * are searched for a few known items and one intensity loop, all kept in locals, and commit_image
 * is called only when intensities were found. Wavelengths are in metres in the program and in
 * Angstrom in the file, so both directions convert.
 */
#include "fileio/text/powder_cif.h"

#include <algorithm>
#include <new>
#include <vector>

#include "graphics/system/widgets/warning_boxes.h"
#include "dialogue/database/database.h"
#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/files/paths.h"
#include "dialogue/status.h"
#include "dialogue/files/text_units.h"
#include "fileio/fileio_state.h"
#include "fileio/stream/image_result.h"
#include "fileio/text/line_tokens.h"
#include "fileio/text/scan_selection.h"
#include "fileio/text/text_unit.h"

namespace {

constexpr std::size_t kCifLineLength = 1024;
constexpr int kCifMaxTokens = 20;

using talvo::say;

// A CIF block name holds printable ASCII characters other than the blank,
// at most 75 of them: any other character becomes "_" (a character of
// several bytes one "_"), and a name left empty becomes "powder", as the
// file's default name.
std::string block_name(std::string_view name) {
  // The limit counts characters written, not bytes read. In UTF-8 "scan 1é" becomes "scan_1_": the
  // blank gives one "_", the first byte of the accented letter another, and its second byte
  // nothing.
  constexpr std::size_t kLongest = 75;
  std::string out;
  for (std::size_t i = 0; i < name.size() && out.size() < kLongest; ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    // A blank, a control character or the first byte of a character of
    // several bytes gives "_"; the bytes that continue such a character
    // give nothing.
    if (c > ' ' && c < 127) out += static_cast<char>(c);
    else if (c < 0x80 || c >= 0xC0) out += '_';
  }
  return out.empty() ? "powder" : out;
}

std::vector<std::string> cif_lines(std::string_view input_file_name, const talvo::scan_points& scan,
                                   int32_t& status) {
  std::string base;
  IO_BASENAME(input_file_name, base, status);
  float wavelength = 0.0f;
  // Starts as not found, so the wavelength is written only if the inquiry sets this to 0;
  // otherwise the item gets the CIF mark "?" for unknown.
  int found = 2;
  IO_INQ_RKEYVALUE("WAVELENGTH", wavelength, found, status);
  // The scan must hold at least one point, since front and back of an empty list are undefined.
  const float first = scan.positions.front();
  const float last = scan.positions.back();
  std::vector<std::string> lines{
      "# Powder CIF file created by TALVO",
      "",
      "data_" + block_name(talvo::trim_blanks(base)),
      "",
      "_audit_creation_method \"From 2-D detector using TALVO\"",
      "",
      found == 0 ? "_diffrn_radiation_wavelength " + talvo::format_f(static_cast<double>(wavelength) * 1.0e10, 10, 6)
                 : "_diffrn_radiation_wavelength  ?",
      "",
      "# Scan information",
      "_pd_meas_scan_method  fixed ",
      "_pd_meas_2theta_range_min " + talvo::format_f(first, 11, 6),
      "_pd_meas_2theta_range_max " + talvo::format_f(last, 11, 6),
      "_pd_meas_2theta_range_inc " + talvo::format_f(talvo::scan_step(scan), 11, 6),
      "",
      "# 2-Theta Scan Data",
      "loop_",
      "  _pd_meas_intensity_total"};
  // One value on each line, which is what intensity() demands when the file is read back.
  for (float value : scan.values) lines.push_back("   " + talvo::format_e(value, 14, 7, 1));
  // This line is not a lone number, so it also ends the run of intensities on reading.
  lines.push_back("_pd_meas_number_of_points" + talvo::format_i(static_cast<int64_t>(scan.values.size()), 7));
  lines.push_back("");
  lines.push_back("#--eof--eof--eof--eof--eof--eof--eof--eof--eof--eof--eof--eof--eof--eof--eof--#");
  return lines;
}

// The tokens of a line, read to at most its first kCifLineLength characters.
talvo::line_tokens split(const std::string& line, int32_t& status) {
  return talvo::line_tokens(std::string_view(line).substr(0, std::min(line.size(), kCifLineLength)), kCifMaxTokens,
                            status);
}

// An intensity line holds exactly one number and nothing else.
bool intensity(const std::string& line, float& value, int32_t& status) {
  talvo::line_tokens t = split(line, status);
  return t.count() == 1 && talvo::token_real(t[0], value, status);
}

// The warning box of the graphics window (on the console when no window is
// open).
void cif_warning_box(std::string_view line) {
  int32_t status = talvo::STATUS_GOOD;
  GS_FWARNING(1, 1, {std::string(line)}, status);
}

}  // namespace

void FIO_OUT_POWDERCIF(bool graphical, std::string_view input_file_name, bool name_given,
                       const talvo::IMAGE_RECORD& data, std::string& output_file_name, int32_t& return_code,
                       int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_OUT_POWDERCIF V0.2";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (talvo::scan_record_fails(data, talvo::FIO_BASE, status, position)) return;
  // A reference into the shared state: what the form or the questions set here is what the next
  // call starts from.
  talvo::scan_choice& choice = talvo::fileio_state().scan_output.powder_cif;
  talvo::fit_scan_choice(data.roi, true, choice);
  return_code = 0;

  int open_code = 0;
  // With a graphical call and a given name, nothing is asked and the kept choice is used as it is.
  // Without a name, the form settles both the name and the choice, and may end the call with its
  // own return code. The console path asks for the name whatever name_given says.
  if (graphical) {
    if (!name_given) {
      IO_OUTFILE(2, input_file_name, ".cif", "powder.cif", output_file_name, status);
      if (!talvo::scan_form(data.roi, choice, output_file_name, return_code, status)) return;
    }
    talvo::open_text_file(false, "WRITE", talvo::TEXT_FORMAT_UNIT, output_file_name, "PowderCIF file", open_code,
                          status);
  } else {
    IO_OUTFILE(2, input_file_name, ".cif", "powder.cif", output_file_name, status);
    IO_WRITE("Enter name of output file ", status);
    talvo::open_text_file(true, "WRITE", talvo::TEXT_FORMAT_UNIT, output_file_name, "PowderCIF file", open_code,
                          status);
  }
  if (open_code != 0) {
    talvo::escape_ends_quietly(status);
    return_code = open_code;
    return;
  }
  // The file is closed however this ends; the close that ends the write is
  // made here and its result reported.
  talvo::text_unit_closer closer(talvo::TEXT_FORMAT_UNIT);
  // On the console the row or column is asked for after the file is open, and it must be settled
  // before take_scan uses it.
  if (!graphical) talvo::ask_scan_choice(data.roi, choice, status);

  const talvo::scan_points scan = talvo::take_scan(data, choice);
  // The whole list of lines is built before the first one is written. The first line that fails
  // ends the output.
  for (const std::string& line : cif_lines(input_file_name, scan, status))
    if (!talvo::write_text_line(talvo::TEXT_FORMAT_UNIT, line))
      return talvo::text_output_lost(talvo::TEXT_FORMAT_UNIT, talvo::FIO_BASE, status, position);
  // Buffered text may fail to reach the file only at the close, so the output counts as done only
  // when the close succeeds too.
  if (closer.close() != talvo::UNIT_OK)
    return talvo::text_output_lost(talvo::TEXT_FORMAT_UNIT, talvo::FIO_BASE, status, position);
  // Reached only after a complete file, so a failed output can be repeated with the same choice.
  talvo::advance_scan_choice(choice);
}

void FIO_IN_POWDERCIF(bool name_given, std::string& file_name, talvo::IMAGE_RECORD& data,
                      talvo::EXPERIMENT_RECORD& experiment, int32_t& return_code, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_IN_POWDERCIF V0.2";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (talvo::image_record_refused(data, status, position)) return;
  // The scan becomes a single row, so the row length of the data limits the number of points.
  const std::size_t capacity = static_cast<std::size_t>(data.dim.x);

  int open_code = 0;
  IO_OPEN_ASCIIFILE(!name_given, "READ", talvo::TEXT_FORMAT_UNIT, file_name, open_code, status);
  if (open_code != 0) {
    // The warning is given only when the status does not already tell of the failure.
    if (status == talvo::STATUS_GOOD) say("WARNING: Problem opening input file");
    talvo::escape_ends_quietly(status);
    return_code = 1;
    return;
  }
  const talvo::text_unit_closer closer(talvo::TEXT_FORMAT_UNIT);

  // Everything found is kept aside and stored only when the file gave a scan.
  std::vector<float> values;
  float wavelength = 0.0f;
  bool wavelength_found = false;
  float first = 0.0f;
  bool first_found = false;
  float step = 0.0f;
  bool step_found = false;
  std::string line;
  // From here on, more says whether line holds a line that was read and not yet examined.
  bool more = talvo::unit_read_line(talvo::TEXT_FORMAT_UNIT, line) == talvo::UNIT_OK;
  while (more) {
    talvo::line_tokens t = split(line, status);
    std::string_view item = t[0];
    if (item == "_diffrn_radiation_wavelength") {
      if (talvo::token_real(t[1], wavelength, status)) {
        wavelength_found = true;
        say("NOTE: Wavelength = " + talvo::format_f(wavelength, 12, 5));
      }
    } else if (item == "_pd_meas_2theta_range_min") {
      // A later line that does not convert, such as one with "?", leaves the earlier value in
      // place, so the flag must stay true as well.
      first_found = talvo::token_real(t[1], first, status) || first_found;
    } else if (item == "_pd_meas_2theta_range_inc") {
      step_found = talvo::token_real(t[1], step, status) || step_found;
    } else if (item == "loop_") {
      // Only a loop whose first item is the intensity is taken. The line after "loop_" is used up
      // in either case.
      if (talvo::unit_read_line(talvo::TEXT_FORMAT_UNIT, line) != talvo::UNIT_OK) break;
      if (split(line, status)[0] == "_pd_meas_intensity_total") {
        float value = 0.0f;
        // The assignment inside the condition keeps apart the two ways to stop: more is false at
        // the end of the file, and true when a line was read that is no intensity.
        while ((more = talvo::unit_read_line(talvo::TEXT_FORMAT_UNIT, line) == talvo::UNIT_OK) &&
               intensity(line, value, status)) {
          // Checked before the value is added, so the list never exceeds one row and the copies
          // further down stay in range. The points already read are kept.
          if (values.size() >= capacity) {
            cif_warning_box("The scan is too big for the program array");
            break;
          }
          values.push_back(value);
        }
        // The line that ended the intensities is not examined further.
        if (!more) break;
      }
    }
    more = talvo::unit_read_line(talvo::TEXT_FORMAT_UNIT, line) == talvo::UNIT_OK;
  }

  if (values.empty()) {
    say("WARNING: No intensities found in the file: nothing input");
    return_code = 2;
    return;
  }
  talvo::image_array<float>* scratch = talvo::image_scratch_or_warn(data);
  if (scratch == nullptr) {
    return_code = 2;
    return;
  }
  // The intensities go into the scratch array while found carries the description, so both must be
  // ready before commit_image.
  std::copy(values.begin(), values.end(), scratch->begin());

  const int32_t n = static_cast<int32_t>(values.size());
  talvo::image_result found;
  found.size = talvo::DIM_RECORD{n, 1};
  // The angles, when the file gives the first and the step; else the X
  // axis stays as it was.
  found.x_axis.assign(data.XAXIS.begin(), data.XAXIS.begin() + n);
  // With a first angle of 5.0 and a step of 0.02, the third point lies at 5.04. Each angle is
  // computed from the first one rather than by repeated adding, so rounding errors do not build
  // up.
  if (first_found && step_found)
    for (int32_t i = 0; i < n; ++i) found.x_axis[static_cast<std::size_t>(i)] = first + static_cast<float>(i) * step;
  found.region_to_image_always = true;
  found.title = file_name.substr(0, std::min(file_name.size(), talvo::IMAGE_TEXT_LENGTH));
  found.labels = {"2-theta (Degrees)", " ", "Intensity"};
  found.overload = 1.7e38f;
  found.image_type = 2;
  // Back from Angstrom to metres, the reverse of the factor in cif_lines.
  if (wavelength_found) found.wavelength = wavelength * 1.0e-10f;
  if (step_found) found.x_pixel_size = step;
  talvo::commit_image(found, data, experiment);
  return_code = 0;
}
