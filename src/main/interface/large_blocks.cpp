// Memory for the program's large arrays. A block of 1 MiB or more is mapped
// straight from the system and starts on a 2 MiB boundary; the huge pages it
// fills are marked as such, so the zero pages of a fresh image come in a few
// large faults instead of thousands of small ones, and the block goes back
// to the system when it is freed. Smaller blocks come from malloc as usual.
// Only the program (and the test of this file) links it; the sanitizer
// builds keep the standard allocator so that every block stays checked.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALVO_CHECKED_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TALVO_CHECKED_ALLOCATOR 1
#endif

#if !defined(TALVO_CHECKED_ALLOCATOR)

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kLargeBlock = std::size_t{1} << 20;
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::uintptr_t kMark = 0x7a1b0c4b9e35d2f1u;

// Kept just in front of a large block.
struct LargeBlockHeader {
  std::uintptr_t mark;  // kMark ^ the block's address
  void* mapping;
  std::size_t length;
};

void* allocate(std::size_t size) {
  if (size < kLargeBlock) {
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
  }
  if (size > SIZE_MAX - 2 * kHugePage) throw std::bad_alloc();
  const std::size_t length = size + 2 * kHugePage;
  void* mapping = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) throw std::bad_alloc();
  const auto base = reinterpret_cast<std::uintptr_t>(mapping);
  const std::uintptr_t start = (base + sizeof(LargeBlockHeader) + kHugePage - 1) & ~(kHugePage - 1);
  // Only the whole huge pages the block fills are advised: a tail short of
  // a huge page keeps small pages, so a block of 1 MiB (a page record's
  // block of points) takes 1 MiB when written, not a 2 MiB huge page.
  const std::size_t whole = size & ~(kHugePage - 1);
  if (whole > 0) madvise(reinterpret_cast<void*>(start), whole, MADV_HUGEPAGE);
  auto* header = reinterpret_cast<LargeBlockHeader*>(start) - 1;
  header->mark = kMark ^ start;
  header->mapping = mapping;
  header->length = length;
  return reinterpret_cast<void*>(start);
}

// A large block starts on a 2 MiB boundary with its mark in front. A block
// from malloc at such a boundary has malloc's own chunk header in front,
// which never carries the mark.
void release(void* p) noexcept {
  const auto start = reinterpret_cast<std::uintptr_t>(p);
  if (p != nullptr && (start & (kHugePage - 1)) == 0) {
    const auto* header = reinterpret_cast<const LargeBlockHeader*>(p) - 1;
    if (header->mark == (kMark ^ start)) {
      munmap(header->mapping, header->length);
      return;
    }
  }
  std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }

#endif
