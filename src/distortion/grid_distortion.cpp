/*
 * Turns the table of found grid holes into pixel sizes, a grid rotation and a distortion for each
 * hole. Distances between holes, set against the known hole spacing, give the pixel sizes, and
 * these scale the row and column angles, so the spacing loops must run first. The measured results
 * are then the defaults for the answers that fix the ideal lattice, from which the last loop
 * subtracts the measured positions. The experiment record is written along the way: a failure at
 * the pixel-size prompts leaves the measured sizes in it.
 */
#include "distortion/grid_distortion.h"

#include <cmath>
#include <string>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"

using namespace talvo;

namespace {

// Used both to show the angle in degrees and to turn the answer back into radians, so an accepted
// default returns the measured angle.
constexpr double kDegrees = 180.0 / 3.1415925;
const std::vector<std::string> kRange = {"Value must be within given range"};

// Keeps running sums only, so a value cannot be taken out again. With no values the mean is 0/0,
// hence callers must know that n is above zero.
struct sample {
  double sum = 0.0;
  double sum2 = 0.0;
  int64_t n = 0;
  void add(double v) {
    sum += v;
    sum2 += v * v;
    ++n;
  }
  double mean() const { return sum / static_cast<double>(n); }
  // The sample standard deviation; with one value it is taken as the value.
  double sd() const {
    if (n < 2) return mean();
    // For the values 2 and 4 the sums are 6 and 20, so the variance is (20 - 36 / 2) / 1 = 2.
    const double var = (sum2 - sum * sum / static_cast<double>(n)) / static_cast<double>(n - 1);
    // Rounding can make the variance of nearly equal values slightly negative, which would turn
    // the root into NaN.
    return var > 0.0 ? std::sqrt(var) : 0.0;
  }
};

float px(const GRID_PEAK_TABLE& t, int32_t i, int32_t j) { return t.x[t.at(i, j)]; }
float py(const GRID_PEAK_TABLE& t, int32_t i, int32_t j) { return t.y[t.at(i, j)]; }

// The end holes of row j (by_row) or column j: the first of 1, 2 and the
// last of C, C - 1 that is found; false when the line does not count.
bool ends(const GRID_PEAK_TABLE& t, bool by_row, int32_t j, int32_t& first, int32_t& last) {
  const int32_t count = by_row ? t.columns : t.rows;
  // The range test comes first so that a line of one hole does not look up hole 0 or 2. Such a
  // line, or one with a single end hole found, fails below because first < last does not hold.
  auto found = [&](int32_t k) { return k >= 1 && k <= count && (by_row ? t.found(k, j) : t.found(j, k)); };
  first = found(1) ? 1 : (found(2) ? 2 : 0);
  last = found(count) ? count : (found(count - 1) ? count - 1 : 0);
  return first > 0 && last > 0 && first < last;
}

void point_of(const GRID_PEAK_TABLE& t, bool by_row, int32_t j, int32_t k, float& x, float& y) {
  // k runs along the line and j selects it, so the table's column and row arguments change places
  // for a column.
  x = by_row ? px(t, k, j) : px(t, j, k);
  y = by_row ? py(t, k, j) : py(t, j, k);
}

std::string size_line(const std::string& text, double spacing, const sample& s) {
  // The relative error of the spacing is carried over to the size: with 1000 microns between
  // holes, a mean of 10 pixels and a deviation of 0.1, the line shows 100 +- 1.
  const double size = spacing / s.mean();
  const double error = s.sd() / s.mean() * size;
  return text + format_f(size, 12, 4) + " +- " + format_f(error, 10, 4) + " microns";
}

std::string angle_text(const sample& s) {
  return format_f(s.mean() * kDegrees, 12, 6) + " +- " + format_f(s.sd() * kDegrees, 10, 4) + " degrees";
}

}  // namespace

void TVO_2DDISTORTION(GRID_PEAK_TABLE& t, float grid_spacing, EXPERIMENT_RECORD& experiment, int32_t& status) {
  constexpr const char* kPosition = "Subroutine TVO_2DDISTORTION ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (t.max_columns < 1) return status_fail(status, TVO_BASE + 1, kPosition);
  if (t.max_rows < 1) return status_fail(status, TVO_BASE + 2, kPosition);
  if (t.columns < 1 || t.columns > t.max_columns) return status_fail(status, TVO_BASE + 5, kPosition);
  if (t.rows < 1 || t.rows > t.max_rows) return status_fail(status, TVO_BASE + 6, kPosition);
  const double S = grid_spacing;

  // Spacings between the end holes of rows and of columns, and between
  // found neighbours.
  sample rows, columns, both, row_pairs, column_pairs;
  // The first pass takes the rows, the second the columns. Each usable line adds one value
  // whatever its length, and gaps inside it do no harm.
  for (int pass = 0; pass < 2; ++pass) {
    const bool by_row = pass == 0;
    const int32_t lines = by_row ? t.rows : t.columns;
    for (int32_t j = 1; j <= lines; ++j) {
      int32_t first = 0, last = 0;
      if (!ends(t, by_row, j, first, last)) continue;
      float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      point_of(t, by_row, j, first, x1, y1);
      point_of(t, by_row, j, last, x2, y2);
      // Divides by the steps between the end holes, not by the holes found: holes 2 and 9 lying 70
      // pixels apart give 70 / 7 = 10.
      const float d = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1)) / static_cast<float>(last - first);
      (by_row ? rows : columns).add(d);
      both.add(d);
    }
  }
  for (int32_t j = 1; j <= t.rows; ++j)
    for (int32_t i = 1; i <= t.columns; ++i) {
      if (!t.found(i, j)) continue;
      if (i < t.columns && t.found(i + 1, j)) {
        const float dx = px(t, i + 1, j) - px(t, i, j), dy = py(t, i + 1, j) - py(t, i, j);
        // The squared distance is collected, so that the root of the mean further down is the RMS
        // spacing. Each pair is met once, from its hole with the lower number.
        row_pairs.add(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
      }
      if (j < t.rows && t.found(i, j + 1)) {
        const float dx = px(t, i, j + 1) - px(t, i, j), dy = py(t, i, j + 1) - py(t, i, j);
        column_pairs.add(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
      }
    }
  // Without usable rows, columns and neighbours there is nothing to average:
  // the pixel sizes and distortions are left as they are.
  if (rows.n == 0 || columns.n == 0 || row_pairs.n == 0 || column_pairs.n == 0) {
    IO_WRITE("WARNING: Too few grid peaks to calculate pixel sizes and distortions", status);
    return;
  }
  experiment.x_pixel_size = static_cast<float>(S / rows.mean() * 1.0e-6);
  IO_WRITE(size_line("INFO: Average pixel size in X-direction = ", S, rows), status);
  experiment.y_pixel_size = static_cast<float>(S / columns.mean() * 1.0e-6);
  IO_WRITE(size_line("INFO: Average pixel size in Y-direction = ", S, columns), status);
  IO_WRITE(size_line("INFO: Overall average pixel size = ", S, both), status);
  const double rms_x = std::sqrt(row_pairs.mean());
  const double rms_y = std::sqrt(column_pairs.mean());
  // The RMS sizes replace the averages stored above; they scale the angles and become the defaults
  // for the ideal sizes. The factor 1.0e-6 turns microns into metres.
  experiment.x_pixel_size = static_cast<float>(S / rms_x * 1.0e-6);
  IO_WRITE("INFO: RMS pixel size in X-direction = " + format_f(S / rms_x, 12, 4), status);
  experiment.y_pixel_size = static_cast<float>(S / rms_y * 1.0e-6);
  IO_WRITE("INFO: RMS pixel size in Y-direction = " + format_f(S / rms_y, 12, 4), status);

  // Rotation of the grid from the rows and from the columns.
  const float sx = experiment.x_pixel_size;
  const float sy = experiment.y_pixel_size;
  sample row_angles, column_angles, angles;
  for (int32_t j = 1; j <= t.rows; ++j) {
    int32_t first = 0, last = 0;
    if (!ends(t, true, j, first, last)) continue;
    // Both differences are scaled to real lengths first, since pixels that are not square would
    // otherwise falsify the angle.
    const double a = std::atan2((py(t, last, j) - py(t, first, j)) * sy, (px(t, last, j) - px(t, first, j)) * sx);
    row_angles.add(a);
    angles.add(a);
  }
  for (int32_t i = 1; i <= t.columns; ++i) {
    int32_t first = 0, last = 0;
    if (!ends(t, false, i, first, last)) continue;
    // A column turned by an angle a runs along (-sin a, cos a), so the x difference is taken first
    // minus last. A column going from (0, 0) to (-1, 10) and a row going from (0, 0) to (10, 1)
    // then both give atan2(1, 10) with square pixels.
    const double a = std::atan2((px(t, i, first) - px(t, i, last)) * sx, (py(t, i, last) - py(t, i, first)) * sy);
    column_angles.add(a);
    angles.add(a);
  }
  IO_WRITE("INFO: Average rotation based on rows = " + angle_text(row_angles), status);
  IO_WRITE("INFO: Average rotation based on columns = " + angle_text(column_angles), status);
  const double difference = std::fabs(row_angles.mean() - column_angles.mean());
  if (difference > 0.6981316 && difference <= 1.3962634) {
    IO_WRITE("INFO: The grid appears to be hexagonal and distortion values will be", status);
    IO_WRITE("      calculated on this assumption. (Something is very wrong if the", status);
    IO_WRITE("      grid is actually cartesian.)", status);
  }
  IO_WRITE("INFO: Average rotation (both rows and columns) = ", status);
  IO_WRITE("INFO: " + angle_text(angles), status);

  // The ideal lattice.
  float ideal_x = experiment.x_pixel_size * 1.0e6f;
  float ideal_y = experiment.y_pixel_size * 1.0e6f;
  IO_INPR(true, 0.0001f, 1000000.0f, true, "IDEAL X-PIXEL SIZE (MICRONS)", 1,
          {"Enter required pixel X-size for calculating distortion"}, 1, kRange, ideal_x, status);
  IO_INPR(true, 0.0001f, 1000000.0f, true, "IDEAL Y-PIXEL SIZE (MICRONS)", 1,
          {"Enter required pixel Y-size for calculating distortion"}, 1, kRange, ideal_y, status);
  if (status != STATUS_GOOD) return;
  // Stored only after both sizes were answered, converted from microns back to metres.
  experiment.x_pixel_size = ideal_x * 1.0e-6f;
  experiment.y_pixel_size = ideal_y * 1.0e-6f;
  // Every usable line has the same weight here, so a grid with more rows than columns leans
  // towards the row angles.
  double rotation = angles.mean() * kDegrees;
  IO_INPD(true, -360.0, 360.0, true, "GRID ROTATION ANGLE (DEGREES)", 1, {"Enter rotation angle of grid on detector"},
          1, kRange, rotation, status);
  // The middle hole, the lower one for an even count: 5 columns give 3 and 4 give 2.
  int32_t i0 = (t.columns + 1) / 2;
  int32_t j0 = (t.rows + 1) / 2;
  // Repeats until a found hole is named, because its measured position becomes the origin of the
  // ideal lattice and a missing hole has none.
  while (status == STATUS_GOOD) {
    IO_INPI(true, 1, t.columns, true, "X-NUMBER OF IDEAL HOLE", 1,
            {"Enter number (X-direction) of hole which is considered to have zero distortion"}, 1, kRange, i0, status);
    IO_INPI(true, 1, t.rows, true, "Y-NUMBER OF IDEAL HOLE", 1,
            {"Enter number (Y-direction) of hole which is considered to have zero distortion"}, 1, kRange, j0, status);
    if (status != STATUS_GOOD) return;
    if (t.found(i0, j0)) break;
    IO_WRITE("WARNING: Specified grid position is missing from data image, please", status);
    IO_WRITE("         specify another peakposition", status);
    i0 = (t.columns + 1) / 2;
    j0 = (t.rows + 1) / 2;
  }
  if (status != STATUS_GOOD) return;
  const float theta = static_cast<float>(rotation / kDegrees);
  const float c = std::cos(theta);
  const float s = std::sin(theta);
  const float x0 = px(t, i0, j0);
  const float y0 = py(t, i0, j0);
  // Pixels per grid step: 1000 microns between holes and 100 microns per pixel give 10.
  const float sx_step = grid_spacing / ideal_x;
  const float sy_step = grid_spacing / ideal_y;
  for (int32_t j = 1; j <= t.rows; ++j)
    for (int32_t i = 1; i <= t.columns; ++i) {
      const std::size_t e = t.at(i, j);
      if (!t.found(i, j)) {
        t.x_distortion[e] = 0.0f;
        t.y_distortion[e] = 0.0f;
        continue;
      }
      const float di = static_cast<float>(i - i0);
      const float dj = static_cast<float>(j - j0);
      // The rotation acts on grid steps before each axis is scaled, so unequal pixel sizes are
      // respected. Without rotation, with x0 = 50, a step of 10 and a hole two columns on measured
      // at 69.5, this gives (50 - 69.5) + 20 = 0.5. The reference hole itself gets 0.
      t.x_distortion[e] = (x0 - t.x[e]) + (c * di - s * dj) * sx_step;
      t.y_distortion[e] = (y0 - t.y[e]) + (s * di + c * dj) * sy_step;
    }
}
