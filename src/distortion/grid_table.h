// The measured holes of a calibration-grid image: X and Y positions and X
// and Y distortions per grid column and row, with -1.7e38 in the X position
// marking a hole that was not found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "dialogue/element_index.h"

namespace talvo {

// The X position of a hole that was not found; a hole counts as found
// exactly when its X position is above it.
inline constexpr float GRID_MISSING = -1.7e38f;

struct GRID_PEAK_TABLE {
  int32_t max_columns = 0;  // capacity of the four arrays, columns
  int32_t max_rows = 0;     // and rows
  std::vector<float> x;     // max_columns x max_rows, column index fastest
  std::vector<float> y;
  std::vector<float> x_distortion;
  std::vector<float> y_distortion;
  int32_t peaks_found = 0;
  int32_t columns = 21;  // lattice columns and rows spanned by the found holes
  int32_t rows = 21;

  // Zero-filled arrays of the given capacity; status 111002 when the storage
  // cannot be obtained (nothing is then held).
  void allocate(int32_t columns_capacity, int32_t rows_capacity, int32_t& status);
  void free();
  bool allocated() const { return !x.empty(); }

  // Element (column, row), both counted from 1.
  std::size_t at(int32_t column, int32_t row) const {
    return element(max_columns, column, row);
  }
  bool found(int32_t column, int32_t row) const { return x[at(column, row)] > GRID_MISSING; }
};

// The checks of a table before it is used: the capacity, then the columns
// and rows within it. On a failure the status is set with position and
// false returned.
bool grid_table_checks(const GRID_PEAK_TABLE& t, int32_t& status, const char* position);

}  // namespace talvo
