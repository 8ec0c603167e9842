/*
 * Codes a region of 16-bit values as prediction differences and writes them as a Huffman bit
 * stream. The encoder checks its arguments, walks the region once to count the differences, builds
 * or accepts the code table, and refuses an unusable table before the first byte goes out. Then it
 * writes the header and table and walks the region again, emitting bits. Both passes share one
 * walker, so the differences counted are the ones coded. The write stream must be open before the
 * call.
 */
#include "fileio/native/huffman_coder.h"

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "dialogue/element_index.h"
#include "fileio/stream/bit_packer.h"
#include "fileio/stream/byte_stream.h"

namespace {

constexpr int32_t kBlockBytes = 1024;

// The coded region and how its differences are predicted.
struct region_walk {
  const uint16_t* values;
  int64_t stride;
  int32_t x_start, y_start, x_end, y_end;
  int32_t predictor;

  int32_t at(int32_t x, int32_t y) const {
    return values[talvo::element(stride, x, y)];
  }

  // The difference coded for element (x, y) of the array.
  int32_t difference(int32_t x, int32_t y) const {
    // The edges ignore the chosen predictor: the first element is coded as its own value, the rest
    // of the first row from the left. A first row 100, 103, 101 gives 100, 3, -2.
    const int32_t v = at(x, y);
    if (y == y_start) return x == x_start ? v : v - at(x - 1, y);
    const int32_t b = at(x, y - 1);
    if (x == x_start) {
      // Predictor 4 averages b with d, the element right of b; a region of
      // one column has no d and takes b alone.
      if (predictor == 4 && x < x_end) return v - (b + at(x + 1, y - 1)) / 2;
      return v - b;
    }
    // From here a is to the left, b above, c above left. All come earlier in the walk, so a
    // decoder has them already. Sums of four 16-bit values fit an int32_t.
    const int32_t a = at(x - 1, y);
    const int32_t c = at(x - 1, y - 1);
    switch (predictor) {
      case 1:
        return v - a;
      case 2:
        return v - (a + b) / 2;
      case 3:
        return v - (a + b + c) / 3;
      default:
        // The last column has no element above right, so predictor 4 falls back to three
        // neighbours. With a 10, b 12, c 11 the mean is 33 / 3 = 11, and a value of 13 codes as 2.
        if (x == x_end) return v - (a + b + c) / 3;
        return v - (a + b + c + at(x + 1, y - 1)) / 4;
    }
  }

  template <typename F>
  void each(F f) const {
    for (int32_t y = y_start; y <= y_end; ++y)
      for (int32_t x = x_start; x <= x_end; ++x) f(difference(x, y));
  }
};

// Builds the code from the symbols' counts (entry 0 the escape): pairs of
// the two smallest counts are merged until one remains, ties going to the
// symbol met first in table order; the codes are then given from the last
// pair back to the first.
void build_code(std::vector<int64_t> counts, std::vector<int32_t>& lengths, std::vector<int32_t>& codes) {
  // The counts come by value because merging overwrites them. Counts 1, 5, 2 make the pairs (0, 2)
  // and (2, 1), and then the codes 11, 0 and 10 for symbols 0, 1 and 2.
  const std::size_t n = counts.size();
  lengths.assign(n, 0);
  codes.assign(n, 0);
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  int64_t in_use = 0;
  std::size_t only = 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (counts[k] > 0) {
      ++in_use;
      only = k;
    }
  }
  if (in_use == 1) {
    // One symbol alone has no pair to start from: it gets the code 0.
    lengths[only] = 1;
    return;
  }
  constexpr int64_t kNone = std::numeric_limits<int64_t>::max();
  for (int64_t merge = 1; merge < in_use; ++merge) {
    std::size_t smallest = n, second = n;
    int64_t small_count = kNone, second_count = kNone;
    for (std::size_t k = 0; k < n; ++k) {
      const int64_t c = counts[k];
      if (c <= 0) continue;
      // Strict comparisons leave a tie with the earlier symbol. A new smallest pushes the former
      // one down to second place, otherwise that candidate would be lost.
      if (c < small_count) {
        second = smallest;
        second_count = small_count;
        smallest = k;
        small_count = c;
      } else if (c < second_count) {
        second = k;
        second_count = c;
      }
    }
    pairs.emplace_back(smallest, second);
    // From here on the second symbol's entry stands for the whole merged group, so a later pair
    // naming it means the group.
    counts[second] += counts[smallest];
    counts[smallest] = 0;  // merged: never taken again
  }
  if (pairs.empty()) return;
  const auto [root_small, root_second] = pairs.back();
  lengths[root_second] = 1;
  codes[root_second] = 0;
  lengths[root_small] = 1;
  codes[root_small] = 1;
  // The last pair is already coded, so the walk starts at the one before it. Going backwards, s2
  // holds the code of its whole group when its pair is reached, and the two halves extend it by
  // one bit.
  for (std::size_t p = pairs.size() - 1; p-- > 0;) {
    const auto [s1, s2] = pairs[p];
    const int32_t length = lengths[s2];
    const auto code = static_cast<uint32_t>(codes[s2]);
    // Codes beyond 32 bits are refused afterwards; their words no longer matter.
    lengths[s1] = length + 1;
    lengths[s2] = length + 1;
    codes[s1] = static_cast<int32_t>((code << 1) | 1u);
    codes[s2] = static_cast<int32_t>(code << 1);
  }
}

// Gives the stream call a copy, so the caller's const data cannot be altered. A short write counts
// as a failure, an empty one as success.
bool write_bytes(const void* data, int32_t count) {
  if (count <= 0) return true;
  std::vector<unsigned char> copy(static_cast<const unsigned char*>(data),
                                  static_cast<const unsigned char*>(data) + count);
  int32_t return_code = 0;
  int32_t written = 0;
  fio_filewritec(2, count, count, 0, copy.data(), return_code, written);
  return return_code == 0 && written == count;
}

}  // namespace

// In mode 0 the tables are replaced before their lengths are checked, so even a refused call
// changes them; a caller wanting its old code must pass copies.
void FIO_HUFFMAN_ENCODE(int32_t /*unit*/, int32_t mode, int32_t predictor, int32_t min_diff, int32_t max_diff,
                        int32_t x_dimension, int32_t y_dimension, int32_t x_start, int32_t y_start, int32_t x_end,
                        int32_t y_end, const uint16_t* values, std::vector<int32_t>& lengths,
                        std::vector<int32_t>& codes, int32_t& return_code) {
  if ((mode != 0 && mode != 1) || predictor < 1 || predictor > 4) {
    return_code = 1;
    return;
  }
  if (min_diff < -65534 || max_diff > 65535 || max_diff < min_diff) {
    return_code = 2;
    return;
  }
  // At most 510 apart means at most 512 symbols, the escape included.
  if (max_diff - min_diff > 510) {
    return_code = 3;
    return;
  }
  if (x_dimension < 1 || y_dimension < 1) {
    return_code = 4;
    return;
  }
  if (x_start < 1 || x_end < x_start || x_end > x_dimension) {
    return_code = 5;
    return;
  }
  if (y_start < 1 || y_end < y_start || y_end > y_dimension) {
    return_code = 6;
    return;
  }
  const int32_t symbols = max_diff - min_diff + 2;
  const region_walk walk{values, x_dimension, x_start, y_start, x_end, y_end, predictor};
  // For a range of -127 to 127, difference -127 is symbol 1, 0 is 128 and 127 is 255; 128 falls
  // outside and becomes symbol 0, the escape.
  auto symbol_of = [&](int32_t d) { return d < min_diff || d > max_diff ? 0 : d - min_diff + 1; };

  std::vector<int64_t> counts(static_cast<std::size_t>(symbols), 0);
  walk.each([&](int32_t d) { ++counts[static_cast<std::size_t>(symbol_of(d))]; });
  if (mode == 0) {
    build_code(counts, lengths, codes);
  } else if (lengths.size() < static_cast<std::size_t>(symbols) ||
             codes.size() < static_cast<std::size_t>(symbols)) {
    return_code = talvo::HUFFMAN_NO_CODE;
    return;
  }
  // A code word is held in 32 bits, so a longer code cannot be stored or written.
  for (int32_t k = 0; k < symbols; ++k) {
    if (lengths[static_cast<std::size_t>(k)] > 32) {
      return_code = 7;
      return;
    }
  }
  // A code reused in mode 1 may lack a symbol that this region needs. Finding that here keeps a
  // partial file from being written.
  for (int32_t k = 0; k < symbols; ++k) {
    if (counts[static_cast<std::size_t>(k)] > 0 && lengths[static_cast<std::size_t>(k)] < 1) {
      return_code = talvo::HUFFMAN_NO_CODE;
      return;
    }
  }

  bool good = true;
  const int32_t header[6] = {x_end - x_start + 1, y_end - y_start + 1, 16, predictor, min_diff, max_diff};
  good = write_bytes(header, sizeof header);
  std::vector<unsigned char> length_bytes(static_cast<std::size_t>(symbols));
  for (int32_t k = 0; k < symbols; ++k)
    length_bytes[static_cast<std::size_t>(k)] = static_cast<unsigned char>(lengths[static_cast<std::size_t>(k)]);
  // The write stands left of the && so that it is still made after an earlier failure, while the
  // failure is remembered.
  good = write_bytes(length_bytes.data(), symbols) && good;
  good = write_bytes(codes.data(), 4 * symbols) && good;

  talvo::bit_block block;
  block.bytes.reserve(kBlockBytes + 16);
  const auto escape_length = lengths[0];
  const auto escape_code = static_cast<uint32_t>(codes[0]);
  walk.each([&](int32_t d) {
    const int32_t s = symbol_of(d);
    if (s == 0) {
      FIO_PUT_BITS(escape_code, escape_length, block);
      // An escaped difference follows in 16 bits if it fits. The pattern 0x8000 is reserved to
      // announce a 32-bit value, which is why -32768 is left out of the short form: -200 takes 16
      // bits, 40000 the marker and 32 more.
      if (d >= -32767 && d <= 32767) {
        FIO_PUT_BITS16(static_cast<uint32_t>(d), block);
      } else {
        FIO_PUT_BITS16(0x8000u, block);
        FIO_PUT_BITS32(static_cast<uint32_t>(d), block);
      }
    } else {
      FIO_PUT_BITS(static_cast<uint32_t>(codes[static_cast<std::size_t>(s)]), lengths[static_cast<std::size_t>(s)],
                   block);
    }
    // One element adds at most 32 + 16 + 32 bits, or 10 bytes, so a single check per element keeps
    // the block within its reserve.
    if (block.bytes.size() >= static_cast<std::size_t>(kBlockBytes)) {
      good = write_bytes(block.bytes.data(), kBlockBytes) && good;
      block.bytes.erase(block.bytes.begin(), block.bytes.begin() + kBlockBytes);
    }
  });
  // The last bits may not fill a byte; they must be completed before the remainder is written.
  block.finish_byte();
  good = write_bytes(block.bytes.data(), static_cast<int32_t>(block.bytes.size())) && good;
  return_code = good ? 0 : talvo::HUFFMAN_WRITE_FAILED;
}
