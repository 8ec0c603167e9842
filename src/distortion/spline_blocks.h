// The distortion of the pixel edges of an image region, evaluated from the
// spline one block of rows at a time: the column edges once, and for each
// block of |n| edge rows both surfaces at every edge crossing. Consecutive
// blocks share one edge row, so a block serves |n| - 1 pixel rows.
#pragma once

#include <cstdint>
#include <vector>

#include "dialogue/element_index.h"
#include "dialogue/records.h"
#include "distortion/distortion_types.h"

namespace talvo {

// The work arrays of the driver that the workers fill: the X and the Y
// block (block_columns x block_rows, the column index fastest) and the edge
// vectors.
struct spline_block_arrays {
  int32_t block_columns = 0;  // columns of the region of interest + 1
  int32_t block_rows = 0;     // |n|
  float* column_edges = nullptr;
  float* row_edges = nullptr;
  float* x_block = nullptr;
  float* y_block = nullptr;
};

class spline_row_blocks {
 public:
  // Computes the half pixel sizes from the input's region of interest (half
  // a data unit when it is one column or row wide), allocates the spline
  // evaluator's work space (status 111002 when that fails) and fills the
  // column edges of columns xs to xe.
  spline_row_blocks(const IMAGE_RECORD& input, int32_t xs, int32_t xe, const SPLINE_SURFACE_VALUES& x_distortion,
                    const SPLINE_SURFACE_VALUES& y_distortion, const spline_block_arrays& arrays, int32_t& status);

  // Evaluates the block starting at pixel row s (last pixel row ye): its
  // edge rows, then both surfaces at every edge; gives the number of edge
  // rows m. The block then serves pixel rows s to s + m - 2.
  int32_t evaluate(int32_t s, int32_t ye, int32_t& status);

  float hx() const { return hx_; }
  float hy() const { return hy_; }
  // X (Y) distortion at column edge k and row edge j, both from 1.
  float& dx(int32_t k, int32_t j) { return arrays_.x_block[at(k, j)]; }
  float& dy(int32_t k, int32_t j) { return arrays_.y_block[at(k, j)]; }
  float column_edge(int32_t k) const { return arrays_.column_edges[k - 1]; }
  float row_edge(int32_t j) const { return arrays_.row_edges[j - 1]; }

 private:
  std::size_t at(int32_t k, int32_t j) const {
    return element(arrays_.block_columns, k, j);
  }
  void evaluate_surface(const SPLINE_SURFACE_VALUES& surface, int32_t m, float* block, int32_t& status);

  const IMAGE_RECORD& input_;
  int32_t nc_;
  const SPLINE_SURFACE_VALUES& x_distortion_;
  const SPLINE_SURFACE_VALUES& y_distortion_;
  spline_block_arrays arrays_;
  float hx_ = 0.5f;
  float hy_ = 0.5f;
  std::vector<float> x_work_;
  std::vector<float> y_work_;
  std::vector<int32_t> x_intervals_;
  std::vector<int32_t> y_intervals_;
};

// The mean half width of the pixels between two axis values (half a data
// unit for a single pixel).
float half_pixel_size(const std::vector<float>& axis, int32_t first, int32_t last);

}  // namespace talvo
