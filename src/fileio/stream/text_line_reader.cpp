// Whole text lines from the read stream.
#include "fileio/stream/text_line_reader.h"

#include "fileio/stream/byte_stream.h"
#include "fileio/fileio_state.h"

namespace talvo {

namespace {

// The handle is given only while the stream is open under this same unit number; otherwise null,
// which read_text_line reports as the end.
std::FILE* open_read_stream(int32_t unit) {
  byte_stream_slot& s = fileio_state().read_stream;
  return s.open && unit == s.unit ? s.handle : nullptr;
}

}  // namespace

line_result read_text_line(int32_t unit, std::size_t max_chars, std::string& line, bool& cut) {
  line.clear();
  cut = false;
  std::FILE* file = open_read_stream(unit);
  if (file == nullptr) return line_result::end;
  const line_result result = read_bounded_line(file, line);
  // Only a complete line is cut: with max_chars 256, a line of 300 characters keeps its first 256.
  if (result == line_result::line && line.size() > max_chars) {
    line.resize(max_chars);
    cut = true;
  }
  return result;
}

}  // namespace talvo
