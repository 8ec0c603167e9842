/*
 * Decides whether a correction's output needs a mask, and finds the masked input elements whose
 * reach has to be marked in it. start_carried_mask has to run first: it either sets up a clear
 * output mask or leaves none in use, and carried_mask_row gives null for rows with nothing to
 * carry. A row it does return can be walked with next_masked and the reached elements marked with
 * mask_block.
 */
#include "distortion/carried_mask.h"

#include <algorithm>
#include <cstring>

namespace talvo {

namespace {

// The product is formed in 64 bits: 50000 by 50000 elements are 2.5e9, more than an int32_t holds.
int64_t elements_of(const IMAGE_RECORD& image) { return static_cast<int64_t>(image.dim.x) * image.dim.y; }

bool mask_in_use(const IMAGE_RECORD& image) {
  return image.mask_defined && static_cast<int64_t>(image.mask.size()) >= elements_of(image);
}

// True when one of mask[0 .. n) is masked; one pass without a branch, so
// that the compiler vectorises it.
bool any_masked(const uint8_t* mask, int64_t n) {
  uint8_t flags = 0;
  for (int64_t i = 0; i < n; ++i) flags |= mask[i];
  return (flags & 1u) != 0;
}

}  // namespace

void start_carried_mask(const IMAGE_RECORD& input, const REGION_RECORD& region, IMAGE_RECORD& output) {
  output.mask_defined = false;
  if (!mask_in_use(input)) return;
  const int32_t xs = std::max(region.x_start, 1);
  const int32_t xe = std::min(region.x_end, input.dim.x);
  bool masked = false;
  for (int32_t y = std::max(region.y_start, 1); y <= std::min(region.y_end, input.dim.y) && !masked && xs <= xe; ++y)
    masked = any_masked(input.mask.data() + input.index(xs, y), static_cast<int64_t>(xe) - xs + 1);
  if (!masked) return;
  output.mask.assign(static_cast<std::size_t>(elements_of(output)), 0);
  output.mask_defined = true;
}

const uint8_t* carried_mask_row(const IMAGE_RECORD& input, const IMAGE_RECORD& output, int32_t y, int32_t xs,
                                int32_t xe) {
  if (!mask_in_use(input) || !mask_in_use(output) || y < 1 || y > input.dim.y) return nullptr;
  xs = std::max(xs, 1);
  xe = std::min(xe, input.dim.x);
  const uint8_t* row = input.mask.data() + input.index(1, y);
  return xs <= xe && any_masked(row + (xs - 1), static_cast<int64_t>(xe) - xs + 1) ? row : nullptr;
}

int32_t next_masked(const uint8_t* mask_row, int32_t x, int32_t xe) {
  constexpr uint64_t kLowBits = 0x0101010101010101ull;
  // Eight elements are taken only when all lie within xe: from 1 to 20 the blocks are 1-8 and
  // 9-16, and 17-20 are tested singly below. A hit leaves x at the start of its block, so that the
  // same loop finds the exact column.
  for (; x + 7 <= xe; x += 8) {
    uint64_t eight = 0;
    std::memcpy(&eight, mask_row + (x - 1), sizeof eight);
    if ((eight & kLowBits) != 0) break;
  }
  for (; x <= xe; ++x)
    if ((mask_row[x - 1] & 1u) != 0) return x;
  return xe + 1;
}

void mask_block(IMAGE_RECORD& output, int32_t c0, int32_t c1, int32_t r0, int32_t r1) {
  for (int32_t q = r0; q <= r1; ++q)
    for (int32_t p = c0; p <= c1; ++p) output.mask[output.index(p, q)] |= 1u;
}

}  // namespace talvo
