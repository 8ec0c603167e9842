/*
 * Changes the layout of image records: mirrors the current region in place, turns it into the
 * memory with X and Y exchanged, or enlarges the defined size in place. Mask and variances are
 * treated along with the data so that they keep describing the same elements. A refused transpose
 * is reported through not_done rather than through status. Sizes, regions and axis labels change
 * only after the array work has ended with a good status.
 */
#include "imageops/flip_transpose_extend.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "imageops/imageops_state.h"
#include "imageops/questions.h"
#include "imageops/record_guards.h"
#include "maths/arrays/arithmetic.h"
#include "maths/arrays/copy_move.h"
#include "maths/arrays/image_copyaux.h"

using namespace talvo;

void TVO_FLIP(IMAGE_RECORD& current, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_FLIP V0.2 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(current, nullptr, position, status)) return;
  bool& left_to_right = imageops_state().flip_left_right;
  IO_INPL(true, false, true, true, "FLIP LEFT TO RIGHT (\"NO\" = TOP/BOTTOM)", 1,
          {"\"YES\" for reflection in vertical plane, \"NO\" for reflection in horizontal"}, 1, {"Enter real number"},
          left_to_right, status);
  if (status != STATUS_GOOD) return;
  MA_RFLIP(left_to_right, current.dim, current.roi, current.data.data(), status);
  // The mask follows the data, so that it still marks the same elements.
  if (current.mask_defined) MA_L1FLIP(left_to_right, current.dim, current.roi, current.mask.data(), status);
  if (holds_variances(current)) MA_RFLIP(left_to_right, current.dim, current.roi, current.variances.data(), status);
}

void TVO_TRANSPOSE(bool gui, const IMAGE_RECORD& current, const EXPERIMENT_RECORD& current_experiment,
                   IMAGE_RECORD& memory, EXPERIMENT_RECORD& memory_experiment, int32_t& not_done, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_TRANSPOSE V0.8 ";
  if (status_bad_on_entry(status, position)) return;
  // Set before the record checks, so that the early returns from here on report no result; only
  // the last line clears it.
  not_done = 1;
  if (!records_checked(current, nullptr, position, status)) return;
  if (!holds_arrays(memory)) return status_fail(status, TVO_BASE + 1, position);
  const REGION_RECORD roi = current.roi;

  // The transposed region must fit the memory array.
  const bool rows_too_many = roi.y_end > memory.dim.x;
  // The ends are compared, not the widths, because elements keep their coordinates, merely
  // exchanged. A region ending at x = 100, y = 300 needs a memory of 300 x 100 and is refused when
  // memory.dim.x is 200. If both directions fail, only the second dimension is named.
  if (rows_too_many || roi.x_end > memory.dim.y) {
    const char* which = rows_too_many ? "second" : "first";
    if (gui) {
      const std::vector<std::string> lines = {"The operation is not possible because the",
                                              std::string(which) + " dimension of the work arrays is not",
                                              "large enough to contain the transposed data"};
      GS_FWARNING(3, 3, lines, status);
    } else {
      IO_WRITE(std::string("WARNING: The operation is not possible because the ") + which + " dimension of", status);
      IO_WRITE("         the work arrays is not large enough to contain the transposed", status);
      IO_WRITE(rows_too_many ? "         X-limit of the ROI" : "         Y-limit of the ROI", status);
    }
    return;
  }

  REGION_RECORD out;
  MA_RTRANSPOSE(current.dim, roi, current.data.data(), memory.dim, out, memory.data.data(), status);
  if (status != STATUS_GOOD) return;
  if (current.mask_defined) {
    REGION_RECORD mask_out;
    MA_L1TRANSPOSE(current.dim, roi, current.mask.data(), memory.dim, mask_out, memory.mask.data(), status);
    if (status == STATUS_GOOD) memory.mask_defined = true;
  }
  // Both records must have the array: the memory may have been set up without one.
  if (holds_variances(current) && has_variance_array(memory)) {
    REGION_RECORD variance_out;
    MA_RTRANSPOSE(current.dim, roi, current.variances.data(), memory.dim, variance_out, memory.variances.data(),
                  status);
    if (status == STATUS_GOOD) memory.variances_exist = true;
  }
  if (status != STATUS_GOOD) return;

  // Texts, kind and overload value of the current data; then the size, the
  // axes and their labels turned with the data.
  MA_IMAGE_COPYAUX(false, false, false, current, memory, status);
  if (status != STATUS_GOOD) return;
  memory.roi = out;
  memory.size = DIM_RECORD{roi.y_end, roi.x_end};
  // The fit test above bounds both counts by the memory's dimensions. The copies start at element
  // 1, not at the region's start, because memory.size counts from element 1.
  std::copy_n(current.YAXIS.begin(), roi.y_end, memory.XAXIS.begin());
  std::copy_n(current.XAXIS.begin(), roi.x_end, memory.YAXIS.begin());
  memory.x_axis_label = current.y_axis_label;
  memory.y_axis_label = current.x_axis_label;
  memory_experiment = current_experiment;
  not_done = 0;
}

namespace {

// Continues an axis from its defined values 1 .. defined to new_size with
// the spacing of the last two values (1.0 when only one is defined).
void continue_axis(std::vector<float>& axis, int32_t defined, int32_t new_size) {
  // With no defined value there is nothing to continue from, and the index below would be -1.
  if (defined < 1 || new_size <= defined) return;
  const float last = axis[static_cast<std::size_t>(defined - 1)];
  const float step = defined >= 2 ? last - axis[static_cast<std::size_t>(defined - 2)] : 1.0f;
  // Each value is worked out from the last defined one, so rounding does not build up: 0.5, 1.5,
  // 2.5 extended to 5 elements gives 3.5 and 4.5.
  for (int32_t k = 1; defined + k <= new_size; ++k)
    axis[static_cast<std::size_t>(defined + k - 1)] = last + static_cast<float>(k) * step;
}

// Clears data, mask and variances of a block of new elements.
void clear_block(IMAGE_RECORD& r, const REGION_RECORD& block, int32_t& status) {
  MA_RVALUE(r.dim, block, 0.0f, r.data.data(), status);
  // Cleared even while the mask is not in use, so that no old marks appear once it is.
  MA_L1VALUE(r.dim, block, 0, r.mask.data(), status);
  if (holds_variances(r)) MA_RVALUE(r.dim, block, 0.0f, r.variances.data(), status);
}

}  // namespace

void TVO_EXTEND(bool gui, IMAGE_RECORD& current, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_EXTEND V0.3 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(current, nullptr, position, status)) return;
  const DIM_RECORD old_size = current.size;
  int32_t nx = current.dim.x;
  int32_t ny = current.dim.y;
  const PromptLines error = {"Enter a valid integer within given range"};
  // The present size is the lower limit, so the dialogue offers no way to cut off defined data.
  ask_integer(gui, true, old_size.x, current.dim.x, true, "X-NUMBER OF PIXELS",
              {"Enter size of extended data region horizontally"}, error, nx, status);
  ask_integer(gui, true, old_size.y, current.dim.y, true, "Y-NUMBER OF PIXELS",
              {"Enter size of extended data region vertically"}, error, ny, status);
  if (status != STATUS_GOOD) return;

  // New columns beside the old rows come first, then whole new rows: going from 100 x 80 to 120 x
  // 90 clears X 101 to 120 for Y 1 to 80, then X 1 to 120 for Y 81 to 90.
  if (nx > old_size.x && old_size.y >= 1) {
    clear_block(current, REGION_RECORD{old_size.x + 1, 1, nx, old_size.y}, status);
    continue_axis(current.XAXIS, old_size.x, nx);
  }
  if (ny > old_size.y) {
    clear_block(current, REGION_RECORD{1, old_size.y + 1, nx, ny}, status);
    continue_axis(current.YAXIS, old_size.y, ny);
  }
  if (status != STATUS_GOOD) return;
  current.size = DIM_RECORD{nx, ny};
  // The region keeps its start but now reaches the new end: X 20 to 60 becomes 20 to 120 when the
  // size grows to 120.
  current.roi.x_end = nx;
  current.roi.y_end = ny;
  current.roi.x_start = std::min(current.roi.x_start, nx);
  current.roi.y_start = std::min(current.roi.y_start, ny);
}
