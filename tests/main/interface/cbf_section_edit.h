// CBF files damaged in their binary section for the end-to-end runs: the
// section made shorter than the data that its header's codec needs.
#pragma once

#include <cstddef>
#include <string>

namespace talvo::test {

// The file with its first binary section's last byte gone, the size that
// the section's header gives one less, and the section's digest gone.
inline std::string without_last_byte(const std::string& file) {
  const std::size_t start = file.find(std::string("\x0c\x1a\x04\xd5", 4)) + 4;
  const std::size_t size_at = file.find("X-Binary-Size: ") + 15;
  const std::size_t size = std::stoul(file.substr(size_at));
  std::string shorter = file.substr(0, start + size - 1) + file.substr(start + size);
  shorter.replace(size_at, std::to_string(size).size(), std::to_string(size - 1));
  const std::size_t digest = shorter.find("Content-MD5: ");
  if (digest != std::string::npos) shorter.erase(digest, shorter.find('\n', digest) + 1 - digest);
  return shorter;
}

}  // namespace talvo::test
