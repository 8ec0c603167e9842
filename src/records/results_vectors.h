// The results vectors: one-dimensional results (one value per file of a
// series, one fit parameter per row) kept for display, transfer to the data
// and output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/element_index.h"

namespace talvo {

// Vector j (from 1) holds its values from first_index[j-1] to
// last_index[j-1]; a last index of 0 means it holds nothing. The values of
// one vector are contiguous in `values`.
struct RESULTS_VECTORS_RECORD {
  int32_t max_values = 0;
  int32_t num_vectors = 0;
  int32_t num_in_use = 0;
  std::vector<int32_t> first_index;
  std::vector<int32_t> last_index;
  std::vector<float> values;  // max_values * num_vectors
  std::vector<std::string> titles;

  // Value i of vector j, both counted from 1.
  std::size_t index(int32_t i, int32_t j) const {
    return element(max_values, i, j);
  }
};

// Sizes the program arrays give the results vectors.
inline constexpr int32_t RESULTS_MAX_VALUES = 3000;
inline constexpr int32_t RESULTS_NUM_VECTORS = 100;

}  // namespace talvo
