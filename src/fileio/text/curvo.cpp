// CURVO curve files.
#include "fileio/text/curvo.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <new>
#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/files/paths.h"
#include "dialogue/console/prompts.h"
#include "dialogue/outputs/text_output_failure.h"
#include "dialogue/status.h"
#include "dialogue/files/text_units.h"
#include "dialogue/outputs/output_target.h"
#include "dialogue/text/tokens.h"
#include "fileio/fileio_state.h"
#include "fileio/output_failure.h"
#include "fileio/output_name_choice.h"
#include "fileio/stream/byte_stream.h"
#include "fileio/stream/image_result.h"
#include "fileio/text/line_tokens.h"
#include "fileio/text/scan_output_forms.h"
#include "fileio/text/scan_selection.h"
#include "fileio/stream/text_line_reader.h"
#include "fileio/text/text_unit.h"

namespace {

// Title and label lines may be longer than number lines; what lies beyond these lengths is dropped
// by read_text_line without refusing the file.
constexpr std::size_t kTextField = 512;
constexpr std::size_t kLineField = 256;

// A writer's descriptor on an output that is not a regular file (a named
// pipe), held from the open that proves the name can be written to the end
// of the output, so that the reader does not take the close of that first
// open for the end of what it reads.
class held_writer {
 public:
  held_writer() = default;
  ~held_writer() {
    if (fd_ >= 0) ::close(fd_);
  }
  // Not copyable: two objects holding the same descriptor would both close it.
  held_writer(const held_writer&) = delete;
  held_writer& operator=(const held_writer&) = delete;
  // Call this once per object, while the unit is still open, since the path is taken from the
  // unit. For a regular file nothing is opened and fd_ stays -1, which the destructor skips.
  void hold(int unit) {
    if (!talvo::unit_regular_file(unit)) fd_ = talvo::open_direct_output(talvo::unit_path(unit), O_WRONLY);
  }

 private:
  int fd_ = -1;
};

using talvo::say;

}  // namespace

// The file is read as three text lines, a line whose first token is the number of points, then one
// line per point with X and Y as its first two tokens. The values gather in local vectors and
// reach the record in one commit, after the stream has been closed.
void FIO_IN_CURVO(bool file_known, std::string& file_name, talvo::IMAGE_RECORD& data,
                  talvo::EXPERIMENT_RECORD& experiment, int32_t& return_code, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_IN_CURVO V0.9";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (data.dim.x < 1 || !talvo::record_arrays_hold(data))
    return talvo::status_fail(status, talvo::FIO_BASE + 1, position);

  int32_t rc = 0;
  int32_t unit = 0;
  FIO_OPENFILE(!file_known, "READ_ASCII", file_name, rc, unit, status);
  if (rc != 0 || status != talvo::STATUS_GOOD) {
    say("WARNING: Problem opening input file");
    // An open that failed passes its own code on; when only the status is bad, rc is 0 and 1 is
    // returned, so the caller does not take it for success.
    return_code = rc != 0 ? rc : 1;
    return;
  }
  talvo::stream_unit_closer closer(unit);
  auto fail = [&](std::string_view message) {
    say(message);
    return_code = 1;
  };

  // Only a regular file is read: a device may give bytes for ever. A line
  // beyond the text-file line length, or one that is not text, refuses the
  // file.
  constexpr std::string_view unreadable = "WARNING: Problem reading from input file";
  if (fio_regular_file_descriptor(unit) < 0) return fail(unreadable);
  bool cut = false;
  std::string texts[3];
  for (auto& text : texts) {
    const talvo::line_result got = talvo::read_text_line(unit, kTextField, text, cut);
    if (talvo::line_refused(got)) return fail(unreadable);
    text = std::string(talvo::trim_blanks(text));
  }
  std::string line;
  if (talvo::read_text_line(unit, kLineField, line, cut) != talvo::line_result::line) return fail(unreadable);
  auto count_tokens = talvo::split_tokens(line, 20);
  if (count_tokens.empty()) return fail("Error reading in the number of data points");
  int32_t n = 0;
  bool ok = false;
  // The conversions get a local status, so a token that cannot be converted is judged by ok and
  // does not put the caller's status into error.
  int32_t s = talvo::STATUS_GOOD;
  IO_TOKTI(count_tokens[0], ok, n, s);
  // A curve of no points is no curve: it would leave an empty region.
  if (!ok || n < 1) return fail("WARNING: Error converting number of data points in file");
  // Must come before the copies below, which read n elements of the X axis and of the first row. A
  // file of 5000 points with data.dim.x 2048 gives its first 2048; the later lines are not read.
  if (n > data.dim.x) {
    say("WARNING: Too many coordinates, the end ones will not be input");
    n = data.dim.x;
  }

  // The points go into copies of the record's first row, so that a failed
  // read changes nothing and a value that cannot be read stays as it was.
  std::vector<float> xs(data.XAXIS.begin(), data.XAXIS.begin() + n);
  std::vector<float> ys(static_cast<std::size_t>(n));
  for (int32_t i = 1; i <= n; ++i) ys[static_cast<std::size_t>(i - 1)] = data.data[data.index(i, 1)];
  int32_t taken = 0;
  // taken counts lines, not good values, so each line keeps its own position. If the third line is
  // "1.5 abc", element 2 of xs becomes 1.5, element 2 of ys keeps the record's old value, and the
  // fourth line still goes to element 3.
  while (taken < n) {
    const talvo::line_result got = talvo::read_text_line(unit, kLineField, line, cut);
    // The end of the file keeps the points read so far, while a refused line gives up the whole
    // file.
    if (got == talvo::line_result::end) break;
    if (got != talvo::line_result::line) return fail(unreadable);
    ++taken;
    auto t = talvo::split_tokens(line, 20);
    if (t.size() < 2) {
      say("WARNING: Data items missing from file");
      continue;
    }
    float value = 0.0f;
    s = talvo::STATUS_GOOD;
    IO_TOKTR(t[0], ok, value, s);
    if (ok) xs[static_cast<std::size_t>(taken - 1)] = value;
    else say("WARNING: Problem inputting X-coordinate value");
    s = talvo::STATUS_GOOD;
    IO_TOKTR(t[1], ok, value, s);
    if (ok) ys[static_cast<std::size_t>(taken - 1)] = value;
    else say("WARNING: Problem inputting Y-coordinate value");
  }
  closer.close();
  // From here on n is the number of point lines found, so the size, the axis and the copied row
  // agree. With 10 announced and 7 present, a curve of 7 points is committed.
  if (taken < n) {
    say("WARNING: Only " + talvo::format_i(taken, 8) + " X/Y coordinates have been found");
    n = taken;
  }
  if (n < 1) {
    return_code = 1;
    return;
  }
  talvo::image_array<float>* scratch = talvo::image_scratch_or_warn(data);
  if (scratch == nullptr) {
    return_code = 1;
    return;
  }
  // The curve is the first row of the image, whose elements stand at the start of the array, so a
  // plain copy of n values puts them in place.
  std::copy_n(ys.begin(), n, scratch->begin());

  talvo::image_result found;
  found.size = talvo::DIM_RECORD{n, 1};
  // The vector was made for the announced number of points; it is cut so that the old axis values
  // behind the last point read are not committed as part of the curve.
  xs.resize(static_cast<std::size_t>(n));
  found.x_axis = std::move(xs);
  found.title = texts[0];
  // The file has text for two labels only, so the middle one of the three is left empty.
  found.labels = {texts[1], "", texts[2]};
  found.overload = 1.7e38f;
  found.image_type = 2;
  found.region_to_image_always = true;
  // One point gives no spacing: the X pixel size then stays.
  if (n >= 2) found.x_pixel_size = found.x_axis[1] - found.x_axis[0];
  talvo::commit_image(found, data, experiment);
  data.defined = true;
  return_code = 0;
}

namespace talvo {

// Takes one row (rows true, index is y) or one column (index is x) over the extent of the region.
// There is no bounds check here, so the caller must have checked the region and index. variances
// stays empty when the image has none, and the callers then pass a null pointer instead.
curve curve_of(const IMAGE_RECORD& data, bool rows, int32_t index) {
  curve c;
  const auto& r = data.roi;
  if (rows) {
    for (int32_t x = r.x_start; x <= r.x_end; ++x) {
      // Pixel numbers count from 1 and the axis vectors from 0: pixel 11 has its coordinate in
      // element 10.
      c.xs.push_back(data.XAXIS[static_cast<std::size_t>(x - 1)]);
      c.values.push_back(data.data[data.index(x, index)]);
      if (data.variances_exist) c.variances.push_back(data.variances[data.index(x, index)]);
    }
  } else {
    for (int32_t y = r.y_start; y <= r.y_end; ++y) {
      c.xs.push_back(data.YAXIS[static_cast<std::size_t>(y - 1)]);
      c.values.push_back(data.data[data.index(index, y)]);
      if (data.variances_exist) c.variances.push_back(data.variances[data.index(index, y)]);
    }
  }
  return c;
}

// A region one pixel wide or high leaves only one sensible curve, and this names it. A single
// pixel meets both tests and counts as a column; FIO_OUT_CURVO tests in the same order, and the
// two must agree for prepared lines to be used. On false, rows and index are not set.
bool curvo_curve_fixed(const REGION_RECORD& r, bool& rows, int32_t& index) {
  if (r.x_start == r.x_end) {
    rows = false;
    index = r.x_start;
    return true;
  }
  if (r.y_start == r.y_end) {
    rows = true;
    index = r.y_start;
    return true;
  }
  return false;
}

// Builds the text of the curve file ahead of the output, for FIO_OUT_CURVO to take as its prepared
// lines. It works only when the region itself fixes the curve; on false, lines is left as it was.
bool prepare_curvo_lines(const IMAGE_RECORD& data, std::vector<std::string>& lines) {
  // A region outside the arrays is left to the writer, which refuses it.
  const auto& r = data.roi;
  // Negative dimensions are taken as 0, since converting them to an unsigned size would give a
  // huge number.
  const std::size_t elements = static_cast<std::size_t>(std::max(data.dim.x, 0)) *
                               static_cast<std::size_t>(std::max(data.dim.y, 0));
  // These tests must come before curve_of, which indexes the arrays directly. Variances are tested
  // only when they exist, as they are not read otherwise.
  if (r.x_start < 1 || r.y_start < 1 || r.x_end > data.dim.x || r.y_end > data.dim.y || data.data.size() < elements ||
      data.XAXIS.size() < static_cast<std::size_t>(r.x_end) || data.YAXIS.size() < static_cast<std::size_t>(r.y_end) ||
      (data.variances_exist && data.variances.size() < elements))
    return false;
  bool rows = false;
  int32_t index = 0;
  if (!curvo_curve_fixed(r, rows, index)) return false;
  const curve c = curve_of(data, rows, index);
  // An extent whose end lies before its start gives no points, and so no file text.
  if (c.xs.empty()) return false;
  lines = curve_file_lines(1, static_cast<int32_t>(c.xs.size()), c.xs.data(), c.values.data(),
                           data.variances_exist ? c.variances.data() : nullptr, data.title,
                           rows ? data.x_axis_label : data.y_axis_label, data.z_axis_label, data.variances_exist);
  return true;
}

}  // namespace talvo

// Row or column and its number come from the form, from the console questions, or, for graphical
// output with a name given, from the remembered settings alone. The chosen curve is then written
// from the prepared lines if they are for that same curve, or else built afresh.
void FIO_OUT_CURVO(bool graphical, std::string_view input_file_name, bool name_given, const talvo::IMAGE_RECORD& data,
                   const talvo::EXPERIMENT_RECORD& experiment, std::string& output_file_name, int32_t& return_code,
                   int32_t& status, const std::vector<std::string>* prepared) {
  constexpr std::string_view position = "Subroutine FIO_OUT_CURVO V0.11";
  if (talvo::status_bad_on_entry(status, position)) return;
  (void)experiment;
  int32_t check = talvo::STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::FIO_BASE + check, position);

  auto& st = talvo::fileio_state().curvo;
  const auto& r = data.roi;
  // For a region that is a single line, this sets the default direction. The form or the console
  // question may still change it, which is why the prepared lines are compared with the final
  // choice further down.
  if (r.x_start == r.x_end) st.output_rows = false;
  else if (r.y_start == r.y_end) st.output_rows = true;
  // The remembered row and column may belong to an earlier region. One that lies outside the
  // present region goes back to its start, since they serve as array indices below.
  if (st.row < r.y_start || st.row > r.y_end) st.row = r.y_start;
  if (st.column < r.x_start || st.column > r.x_end) st.column = r.x_start;
  return_code = 0;

  held_writer held;
  if (graphical && !name_given) {
    IO_OUTFILE(1, input_file_name, ".cvo", "curvo.cvo", output_file_name, status);
    // The form works on copies, so an escape leaves the remembered choice as it was.
    bool rows = st.output_rows;
    int32_t row = st.row;
    int32_t column = st.column;
    FIO_INP_1DOUT(r, output_file_name, rows, row, column, status);
    // An escape is a cancelled output and not an error: the status is reset and only the return
    // code tells the caller that nothing was written.
    if (status == talvo::STATUS_USER_ESCAPE) {
      IO_STATUS_RESET(status);
      return_code = 1;
      return;
    }
    if (status != talvo::STATUS_GOOD) return;
    st.output_rows = rows;
    // The form's answers are held to the region before use, because curve_of does not check the
    // index it gets.
    st.row = std::clamp(row, r.y_start, r.y_end);
    st.column = std::clamp(column, r.x_start, r.x_end);
  } else if (!graphical) {
    IO_OUTFILE(1, input_file_name, ".cvo", "curvo.cvo", output_file_name, status);
    say("Enter name of output file ");
    // The open asks for the name (again after a failed open) and proves
    // that the file can be written before the questions; the old file is
    // left as it is until the output is written.
    int rc = 0;
    talvo::open_text_file(true, "WRITE", talvo::TEXT_FORMAT_UNIT, output_file_name, "CURVO file", rc, status);
    if (rc != 0 || status != talvo::STATUS_GOOD) {
      return_code = rc != 0 ? rc : 1;
      return;
    }
    // The order matters: the second descriptor must be open before the unit is discarded, or a
    // pipe would for a moment have no writer and its reader would see the end.
    held.hold(talvo::TEXT_FORMAT_UNIT);
    talvo::unit_discard(talvo::TEXT_FORMAT_UNIT);
    bool rows = st.output_rows;
    IO_INPL(true, false, true, true, "OUTPUT ROWS", 1, {"\"YES\" to output a row of data, \"NO\" for a column"}, 1,
            {"Enter \"YES\" or \"NO\""}, rows, status);
    if (status != talvo::STATUS_GOOD) return;
    st.output_rows = rows;
    if (rows)
      IO_INPI(true, r.y_start, r.y_end, true, "NUMBER OF ROW TO OUTPUT", 1,
              {"Enter number of row to be output to file"}, 1, {"Enter an integer within given range"}, st.row, status);
    else
      IO_INPI(true, r.x_start, r.x_end, true, "NUMBER OF COLUMN TO OUTPUT", 1,
              {"Enter number of column to be output to file"}, 1, {"Enter an integer within given range"}, st.column,
              status);
    if (status != talvo::STATUS_GOOD) return;
  }

  const int32_t index = st.output_rows ? st.row : st.column;
  int32_t rc = 0;
  bool fixed_rows = false;
  int32_t fixed_index = 0;
  // The prepared lines hold one certain curve. If the region is a single column but a row was
  // asked for, the directions differ and the curve is built from the data instead.
  if (prepared != nullptr && talvo::curvo_curve_fixed(r, fixed_rows, fixed_index) && fixed_rows == st.output_rows &&
      fixed_index == index) {
    talvo::write_curve_file(*prepared, output_file_name, rc, status);
  } else {
    const talvo::curve c = talvo::curve_of(data, st.output_rows, index);
    const int32_t count = static_cast<int32_t>(c.xs.size());
    FIO_OUT_CVO(count, 1, count, c.xs.data(), c.values.data(), data.variances_exist ? c.variances.data() : nullptr,
                data.title, st.output_rows ? data.x_axis_label : data.y_axis_label, data.z_axis_label,
                data.variances_exist, output_file_name, rc, status);
  }
  return_code = rc;
  // The remembered number moves on only after a successful write, so a failed output offers the
  // same row or column again.
  if (rc != 0 || status != talvo::STATUS_GOOD) return;
  // Repeated outputs thus step through the region. With rows 10 to 12, the number is 13 after row
  // 12 is written, and the test at the start of the next call takes it back to 10.
  if (st.output_rows) ++st.row;
  else ++st.column;
}

// Settles the directory, base name and extension with the user, remembers them, and leaves the
// writing of one file per row to write_curve_series.
void FIO_OUT_MULTICURVO(std::string_view input_file_name, const talvo::IMAGE_RECORD& data,
                        const talvo::EXPERIMENT_RECORD& experiment, std::string& output_file_name,
                        int32_t& return_code, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_OUT_MULTICURVO V0.3";
  if (talvo::status_bad_on_entry(status, position)) return;
  (void)experiment;
  int32_t check = talvo::STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::FIO_BASE + check, position);

  auto& st = talvo::fileio_state().curvo;
  // The current directory is only a first default; once a directory is remembered, that one is
  // offered.
  if (talvo::trim_blanks(st.multi_directory).empty()) {
    int rc = 0;
    IO_GETCWD(rc, st.multi_directory, status);
  }
  std::string base;
  IO_BASENAME(input_file_name, base, status);
  // An input named "scan" gives "scan_", and "scan_" is kept as it is, so the row number is set
  // apart by one underscore. Without an input name the last base name stays.
  if (!base.empty()) st.multi_base_name = base.back() == '_' ? base : base + "_";
  std::string directory = st.multi_directory;
  std::string base_name = st.multi_base_name;
  std::string extension = st.multi_extension;
  FIO_INP_MCURVO(directory, base_name, extension, status);
  // An escape here returns -1, unlike the 1 of FIO_OUT_CURVO, so that it can be told from a series
  // that stopped part way.
  if (status == talvo::STATUS_USER_ESCAPE) {
    IO_STATUS_RESET(status);
    return_code = -1;
    return;
  }
  if (status != talvo::STATUS_GOOD) return;
  st.multi_directory = directory;
  st.multi_base_name = base_name;
  st.multi_extension = extension;
  const std::string dir(talvo::trim_blanks(directory));
  int rc = 0;
  IO_SET_KEYVALUE("DEFAULT_OUTPUT_DIRECTORY", static_cast<int>(dir.size()), dir, rc, status);
  talvo::write_curve_series(dir, base_name, extension, data, output_file_name, return_code, status);
}

namespace talvo {

// Writes each row of the region to a file of its own. The region must lie inside the arrays, as it
// is not checked here. output_file_name returns the last file written in full, and is unchanged if
// the first one fails.
void write_curve_series(std::string_view directory, std::string_view base_name, std::string_view extension,
                        const IMAGE_RECORD& data, std::string& output_file_name, int32_t& return_code,
                        int32_t& status) {
  // A directory typed without its delimiter still names the directory.
  std::string prefix(trim_blanks(directory));
  // "/data" and "run_" join as "/data/run_"; an empty directory gets no slash, which would
  // otherwise turn the name into one at the root.
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  prefix += std::string(trim_blanks(base_name));
  const std::string ext(trim_blanks(extension));

  const auto& r = data.roi;
  const int32_t count = IO_REGION_NX(r);
  // All rows share the same X coordinates, so these are copied once. Columns 11 to 20 take
  // elements 10 to 19, the end of the range being exclusive.
  std::vector<float> xs(data.XAXIS.begin() + (r.x_start - 1), data.XAXIS.begin() + r.x_end);
  std::vector<float> values(static_cast<std::size_t>(count));
  std::vector<float> variances(data.variances_exist ? static_cast<std::size_t>(count) : 0u);
  return_code = 0;
  for (int32_t y = r.y_start; y <= r.y_end; ++y) {
    // Tested row by row, so the rows up to 99999 are still written before the series stops with
    // code 1.
    if (y > 99999) {
      // Five digits number the files: a later row would reuse a name.
      say("WARNING: Row numbers above 99999 cannot be numbered in the file names; output stopped");
      return_code = 1;
      return;
    }
    // Row 7 with prefix "run_" and extension ".cvo" gives "run_00007.cvo"; the leading zeros keep
    // the files in row order when sorted by name.
    const std::string name = prefix + format_i(y, 5, 5) + ext;
    for (int32_t x = r.x_start; x <= r.x_end; ++x) {
      values[static_cast<std::size_t>(x - r.x_start)] = data.data[data.index(x, y)];
      if (data.variances_exist) variances[static_cast<std::size_t>(x - r.x_start)] = data.variances[data.index(x, y)];
    }
    FIO_OUT_CVO(count, 1, count, xs.data(), values.data(), data.variances_exist ? variances.data() : nullptr,
                data.title, data.x_axis_label, data.z_axis_label, data.variances_exist, name, return_code, status);
    // The first failure ends the series; the files already written stay.
    if (return_code != 0 || status != STATUS_GOOD) return;
    output_file_name = name;
    // Only the first and last names are shown, so a long series does not flood the console.
    if (y == r.y_start) {
      say("INFO: Writing " + name);
      if (r.y_end > r.y_start) say("INFO: To");
    } else if (y == r.y_end) {
      say("INFO: Writing " + name);
    }
  }
}

}  // namespace talvo

namespace talvo {

// Writes the vectors side by side as columns, with the sample number in front. False means that
// the open, a write or the close failed; the caller finds out which from the text output's own
// record of the failure.
bool write_vectors_file(const std::string& path, const RESULTS_VECTORS_RECORD& vectors) {
  std::string name = path;
  int rc = 0;
  int32_t s = STATUS_GOOD;
  open_text_file(false, "WRITE", talvo::TEXT_FORMAT_UNIT, name, "vectors file", rc, s);
  if (rc != 0 || s != STATUS_GOOD) return false;
  text_unit_closer closer(talvo::TEXT_FORMAT_UNIT);
  // A count in use outside 0 to num_vectors is held to that range, as it governs every loop over
  // the vectors below.
  const int32_t used = std::clamp(vectors.num_in_use, 0, vectors.num_vectors);
  // The rows run from the lowest first index to the highest last index of
  // the vectors that hold values.
  int32_t lowest = 0;
  // These starting values describe an empty range, so that no rows are written when no vector
  // holds values.
  int32_t highest = -1;
  bool any = false;
  auto first_of = [&](int32_t v) { return vectors.first_index[static_cast<std::size_t>(v - 1)]; };
  auto last_of = [&](int32_t v) { return vectors.last_index[static_cast<std::size_t>(v - 1)]; };
  // If either index array is shorter than the vectors in use, neither is read at all: any stays
  // false, and the file gets its header lines and no rows.
  const bool indices_known = static_cast<int32_t>(std::min(vectors.first_index.size(), vectors.last_index.size())) >= used;
  for (int32_t v = 1; indices_known && v <= used; ++v) {
    // A vector whose first index lies after its last, or that ends before sample 1, holds nothing
    // and must not widen the range.
    if (first_of(v) > last_of(v) || last_of(v) < 1) continue;
    // The first vector found sets both limits outright, because the starting 0 would otherwise win
    // every minimum. Vectors over 3 to 8 and 5 to 12 give 3 to 12, which is 10 rows.
    lowest = any ? std::min(lowest, first_of(v)) : first_of(v);
    highest = any ? std::max(highest, last_of(v)) : last_of(v);
    any = true;
  }
  const int32_t rows = any ? highest - lowest + 1 : 0;

  std::vector<std::string> lines;
  std::string head = "        Sample";
  for (int32_t v = 1; v <= used; ++v) {
    std::string title = static_cast<std::size_t>(v) <= vectors.titles.size() ? vectors.titles[static_cast<std::size_t>(v - 1)] : "";
    // The title is padded or cut to 13 characters and gets a blank in front, which makes the 14 of
    // the number columns below.
    title.resize(13, ' ');
    head += " " + title;
  }
  head += " ";
  lines.push_back(head);
  lines.emplace_back("Values");
  lines.emplace_back("Samples");
  // The sample number counts as a column: 3 vectors over 10 samples are announced as 4 and 10.
  lines.push_back(format_i(used + 1, 14) + format_i(rows, 14));
  for (int32_t j = lowest; any && j <= highest; ++j) {
    std::string row = format_i(j, 14);
    for (int32_t v = 1; v <= used; ++v) {
      // A sample outside a vector's own range, or outside the stored values, gets question marks
      // instead of a number, so that the columns after it stay in place. The limits on j are
      // tested before the element's position is worked out.
      const bool inside = j >= first_of(v) && j <= last_of(v) && j >= 1 && j <= vectors.max_values &&
                          vectors.index(j, v) < vectors.values.size();
      row += inside ? format_e(vectors.values[vectors.index(j, v)], 14, 6, 1) : std::string("????????????? ");
    }
    row += " ";
    lines.push_back(row);
  }
  bool good = true;
  // The write stands before && good, so one failed line does not stop the others from being tried,
  // yet the result stays false.
  for (const auto& line : lines) good = unit_write(talvo::TEXT_FORMAT_UNIT, line, true) == UNIT_OK && good;
  good = closer.close() == UNIT_OK && good;
  return good;
}

}  // namespace talvo

// Chooses the file name in the graphics window and hands the writing to write_vectors_file.
// Success is silent; a failure brings up a box, whose text depends on whether the file failed to
// open or failed later.
void FIO_OUT_VECTORS(std::string_view input_file_name, const talvo::RESULTS_VECTORS_RECORD& vectors,
                     int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_OUT_VECTORS V0.3";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (vectors.max_values < 1) return talvo::status_fail(status, talvo::FIO_BASE + 1, position);
  if (vectors.num_vectors < 1) return talvo::status_fail(status, talvo::FIO_BASE + 2, position);
  std::string name;
  IO_OUTFILE(0, input_file_name, ".cvo", "vectors.cvo", name, status);
  // A cancelled selection, or an escape at the question, writes nothing.
  if (!talvo::choose_output_name("USE:  ", "is the default file for output in Curvo format.",
                                 {"SELECT OUTPUT FILE FOR", "VECTORS IN CURVO FORMAT"},
                                 {"Use the file selection tool to select a directory",
                                  "and an output file to contain the data, storage in",
                                  "Curvo format. Normally such a file ends", "with the extension \".cvo\"."},
                                 name, status)) {
    talvo::escape_ends_quietly(status);
    return;
  }
  // Clears what an earlier output may have left, so that the test after a failure speaks of this
  // file only.
  talvo::forget_unopened_text_output();
  if (talvo::write_vectors_file(name, vectors)) return;
  // The warning box names the file and why: it did not open, or a write
  // failed.
  if (talvo::text_output_unopened())
    talvo::report_unopened_output(true, "vectors file", name, status);
  else
    talvo::report_failed_output(true, "vectors file", name, talvo::unit_failure_of(talvo::TEXT_FORMAT_UNIT).error, status);
}
