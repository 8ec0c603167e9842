#include <cstdint>
#include <string>
#include <string_view>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "graphics/system/session/macro_graphics.h"
#include "records/axis_values.h"
#include "maths/arrays/arithmetic.h"
#include "maths/arrays/copy_move.h"
#include "maths/arrays/rebin.h"
#include "series/fileseries/composite.h"
#include "series/fileseries/series_run.h"

using namespace talvo;

namespace {

constexpr std::string_view kCompositeBuildPosition = "Subroutine TVO_CAL_COMPOSITE V0.3";

// One member into its cell: the background taken off the region of
// interest, the region re-binned to block means from (x, y) on, and the
// re-binned mask moved to the same place.
void place_member(bool subtract, const REGION_RECORD& roi, int32_t x_rebin, int32_t y_rebin, int32_t x, int32_t y,
                  IMAGE_RECORD& work, const composite_background& background, const composite_mask& mask,
                  IMAGE_RECORD& data, int32_t& status) {
  if (subtract)
    MA_RSUBTRACT(background.dim, roi, background.values.data(), work.dim, work.data.data(), status);
  REGION_RECORD cell{x, y, x, y};
  MA_RREBIN(work.dim, roi, work.data.data(), x_rebin, y_rebin, true, data.dim, cell, data.data.data(), status);
  if (!mask.in_use) return;
  REGION_RECORD mask_cell{x, y, x, y};
  MA_L1MOVE(mask.dim, mask.region, mask.flags.data(), data.dim, mask_cell, data.mask.data(), status);
}

}  // namespace

namespace talvo {

bool composite_cells_usable(const REGION_RECORD& roi, int32_t x_rebin, int32_t y_rebin, int32_t& status) {
  if (status != STATUS_GOOD) return false;
  if (x_rebin >= 1 && y_rebin >= 1 && IO_REGION_NX(roi) / x_rebin >= 1 && IO_REGION_NY(roi) / y_rebin >= 1)
    return true;
  macro_graphics().GS_FWARNING(
      {"Region of interest smaller than one re-binning block", "Choose a bigger region or less re-binning"}, status);
  return false;
}

}  // namespace talvo

void TVO_CAL_COMPOSITE(const INPUT_OPTIONS_BLOCK& options, const TVO_FILE_SERIES& series, bool subtract,
                       const REGION_RECORD& roi, int32_t per_row, int32_t rows, int32_t x_rebin, int32_t y_rebin,
                       IMAGE_RECORD& work, const composite_background& background, EXPERIMENT_RECORD& experiment,
                       const composite_mask& mask, IMAGE_RECORD& data, bool& built, int32_t& status) {
  built = false;
  if (status_bad_on_entry(status, kCompositeBuildPosition)) return;
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(work, check);
  if (check == STATUS_GOOD) IO_REGION_CHECK(work.dim, roi, check);
  if (check == STATUS_GOOD) IO_REGION_CHECK(mask.dim, mask.region, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kCompositeBuildPosition);
  if (!composite_cells_usable(roi, x_rebin, y_rebin, status)) return;
  if (per_row < 1 || rows < 1) return;
  MacroGraphics& g = macro_graphics();

  // Cell and composite sizes; input columns and rows that do not fill a
  // whole block at the high end of the region are dropped.
  const int32_t xb = IO_REGION_NX(roi) / x_rebin;
  const int32_t yb = IO_REGION_NY(roi) / y_rebin;
  const int64_t w = static_cast<int64_t>(xb) * per_row;
  const int64_t h = static_cast<int64_t>(yb) * rows;
  const auto too_big = [&] { return w > data.dim.x || h > data.dim.y; };
  if (too_big()) {
    IO_WRITE("INFO: Required size for internal arrays = " + format_i(w, 6) + " * " + format_i(h, 6) + " pixels",
             status);
    bool destroy = false;
    g.GS_INPL({"DESTROY AND CREATE BIGGER PROGRAM ARRAYS"},
              {"The program arrays need to be bigger, this", "will destroy any existing data in the ",
               "\"memory\".", "   Enter \"YES\" to create new arrays."},
              destroy, status);
    if (status != STATUS_GOOD || !destroy) return;
    if (w <= INT32_MAX && h <= INT32_MAX) {
      IO_IMAGE_FREE(data, status);
      IO_IMAGE_ALLOCATE(static_cast<int32_t>(w), static_cast<int32_t>(h), data.variances_exist, data, status);
      if (status != STATUS_GOOD) return;
    }
  }
  if (too_big()) {
    g.GS_FWARNING({"Total output size exceeds defined array sizes",
                   "Choose less files, smaller ROI, or greater rebinning", "or define larger program arrays"},
                  status);
    return;
  }

  // From here on the current data hold the composite being built: until it
  // is complete they are not defined.
  const int32_t width = static_cast<int32_t>(w);
  const int32_t height = static_cast<int32_t>(h);
  const REGION_RECORD whole{1, 1, width, height};
  MA_RVALUE(data.dim, whole, 0.0f, data.data.data(), status);
  // The mask is cleared also when the current data had none in use: cells
  // of members that are missing must not keep old flags.
  MA_L1VALUE(data.dim, whole, 0, data.mask.data(), status);
  if (status != STATUS_GOOD) return;
  data.defined = false;
  series_started(status);
  IO_WRITE("INFO: Start of creating composite image", status);

  // The first row of cells is the top one.
  int32_t x = 1;
  int32_t y = (rows - 1) * yb + 1;
  const int32_t n = series_member_count(series);
  for (int32_t k = 0; k < n && status == STATUS_GOOD; ++k) {
    const std::string name = series_member_name(series, k, status);
    bool present = k == 0 ? work.defined : series_member_read(options, name, false, work, experiment, status);
    if (status != STATUS_GOOD) break;
    // A member that does not cover the region would bring the values of an
    // earlier member into its cell. Its size is its file's own: the region
    // lies within the arrays, so a member too small for it was not read cut.
    if (present && (work.size.x < roi.x_end || work.size.y < roi.y_end)) {
      IO_WRITE("WARNING: The file " + name + " is " + std::to_string(work.size.x) + " by " +
                   std::to_string(work.size.y) + " pixels: it does not cover the region of interest, which reaches " +
                   std::to_string(roi.x_end) + " by " + std::to_string(roi.y_end),
               status);
      present = false;
    }
    if (present) {
      place_member(subtract, roi, x_rebin, y_rebin, x, y, work, background, mask, data, status);
    } else {
      series_member_missing(name, status);
    }
    x += xb;
    if (x > width) {
      x = 1;
      y -= yb;
    }
  }
  if (status != STATUS_GOOD) return;

  data.size = DIM_RECORD{width, height};
  data.defined = true;
  data.mask_defined = mask.in_use;
  IO_IMAGE_ROIFULL(data, status);
  TVO_AXES(data.dim.x, width, 0.0f, 1.0f, data.XAXIS, status);
  TVO_AXES(data.dim.y, height, 0.0f, 1.0f, data.YAXIS, status);
  built = status == STATUS_GOOD;
}
