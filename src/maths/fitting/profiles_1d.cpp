/*
 * Adds one-dimensional profile shapes to a vector, sampled at the element centres. The vector
 * routines check the status, the element range and the shape parameters, then add to what the
 * elements already hold, so shapes can be summed and the caller must initialise the vector.
 * Gaussian and Lorentzian values come from the formula or from tables filled on first use and kept
 * in the state that mfit_function_state returns. MA_1DVOIGTIAN hands over to one of those two
 * routines when a width vanishes and otherwise relies on MA_COMPLEX_ERRFUN.
 */
#include "maths/fitting/profiles_1d.h"

#include <algorithm>
#include <cmath>

#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "maths/fitting/function_state.h"

using namespace talvo;

namespace {

// The 251 entries cover 0 to 5 standard deviations in steps of 0.02; entry 50 is exp(-0.5), about
// 0.607. The flag is set after the loop, so later calls skip the filling.
const float* gaussian_table() {
  MFIT_FUNCTION_STATE& s = mfit_function_state();
  if (!s.gaussian_built) {
    for (int j = 0; j <= 250; ++j) {
      const float x = 0.02f * static_cast<float>(j);
      s.gaussian[j] = std::exp(-x * x / 2.0f);
    }
    s.gaussian_built = true;
  }
  return s.gaussian.data();
}

// The 751 entries reach 15 half-widths; entry 50 lies at one half-width and holds 0.5.
const float* lorentzian_table() {
  MFIT_FUNCTION_STATE& s = mfit_function_state();
  if (!s.lorentzian_built) {
    for (int j = 0; j <= 750; ++j) {
      const float x = 0.02f * static_cast<float>(j);
      s.lorentzian[j] = 1.0f / (1.0f + x * x);
    }
    s.lorentzian_built = true;
  }
  return s.lorentzian.data();
}

// Value of a table of last+1 entries spaced 1/50 apart at 50*d, nearest
// (mode 0) or interpolated (mode 1); d lies below the table's end.
float table_value(const float* table, int last, float d, int32_t mode) {
  const float t = 50.0f * d;
  if (mode == 0) return table[std::clamp(real_to_nearest_int(t), 0, last)];
  // The upper clamp keeps table[j + 1] inside the table: if rounding lifts t to last itself, j is
  // last - 1 and f is 1, which yields the final entry. For d = 0.03, t = 1.5 and the result is the
  // mean of entries 1 and 2.
  const int j = std::clamp(real_to_int(t), 0, last - 1);
  const float f = t - static_cast<float>(j);
  return (1.0f - f) * table[j] + f * table[j + 1];
}

// Checks shared by the vector routines: n and the element range. A first
// element below 1 is refused as well, since it would address before the
// vector.
bool range_bad(int32_t n, int32_t first, int32_t last, int32_t& status, const char* position) {
  if (n < 1) {
    status_fail(status, MA_BASE + 1, position);
    return true;
  }
  if (first < 1 || last < first || last > n) {
    status_fail(status, MA_BASE + 5, position);
    return true;
  }
  return false;
}

// Element i covers the interval from i - 1 to i, so element 1 is centred at 0.5. Centres and
// positions passed by callers are on this scale.
float element_centre(int32_t i) { return static_cast<float>(i) - 0.5f; }

}  // namespace

// x is a distance in standard deviations and must not be negative. The return value is -1 for a
// status that is bad on entry and 0 for a refused argument.
float MA_GAUSSIAN(float x, int32_t mode, int32_t& status) {
  constexpr const char* kPosition = "Function Ma_gaussian V0.2";
  if (status_bad_on_entry(status, kPosition)) return -1.0f;
  if (x < 0.0f) {
    status_fail(status, MA_BASE + 21, kPosition);
    return 0.0f;
  }
  if (mode != 0 && mode != 1 && mode != 2 && mode != 9) {
    status_fail(status, MA_BASE + 17, kPosition);
    return 0.0f;
  }
  if (mode == 9) return std::exp(-x * x / 2.0f);
  if (mode == 2) return 0.0f;
  const float* g = gaussian_table();
  // The table ends here, where the true value is about 3.7e-6. The negated test also sends NaN to
  // 0 before it can become an index; mode 9 has no such limit.
  if (!(x < 5.0f)) return 0.0f;
  return table_value(g, 250, x, mode);
}

void MA_1DGAUSSIAN(int32_t n, int32_t first, int32_t last, float intensity, float centre, float sigma,
                   float cut_off, int32_t mode, float* profile, int32_t& status) {
  constexpr const char* kPosition = "Subroutine MA_1DGAUSSIAN V0.1";
  if (status_bad_on_entry(status, kPosition)) return;
  if (range_bad(n, first, last, status, kPosition)) return;
  if (!(sigma > 0.0f) || !(cut_off > 0.0f)) return status_fail(status, MA_BASE + 21, kPosition);
  if (mode != 0 && mode != 1 && mode != 9) return status_fail(status, MA_BASE + 17, kPosition);

  // Only the elements within cut_off standard deviations are visited.
  const float h = cut_off * sigma;
  // With centre 10, sigma 1 and cut_off 3 the loop covers elements 7 to 14, whose centres run from
  // 6.5 to 13.5, so the window can reach slightly past the cut. In modes 0 and 1 anything from 5
  // sigma outwards adds 0 even if cut_off is larger.
  const int64_t lo = std::max<int64_t>(first, real_to_int(centre - h));
  // The sum is formed in 64 bits so that adding 1 to a very large converted value cannot overflow.
  const int64_t hi = std::min<int64_t>(last, int64_t{real_to_int(centre + h)} + 1);
  for (int32_t i = static_cast<int32_t>(lo); i <= hi; ++i) {
    const float d = std::fabs(element_centre(i) - centre) / sigma;
    profile[i - 1] += intensity * MA_GAUSSIAN(d, mode, status);
  }
}

void MA_1DLORENTZIAN(int32_t n, int32_t first, int32_t last, float intensity, float centre, float half_width,
                     int32_t mode, float* profile, int32_t& status) {
  constexpr const char* kPosition = "Subroutine MA_1DLORENTZIAN V0.1";
  if (status_bad_on_entry(status, kPosition)) return;
  if (range_bad(n, first, last, status, kPosition)) return;
  if (!(half_width > 0.0f)) return status_fail(status, MA_BASE + 21, kPosition);
  if (mode != 0 && mode != 1 && mode != 9) return status_fail(status, MA_BASE + 17, kPosition);

  const float w = half_width;
  // The formula is applied to the whole range without a cut. The table modes instead drop to 0 at
  // 15 half-widths, where the curve still has 1/226 of its peak.
  if (mode == 9) {
    for (int32_t i = first; i <= last; ++i) {
      const float dx = element_centre(i) - centre;
      profile[i - 1] += intensity * w * w / (dx * dx + w * w);
    }
    return;
  }
  // The table covers 15 half-widths; farther elements receive nothing.
  const float* table = lorentzian_table();
  for (int32_t i = first; i <= last; ++i) {
    const float d = std::fabs(element_centre(i) - centre) / w;
    if (d < 15.0f) profile[i - 1] += intensity * table_value(table, 750, d, mode);
  }
}

void MA_1DVOIGTIAN(int32_t n, int32_t first, int32_t last, float intensity, float centre, float sigma, float gamma,
                   int32_t reserved, float* profile, int32_t& status) {
  constexpr const char* kPosition = "Subroutine MA_1DVOIGTIAN V0.1";
  if (status_bad_on_entry(status, kPosition)) return;
  if (range_bad(n, first, last, status, kPosition)) return;
  // NaN passes both comparisons with 0, hence the explicit tests.
  if (sigma < 0.0f || gamma < 0.0f || std::isnan(sigma) || std::isnan(gamma))
    return status_fail(status, MA_BASE + 21, kPosition);

  // A vanishing width leaves the pure shape of the other one.
  if (sigma < 1.0e-10f) return MA_1DLORENTZIAN(n, first, last, intensity, centre, gamma, 1, profile, status);
  // The cut-off of 5 matches the end of the Gaussian table.
  if (gamma < 1.0e-10f) return MA_1DGAUSSIAN(n, first, last, intensity, centre, sigma, 5.0f, 1, profile, status);

  // Re w(x + iy) with x = offset/(sqrt 2 sigma) and y = gamma/(sqrt 2 sigma),
  // divided by its value at the centre so that the maximum is the intensity.
  const float k = 1.0f / (1.4142135f * sigma);
  const double y = static_cast<double>(gamma * k);
  double norm = 0.0;
  double im = 0.0;
  // The centre value depends on y alone, so one call before the loop serves all elements.
  MA_COMPLEX_ERRFUN(0.0, y, norm, im, status);
  for (int32_t i = first; i <= last; ++i) {
    const double x = static_cast<double>((element_centre(i) - centre) * k);
    double re = 0.0;
    MA_COMPLEX_ERRFUN(x, y, re, im, status);
    profile[i - 1] += static_cast<float>(re * static_cast<double>(intensity) / norm);
  }
}

void MA_COMPLEX_ERRFUN(double x, double y, double& real_part, double& imaginary_part, int32_t& status) {
  // Rational approximation with a truncated Taylor series near the origin
  // and a continued fraction farther out, on the first quadrant.
  const double ax = std::fabs(x);
  const double ay = std::fabs(y);
  double h = 0.0;
  double h2 = 0.0;
  double lambda = 0.0;
  int capn = 0;
  int nu = 8;
  bool b = true;
  // Inside this box the square root has a positive argument, because 5.33 squared is just under
  // 28.41. Outside it h stays 0, b stays true and the continued fraction alone gives the result.
  if (ay < 4.29 && ax < 5.33) {
    const double s = (1.0 - ay / 4.29) * std::sqrt(1.0 - ax * ax / 28.41);
    h = 1.6 * s;
    h2 = 2.0 * h;
    // At the origin s = 1, so h = 1.6, capn = 29 and nu = 30. nu exceeds capn throughout the box,
    // so the loop meets n = capn while lambda still has its starting power.
    capn = 6 + static_cast<int>(23.0 * s);
    nu = 9 + static_cast<int>(21.0 * s);
    lambda = std::pow(h2, capn);
    b = lambda == 0.0;
  }
  double r1 = 0.0, r2 = 0.0, s1 = 0.0, s2 = 0.0;
  for (int n = nu; n >= 0; --n) {
    const double m = n + 1;
    // The fraction is evaluated at height ay + h; the Taylor sum in s1 and s2 then leads back down
    // by h.
    double t1 = ay + h + m * r1;
    const double t2 = ax - m * r2;
    const double c = 0.5 / (t1 * t1 + t2 * t2);
    r1 = c * t1;
    r2 = c * t2;
    if (h > 0.0 && n <= capn) {
      t1 = lambda + s1;
      // Both new sums need the old s2, so this one is formed before s2 is overwritten. lambda
      // equals h2 to the power n here and is divided down to 1 by n = 0.
      const double new_s1 = r1 * t1 - r2 * s2;
      s2 = r2 * t1 + r1 * s2;
      s1 = new_s1;
      lambda /= h2;
    }
  }
  constexpr double kTwoOverRootPi = 1.1283792;
  // On the real axis outside the box r1 stays 0, which would lose the real part; exp(-x * x) is
  // its exact value there.
  real_part = y == 0.0 ? std::exp(-x * x) : kTwoOverRootPi * (b ? r1 : s1);
  imaginary_part = kTwoOverRootPi * (b ? r2 : s2);
  // The real part is even in x and the imaginary part odd, so the work on |x| needs only this sign
  // change.
  if (x < 0.0) imaginary_part = -imaginary_part;
}

void MA_1DEXPDECAY(int32_t n, int32_t first, int32_t last, float intensity, float position, float decay_length,
                   int32_t reserved, float* profile, int32_t& status) {
  constexpr const char* kPosition = "Subroutine MA_1DEXPDECAY V0.1";
  if (status_bad_on_entry(status, kPosition)) return;
  if (range_bad(n, first, last, status, kPosition)) return;
  if (!(decay_length > 0.0f)) return status_fail(status, MA_BASE + 21, kPosition);
  constexpr float kLn2 = 0.6931472f;
  // The value halves with every decay_length: with position 2.5 and length 4, element 7 (centre
  // 6.5) receives half the intensity. Elements before position receive more than the intensity, as
  // nothing is cut off there.
  for (int32_t i = first; i <= last; ++i)
    profile[i - 1] += intensity * std::exp(-kLn2 * (element_centre(i) - position) / decay_length);
}

void MA_1DSINUSOIDAL(int32_t n, int32_t first, int32_t last, float amplitude, float position, float period,
                     int32_t reserved, float* profile, int32_t& status) {
  constexpr const char* kPosition = "Subroutine MA_1DSINUSOIDAL V0.1";
  if (status_bad_on_entry(status, kPosition)) return;
  if (range_bad(n, first, last, status, kPosition)) return;
  if (!(period > 0.0f)) return status_fail(status, MA_BASE + 21, kPosition);
  constexpr float kTwoPi = 6.283185f;
  // The crest lies at position: with position 0.5 and period 8, element 1 receives +amplitude and
  // element 5 -amplitude.
  for (int32_t i = first; i <= last; ++i)
    profile[i - 1] += amplitude * std::cos(kTwoPi * (element_centre(i) - position) / period);
}
