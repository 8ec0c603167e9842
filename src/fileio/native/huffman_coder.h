// The Huffman coder of the compression test output: predicts each 16-bit
// value from its neighbours, builds a Huffman code of the differences (or
// reuses one), and writes a small header, the code table and the bit stream
// to the write stream of the byte-stream layer.
#pragma once

#include <cstdint>
#include <vector>

namespace talvo {

// Return codes beyond the argument checks: in mode 1 a difference whose
// symbol has no code (it could not be decoded), and a failed write.
inline constexpr int32_t HUFFMAN_NO_CODE = 8;
inline constexpr int32_t HUFFMAN_WRITE_FAILED = 9;

}  // namespace talvo

// unit is not used. mode 0 builds the code into lengths and codes (resized to
// max_diff - min_diff + 2 entries: the escape, then the differences min_diff
// to max_diff), mode 1 uses them as given. values holds x_dimension by
// y_dimension elements, x fastest; the region from (x_start, y_start) to
// (x_end, y_end), counted from 1, is coded. Return code: 0 done; 1 mode or
// predictor bad; 2 bad difference range; 3 range wider than 510; 4 a
// dimension below 1; 5 bad columns; 6 bad rows; 7 a code longer than 32
// bits; HUFFMAN_NO_CODE; HUFFMAN_WRITE_FAILED. Nothing is written for codes
// 1 to 8.
void FIO_HUFFMAN_ENCODE(int32_t unit, int32_t mode, int32_t predictor, int32_t min_diff, int32_t max_diff,
                        int32_t x_dimension, int32_t y_dimension, int32_t x_start, int32_t y_start, int32_t x_end,
                        int32_t y_end, const uint16_t* values, std::vector<int32_t>& lengths,
                        std::vector<int32_t>& codes, int32_t& return_code);
