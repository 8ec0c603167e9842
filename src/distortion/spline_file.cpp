/*
 * Saves a distortion spline as fixed-column text and loads it again. Both directions go through
 * the same sequence: heading, valid region, grid and pixel sizes, then the X and the Y surface,
 * each introduced by an empty line and a title. The reader skips those two lines by count without
 * looking at them, so a change to the layout has to be made on both sides. Writing sends lines to
 * one fixed unit, while reading takes padded lines from the shared read stream and passes a result
 * from step to step until one fails.
 */
#include "distortion/spline_file.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "dialogue/files/text_units.h"
#include "distortion/distortion_state.h"
#include "distortion/spline_fields.h"
#include "fileio/stream/byte_stream.h"
#include "fileio/stream/text_line_reader.h"

namespace {

using talvo::DISTORTION_SPLINE;
using talvo::SPLINE_SURFACE_VALUES;

constexpr int kUnit = 17;
// Five fields of 14 columns take 70 characters, so a padded line holds every field that is asked
// of it.
constexpr std::size_t kLineLength = 80;
constexpr int kFieldWidth = 14;
constexpr int kFieldsPerLine = 5;
constexpr std::string_view kNamePrompt = "Name of file for spatial distortion interpolation function";
constexpr std::string_view kNotSpline = "WARNING: File is not a distortion spline function file";

// ---- Writing ---------------------------------------------------------------

// One line with the carriage return and line feed of the file's line ends.
int put_line(std::string_view text) {
  std::string line(text);
  line.push_back('\r');
  return talvo::unit_write(kUnit, line, true);
}

// Five real fields to a line, each array starting on a new line; an empty
// array is one empty line.
void put_array(const float* values, int64_t count) {
  std::string line;
  for (int64_t i = 0; i < count; ++i) {
    line += talvo::spline_real_field(values[i]);
    // Twelve values give lines of 5, 5 and 2; the second test writes the short last line.
    if ((i + 1) % kFieldsPerLine == 0 || i + 1 == count) {
      put_line(line);
      line.clear();
    }
  }
  if (count <= 0) put_line("");
}

// The empty line and the heading are the two lines that read_surface skips. The counts must come
// before the arrays, since the reader works out from them how many lines each array takes.
void put_surface(std::string_view heading, const SPLINE_SURFACE_VALUES& s) {
  put_line("");
  put_line(heading);
  put_line(talvo::spline_integer_field(s.nx) + talvo::spline_integer_field(s.ny));
  put_array(s.x_knots.data(), s.nx);
  put_array(s.y_knots.data(), s.ny);
  // A cubic surface has four fewer coefficients than knots in each direction: 10 by 9 knots give 6
  // * 5 = 30. The counts are widened first so that the product cannot overflow 32 bits.
  put_array(s.coefficients.data(), (int64_t{s.nx} - 4) * (int64_t{s.ny} - 4));
}

// ---- Reading ---------------------------------------------------------------

enum class read_result { ok, ended, bad_field };

// The lines of the open read stream, each blank-padded to 80 characters.
class spline_lines {
 public:
  read_result next(std::string& line) {
    bool cut = false;
    if (talvo::read_text_line(talvo::BYTE_STREAM_READ_UNIT, kLineLength - 1, line, cut) != talvo::line_result::line)
      return read_result::ended;
    // Padding lets field() cut any column range without passing the end of the line. Fields
    // missing from a short line are therefore blank and read as 0.
    line.resize(kLineLength, ' ');
    return read_result::ok;
  }
  // Skips `count` lines and gives the one after them.
  read_result after(int count, std::string& line) {
    for (int i = 0; i < count; ++i)
      if (next(line) != read_result::ok) return read_result::ended;
    return next(line);
  }
};

// The index counts from 0. The result is a view into the line and is good only until the line is
// next changed.
std::string_view field(const std::string& line, int index, int width) {
  return std::string_view(line).substr(static_cast<std::size_t>(index * width), static_cast<std::size_t>(width));
}

read_result read_reals(const std::string& line, int count, float* values) {
  for (int i = 0; i < count; ++i)
    if (!talvo::read_spline_real(field(line, i, kFieldWidth), values[i])) return read_result::bad_field;
  return read_result::ok;
}

// An array of count values, five to a line, starting on a new line.
read_result read_array(spline_lines& lines, int64_t count, float* values) {
  std::string line;
  for (int64_t i = 0; i < count; i += kFieldsPerLine) {
    if (lines.next(line) != read_result::ok) return read_result::ended;
    // The last line may be partly filled: for 12 values, i = 10 leaves 2. Whatever follows them on
    // the line is ignored.
    const int n = static_cast<int>(std::min<int64_t>(kFieldsPerLine, count - i));
    if (read_reals(line, n, values + i) != read_result::ok) return read_result::bad_field;
  }
  return read_result::ok;
}

// The counts line and arrays of one surface. code: 1 a count over its
// limit, 2 a count below the 8 knots every fitted surface has.
read_result read_surface(spline_lines& lines, int32_t max_x, int32_t max_y, SPLINE_SURFACE_VALUES& s,
                         int32_t& code) {
  std::string line;
  if (lines.after(2, line) != read_result::ok) return read_result::ended;
  if (!talvo::read_spline_integer(field(line, 0, 6), s.nx) || !talvo::read_spline_integer(field(line, 1, 6), s.ny))
    return read_result::bad_field;
  // The counts must be held to the limits before any array is read, because the arrays were sized
  // for those limits. A refused count still gives ok, so the caller has to look at code as well as
  // the result.
  if (s.nx > max_x || s.ny > max_y) {
    code = 1;
    return read_result::ok;
  }
  if (s.nx < 8 || s.ny < 8) {
    code = 2;
    return read_result::ok;
  }
  read_result r = read_array(lines, s.nx, s.x_knots.data());
  if (r == read_result::ok) r = read_array(lines, s.ny, s.y_knots.data());
  if (r == read_result::ok) r = read_array(lines, (int64_t{s.nx} - 4) * (s.ny - 4), s.coefficients.data());
  return r;
}

}  // namespace

// Checks the spline before asking for a name, so that a bad one creates no file. The order of the
// lines written here is the order in which TVO_IN_SPATIAL reads them.
void TVO_OUT_SPATIAL(bool distorted_to_ideal, const DISTORTION_SPLINE& spline, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_OUT_SPATIAL V0.8";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (spline.max_x_knots < 1) return talvo::status_fail(status, talvo::TVO_BASE + 1, position);
  if (spline.max_y_knots < 1) return talvo::status_fail(status, talvo::TVO_BASE + 2, position);
  // Each count must lie within the limits before put_surface uses it as the length of an array.
  for (const SPLINE_SURFACE_VALUES* s : {&spline.x_distortion, &spline.y_distortion}) {
    if (s->nx < 1 || s->nx > spline.max_x_knots) return talvo::status_fail(status, talvo::TVO_BASE + 5, position);
    if (s->ny < 1 || s->ny > spline.max_y_knots) return talvo::status_fail(status, talvo::TVO_BASE + 6, position);
  }

  IO_WRITE(kNamePrompt, status);
  // A reference into the shared state, so the name chosen here is there as the default of the next
  // call.
  std::string& name = talvo::distortion_state().spline_output_file;
  int return_code = 0;
  talvo::open_text_file(true, "WRITE", kUnit, name, "spline file", return_code, status);
  // When the file was not opened nothing is written, and a non-zero return code alone leaves the
  // status good.
  if (return_code != 0 || status != talvo::STATUS_GOOD) return;
  talvo::text_unit_closer closer(kUnit);

  // TVO_IN_SPATIAL compares the first 30 characters of this line to tell the other sort of file,
  // which it refuses.
  if (!distorted_to_ideal) put_line("DISTORTION FUNCTION FROM IDEAL TO DISTORTED GRID, MEASURED ON IDEAL");
  // Cleared so that an error number reported below does not come from an earlier call.
  errno = 0;
  if (put_line("SPATIAL DISTORTION SPLINE INTERPOLATION COEFFICIENTS") != talvo::UNIT_OK) {
    // Saved at once, since the message output may change errno itself.
    const int error = errno;
    IO_WRITE("WARNING: Problem outputting spatial distortion file (quota full ?)", status);
    IO_WRITE("         System dependent error code = " + talvo::format_i(error, 6), status);
  }
  put_line("");
  put_line("  VALID REGION");
  put_line(talvo::spline_real_field(spline.valid.x_min) + talvo::spline_real_field(spline.valid.y_min) +
           talvo::spline_real_field(spline.valid.x_max) + talvo::spline_real_field(spline.valid.y_max));
  put_line("");
  put_line("  GRID SPACING, X-PIXEL SIZE, Y-PIXEL SIZE");
  // Metres become microns: a pixel of 0.0001 m is written as 100. The grid spacing is written
  // unscaled.
  put_line(talvo::spline_real_field(spline.grid_spacing) + talvo::spline_real_field(spline.x_pixel_size * 1.0e6f) +
           talvo::spline_real_field(spline.y_pixel_size * 1.0e6f));
  put_surface("  X-DISTORTION", spline.x_distortion);
  put_surface("  Y-DISTORTION", spline.y_distortion);
  talvo::close_text_output(closer, status);
}

// Return codes tell of files that cannot be used, and the status tells of bad arguments and
// unreadable fields, so a caller must test both.
void TVO_IN_SPATIAL(bool given_name, int32_t max_x_knots, int32_t max_y_knots, std::string& file_name,
                    int32_t& return_code, DISTORTION_SPLINE& spline, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_IN_SPATIAL V0.10";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (max_x_knots < 1) return talvo::status_fail(status, talvo::TVO_BASE + 1, position);
  if (max_y_knots < 1) return talvo::status_fail(status, talvo::TVO_BASE + 2, position);

  return_code = 0;
  if (!given_name) IO_WRITE(kNamePrompt, status);
  int32_t open_code = 0;
  int32_t unit = 0;
  FIO_OPENFILE(!given_name, "READ_ASCII", file_name, open_code, unit, status);
  if (open_code != 0 || status != talvo::STATUS_GOOD) {
    return_code = 3;
    return;
  }
  talvo::stream_unit_closer closer(unit);

  // The file is read into a spline of its own, which replaces the caller's
  // only when the whole file has been read.
  DISTORTION_SPLINE read;
  // Sized for the limits, not for the counts in the file, which are not known yet; read_surface
  // relies on this room.
  read.allocate(max_x_knots, max_y_knots);
  spline_lines lines;
  std::string line;
  // Only the first 25 characters have to match. A file without even one line also ends here, with
  // return code 2.
  if (lines.next(line) != read_result::ok || line.compare(0, 25, "SPATIAL DISTORTION SPLINE") != 0) {
    if (line.compare(0, 30, "DISTORTION FUNCTION FROM IDEAL") == 0) {
      IO_WRITE("WARNING: File is wrong sort of distortion spline function", status);
      IO_WRITE("         (ideal grid to distorted grid spline)", status);
    } else {
      IO_WRITE(kNotSpline, status);
    }
    return_code = 2;
    return;
  }

  float values[4];
  // From here r keeps the first failure and each later step runs only while it is ok, so no value
  // is stored from a line that could not be read.
  read_result r = lines.after(2, line);
  if (r == read_result::ok) r = read_reals(line, 4, values);
  if (r == read_result::ok) read.valid = {values[0], values[1], values[2], values[3]};
  if (r == read_result::ok) r = lines.after(2, line);
  if (r == read_result::ok) r = read_reals(line, 3, values);
  if (r == read_result::ok) {
    read.grid_spacing = values[0];
    // Back from microns to metres: 100 in the file gives 0.0001.
    read.x_pixel_size = values[1] * 1.0e-6f;
    read.y_pixel_size = values[2] * 1.0e-6f;
  }
  int32_t code = 0;
  if (r == read_result::ok) r = read_surface(lines, max_x_knots, max_y_knots, read.x_distortion, code);
  // After a refused X surface its arrays are still unread in the stream, so the Y surface could
  // not be found two lines further on.
  if (r == read_result::ok && code == 0)
    r = read_surface(lines, max_x_knots, max_y_knots, read.y_distortion, code);

  // This way out leaves return_code at 0; only the status shows the failure.
  if (r == read_result::bad_field) return talvo::status_fail(status, talvo::TVO_BASE + 1008, position);
  // A file that ends early counts as not being a spline file. A count above its limit keeps code 1
  // and gets no message here.
  if (r == read_result::ended) code = 2;
  if (code == 2) IO_WRITE(kNotSpline, status);
  return_code = code;
  // Moving hands over the filled arrays without copying them; with any other code the caller's
  // spline stays as it was.
  if (code == 0) spline = std::move(read);
}
