// Two-dimensional ASCII files.
#include "fileio/text/ascii_2d.h"

#include <algorithm>
#include <new>
#include <vector>

#include "dialogue/files/bounded_line.h"
#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/files/paths.h"
#include "dialogue/console/prompts.h"
#include "dialogue/real_to_int.h"
#include "dialogue/outputs/text_output_failure.h"
#include "dialogue/status.h"
#include "dialogue/files/text_units.h"
#include "dialogue/text/tokens.h"
#include "fileio/fileio_state.h"
#include "fileio/output_failure.h"
#include "fileio/output_name_choice.h"
#include "fileio/text/file_sample.h"
#include "fileio/stream/image_result.h"
#include "fileio/text/text_unit.h"
#include "fileio/stream/image_size_watch.h"
#include "graphics/system/session/macro_graphics.h"

namespace {

constexpr int kAsciiMaxTokens = 4096;

// The kind of file the output's messages name.
constexpr std::string_view kWhat = "2-D ASCII file";

using talvo::say;

// The next line of the unit; false at the end of the file, and also after
// a line longer than the text-file line length or one that is not text
// (refused then tells so).
bool next_ascii_line(std::string& line, bool& refused) {
  // A code that is neither OK nor a refusal simply ends the reading. refused is set here but not
  // cleared, so a caller can start it at false, run a whole loop and test it once afterwards.
  const int code = talvo::unit_read_line(talvo::TEXT_FORMAT_UNIT, line);
  if (code == talvo::UNIT_LINE_REFUSED) refused = true;
  return code == talvo::UNIT_OK;
}

}  // namespace

// Opens the file, asks for the size and the lines to skip, then fills the scratch array with
// numbers in reading order, X fastest. The image record is changed only by the commit at the end,
// so a return before that leaves the old image in place.
void FIO_IN_2DASCII(bool graphical, std::string& file_name, int32_t& return_code, talvo::IMAGE_RECORD& data,
                    int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_IN_2DASCII V0.8";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (talvo::image_record_refused(data, status, position)) return;
  // Set to failure first, so that an early return below needs no code of its own; only the last
  // line of the function sets 0.
  return_code = 1;
  talvo::MacroGraphics& g = talvo::macro_graphics();
  // The keyboard asks for the file's name; the graphical input has chosen it.
  int rc = 0;
  IO_OPEN_ASCIIFILE(!graphical, "READ", talvo::TEXT_FORMAT_UNIT, file_name, rc, status);
  if (rc != 0 || status != talvo::STATUS_GOOD) {
    say("WARNING: File could not be opened successfully");
    if (graphical && status == talvo::STATUS_GOOD) {
      g.GS_FWARNING({"Problem occurred opening file"}, status);
      // The box has told the user: the graphical input adds no message.
      return_code = -1;
    }
    return;
  }
  const talvo::text_unit_closer closer(talvo::TEXT_FORMAT_UNIT);
  // The questions go to the console or to the graphics window.
  auto ask = [&](std::string_view prompt, int32_t lower, int32_t upper, std::string_view help,
                 std::string_view error, int32_t& value) {
    const std::vector<std::string> help_lines{std::string(help)};
    const std::vector<std::string> error_lines{std::string(error)};
    if (graphical)
      g.GS_INPI(true, lower, upper, true, prompt, help_lines, error_lines, value, status);
    else
      IO_INPI(true, lower, upper, true, prompt, 1, help_lines, 1, error_lines, value, status);
  };
  // The last accepted answers serve as defaults. The questions work on copies, so an escape at
  // either one leaves both remembered sizes as they were.
  auto& st = talvo::fileio_state().ascii_2d;
  int32_t nx = st.x_elements;
  int32_t ny = st.y_elements;
  ask("X NUMBER PIXELS", 1, 10000000, "Number of data elements horizontally in each line of data",
      "Enter integer in range", nx);
  ask("Y NUMBER PIXELS", 1, 10000000, "Number of data elements vertically (number of lines)", "Enter integer in range",
      ny);
  if (status != talvo::STATUS_GOOD) return;
  st.x_elements = nx;
  st.y_elements = ny;
  if (!talvo::image_size_accepted(nx, ny)) return;
  // This only warns and the read goes on with the part that fits: rows above data.dim.y are not
  // read, while columns above data.dim.x are read and dropped.
  if (nx > data.dim.x || ny > data.dim.y) {
    if (graphical)
      g.GS_FWARNING({"Internal dimensions are too small to input all of the data"}, status);
    else
      say("WARNING: Internal dimensions are too small to input all of the data");
  }
  // The sample reads from the same unit, so the file must be back at its start before lines are
  // skipped; otherwise the count of lines to ignore would begin after the sample.
  if (!talvo::show_sample_and_rewind(talvo::TEXT_FORMAT_UNIT, talvo::TEXT_LINE_LIMIT)) {
    say("WARNING: File could not be opened successfully");
    return;
  }
  int32_t skip = st.lines_to_ignore;
  ask(graphical ? "NUMBER OF LINES TO IGNORE (See text window)" : "NUMBER OF LINES TO IGNORE", 0, 1000,
      "Number of lines at the start of the file to ignore", "Enter integer in given range", skip);
  if (status != talvo::STATUS_GOOD) return;
  st.lines_to_ignore = skip;

  std::string line;
  bool refused = false;
  auto unreadable = [&]() { say("WARNING: File could not be opened successfully"); };
  int32_t line_number = 0;
  // Skipped lines are counted too, so that later warnings give the line's number in the file. A
  // file shorter than the skip count passes here, and the value loop then meets the end and
  // reports too few numbers.
  for (int32_t i = 0; i < skip && next_ascii_line(line, refused); ++i) ++line_number;
  if (refused) return unreadable();

  // The values go into the scratch array, taken over only when the file
  // held all of them.
  talvo::image_array<float>* scratch = talvo::image_scratch_or_warn(data);
  if (scratch == nullptr) return;
  talvo::image_array<float>& values = *scratch;
  const int32_t rows = std::min(ny, data.dim.y);
  // Held in 64 bits because each size may be up to 10000000, and their product can exceed a 32-bit
  // integer.
  const int64_t asked = static_cast<int64_t>(nx) * rows;
  std::vector<std::string> tokens;
  std::size_t next_token = 0;
  int num_tokens = 0;
  int64_t count = 0;
  bool ended = false;
  // Line ends have no meaning for the layout: tokens are taken one after another, so a row of the
  // image may run over several lines and one line may hold several rows.
  for (int32_t y = 1; y <= rows && !ended; ++y) {
    for (int32_t x = 1; x <= nx && !ended; ++x) {
      float value = 0.0f;
      // Repeats until one token converts. A token that is not a number is reported and passed over
      // without using up an element, so the next good number goes to the same x and y.
      for (;;) {
        // A loop rather than a single test, because a line without tokens leaves nothing to take
        // and the next line must then be read.
        while (next_token >= static_cast<std::size_t>(num_tokens)) {
          if (!next_ascii_line(line, refused)) {
            ended = true;
            break;
          }
          ++line_number;
          bool all = false;
          int32_t s = talvo::STATUS_GOOD;
          IO_TOKENS(line, kAsciiMaxTokens, all, num_tokens, tokens, s);
          next_token = 0;
        }
        if (ended) break;
        std::string token = tokens[next_token++];
        if (token.size() > 30) token.resize(30);
        bool ok = false;
        int32_t s = talvo::STATUS_GOOD;
        IO_TOKTR(token, ok, value, s);
        if (ok) break;
        token.resize(30, ' ');
        say("WARNING: Failed to convert:         " + token);
        say("         on line " + talvo::format_i(line_number, 5) + " of input file");
      }
      if (ended) break;
      // With nx 3000 and data.dim.x 2048, the values for x 2049 to 3000 are still consumed, so
      // that the next row starts at its own first number, but they are not stored.
      if (x <= data.dim.x) values[data.index(x, y)] = value;
      // The percentage is of the values asked for: 2000 values of 8000 show 25%. The 64-bit count
      // keeps count * 100 from overflowing.
      if (++count % 2000 == 0)
        say("INFO: Number of values input = " + talvo::format_i(count, 10) + " (" +
            talvo::format_i(count * 100 / asked, 3) + "%)");
    }
  }
  // A refused line also sets ended, so this test has to come first; after it, ended can only mean
  // that the numbers ran out.
  if (refused) return unreadable();
  if (ended) {
    say("WARNING: The file holds fewer numbers than asked for; nothing was input");
    return;
  }

  // The size committed is the part that was stored, not the size asked for: nx is held to
  // data.dim.x, and rows was already held to data.dim.y.
  talvo::image_result found;
  found.size = talvo::DIM_RECORD{std::min(nx, data.dim.x), rows};
  found.title = file_name;
  found.region_to_image = true;
  // The commit needs an experiment record, but this format supplies no such values, so an empty
  // one stands in and is dropped on return.
  talvo::EXPERIMENT_RECORD no_experiment_values;
  talvo::commit_image(found, data, no_experiment_values);
  data.defined = true;
  return_code = 0;
}

// Settles the name first, then integers or reals, and only then opens the file, so an escape at a
// question leaves no new file behind. return_code stays 1 until the output is complete, or becomes
// 2 when a write or the close fails.
void FIO_OUT_2DASCII(bool graphical, std::string_view input_file_name, const talvo::IMAGE_RECORD& data,
                     const talvo::EXPERIMENT_RECORD& experiment, int32_t& return_code, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_OUT_2DASCII V0.6";
  if (talvo::status_bad_on_entry(status, position)) return;
  (void)experiment;
  // The region is checked with a status of its own, so that the class of the error can be added to
  // FIO_BASE before it reaches the caller.
  int32_t check = talvo::STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::FIO_BASE + check, position);
  const auto& r = data.roi;
  const int32_t nx = IO_REGION_NX(r);
  const int32_t ny = IO_REGION_NY(r);
  say("INFO: Data region is " + talvo::format_i(nx, 6) + " * " + talvo::format_i(ny, 6) + " pixels");
  return_code = 1;
  auto& st = talvo::fileio_state().ascii_2d;
  std::string name = st.output_name;
  talvo::MacroGraphics& g = talvo::macro_graphics();
  if (graphical) {
    IO_OUTFILE(0, input_file_name, ".asc", "data.asc", name, status);
    if (!talvo::choose_output_name("USE:  ", "is the default file for output in 2-D ASCII format.",
                                   {"SELECT OUTPUT FILE FOR", "2-D ASCII TEXT FORMAT"},
                                   {"Use the file selection tool to select a directory",
                                    "and an output file to contain the data, storage in",
                                    "ASCII text format. By default such a file ends", "with the extension \".asc\""},
                                   name, status))
      return;
  } else {
    IO_INPSTRING(true, "ASCII FILE NAME", 1, {"Name of file to contain data"}, 1, {"Unacceptable input"}, 111, name,
                 status);
    if (status != talvo::STATUS_GOOD) return;
  }
  // Remembered before the path is translated, so the console offers the same name again as the
  // default even if this output fails.
  st.output_name = name;
  int rc = 0;
  std::string path;
  IO_TRANS_PATH(name, rc, path, status);
  if (rc != 0) {
    talvo::report_untranslated_output(graphical, kWhat, std::string(talvo::trim_blanks(name)), status);
    return;
  }
  bool integers = false;
  const std::vector<std::string> integers_help{"Either rounded integers or floating point", "reals can be output."};
  if (graphical)
    g.GS_INPL({"OUTPUT INTEGERS (OTHERWISE REALS)"}, integers_help, integers, status);
  else
    IO_INPL(true, false, true, true, "OUTPUT INTEGERS (OTHERWISE REALS)", 2, integers_help, 1,
            {"Enter \"YES\" or \"NO\""}, integers, status);
  if (status != talvo::STATUS_GOOD) return;
  talvo::open_text_file(false, "WRITE", talvo::TEXT_FORMAT_UNIT, path, kWhat, rc, status);
  // The console has been told the file and why it cannot be written.
  if (rc != 0 || status != talvo::STATUS_GOOD) {
    if (graphical && status == talvo::STATUS_GOOD) talvo::report_unopened_output(true, kWhat, path, status);
    return;
  }
  talvo::text_unit_closer closer(talvo::TEXT_FORMAT_UNIT);
  bool good = true;
  auto put = [&](std::string_view text) {
    // The write stands before && good, so each line is still attempted after a failure, and one
    // failure keeps good false to the end.
    good = talvo::unit_write(talvo::TEXT_FORMAT_UNIT, text, true) == talvo::UNIT_OK && good;
  };
  // Six header lines come before the values. To read such a file back, 6 lines must be ignored, or
  // the numbers in the header would be taken as the first pixel values.
  put("(VOQ)^2 2-D text output of image region:");
  put("Number of pixels in X direction = " + talvo::format_i(nx, 10));
  put("Number of pixels in Y direction = " + talvo::format_i(ny, 10));
  put("X starting pixel of ROI = " + talvo::format_i(r.x_start, 10));
  put("Y starting pixel of ROI = " + talvo::format_i(r.y_start, 10));
  put("ROI pixel values follow (X-direction changing fastest, bottom left first):");
  const int per_line = integers ? 10 : 4;
  std::string text;
  int on_line = 0;
  // Lines are filled without regard to row ends. With reals and a region 6 pixels wide, the second
  // line holds the last 2 values of the first row and the first 2 of the next; the reader above
  // accepts this because it ignores line ends.
  for (int32_t y = r.y_start; y <= r.y_end; ++y)
    for (int32_t x = r.x_start; x <= r.x_end; ++x) {
      const float v = data.data[data.index(x, y)];
      text += integers ? talvo::format_i(talvo::real_to_nearest_int(v), 8) : " " + talvo::format_e(v, 14, 7);
      if (++on_line == per_line) {
        put(text);
        text.clear();
        on_line = 0;
      }
    }
  // The last line is usually not full; without this its values would be lost.
  if (on_line > 0) put(text);
  // Closed explicitly rather than left to the closer's destructor, because a failure that shows
  // only at the close must still count as a failed output.
  good = closer.close() == talvo::UNIT_OK && good;
  if (!good) {
    talvo::report_text_output_failure(talvo::TEXT_FORMAT_UNIT);
    return_code = 2;
    return;
  }
  return_code = 0;
}
