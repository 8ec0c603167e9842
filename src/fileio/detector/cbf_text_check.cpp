#include "fileio/detector/cbf_text_check.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "fileio/detector/cbf_header_check.h"
#include "fileio/stream/pixel_conversion.h"

namespace talvo {

bool cbf_text_acceptable(std::string_view file) { return cbf_read_text(file).acceptable; }

namespace {

// The file's bytes in the readers' work buffer; false when it is too large
// to be held in memory.
bool hold_file(std::FILE* stream, std::string_view& file) {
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
  return true;
}

}  // namespace

bool cbf_text_acceptable(std::FILE* stream) {
  std::string_view file;
  return hold_file(stream, file) && cbf_read_text(file).acceptable;
}

bool cbf_text_acceptable(std::FILE* stream, std::string_view& file, std::vector<cbf_section>& sections) {
  if (!hold_file(stream, file)) return false;
  cbf_text_reading reading = cbf_read_text(file);
  sections = std::move(reading.sections);
  return reading.acceptable;
}

}  // namespace talvo
