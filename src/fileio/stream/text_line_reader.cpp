// Whole text lines from the read stream.
#include "fileio/stream/text_line_reader.h"

#include <cstdio>

#include "fileio/stream/byte_stream.h"
#include "fileio/fileio_state.h"

namespace talvo {

bool read_text_line(int32_t unit, std::size_t max_chars, std::string& line, bool& cut) {
  line.clear();
  cut = false;
  byte_stream_slot& s = fileio_state().read_stream;
  if (!s.open || s.handle == nullptr || unit != s.unit) return false;
  bool any = false;
  for (;;) {
    int c = std::getc(s.handle);
    if (c == EOF) break;
    any = true;
    if (c == '\n') break;
    if (c == '\r') {
      int next = std::getc(s.handle);
      if (next == '\n') break;
      if (next != EOF) std::ungetc(next, s.handle);
    }
    if (line.size() < max_chars) line.push_back(static_cast<char>(c));
    else cut = true;
  }
  return any;
}

}  // namespace talvo
