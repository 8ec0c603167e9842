// The ".info" header file of raw binary images.
#include "fileio/detector/info_header.h"

#include <sys/stat.h>

#include <cerrno>

#include <vector>

#include "dialogue/text/codecs.h"
#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/outputs/output_target.h"
#include "dialogue/outputs/replace_file.h"
#include "dialogue/files/paths.h"
#include "dialogue/outputs/text_output_failure.h"
#include "dialogue/status.h"
#include "dialogue/files/text_units.h"
#include "dialogue/text/tokens.h"
#include "fileio/stream/byte_stream.h"
#include "fileio/text/line_tokens.h"

namespace {

// Writes and reads back the text header that describes a raw binary image. The reader knows a line
// by its position, not by its wording, so the order in which write_info_header pushes its lines
// and the order in which FIO_IN_HEADERFILE reads them must change together. Writing builds all the
// lines in memory, puts them out through a text unit and leaves a waiting replacement, which
// FIO_OUT_HEADERFILE commits only after full success. Reading locates the header, then takes one
// line at a time, stores its values as soon as they pass, and stops at the first bad line or after
// the scaling range.
constexpr int kHeaderUnit = 9;
constexpr int32_t kInfoLineLength = 256;

using talvo::say;

// The text after the first "=" of a line; false when the line has none.
bool value_after_equals(const std::string& line, std::string& value) {
  // Only the first "=" divides the line, so a title that holds one itself survives: "Title = a =
  // b" gives " a = b". The blank after the "=" stays in the value.
  const auto at = line.find('=');
  if (at == std::string::npos) return false;
  value = line.substr(at + 1);
  return true;
}

bool token_int(const std::string& token, int32_t& value) {
  // The status is local and dropped: a bad token shows only in the returned false, and the
  // caller's status is not touched.
  int32_t s = talvo::STATUS_GOOD;
  return talvo::token_integer(token, value, s);
}

bool token_real(const std::string& token, float& value) {
  int32_t s = talvo::STATUS_GOOD;
  // The qualification is needed: the unqualified name would find this two-argument function
  // instead of the library's.
  return talvo::token_real(token, value, s);
}

// The header of a data file: "<name>.info", or where there is none of that
// name and the name is a link, the header beside the file the link leads to,
// where the output wrote it.
std::string header_beside(const std::string& data_name) {
  const std::string beside_name = data_name + ".info";
  struct stat info {};
  // stat follows links, so a ".info" link that leads nowhere counts as absent and the search goes
  // on to the data file's target.
  if (::stat(beside_name.c_str(), &info) == 0) return beside_name;
  const talvo::output_target data = talvo::resolve_output_target(data_name);
  // When the name does not resolve to a file, the plain name is returned, and the caller's open
  // decides whether there is a header.
  return data.what == talvo::output_target::kind::file ? data.path + ".info" : beside_name;
}

// Only prints; the caller must still return, and it supplies the first line to say which value was
// bad.
void corrupt(std::string_view first_line) {
  say(first_line);
  say("       the '.info' file is wrong or has been corrupted");
}

}  // namespace

namespace talvo {

int write_info_header(std::string_view file_name, const IMAGE_RECORD& image, const EXPERIMENT_RECORD& experiment,
                      float lowest, float highest, int32_t bytes, bool big_endian, bool is_signed,
                      int32_t record_length, int32_t first_record, bool padded, file_replacement& header) {
  // The whole name is kept: a cut name would send the header to another file.
  std::string header_name = std::string(trim_blanks(file_name)) + ".info";
  int rc = 0;
  int32_t s = STATUS_GOOD;
  open_text_file(false, "WRITE", kHeaderUnit, header_name, "header file", rc, s);
  // A header that cannot be opened has been named with the reason.
  if (rc != 0 || s != STATUS_GOOD) return 1;
  // Made only after the open has succeeded, so the early return above has no unit to close.
  text_unit_closer closer(kHeaderUnit);
  std::string name;
  IO_NODIRPATH(trim_blanks(file_name), name, s);
  const auto& r = image.roi;
  std::vector<std::string> lines;
  lines.push_back("Name of binary file containing image data = " + name);
  // The reader splits these two numbers at blanks, and the only blanks between them come from the
  // second field's width of 10.
  lines.push_back("Number of pixels (horizontal/vertical) = " + format_i(IO_REGION_NX(r), 10) +
                  format_i(IO_REGION_NY(r), 10));
  // The reader compares the sign word as a whole token, brackets included. The two blanks after
  // "(signed)" bring it to the ten characters of "(unsigned)".
  lines.push_back("Integer data: Number of bytes per pixel = " + format_i(bytes, 2) + " " +
                  (is_signed ? "(signed)  " : "(unsigned)"));
  // This line has no "=": the reader searches it for the words "big endian" or "little endian",
  // which must therefore stay in the text.
  lines.push_back(big_endian ? "The data has been written in \"big endian\" format. (Normal for HP/SUN/SG)"
                             : "The data has been written in \"little endian\" format. (Normal for VAX/PCs)");
  // The record holds metres and the file microns: 1.5e-4 is written as 150.000. The reader
  // multiplies by 1.0e-6 to get back.
  lines.push_back("Nominal horizontal pixel size = " + format_f(experiment.x_pixel_size * 1.0e6f, 12, 3) +
                  " (microns)");
  lines.push_back("Nominal vertical pixel size   = " + format_f(experiment.y_pixel_size * 1.0e6f, 12, 3) +
                  " (microns)");
  lines.push_back("Pixel number of first output pixel (pixel offsets) = " + format_i(r.x_start, 10) +
                  format_i(r.y_start, 10));
  lines.push_back("Title = " + std::string(trim_blanks(image.title)));
  lines.push_back("X-axis label = " + std::string(trim_blanks(image.x_axis_label)));
  lines.push_back("Y-axis label = " + std::string(trim_blanks(image.y_axis_label)));
  lines.push_back("Z-axis label = " + std::string(trim_blanks(image.z_axis_label)));
  lines.push_back("Input data value scaled to lowest file value  = " + format_e(lowest, 14, 7, 1));
  lines.push_back("Input data value scaled to highest file value = " + format_e(highest, 14, 7, 1));
  lines.push_back("Record length = " + format_i(record_length, 8) + " (bytes); First output record = " +
                  format_i(first_record, 8));
  // Comes last because it is optional; placed earlier it would shift the position of each line
  // after it.
  if (padded) lines.push_back("Records have been padded out. ");
  bool failed = false;
  // After the first failed write the "||" skips the remaining ones, but the loop still runs to its
  // end.
  for (const auto& line : lines) {
    // Written as they stand: some lines end in meaningful blanks.
    failed = failed || unit_write(kHeaderUnit, line, true) != UNIT_OK;
  }
  // Called even after a failed write, and its own result counts too, so 0 is returned only when
  // both the lines and the closing went well.
  if (closer.close_waiting(header) != UNIT_OK) failed = true;
  if (!failed) return 0;
  report_text_output_failure(kHeaderUnit, "header file");
  return 2;
}

}  // namespace talvo

void FIO_OUT_HEADERFILE(std::string_view file_name, const talvo::IMAGE_RECORD& image,
                        const talvo::EXPERIMENT_RECORD& experiment, float lowest, float highest, int32_t bytes,
                        bool big_endian, bool is_signed, int32_t record_length, int32_t first_record, bool padded,
                        int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_OUT_HEADERFILE V0.4";
  if (talvo::status_bad_on_entry(status, position)) return;
  int32_t check = talvo::STATUS_GOOD;
  IO_IMAGE_CHECK(image, check);
  // The record check reports into its own variable, and its code is passed on shifted by FIO_BASE.
  if (check != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::FIO_BASE + check, position);
  talvo::file_replacement header;
  // The "&&" keeps a header that was not fully written from being committed. write_info_header has
  // already reported its own failures, so only a failed commit is reported here, and neither
  // changes the status.
  if (talvo::write_info_header(file_name, image, experiment, lowest, highest, bytes, big_endian, is_signed,
                               record_length, first_record, padded, header) == 0 &&
      !header.commit())
    talvo::report_text_output_failure("header file", std::string(talvo::trim_blanks(file_name)) + ".info", errno);
}

void FIO_IN_HEADERFILE(std::string_view file_name, talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment,
                       float& lowest, float& highest, int32_t& bytes_per_pixel, bool& swap, bool& is_signed,
                       int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_IN_HEADERFILE V0.6";
  if (talvo::status_bad_on_entry(status, position)) return;
  // A blank name is an error of the call and sets the status, unlike a missing or damaged header,
  // which only gives a message.
  if (talvo::trim_blanks(file_name).empty()) return talvo::status_fail(status, talvo::FIO_BASE + 1, position);

  std::string header_name = header_beside(std::string(talvo::trim_blanks(file_name)));
  int32_t rc = 0;
  int32_t unit = 0;
  int32_t s = talvo::STATUS_GOOD;
  FIO_OPENFILE(false, "READ_ASCII", header_name, rc, unit, s);
  // Nothing is assigned on this path: the sizes, range and flags stay as the caller set them, the
  // pixel sizes named in the message included.
  if (rc != 0 || s != talvo::STATUS_GOOD) {
    say("WARNING: No '.info' file, so unknown image size, and pixel sizes");
    say("         (Pixel sizes defaulted to 100 x 100 microns.)");
    return;
  }
  say("INFO: '.info' file has been found and will be used for defaults");
  const talvo::stream_unit_closer closer(unit);

  // Every line is read whatever the read before it gave; a line that could
  // not be read is blank and fails on its content.
  auto read_line = [&](std::string& line) {
    int32_t code = 0;
    fio_filereadlinec(unit, kInfoLineLength, code, line);
    // Without the clearing, text left from an earlier line could be parsed as this one.
    if (code != 0) line.clear();
    return code == 0;
  };

  std::string line;
  std::string value;
  // The first line holds the data file's name, which is not used; only the success of the read is
  // tested. Later reads ignore the returned flag and rely on the line's content.
  if (!read_line(line)) {
    say("WARNING: Problem reading from .info file");
    return;
  }
  const char* const wrong = "ERROR: The '.info' file is the wrong file or has been corrupted";

  // Line 2: image size.
  read_line(line);
  if (!value_after_equals(line, value)) return say(wrong);
  {
    auto t = talvo::split_tokens(value, 20, 20);
    int32_t x = 0;
    int32_t y = 0;
    // A size below one pixel describes no image: the line is as bad as one
    // without numbers.
    if (t.size() < 2 || !token_int(t[0], x) || !token_int(t[1], y) || x < 1 || y < 1) {
      say("ERROR: The image size values are not correct, the '.info' file is");
      say("       wrong or has been corrupted");
      return;
    }
    // Stored only after both numbers have passed, so the size is never half changed: " 2048 1024"
    // gives x 2048 and y 1024.
    data.size.x = x;
    data.size.y = y;
  }

  // Line 3: bytes per pixel and signedness.
  read_line(line);
  if (!value_after_equals(line, value)) return say(wrong);
  {
    auto t = talvo::split_tokens(value, 20, 20);
    int32_t bytes = 0;
    // The size test must come first, since t[1] exists only with two tokens.
    const bool sign_word = t.size() >= 2 && (t[1] == "(signed)" || t[1] == "(unsigned)");
    if (t.size() < 2 || !token_int(t[0], bytes) || !sign_word) {
      corrupt("ERROR: Number of bytes per pixel, or signed/unsigned values is not correct,");
      return;
    }
    bytes_per_pixel = bytes;
    is_signed = t[1] == "(signed)";
  }

  // Line 4: byte order, judged against this machine's.
  read_line(line);
  {
    int32_t es = talvo::STATUS_GOOD;
    const bool machine_big = IO_BIG_ENDIAN(es);
    // Swapping is needed when file and machine differ: on a little-endian machine "big endian"
    // gives true and "little endian" false.
    if (line.find("big endian") != std::string::npos) swap = !machine_big;
    else if (line.find("little endian") != std::string::npos) swap = machine_big;
    else {
      corrupt("ERROR: The endianess of the data is not correctly defined,");
      return;
    }
  }

  // Lines 5 and 6: pixel sizes in microns.
  const char* const size_errors[] = {"ERROR: The X pixel size is not correctly defined,",
                                     "ERROR: The Y pixel size is not correctly defined,"};
  // The i-th entry here belongs to the i-th message above and to the i-th line read, X before Y.
  // Each is stored at once, so a bad Y line leaves the new X size in place.
  float* const sizes[] = {&experiment.x_pixel_size, &experiment.y_pixel_size};
  for (int i = 0; i < 2; ++i) {
    read_line(line);
    if (!value_after_equals(line, value)) return say(wrong);
    auto t = talvo::split_tokens(value, 20, 20);
    float microns = 0.0f;
    if (t.empty() || !token_real(t[0], microns)) {
      corrupt(size_errors[i]);
      return;
    }
    *sizes[i] = microns * 1.0e-6f;
  }

  // Line 7: offsets of the written region, for the user only.
  read_line(line);

  // Lines 8 to 11: title and labels, from the second character after "=".
  std::string* const texts[] = {&data.title, &data.x_axis_label, &data.y_axis_label, &data.z_axis_label};
  // The order of the pointers is the order of the lines in the file.
  for (auto* text : texts) {
    read_line(line);
    // An empty text is valid, a missing "=" is not. "Title = " leaves a single blank, or nothing
    // if the blank was lost, and both give an empty title.
    if (!value_after_equals(line, value)) return say(wrong);
    *text = value.size() > 1 ? std::string(talvo::trim_blanks(std::string_view(value).substr(1))) : std::string();
  }

  // Lines 12 and 13: the scaling range.
  const char* const range_errors[] = {"ERROR: The lowest value is not correctly defined,",
                                      "ERROR: The highest value is not correctly defined,"};
  // Lowest comes before highest, as written. Reading ends after these two, so the record layout
  // and the padding note are never parsed.
  float* const range[] = {&lowest, &highest};
  for (int i = 0; i < 2; ++i) {
    read_line(line);
    if (!value_after_equals(line, value)) return say(wrong);
    auto t = talvo::split_tokens(value, 20, 20);
    float v = 0.0f;
    if (t.empty() || !token_real(t[0], v)) {
      corrupt(range_errors[i]);
      return;
    }
    *range[i] = v;
  }
}
