#include "maths/fitting/region_statistics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "dialogue/status.h"
#include "maths/arrays/extremes.h"

using namespace talvo;

namespace {

bool region_failed(const DIM_RECORD& dim, const REGION_RECORD& region, int32_t& status, const char* position) {
  int32_t c = STATUS_GOOD;
  IO_REGION_CHECK(dim, region, c);
  if (c == STATUS_GOOD) return false;
  status_fail(status, MA_BASE + c, position);
  return true;
}

// Running sums of one pass; the extremes from the infinities (see
// settle_extremes).
struct Sums {
  int64_t n = 0;
  double s1 = 0.0, s2 = 0.0, s3 = 0.0;
  float minimum = std::numeric_limits<float>::infinity();
  float maximum = -std::numeric_limits<float>::infinity();
  void add(float v) {
    const double d = v;
    ++n;
    s1 += d;
    s2 += d * d;
    s3 += d * d * d;
    minimum = std::min(minimum, v);
    maximum = std::max(maximum, v);
  }
  // The n values from v on, in the same order as one add() each (the sums
  // in double precision are the same to the bit). Four at a time: the three
  // running sums are chains of additions, each waiting for the last, and
  // the loop's own steps are better shared by four values than spent on
  // each.
  void add_run(const float* v, int64_t count) {
    int64_t i = 0;
    for (; i + 4 <= count; i += 4) {
      add(v[i]);
      add(v[i + 1]);
      add(v[i + 2]);
      add(v[i + 3]);
    }
    for (; i < count; ++i) add(v[i]);
  }
  // Squares of single-precision values cannot overflow a double, so the sum
  // of squares is finite exactly when every value is: an infinity or NaN
  // leaves the spread of the values undefined.
  bool finite() const { return std::isfinite(s2); }
};

constexpr double kUndefined = std::numeric_limits<double>::quiet_NaN();

// Mean, root mean square and skewness of n > 0 values with standard
// deviation sigma; the skewness is sum (v - mean)^3 / (n sigma^3), written
// in the raw sums. Among values that are not all finite the mean is what
// the sum gives (an infinity or NaN); the root mean square and the skewness
// are NaN, never a number that looks like a result.
void moments(const Sums& s, double sigma, float& mean, float& rms, float& skewness) {
  const double n = static_cast<double>(s.n);
  const double m = s.s1 / n;
  mean = static_cast<float>(m);
  if (!s.finite()) {
    rms = static_cast<float>(kUndefined);
    skewness = static_cast<float>(kUndefined);
    return;
  }
  rms = static_cast<float>(std::sqrt(std::max(0.0, s.s2) / n));
  if (std::fabs(sigma) < 1.0e-30) {
    skewness = 0.0f;
  } else {
    skewness = static_cast<float>(((3.0 * (s.s1 * m - s.s2) - n * m * m) * m + s.s3) / (n * sigma * sigma * sigma));
  }
}

// Standard deviation of n > 1 values; NaN when they are not all finite.
double spread(const Sums& s) {
  if (!s.finite()) return kUndefined;
  const double n = static_cast<double>(s.n);
  const double m = s.s1 / n;
  return std::sqrt(std::max(0.0, s.s2 - n * m * m) / (n - 1.0));
}

}  // namespace

void MA_STATISTICS(const DIM_RECORD& dim, const REGION_RECORD& region, const float* array, float& maximum,
                   float& minimum, float& mean, float& total, float& rms, float& sigma, float& skewness,
                   float& extra1, float& extra2, float& extra3, float& extra4, int32_t& status) {
  constexpr const char* kPosition = "Subroutine MA_STATISTICS V0.1 ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (region_failed(dim, region, status, kPosition)) return;
  Sums s;
  for (int64_t y = region.y_start; y <= region.y_end; ++y)
    s.add_run(array + element(dim, region.x_start, y), static_cast<int64_t>(region.x_end) - region.x_start + 1);
  // One finite element has no spread: 0.0 rather than 0/0.
  const double sd = s.n > 1 || !s.finite() ? spread(s) : 0.0;
  maximum = s.maximum;
  minimum = s.minimum;
  settle_extremes(minimum, maximum);
  total = static_cast<float>(s.s1);
  sigma = static_cast<float>(sd);
  moments(s, sd, mean, rms, skewness);
  extra1 = extra2 = extra3 = extra4 = 0.0f;
}

void MA_MSTATISTICS(const DIM_RECORD& dim, const REGION_RECORD& region, const float* array, const uint8_t* mask,
                    int32_t& count, float& maximum, float& minimum, float& mean, float& total, float& rms,
                    float& sigma, float& skewness, int32_t& status) {
  constexpr const char* kPosition = "Subroutine MA_MSTATISTICS V0.1 ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (region_failed(dim, region, status, kPosition)) return;
  Sums s;
  for (int64_t y = region.y_start; y <= region.y_end; ++y) {
    for (int64_t x = region.x_start; x <= region.x_end; ++x) {
      const std::size_t e = element(dim, x, y);
      if ((mask[e] & 1u) == 0) s.add(array[e]);
    }
  }
  count = static_cast<int32_t>(std::min<int64_t>(s.n, std::numeric_limits<int32_t>::max()));
  maximum = s.maximum;
  minimum = s.minimum;
  settle_extremes(minimum, maximum);
  if (s.n == 0) return;
  const double sd = s.n > 1 || !s.finite() ? spread(s) : -1.0;
  total = static_cast<float>(s.s1);
  sigma = static_cast<float>(sd);
  moments(s, sd, mean, rms, skewness);
}

void MA_SATURATED(const DIM_RECORD& dim, const REGION_RECORD& region, const float* array, float level,
                  int32_t& count, int32_t& status) {
  constexpr const char* kPosition = "Subroutine MA_SATURATED V0.1 ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (region_failed(dim, region, status, kPosition)) return;
  int64_t n = 0;
  for (int64_t y = region.y_start; y <= region.y_end; ++y) {
    for (int64_t x = region.x_start; x <= region.x_end; ++x) n += array[element(dim, x, y)] >= level ? 1 : 0;
  }
  count = static_cast<int32_t>(std::min<int64_t>(n, std::numeric_limits<int32_t>::max()));
}
