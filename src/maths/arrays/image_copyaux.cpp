/*
 * Prepares an output record in two stages. The input record and the room in the output are checked
 * first, so a failed check leaves the output unchanged. Then size, texts and axis values are
 * copied and the record is marked defined; mask and variances follow on request, each flag being
 * raised only after its own copy has succeeded.
 */
#include "maths/arrays/image_copyaux.h"

#include "dialogue/status.h"
#include "maths/arrays/copy_move.h"
#include "maths/arrays/value_line.h"

using namespace talvo;

namespace {

// Both factors are widened before the product, so with a 64-bit size_t 50000 by 50000 gives
// 2500000000 instead of overflowing; testing for at least 1 first keeps negative dimensions from
// becoming huge unsigned ones.
bool holds(std::size_t size, const DIM_RECORD& dim) {
  return dim.x >= 1 && dim.y >= 1 && size >= static_cast<std::size_t>(dim.x) * static_cast<std::size_t>(dim.y);
}

}  // namespace

void MA_IMAGE_COPYAUX(bool copy_region, bool copy_mask, bool copy_variances, const IMAGE_RECORD& main,
                      IMAGE_RECORD& memory, int32_t& status) {
  const char* position = "Subroutine MA_IMAGE_COPYAUX V0.4 ";
  if (status_bad_on_entry(status, position)) return;
  IO_IMAGE_CHECK(main, status);
  if (status == STATUS_GOOD) {
    if (memory.dim.x < 0) {
      write_value_line("memory%dim%x = ", memory.dim.x, 6);
      status = 1;
    } else if (memory.dim.y < 0) {
      write_value_line("memory%dim%y = ", memory.dim.y, 6);
      status = 2;
    } else if (main.roi.x_end > memory.dim.x) {
      write_value_line("main%roi%x_end = ", main.roi.x_end, 6);
      write_value_line("memory%dim%x = ", memory.dim.x, 6);
      status = 5;
    } else if (main.roi.y_end > memory.dim.y) {
      write_value_line("main%roi%y_end = ", main.roi.y_end, 6);
      write_value_line("memory%dim%y = ", memory.dim.y, 6);
      status = 6;
    }
  }
  // IO_BASE is added here once, to the bare codes set above and equally to one left by
  // IO_IMAGE_CHECK.
  if (status != STATUS_GOOD) return status_fail(status, IO_BASE + status, position);

  // The size counts from element 1 to the region's end, not the region's width: a region from 11
  // to 20 gives 20.
  memory.size = DIM_RECORD{main.roi.x_end, main.roi.y_end};
  if (copy_region) memory.roi = main.roi;
  memory.title = main.title;
  memory.x_axis_label = main.x_axis_label;
  memory.y_axis_label = main.y_axis_label;
  memory.z_axis_label = main.z_axis_label;
  memory.image_type = main.image_type;
  memory.overload_value = main.overload_value;

  // The axis values are copied as one-row arrays.
  REGION_RECORD o_region;
  MA_RCOPY(DIM_RECORD{static_cast<int32_t>(main.XAXIS.size()), 1}, REGION_RECORD{1, 1, main.roi.x_end, 1},
           main.XAXIS.data(), DIM_RECORD{static_cast<int32_t>(memory.XAXIS.size()), 1}, o_region,
           memory.XAXIS.data(), status);
  MA_RCOPY(DIM_RECORD{static_cast<int32_t>(main.YAXIS.size()), 1}, REGION_RECORD{1, 1, main.roi.y_end, 1},
           main.YAXIS.data(), DIM_RECORD{static_cast<int32_t>(memory.YAXIS.size()), 1}, o_region,
           memory.YAXIS.data(), status);
  if (status != STATUS_GOOD) return;
  memory.defined = true;

  // The arrays are copied only when both records really hold their declared
  // dimensions.
  if (copy_mask && main.mask_defined && holds(main.mask.size(), main.dim) && holds(memory.mask.size(), memory.dim)) {
    MA_L1COPY(main.dim, main.roi, main.mask.data(), memory.dim, memory.roi, memory.mask.data(), status);
    if (status != STATUS_GOOD) return;
    memory.mask_defined = true;
  }
  if (copy_variances && main.variances_exist && holds(main.variances.size(), main.dim) &&
      holds(memory.variances.size(), memory.dim)) {
    MA_RCOPY(main.dim, main.roi, main.variances.data(), memory.dim, memory.roi, memory.variances.data(), status);
    if (status != STATUS_GOOD) return;
    memory.variances_exist = true;
  }
}
