// Memory for the image records' element arrays. Blocks come from calloc,
// whose large blocks are fresh pages that the system hands over already
// zeroed, so a new array of zeros costs no pass over its memory: its pages
// stay untouched until they are first written. Elements value-initialised
// anywhere else (growth, resize within the capacity) are written with zero
// as usual.
#pragma once

#include <cstddef>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace talvo {

// A block of n elements of size bytes each, every byte zero; throws
// std::bad_alloc when it cannot be had.
void* allocate_zero_pages(std::size_t n, std::size_t size);
// Gives a block from allocate_zero_pages back.
void release_zero_pages(void* block) noexcept;

namespace zero_pages_detail {
// True only while zeroed_image_array constructs an array in a block fresh
// from allocate_zero_pages, whose elements are zero already, or while
// resize_unwritten adds elements that need no value.
inline thread_local bool fresh_block = false;
// Sets fresh_block for its lifetime.
struct fresh_scope {
  fresh_scope() { fresh_block = true; }
  ~fresh_scope() { fresh_block = false; }
  fresh_scope(const fresh_scope&) = delete;
  fresh_scope& operator=(const fresh_scope&) = delete;
};
}  // namespace zero_pages_detail

template <typename T>
struct zero_page_allocator {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>,
                "the elements are plain numbers, whose zero is all bytes zero");
  using value_type = T;

  zero_page_allocator() = default;
  template <typename U>
  zero_page_allocator(const zero_page_allocator<U>&) noexcept {}

  T* allocate(std::size_t n) { return static_cast<T*>(allocate_zero_pages(n, sizeof(T))); }
  void deallocate(T* p, std::size_t) noexcept { release_zero_pages(p); }

  // Value-initialisation writes zero unless the block is known to be zero.
  template <typename U>
  void construct(U* p) {
    if (!zero_pages_detail::fresh_block) ::new (static_cast<void*>(p)) U();
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }

  friend bool operator==(const zero_page_allocator&, const zero_page_allocator&) noexcept { return true; }
};

// An element array of an image record.
template <typename T>
using image_array = std::vector<T, zero_page_allocator<T>>;

// A new array of n zeros, made without writing them. Throws std::bad_alloc
// or std::length_error when it cannot be had.
template <typename T>
image_array<T> zeroed_image_array(std::size_t n) {
  const zero_pages_detail::fresh_scope scope;
  return image_array<T>(n);
}

// Gives the array n elements without writing the ones it gains: within its
// capacity they hold whatever its memory held, beyond it they are zero. For
// a buffer that is written whole before it is read.
template <typename T>
void resize_unwritten(image_array<T>& array, std::size_t n) {
  const zero_pages_detail::fresh_scope scope;
  array.resize(n);
}

}  // namespace talvo
