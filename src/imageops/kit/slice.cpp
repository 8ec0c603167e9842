#include "imageops/kit/slice.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/input/coordinate_menu.h"
#include "graphics/system/attributes/curve_attributes.h"
#include "graphics/system/graphs/interactive_graph.h"
#include "maths/arrays/slices.h"
#include "maths/fitting/coordinates.h"

namespace {

using namespace talvo;

constexpr std::string_view kSlicePosition = "Subroutine TVO_SLICE V0.8 ";

std::string without_trailing_blanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

namespace talvo {

void store_one_row_result(const IMAGE_RECORD& current, const EXPERIMENT_RECORD& current_experiment,
                          std::string_view title_prefix, int32_t num_points, IMAGE_RECORD& memory,
                          EXPERIMENT_RECORD& memory_experiment, int32_t& status) {
  for (int32_t k = 1; k <= num_points && k <= memory.dim.x; ++k)
    memory.XAXIS[static_cast<std::size_t>(k - 1)] = static_cast<float>(k) - 0.5f;
  if (!memory.YAXIS.empty()) memory.YAXIS[0] = 1.0f;
  memory.title = std::string(title_prefix) + without_trailing_blanks(current.title);
  if (memory.title.size() > IMAGE_TEXT_LENGTH) memory.title.resize(IMAGE_TEXT_LENGTH);
  memory.x_axis_label = "Pixels";
  memory.y_axis_label = "Not defined";
  memory.z_axis_label = current.z_axis_label;
  memory.mask_defined = false;
  memory.defined = true;
  memory.size = DIM_RECORD{num_points, 1};
  IO_IMAGE_ROIFULL(memory, status);
  memory_experiment = current_experiment;
}

}  // namespace talvo

void TVO_SLICE(const IMAGE_RECORD& current, const EXPERIMENT_RECORD& current_experiment, IMAGE_RECORD& memory,
               EXPERIMENT_RECORD& memory_experiment, int32_t& status) {
  if (status_bad_on_entry(status, kSlicePosition)) return;
  {
    int32_t check = STATUS_GOOD;
    IO_IMAGE_CHECK(current, check);
    if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kSlicePosition);
    IO_IMAGE_CHECK(memory, check);
    if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kSlicePosition);
  }
  int32_t count = 0;
  std::vector<float> x(2), y(2);
  // The coordinates are taken on the displayed data, which the caller left
  // on the page.
  IMAGE_RECORD& shown = const_cast<IMAGE_RECORD&>(current);
  GS_INPS_FCOORDINATES(true, shown, "ENTER ENDS OF SLICE (TWO COORDINATES)", 1,
                       {"Click on 2 X/Y coordinates, to define slice"}, true, 2, count, x, y, status);
  if (status == STATUS_USER_ESCAPE) return IO_STATUS_RESET(status);
  if (status != STATUS_GOOD) return;
  if (count < 2) return;

  float px[2], py[2];
  for (int i = 0; i < 2; ++i) {
    MA_DC2PIXC(current.dim.x, current.roi.x_end, current.XAXIS.data(), x[static_cast<std::size_t>(i)], px[i], status);
    MA_DC2PIXC(current.dim.y, current.roi.y_end, current.YAXIS.data(), y[static_cast<std::size_t>(i)], py[i], status);
  }
  if (status != STATUS_GOOD) return;

  // The samples go to work arrays first, so that a failure leaves the
  // memory as it was.
  const int32_t max_points = memory.dim.x;
  std::vector<float> abscissae(static_cast<std::size_t>(max_points)), values(abscissae.size()),
      errors(abscissae.size());
  int32_t truncated = 0;
  int32_t num_points = 0;
  MA_SLICE(current.dim, current.data.data(), current.variances_exist ? current.variances.data() : nullptr, px[0], py[0],
           px[1], py[1], 0.0f, current.variances_exist, max_points, truncated, num_points, abscissae.data(),
           values.data(), errors.data(), status);
  if (status != STATUS_GOOD) return;
  // Points less than a pixel apart give no sample: the memory keeps what it
  // holds rather than becoming a data set of nothing.
  if (num_points < 1) return;

  for (int32_t k = 0; k < num_points; ++k)
    memory.data[static_cast<std::size_t>(k)] = values[static_cast<std::size_t>(k)];
  // The memory's variance array keeps variances; the graph draws their
  // square roots as error bars.
  const bool memory_variances = memory.variances_exist && memory.variances.size() == memory.data.size();
  if (memory_variances) {
    for (int32_t k = 0; k < num_points; ++k) {
      const float e = current.variances_exist ? errors[static_cast<std::size_t>(k)] : 0.0f;
      memory.variances[static_cast<std::size_t>(k)] = e * e;
    }
  }
  store_one_row_result(current, current_experiment, "1-D Slice: ", num_points, memory, memory_experiment, status);
  IO_WRITE("INFO: The \"Slice\" is stored in the memory", status);

  // As every drawing of data, the graph is shown only while the low-level
  // graphics are open.
  int32_t s = STATUS_GOOD;
  if (!PG_INQ_OPEN(s)) return;
  GS_SET_ERRORBARS(false, memory_variances, status);
  const int32_t first = 1;
  const int32_t last = num_points;
  // The error arrays hold the samples' error bars (zeros without variances).
  GS_INT_XYEGRAPH(std::max(max_points, 1), 1, 1, &first, &last, memory.XAXIS.data(), values.data(), errors.data(),
                  errors.data(), errors.data(), errors.data(), memory.title, "Pixels", memory.z_axis_label, status);
}
