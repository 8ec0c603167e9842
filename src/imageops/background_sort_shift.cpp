/*
 * Sorts rows or columns of a region in place, and writes a background or a cyclically shifted copy
 * of the current data into the memory. The two commands that fill the memory read their defaults
 * from the database, ask, compute, copy the auxiliary values and the experiment record, and store
 * the answers last, so an abandoned dialogue leaves the kept numbers alone. The sort direction is
 * instead held in imageops_state(). The array work of sorting and shifting is in sort_region and
 * shift_rows_cyclically, which ask nothing and take the region from the record's roi.
 */
#include "imageops/background_sort_shift.h"

#include <new>
#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/status.h"
#include "graphics/system/widgets/value_questions.h"
#include "imageops/imageops_state.h"
#include "imageops/questions.h"
#include "imageops/record_guards.h"
#include "maths/arrays/copy_move.h"
#include "maths/arrays/image_copyaux.h"
#include "maths/arrays/rolling_ball.h"
#include "maths/fitting/sorting.h"

namespace talvo {

void sort_region(bool along_x, IMAGE_RECORD& image, int32_t& status) {
  const REGION_RECORD& r = image.roi;
  const int32_t w = r.x_end - r.x_start + 1;
  const int32_t h = r.y_end - r.y_start + 1;
  std::vector<float> values, work;
  try {
    // One line of the region is held at a time: w elements for a row, h for a column. Both buffers
    // are allocated before any data are touched, so running out of storage leaves the image
    // unchanged.
    values.resize(static_cast<std::size_t>(along_x ? w : h));
    work.resize(values.size());
  } catch (const std::bad_alloc&) {
    status = TVO_BASE + 1002;
    return;
  }
  const auto n = static_cast<int32_t>(values.size());
  if (along_x) {
    for (int32_t y = r.y_start; y <= r.y_end; ++y) {
      // The elements of a row lie side by side, so the row is sorted where it stands and only the
      // work array is needed.
      float* row = &image.data[image.index(r.x_start, y)];
      MA_VECTOR_SORT(n, n, row, work.data(), status);
    }
    return;
  }
  for (int32_t x = r.x_start; x <= r.x_end; ++x) {
    // The elements of a column are not adjacent in the array, so they are gathered in values,
    // sorted there and written back.
    for (int32_t y = r.y_start; y <= r.y_end; ++y) values[y - r.y_start] = image.data[image.index(x, y)];
    MA_VECTOR_SORT(n, n, values.data(), work.data(), status);
    for (int32_t y = r.y_start; y <= r.y_end; ++y) image.data[image.index(x, y)] = values[y - r.y_start];
  }
}

void shift_rows_cyclically(const IMAGE_RECORD& input, int32_t shift, IMAGE_RECORD& output, int32_t& status) {
  const REGION_RECORD& r = input.roi;
  const int32_t h = r.y_end - r.y_start + 1;
  // A downward shift is turned into the equal upward one: with 10 rows, -1 becomes 9. The shift
  // must be smaller in size than the number of rows, otherwise one of the blocks below would be
  // wrongly bounded.
  const int32_t up = shift >= 0 ? shift : h + shift;
  // The region is cut in two. With rows 1 to 10 and up = 3, rows 1 to 7 move to 4 to 10, and rows
  // 8 to 10 wrap round to 1 to 3.
  const REGION_RECORD lower{r.x_start, r.y_start, r.x_end, r.y_end - up};
  const REGION_RECORD upper{r.x_start, r.y_end - up + 1, r.x_end, r.y_end};
  // The same two moves serve data, mask and variances; the routine is passed in because the mask
  // has another element type. Input and output must be separate arrays, as the first move would
  // otherwise overwrite rows that the second still has to read.
  auto move_both = [&](auto move, const auto* from, auto* to) {
    REGION_RECORD target{r.x_start, r.y_start + up, 0, 0};
    move(input.dim, lower, from, output.dim, target, to, status);
    // With no shift the upper block is empty and the first move has already copied the whole
    // region.
    if (up > 0) {
      REGION_RECORD wrapped{r.x_start, r.y_start, 0, 0};
      move(input.dim, upper, from, output.dim, wrapped, to, status);
    }
  };
  move_both(MA_RMOVE, input.data.data(), output.data.data());
  // The output's mask array must be large enough for its declared size before it is written to.
  if (input.mask_defined && output.mask.size() >= declared_elements(output))
    move_both(MA_L1MOVE, input.mask.data(), output.mask.data());
  if (holds_variances(input) && has_variance_array(output))
    move_both(MA_RMOVE, input.variances.data(), output.variances.data());
}

}  // namespace talvo

using namespace talvo;

namespace {

// A kept integer: the database value when the key exists, else the given one.
int32_t kept_integer(std::string_view key, int32_t value) {
  int rc = 0;
  // A status of its own keeps a failed look-up from disturbing the caller, who simply goes on with
  // the default.
  int32_t s = STATUS_GOOD;
  IO_INQ_IKEYVALUE(key, value, rc, s);
  return value;
}

void keep_integer(std::string_view key, int32_t value) {
  int rc = 0;
  int32_t s = STATUS_GOOD;
  IO_SET_IKEYVALUE(key, value, rc, s);
}

}  // namespace

void TVO_ROLLINGBALL(bool gui, const IMAGE_RECORD& data, const EXPERIMENT_RECORD& data_experiment,
                     IMAGE_RECORD& memory, EXPERIMENT_RECORD& memory_experiment, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_ROLLINGBALL V0.2 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(data, &memory, position, status)) return;

  int32_t ball_x = kept_integer("ROLLBALL_X_SIZE", 31);
  int32_t ball_y = kept_integer("ROLLBALL_Y_SIZE", 31);
  int32_t filter_x = kept_integer("ROLLBALL_X_RECTANGLE", 51);
  int32_t filter_y = kept_integer("ROLLBALL_Y_RECTANGLE", 51);
  // The size of the region bounds both the ball and the filter, so neither can be wider or higher
  // than the data being worked on.
  const int32_t w = data.roi.x_end - data.roi.x_start + 1;
  const int32_t h = data.roi.y_end - data.roi.y_start + 1;
  const PromptLines error = {"Enter integer within given range"};
  ask_integer(gui, true, 1, w, true, "DIAMETER OF \"RUGBY BALL\" IN X-DIRECTION (PIXELS)",
              {"Size of ball in X-direction"}, error, ball_x, status);
  if (status != STATUS_GOOD) return;
  ask_integer(gui, true, 1, h, true, "DIAMETER OF \"RUGBY BALL\" IN Y-DIRECTION (PIXELS)",
              {"Size of ball in Y-direction"}, error, ball_y, status);
  if (status != STATUS_GOOD) return;
  ask_integer(gui, true, 1, w, true, "WIDTH OF FILTER IN X-DIRECTION (PIXELS)", {"Width of filter in X-direction"},
              error, filter_x, status);
  if (status != STATUS_GOOD) return;
  ask_integer(gui, true, 1, h, true, "WIDTH OF FILTER IN Y-DIRECTION (PIXELS)", {"Width of filter in Y-direction"},
              error, filter_y, status);
  if (status != STATUS_GOOD) return;

  MA_ROLLINGBALL(data, filter_x, filter_y, ball_x, ball_y, memory, status);
  MA_IMAGE_COPYAUX(true, true, true, data, memory, status);
  if (status != STATUS_GOOD) return;
  // Reached only after success, so the memory's experiment record is not replaced when the
  // computation fails.
  memory_experiment = data_experiment;
  keep_integer("ROLLBALL_X_SIZE", ball_x);
  keep_integer("ROLLBALL_Y_SIZE", ball_y);
  keep_integer("ROLLBALL_X_RECTANGLE", filter_x);
  keep_integer("ROLLBALL_Y_RECTANGLE", filter_y);
}

void TVO_1D_SORT(bool gui, IMAGE_RECORD& data, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_1D_SORT V0.1 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(data, nullptr, position, status)) return;

  // A reference into the kept state, so the answer becomes the default of the next sort.
  bool& along_x = imageops_state().sort_along_x;
  const PromptLines help = {"\"YES\" if sorting in along the X-direction, otherwisethe Y-direction"};
  const PromptLines error = {"Enter \"YES\" or \"NO\""};
  if (gui)
    GS_INPL(false, false, true, true, "1-D SORTING IN IN X-DIRECTION", 1, help, 1, error, along_x, status);
  else
    IO_INPL(false, false, true, true, "1-D SORTING IN IN X-DIRECTION", 1, help, 1, error, along_x, status);
  if (status != STATUS_GOOD) return;
  sort_region(along_x, data, status);
  // The code is already in status; only the name of this routine is added to the saved report.
  if (status != STATUS_GOOD) IO_STATUS_SAVE(position);
}

void TVO_CYCLICSHIFT(const IMAGE_RECORD& data, const EXPERIMENT_RECORD& data_experiment, IMAGE_RECORD& memory,
                     EXPERIMENT_RECORD& memory_experiment, bool& no_result, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_CYCLICSHIFT V0.1 ";
  // Set before the first possible return, so that every early exit reports that there is no
  // result.
  no_result = true;
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(data, &memory, position, status)) return;

  int32_t shift = kept_integer("CYCLIC_SHIFT_Y", 1);
  const int32_t h = data.roi.y_end - data.roi.y_start + 1;
  // The range stops one row short of the full height both ways, which is the condition
  // shift_rows_cyclically needs. A region of 10 rows accepts -9 to 9.
  GS_INPI(true, -(h - 1), h - 1, true, "NUMBER OF ROWS TO SHIFT", 1, {"Number of rows to shift vertically (cyclic)"},
          1, {"Enter a valid integer within given range"}, shift, status);
  // Leaving the question by escape is not an error: the status is cleared and no_result, still
  // true, tells the caller.
  if (status == STATUS_USER_ESCAPE) return IO_STATUS_RESET(status);
  if (status != STATUS_GOOD) return;

  shift_rows_cyclically(data, shift, memory, status);
  if (status != STATUS_GOOD) return;
  memory.defined = true;
  no_result = false;
  MA_IMAGE_COPYAUX(true, false, false, data, memory, status);
  // The shift moves the mask elements but does not touch this flag. Copying it also clears it when
  // the input has no mask in use, so that an older mask of the memory is not applied to the new
  // data.
  memory.mask_defined = data.mask_defined;
  memory_experiment = data_experiment;
  keep_integer("CYCLIC_SHIFT_Y", shift);
}
