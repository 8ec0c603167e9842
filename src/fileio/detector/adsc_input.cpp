#include "fileio/detector/image_cut_warning.h"
#include "fileio/detector/adsc_input.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string_view>
#include <vector>

#include "dialogue/files/bounded_line.h"
#include "dialogue/text/codecs.h"
#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "dialogue/text/tokens.h"
#include "fileio/stream/byte_stream.h"
#include "fileio/stream/image_result.h"
#include "fileio/commands/data_file_prompts.h"
#include "fileio/stream/pixel_rows.h"
#include "fileio/stream/stream_size.h"
#include "fileio/stream/image_size_watch.h"

namespace {

using talvo::STATUS_GOOD;

using talvo::say;

std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::string lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string left_justified(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, std::min(text.size(), width)));
  out.resize(width, ' ');
  return out;
}

// The header read block by block and handed out one character at a time.
class HeaderScanner {
 public:
  explicit HeaderScanner(int32_t unit) : unit_(unit) {}

  // The first block: a whole one, or a shorter one (the whole file) that
  // holds the header's closing brace.
  bool start() {
    if (!fill()) return false;
    if (filled_ == kBlock) return true;
    return std::find(block_, block_ + filled_, '}') != block_ + filled_;
  }
  // The next character; false at the end of the file, and at a line longer
  // than the text-file line length (too_long() then tells so).
  bool next(char& c) {
    if (pos_ >= filled_ && !fill()) return false;
    c = block_[pos_++];
    too_long_ = too_long_ || !line_.take(static_cast<unsigned char>(c));
    return !too_long_;
  }
  bool too_long() const { return too_long_; }

 private:
  static constexpr int32_t kBlock = 4096;
  bool fill() {
    int32_t rc = 0;
    int32_t got = 0;
    fio_filereadc(unit_, kBlock, kBlock, 0, rc, got, block_);
    if ((rc != 0 && rc != 5) || got <= 0) return false;
    filled_ = got;
    pos_ = 0;
    return true;
  }
  int32_t unit_;
  // Only the bytes read into the block are handed out.
  char block_[kBlock];
  int32_t filled_ = 0;
  int32_t pos_ = 0;
  talvo::line_length_guard line_;
  bool too_long_ = false;
};

// Characters that count in keywords and values: codes 34 to 127.
bool counts(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 34 && u <= 127;
}

void conversion_problem(std::string_view keyword, std::string_view value) {
  say("WARNING: Problem of converting key value");
  say("         Keyword = " + left_justified(keyword, 50));
  say("         Value   = " + left_justified(value, 50));
}

// What the header gave.
struct AdscHeader {
  int32_t header_bytes = -1;
  int32_t size1 = -1;
  int32_t size2 = -1;
  bool big_endian = false;
  bool type_read = false;
  bool pixel_size_read = false;
  float pixel_size = 0.0f;
};

// Scans the header; 0 when it was read to its end, else the read's result
// code after its message. Only a regular file is scanned (a device may
// give bytes for ever), and a header line longer than the text-file line
// length ends the scan.
int32_t scan_header(int32_t unit, AdscHeader& h) {
  constexpr std::string_view unreadable = "WARNING: Error in reading start of header: image not input";
  HeaderScanner scanner(unit);
  if (fio_regular_file_descriptor(unit) < 0 || !scanner.start()) {
    say(unreadable);
    return 5;
  }
  auto failed = [&](std::string_view message) {
    say(scanner.too_long() ? unreadable : message);
    return 5;
  };
  char c = 0;
  do {
    if (!scanner.next(c)) return failed("WARNING: Error in reading keyword");
  } while (c != '{');

  for (;;) {
    std::string keyword;
    bool end = false;
    for (;;) {
      if (!scanner.next(c)) return failed("WARNING: Error in reading keyword");
      if (c == '}') {
        end = true;
        break;
      }
      if (c == '=') break;
      if (counts(c) && keyword.size() < 64) keyword.push_back(c);
    }
    if (end) return 0;
    std::string value;
    for (;;) {
      if (!scanner.next(c)) return failed("WARNING: Error in reading key value");
      if (c == ';' || c == '!') break;
      if (counts(c) && value.size() < 132) value.push_back(c);
    }

    const std::string key = upper(keyword);
    bool ok = true;
    int32_t s = STATUS_GOOD;
    if (key == "HEADER_BYTES" || key == "SIZE1" || key == "SIZE2" || key == "DIM") {
      int32_t v = 0;
      IO_TOKTI(value, ok, v, s);
      if (ok) {
        if (key == "HEADER_BYTES") h.header_bytes = v;
        if (key == "SIZE1") h.size1 = v;
        if (key == "SIZE2") h.size2 = v;
        if (key == "DIM" && v != 2) {
          say("ERROR: Only 2-dimensional data supported at present");
          return 8;
        }
      }
    } else if (key == "PIXEL_SIZE") {
      float v = 0.0f;
      IO_TOKTR(value, ok, v, s);
      if (ok) {
        h.pixel_size = v * 0.001f;
        h.pixel_size_read = true;
      }
    } else if (key == "BYTE_ORDER") {
      const std::string order = lower(value);
      if (order == "big_endian")
        h.big_endian = true;
      else if (order == "little_endian")
        h.big_endian = false;
      else
        ok = false;
    } else if (key == "TYPE") {
      if (lower(value) != "unsigned_short") {
        say("WARNING: The image data in this file has been written using an unsupported");
        say("         data type. It cannot be input.");
        return 9;
      }
      h.type_read = true;
    }
    if (!ok) conversion_problem(keyword, value);
  }
}

}  // namespace

void FIO_IN_ADSC(bool gui, std::string& file_name, talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment,
                 int32_t& result, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_IN_ADSC V0.3 ";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (data.dim.x < 1) return talvo::status_fail(status, talvo::FIO_BASE + 1, position);
  if (data.dim.y < 1) return talvo::status_fail(status, talvo::FIO_BASE + 2, position);
  if (!talvo::record_arrays_hold(data)) return talvo::status_fail(status, talvo::FIO_BASE + 1, position);

  int32_t unit = 0;
  int32_t rc = 0;
  if (gui) {
    FIO_FILEOPEN(file_name, "READ", rc, unit, status);
    if (status != STATUS_GOOD) return;
    if (rc != 0) {
      result = rc;
      return;
    }
  } else {
    const talvo::asked_open asked = talvo::ask_and_open_for_reading(
        "ADSC DETECTOR DATA FILE NAME", "Name of file containing ADSC detector format data", file_name, unit, status);
    if (asked == talvo::asked_open::escaped) {
      result = 1;
      return;
    }
    if (asked == talvo::asked_open::failed) return;
  }
  const talvo::stream_unit_closer closer(unit);

  AdscHeader h;
  result = scan_header(unit, h);
  if (result == 0 && h.header_bytes < 0) {
    say("ERROR: The size of header was not found");
    result = 6;
  }
  if (result == 0 && (h.size1 < 1 || h.size2 < 1)) {
    say("ERROR: The size of the image was not found");
    result = 7;
  }
  // The image's size is the header's, whether or not the file holds all
  // of its pixels: a caller that does not take it learns so first.
  if (result == 0 && !talvo::image_size_accepted(h.size1, h.size2)) result = 5;
  // The pixels the header announces must lie inside the file. A file
  // shorter than one header block is taken only when they do.
  if (result == 0 && (h.header_bytes >= INT32_MAX ||
                      static_cast<int64_t>(h.header_bytes) + 2 * static_cast<int64_t>(h.size1) * h.size2 >
                          talvo::read_stream_size())) {
    say("WARNING: The file is shorter than its header says: image not input");
    result = 5;
  }
  talvo::image_array<float>* pixels = nullptr;
  if (result == 0) {
    try {
      pixels = &talvo::image_scratch(data);
    } catch (const std::bad_alloc&) {
      say("WARNING: Not enough memory to input the file");
      result = 5;
    }
  }
  talvo::DIM_RECORD size;
  if (result == 0) {
    int32_t s = STATUS_GOOD;
    talvo::pixel_rows layout;
    layout.offset = h.header_bytes;
    layout.type = talvo::pixel_type::u16;
    layout.swap = h.big_endian != IO_BIG_ENDIAN(s);
    layout.width = h.size1;
    layout.rows = std::min(h.size2, data.dim.y);
    layout.columns = std::min(h.size1, data.dim.x);
    if (!talvo::read_pixel_rows(unit, layout, pixels->data(), static_cast<std::size_t>(data.dim.x))) {
      say("WARNING: The file is shorter than its header says: image not input");
      result = 5;
    }
    size = {layout.columns, layout.rows};
  }
  if (result != 0) return;

  talvo::image_result found;
  found.size = size;
  found.title = file_name;
  if (h.type_read) found.overload = 65535.0f;
  found.region_to_image = true;
  if (h.pixel_size_read) {
    found.x_pixel_size = h.pixel_size;
    found.y_pixel_size = h.pixel_size;
  }
  talvo::commit_image(found, data, experiment);
  talvo::warn_when_image_cut(gui, h.size1, h.size2, data.dim);
}
