/*
 * Measures on the displayed image from clicked points. Both commands check the record, collect
 * their clicks and convert them from axis values to fractional pixel positions, so the
 * calculations do not depend on the axis scales. The distance is only written out, while the arc
 * is sampled into work arrays, copied to the memory record and then drawn as a graph if the
 * graphics are open. The memory is touched only after the sampling has succeeded.
 */
#include "imageops/kit/distance_arc.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/input/coordinate_menu.h"
#include "graphics/system/attributes/curve_attributes.h"
#include "graphics/system/graphs/interactive_graph.h"
#include "imageops/kit/slice.h"
#include "maths/arrays/slices.h"
#include "maths/fitting/coordinates.h"
#include "maths/fitting/geometry.h"

namespace talvo {

// Both branches give 14 characters: the zero form has 10 for the number and four blanks after it,
// the place where the general form leaves room for an exponent.
std::string distance_millimetres_text(float millimetres) {
  // Zero has no magnitude for the general form: it is written as a fixed
  // number with six decimals in the same columns.
  if (millimetres == 0.0f) return format_f(0.0, 10, 6) + "    ";
  return format_g(millimetres, 14, 7);
}

}  // namespace talvo

using namespace talvo;

namespace {

// The clicked points in fractional pixel coordinates of the current data.
bool clicked_pixels(const IMAGE_RECORD& current, std::string_view prompt, const std::vector<std::string>& help,
                    int32_t points, bool join, std::vector<float>& px, std::vector<float>& py, int32_t& status) {
  int32_t count = 0;
  std::vector<float> x(static_cast<std::size_t>(points)), y(static_cast<std::size_t>(points));
  // The clicks are taken on the displayed data; the record is not changed.
  IMAGE_RECORD& shown = const_cast<IMAGE_RECORD&>(current);
  GS_INPS_FCOORDINATES(true, shown, std::string(prompt), static_cast<int32_t>(help.size()), help, join, points, count,
                       x, y, status);
  // A cancel counts as a normal way out: the status becomes good again, and the false return tells
  // the caller to stop without an error.
  if (status == STATUS_USER_ESCAPE) IO_STATUS_RESET(status);
  // Too few clicks also end the command, so after a true return px and py hold exactly the number
  // of points asked for and the callers can index them freely.
  if (status != STATUS_GOOD || count < points) return false;
  px.assign(x.size(), 0.0f);
  py.assign(y.size(), 0.0f);
  for (std::size_t i = 0; i < x.size(); ++i) {
    // The axis array maps the clicked value to a position in pixels, which may fall between two
    // pixel centres.
    MA_DC2PIXC(current.dim.x, current.size.x, current.XAXIS.data(), x[i], px[i], status);
    MA_DC2PIXC(current.dim.y, current.size.y, current.YAXIS.data(), y[i], py[i], status);
  }
  return status == STATUS_GOOD;
}

// Shared entry test of both commands. On false the status already holds the reason, so the caller
// just returns.
bool current_checked(const IMAGE_RECORD& current, std::string_view position, int32_t& status) {
  if (status_bad_on_entry(status, position)) return false;
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(current, check);
  if (check != STATUS_GOOD) {
    status_fail(status, TVO_BASE + check, position);
    return false;
  }
  return true;
}

}  // namespace

void TVO_DISTANCE(const IMAGE_RECORD& current, const EXPERIMENT_RECORD& experiment, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_DISTANCE V0.2";
  if (!current_checked(current, position, status)) return;
  IO_WRITE(" ", status);
  std::vector<float> px, py;
  if (!clicked_pixels(current, "ENTER POINTS FOR DISTANCE CALCULATION", {"Click on 2 X/Y coordinates"}, 2, true, px, py,
                      status))
    return;
  const float dx = px[1] - px[0];
  const float dy = py[1] - py[0];
  const float pixels = std::sqrt(dx * dx + dy * dy);
  // Each direction is scaled by its own pixel size before the root is taken, so pixels need not be
  // square. The sizes are in metres, hence the factor 1000. For dx = 3, dy = 4 and sizes of 0.0001
  // the result is 5 pixels and 0.5 millimetres.
  const float mx = dx * experiment.x_pixel_size;
  const float my = dy * experiment.y_pixel_size;
  const float millimetres = 1000.0f * std::sqrt(mx * mx + my * my);
  IO_WRITE("INFO: Distance between coordinates = " + format_f(pixels, 9, 2) + " pixels", status);
  IO_WRITE("INFO: Distance between coordinates = " + distance_millimetres_text(millimetres) + " millimetres", status);
  IO_WRITE(" ", status);
}

void TVO_ARCSLICE(const IMAGE_RECORD& current, const EXPERIMENT_RECORD& current_experiment, IMAGE_RECORD& memory,
                  EXPERIMENT_RECORD& memory_experiment, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_ARCSLICE V0.9";
  if (!current_checked(current, position, status)) return;
  std::vector<float> px, py;
  if (!clicked_pixels(
          current, "ENTER ARC THREE COORDINATES (START, MIDDLE, END)",
          {"In order to define an arc, three coordinates must", "be input in the following order: starting point,",
           "a point on the arc, and the end point. Note that", "changing the order of the first and third point",
           "will result in the 1-D slice being the opposite", "way round."},
          3, false, px, py, status))
    return;

  // A code other than 0 reports that no centre was found, separately from the status, so this case
  // ends with a warning and not with an error.
  int32_t code = 0;
  float xc = 0.0f, yc = 0.0f, radius = 0.0f;
  MA_CAL_CIRCENTRE(px[0], py[0], px[1], py[1], px[2], py[2], code, xc, yc, radius, status);
  if (status != STATUS_GOOD) return;
  if (code != 0) {
    // No circle passes through them: nothing is sampled, as for the
    // masking arc.
    IO_WRITE("WARNING: Arc centre cannot be calculated", status);
    return;
  }

  // The samples go to work arrays first, so that a refused arc leaves the
  // memory as it was.
  const int32_t max_points = std::max(memory.dim.x, 1);
  // The flag alone is not enough: the variances must also match the data in length, otherwise the
  // arc is sampled without them and a null pointer is passed.
  const bool variances = current.variances_exist && current.variances.size() == current.data.size();
  std::vector<float> abscissae(static_cast<std::size_t>(max_points)), values(abscissae.size()),
      errors(abscissae.size());
  int32_t truncated = 0;
  int32_t num_points = 0;
  MA_ARCSLICE(current.dim, current.data.data(), variances ? current.variances.data() : nullptr, px[0], py[0], px[1],
              py[1], px[2], py[2], xc, yc, 0.0f, variances, max_points, truncated, num_points, abscissae.data(),
              values.data(), errors.data(), status);
  if (status != STATUS_GOOD) return;
  // Keeps the copy loops within one row of the memory, including a row of length 0, for which the
  // work arrays still have one element.
  num_points = std::clamp(num_points, 0, memory.dim.x);

  for (int32_t k = 0; k < num_points; ++k)
    memory.data[static_cast<std::size_t>(k)] = values[static_cast<std::size_t>(k)];
  // The memory's variance array keeps variances, as every other record;
  // the graph draws their square roots as error bars.
  const bool memory_variances = memory.variances.size() == memory.data.size() && !memory.variances.empty();
  if (memory_variances) {
    for (int32_t k = 0; k < num_points; ++k) {
      // The sampling gives errors, so they are squared for storage: an error of 3 becomes a
      // variance of 9. Without source variances zeros are written, so that values from an earlier
      // result do not remain beside the new data.
      const float e = variances ? errors[static_cast<std::size_t>(k)] : 0.0f;
      memory.variances[static_cast<std::size_t>(k)] = e * e;
    }
  }
  // Done before the graph, which takes its axis, title and axis label from the memory record.
  store_one_row_result(current, current_experiment, "Arc Slice: ", num_points, memory, memory_experiment, status);
  IO_WRITE("INFO: The \"Arc-Slice\" is stored in the memory", status);

  // As every drawing of data, the graph is shown only while the low-level
  // graphics are open.
  int32_t s = STATUS_GOOD;
  // The result is already stored at this point, so returning here skips only the picture.
  if (!PG_INQ_OPEN(s) || num_points < 1) return;
  // Error bars follow the source data: they are switched on only if variances went into the
  // sampling.
  GS_SET_ERRORBARS(false, variances, status);
  // A single curve, whose first and last points are counted from 1.
  const int32_t first = 1;
  const int32_t last = num_points;
  GS_INT_XYEGRAPH(max_points, 1, 1, &first, &last, memory.XAXIS.data(), values.data(), errors.data(), errors.data(),
                  errors.data(), errors.data(), memory.title, "Pixels", memory.z_axis_label, status);
}
