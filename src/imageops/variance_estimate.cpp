/*
 * Estimates a gain from the scatter of the data about their local mean, then turns it into a
 * variance for each element of the region. Both steps use the same fog and saturation levels,
 * which are kept in imageops_state between calls. The gain has to be found first, and when no
 * element can supply one the variances are left as they were.
 */
#include "imageops/variance_estimate.h"

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "imageops/imageops_state.h"
#include "imageops/record_guards.h"

namespace talvo {

namespace {

// The neighbours' mean is itself noisy: the estimate is scaled by 8/9.
constexpr float kNeighbourCorrection = 0.8888888f;
// Large enough that a saturated element has next to no weight where weights go as 1 / variance.
constexpr float kSaturatedVariance = 1.0e20f;

// Reads one element beyond (x, y) on every side and tests no bounds, so callers keep to the
// interior of the region.
float neighbours_sum(const IMAGE_RECORD& image, int32_t x, int32_t y) {
  float sum = 0.0f;
  for (int32_t j = y - 1; j <= y + 1; ++j)
    for (int32_t i = x - 1; i <= x + 1; ++i)
      if (i != x || j != y) sum += image.data[image.index(i, j)];
  return sum;
}

}  // namespace

std::optional<float> variance_scaling_constant(const IMAGE_RECORD& image, float saturation, float fog) {
  const REGION_RECORD& r = image.roi;
  float sum = 0.0f;
  int64_t count = 0;
  for (int32_t y = r.y_start + 1; y <= r.y_end - 1; ++y) {
    for (int32_t x = r.x_start + 1; x <= r.x_end - 1; ++x) {
      // The test below is a negated "inside the range", so a NaN, which fails both comparisons, is
      // skipped as well.
      const float v = image.data[image.index(x, y)];
      // A zero value can only pass with a fog below zero; it carries no
      // Poisson information and would divide by zero.
      if (!(v > fog && v < saturation) || v == 0.0f) continue;
      const float m8 = 0.125f * neighbours_sum(image, x, y);
      // For pure Poisson counts the squared difference is about gain * v, hence the division. With
      // v = 100 and neighbours summing to 880, m8 = 110 and the term is 100 / 100 = 1. The mean of
      // eight neighbours adds 1/8 of the variance, making 9/8 in all, which the final 8/9 removes.
      sum += (v - m8) * (v - m8) / v;
      ++count;
    }
  }
  // Also the outcome for a region under 3 elements wide or high, which has no interior.
  if (count == 0) return std::nullopt;
  return (sum / static_cast<float>(count)) * kNeighbourCorrection;
}

void fill_variances(float gain, float saturation, float fog, IMAGE_RECORD& image) {
  const REGION_RECORD& r = image.roi;
  // Edge elements lack a full set of neighbours, so their own value stands in for the local mean.
  // With gain 2 and fog 5, a value of 1 gets 10 and a value of 8 gets 16.
  auto edge = [&](int32_t x, int32_t y) {
    const std::size_t i = image.index(x, y);
    const float v = image.data[i];
    image.variances[i] = v < fog ? gain * fog : v > saturation ? kSaturatedVariance : gain * v;
  };
  // Interior first, from the unchanged data.
  for (int32_t y = r.y_start + 1; y <= r.y_end - 1; ++y) {
    for (int32_t x = r.x_start + 1; x <= r.x_end - 1; ++x) {
      const std::size_t i = image.index(x, y);
      const float v = image.data[i];
      if (v < fog)
        image.variances[i] = gain * fog;
      else if (v > saturation)
        image.variances[i] = kSaturatedVariance;
      else
        image.variances[i] = gain * (neighbours_sum(image, x, y) + v) / 9.0f;
    }
  }
  // The first and last rows include the corners, so the side columns below leave them out.
  for (int32_t x = r.x_start; x <= r.x_end; ++x) {
    edge(x, r.y_start);
    edge(x, r.y_end);
  }
  for (int32_t y = r.y_start + 1; y <= r.y_end - 1; ++y) {
    edge(r.x_start, y);
    edge(r.x_end, y);
  }
}

}  // namespace talvo

using namespace talvo;

void TVO_VARIANCES(IMAGE_RECORD& current, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_VARIANCES V0.3 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(current, nullptr, position, status)) return;
  if (!has_variance_array(current)) return status_fail(status, TVO_BASE + 1, position);

  imageops_values& v = imageops_state();
  IO_INPR(false, 0.0f, 0.0f, true, "MAXIMUM NON-SATURATED VALUE", 1, {"Enter maximum value of reliable range"}, 1,
          {"Enter real number"}, v.variance_saturation, status);
  if (status != STATUS_GOOD) return;
  IO_INPR(false, 0.0f, 0.0f, true, "LOWER \"POISSON\" LIMIT (FOG)", 1,
          {"Enter lower limit of reliable \"Poisson\" range"}, 1, {"Enter real number"}, v.variance_fog, status);
  if (status != STATUS_GOOD) return;

  // These lines go to the console only, not to the log.
  const std::optional<float> gain = variance_scaling_constant(current, v.variance_saturation, v.variance_fog);
  // Ends with the status still good: the message is the only sign that nothing was filled.
  if (!gain) {
    console_write("Scaling constant can not be calculated ", true);
    return;
  }
  console_write("Scaling constant = " + format_g(*gain, 12, 5), true);
  fill_variances(*gain, v.variance_saturation, v.variance_fog, current);
}
