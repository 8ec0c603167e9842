// Birch-Murnaghan pressure and its inversion.
#include "calibration/interfaces/equation_of_state.h"

#include <cmath>
#include <limits>

#include "dialogue/status.h"

namespace {
constexpr const char* kPressurePosition = "Subroutine TVO_CAL_PRESSURE V0.1";
constexpr const char* kVolumePosition = "Subroutine TVO_CAL_VOLUMECHANGE V0.1";

// The exponents 7/3, 5/3 and 2/3 as single-precision values, so that the
// pressures match those of the calibration tables computed with them.
constexpr double kE1 = static_cast<double>(7.0f / 3.0f);
constexpr double kE2 = static_cast<double>(5.0f / 3.0f);
constexpr double kE3 = static_cast<double>(2.0f / 3.0f);

double birch_murnaghan(double k0, double k0p, double x) {
  return 1.5 * k0 * (std::pow(x, kE1) - std::pow(x, kE2)) * (1.0 + 0.75 * (k0p - 4.0) * (std::pow(x, kE3) - 1.0));
}
}  // namespace

void TVO_CAL_PRESSURE(double k0, double k0p, double x, double& pressure, int32_t& status) {
  if (talvo::status_bad_on_entry(status, kPressurePosition)) return;
  if (!(x > 0.0)) return talvo::status_fail(status, talvo::TVO_BASE + 21, kPressurePosition);
  pressure = birch_murnaghan(k0, k0p, x);
}

void TVO_CAL_VOLUMECHANGE(double k0, double k0p, double pressure, double& x, int32_t& status) {
  if (talvo::status_bad_on_entry(status, kVolumePosition)) return;
  if (!(pressure >= 0.0)) {
    x = std::numeric_limits<double>::infinity();
    return talvo::status_fail(status, talvo::TVO_BASE + 21, kVolumePosition);
  }
  // Bisect on y = V/V0: a trial pressure above the target means the volume
  // must be larger.
  double lo = 0.1;
  double hi = 1.0;
  double trial = 1.0;
  do {
    const double mid = (lo + hi) * 0.5;
    trial = 1.0 / mid;
    if (birch_murnaghan(k0, k0p, trial) > pressure) {
      lo = mid;
    } else {
      hi = mid;
    }
  } while (hi - lo >= 1.0e-6);
  x = static_cast<double>(static_cast<float>(trial));
}
