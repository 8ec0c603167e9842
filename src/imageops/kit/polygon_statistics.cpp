/*
 * Lets the user outline part of the displayed image and works out intensity statistics for the
 * unmasked pixels whose centres lie in it. The clicked points become vertices, polygon_region
 * closes them and supplies a box of candidate pixels, and one pass over that box gathers the
 * count, extremes and sums from which the other figures follow. The results go to the console, a
 * message box and the internal variables. The average is kept in the kit state between calls, so
 * it has to be read for the integrated intensity before the new one replaces it. The message box
 * position is likewise read first and put back last.
 */
#include "imageops/kit/polygon_statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/system/input/coordinate_menu.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/page_regions.h"
#include "imageops/result_output.h"
#include "imageops/kit/polygon_region.h"
#include "imageops/kit/kit_state.h"
#include "maths/arrays/extremes.h"

namespace {

using namespace talvo;

constexpr std::string_view kPolygonStatisticsPosition = "Subroutine TVO_GSTATISTICS V0.17";
constexpr int32_t kMaxPoints = 199;

std::string g(double value) { return general_scaled(value, 12, 5); }

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The vertices of the region the points outline, without the closing one.
void region_vertices(const IMAGE_RECORD& data, int32_t count, const std::vector<float>& x, const std::vector<float>& y,
                     std::vector<float>& vx, std::vector<float>& vy) {
  // Points are used in the order of the clicks, and only the first count entries are vertices,
  // since the caller makes its vectors kMaxPoints long.
  if (count >= 3) {
    vx.assign(x.begin(), x.begin() + count);
    vy.assign(y.begin(), y.begin() + count);
    return;
  }
  float x_low, x_high, y_low, y_high;
  // The two clicks may be any pair of opposite corners: (7, 2) and (3, 9) give x from 3 to 7 and y
  // from 2 to 9.
  if (count == 2) {
    x_low = std::min(x[0], x[1]);
    x_high = std::max(x[0], x[1]);
    y_low = std::min(y[0], y[1]);
    y_high = std::max(y[0], y[1]);
  } else {
    // Through the centres of the region's corner pixels, taken from the axis
    // values so that calibrated axes select the same pixels as pixel
    // numbers do.
    const REGION_RECORD& r = data.roi;
    // A single point also ends here and its position is ignored. Region limits count from 1, so
    // columns 1 to 512 read axis elements 0 and 511.
    x_low = data.XAXIS[static_cast<std::size_t>(r.x_start - 1)];
    x_high = data.XAXIS[static_cast<std::size_t>(r.x_end - 1)];
    y_low = data.YAXIS[static_cast<std::size_t>(r.y_start - 1)];
    y_high = data.YAXIS[static_cast<std::size_t>(r.y_end - 1)];
  }
  // The corners follow one another round the outline; in another order the edges could cross and
  // enclose a different area.
  vx = {x_low, x_low, x_high, x_high};
  vy = {y_low, y_high, y_high, y_low};
}

}  // namespace

namespace talvo {

// Returned by reference, so that the same function serves to read the kept average and to replace
// it.
double& statistics_previous_average() { return kit_state().statistics_previous_average; }

}  // namespace talvo

// The early returns all come before the pixel loop, so an escape or a failure up to there changes
// neither the internal variables nor the kept average.
void TVO_GSTATISTICS(const IMAGE_RECORD& data, int32_t& status) {
  if (status_bad_on_entry(status, kPolygonStatisticsPosition)) return;
  {
    int32_t check = STATUS_GOOD;
    IO_IMAGE_CHECK(data, check);
    if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kPolygonStatisticsPosition);
  }
  float m_x_min = 0.0f, m_y_min = 0.0f, m_x_max = 0.0f, m_y_max = 0.0f;
  GS_INQ_MESSAGE(m_x_min, m_y_min, m_x_max, m_y_max, status);

  int32_t count = 0;
  std::vector<float> x(kMaxPoints), y(kMaxPoints);
  GS_INPS_FCOORDINATES(
      true, const_cast<IMAGE_RECORD&>(data), "ENTER COORDINATES TO DEFINE POLYGON REGION", 5,
      {"Click on points to define an arbitrary polygon", "region, in which various statistics will be", "calculated.",
       "No coordinates input will give the full ROI,", "and 2 coordinates will defined a rectangle."},
      true, kMaxPoints, count, x, y, status);
  if (status == STATUS_USER_ESCAPE) return IO_STATUS_RESET(status);
  if (status != STATUS_GOOD) return;

  std::vector<float> vx, vy;
  region_vertices(data, count, x, y, vx, vy);
  const polygon_region polygon(vx, vy);

  GS_LINESTYLE(1, 1.0f, 3, status);
  // The closed lists repeat the first vertex, which draws the last edge as well.
  PG_POLYLINE(static_cast<int32_t>(polygon.closed_x().size()), polygon.closed_x().data(), polygon.closed_y().data(),
              status);
  GS_FPROMPT(1, 1, {"PLEASE WAIT: CALCULATING POLYGON STATISTICS"}, status);
  GS_UPDATE(status);
  if (status != STATUS_GOOD) return;

  // The box only narrows the search; contains() still decides on each pixel. If the box ends
  // before it starts, the loops do not run and n stays 0.
  const REGION_RECORD box = polygon.pixel_box(data, data.roi.x_end, data.roi.y_end, status);
  if (status != STATUS_GOOD) return;

  // The extremes from the infinities (see settle_extremes).
  int64_t n = 0;
  float minimum = std::numeric_limits<float>::infinity();
  float maximum = -std::numeric_limits<float>::infinity();
  double sum = 0.0;
  double sum_squares = 0.0;
  int32_t max_x = 0, max_y = 0;
  for (int32_t row = box.y_start; row <= box.y_end; ++row) {
    const float py = data.YAXIS[static_cast<std::size_t>(row - 1)];
    for (int32_t col = box.x_start; col <= box.x_end; ++col) {
      const std::size_t i = data.index(col, row);
      // The lowest bit of a mask element excludes the pixel. The mask is read only when it is
      // defined, and testing it first spares masked pixels the slower polygon test.
      if (data.mask_defined && (data.mask[i] & 1u) != 0) continue;
      if (!polygon.contains(data.XAXIS[static_cast<std::size_t>(col - 1)], py)) continue;
      const float v = data.data[i];
      ++n;
      sum += v;
      sum_squares += static_cast<double>(v * v);
      if (v <= minimum) minimum = v;
      // The strict comparison keeps the first of several equal maxima, in order of rows and then
      // columns: for 5, 9, 9 the position is that of the first 9.
      if (v > maximum) {
        maximum = v;
        max_x = col;
        max_y = row;
      }
    }
  }

  // With no pixel counted, both extremes still hold their infinities at this point and the
  // position of the maximum is still (0, 0).
  settle_extremes(minimum, maximum);
  const double average = n > 0 ? sum / static_cast<double>(n) : 0.0;
  // No pixel gives an RMS of 0; rounding may leave the variance slightly
  // below 0, which is taken as 0; an average of 0 gives no gain.
  const double rms = n > 0 ? std::sqrt(sum_squares / static_cast<double>(n)) : 0.0;
  double sigma = 0.0;
  // The variance comes from the two sums, with n - 1 as divisor. For 2, 4 and 6 the sums are 12
  // and 56 and the average is 4, so the variance is (56 - 48) / 2 = 4, sigma is 2 and the gain 4 /
  // 4 = 1.
  if (n >= 2) {
    sigma = std::sqrt(
        std::max(0.0, (sum_squares - static_cast<double>(n) * average * average) / static_cast<double>(n - 1)));
  } else if (n == 1) {
    // One pixel would make the divisor n - 1 zero, so sigma takes the average instead.
    sigma = average;
  }
  const double gain = average != 0.0 ? sigma * sigma / average : 0.0;
  // The kept average acts as a background per pixel: after a region averaging 10, one of 50 pixels
  // with a total of 800 gives 800 - 500 = 300. On the first call it is 0 and the result equals the
  // sum.
  const double integrated = sum - static_cast<double>(n) * statistics_previous_average();

  std::vector<std::string> lines = {"Extremes of polygon (X/Y min, X/Y max) = ",
                                    format_f(polygon.x_min(), 10, 2) + format_f(polygon.y_min(), 10, 2) +
                                        format_f(polygon.x_max(), 10, 2) + format_f(polygon.y_max(), 10, 2),
                                    "Number of pixels inside polygon = " + format_i(n, 8)};
  // With fewer than two pixels only the extremes of the polygon and the count are shown.
  if (n >= 2) {
    lines.push_back("Smallest value = " + g(minimum) + " Largest value = " + g(maximum));
    lines.push_back("Largest value first found at pixel (" + format_i(max_x, 5) + "," + format_i(max_y, 5) + ")");
    lines.push_back("Total intensity = " + g(sum) + " (square root = " + g(std::sqrt(std::fabs(sum))) + ")");
    lines.push_back("Average intensity = " + g(average));
    lines.push_back("Root Mean Square (RMS) value = " + g(rms));
    lines.push_back("Standard Deviation = " + g(sigma) + " Gain (?) = " + g(gain));
    lines.push_back("Integrated intensity minus previous average = " + g(integrated));
    // The difference is negative when the region is weaker than the previous one, so the root is
    // taken of its absolute value.
    lines.push_back("Square root of above = " + g(std::sqrt(std::fabs(integrated))));
  }
  for (std::string& line : lines) {
    if (line.size() > 80) line.resize(80);
  }
  IO_WRITE("INFO: " + trimmed(lines.front()), status);
  for (std::size_t i = 1; i < lines.size(); ++i) IO_WRITE("      " + trimmed(lines[i]), status);

  // The box stays low on the page, over the image.
  GS_SET_MESSAGE(m_x_min, m_y_min, m_x_max, std::max(m_y_min + 0.1f, std::min(m_y_max, 0.3f)), status);
  GS_MESSAGE(static_cast<int32_t>(lines.size()), static_cast<int32_t>(lines.size()), lines, status);

  // The variables are set whatever the count, even when the lines above were left out.
  set_real_variable("##MINIMUM", minimum, status);
  set_real_variable("##MAXIMUM", maximum, status);
  set_real_variable("##MEAN", static_cast<float>(average), status);
  set_real_variable("##RMS", static_cast<float>(rms), status);
  set_real_variable("##SIGMA", static_cast<float>(sigma), status);
  set_real_variable("##TOTAL", static_cast<float>(sum), status);
  set_real_variable("##INTEG_MINUS_BACK", static_cast<float>(integrated), status);

  // Replaced only after the integrated intensity has used the old value. A polygon without counted
  // pixels stores 0.
  statistics_previous_average() = average;
  int32_t s = STATUS_GOOD;
  // A status of its own lets the old box position be put back even when an earlier call has
  // failed.
  GS_SET_MESSAGE(m_x_min, m_y_min, m_x_max, m_y_max, s);
}
