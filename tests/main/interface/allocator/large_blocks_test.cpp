// The program's own allocator of large blocks, built as the program builds
// it (without the sanitizers, which keep the standard allocator): a block
// of 1 MiB written whole takes 1 MiB of memory, not a 2 MiB huge page, while
// a block of whole huge pages is still advised for them. Blocks of 1 MiB are
// what the window's page record keeps its points in, some hundreds of them
// for a plot of many lines.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// The huge-page memory (kB) of the mapping that holds address, from the
// process's own map; -1 where the map does not say.
long huge_kb_at(const void* address) {
  std::ifstream smaps("/proc/self/smaps");
  const auto at = reinterpret_cast<unsigned long>(address);
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    unsigned long low = 0;
    unsigned long high = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx ", &low, &high) == 2 && line.find(':') > line.find('-')) {
      inside = low <= at && at < high;
      continue;
    }
    long kb = 0;
    if (inside && std::sscanf(line.c_str(), "AnonHugePages: %ld kB", &kb) == 1) return kb;
  }
  return -1;
}

bool huge_pages_on_advice() {
  std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string text;
  std::getline(mode, text);
  return text.find("[madvise]") != std::string::npos || text.find("[always]") != std::string::npos;
}

int failures = 0;

void expect(bool good, const std::string& what) {
  if (!good) {
    std::printf("FAILED: %s\n", what.c_str());
    ++failures;
  }
}

}  // namespace

int main() {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  // A block of 1 MiB, and one of 1 MiB and a half: their tails short of a
  // huge page stay in small pages.
  for (const std::size_t size : {kMiB, kMiB + kMiB / 2}) {
    const std::unique_ptr<char[]> block(new char[size]);
    std::memset(block.get(), 1, size);
    const long huge = huge_kb_at(block.get());
    std::ostringstream what;
    what << "a block of " << size << " bytes written whole takes " << huge << " kB of huge pages";
    expect(huge == 0 || huge == -1, what.str());
  }
  // A block of whole huge pages gets them where the system gives them on
  // advice (it may not have a free one: then the block still works).
  if (huge_pages_on_advice()) {
    const std::size_t size = 8 * kMiB;
    const std::unique_ptr<char[]> block(new char[size]);
    std::memset(block.get(), 1, size);
    std::printf("a block of 8 MiB written whole takes %ld kB of huge pages\n", huge_kb_at(block.get()));
  }
  return failures == 0 ? 0 : 1;
}
