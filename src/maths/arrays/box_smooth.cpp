#include "maths/arrays/box_smooth.h"

#include <algorithm>
#include <vector>

#include "dialogue/status.h"
#include "maths/arrays/copy_move.h"
#include "maths/arrays/filter_window.h"
#include "maths/arrays/region_frame.h"

using namespace talvo;

void MA_TOPHATCON(const DIM_RECORD& in_dim, const REGION_RECORD& region, const float* in_array, int32_t wx,
                  int32_t wy, bool average, const DIM_RECORD& out_dim, float* out_array, int32_t& status) {
  const char* position = "Subroutine MA_TOPHATCON V0.6 ";
  if (status_bad_on_entry(status, position)) return;

  // The region check's verdict is reported only after the output and box
  // tests; the box limits come from the region as passed.
  int32_t region_status = STATUS_GOOD;
  IO_REGION_CHECK(in_dim, region, region_status);
  const int64_t nx = static_cast<int64_t>(region.x_end) - region.x_start + 1;
  const int64_t ny = static_cast<int64_t>(region.y_end) - region.y_start + 1;
  if (out_dim.x < 1) {
    status = 1;
  } else if (out_dim.y < 1) {
    status = 2;
  } else if (wx < 1 || wx > nx) {
    status = 17;
  } else if (wy < 1 || wy > ny) {
    status = 18;
  } else if (region_status != STATUS_GOOD) {
    status = region_status;
  }
  if (ma_checks_failed(status, position)) return;

  // A 1 x 1 box is a copy, which tests the output against the region itself.
  if (wx == 1 && wy == 1) {
    REGION_RECORD copied;
    MA_RCOPY(in_dim, region, in_array, out_dim, copied, out_array, status);
    return;
  }
  if (out_dim.x < region.x_end) return status_fail(status, MA_BASE + 9, position);
  if (out_dim.y < region.y_end) return status_fail(status, MA_BASE + 10, position);

  const int64_t xs = region.x_start, xe = region.x_end, ys = region.y_start, ye = region.y_end;
  const int64_t lo_x = window_lo(wx), hi_x = window_hi(wx), lo_y = window_lo(wy), hi_y = window_hi(wy);

  InputView<float> in(in_array, in_dim, region, out_array + element(out_dim, xs, ys), region_span(out_dim, region));
  std::vector<float> column_sums;
  if (!in.ok() || !try_allocate(column_sums, static_cast<std::size_t>(xe) + 1))
    return status_fail(status, MA_NO_MEMORY, position);
  float* c = column_sums.data();  // c[x] for columns x_start ... x_end

  // Column sums of the rows above the first output row's box centre.
  for (int64_t r = ys; r <= ys + hi_y - 1; ++r) {
    const float* row = in.at(xs, r);
    for (int64_t x = xs; x <= xe; ++x) c[x] += row[x - xs];
  }
  int64_t rows = hi_y;

  for (int64_t y = ys; y <= ye; ++y) {
    // Column sums follow the box down by one row: the leaving row is taken
    // off before the entering row is added.
    const int64_t leaving = y - lo_y - 1;
    const int64_t entering = y + hi_y;
    if (leaving >= ys) {
      --rows;
      const float* row = in.at(xs, leaving);
      for (int64_t x = xs; x <= xe; ++x) c[x] -= row[x - xs];
    }
    if (entering <= ye) {
      ++rows;
      const float* row = in.at(xs, entering);
      for (int64_t x = xs; x <= xe; ++x) c[x] += row[x - xs];
    }

    // Row sums run along the output row itself.
    float* out = out_array + element(out_dim, 1, y);
    float s = 0.0f;
    for (int64_t x = xs; x <= xs + hi_x; ++x) s += c[x];
    out[xs - 1] = s;
    for (int64_t x = xs + 1; x <= xe; ++x) {
      s = out[x - 2];
      if (x - lo_x - 1 >= xs) s -= c[x - lo_x - 1];
      if (x + hi_x <= xe) s += c[x + hi_x];
      out[x - 1] = s;
    }

    if (average) {
      for (int64_t x = xs; x <= xe; ++x) {
        const int64_t columns = std::min(x + hi_x, xe) - std::max(x - lo_x, xs) + 1;
        out[x - 1] /= static_cast<float>(rows * columns);
      }
    }
  }
}
