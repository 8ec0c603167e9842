/*
 * Resamples a polar image into a Cartesian one by pushing each polar pixel to the cell it falls in
 * and adding its value there. Input and output allocation are checked before the output is
 * changed, so a rejected call leaves it as it was. The output is then cleared, filled, and given
 * the polar record's descriptive fields. Polar and output must be different records, because the
 * output's size and data are reset before the polar pixels are read.
 */
#include "calibration/kr19/kr19_cartesian.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string_view>
#include <vector>

#include "dialogue/status.h"

using talvo::EXPERIMENT_RECORD;
using talvo::IMAGE_RECORD;

namespace {
constexpr std::string_view kKr19CartesianPosition = "Subroutine TVO_KR19_CARTESIAN V0.1";
}

void TVO_KR19_CARTESIAN(const IMAGE_RECORD& polar, const EXPERIMENT_RECORD& polar_experiment, float start_azimuth,
                        float end_azimuth, IMAGE_RECORD& output, EXPERIMENT_RECORD& output_experiment,
                        int32_t& status) {
  using namespace talvo;
  if (status_bad_on_entry(status, kKr19CartesianPosition)) return;
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(polar, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kKr19CartesianPosition);

  const int32_t dx = output.dim.x;
  const int32_t dy = output.dim.y;
  // Clamping at zero stops a negative dimension from turning into a huge unsigned count.
  const std::size_t cells = static_cast<std::size_t>(std::max(dx, 0)) * static_cast<std::size_t>(std::max(dy, 0));
  if (dx < 1 || dy < 1 || output.data.size() < cells) return status_fail(status, 21002, kKr19CartesianPosition);
  std::vector<float> counts;
  try {
    counts.assign(cells, 0.0f);
  } catch (const std::bad_alloc&) {
    return status_fail(status, 21002, kKr19CartesianPosition);
  }

  // The output's own allocation bounds its defined size: a smaller memory
  // record than the polar one must not be read beyond its arrays later.
  output.size = {dx, dy};
  output.roi = {1, 1, dx, dy};
  std::fill(output.data.begin(), output.data.begin() + static_cast<std::ptrdiff_t>(cells), 0.0f);

  const float cx = 0.5f * static_cast<float>(dx);
  const float cy = 0.5f * static_cast<float>(dy);
  // Divides by the defined rows, not the region of interest, so a cropped region keeps its
  // azimuths. From 0 to 3.6 over 360 rows the step is 0.01 and row 1 lies at 0.005.
  const float step = (end_azimuth - start_azimuth) / static_cast<float>(polar.size.y);
  for (int32_t j = polar.roi.y_start; j <= polar.roi.y_end; ++j) {
    const float phi = start_azimuth + (static_cast<float>(j) - 0.5f) * step;
    const float c = std::cos(phi);
    const float s = std::sin(phi);
    for (int32_t i = polar.roi.x_start; i <= polar.roi.x_end; ++i) {
      // Columns before the beam give a negative radius and land on the opposite side of the
      // centre.
      const float r = (static_cast<float>(i) - 0.5f) - polar_experiment.x_beam;
      const float fx = std::trunc(r * c + cx);
      const float fy = std::trunc(r * s + cy);
      // Compared as reals so that far positions never overflow an integer.
      if (fx < 0.0f || fy < 0.0f || fx >= static_cast<float>(dx) || fy >= static_cast<float>(dy)) continue;
      // Indices count from 1: in a 100 by 100 output, radius 10.5 at azimuth 0 gives 60 and 50,
      // hence cell (61, 51).
      const std::size_t cell = output.index(static_cast<int32_t>(fx) + 1, static_cast<int32_t>(fy) + 1);
      output.data[cell] += polar.data[polar.index(i, j)];
      counts[cell] += 1.0f;
    }
  }

  output.title = polar.title;
  output.x_axis_label = polar.x_axis_label;
  output.y_axis_label = polar.y_axis_label;
  output.z_axis_label = polar.z_axis_label;
  output.image_type = polar.image_type;
  output.overload_value = polar.overload_value;
  // Copies only as many values as both arrays hold, leaving the rest of a longer output axis
  // unchanged.
  const auto copy_axis = [](const std::vector<float>& from, std::vector<float>& to) {
    std::copy_n(from.begin(), std::min(from.size(), to.size()), to.begin());
  };
  copy_axis(polar.XAXIS, output.XAXIS);
  copy_axis(polar.YAXIS, output.YAXIS);
  output.defined = true;
  output_experiment = polar_experiment;
}
