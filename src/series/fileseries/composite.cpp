/*
 * Prepares everything needed for a composite image and then has TVO_CAL_COMPOSITE build it. Data
 * flow from the current record into a work copy, where the series definition puts the first member
 * and the user may choose a region. The background and the mask are cut to that region, so they
 * can only be prepared once it is fixed. The series, the region and subtraction choices and the
 * background name live in the shared file series state and carry over to the next use of the
 * command.
 */
#include "series/fileseries/composite.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string_view>

#include "dialogue/status.h"
#include "maths/arrays/copy_move.h"
#include "maths/arrays/rebin.h"
#include "series/fileseries/fileseries_state.h"
#include "series/fileseries/roi_menu.h"
#include "series/fileseries/series_definition.h"
#include "series/fileseries/series_run.h"

using namespace talvo;

namespace {

constexpr std::string_view kCompositePosition = "Subroutine TVO_COMPOSITE V0.25";

// Allocates n elements set to zero; false when the memory cannot be had.
template <typename T>
bool allocated(std::vector<T>& v, int64_t n) {
  // A size beyond what a vector can ever hold throws length_error, and one the system cannot
  // provide throws bad_alloc; both become a plain false, which the callers turn into a status.
  try {
    v.assign(static_cast<std::size_t>(n), T{});
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

// The whole of the current data in the work record, which has the same
// dimensions and no variances.
void copy_current(const IMAGE_RECORD& data, IMAGE_RECORD& work) {
  work.defined = data.defined;
  // Each array is copied only when the sizes agree, so the arrays of work keep the length that its
  // own dimensions call for.
  if (data.data.size() == work.data.size()) work.data = data.data;
  if (data.mask.size() == work.mask.size()) work.mask = data.mask;
  if (data.XAXIS.size() == work.XAXIS.size()) work.XAXIS = data.XAXIS;
  if (data.YAXIS.size() == work.YAXIS.size()) work.YAXIS = data.YAXIS;
  work.size = data.size;
  work.roi = data.roi;
  work.mask_defined = data.mask_defined;
  work.title = data.title;
  work.x_axis_label = data.x_axis_label;
  work.y_axis_label = data.y_axis_label;
  work.z_axis_label = data.z_axis_label;
  work.overload_value = data.overload_value;
  work.image_type = data.image_type;
}

// The region of interest of the background image, at the same coordinates
// in an array reaching the end of the region.
bool background_prepared(const INPUT_OPTIONS_BLOCK& options, const IMAGE_RECORD& work, const REGION_RECORD& roi,
                         composite_background& background, int32_t& status) {
  fileseries_state_block& kept = fileseries_state();
  IMAGE_RECORD image;
  IO_IMAGE_ALLOCATE(work.size.x, work.size.y, false, image, status);
  if (status != STATUS_GOOD) return false;
  // For a region from (101, 51) to (300, 250) the array is 300 by 250, not 200 by 200. The unused
  // low part is the price for letting the subtraction use one region for both arrays.
  background.dim = DIM_RECORD{roi.x_end, roi.y_end};
  // The product is formed in 64 bits, as 50000 by 50000 would overflow 32.
  if (!allocated(background.values, static_cast<int64_t>(roi.x_end) * roi.y_end)) {
    status_fail(status, TVO_BASE + 1002, kCompositePosition);
    return false;
  }
  series_background_read(options, kept.composite_background, image, kept.composite_background_experiment, status);
  if (status != STATUS_GOOD) return false;
  REGION_RECORD at{roi.x_start, roi.y_start, roi.x_end, roi.y_end};
  // The target starts at the same corner as the source, which keeps the coordinates equal.
  MA_RMOVE(image.dim, roi, image.data.data(), background.dim, at, background.values.data(), status);
  return status == STATUS_GOOD;
}

// The mask of the first member over the region, re-binned like the data.
bool mask_prepared(const IMAGE_RECORD& work, const REGION_RECORD& roi, int32_t x_rebin, int32_t y_rebin,
                   composite_mask& mask, int32_t& status) {
  // Having no mask is a success: the 1 by 1 default with in_use false stays in place.
  if (!work.mask_defined) return true;
  // Large enough for any start of the region: with columns 101 to 300 and a factor of 4 there are
  // 75 columns, of which the re-binned region needs 50.
  mask.dim = DIM_RECORD{std::max(roi.x_end / x_rebin, 1), std::max(roi.y_end / y_rebin, 1)};
  if (!allocated(mask.flags, static_cast<int64_t>(mask.dim.x) * mask.dim.y)) {
    status_fail(status, TVO_BASE + 1002, kCompositePosition);
    return false;
  }
  mask.region = REGION_RECORD{1, 1, 1, 1};
  MA_L1REBIN(work.dim, roi, work.mask.data(), x_rebin, y_rebin, mask.dim, mask.region, mask.flags.data(), status);
  // Set only after the re-binning has worked, because place_member copies flags into the composite
  // whenever in_use is true.
  mask.in_use = status == STATUS_GOOD;
  return mask.in_use;
}

}  // namespace

namespace talvo {

// Takes the square root of half the members and rounds up by adding 0.99 and truncating. For 8
// members the root is 2, which gives 2.99 and so 2 across and 4 down; for 10 it is 2.24, which
// gives 3 across and 4 down. The factors follow the grid up to 8, so small composites stay about
// the size of one image. Fewer than one member gives the 1 by 1 layout.
composite_layout composite_default_layout(int32_t n) {
  composite_layout layout;
  if (n < 1) return layout;
  layout.across = std::max(static_cast<int32_t>(std::sqrt(0.5f * static_cast<float>(n)) + 0.99f), 1);
  layout.down = composite_rows(n, layout.across);
  layout.x_rebin = std::min(layout.across, 8);
  layout.y_rebin = std::min(layout.down, 8);
  return layout;
}

}  // namespace talvo

// Runs the steps in the order in which they depend on each other: series, layout, form, region,
// background, mask, build. Leaving at any step before the build keeps the current data as they
// were.
void TVO_COMPOSITE(const INPUT_OPTIONS_BLOCK& options, IMAGE_RECORD& data, EXPERIMENT_RECORD&, IMAGE_RECORD&,
                   EXPERIMENT_RECORD&, int32_t& status) {
  if (status_bad_on_entry(status, kCompositePosition)) return;
  if (!series_entry_checked(data, kCompositePosition, status)) return;
  fileseries_state_block& kept = fileseries_state();

  // The first member is read into a copy of the current data, which stay
  // as they are until the composite is built.
  IMAGE_RECORD work;
  // Allocated with the full array dimensions of data, not the size of its image, so that the
  // lengths compared in copy_current can match.
  IO_IMAGE_ALLOCATE(data.dim.x, data.dim.y, false, work, status);
  if (status != STATUS_GOOD) return;
  if (data.defined) copy_current(data, work);
  int32_t defined = -2;
  TVO_DEF_FS(options, true, defined, work, kept.composite_series, kept.composite_experiment, status);
  if (defined != 0 || status != STATUS_GOOD) return;
  const TVO_FILE_SERIES& series = kept.composite_series;

  const int32_t n = series_member_count(series);
  const composite_layout layout = composite_default_layout(n);
  int32_t per_row = layout.across;
  int32_t rows = layout.down;
  int32_t x_rebin = layout.x_rebin;
  int32_t y_rebin = layout.y_rebin;
  int32_t cancelled = 0;
  TVO_INP_COMPOSITE(n, cancelled, kept.composite_subtract, kept.composite_roi, per_row, rows, x_rebin, y_rebin,
                    status);
  if (status != STATUS_GOOD || cancelled == -1) return;

  if (kept.composite_roi) TVO_GUI_ROI(work, kept.composite_experiment, kept.print_type, status);
  if (status != STATUS_GOOD) return;
  // A copy, because later members are read into work and its own region may change, while all
  // cells must be cut from the same one.
  const REGION_RECORD roi = work.roi;
  // Tested before the background is read and the mask allocated, as both would be wasted on a
  // region without a whole block.
  if (!composite_cells_usable(roi, x_rebin, y_rebin, status)) return;

  composite_background background;
  // Without subtraction the background keeps its 1 by 1 default, which the build does not read.
  if (kept.composite_subtract && !background_prepared(options, work, roi, background, status)) return;
  composite_mask mask;
  if (!mask_prepared(work, roi, x_rebin, y_rebin, mask, status)) return;

  bool built = false;
  // work still holds the first member here, and the build uses it as the first cell without
  // reading the file again.
  TVO_CAL_COMPOSITE(options, series, kept.composite_subtract, roi, per_row, rows, x_rebin, y_rebin, work,
                    background, kept.composite_experiment, mask, data, built, status);
  // The build can also end with a good status and no composite, for instance when the user refuses
  // bigger arrays; the old title then stays with the old data.
  if (built) data.title = series_title(series.first_file, series.last_file, status);
}
