/*
 * Projects a region of the current image onto one dimension and keeps the binned result as a
 * single row in the memory image. The region's points come from the user, MA_PROJECTION fills work
 * arrays from them, and only after it succeeds are the bins copied to the memory. The graph is
 * then drawn from the work arrays together with the axis, title and label of the memory record, so
 * the record has to be completed first.
 */
#include "imageops/kit/projection.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/curve_attributes.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/graphs/interactive_graph.h"
#include "graphics/system/widgets/message_boxes.h"
#include "imageops/projection_input.h"
#include "imageops/kit/slice.h"
#include "maths/arrays/projection.h"

using namespace talvo;

namespace {

constexpr std::string_view kProjectionPosition = "Subroutine TVO_PROJECTION V0.8 ";

}  // namespace

void TVO_PROJECTION(IMAGE_RECORD& current, const EXPERIMENT_RECORD& current_experiment, IMAGE_RECORD& memory,
                    EXPERIMENT_RECORD& memory_experiment, int32_t& status) {
  if (status_bad_on_entry(status, kProjectionPosition)) return;
  {
    int32_t check = STATUS_GOOD;
    IO_IMAGE_CHECK(current, check);
    if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kProjectionPosition);
    // The variable check can be used again because it is still good whenever this line is reached.
    IO_IMAGE_CHECK(memory, check);
    if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kProjectionPosition);
  }
  float x[5];
  float y[5];
  TVO_INP_PROJECTION(false, 0.0f, 0.0f, current, current_experiment, x, y, status);
  // Any status but a good one goes back as it is, with the memory untouched.
  if (status != STATUS_GOOD) return;

  // The bins go to work arrays first, so that a failure leaves the memory
  // as it was.
  const int32_t max_bins = memory.dim.x;
  // The number of bins is limited by the width of the memory, but the arrays take the larger
  // width: a memory of 1024 columns and an image of 2048 give at most 1024 bins in arrays of 2048.
  const std::size_t work = static_cast<std::size_t>(std::max(max_bins, current.dim.x));
  std::vector<float> abscissae, values, variances, weights;
  try {
    abscissae.assign(work, 0.0f);
    values.assign(work, 0.0f);
    variances.assign(work, 0.0f);
    weights.assign(work, 0.0f);
  } catch (const std::bad_alloc&) {
    // Running out of memory becomes an error status here, so the exception does not leave the
    // routine.
    return status_fail(status, TVO_BASE + 1002, kProjectionPosition);
  }
  GS_FPROMPT(1, 1, {"CALCULATING PROJECTION (this may take a while)"}, status);
  GS_UPDATE(status);

  // The bin width is the mean of the two pixel sizes: sizes of 50 and 100 give bins of 75.
  const float bin_width = (current_experiment.x_pixel_size + current_experiment.y_pixel_size) / 2.0f;
  int32_t truncated = 0;
  int32_t num_bins = 0;
  MA_PROJECTION(current, current_experiment, x, y, 0.0f, bin_width, max_bins, truncated, num_bins, abscissae.data(),
                values.data(), variances.data(), weights.data(), status);
  if (status != STATUS_GOOD) return;

  for (int32_t k = 0; k < num_bins; ++k) memory.data[static_cast<std::size_t>(k)] = values[static_cast<std::size_t>(k)];
  // Variances are written only if the memory has an array for them that is as long as its data.
  const bool memory_variances = memory.variances_exist && memory.variances.size() == memory.data.size();
  if (memory_variances) {
    // An image without variances writes zeros, so that no older variances stay beside the new
    // values.
    for (int32_t k = 0; k < num_bins; ++k)
      memory.variances[static_cast<std::size_t>(k)] =
          current.variances_exist ? variances[static_cast<std::size_t>(k)] : 0.0f;
  }
  store_one_row_result(current, current_experiment, "1-D Projection: ", num_bins, memory, memory_experiment,
                       status);
  IO_WRITE("INFO: The \"Projection\" is stored in the memory", status);

  // The graph's error bars are the square roots of the bins' variances
  // (zeros without variances).
  std::vector<float> errors(work, 0.0f);
  // A variance below 0 is taken as 0 before the root: 9 gives an error of 3, and -1 gives 0.
  if (current.variances_exist)
    for (int32_t k = 0; k < num_bins; ++k)
      errors[static_cast<std::size_t>(k)] = std::sqrt(std::max(variances[static_cast<std::size_t>(k)], 0.0f));
  int32_t s = STATUS_GOOD;
  // Without open graphics only the graph is left out; the projection is already stored and status
  // is unaffected.
  if (!PG_INQ_OPEN(s)) return;
  GS_SET_ERRORBARS(false, memory_variances, status);
  // The graph has one curve, whose range counts from 1 and is passed by address. The same error
  // array serves for all four error arguments.
  const int32_t first = 1;
  const int32_t last = num_bins;
  GS_INT_XYEGRAPH(std::max(max_bins, 1), 1, 1, &first, &last, memory.XAXIS.data(), values.data(), errors.data(),
                  errors.data(), errors.data(), errors.data(), memory.title, "Pixels", memory.z_axis_label, status);
}
