/*
 * Projects the same region of every image of a series onto a line and gathers the profiles as rows
 * of the current data. The series is defined first, which leaves its first image in the current
 * data; the members are then read one after another into the memory, optionally with a background
 * subtracted. The region is chosen once, on the first member that can be used, and serves for the
 * rest. Each profile is shown and saved to a file of its own, and at the end the current data is
 * cut down to the bins and rows that were filled.
 */
#include "series/fileseries/projections.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "calibration/integration/projection_centre.h"
#include "dialogue/database/database.h"
#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "fileio/commands/gui_input.h"
#include "fileio/commands/output_command.h"
#include "fileio/output_failure.h"
#include "graphics/system/session/macro_graphics.h"
#include "graphics/system/graphs/plot_data.h"
#include "maths/arrays/arithmetic.h"
#include "maths/arrays/projection.h"
#include "series/fileseries/fileseries_state.h"
#include "series/fileseries/series_definition.h"
#include "series/fileseries/series_run.h"

using talvo::EXPERIMENT_RECORD;
using talvo::IMAGE_RECORD;

namespace {

constexpr std::string_view kProjectionsPosition = "Subroutine TVO_FSPROJECTIONS ";

}  // namespace

void TVO_FSPROJECTIONS(const talvo::INPUT_OPTIONS_BLOCK& options, IMAGE_RECORD& current,
                       EXPERIMENT_RECORD& current_experiment, IMAGE_RECORD& memory,
                       EXPERIMENT_RECORD& memory_experiment, int32_t& status) {
  using namespace talvo;
  if (status_bad_on_entry(status, kProjectionsPosition)) return;
  if (!series_entry_checked(current, kProjectionsPosition, status)) return;
  MacroGraphics& g = macro_graphics();
  fileseries_state_block& kept = fileseries_state();

  TVO_FILE_SERIES series;
  // Starts as a value other than 0, so the command goes on only if the definition sets it to 0.
  int32_t defined = -2;
  TVO_DEF_FS(options, true, defined, current, series, current_experiment, status);
  if (defined != 0 || status != STATUS_GOOD) return;
  current.defined = true;
  // The members are read into the memory, each projected the same way: a
  // member whose file holds an image of another size than the first
  // file's is left out.
  const series_mask_kept mask(memory);
  // Taken once, before the loop, as the size that each member is compared with.
  const image_file_size first_file = series_first_file_size();

  g.GS_INPL({"SUBTRACT BACKGROUND IMAGE"},
            {"Enter \"YES\" if a background image is to input", "and subtracted from each image in the input",
             "file series."},
            kept.projection_subtract, status);
  if (status != STATUS_GOOD) return;
  IMAGE_RECORD background;
  int code = 0;
  int length = 0;
  if (kept.projection_subtract) {
    // Allocated with the array dimensions of the current data, and only when a background is
    // wanted.
    IO_IMAGE_ALLOCATE(current.dim.x, current.dim.y, false, background, status);
    if (status != STATUS_GOOD) return;
    IO_INQ_KEYVALUE("FS_PROJECTIONS_BACK_FILE", length, kept.projection_background, code, status);
    EXPERIMENT_RECORD background_experiment;
    series_background_read(options, kept.projection_background, background, background_experiment, status);
    if (status != STATUS_GOOD) return;
    // Stored only after the background was read without error, so that a name which failed is not
    // offered next time.
    talvo::store_trimmed_text("FS_PROJECTIONS_BACK_FILE", kept.projection_background, status);
  }
  IO_INQ_KEYVALUE("FS_PROJECTIONS_SAVE_EXT", length, kept.projection_extension, code, status);
  g.GS_INPC(true, "FILE EXTENSION FOR OUTPUT OF 1-D PROJECTIONS",
            {"Choose file extension for output files for projections"}, {"Enter short character string"},
            kept.projection_extension, status);
  if (status != STATUS_GOOD) return;
  talvo::store_trimmed_text("FS_PROJECTIONS_SAVE_EXT", kept.projection_extension, status);
  // No profile may replace an image of the series.
  if (!series_outputs_clear(series, kept.projection_extension, status)) return;

  int32_t n = series_member_count(series);
  // Each member needs one row of the current data: with 1000 rows, a series of 1200 files is cut
  // to its first 1000.
  if (n > current.dim.y) {
    IO_WRITE("WARNING: Only the first " + std::to_string(current.dim.y) +
                 " files of the series fit the program arrays; the others are not projected",
             status);
    n = current.dim.y;
  }
  series_started(status);
  bool projection_defined = false;
  float x[5] = {};
  float y[5] = {};
  std::vector<float> weights;
  int32_t bins = 0;
  series_clock clock;
  // The bin width is the mean of the two pixel sizes: sizes of 1.0 and 2.0 give a step of 1.5. It
  // is fixed before the loop so that the bins of all profiles match.
  const float step = 0.5f * (current_experiment.x_pixel_size + current_experiment.y_pixel_size);
  // The projections that replace files of an earlier run reach the disk a
  // few at a time.
  replacement_batch projections_held;
  for (int32_t i = 1; i <= n && status == STATUS_GOOD; ++i) {
    // Rows count from 1 but members from 0, hence i - 1: row 1 holds member 0.
    const std::string name = series_member_name(series, i - 1, status);
    float* row = current.data.data() + current.index(1, i);
    if (!series_member_of_size_read(options, name, true, first_file, memory, memory_experiment, status)) {
      // The row of a member left out holds no profile: the current data
      // held the first image when the series began.
      std::fill_n(row, current.dim.x, 0.0f);
      continue;
    }
    IO_IMAGE_ROIFULL(memory, status);
    // The pixel sizes that came with the member are replaced by those of the current experiment,
    // from which the step was made, so that one scale holds for the whole series.
    memory_experiment.x_pixel_size = current_experiment.x_pixel_size;
    memory_experiment.y_pixel_size = current_experiment.y_pixel_size;
    if (kept.projection_subtract) {
      IO_WRITE("INFO: Subtracting background", status);
      MA_RSUBTRACT(background.dim, background.roi, background.data.data(), memory.dim, memory.data.data(), status);
      if (status != STATUS_GOOD) break;
    }
    // Runs for the first member that was read, which need not be the first of the series. The end
    // points in x and y are kept for the later members.
    if (!projection_defined) {
      GS_MPLOT(memory, status);
      TVO_INP_PROJECTION(false, 0.0f, 0.0f, memory, memory_experiment, x, y, status);
      if (status != STATUS_GOOD) return;
      try {
        weights.assign(static_cast<std::size_t>(current.dim.x), 0.0f);
      } catch (const std::bad_alloc&) {
        return status_fail(status, TVO_BASE + 1002, kProjectionsPosition);
      }
      projection_defined = true;
      // Restarted here so that the time the user took to choose the region is not counted as
      // processing.
      clock.restart();
    }
    int32_t truncated = 0;
    std::vector<float> variances(static_cast<std::size_t>(current.dim.x), 0.0f);
    MA_PROJECTION(memory, memory_experiment, x, y, 0.0f, step, current.dim.x, truncated, bins, current.XAXIS.data(),
                  row, variances.data(), weights.data(), status);
    if (status != STATUS_GOOD) break;
    // The axis is written again after every projection, in units of bins with each value at the
    // middle of its bin: bin 1 is at 0.5 and bin 2 at 1.5.
    for (int32_t b = 1; b <= current.dim.x; ++b)
      current.XAXIS[static_cast<std::size_t>(b - 1)] = static_cast<float>(b) - 0.5f;
    show_profile(bins, current.XAXIS.data(), row, name, current.x_axis_label, status);

    const std::string output = series_output_name(name, kept.projection_extension, status);
    IO_WRITE("INFO: Saving projection to file:", status);
    IO_WRITE(output, status);
    // The output is limited to this member's row by narrowing the region for the call: member 3
    // with 500 bins is written from 1 to 500 of row 3. The former region is put back afterwards,
    // whatever the result.
    const REGION_RECORD kept_roi = current.roi;
    current.roi = REGION_RECORD{1, i, bins, i};
    int32_t result = 0;
    // The writer takes the name from its output-name argument.
    std::string written = output;
    FIO_GUI_OUT(output, "CURVO", true, current, current_experiment, written, result, status);
    // A failed output does not end the series, but a user escape keeps its status and so stops the
    // loop.
    if (status != STATUS_GOOD && status != STATUS_USER_ESCAPE) IO_STATUS_RESET(status);
    current.roi = kept_roi;
  }
  const double seconds = clock.seconds();
  // Comes before the status test, so that it is reached after a user escape too.
  report_held_outputs(projections_held, true, "projection file", status);
  if (status != STATUS_GOOD) return;

  // Without a projected member the size, title and axes are left alone. The rows of members left
  // out stay in the result as zeros, so that row j still belongs to member j of the series.
  if (projection_defined && bins >= 1 && n >= 1) {
    for (int32_t j = 1; j <= n; ++j) current.YAXIS[static_cast<std::size_t>(j - 1)] = static_cast<float>(j) - 0.5f;
    current.y_axis_label = "Image Number";
    // Only the used size shrinks to the bins and rows filled; the array dimensions stay the same.
    current.size = DIM_RECORD{bins, n};
    IO_IMAGE_ROIFULL(current, status);
    current.defined = true;
    current.mask_defined = false;
    current.title = series_title(series.first_file, series.last_file, status);
  }
  series_timing_report("INFO: Time for processing = ", seconds, memory.size.x, memory.size.y, n, false, status);
}
