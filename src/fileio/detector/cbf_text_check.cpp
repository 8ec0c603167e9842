#include "fileio/detector/cbf_text_check.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "fileio/detector/cbf_header_check.h"
#include "fileio/stream/pixel_conversion.h"

namespace talvo {

namespace {

constexpr std::string_view kBinaryStart = "\x0c\x1a\x04\xd5";
constexpr std::string_view kOpening = "--CIF-BINARY-FORMAT-SECTION--";
constexpr std::string_view kSize = "X-Binary-Size:";

// A stretch of text between binary sections.
bool text_acceptable(std::string_view text) { return cbf_check_header(text).acceptable; }

// The number at the start of a header value, after blanks; -1 without one.
int64_t header_number(std::string_view value) {
  std::size_t i = 0;
  while (i < value.size() && value[i] == ' ') ++i;
  if (i >= value.size() || value[i] < '0' || value[i] > '9') return -1;
  int64_t n = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    n = n * 10 + (value[i] - '0');
    if (n > (int64_t{1} << 40)) return -1;
  }
  return n;
}

// The size that the MIME header before a start marker declares, as the
// library writes it: a text field whose first line is the opening boundary,
// the last line in it that begins "X-Binary-Size:", and the marker at the
// start of a line; -1 when the header is not so.
int64_t declared_size(std::string_view header) {
  if (header.empty() || (header.back() != '\n' && header.back() != '\r')) return -1;
  bool opened = false;
  int64_t size = -1;
  std::string_view previous;
  for (std::size_t at = 0; at < header.size();) {
    const std::string_view line = cbf_next_line(header, at);
    if (line == kOpening) {
      opened = previous == ";";
      size = -1;
    } else if (!line.empty() && line.front() == ';') {
      opened = false;
    } else if (opened && line.starts_with(kSize)) {
      size = header_number(line.substr(kSize.size()));
    }
    previous = line;
  }
  return opened ? size : -1;
}

}  // namespace

bool cbf_text_acceptable(std::string_view file) {
  std::size_t at = 0;
  while (at < file.size()) {
    const std::size_t binary = file.find(kBinaryStart, at);
    if (!text_acceptable(file.substr(at, binary == std::string_view::npos ? std::string_view::npos : binary - at)))
      return false;
    if (binary == std::string_view::npos) return true;
    // The library reads the declared number of bytes after the marker as
    // the section's data and takes what follows as text again. A marker
    // without a MIME header that declares its size is not a section this
    // format writes: the library then takes the size from the bytes after
    // the marker, reads a digest it never set and lexes whatever follows as
    // text, NUL bytes and all, which it cannot do safely.
    const int64_t size = declared_size(file.substr(at, binary - at));
    if (size < 0) return false;
    const std::size_t data = binary + kBinaryStart.size();
    if (static_cast<uint64_t>(size) >= file.size() - data) return true;
    at = data + static_cast<std::size_t>(size);
  }
  return true;
}

bool cbf_text_acceptable(std::FILE* stream) {
  std::string_view file;
  return cbf_text_acceptable(stream, file);
}

bool cbf_text_acceptable(std::FILE* stream, std::string_view& file) {
  // The whole file goes into the readers' work buffer, kept for the run, in
  // as few reads as its size allows.
  struct stat info {};
  const int64_t size = fstat(fileno(stream), &info) == 0 ? static_cast<int64_t>(info.st_size) : 0;
  std::size_t held = 0;
  std::vector<uint8_t>* buffer = nullptr;
  try {
    buffer = &file_read_block(static_cast<std::size_t>(std::max<int64_t>(size, 0)) + 1);
    std::rewind(stream);
    for (;;) {
      if (held == buffer->size()) buffer->resize(2 * buffer->size());
      const std::size_t got = std::fread(buffer->data() + held, 1, buffer->size() - held, stream);
      if (got == 0) break;
      held += got;
    }
  } catch (const std::bad_alloc&) {
    // A file larger than the memory to check it is not given to the
    // library either.
    std::rewind(stream);
    return false;
  }
  std::rewind(stream);
  file = std::string_view(reinterpret_cast<const char*>(buffer->data()), held);
  return cbf_text_acceptable(file);
}

}  // namespace talvo
