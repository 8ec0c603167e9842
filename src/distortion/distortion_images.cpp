/*
 * Turns distortion values into images that can be drawn or kept in the memory. Two commands copy
 * the table of measured hole distortions through one shared helper, either into a temporary image
 * that is drawn and freed or straight into the memory. The third evaluates a fitted spline
 * surface: it converts the valid region from data coordinates to pixels, cuts the region of
 * interest down to it and passes the overlap to the routine that runs and times the evaluation.
 * The X or Y answers stay in the run's shared state, one field per command.
 */
#include "distortion/distortion_images.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "distortion/distortion_state.h"
#include "graphics/system/images/image_display.h"
#include "maths/arrays/copy_move.h"
#include "maths/fitting/coordinates.h"
#include "maths/fitting/spline_surface.h"

using namespace talvo;

namespace {

const std::string kXorY = "Enter \"YES\" for X-distortion, \"NO\" for Y-distortion";

// Copies the grid's distortion into the image as a grid image: one element
// per hole, axis values at the element centres.
void grid_image(const GRID_PEAK_TABLE& t, bool x, IMAGE_RECORD& image, int32_t& status) {
  // The table is stored with rows of max_columns elements, so its limits describe the source
  // layout while the region picks out the columns x rows in use; the image keeps its own row
  // length.
  REGION_RECORD to{1, 1, t.columns, t.rows};
  MA_RCOPY(DIM_RECORD{t.max_columns, t.max_rows}, REGION_RECORD{1, 1, t.columns, t.rows},
           (x ? t.x_distortion : t.y_distortion).data(), image.dim, to, image.data.data(), status);
  if (status != STATUS_GOOD) return;
  image.size = DIM_RECORD{t.columns, t.rows};
  IO_IMAGE_ROIFULL(image, status);
  // Element c runs from c - 1 to c, so three columns get the axis values 0.5, 1.5 and 2.5.
  for (int32_t c = 1; c <= t.columns; ++c) image.XAXIS[c - 1] = static_cast<float>(c) - 0.5f;
  for (int32_t r = 1; r <= t.rows; ++r) image.YAXIS[r - 1] = static_cast<float>(r) - 0.5f;
  image.title = x ? "2-D X-Distortion" : "2-D Y-Distortion";
  image.z_axis_label = x ? "X-Distortion in pixels (Ideal - Measured)" : "Y-Distortion in pixels (Ideal - Measured)";
}

}  // namespace

void TVO_DISPLAY2DDISTORTION(const GRID_PEAK_TABLE& t, int32_t& status) {
  constexpr const char* kPosition = "Subroutine TVO_DISPLAY2DDISTORTION V0.4";
  if (status_bad_on_entry(status, kPosition)) return;
  if (t.max_columns < 1) return status_fail(status, TVO_BASE + 1, kPosition);
  if (t.max_rows < 1) return status_fail(status, TVO_BASE + 2, kPosition);
  // Bound by reference, so that the reply stays in the run's state for the next use of the
  // command.
  bool& x = distortion_state().answers.display_x;
  IO_INPL(false, false, false, true, "DISPLAY X-DISTORTION", 1, {kXorY}, 1, {"Value must be within given range"}, x,
          status);
  if (status != STATUS_GOOD) return;
  IMAGE_RECORD image;
  IO_IMAGE_ALLOCATE(t.max_columns, t.max_rows, false, image, status);
  if (status != STATUS_GOOD) return;
  // No early return follows from here on, so IO_IMAGE_FREE is reached even when the copy or the
  // drawing fails.
  grid_image(t, x, image, status);
  image.x_axis_label = "Horizontal Peaks";
  image.y_axis_label = "Vertical Peaks";
  image.defined = true;
  GS_2DIMAGE(image, status);
  IO_IMAGE_FREE(image, status);
}

void TVO_DIST2MEM(const GRID_PEAK_TABLE& t, IMAGE_RECORD& memory, int32_t& status) {
  constexpr const char* kPosition = "Subroutine TVO_DIST2MEM V0.2";
  if (status_bad_on_entry(status, kPosition)) return;
  if (t.max_columns < 1) return status_fail(status, TVO_BASE + 1, kPosition);
  if (t.max_rows < 1) return status_fail(status, TVO_BASE + 2, kPosition);
  bool& x = distortion_state().answers.transfer_x;
  IO_INPL(false, false, false, true, "STORE X-DISTORTION IN MEMORY", 1, {kXorY}, 1, {"Enter \"YES\" or \"NO\""}, x,
          status);
  if (status != STATUS_GOOD) return;
  // A refused copy leaves the memory as it was.
  grid_image(t, x, memory, status);
  if (status != STATUS_GOOD) return;
  memory.x_axis_label = "Horizontal Grid Holes";
  memory.y_axis_label = "Vertical Grid Holes";
  memory.defined = true;
}

void TVO_CAL_DISTORTION(const DISTORTION_SPLINE& spline, const IMAGE_RECORD& current, IMAGE_RECORD& memory,
                        int32_t& status) {
  constexpr const char* kPosition = "Subroutine TVO_CAL_DISTORTION V0.4";
  if (status_bad_on_entry(status, kPosition)) return;
  int32_t check = STATUS_GOOD;
  // The cross-check writes to a local code, so that its result can be offset by TVO_BASE before
  // the caller sees it.
  IO_IMAGE_CROSSCHECK(current, memory, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kPosition);
  bool& x = distortion_state().answers.fitted_x;
  IO_INPL(false, false, false, true, "CALCULATE X-DISTORTION", 1, {kXorY}, 1, {"Value must be within given range"}, x,
          status);
  if (status != STATUS_GOOD) return;
  const REGION_RECORD& roi = current.roi;
  const RECTANGLE_RECORD& v = spline.valid;
  float px = 0.0f;
  REGION_RECORD limit;
  // The valid limits become pixel numbers. The lower one takes the pixel that holds it and the
  // upper one the last pixel that ends at or below it: positions 10.3 and 20.7 give pixels 11 to
  // 20.
  MA_DC2PIXC(current.dim.x, roi.x_end, current.XAXIS.data(), v.x_min, px, status);
  limit.x_start = static_cast<int32_t>(px) + 1;
  MA_DC2PIXC(current.dim.x, roi.x_end, current.XAXIS.data(), v.x_max, px, status);
  limit.x_end = static_cast<int32_t>(px);
  MA_DC2PIXC(current.dim.y, roi.y_end, current.YAXIS.data(), v.y_min, px, status);
  limit.y_start = static_cast<int32_t>(px) + 1;
  MA_DC2PIXC(current.dim.y, roi.y_end, current.YAXIS.data(), v.y_max, px, status);
  limit.y_end = static_cast<int32_t>(px);
  if (status != STATUS_GOOD) return;
  if (roi.x_start < limit.x_start || roi.x_end > limit.x_end || roi.y_start < limit.y_start ||
      roi.y_end > limit.y_end) {
    IO_WRITE("WARNING: Region of Interest (ROI) extends outside valid region of", status);
    IO_WRITE("spline. Pixels outside the valid region will be ignored.", status);
    IO_WRITE("INFO: The valid region of the spline correction function is:", status);
    IO_WRITE("      (" + format_f(v.x_min, 8, 2) + ", " + format_f(v.y_min, 8, 2) + ") to (" + format_f(v.x_max, 8, 2) +
                 ", " + format_f(v.y_max, 8, 2) + ")",
             status);
  }
  // Ranges that do not meet give a start above the end: a region of interest over pixels 1 to 100
  // with limits of 120 to 200 gives 120 to 100. The test below then skips the evaluation without
  // an error, as the user has already been warned.
  const REGION_RECORD overlap{std::max(roi.x_start, limit.x_start), std::max(roi.y_start, limit.y_start),
                              std::min(roi.x_end, limit.x_end), std::min(roi.y_end, limit.y_end)};
  memory.roi = roi;
  if (overlap.x_start <= overlap.x_end && overlap.y_start <= overlap.y_end)
    TVO_CAL2_DISTORTION(overlap, x ? spline.x_distortion : spline.y_distortion, spline.max_x_knots,
                        spline.max_y_knots, current, memory, status);
  memory.title = x ? "X-Distortion Spline Function" : "Y-Distortion Spline Function";
}

void TVO_CAL2_DISTORTION(const REGION_RECORD& region, const SPLINE_SURFACE_VALUES& s, int32_t max_x_knots,
                         int32_t max_y_knots, const IMAGE_RECORD& current, IMAGE_RECORD& memory, int32_t& status) {
  constexpr const char* kPosition = "Subroutine TVO_CAL2_DISTORTION V0.8";
  if (status_bad_on_entry(status, kPosition)) return;
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(current, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kPosition);
  std::vector<float> x_work, y_work;
  std::vector<int32_t> x_intervals, y_intervals;
  try {
    // The work arrays are sized by the region's upper ends, not its width, to match the lengths
    // passed to MA_CAL_2DNCUBSPLINE: a region from pixel 901 to 1000 takes 4000 values in x_work.
    // Change both together.
    x_work.resize(4 * static_cast<std::size_t>(region.x_end));
    y_work.resize(4 * static_cast<std::size_t>(region.y_end));
    x_intervals.resize(static_cast<std::size_t>(region.x_end));
    y_intervals.resize(static_cast<std::size_t>(region.y_end));
  } catch (const std::bad_alloc&) {
    return status_fail(status, 111002, kPosition);
  }
  float started = 0.0f, clock = 0.0f;
  IO_TIMES(started, clock, status);
  // The counts s.nx and s.ny say how many knots are in use, while the limits give the room in the
  // arrays. The axes come from the current data but the dimensions from the memory, so the two
  // images must agree in layout; TVO_CAL_DISTORTION cross-checks them first, and this routine
  // checks the current data alone.
  MA_CAL_2DNCUBSPLINE(0, max_x_knots, s.nx, s.x_knots.data(), max_y_knots, s.ny, s.y_knots.data(),
                      static_cast<int32_t>(s.coefficients.size()), s.coefficients.data(), memory.dim.x,
                      current.XAXIS.data(), memory.dim.y, current.YAXIS.data(), region, 4 * region.x_end,
                      4 * region.y_end, memory.data.data(), x_work.data(), y_work.data(), x_intervals.data(),
                      y_intervals.data(), status);
  if (status != STATUS_GOOD) return;
  float ended = 0.0f;
  IO_TIMES(ended, clock, status);
  IO_WRITE("INFO: Time for calculation = " + format_f(ended - started, 12, 2) + " seconds", status);
}
