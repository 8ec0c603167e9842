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
constexpr std::string_view kBinaryEnd = "--CIF-BINARY-FORMAT-SECTION----";

// A stretch of text between binary sections.
bool text_acceptable(std::string_view text) { return cbf_check_header(text).acceptable; }

constexpr std::string_view kOpening = "--CIF-BINARY-FORMAT-SECTION--";

// The size a binary section's header declares: the last "X-Binary-Size:"
// between the section's opening boundary and its start marker; -1 without.
int64_t declared_size(std::string_view header) {
  constexpr std::string_view kSize = "X-Binary-Size:";
  const std::size_t opening = header.rfind(kOpening);
  if (opening != std::string_view::npos) header = header.substr(opening);
  const std::size_t size = header.rfind(kSize);
  if (size == std::string_view::npos) return -1;
  int64_t n = 0;
  std::size_t i = size + kSize.size();
  while (i < header.size() && header[i] == ' ') ++i;
  if (i >= header.size() || header[i] < '0' || header[i] > '9') return -1;
  for (; i < header.size() && header[i] >= '0' && header[i] <= '9'; ++i) {
    n = n * 10 + (header[i] - '0');
    if (n > (int64_t{1} << 40)) return -1;
  }
  return n;
}

}  // namespace

bool cbf_text_acceptable(std::string_view file) {
  std::size_t at = 0;
  while (at < file.size()) {
    const std::size_t binary = file.find(kBinaryStart, at);
    if (!text_acceptable(file.substr(at, binary == std::string_view::npos ? std::string_view::npos : binary - at)))
      return false;
    if (binary == std::string_view::npos) return true;
    // A start marker with no opening boundary before it is not a section
    // this format writes: the library then takes the section's size from
    // the bytes after the marker and goes on lexing whatever follows as
    // text, NUL bytes and all, which it cannot do safely.
    if (file.substr(at, binary - at).find(kOpening) == std::string_view::npos) return false;
    // The library reads the declared number of bytes after the marker as
    // the section's data and takes what follows as text again; without a
    // declared size the section runs to its closing boundary.
    const std::size_t data = binary + kBinaryStart.size();
    const int64_t size = declared_size(file.substr(at, binary - at));
    if (size >= 0) {
      if (static_cast<uint64_t>(size) >= file.size() - data) return true;
      at = data + static_cast<std::size_t>(size);
      continue;
    }
    const std::size_t end = file.find(kBinaryEnd, data);
    if (end == std::string_view::npos) return true;
    at = end + kBinaryEnd.size();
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
