/*
 * Corrects the image for a non-linear intensity response. TVO_CLINEARISE reads pairs of raw and
 * linear intensities, sorts them by raw value, turns them into the ratio linear / raw against
 * log10 of the raw value and fits a polynomial to that. linearise_region then rescales the region
 * of interest in place with the fitted ratio. Each step stops the command on a bad status, so the
 * image is untouched unless the fit succeeded.
 */
#include "distortion/linearisation.h"

#include <cmath>
#include <new>
#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "distortion/polynomial_fits.h"
#include "fileio/text/text_1d_input.h"
#include "maths/fitting/polynomial_fit.h"
#include "maths/fitting/sorting.h"

using namespace talvo;

namespace talvo {

void linearise_region(float r_min, float r_max, int32_t order, const std::vector<float>& c, IMAGE_RECORD& data,
                      int32_t& status) {
  const float l_min = std::log10(r_min);
  const float l_max = std::log10(r_max);
  // Evaluates the fitted series of order + 1 coefficients at one point, scaled to the same log10
  // range as the fit.
  auto ratio = [&](float l) {
    float value = 0.0f;
    MA_CAL_POLYNOMIAL(false, l_min, l_max, order + 1, order, c.data(), 1, 1, &l, &value, status);
    return value;
  };
  // The fitted linear values at the two ends. With r_min 10 and a ratio of 1.2 there, low is 12
  // and a pixel of 4 becomes 4 - 10 + 12 = 6.
  const float low = r_min * ratio(l_min);
  const float high = r_max * ratio(l_max);
  const REGION_RECORD& r = data.roi;
  for (int32_t y = r.y_start; y <= r.y_end && status == STATUS_GOOD; ++y)
    for (int32_t x = r.x_start; x <= r.x_end; ++x) {
      float& v = data.data[data.index(x, y)];
      // The floor keeps the logarithm finite for zero and negative pixels; v itself is not raised.
      const float l = std::log10(std::max(v, 1.0e-10f));
      // Written as a negation so that a NaN takes this branch too and stays a NaN.
      if (!(l > l_min)) v = v - r_min + low;
      else if (l > l_max) v = v - r_max + high;
      else v = v * ratio(l);
    }
}

}  // namespace talvo

void TVO_CLINEARISE(IMAGE_RECORD& data, int32_t& status) {
  constexpr const char* kPosition = "Subroutine TVO_CLINEARISE ";
  if (status_bad_on_entry(status, kPosition)) return;
  constexpr int32_t kMaxPoints = 500;
  std::vector<float> x, y;
  try {
    x.assign(kMaxPoints, 0.0f);
    y.assign(kMaxPoints, 0.0f);
  } catch (const std::bad_alloc&) {
    return status_fail(status, 111002, kPosition);
  }
  IO_WRITE("INFO: To linearise the data it is necessary to give the name of a file", status);
  IO_WRITE("      which contains values of the raw intensity values together with", status);
  IO_WRITE("      corresponding values on the required (linearised) scale. The raw", status);
  IO_WRITE("      intensity values correspond the X-coordinates and the corresponding", status);
  IO_WRITE("      linearised intensities the Y-coordinates.", status);
  int32_t n = 0;
  std::string title;
  FIO_IN_FREEFORMAT("Enter name of file containing non-linear and linear intensities values", kMaxPoints, n, x.data(),
                    y.data(), title, status);
  if (status != STATUS_GOOD) return;
  if (n > 1) MA_SORT(kMaxPoints, n, x.data(), y.data(), status);
  if (status != STATUS_GOOD) return;
  // The ratio needs a positive raw intensity and its logarithm.
  for (int32_t i = 0; i < n; ++i) {
    if (x[i] == 0.0f) return status_fail(status, MA_BASE + 1003, kPosition);
    if (x[i] < 0.0f) return status_fail(status, MA_BASE + 1004, kPosition);
  }
  // Taken while x is sorted and still raw: the loop below overwrites it with logarithms.
  const float r_min = n > 0 ? x[0] : 0.0f;
  const float r_max = n > 0 ? x[n - 1] : 0.0f;
  for (int32_t i = 0; i < n; ++i) {
    // The division must come before x is replaced. Raw 100 with linear 150 gives a ratio of 1.5 at
    // 2.0.
    y[i] /= x[i];
    x[i] = std::log10(x[i]);
  }
  float x_min = 0.0f, x_max = 0.0f;
  int32_t order = 0;
  std::vector<float> coefficients;
  TVO_POLYNOMIAL(0, kMaxPoints, n, x.data(), y.data(), 50, x_min, x_max, order, coefficients, status);
  if (status != STATUS_GOOD) return;
  linearise_region(r_min, r_max, order, coefficients, data, status);
}
