#include "series/fileseries/row_input.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "graphics/system/session/macro_graphics.h"
#include "maths/arrays/arithmetic.h"
#include "maths/arrays/copy_move.h"
#include "series/fileseries/series_definition.h"
#include "series/fileseries/series_run.h"

void TVO_FSINPUT(const talvo::INPUT_OPTIONS_BLOCK& options, talvo::IMAGE_RECORD& current,
                 talvo::EXPERIMENT_RECORD& current_experiment, talvo::IMAGE_RECORD& memory,
                 talvo::EXPERIMENT_RECORD& memory_experiment, int32_t& status) {
  using namespace talvo;
  constexpr std::string_view position = "Subroutine TVO_FSINPUT ";
  if (status_bad_on_entry(status, position)) return;
  if (!series_entry_checked(current, position, status)) return;

  TVO_FILE_SERIES series;
  int32_t defined = -2;
  TVO_DEF_FS(options, true, defined, memory, series, memory_experiment, status);
  if (defined != 0 || status != STATUS_GOOD) return;
  const series_mask_kept mask(memory);
  const image_file_size first_file = series_first_file_size();

  int32_t row = memory.roi.y_start;
  macro_graphics().GS_INPI(true, memory.roi.y_start, memory.roi.y_end, true, "ENTER NUMBER OF ROW TO INPUT",
                           {"You can choose to input one row within the given range"},
                           {"Number must be within given range"}, row, status);
  if (status != STATUS_GOOD) return;

  // One row of the result per file: a longer series is cut to the array.
  int32_t n = series_member_count(series);
  if (n > current.dim.y) {
    IO_WRITE("WARNING: Only the first " + std::to_string(current.dim.y) +
                 " files of the series fit the program arrays; the others are not input",
             status);
    n = current.dim.y;
  }
  // The result is as wide as the first file's row, wherever a narrower
  // member stands, with the first file's X-axis values: a later member
  // read into the memory brings its own.
  const int32_t width = std::min(memory.roi.x_end, current.dim.x);
  const int32_t axis = std::clamp<int32_t>(width, 0, static_cast<int32_t>(memory.XAXIS.size()));
  const std::vector<float> x_axis(memory.XAXIS.begin(), memory.XAXIS.begin() + axis);
  const std::string x_axis_label = memory.x_axis_label;
  current.defined = true;
  for (int32_t i = 1; i <= n && status == STATUS_GOOD; ++i) {
    const std::string name = series_member_name(series, i - 1, status);
    // A file larger than the first would be read cut to the arrays where
    // they hold only the first file's size: left out, whatever the arrays;
    // a smaller one gives its row over its own width, zeros beyond it.
    bool present =
        i == 1 || series_member_no_larger_read(options, name, true, first_file, memory, memory_experiment, status);
    if (status != STATUS_GOOD) break;
    // A file without the chosen row, or wider than the array, gives no row.
    if (present && (row > memory.size.y || memory.roi.x_end > current.dim.x)) {
      IO_WRITE("WARNING: " + name + " has no row " + std::to_string(row) + " that fits the program arrays", status);
      present = false;
    }
    // The row is cleared over the whole array: neither a member left out
    // nor a narrower one may show what the current data held before.
    current.roi = REGION_RECORD{1, i, current.dim.x, i};
    MA_RVALUE(current.dim, current.roi, 0.0f, current.data.data(), status);
    if (present) {
      memory.roi.y_start = row;
      memory.roi.y_end = row;
      current.roi = REGION_RECORD{std::max(memory.roi.x_start, 1), i, std::min(memory.roi.x_end, current.dim.x), i};
      MA_RMOVE(memory.dim, memory.roi, memory.data.data(), current.dim, current.roi, current.data.data(), status);
    } else {
      series_member_missing(name, status);
    }
  }
  if (n < 1 || width < 1) return;

  current.defined = true;
  current.size = DIM_RECORD{width, n};
  IO_IMAGE_ROIFULL(current, status);
  current.x_axis_label = x_axis_label;
  current.y_axis_label = "Scan Number";
  std::copy(x_axis.begin(), x_axis.end(), current.XAXIS.begin());
  for (int32_t j = 1; j <= n; ++j) current.YAXIS[static_cast<std::size_t>(j - 1)] = static_cast<float>(j) - 0.5f;
  current_experiment = memory_experiment;
}
