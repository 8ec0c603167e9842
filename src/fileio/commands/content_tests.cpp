#include "fileio/commands/content_tests.h"

#include <algorithm>

#include "dialogue/experiment_record.h"
#include "dialogue/console/messages.h"
#include "dialogue/records.h"
#include "dialogue/status.h"
#include "dialogue/text/tokens.h"
#include "fileio/stream/byte_stream.h"
#include "fileio/detector/cbf_header_check.h"
#include "fileio/detector/cbf_sections.h"
#include "fileio/fileio_state.h"
#include "dialogue/experiment_record.h"

namespace {

using talvo::say;

// Opens the file, reads its first 1024 bytes and closes it: return code 0
// with the first byte, -3 for a shorter file, or the byte-stream layer's code.
void first_block(std::string_view file_name, int32_t& return_code, char& first, int32_t& status) {
  int32_t unit = 0;
  FIO_FILEOPEN(file_name, "READ", return_code, unit, status);
  if (status != talvo::STATUS_GOOD) return;
  if (return_code != 0) {
    say("WARNING: Error in opening file");
    return;
  }
  const talvo::stream_unit_closer closer(unit);
  std::vector<char> block(1024);
  int32_t got = 0;
  fio_filereadc(unit, 1024, 1024, 0, return_code, got, block.data());
  if (got < 1024) return_code = -3;
  first = block[0];
}

// The shared test of the brace-headed formats: a file of at least 1024
// bytes whose first byte is "{".
void brace_test(std::string_view file_name, int32_t& return_code, int32_t& status) {
  char first = 0;
  first_block(file_name, return_code, first, status);
  if (status == talvo::STATUS_GOOD && return_code == 0) return_code = first == '{' ? 0 : 1;
}

// The note on a CBF file whose header lacks the size keywords, which is then
// tried as a Pilatus data file: in full for the first such file of the run,
// as one line for each later one. It is written line by line, never through
// the pager, so that a series, a sequence or a macro is never stopped for it
// and no input is read.
void write_pilatus_note(std::string_view file_name, int32_t& status) {
  bool& shown = talvo::fileio_state().pilatus_note_shown;
  if (shown) {
    const std::string note = "NOTE: The file: " + std::string(file_name) + " is input as a Pilatus data file";
    IO_WRITE(note, status);
    return;
  }
  shown = true;
  std::string named = "ERROR: The file: " + std::string(file_name);
  if (named.size() > 80) named.resize(80);
  for (const std::string& line : {std::string(" "), named,
                                  std::string("       is not a proper CBF file! The header does not have"),
                                  std::string("       the CBF keyword / values which give the size of"),
                                  std::string("        the image, nor the data type, etc."),
                                  std::string("           TALVO will try to input it as a Pilatus data"),
                                  std::string("       file, however, the orientation of the image is not"),
                                  std::string("       defined by Dectris so may be wrong. At present"),
                                  std::string("       only \"BYTE_OFFSET\" compressed images are "),
                                  std::string("       supported."), std::string(" ")})
    IO_WRITE(line, status);
}

// The text of a CBF file up to its first binary section, read in blocks
// until the section's start marker or the longest header looked at.
std::string cbf_header(std::string_view file_name, int32_t& status) {
  constexpr std::size_t kBlock = 16384;
  constexpr std::size_t kLongestHeader = std::size_t{1} << 20;
  int32_t return_code = 0;
  int32_t unit = 0;
  FIO_FILEOPEN(file_name, "READ", return_code, unit, status);
  if (status != talvo::STATUS_GOOD || return_code != 0) return {};
  const talvo::stream_unit_closer closer(unit);
  std::string text;
  std::vector<char> block(kBlock);
  while (text.size() < kLongestHeader) {
    int32_t got = 0;
    fio_filereadc(unit, static_cast<int32_t>(kBlock), static_cast<int32_t>(kBlock), 0, return_code, got, block.data());
    if (got <= 0) break;
    // The marker may straddle two blocks: look from three bytes back.
    const std::size_t from = text.size() < 3 ? 0 : text.size() - 3;
    text.append(block.data(), static_cast<std::size_t>(got));
    if (text.find(talvo::CBF_BINARY_START, from) != std::string::npos) break;
    if (got < static_cast<int32_t>(kBlock)) break;
  }
  text.resize(talvo::cbf_header_text(text).size());
  return text;
}

}  // namespace

void FIO_IN_KEYBRUKER(std::string_view line, int32_t max_values, int32_t& return_code, std::string& keyword,
                      int32_t& num_values, std::vector<std::string>& values, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_IN_KEYBRUKER V0.3";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (!line.empty() && static_cast<unsigned char>(line[0]) == 26) {
    return_code = -1;
    return;
  }
  std::string padded(line.substr(0, std::min<std::size_t>(line.size(), 80)));
  padded.resize(80, ' ');
  keyword = padded.substr(0, 7);
  const std::string text = padded.substr(8, 72) + " ";
  bool all_fitted = true;
  int count = 0;
  std::vector<std::string> tokens;
  IO_TOKENS(text, std::max(max_values, 1), all_fitted, count, tokens, status);
  if (status != talvo::STATUS_GOOD) return;
  if (values.size() < static_cast<std::size_t>(std::max(max_values, 0)))
    values.resize(static_cast<std::size_t>(max_values));
  num_values = std::min<int32_t>(count, std::max(max_values, 0));
  for (int32_t i = 0; i < num_values; ++i)
    values[static_cast<std::size_t>(i)] = tokens[static_cast<std::size_t>(i)].substr(0, 72);
  return_code = all_fitted && count <= max_values ? 0 : 1;
}

void FIO_IS_BRUKER(std::string_view file_name, int32_t& return_code, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_IS_BRUKER V0.2";
  if (talvo::status_bad_on_entry(status, position)) return;
  int32_t unit = 0;
  FIO_FILEOPEN(file_name, "READ", return_code, unit, status);
  if (status != talvo::STATUS_GOOD || return_code != 0) return;
  const talvo::stream_unit_closer closer(unit);
  char line[80];
  int32_t got = 0;
  int32_t rc = 0;
  fio_filereadc(unit, sizeof line, sizeof line, 0, rc, got, line);
  if (rc != 0 || got < static_cast<int32_t>(sizeof line)) {
    say("WARNING: Error in inputting header line");
    return_code = 2;
    return;
  }
  std::string keyword;
  std::vector<std::string> values(10);
  int32_t count = 0;
  int32_t split = 0;
  FIO_IN_KEYBRUKER(std::string_view(line, sizeof line), 10, split, keyword, count, values, status);
  if (split == -1 || keyword != "FORMAT ") {
    return_code = 1;
  } else {
    bool ok = false;
    int32_t version = 0;
    if (count >= 1) IO_TOKTI(values[0], ok, version, status);
    if (!ok || (version != 86 && version != 100)) {
      say("WARNING: The file appears to be a Bruker format file, but the format");
      say("         version number appears to have changed !?!?");
    }
    return_code = 0;
  }
}

void FIO_IS_VASKO(std::string_view file_name, int32_t& return_code, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_IS_VASKO V0.3";
  if (talvo::status_bad_on_entry(status, position)) return;
  brace_test(file_name, return_code, status);
}

void FIO_IS_ADSC(std::string_view file_name, int32_t& return_code, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_IS_ADSC V0.1";
  if (talvo::status_bad_on_entry(status, position)) return;
  brace_test(file_name, return_code, status);
}

char talvo::first_byte_of(std::string_view file_name, int32_t& status) {
  int32_t return_code = 0;
  char first = 0;
  first_block(file_name, return_code, first, status);
  return return_code == 0 || return_code == -3 ? first : 0;
}

void FIO_IS_CBF(std::string_view file_name, int32_t& return_code, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_IS_CBF V0.2";
  if (talvo::status_bad_on_entry(status, position)) return;
  char first = 0;
  first_block(file_name, return_code, first, status);
  if (status != talvo::STATUS_GOOD || return_code != 0) return;

  // Only the header is read: the text up to the first binary section.
  const std::string header = cbf_header(file_name, status);
  if (status != talvo::STATUS_GOOD) return;
  const talvo::cbf_header_answers answers = talvo::cbf_check_header(header);
  return_code = answers.acceptable && answers.names_array_size ? 0 : 3;
  if (return_code == 3) write_pilatus_note(file_name, status);
}
