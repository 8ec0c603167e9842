// Where element (x, y) of a two-dimensional array lies in its storage.
#pragma once

#include <cstddef>
#include <cstdint>

namespace talvo {

// Offset of element (x, y), both counted from 1, in an array stored row by
// row with row_length elements to a row (x varies fastest).
constexpr std::size_t element(int64_t row_length, int64_t x, int64_t y) {
  return static_cast<std::size_t>((y - 1) * row_length + (x - 1));
}

}  // namespace talvo
