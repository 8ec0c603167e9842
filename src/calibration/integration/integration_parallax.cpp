#include "calibration/integration/integration_parallax.h"

#include <cmath>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"

using talvo::EXPERIMENT_RECORD;
using talvo::PARALLAX_TABLE;

void TVO_CAL_PARALLAX(const EXPERIMENT_RECORD& experiment, PARALLAX_TABLE& table, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine TVO_CAL_PARALLAX ")) return;
  for (int k = 0; k <= 90; ++k) table[static_cast<std::size_t>(k)] = 0.0f;

  const float depth = experiment.detection_depth;
  const float attenuation = experiment.detection_attenuation;
  // A layer that is not a positive thickness with an attenuation inside
  // 0 ... 1 has no defined absorption law; the correction then stays zero
  // rather than filling the table with infinities.
  if (!(std::isfinite(depth) && std::isfinite(attenuation) && depth > 0.0f && attenuation > 0.0f &&
        attenuation <= 1.0f)) {
    IO_WRITE("WARNING: The detection depth or attenuation is out of range: no parallax correction", status);
    return;
  }
  const float mu = std::log(1.0f / attenuation) / depth;
  const float distance = experiment.sample_distance;
  constexpr int slices = 1000;
  for (int k = 1; k <= 85; ++k) {
    const float two_theta = static_cast<float>(k) * talvo::REBIN_PI / 180.0f;
    const float path = depth / std::cos(two_theta);
    const float slice = path / static_cast<float>(slices);
    const float transmission = std::exp(-mu * slice);
    // Each slice absorbs its share of what is left; the path length of a
    // slice is taken at its middle.
    double left = 1.0;
    double absorbed = 0.0;
    double weighted_path = 0.0;
    for (int m = 1; m <= slices; ++m) {
      const double f = (1.0 - transmission) * left;
      left -= f;
      absorbed += f;
      weighted_path += f * (static_cast<double>(m) - 0.5) * slice;
    }
    if (absorbed <= 0.0) continue;
    const float mean_path = static_cast<float>(weighted_path / absorbed);
    table[static_cast<std::size_t>(k)] = -std::atan2(std::sin(two_theta) * mean_path, distance);
  }
}
