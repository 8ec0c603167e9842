// The look-up table of the table re-binning: its build from the geometry,
// and its use to share the pixels of an image among the bins.
#pragma once

#include <cstdint>

#include "calibration/calibration_state.h"
#include "calibration/integration/integration_binning.h"
#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

namespace talvo {

// The range of a scan: its lower end and bin width in the scan unit.
struct lut_scan_range {
  float two_theta_min = 0.0f;
  float two_theta_step = 0.0f;
  float lower_end = 0.0f;
  float width = 0.0f;
  float azimuth_range = 0.0f;
  float azimuth_step = 0.0f;
};

// Builds the table for the region on up to `threads` threads (at least 1),
// its bins split into about `groups` groups (at least 1) for as many
// threads to apply it. False when memory for it was not available; the
// table is then left empty.
bool build_lut_table(INTEGRATION_LUT& lut, const EXPERIMENT_RECORD& experiment, const rebin_request& request,
                     const lut_scan_range& range, const REGION_RECORD& roi, int32_t threads, int32_t groups);

// Shares the pixels of the current record's region among the bins (data and
// weights, as the re-binning's output arrays) through a built table, its
// groups on up to `threads` threads. Every bin receives the same additions
// in the same order whatever the number of threads. False when memory for
// the work was not available.
bool apply_lut_table(const INTEGRATION_LUT& lut, const IMAGE_RECORD& current, bool polarise, float* data,
                     int64_t data_stride, float* weight, int64_t weight_stride, int32_t threads);

}  // namespace talvo
