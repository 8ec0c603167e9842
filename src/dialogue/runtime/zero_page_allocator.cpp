#include "dialogue/runtime/zero_page_allocator.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace talvo {

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

// The whole 2 MiB pages inside a large block are marked for huge pages, as
// the program's other large blocks are, so that writing a fresh image first
// costs a few large faults instead of thousands of small ones. Only a hint:
// the block's contents do not change.
void prefer_huge_pages(void* block, std::size_t bytes) {
  const auto begin = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (begin + bytes) & ~(kHugePage - 1);
  if (first < last) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace

void* allocate_zero_pages(std::size_t n, std::size_t size) {
  if (size != 0 && n > std::numeric_limits<std::size_t>::max() / size) throw std::bad_alloc();
  const std::size_t bytes = n * size;
  void* block = std::calloc(bytes == 0 ? 1 : bytes, 1);
  if (block == nullptr) throw std::bad_alloc();
  prefer_huge_pages(block, bytes);
  return block;
}

void release_zero_pages(void* block) noexcept { std::free(block); }

}  // namespace talvo
