// The "PROJECTION" command: a strip of the current image, laid along a line
// through the beam centre, becomes a centred one-dimensional scan of radial
// distance, 2-theta, q or d-spacing in the memory records.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

namespace talvo {
// The proposal of the bin form: the number of bins (the smallest even number
// above the pixels along the line from corner 1 to corner 2, at most
// max_bins) and the bin size in the scan's unit (metres for the radial
// scan).
struct PROJECTION_BINS {
  int32_t n = 0;
  float bin_size = 0.0f;
};
PROJECTION_BINS propose_projection_bins(int32_t scan_type, float maximum_d, const EXPERIMENT_RECORD& experiment,
                                        const float* corner_x, const float* corner_y, int32_t max_bins);

// Completes the memory records after the re-binning of n bins: size and
// region, summation over the region's width, title, labels, and the
// experiment record: the image's geometry (the bin size is in the axis).
void complete_projection(int32_t scan_type, bool summation, int32_t n, const float* corner_x,
                         const float* corner_y, const IMAGE_RECORD& data, const EXPERIMENT_RECORD& experiment,
                         IMAGE_RECORD& memory, EXPERIMENT_RECORD& memory_experiment, int32_t& status);
}  // namespace talvo

void TVO_GUI_PROJECTION(talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment, talvo::IMAGE_RECORD& memory,
                        talvo::EXPERIMENT_RECORD& memory_experiment, int32_t& status);
