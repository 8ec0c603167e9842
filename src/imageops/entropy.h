// Compression statistics of small signed integer images (pixel differences):
// the zeroth-order entropy, the mean and spread of the value histogram, and
// a Huffman code over the values -127 to 127 with one escape symbol.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "dialogue/records.h"

namespace talvo {

// Table position 0 is the escape symbol, position k (1 to 255) the value
// k - 128.
inline constexpr int kHuffmanSymbols = 256;

// The codes of the table built by 255 merges of the two smallest counts
// (ties to the earlier position), each at most 16 characters of "0" and "1".
std::array<std::string, kHuffmanSymbols> huffman_codes(const std::array<int64_t, kHuffmanSymbols>& counts,
                                                       int64_t total);

}  // namespace talvo

// Writes the statistics of the region of interest; no record is changed.
void TVO_ENTROPY(const talvo::IMAGE_RECORD& current, int32_t& status);
