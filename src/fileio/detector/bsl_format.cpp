// BSL/OTOKO input and output.
#include "fileio/detector/image_cut_warning.h"
#include "fileio/detector/bsl_format.h"

#include <cerrno>

#include <algorithm>
#include <array>
#include <limits>
#include <new>
#include <vector>

#include "dialogue/text/codecs.h"
#include "dialogue/files/file_series.h"
#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/files/paths.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "dialogue/files/text_units.h"
#include "dialogue/outputs/text_output_failure.h"
#include "dialogue/text/tokens.h"
#include "fileio/fileio_state.h"
#include "fileio/output_failure.h"
#include "fileio/stream/byte_stream.h"
#include "fileio/stream/image_result.h"
#include "fileio/stream/row_readers.h"
#include "fileio/stream/image_size_watch.h"
#include "graphics/system/session/macro_graphics.h"

namespace {

constexpr int32_t kLineLength = 256;
constexpr int32_t kBslBufferBytes = 4096;

using talvo::say;

// One data set as its indicator line describes it.
struct data_set {
  int32_t x = 0;
  int32_t y = 0;
  int32_t frames = 0;
  int32_t byte_order = 0;
  int32_t type = 0;
  std::string file;
};

bool read_line(int32_t unit, std::string& line) {
  int32_t rc = 0;
  fio_filereadlinec(unit, kLineLength, rc, line);
  return rc == 0;
}

enum class pass_result { ok, refused };

void refuse(std::string_view first_line) {
  say(first_line);
  say("         (Maybe wrong file type ?)");
}

// Reads the header file from its start: lists every data set (when listing)
// or stops after the chosen one. The count of data sets is returned.
pass_result header_pass(int32_t unit, bool listing, int32_t chosen, int32_t& count, data_set& set) {
  std::string line;
  read_line(unit, line);
  read_line(unit, line);
  count = 0;
  while (true) {
    bool got = false;
    while ((got = read_line(unit, line)) && !line.empty() && line[0] == '#') {
    }
    if (!got) return pass_result::ok;
    bool fitted = false;
    int n = 0;
    std::vector<std::string> tokens;
    int32_t s = talvo::STATUS_GOOD;
    IO_TOKENS(line, 20, fitted, n, tokens, s);
    if (!fitted || n < 1 || s != talvo::STATUS_GOOD) {
      refuse("WARNING: Could not input header file information.");
      return pass_result::refused;
    }
    const std::array<const char*, 5> messages = {
        "WARNING: Could not input number of X-pixels", "WARNING: Could not input number of Y-pixels",
        "WARNING: Could not input frame number", "WARNING: Could not input file byte ordering",
        "WARNING: Could not input data type"};
    std::array<int32_t, 5> values{};
    for (std::size_t i = 0; i < 5; ++i) {
      bool ok = false;
      if (static_cast<int>(i) < n && i < tokens.size()) IO_TOKTI(tokens[i], ok, values[i], s);
      if (!ok) {
        refuse(messages[i]);
        return pass_result::refused;
      }
      if (i == 2 && listing) {
        say("INFO: Data-set (\"memory\")" + talvo::format_i(count + 1, 2) + " contains " +
            talvo::format_i(values[2], 2) + " image(s) of " + talvo::format_i(values[0], 6) + " x " +
            talvo::format_i(values[1], 6) + " pixels");
      }
    }
    ++count;
    std::string name;
    read_line(unit, name);
    if (!listing && count == chosen) {
      set = {values[0], values[1], values[2], values[3], values[4], std::string(talvo::trim_blanks(name))};
      return pass_result::ok;
    }
  }
}

// Asks for a number from 1 to the highest, proposing the one after the last.
bool ask_number(bool gui, std::string_view prompt, std::string_view help, int32_t highest, int32_t& last,
                int32_t& status) {
  int32_t value = last + 1 > highest ? 1 : last + 1;
  if (gui)
    talvo::macro_graphics().GS_INPI(true, 1, highest, true, prompt, {std::string(help)}, {"Enter integer in range"},
                                    value, status);
  else
    IO_INPI(true, 1, highest, true, prompt, 1, {std::string(help)}, 1, {"Enter integer in range"}, value, status);
  if (status != talvo::STATUS_GOOD) return false;
  last = value;
  return true;
}

// Lists the header file's data sets and asks for the data set and the image
// within it; the chosen data set is returned. The header file is closed
// however this ends. False (after its message) when the file is refused or
// the user escapes.
bool choose_image(bool gui, int32_t unit, const talvo::DIM_RECORD& dim, talvo::bsl_state_block& state, data_set& set,
                  int32_t& status) {
  const talvo::stream_unit_closer closer(unit);
  int32_t count = 0;
  if (header_pass(unit, true, 0, count, set) != pass_result::ok) return false;
  if (count < 1) {
    refuse("WARNING: The header file lists no data-set (\"memory\")");
    return false;
  }
  if (!ask_number(gui, "DATA-SET (\"MEMORY\") NUMBER", "Enter number of data-set (\"memory\") to input", count,
                  state.last_data_set, status))
    return false;
  int32_t rc = 0;
  int32_t got = 0;
  char none = 0;
  fio_filereadoffc(unit, 0, 1, 0, 0, rc, got, &none);
  if (header_pass(unit, false, state.last_data_set, count, set) != pass_result::ok) return false;
  if (set.x > dim.x || set.y > dim.y) say("WARNING: Internal dimensions are too small to input all of the data");
  if (set.type != 0 && set.type != 3 && set.type != 4) {
    say("WARNING: File data type not presently supported");
    return false;
  }
  if (set.frames < 1) {
    refuse("WARNING: The data-set (\"memory\") holds no image");
    return false;
  }
  return ask_number(gui, "IMAGE NUMBER", "Enter number of image within the data-set (\"memory\") to input",
                    set.frames, state.last_image, status);
}

}  // namespace

void FIO_IN_BSL(bool gui, std::string& file_name, int32_t& return_code, talvo::IMAGE_RECORD& data,
                int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_IN_BSL V0.15 ";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (talvo::image_record_refused(data, status, position)) return;
  auto& state = talvo::fileio_state().bsl;
  int32_t unit = 0;
  std::string path;
  while (true) {
    if (gui) {
      path = file_name;
    } else {
      IO_INPSTRING(true, "INPUT FILE NAME", 1, {"Name of input header file"}, 1, {"Unacceptable input"}, 111,
                   file_name, status);
      if (status == talvo::STATUS_USER_ESCAPE) {
        status = talvo::STATUS_GOOD;
        return_code = -1;
        return;
      }
      if (status != talvo::STATUS_GOOD) return;
      int rc = 0;
      IO_TRANS_PATH(file_name, rc, path, status);
      if (rc != 0) {
        return_code = rc;
        return;
      }
    }
    int32_t rc = 0;
    FIO_OPENFILE(false, "READ_ASCII", path, rc, unit, status);
    if (status != talvo::STATUS_GOOD) return;
    if (rc == 0) break;
    say("WARNING: The entered file could not be opened (probably it doesn't exist)");
    say("         (You can enter user escape (\\) to exit this command.)");
    if (gui) {
      return_code = rc;
      return;
    }
  }
  return_code = -1;
  data_set set;
  if (!choose_image(gui, unit, data.dim, state, set, status)) return;
  if (!talvo::image_size_accepted(set.x, set.y)) return;

  int32_t rc = 0;
  std::string directory;
  IO_DIRPATH(path, directory, status);
  std::string data_name = directory + set.file;
  if (data_name.size() > static_cast<std::size_t>(kLineLength)) data_name.resize(kLineLength);
  data_name = std::string(talvo::trim_blanks(data_name));
  const int64_t bytes = set.type == 0 ? 4 : 2;
  const int64_t start = static_cast<int64_t>(state.last_image - 1) * std::max<int64_t>(set.x, 0) *
                            std::max<int64_t>(set.y, 0) * bytes + 1;
  // The image is read into the scratch array: a failed read changes nothing.
  talvo::image_array<float>* values = talvo::image_scratch_or_warn(data);
  if (values == nullptr) return;
  FIO_FILEOPEN(data_name, "READ", rc, unit, status);
  if (rc != 0 || status != talvo::STATUS_GOOD) {
    say("WARNING: Error in opening binary image file:");
    say("       " + data_name);
    return_code = rc;
    return;
  }
  talvo::stream_unit_closer closer(unit);
  if (start > std::numeric_limits<int32_t>::max()) {
    say("WARNING: The image starts too far into the data file. It cannot be input.");
    return;
  }
  int32_t big_status = talvo::STATUS_GOOD;
  const bool swap = (set.byte_order == 0) != IO_BIG_ENDIAN(big_status);
  const int32_t x_end = std::min(data.dim.x, set.x);
  const int32_t y_end = std::min(data.dim.y, set.y);
  talvo::DIM_RECORD size = data.size;
  std::vector<int32_t> buffer(kBslBufferBytes / 4);
  if (set.type == 0) {
    FIO_INP_2DR4(unit, swap, false, false, false, set.x, set.y, 1, 1, x_end, y_end, 1, 1,
                 static_cast<int32_t>(start), kBslBufferBytes / 4, reinterpret_cast<float*>(buffer.data()),
                 data.dim.x, data.dim.y, size.x, size.y, values->data(), status);
  } else {
    FIO_INP_2DI2(unit, swap, set.type == 3, false, false, false, set.x, set.y, 1, 1, x_end, y_end, 1, 1,
                 static_cast<int32_t>(start), kBslBufferBytes / 2, reinterpret_cast<int16_t*>(buffer.data()),
                 data.dim, size, values->data(), status);
  }
  rc = closer.close();
  if (status != talvo::STATUS_GOOD) return;
  // The image was read whole before the close: a close that fails is
  // reported, and the image is still input.
  if (rc != 0) say("WARNING: Problem closing file: Return status = " + talvo::format_i(rc, 6));

  talvo::image_result found;
  found.size = size;
  found.title = data_name;
  found.overload = 1.7e38f;
  found.region_to_image = true;
  talvo::EXPERIMENT_RECORD no_experiment_values;
  talvo::commit_image(found, data, no_experiment_values);
  data.defined = true;
  return_code = 0;
  talvo::warn_when_image_cut(gui, set.x, set.y, data.dim);
}

void FIO_OUT_BSL(bool gui, std::string_view input_file_name, const talvo::IMAGE_RECORD& data,
                 int32_t& return_code, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_OUT_BSL V0.8 ";
  if (talvo::status_bad_on_entry(status, position)) return;
  IO_IMAGE_CHECK(data, status);
  if (status != talvo::STATUS_GOOD) {
    talvo::status_fail(status, talvo::FIO_BASE + status, position);
    return;
  }
  auto& state = talvo::fileio_state().bsl;
  const int32_t nx = data.roi.x_end - data.roi.x_start + 1;
  const int32_t ny = data.roi.y_end - data.roi.y_start + 1;
  if (gui) {
    // The first character of the input's name and "01000", the form the
    // data file's name is made from; the user confirms or changes it.
    std::string base;
    IO_BASENAME(input_file_name, base, status);
    if (!base.empty()) {
      std::string proposed;
      IO_OUTFILE(0, base.substr(0, 1) + "01000", ".bsl", "A99000.BSL", proposed, status);
      state.header_name = proposed;
    }
    bool cancelled = false;
    talvo::macro_graphics().GS_FILESELECTION({"NAME OF BSL/OTOKO OUTPUT FILE"},
                                             {"Click on, or enter name of output file"}, talvo::GS_FILE_OUTPUT,
                                             cancelled, state.header_name, status);
    if (status != talvo::STATUS_GOOD || cancelled) {
      return_code = 1;
      return;
    }
  } else {
    say("NOTE: The header file name should be of the form Ann000.XXX, where");
    say("      A is any capital letter, nn is a number with two digits, and");
    say("      XXX is a three character file extension.");
  }
  const int text_unit = talvo::unit_free_number();
  int rc = 0;
  talvo::open_text_file(!gui, "WRITE", text_unit, state.header_name, "BSL header file", rc, status);
  if (status != talvo::STATUS_GOOD) return;
  if (rc != 0) {
    return_code = rc;
    return;
  }
  talvo::text_unit_closer header_closer(text_unit);
  std::string data_name;
  IO_NEWFILENAME(state.header_name, 1, 0, rc, data_name, status);
  if (rc != 0 || status != talvo::STATUS_GOOD) {
    say("WARNING: Error creating name of output \"memory\" file, the file name");
    say("         for header file is not valid.");
    return_code = rc;
    return;
  }
  int32_t big_status = talvo::STATUS_GOOD;
  std::string line;
  for (int32_t v : {nx, ny, 1, IO_BIG_ENDIAN(big_status) ? 0 : 1, 0, 0, 0, 0, 0, 0}) line += talvo::format_i(v, 8);
  std::string short_name;
  IO_NODIRPATH(data_name, short_name, status);
  short_name.resize(std::max<std::size_t>(short_name.size(), 80), ' ');
  bool header_written = true;
  const std::string title(talvo::trim_blanks(data.title));
  for (const std::string& header_line : {title, std::string(" "), line, short_name})
    header_written = talvo::unit_write(text_unit, header_line, true) == talvo::UNIT_OK && header_written;
  // The header is written whole and closed before the data file is made: a
  // header that cannot take its lines is named with the reason, and no
  // data file is written. The two take their places together once the data
  // are whole too, so that a failure leaves both old files.
  const std::string header_path = talvo::unit_path(text_unit);
  talvo::file_replacement header;
  if (!header_written || header_closer.close_waiting(header) != talvo::UNIT_OK) {
    talvo::report_text_output_failure(text_unit);
    return_code = 2;
    return;
  }

  int32_t unit = 0;
  int32_t open_rc = 0;
  FIO_FILEOPEN(data_name, "WRITE", open_rc, unit, status);
  if (open_rc != 0 || status != talvo::STATUS_GOOD) {
    if (status == talvo::STATUS_GOOD) talvo::report_unopened_output(gui, "BSL image file", data_name, status);
    return_code = 1;
    return;
  }
  talvo::stream_unit_closer closer(unit);
  bool failed = false;
  for (int32_t y = data.roi.y_start; y <= data.roi.y_end; ++y) {
    int32_t wrc = 0;
    int32_t written = 0;
    fio_filewrealc(unit, nx, nx, data.data.data() + data.index(data.roi.x_start, y), wrc, written);
    failed = failed || wrc != 0;
  }
  talvo::file_replacement data_file;
  const int32_t close_rc = closer.close_waiting(data_file);
  // Lost rows are reported rather than passed over.
  if (failed || close_rc != 0) {
    talvo::report_failed_output(gui, "BSL image file", data_name, fio_write_error(), status);
    return_code = 1;
    return;
  }
  // The header takes its file's place last. Where it cannot (the file is
  // immutable), it is named with the reason and the output's status stays
  // good, so that no error position is kept for it; the data file is put
  // back as it was, so that no data stand beside another header.
  return_code = talvo::commit_reported_pair(data_file, header, gui,
                                            {"BSL image file", data_name, "BSL header file", header_path}, status);
}
