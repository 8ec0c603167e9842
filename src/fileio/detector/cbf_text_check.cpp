#include "fileio/detector/cbf_text_check.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace talvo {

namespace {

constexpr std::string_view kBinaryStart = "\x0c\x1a\x04\xd5";
constexpr std::string_view kBinaryEnd = "--CIF-BINARY-FORMAT-SECTION----";

}  // namespace

bool cbf_text_free_of_nul(std::FILE* stream) {
  std::vector<char> bytes;
  char block[1 << 16];
  std::size_t got = 0;
  std::rewind(stream);
  while ((got = std::fread(block, 1, sizeof block, stream)) > 0) bytes.insert(bytes.end(), block, block + got);
  std::rewind(stream);
  const std::string_view file(bytes.data(), bytes.size());
  std::size_t at = 0;
  while (at < file.size()) {
    const std::size_t nul = file.find('\0', at);
    if (nul == std::string_view::npos) return true;
    const std::size_t binary = file.find(kBinaryStart, at);
    if (binary == std::string_view::npos || binary > nul) return false;
    // The NUL lies at or after a binary section's start: go on after the
    // section's closing boundary.
    const std::size_t end = file.find(kBinaryEnd, binary + kBinaryStart.size());
    if (end == std::string_view::npos) return true;
    at = end + kBinaryEnd.size();
  }
  return true;
}

}  // namespace talvo
