#include "maths/arrays/median_filter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "dialogue/status.h"
#include "maths/arrays/filter_window.h"
#include "maths/arrays/region_frame.h"
#include "maths/arrays/value_line.h"

using namespace talvo;

namespace {

// The sorted values of the window, each tagged with its column.
struct SortedWindow {
  float* values;
  int32_t* tags;
  int64_t count = 0;

  // Sorts the k values of column c (in the buffer) and merges them in from
  // the top; a buffer value equal to a listed value goes below it.
  void add_column(float* buffer, int64_t k, int32_t c) {
    for (int64_t i = 0; i < k - 1; ++i) {
      int64_t smallest = i;
      for (int64_t j = i + 1; j < k; ++j)
        if (buffer[j] < buffer[smallest]) smallest = j;
      std::swap(buffer[i], buffer[smallest]);
    }
    int64_t slot = count + k - 1;
    int64_t b = k - 1;
    int64_t l = count - 1;
    while (b >= 0 && l >= 0) {
      if (buffer[b] > values[l]) {
        values[slot] = buffer[b];
        tags[slot] = c;
        --b;
      } else {
        values[slot] = values[l];
        tags[slot] = tags[l];
        --l;
      }
      --slot;
    }
    for (; b >= 0; --b, --slot) {
      values[slot] = buffer[b];
      tags[slot] = c;
    }
    count += k;
  }

  // Takes out every value of column c, keeping the others in order.
  void remove_column(int32_t c) {
    int64_t kept = 0;
    for (int64_t i = 0; i < count; ++i) {
      if (tags[i] == c) continue;
      values[kept] = values[i];
      tags[kept] = tags[i];
      ++kept;
    }
    count = kept;
  }

  // NaN for a window without a finite value.
  float median() const {
    if (count == 0) return std::numeric_limits<float>::quiet_NaN();
    if (count % 2 == 1) return values[(count + 1) / 2 - 1];
    return (values[count / 2 - 1] + values[count / 2]) * 0.5f;
  }
};

}  // namespace

void MA_MEDFILTER(const IMAGE_RECORD& input, int32_t wx, int32_t wy, int32_t max_sort, int32_t max_column,
                  IMAGE_RECORD& output, float* column_buffer, float* sorted, int32_t* tags, int32_t& status) {
  const char* position = "Subroutine MA_MEDFILTER V0.4 ";
  if (status_bad_on_entry(status, position)) return;

  const REGION_RECORD& roi = input.roi;
  IO_IMAGE_CHECK(input, status);
  image_arrays_check(input, false, status);
  if (status == STATUS_GOOD) {
    if (output.dim.x < 1 || max_sort < 1 || max_column < 1) {
      write_value_line("memory%dim%x = ", output.dim.x, 6);
      write_value_line("max_sort = ", max_sort, 6);
      write_value_line("max_column = ", max_column, 6);
      status = 1;
    } else if (output.dim.y < 1) {
      write_value_line("memory%dim%y = ", output.dim.y, 6);
      status = 2;
    } else if (roi.x_end > output.dim.x) {
      status = 5;
    } else if (roi.y_end > output.dim.y) {
      status = 6;
    } else if (!array_holds(output.data.size(), output.dim)) {
      status = 49;
    } else if (wx < 1) {
      status = 17;
    } else if (wy < 1) {
      status = 18;
    } else if (max_sort < static_cast<int64_t>(wx) * wy) {
      status = 5;
    } else if (max_column < wy) {
      status = 37;
    }
  }
  if (ma_checks_failed(status, position)) return;

  const int64_t xs = roi.x_start, xe = roi.x_end, ys = roi.y_start, ye = roi.y_end;
  const int64_t lo_x = window_lo(wx), hi_x = window_hi(wx), lo_y = window_lo(wy), hi_y = window_hi(wy);
  float* out = output.data.data();
  InputView<float> in(input.data.data(), input.dim, roi, out + element(output.dim, xs, ys),
                      region_span(output.dim, roi));
  if (!in.ok()) return status_fail(status, MA_NO_MEMORY, position);

  SortedWindow window{sorted, tags};
  for (int64_t y = ys; y <= ye; ++y) {
    const int64_t r_lo = std::max(ys, y - lo_y), r_hi = std::min(ye, y + hi_y);
    // Only the finite values of a column enter the window.
    auto add = [&](int64_t c) {
      int64_t finite = 0;
      for (int64_t r = r_lo; r <= r_hi; ++r) {
        const float v = *in.at(c, r);
        if (std::isfinite(v)) column_buffer[finite++] = v;
      }
      window.add_column(column_buffer, finite, static_cast<int32_t>(c));
    };
    window.count = 0;
    // The columns above the first element's own, as far as the region goes.
    for (int64_t c = xs; c <= std::min(xe, xs + hi_x - 1); ++c) add(c);
    for (int64_t x = xs; x <= xe; ++x) {
      if (x - lo_x > xs) window.remove_column(static_cast<int32_t>(x - lo_x - 1));
      if (x + hi_x <= xe) add(x + hi_x);
      out[element(output.dim, x, y)] = window.median();
    }
  }
}
