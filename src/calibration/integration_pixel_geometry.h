// The per-point geometry that the table build and the direct re-binning
// share, written so that loops over a row of points vectorise: the radial
// position of an equivalent radius in bin units and the azimuth of a point
// relative to the start of the azimuth range. Both re-binnings round every
// operation the same way through these, whatever vector width a copy uses.
#pragma once

#include <cmath>
#include <cstdint>

#include "calibration/integration_angles.h"
#include "calibration/integration_binning.h"

// A function so marked gets a second copy for processors with wider vectors,
// chosen at run time, where the compiler can make one (clang cannot yet for
// templates).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define TALVO_WIDE_VECTOR_COPY [[gnu::target_clones("avx2", "default")]]
#else
#define TALVO_WIDE_VECTOR_COPY
#endif

namespace talvo {

// The radial position in bin units, counted from the lower end of the scan,
// of an equivalent radius; the scan type is fixed at compile time so that
// the formula costs no branch in a loop. The parallax shift of a 2-theta
// scan is added by a pass of its own (it is looked up, not computed).
template <int ScanType>
struct radial_position {
  float lower_end;
  float width;
  float distance;
  float wavelength;

  float operator()(float radius) const {
    if constexpr (ScanType == SCAN_RADIAL) {
      return (radius - lower_end) / width;
    } else {
      const float a = rebin_two_theta(radius, distance);
      if constexpr (ScanType == SCAN_2THETA) {
        return (a - lower_end + 0.0f) / width;
      } else if constexpr (ScanType == SCAN_Q) {
        return (rebin_q(a, wavelength) - lower_end) / width;
      } else {
        return (rebin_d(a, wavelength) - lower_end) / width;
      }
    }
  }

  // The 2-theta position with the parallax shift of that angle.
  float with_parallax(float radius, const PARALLAX_TABLE& table) const {
    const float a = rebin_two_theta(radius, distance);
    return (a - lower_end + parallax_shift(table, a)) / width;
  }
};

// True for a point on the beam centre, which has no azimuth of its own.
inline bool on_beam_centre(float dx, float dy) { return (std::fabs(dx) < 1.0e-8f) & (std::fabs(dy) < 1.0e-8f); }

// The azimuth of a point from the start of the range, 0 ... 2 pi; 0 on the
// beam centre. Branch-free.
inline float relative_azimuth(float dx, float dy, float start) {
  float relative = rebin_atan2(dy, dx) - start;
  relative = relative < 0.0f ? relative + REBIN_TWO_PI : relative;
  return on_beam_centre(dx, dy) ? 0.0f : relative;
}

}  // namespace talvo
