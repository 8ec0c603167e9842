/*
 * Fits a smooth surface to values picked from the displayed data and writes it over the region of
 * interest in the memory. The user clicks points, each takes the mean of a small block of the
 * current data, and the fit is then made to the RMS closeness asked for. The plot has to come
 * first because the clicks refer to it. The closeness lives in imageops_state and so carries over
 * to the next use. A refused fit ends the command before the auxiliary items and the title are
 * touched.
 */
#include "imageops/surface_points.h"

#include <algorithm>
#include <cmath>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "graphics/system/input/coordinate_menu.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/plot_data.h"
#include "imageops/imageops_state.h"
#include "imageops/record_guards.h"
#include "maths/arrays/image_copyaux.h"
#include "maths/fitting/element_of_coordinate.h"
#include "maths/fitting/surface_interpolation.h"

namespace talvo {

namespace {
// Shared by the click prompt and the fit: the point arrays handed to them have this length, with a
// separate count of the points in use.
constexpr int32_t kMaxPoints = 500;
}  // namespace

float clicked_point_value(const IMAGE_RECORD& current, float x, float y) {
  const int32_t x_end = current.roi.x_end;
  const int32_t y_end = current.roi.y_end;
  // element_of_coordinate gives the integer part of the pixel coordinate
  // plus 1: the clicked element itself.
  const int32_t ix = element_of_coordinate(current.XAXIS, x_end, x) - 1;
  const int32_t iy = element_of_coordinate(current.YAXIS, y_end, y) - 1;
  // The block runs from ix to ix + 2, with the clicked element in the middle. A click in element 1
  // gives ix = 0, which is cut to columns 1 and 2; at a corner 4 elements are averaged instead of
  // 9.
  const int32_t x1 = std::max(1, ix), x2 = std::min(x_end, ix + 2);
  const int32_t y1 = std::max(1, iy), y2 = std::min(y_end, iy + 2);
  float sum = 0.0f;
  int32_t count = 0;
  for (int32_t j = y1; j <= y2; ++j)
    for (int32_t i = x1; i <= x2; ++i) {
      sum += current.data[current.index(i, j)];
      ++count;
    }
  // If the cuts leave no element, the result is 0 rather than a division by zero.
  return count > 0 ? sum / static_cast<float>(count) : 0.0f;
}

bool fit_clicked_surface(const IMAGE_RECORD& current, std::vector<float> x, std::vector<float> y,
                         const std::vector<float>& z, float closeness, IMAGE_RECORD& memory, float& achieved,
                         int32_t& status) {
  // The count is taken before the padding and must not exceed kMaxPoints, or the resizes would
  // drop points that n still counts. x and y come by value so that the padding stays out of the
  // caller's vectors.
  const auto n = static_cast<int32_t>(z.size());
  x.resize(kMaxPoints);
  y.resize(kMaxPoints);
  std::vector<float> values(z);
  values.resize(kMaxPoints);
  std::vector<float> weights(kMaxPoints, 1.0f);
  int32_t failed = 0;
  float squares = 0.0f;
  MA_SINTERPOLATE(0, false, closeness, kMaxPoints, n, x.data(), y.data(), values.data(), memory.dim, current.roi,
                  current.XAXIS.data(), current.YAXIS.data(), weights.data(), failed, squares, memory.data.data(),
                  "SURFACE INTERPOLATION again with a larger RMS CLOSENESS OF FIT to go on", status);
  // A refusal is reported through failed, separately from the status, so both are tested.
  if (status != STATUS_GOOD || failed != 0) return false;
  // Turns the sum of squares over the n points into an RMS: a sum of 2 over 50 points gives
  // sqrt(0.04) = 0.2.
  achieved = n > 0 ? std::sqrt(squares / static_cast<float>(n)) : 0.0f;
  return true;
}

}  // namespace talvo

using namespace talvo;

void TVO_SURFACE(IMAGE_RECORD& current, IMAGE_RECORD& memory, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_SURFACE V0.7 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(current, &memory, position, status)) return;

  for (std::string_view line : {" ", "NOTE: The surface fitting method has been changed since Version 8.*",
                                "      (Previously polynomials were used, and now bi-cubic splines are",
                                "      used. Please examine results carefully.)", " "})
    IO_WRITE(line, status);
  GS_MPLOT(current, status);
  IO_WRITE("INFO: Control passed to graphics window", status);

  int32_t n = 0;
  std::vector<float> x(kMaxPoints), y(kMaxPoints);
  GS_INPS_FCOORDINATES(true, current, "CLICK ON COORDINATES, DEFINING THE SURFACE", 1,
                       {"Click on X/Y coordinates, defining the surface"}, false, kMaxPoints, n, x, y, status);
  // A status of its own lets the window announce the return of control even when the clicking
  // ended badly; the real status is tested only afterwards.
  int32_t shown = STATUS_GOOD;
  GS_FPROMPT(1, 1, {"CONTROL RETURNED TO TERMINAL WINDOW"}, shown);
  GS_UPDATE(shown);
  if (status != STATUS_GOOD) return;
  // Keeps the count inside the arrays before it sizes them and drives the loop.
  n = std::clamp(n, 0, kMaxPoints);
  x.resize(static_cast<std::size_t>(n));
  y.resize(static_cast<std::size_t>(n));
  std::vector<float> z(static_cast<std::size_t>(n));
  for (int32_t k = 0; k < n; ++k) z[k] = clicked_point_value(current, x[k], y[k]);

  float& closeness = imageops_state().surface_closeness;
  // A smaller value holds the surface nearer to the points; a larger one is easier to fit.
  IO_INPR(true, 0.0f, 1.7e38f, true, "RMS CLOSENESS OF FIT", 1,
          {"Enter required maximum RMS discrepancy between data and fit"}, 1, {"Enter real number"}, closeness,
          status);
  if (status != STATUS_GOOD) return;

  float achieved = 0.0f;
  if (!fit_clicked_surface(current, x, y, z, closeness, memory, achieved, status)) return;
  MA_IMAGE_COPYAUX(true, true, true, current, memory, status);
  if (status != STATUS_GOOD) return;
  // Set after the copy so that it replaces any title taken from the current data.
  memory.title = "INTERPOLATED SURFACE";
  IO_WRITE("INFO: Achieved RMS closeness of fit = " + format_g(achieved, 14, 7), status);
}
