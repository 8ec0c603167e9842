// The composite image of a file series: every member of the series, its
// region of interest re-binned by whole blocks, fills one cell of a grid in
// the current data, row by row from the top left.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "records/input_options.h"
#include "series/fileseries/file_series.h"

namespace talvo {

// The layout offered for n members: about twice as many rows as cells per
// row, and re-binning factors that keep it within eight times the size of
// one image.
struct composite_layout {
  int32_t across = 1;
  int32_t down = 1;
  int32_t x_rebin = 1;
  int32_t y_rebin = 1;
};
composite_layout composite_default_layout(int32_t n);

// The rows needed for n members with per_row cells per row.
int32_t composite_rows(int32_t n, int32_t per_row);

// The background subtracted from every member: an array reaching the end of
// the region of interest, so that the region lies in it at the same
// coordinates as in the images.
struct composite_background {
  DIM_RECORD dim{1, 1};
  std::vector<float> values = std::vector<float>(1, 0.0f);
};

// The mask of the first member over the region of interest, re-binned,
// from element (1, 1) on; a 1 by 1 array when no mask is in use.
struct composite_mask {
  bool in_use = false;
  DIM_RECORD dim{1, 1};
  REGION_RECORD region{1, 1, 1, 1};
  std::vector<uint8_t> flags = std::vector<uint8_t>(1, 0);
};

// False, after a warning box, when the region of interest is narrower or
// lower than one re-binning block: the cells would have no pixels.
bool composite_cells_usable(const REGION_RECORD& roi, int32_t x_rebin, int32_t y_rebin, int32_t& status);

}  // namespace talvo

// The "COMPOSITE" command of the file series menu. The experiment records
// and the memory are passed through and not used.
void TVO_COMPOSITE(const talvo::INPUT_OPTIONS_BLOCK& options, talvo::IMAGE_RECORD& data,
                   talvo::EXPERIMENT_RECORD& current_experiment, talvo::IMAGE_RECORD& memory,
                   talvo::EXPERIMENT_RECORD& memory_experiment, int32_t& status);

// The control form of the composite for n members. cancelled is -1 when the
// user left with "CANCEL" (the arguments are then unchanged), 0 otherwise.
// rows comes in as the rows of the default layout, which widens the range
// of the vertical re-binning factor, and goes out as the rows needed.
void TVO_INP_COMPOSITE(int32_t n, int32_t& cancelled, bool& subtract, bool& roi, int32_t& per_row, int32_t& rows,
                       int32_t& x_rebin, int32_t& y_rebin, int32_t& status);

// Builds the composite in data from the members of the series: the first
// member is work as it stands, the others are read into work. built is true
// when the composite replaced the data.
void TVO_CAL_COMPOSITE(const talvo::INPUT_OPTIONS_BLOCK& options, const talvo::TVO_FILE_SERIES& series,
                       bool subtract, const talvo::REGION_RECORD& roi, int32_t per_row, int32_t rows, int32_t x_rebin,
                       int32_t y_rebin, talvo::IMAGE_RECORD& work, const talvo::composite_background& background,
                       talvo::EXPERIMENT_RECORD& experiment, const talvo::composite_mask& mask,
                       talvo::IMAGE_RECORD& data, bool& built, int32_t& status);
