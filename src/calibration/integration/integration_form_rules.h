// What the integration form proposes and what it derives from the answers:
// the outer radial limit of a region, the number of bins, the bin width and
// the end of the scan range. Computation only; the form is elsewhere.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

namespace talvo {

// The largest distance in metres from the beam centre to a corner point of
// the region (x_start or x_end, y_start or y_end, in pixel coordinates).
float integration_outer_limit(const REGION_RECORD& roi, const EXPERIMENT_RECORD& experiment);

// NINT(outer limit / smaller pixel size), kept within 1 ... maximum.
int32_t integration_proposed_bins(float outer_limit, const EXPERIMENT_RECORD& experiment, int32_t maximum);

// From the answers: the outer limit tan(maximum 2-theta) x distance, the bin
// width in the scan unit and, for q and d-spacing scans, the end of the
// range. A 2-theta bin is a whole number of thousandths of a degree, and the
// maximum 2-theta becomes bins x width.
struct integration_range {
  float outer_limit = 0.0f;
  float bin_width = 0.0f;
};
integration_range integration_scan_range(int32_t scan_type, float inner_limit, float& maximum_2theta, int32_t bins,
                                         float maximum_d, const EXPERIMENT_RECORD& experiment, float& range_end);

}  // namespace talvo
