/*
 * Manages the storage of the hole table and checks that its counts fit its capacity.
 */
#include "distortion/grid_table.h"

#include <new>

#include "dialogue/status.h"

namespace talvo {

// The zero fill makes each hole read as found at (0, 0), because 0 is above GRID_MISSING; a search
// must mark the holes missing first. columns, rows and peaks_found are not reset here.
void GRID_PEAK_TABLE::allocate(int32_t columns_capacity, int32_t rows_capacity, int32_t& status) {
  free();
  if (columns_capacity < 1 || rows_capacity < 1) {
    status = 111002;
    return;
  }
  const std::size_t n = static_cast<std::size_t>(columns_capacity) * static_cast<std::size_t>(rows_capacity);
  try {
    x.assign(n, 0.0f);
    y.assign(n, 0.0f);
    x_distortion.assign(n, 0.0f);
    y_distortion.assign(n, 0.0f);
  } catch (const std::bad_alloc&) {
    free();
    status = 111002;
    return;
  }
  max_columns = columns_capacity;
  max_rows = rows_capacity;
}

void GRID_PEAK_TABLE::free() {
  x = {};
  y = {};
  x_distortion = {};
  y_distortion = {};
  max_columns = 0;
  max_rows = 0;
}

// A status that is already bad on entry also gives false, even for a good table.
bool grid_table_checks(const GRID_PEAK_TABLE& t, int32_t& status, const char* position) {
  if (t.max_columns < 1) status_fail(status, TVO_BASE + 1, position);
  else if (t.max_rows < 1) status_fail(status, TVO_BASE + 2, position);
  else if (t.columns < 1 || t.columns > t.max_columns) status_fail(status, TVO_BASE + 5, position);
  else if (t.rows < 1 || t.rows > t.max_rows) status_fail(status, TVO_BASE + 6, position);
  return status == STATUS_GOOD;
}

}  // namespace talvo
