#include "fileio/detector/pilatus_input.h"

#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "dialogue/messages.h"
#include "dialogue/status.h"
#include "fileio/detector/byte_offset.h"
#include "fileio/stream/byte_stream.h"
#include "fileio/stream/image_result.h"
#include "fileio/stream/pixel_conversion.h"
#include "fileio/stream/stream_size.h"
#include "fileio/commands/data_file_prompts.h"
#include "fileio/detector/pilatus_header.h"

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
  std::string line;
  line.reserve(kMaxLine);
  int32_t position = bytes_valid;
  for (int32_t p = 1; p <= bytes_valid; ++p) {
    const uint8_t byte = buffer[static_cast<std::size_t>(p - 1)];
    // Only a byte that ends the marker can end the header.
    if (p >= 4 && byte == talvo::BINARY_START_MARKER[3] &&
        std::memcmp(buffer + (p - 4), talvo::BINARY_START_MARKER, 4) == 0) {
      position = p;
      break;
    }
    if (byte == '\r' || byte == '\n') {
      // Only byte-offset compressed images are decoded here.
      const std::string_view compression = named_compression(line);
      if (!compression.empty() && compression != "x-CBF_BYTE_OFFSET") {
        say("WARNING: The image is not \"BYTE_OFFSET\" compressed: image not input");
        retstat = 8;
        break;
      }
      if (!line.empty()) {
        FIO_PILATUS_LINE(line, header, values, big_endian, continue_header, retstat, status);
        line.clear();
        if (!continue_header || retstat != 0 || status != talvo::STATUS_GOOD) {
          position = p;
          break;
        }
      }
    } else if (line.size() < kMaxLine) {
      line.push_back(static_cast<char>(byte));
    }
  }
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
  std::vector<float>* scratch = talvo::image_scratch_or_warn(data);
  if (scratch == nullptr) {
    retstat = 5;
    return;
  }
  header.data.swap(*scratch);
  FIO_PILATUS_IMAGE(unit, buffer_size, buffer, bytes_valid, position, header, retstat, status);
  header.data.swap(*scratch);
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
