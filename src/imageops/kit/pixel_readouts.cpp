/*
 * Reports the numbers behind a displayed image. TVO_PIXELXY and TVO_PEEP both build their text
 * with pixel_readout_lines and differ in where it goes, a message box or the terminal; TVO_NUMBERS
 * prints the table made by number_table. These three turn a clicked data coordinate into a pixel
 * through the axis values, the element being the floor of the pixel coordinate plus 1, and repeat
 * until no point is given. TVO_SATURATED counts pixels against a threshold, and TVO_XYGRAPH draws
 * the rows of the region as graphs one after another.
 */
#include "imageops/kit/pixel_readouts.h"

#include <algorithm>
#include <cmath>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "graphics/system/input/coordinate_input.h"
#include "graphics/system/input/coordinate_menu.h"
#include "graphics/system/attributes/curve_attributes.h"
#include "graphics/system/graphs/graph_engine.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/widgets/value_questions.h"
#include "imageops/kit/record_check.h"
#include "maths/fitting/coordinates.h"
#include "maths/fitting/region_statistics.h"

namespace {

using namespace talvo;

std::string g12(double value) { return format_g(value, 12, 5); }

// A d-spacing in a ten-character field: the fixed form, or ten asterisks
// for a value the field cannot hold (also an infinite one at the beam
// centre).
std::string d_field(double angstroms) {
  if (std::isfinite(angstroms)) {
    // The fixed form leaves the last four of the ten characters blank. A text of another length,
    // or with anything in those four places, does not fit the field and becomes asterisks.
    const std::string text = format_g(angstroms, 10, 5);
    if (text.size() == 10 && text.compare(6, 4, "    ") == 0) return text;
  }
  return std::string(10, '*');
}

// The pixel (column, row) of a data coordinate, counted from 1.
void clicked_pixel(const IMAGE_RECORD& data, float x, float y, float& px, float& py, int32_t& column, int32_t& row) {
  int32_t s = STATUS_GOOD;
  MA_DC2PIXC(data.dim.x, data.roi.x_end, data.XAXIS.data(), x, px, s);
  MA_DC2PIXC(data.dim.y, data.roi.y_end, data.YAXIS.data(), y, py, s);
  // A pixel coordinate of 4.3 is column 5. The clamp keeps the element within 1 and the region's
  // end, so that it can be used as an index: with an end of 100, 250.2 gives column 100. px and py
  // themselves stay unclamped, and the d-spacing is worked out from them.
  column = std::clamp(static_cast<int32_t>(std::floor(px)) + 1, 1, data.roi.x_end);
  row = std::clamp(static_cast<int32_t>(std::floor(py)) + 1, 1, data.roi.y_end);
}

// The box has sides of 2 * half + 1 and is cut at element 1 and at the region's end. The sum is
// divided by the number of elements really visited: at pixel (1,1) with half 1, in a larger
// region, that is 4 and not 9. Masked elements are counted too.
double box_mean(const IMAGE_RECORD& data, int32_t column, int32_t row, int32_t half) {
  double sum = 0.0;
  int32_t n = 0;
  for (int32_t y = std::max(1, row - half); y <= std::min(data.roi.y_end, row + half); ++y)
    for (int32_t x = std::max(1, column - half); x <= std::min(data.roi.x_end, column + half); ++x) {
      sum += data.data[data.index(x, y)];
      ++n;
    }
  return n > 0 ? sum / n : 0.0;
}

// One point from the spy-glass input; false when none was given, after an
// escape (status reset) or an error.
bool one_point(const IMAGE_RECORD& data, const std::vector<std::string>& help, float& x, float& y, int32_t& status) {
  int32_t count = 0;
  std::vector<float> xs(1), ys(1);
  GS_INPS_FCOORDINATES(true, const_cast<IMAGE_RECORD&>(data), "CLICK ON IMAGE PIXEL", static_cast<int32_t>(help.size()),
                       help, false, 1, count, xs, ys, status);
  // An escape is the normal way to finish, so it is turned into a plain false with a good status,
  // and the callers can go on to their closing steps.
  if (status == STATUS_USER_ESCAPE) {
    IO_STATUS_RESET(status);
    return false;
  }
  if (status != STATUS_GOOD || count < 1) return false;
  x = xs[0];
  y = ys[0];
  return true;
}

}  // namespace

namespace talvo {

// The caller decides through with_d whether the d-spacing lines are added, since they need the
// wavelength, distance, beam centre and pixel sizes of the experiment.
std::vector<std::string> pixel_readout_lines(const IMAGE_RECORD& data, const EXPERIMENT_RECORD& experiment, float x,
                                             float y, bool with_d) {
  float px = 0.0f, py = 0.0f;
  int32_t column = 1, row = 1;
  clicked_pixel(data, x, y, px, py, column, row);
  std::vector<std::string> lines = {"Data coordinate = (" + g12(x) + "," + g12(y) + ")",
                                    "Pixel = (" + format_i(column, 5) + "," + format_i(row, 5) + ")",
                                    "Pixel intensity = " + g12(data.data[data.index(column, row)]),
                                    "Average 3*3 intensity = " + g12(box_mean(data, column, row, 1)),
                                    "Average 5*5 intensity = " + g12(box_mean(data, column, row, 2))};
  if (with_d) {
    // The beam centre is in pixels: the click is taken as a pixel position
    // first, so that calibrated axes give the same angle.
    const double dx = (static_cast<double>(px) - experiment.x_beam) * experiment.x_pixel_size;
    const double dy = (static_cast<double>(py) - experiment.y_beam) * experiment.y_pixel_size;
    // The distance from the beam centre over the sample distance is the tangent of the full
    // scattering angle; Bragg's law below takes half of that angle.
    const double two_theta = std::atan(std::sqrt(dx * dx + dy * dy) / experiment.sample_distance);
    // The wavelength is in metres and 1.0e10 gives Angstroms. With equal radius and distance the
    // angle is 45 degrees, and a wavelength of 1.0e-10 gives 1.0e-10 / (2 * sin 22.5) or about
    // 1.307 Angstroms. At the beam centre the sine is zero and d infinite, which d_field prints as
    // asterisks.
    const double d = experiment.wavelength / (2.0 * std::sin(two_theta * 0.5)) * 1.0e10;
    // For order n Bragg's law gives n times the first-order spacing, so the example above
    // continues with about 2.613 and 3.920.
    for (int order = 1; order <= 3; ++order)
      lines.push_back("d spacing (order = " + std::to_string(order) + ") = " + d_field(order * d) + " Angstroms");
  }
  return lines;
}

// Makes an 11 by 11 table centred on the given pixel, which may lie outside the data: places
// beyond the region are shown as dots. A first pass finds the range of the values, which settles
// one number format for the whole table.
std::vector<std::string> number_table(const IMAGE_RECORD& data, int32_t column, int32_t row) {
  const REGION_RECORD& r = data.roi;
  float minimum = 1.7e38f, maximum = -1.7e38f;
  for (int32_t y = std::max(1, row - 5); y <= std::min(r.y_end, row + 5); ++y)
    for (int32_t x = std::max(1, column - 5); x <= std::min(r.x_end, column + 5); ++x) {
      minimum = std::min(minimum, data.data[data.index(x, y)]);
      maximum = std::max(maximum, data.data[data.index(x, y)]);
    }
  // The limits keep a value to six characters, so that a blank is left in its field of seven. A
  // range below 1 would round to nearly equal integers, so 0.1 to 0.6 is shown with exponents. If
  // no element was visited, the starting values give a negative range and the exponent form is
  // chosen.
  const bool integers = maximum <= 999999.0f && minimum >= -99999.0f && maximum - minimum >= 1.0f;
  // Seven characters, the width of a value column, so that the columns stay in line across the
  // edge of the region.
  const std::string dot = "      .";
  std::vector<std::string> lines;
  // Runs from the highest row down, so that rows increase upwards in the printed table.
  for (int32_t y = row + 5; y >= row - 5; --y) {
    // The blank line stands where the exponent form has its second line, and keeps the rows spaced
    // out.
    if (integers && y != row + 5) lines.emplace_back("");
    if (y < r.y_start || y > r.y_end || y < 1) {
      std::string line;
      for (int i = 0; i < 11; ++i) line += dot;
      lines.push_back(line);
      continue;
    }
    std::string values, exponents;
    for (int32_t x = column - 5; x <= column + 5; ++x) {
      if (x < r.x_start || x > r.x_end || x < 1) {
        values += dot;
        exponents += dot;
        continue;
      }
      const float v = data.data[data.index(x, y)];
      if (integers) {
        values += format_i(static_cast<int64_t>(std::round(v)), 7);
      } else {
        // The ten characters are split over two lines: 1250 becomes "1.250" with "E+03" below it.
        // Both parts are padded to seven characters.
        const std::string e = format_e(v, 10, 3, 1);
        values += " " + e.substr(0, 6);
        exponents += "   " + e.substr(6, 4);
      }
    }
    lines.push_back(values);
    if (!integers) lines.push_back(exponents);
  }
  return lines;
}

}  // namespace talvo

void TVO_PIXELXY(const IMAGE_RECORD& data, const EXPERIMENT_RECORD& experiment, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine TVO_PIXELXY V0.12";
  if (status_bad_on_entry(status, kPosition)) return;
  if (!record_ok(data, kPosition, status)) return;
  float m_x_min = 0.0f, m_y_min = 0.0f, m_x_max = 0.0f, m_y_max = 0.0f;
  // The message region is noted before the loop, which changes it for its read-outs, and is set
  // back at the end.
  GS_INQ_MESSAGE(m_x_min, m_y_min, m_x_max, m_y_max, status);
  float g_x_min = 0.0f, g_y_min = 0.0f, g_x_max = 0.0f, g_y_max = 0.0f;
  GS_INQ_GUIREGION(g_x_min, g_y_min, g_x_max, g_y_max, status);
  // All three are needed, because the d-spacing formula uses each of them.
  const bool with_d = experiment.wavelength_defined && experiment.distance_defined && experiment.beam_centre_defined;
  float x = 0.0f, y = 0.0f;
  while (status == STATUS_GOOD &&
         one_point(data,
                   {"Click on coordinate to obtain information", "on position and intensity. If the experimental",
                    "geometry has been defined, d-spacing information", "will also be output."},
                   x, y, status)) {
    const std::vector<std::string> lines = pixel_readout_lines(data, experiment, x, y, with_d);
    // The top of the box is the lower of the message and menu region tops, but at least 0.1 above
    // the bottom. From a bottom of 0.0, tops of 0.3 and 0.2 give 0.2, while tops of 0.3 and 0.05
    // give 0.1.
    GS_SET_MESSAGE(m_x_min, m_y_min, m_x_max, std::max(m_y_min + 0.1f, std::min(m_y_max, g_y_max)), status);
    GS_MESSAGE(static_cast<int32_t>(lines.size()), static_cast<int32_t>(lines.size()), lines, status);
    GS_MPLOT(data, status);
  }
  if (status != STATUS_GOOD) return;
  GS_SET_MESSAGE(m_x_min, m_y_min, m_x_max, m_y_max, status);
}

void TVO_PEEP(const IMAGE_RECORD& data, const EXPERIMENT_RECORD& experiment, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine TVO_PEEP ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (!record_ok(data, kPosition, status)) return;
  GS_MPLOT(data, status);
  while (status == STATUS_GOOD) {
    int32_t count = 0;
    std::vector<float> x(1), y(1);
    GS_INP_COORDINATES(GS_REGION{0.0f, 0.0f, 0.7071068f, 0.1f}, 1, {"CLICK ON IMAGE PIXEL"},
                       {"Click on pixel of interest"}, false, 1, count, x, y, status);
    // The status goes back as the input left it; unlike one_point, this loop does not reset an
    // escape.
    if (status != STATUS_GOOD || count < 1) return;
    for (const std::string& line : pixel_readout_lines(data, experiment, x[0], y[0], experiment.wavelength_defined))
      IO_WRITE(line, status);
  }
}

void TVO_NUMBERS(const IMAGE_RECORD& data, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine TVO_NUMBERS V0.6 ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (!record_ok(data, kPosition, status)) return;
  float x = 0.0f, y = 0.0f;
  while (
      one_point(data,
                {"Click on centre of region, for which intensity", "values are to be output. The intensity information",
                 "of the 11 * 11 region centred on the clicked", "pixel will be output in the terminal window.",
                 "When finished click in the text prompt box."},
                x, y, status)) {
    float px = 0.0f, py = 0.0f;
    // The position is not clamped to the region as clicked_pixel does it, so the table stays
    // centred on the click. With a region starting at 1, a pixel coordinate of -2.5 gives column
    // -2, and the table covers columns -7 to 3: eight dots, then three values.
    int32_t s = STATUS_GOOD;
    MA_DC2PIXC(data.dim.x, data.roi.x_end, data.XAXIS.data(), x, px, s);
    MA_DC2PIXC(data.dim.y, data.roi.y_end, data.YAXIS.data(), y, py, s);
    // Held in floating point first, so that no far click overflows.
    const int32_t column = static_cast<int32_t>(std::clamp(std::floor(px) + 1.0f, -1.0e6f, 1.0e6f));
    const int32_t row = static_cast<int32_t>(std::clamp(std::floor(py) + 1.0f, -1.0e6f, 1.0e6f));
    IO_WRITE("INFO: Data coordinate = (" + g12(x) + "," + g12(y) + ")", status);
    IO_WRITE("      Pixel = (" + format_i(column, 5) + "," + format_i(row, 5) + ")", status);
    for (const std::string& line : number_table(data, column, row)) IO_WRITE(line, status);
    if (status != STATUS_GOOD) return;
  }
}

void TVO_SATURATED(const IMAGE_RECORD& data, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine TVO_SATURATED V0.5 ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (!record_ok(data, kPosition, status)) return;
  // Starts from the record's overload value; the answer changes this local copy and not the
  // record.
  float threshold = data.overload_value;
  GS_INPR(false, 0.0f, 0.0f, true, "THRESHOLD VALUE (INCLUSIVE)", 1, {"Enter threshold value for counting pixels"}, 1,
          {"Enter valid real"}, threshold, status);
  if (status != STATUS_GOOD) return;
  int32_t count = 0;
  MA_SATURATED(data.dim, data.roi, data.data.data(), threshold, count, status);
  const std::string line = "INFO: Number of pixels equal and above threshold value = " + format_i(count, 12);
  GS_FPROMPT(1, 1, {line}, status);
  IO_WRITE(line, status);
}

void TVO_XYGRAPH(const IMAGE_RECORD& data, int32_t& status) {
  if (status != STATUS_GOOD) return;
  bool x_errors = false, y_errors = false;
  // The present flags are read before they are switched off, so that they can be restored after
  // the last graph.
  GS_INQ_ERRORBARS(x_errors, y_errors, status);
  GS_SET_ERRORBARS(false, false, status);
  const REGION_RECORD& r = data.roi;
  for (int32_t row = r.y_start; row <= r.y_end && status == STATUS_GOOD; ++row) {
    // The question comes before each graph but the first, so a region of one row asks nothing. An
    // answer of no, or an error, leaves by break and not by return, because the error-bar flags
    // must still be set back.
    if (row != r.y_start) {
      bool more = true;
      IO_INPL(true, false, true, true, "CONTINUE", 1, {"\"YES\" for further 1-D graphs, \"NO\" to exit"}, 1,
              {"Enter \"YES\" or \"NO\""}, more, status);
      if (status != STATUS_GOOD || !more) break;
    }
    // The pointer is to element 1 of the row, not to the region's start, so that x_start and x_end
    // pick the same elements in the data as in the x axis.
    GS_XYSGRAPH(data.dim.x, r.x_start, r.x_end, data.XAXIS.data(), data.data.data() + data.index(1, row), data.title,
                data.x_axis_label, data.z_axis_label, status);
  }
  // The error-bar flags are set back whatever ended the graphs.
  int32_t s = STATUS_GOOD;
  GS_SET_ERRORBARS(x_errors, y_errors, s);
}
