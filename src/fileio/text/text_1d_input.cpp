// One-dimensional text input.
#include "fileio/text/text_1d_input.h"

#include <algorithm>
#include <new>
#include <vector>

#include "dialogue/files/files.h"
#include "dialogue/console/menus.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "dialogue/files/text_units.h"
#include "dialogue/text/tokens.h"
#include "fileio/fileio_state.h"
#include "fileio/stream/byte_stream.h"
#include "fileio/stream/image_result.h"
#include "fileio/stream/text_line_reader.h"
#include "fileio/text/file_sample.h"
#include "fileio/text/line_tokens.h"
#include "fileio/text/text_unit.h"

namespace {

using talvo::say;

// The conversion's status stays local, so a bad number in a file never becomes the caller's error;
// callers see only false and choose their own message.
bool real_of_token(const std::string& token, float& value) {
  int32_t s = talvo::STATUS_GOOD;
  return talvo::token_real(token, value, s);
}

// The next line of the text unit cut to 256 characters; false at the end,
// and also after a line that refuses the file (refused then tells so).
bool next_text_line(std::string& line, bool& refused) {
  // The refused flag is only ever set here, never cleared, so the caller must start it as false
  // and test it after a false return to tell a refused file from a normal end.
  const int code = talvo::unit_read_line(talvo::TEXT_FORMAT_UNIT, line);
  if (code == talvo::UNIT_LINE_REFUSED) refused = true;
  if (code != talvo::UNIT_OK) return false;
  if (line.size() > 256) line.resize(256);
  return true;
}

}  // namespace

void FIO_IN_1DASCII(std::string& file_name, int32_t max_values, int32_t& return_code, int32_t& num_values,
                    float* values, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_IN_1DASCII V0.4";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (max_values < 1) return talvo::status_fail(status, talvo::FIO_BASE + 1, position);
  int32_t rc = 0;
  int32_t unit = 0;
  FIO_OPENFILE(false, "READ_ASCII", file_name, rc, unit, status);
  if (rc != 0 || status != talvo::STATUS_GOOD) {
    say("WARNING: Problem opening input file");
    // The open can fail through the status alone, with rc still 0; 1 is then returned so that the
    // caller does not take 0 for a file that was read.
    return_code = rc != 0 ? rc : 1;
    return;
  }
  // From here each return closes the unit, the early ones through unreadable included.
  const talvo::stream_unit_closer closer(unit);
  // The values are read into a copy, taken over only when the whole file
  // could be read: only a regular file is read (a device may give bytes
  // for ever), and a line beyond the text-file line length, or one that is
  // not text, refuses the file.
  auto unreadable = [&]() {
    say("WARNING: Problem reading from input file");
    return_code = 1;
  };
  if (fio_regular_file_descriptor(unit) < 0) return unreadable();
  // The copy starts from the caller's values, so values must hold max_values readable elements on
  // entry. Elements past the last line read go back unchanged.
  std::vector<float> read(values, values + max_values);
  int32_t count = 0;
  std::string line;
  bool cut = false;
  // A line longer than the reader's 255 characters is cut, never split into
  // several values.
  while (count < max_values) {
    const talvo::line_result got = talvo::read_text_line(unit, 255, line, cut);
    if (got == talvo::line_result::end) break;
    if (got != talvo::line_result::line) return unreadable();
    // The line is counted before its content is looked at, so a blank line keeps its place. Lines
    // "1.5", "" and "2.5" give num_values 3, with the second element still holding the caller's
    // value.
    ++count;
    auto t = talvo::split_tokens(line, 20);
    if (t.empty()) {
      say("WARNING: Data items missing from file");
      continue;
    }
    // Just the first item of the line is used; further items are ignored. A bad item gives a
    // warning and reading goes on.
    if (!real_of_token(t[0], read[static_cast<std::size_t>(count - 1)])) {
      // The token blank-filled to 30 characters, or whole when longer.
      std::string token = t[0];
      if (token.size() < 30) token.resize(30, ' ');
      say("WARNING: Problem inputting data value:" + token);
    }
  }
  std::copy(read.begin(), read.end(), values);
  num_values = count;
  return_code = 0;
}

void FIO_IN_FREEFORMAT(std::string_view prompt, int32_t max_points, int32_t& num_points, float* x_values,
                       float* y_values, std::string& title, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_IN_FREEFORMAT V0.5";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (max_points < 1) return talvo::status_fail(status, talvo::FIO_BASE + 1, position);
  if (!talvo::trim_blanks(prompt).empty()) say(prompt);

  auto& st = talvo::fileio_state().free_format;
  // Work is done on a copy of the kept name, which is replaced only after the open succeeds; a
  // failed open therefore leaves the old default for the next call.
  std::string name = st.file_name;
  int rc = 0;
  IO_OPEN_ASCIIFILE(true, "READ", talvo::TEXT_FORMAT_UNIT, name, rc, status);
  if (rc != 0 || status != talvo::STATUS_GOOD) {
    say("WARNING: File could not be opened successfully");
    return;
  }
  const talvo::text_unit_closer closer(talvo::TEXT_FORMAT_UNIT);
  title = name;
  st.file_name = name;

  // The sample uses up lines from the same unit, so the rewind must succeed before lines are
  // skipped and counted from the start of the file.
  if (!talvo::show_sample_and_rewind(talvo::TEXT_FORMAT_UNIT, 256)) {
    say("WARNING: File could not be opened successfully");
    num_points = 0;
    return;
  }
  std::string line;
  // Only the count is cleared; the status of the failed question stays set, and
  // read_free_format_curve relies on it to leave the record alone.
  auto escaped = [&]() { num_points = 0; };

  std::string layout = "VERTICAL COLUMNS";
  IO_MENU(true, "TYPE OF DATA FORMAT", 3,
          {"Enter general type of data format or file layout from",
           "one of the following catergories: (more choices will be added)",
           "  VERTICAL COLUMNS : file with one or more data-sets   on each line"},
          1, {"Enter one of the given choices"}, 1, 1, {"VERTICAL COLUMNS"}, layout, status);
  const std::vector<std::string> range_error = {"Enter integer in given range"};
  int32_t skip = st.lines_to_ignore;
  IO_INPI(true, 0, 1000, true, "NUMBER OF LINES TO IGNORE", 1, {"Number of lines at the start of the file to ignore"},
          1, range_error, skip, status);
  if (status != talvo::STATUS_GOOD) return escaped();
  // Each answer is kept as a default only after its question ended with a good status, so an
  // escape does not spoil the earlier default.
  st.lines_to_ignore = skip;
  // A line beyond the text-file line length, or one that is not text,
  // refuses the file and gives no points.
  bool refused = false;
  auto unreadable = [&]() {
    say("WARNING: File could not be opened successfully");
    num_points = 0;
  };
  int32_t file_line = 0;
  bool ended = false;
  // A file with no more lines than those skipped sets ended at the first missing line. The
  // remaining questions and the read loop are then passed over, and the count comes out as 0.
  for (int32_t i = 0; i < skip && !ended; ++i) {
    if (next_text_line(line, refused)) ++file_line;
    else ended = true;
  }
  if (refused) return unreadable();
  // The caller's count serves as the default answer and must lie in the question's range: 5000
  // with max_points 2048 becomes 2048, and a negative count becomes 0.
  int32_t wanted = std::clamp(num_points, 0, max_points);
  int32_t x_column = 1;
  int32_t y_column = 2;
  if (!ended) {
    int32_t chars = st.characters_to_ignore;
    IO_INPI(true, 0, 255, true, "NUMBER OF CHARACTERS TO IGNORE", 1,
            {"Number of characters/spaces to ignore at the start of each line"}, 1, range_error, chars, status);
    if (status != talvo::STATUS_GOOD) return escaped();
    st.characters_to_ignore = chars;
    IO_INPI(true, 0, max_points, true, "NUMBER OF COORDINATES", 3,
            {"Number of coordinates read from the file for the data-set.",
             "Enter 0 or a number larger than the number of values ",
             "in the file to read until the end of the file."},
            1, range_error, wanted, status);
    if (status != talvo::STATUS_GOOD) return escaped();
    say("Columns of numbers for data-set  1");
    IO_INPI(true, 0, 80, true, "COLUMN NUMBER FOR X-COORDINATES", 1,
            {"Enter number of column of numbers containing X-values or 0 for no X-coordinates"}, 1, range_error,
            x_column, status);
    if (status != talvo::STATUS_GOOD) return escaped();
    // The default for Y is the column after X, within the limit of 80: X column 3 offers 4, and 80
    // offers 80. Without an X column, Y is expected in column 1.
    y_column = x_column == 0 ? 1 : std::min(x_column + 1, 80);
    IO_INPI(true, 1, 80, true, "COLUMN NUMBER FOR Y-COORDINATES", 1,
            {"Enter number of column of numbers containing Y-values"}, 1, range_error, y_column, status);
    if (status != talvo::STATUS_GOOD) return escaped();
  }
  // From here wanted lies between 1 and max_points, which is what keeps the loop below inside the
  // caller's arrays.
  if (wanted == 0) wanted = max_points;

  auto missing = [](int32_t l, int32_t column, std::string_view what) {
    say("Line: " + talvo::format_i(l, 5) + " of file, column of numbers: " + talvo::format_i(column, 2) + std::string(what));
  };
  const std::size_t chars = static_cast<std::size_t>(st.characters_to_ignore);
  int32_t p = 0;
  for (int32_t l = skip + 1; !ended && l <= skip + wanted; ++l) {
    if (!next_text_line(line, refused)) {
      if (refused) return unreadable();
      break;
    }
    // A line no longer than the ignored characters gives no items. The blank test below looks at
    // the whole line, so such a line with text in it still makes a point, set to zero with
    // messages.
    auto t = talvo::split_tokens(line.size() > chars ? std::string_view(line).substr(chars) : std::string_view(), 80);
    if (talvo::trim_blanks(line).empty()) continue;
    // The point number grows only for lines that hold something, so the points lie next to each
    // other in the arrays with no gaps for blank lines.
    ++p;
    float& x = x_values[p - 1];
    float& y = y_values[p - 1];
    if (x_column == 0) {
      // Without an X column the abscissa is the point's own number: 1, 2, 3 and so on, not the
      // line number.
      x = static_cast<float>(p);
    } else if (t.size() < static_cast<std::size_t>(x_column)) {
      missing(l, x_column, " could not be found (set to zero)");
      x = 0.0f;
    } else if (!real_of_token(t[static_cast<std::size_t>(x_column - 1)], x)) {
      missing(l, x_column, " could not be converted (set to zero)");
      x = 0.0f;
    }
    if (t.size() < static_cast<std::size_t>(y_column)) {
      missing(l, y_column, " could not be found (set to zero)");
      y = 0.0f;
    } else if (!real_of_token(t[static_cast<std::size_t>(y_column - 1)], y)) {
      missing(l, y_column, " could not be converted (set to zero)");
      say("Token =");
      say(t[static_cast<std::size_t>(y_column - 1)]);
      y = 0.0f;
    }
  }
  if (p < wanted) {
    num_points = p;
    say("INFO: " + talvo::format_i(p, 4) + " X/Y coordinates per data-set have been found");
  } else {
    num_points = wanted;
  }
}

namespace talvo {

int32_t read_free_format_curve(IMAGE_RECORD& data, int32_t& status) {
  if (!record_arrays_hold(data)) return 1;
  // The points are read into copies: a failed read leaves the record as it
  // was, and the elements the file does not give keep the record's values.
  const std::size_t n = static_cast<std::size_t>(data.dim.x);
  std::vector<float> x(data.XAXIS.begin(), data.XAXIS.begin() + static_cast<std::ptrdiff_t>(n));
  std::vector<float> y(data.data.begin(), data.data.begin() + static_cast<std::ptrdiff_t>(n));
  // The defined size goes in as the default number of points and comes back as the number read,
  // while the array dimension is the limit.
  int32_t points = data.size.x;
  std::string title = data.title;
  FIO_IN_FREEFORMAT("Enter name of file containing 1-D data", data.dim.x, points, x.data(), y.data(), title,
                    status);
  if (status != STATUS_GOOD || points < 1) return 1;
  image_array<float>* scratch = image_scratch_or_warn(data);
  if (scratch == nullptr) return 1;
  // Only the points read go to the scratch array. It is obtained before anything is committed, so
  // a missing one ends the call with nothing taken over.
  std::copy_n(y.begin(), points, scratch->begin());

  image_result found;
  found.size = {points, 1};
  // The copy was as long as the X dimension; it is cut so that the axis has as many elements as
  // the size given to the result.
  x.resize(static_cast<std::size_t>(points));
  found.x_axis = std::move(x);
  found.keep_y_axis = true;
  found.title = title;
  found.labels = {"X-axis", " ", "Intensity"};
  found.overload = 1.7e38f;
  found.image_type = std::nullopt;
  found.image_variances = false;
  EXPERIMENT_RECORD no_experiment_values;
  // The commit comes last, after each return that reports failure, so that a failed read cannot
  // leave a half-changed record.
  commit_image(found, data, no_experiment_values);
  return 0;
}

}  // namespace talvo
