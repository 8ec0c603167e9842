#include "fileio/detector/pilatus_input.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "fileio/detector/byte_offset.h"
#include "fileio/stream/byte_stream.h"
#include "fileio/stream/image_result.h"
#include "fileio/stream/pixel_conversion.h"
#include "fileio/stream/stream_size.h"
#include "fileio/commands/data_file_prompts.h"
#include "fileio/detector/cbf_header_check.h"
#include "fileio/detector/pilatus_header.h"
#include "fileio/detector/short_data_warning.h"
#include "fileio/stream/image_size_watch.h"

namespace {

// The file is read through a buffer of at most 1 MiB: as much as it needs.
constexpr int32_t kBufferSize = 1048576;
constexpr std::size_t kMaxLine = 256;
constexpr float kPilatusOverload = 1048500.0f;

using talvo::say;

// The compression that a header line names, or "" when it names none: the
// line is `conversions="..."` with or without the quotes.
std::string_view named_compression(std::string_view line) {
  constexpr std::string_view key = "conversions=";
  const std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos || line.substr(start, key.size()) != key) return {};
  std::string_view value = line.substr(start + key.size());
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return value;
}

// The ends of the lines of a text, a carriage return or a line feed, found
// with the library's byte search: each kind is searched for again only once
// the reading has passed the one found, so the text is looked through once.
class line_ends {
 public:
  explicit line_ends(std::string_view text)
      : text_(text), next_return_(find('\r', 0)), next_feed_(find('\n', 0)) {}
  // The index of the first line end at or after from; the text's size when
  // there is none.
  std::size_t next(std::size_t from) {
    if (next_return_ < from) next_return_ = find('\r', from);
    if (next_feed_ < from) next_feed_ = find('\n', from);
    return std::min(next_return_, next_feed_);
  }

 private:
  std::size_t find(char c, std::size_t from) const {
    if (from >= text_.size()) return text_.size();
    const void* found = std::memchr(text_.data() + from, c, text_.size() - from);
    return found == nullptr ? text_.size() : static_cast<std::size_t>(static_cast<const char*>(found) - text_.data());
  }
  std::string_view text_;
  std::size_t next_return_;
  std::size_t next_feed_;
};

// Hands each line of the text that ends before header_end, cut to kMaxLine
// characters, with the index of its end, to take, until take returns false.
template <typename Take>
void for_each_header_line(std::string_view text, std::size_t header_end, const Take& take) {
  line_ends ends(text.substr(0, header_end));
  for (std::size_t line_start = 0, line_end = ends.next(0); line_end < header_end;
       line_start = line_end + 1, line_end = ends.next(line_start)) {
    if (!take(text.substr(line_start, std::min(line_end - line_start, kMaxLine)), line_end)) return;
  }
}

// The image size that the header's size lines name, 0 for a size it does
// not name: found before the lines are interpreted, so that a size beyond
// the arrays is refused with the array size that holds the whole image.
talvo::DIM_RECORD named_size(std::string_view text, std::size_t header_end) {
  talvo::IMAGE_RECORD probe;
  probe.dim = {INT32_MAX, INT32_MAX};
  probe.size = {0, 0};
  talvo::EXPERIMENT_RECORD values;
  bool big_endian = false;
  bool more = true;
  int32_t retstat = 0;
  int32_t status = talvo::STATUS_GOOD;
  for_each_header_line(text, header_end, [&](std::string_view line, std::size_t) {
    if (!line.empty()) FIO_PILATUS_LINE(line, probe, values, big_endian, more, retstat, status);
    return more && status == talvo::STATUS_GOOD;
  });
  return {std::max(probe.size.x, 0), std::max(probe.size.y, 0)};
}

}  // namespace

void FIO_IN_PILATUS(bool name_given, std::string& file_name, talvo::IMAGE_RECORD& data,
                    talvo::EXPERIMENT_RECORD& experiment, int32_t& retstat, int32_t& status) {
  constexpr std::string_view where = "Subroutine FIO_IN_PILATUS V0.1 ";
  if (talvo::status_bad_on_entry(status, where)) return;
  retstat = 0;
  int32_t check = talvo::STATUS_GOOD;
  IO_IMAGE_DIMCHECK(data, check);
  if (check != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::FIO_BASE + check, where);
  if (!talvo::record_arrays_hold(data)) return talvo::status_fail(status, talvo::FIO_BASE + 1, where);
  if (!name_given && !talvo::ask_translated_name("\"PILATUS\" DATA FILE NAME",
                                                 "Name of file containing \"PILATUS\" format data", file_name, status)) {
    retstat = 1;
    return;
  }

  int32_t unit = 0;
  FIO_FILEOPEN(file_name, "READ", retstat, unit, status);
  if (retstat != 0 || status != talvo::STATUS_GOOD) return;
  const talvo::stream_unit_closer closer(unit);

  // Only the bytes read from the file are looked at.
  const int32_t buffer_size = talvo::read_stream_buffer_bytes(kBufferSize);
  uint8_t* const buffer = talvo::file_read_block(static_cast<std::size_t>(buffer_size)).data();
  int32_t rc = 0;
  int32_t bytes_valid = 0;
  fio_filereadc(unit, buffer_size, buffer_size, 0, rc, bytes_valid, buffer);
  if (rc != 0 && rc != 5) {
    say("WARNING: Error in reading start of header: image not input");
    retstat = 5;
    return;
  }

  // The header is read into scratch records: the data and experiment
  // records change only when the whole image has been read.
  talvo::IMAGE_RECORD header;
  header.dim = data.dim;
  header.size = {-1, -1};
  talvo::EXPERIMENT_RECORD values = experiment;
  bool big_endian = false;
  bool continue_header = true;
  // The header ends at the last byte of the first start marker; the lines
  // that end before it are read one after another.
  const std::string_view text(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(bytes_valid));
  const std::size_t marker = text.find(
      std::string_view(reinterpret_cast<const char*>(talvo::BINARY_START_MARKER), sizeof talvo::BINARY_START_MARKER));
  const std::size_t header_end = marker == std::string_view::npos ? text.size() : marker + 3;
  int32_t position = marker == std::string_view::npos ? bytes_valid : static_cast<int32_t>(marker + 4);
  const talvo::DIM_RECORD named = named_size(text, header_end);
  if (named.x >= 1 && named.y >= 1 && !talvo::image_size_accepted(named.x, named.y)) {
    retstat = 6;
    return;
  }
  // The bytes of the binary section, when the header gives them: its MIME
  // field read as every reader of the format reads it.
  int64_t section_bytes = -1;
  for_each_header_line(text, header_end, [&](std::string_view line, std::size_t line_end) {
    int64_t bytes = -1;
    if (talvo::cbf_binary_size(line, bytes) && bytes >= 0) section_bytes = bytes;
    // Only byte-offset compressed images are decoded here.
    const std::string_view compression = named_compression(line);
    if (!compression.empty() && compression != "x-CBF_BYTE_OFFSET") {
      say("WARNING: The image is not \"BYTE_OFFSET\" compressed: image not input");
      retstat = 8;
      return false;
    }
    if (!line.empty()) {
      talvo::pilatus_header_line(line, named, header, values, big_endian, continue_header, retstat, status);
      if (!continue_header || retstat != 0 || status != talvo::STATUS_GOOD) {
        position = static_cast<int32_t>(line_end + 1);
        return false;
      }
    }
    return true;
  });
  if (retstat != 0 || status != talvo::STATUS_GOOD) {
    return;
  }
  if (header.size.x < 1 || header.size.y < 1) {
    say("WARNING: The file header does not give the image size: image not input");
    retstat = -1;
    return;
  }

  // The image is decoded into the scratch array, lent to the header record
  // for the decoding: a failed read changes nothing.
  talvo::image_array<float>* scratch = talvo::image_scratch_or_warn(data);
  if (scratch == nullptr) {
    retstat = 5;
    return;
  }
  header.data.swap(*scratch);
  int64_t held = 0;
  talvo::pilatus_image_decode(unit, buffer_size, buffer, bytes_valid, position, section_bytes, header, held, retstat,
                              status);
  header.data.swap(*scratch);
  // A section that ends early holds no more of the image (the bytes after
  // it are not the detector's), nor does a file that ends inside it.
  if (retstat == talvo::PILATUS_SECTION_SHORT || retstat == talvo::PILATUS_FILE_SHORT) {
    const int64_t expected = static_cast<int64_t>(header.size.x) * static_cast<int64_t>(header.size.y);
    for (const std::string& line : retstat == talvo::PILATUS_FILE_SHORT
                                       ? talvo::cut_data_lines(file_name, held, expected)
                                       : talvo::short_data_lines(file_name, held, expected))
      say(line);
    retstat = 5;
    return;
  }
  if (retstat != 0 || status != talvo::STATUS_GOOD) return;

  talvo::image_result found;
  found.size = header.size;
  found.title = file_name.substr(0, talvo::IMAGE_TEXT_LENGTH);
  found.overload = kPilatusOverload;
  found.x_pixel_size = values.x_pixel_size;
  found.y_pixel_size = values.y_pixel_size;
  found.wavelength = values.wavelength;
  found.sample_distance = values.sample_distance;
  // The detector's format carries no variances: the record's stay.
  found.image_variances = false;
  talvo::commit_image(found, data, experiment);
  data.defined = true;
}
