/*
 * Two filters run over the current region of interest and write their result to the memory: a box
 * mean and a sliding median. Both take the same path: check the records, let the database override
 * the sizes held in imageops_state, ask for the sizes, filter, copy the auxiliary items, then copy
 * the experiment record and store the sizes. A bad status ends the run before those last two
 * steps. The held sizes are the prompts' own variables, so they can change earlier than the
 * database does.
 */
#include "imageops/smoothing_filters.h"

#include <cstdint>
#include <new>
#include <stdexcept>
#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "imageops/imageops_state.h"
#include "imageops/questions.h"
#include "imageops/record_guards.h"
#include "maths/arrays/arithmetic.h"
#include "maths/arrays/box_smooth.h"
#include "maths/arrays/image_copyaux.h"
#include "maths/arrays/median_filter.h"

using namespace talvo;

namespace {

// The saved sizes take the database's values when the keys exist.
void read_sizes(std::string_view x_key, std::string_view y_key, int32_t& x_size, int32_t& y_size,
                int32_t& status) {
  // The code from each lookup is not acted on; the size passed in is the fallback from earlier in
  // the run.
  int code = 0;
  IO_INQ_IKEYVALUE(x_key, x_size, code, status);
  IO_INQ_IKEYVALUE(y_key, y_size, code, status);
}

// Called as the last step of each filter, so a size reaches the database only once it has given a
// result.
void store_sizes(std::string_view x_key, std::string_view y_key, int32_t x_size, int32_t y_size, int32_t& status) {
  int code = 0;
  IO_SET_IKEYVALUE(x_key, x_size, code, status);
  IO_SET_IKEYVALUE(y_key, y_size, code, status);
}

}  // namespace

void TVO_BLUR(bool gui, const IMAGE_RECORD& current, const EXPERIMENT_RECORD& current_experiment,
              IMAGE_RECORD& memory, EXPERIMENT_RECORD& memory_experiment, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_BLUR V0.6 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(current, &memory, position, status)) return;
  imageops_values& saved = imageops_state();
  read_sizes("SMOOTH_X_SIZE", "SMOOTH_Y_SIZE", saved.blur_x_size, saved.blur_y_size, status);
  // The box may not be larger than the region of interest.
  const REGION_RECORD roi = current.roi;
  const PromptLines error = {"Number of pixels must be postive"};
  ask_integer(gui, true, 1, IO_REGION_NX(roi), true, "X BLUR SIZE", {"Number of pixels in \"top-hat\" in X-direction"},
              error, saved.blur_x_size, status);
  ask_integer(gui, true, 1, IO_REGION_NY(roi), true, "Y BLUR SIZE", {"Number of pixels in \"top-hat\" in Y-direction"},
              error, saved.blur_y_size, status);
  if (status != STATUS_GOOD) return;

  const int32_t wx = saved.blur_x_size;
  const int32_t wy = saved.blur_y_size;
  MA_TOPHATCON(current.dim, roi, current.data.data(), wx, wy, true, memory.dim, memory.data.data(), status);
  if (status != STATUS_GOOD) return;
  // Needs both variances in the current data and an array in the memory to receive them.
  if (holds_variances(current) && has_variance_array(memory)) {
    MA_TOPHATCON(current.dim, roi, current.variances.data(), wx, wy, true, memory.dim, memory.variances.data(),
                 status);
    // The mean of N independent values has 1/N of their mean variance, and the call above has
    // already taken the box mean. A 3 x 5 box over variances of 30 gives 30, then 30 / 15 = 2. The
    // element count is formed in 64 bits so that it cannot overflow.
    MA_RCMULT(memory.dim, roi, 1.0f / static_cast<float>(static_cast<int64_t>(wx) * wy), memory.variances.data(),
              status);
    if (status == STATUS_GOOD) memory.variances_exist = true;
  }
  MA_IMAGE_COPYAUX(true, true, false, current, memory, status);
  if (status != STATUS_GOOD) return;
  memory_experiment = current_experiment;
  store_sizes("SMOOTH_X_SIZE", "SMOOTH_Y_SIZE", wx, wy, status);
}

void TVO_MEDIANFILTER(bool gui, const IMAGE_RECORD& current, const EXPERIMENT_RECORD& current_experiment,
                      IMAGE_RECORD& memory, EXPERIMENT_RECORD& memory_experiment, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_MEDIANFILTER V0.7 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(current, nullptr, position, status)) return;
  // The check above is given no memory record, so the memory's arrays are tested here.
  if (!holds_arrays(memory)) return status_fail(status, TVO_BASE + 1, position);
  imageops_values& saved = imageops_state();
  read_sizes("MED_FILTER_X_SIZE", "MED_FILTER_Y_SIZE", saved.median_x_size, saved.median_y_size, status);
  const REGION_RECORD roi = current.roi;
  const PromptLines error = {"Enter integer within given range"};
  ask_integer(gui, true, 1, IO_REGION_NX(roi), true, "MEDIAN FILTER X-SIZE", {"Size of filter window in X-direction"},
              error, saved.median_x_size, status);
  ask_integer(gui, true, 1, IO_REGION_NY(roi), true, "MEDIAN FILTER Y-SIZE", {"Size of filter window in Y-direction"},
              error, saved.median_y_size, status);
  if (status != STATUS_GOOD) return;

  const int32_t wx = saved.median_x_size;
  const int32_t wy = saved.median_y_size;
  // Formed in 64 bits because the product may not fit 32: 50000 x 50000 = 2500000000 is above
  // INT32_MAX, 2147483647. The test must come before the narrowing cast in the filter call.
  const int64_t window = static_cast<int64_t>(wx) * wy;
  if (window > INT32_MAX) return status_fail(status, TVO_BASE + 1002, position);
  // Work space for the filter, owned here and sized for an uncut window: one column, then a value
  // and a tag for each window element. A window 5 wide and 3 high needs 3, 15 and 15.
  std::vector<float> column;
  std::vector<float> sorted;
  std::vector<int32_t> tags;
  try {
    column.assign(static_cast<std::size_t>(wy), 0.0f);
    sorted.assign(static_cast<std::size_t>(window), 0.0f);
    tags.assign(static_cast<std::size_t>(window), 0);
  } catch (const std::bad_alloc&) {
    // Lack of work space ends in the same failure code as an oversized window, so neither
    // exception leaves the routine.
    return status_fail(status, TVO_BASE + 1002, position);
  } catch (const std::length_error&) {
    return status_fail(status, TVO_BASE + 1002, position);
  }
  MA_MEDFILTER(current, wx, wy, static_cast<int32_t>(window), wy, memory, column.data(), sorted.data(), tags.data(),
               status);
  if (status != STATUS_GOOD) return;
  MA_IMAGE_COPYAUX(true, true, true, current, memory, status);
  if (status != STATUS_GOOD) return;
  memory_experiment = current_experiment;
  store_sizes("MED_FILTER_X_SIZE", "MED_FILTER_Y_SIZE", wx, wy, status);
}
