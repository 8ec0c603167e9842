// The two re-binning methods of the spline correction. Each adds the
// re-binned intensities of the corrected region (columns xs to xe, rows ys
// to ye of the input) into the output data, which the caller has cleared,
// and changes nothing else of the output record but the mask that the
// caller has started for it (carried_mask.h). An over-loaded input pixel
// adds its whole value to each output pixel that takes a share of it, and
// to no other; what lands outside the output is dropped.
// The block arrays are the caller's; the workers evaluate the spline into
// them.
#pragma once

#include <cstdint>

#include "dialogue/records.h"
#include "distortion/distortion_types.h"
#include "distortion/spline_blocks.h"

// Rectangle method: the centres of the four edges of each pixel are moved
// and the axis-aligned rectangle through them is shared out along X and Y.
// A masked input pixel masks the output pixels that take a share of it.
void TVO_CORR5_SPATIAL(int32_t xs, int32_t ys, int32_t xe, int32_t ye, const talvo::SPLINE_SURFACE_VALUES& x_distortion,
                       const talvo::SPLINE_SURFACE_VALUES& y_distortion, const talvo::spline_block_arrays& arrays,
                       const talvo::IMAGE_RECORD& input, talvo::IMAGE_RECORD& output, int32_t& status);

// Triangle method: the four corners of each pixel are moved and the two
// triangles of the quadrilateral are shared out by exact overlap.
// A masked input pixel masks the output pixels that take a share of it.
void TVO_CORR6_SPATIAL(int32_t xs, int32_t ys, int32_t xe, int32_t ye, const talvo::SPLINE_SURFACE_VALUES& x_distortion,
                       const talvo::SPLINE_SURFACE_VALUES& y_distortion, const talvo::spline_block_arrays& arrays,
                       const talvo::IMAGE_RECORD& input, talvo::IMAGE_RECORD& output, int32_t& status);

namespace talvo {

// The overload threshold of a record: its over-loaded value, or no
// threshold at all for a record without one (a negative value).
float overload_threshold(const IMAGE_RECORD& record);

// Area of a triangle, with the special forms for two corners that share an
// X or a Y coordinate to a relative 1.0E-5.
float rebin_triangle_area(float x1, float y1, float x2, float y2, float x3, float y3);

// "INFO: Number of rows re-binned = ..." after every `every` rows.
void report_rows_rebinned(int32_t done, int32_t total, int32_t every, int32_t& status);
// The two timing lines of a correction, from clocks read before.
void report_correction_times(float start_time, float start_cpu, int32_t& status);

}  // namespace talvo
