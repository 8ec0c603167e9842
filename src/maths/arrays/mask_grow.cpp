/*
 * Spreads a mask to its direct neighbours in two passes per cycle. The first pass reads the
 * image's mask and writes each decision to the work mask; the second copies the decisions back and
 * notes whether a byte differed. Writing straight into the mask would let the growth run on along
 * a row or column within a single cycle.
 */
#include "maths/arrays/mask_grow.h"

#include "dialogue/status.h"
#include "maths/arrays/filter_window.h"
#include "maths/arrays/region_frame.h"

using namespace talvo;

void MA_MASKGROW(int32_t work_dim_x, int32_t work_dim_y, int32_t cycles, IMAGE_RECORD& image, uint8_t* work_mask,
                 int32_t& status) {
  const char* position = "Subroutine MA_MASKGROW V0.2 ";
  if (status_bad_on_entry(status, position)) return;

  const REGION_RECORD& roi = image.roi;
  IO_IMAGE_CHECK(image, status);
  image_arrays_check(image, true, status);
  if (status == STATUS_GOOD) {
    if (work_dim_x < roi.x_end) {
      status = 37;
    } else if (work_dim_y < roi.y_end) {
      status = 38;
    }
  }
  if (ma_checks_failed(status, position)) return;
  if (cycles < 1) return;

  const DIM_RECORD work_dim{work_dim_x, work_dim_y};
  const int64_t size_x = image.size.x, size_y = image.size.y;
  uint8_t* mask = image.mask.data();
  // Only the lowest bit decides, so 1 and 0xFF both count as masked.
  auto masked = [&](int64_t x, int64_t y) { return (mask[element(image.dim, x, y)] & 1u) != 0; };

  for (int32_t cycle = 1; cycle <= cycles; ++cycle) {
    for (int64_t y = roi.y_start; y <= roi.y_end; ++y) {
      for (int64_t x = roi.x_start; x <= roi.x_end; ++x) {
        const bool grown = masked(x, y) || (x >= 2 && masked(x - 1, y)) || (x < size_x && masked(x + 1, y)) ||
                           (y >= 2 && masked(x, y - 1)) || (y < size_y && masked(x, y + 1));
        work_mask[element(work_dim, x, y)] = grown ? 0xFFu : 0u;
      }
    }
    bool changed = false;
    for (int64_t y = roi.y_start; y <= roi.y_end; ++y) {
      for (int64_t x = roi.x_start; x <= roi.x_end; ++x) {
        uint8_t& m = mask[element(image.dim, x, y)];
        const uint8_t w = work_mask[element(work_dim, x, y)];
        // Whole bytes are compared, so a mask byte of 1 rewritten as 0xFF counts as a change
        // although the element stays masked.
        if (m != w) changed = true;
        m = w;
      }
    }
    // Once a cycle changes nothing, every later cycle would repeat it.
    if (!changed) break;
  }
}
