/*
 * Draws fitted ellipses and ring coordinates over an image, converting lengths to pixels by
 * dividing by the pixel size of each axis, and shifts d-spacings in place to allow for parallax.
 * The drawing routines and the d-spacing routine share no state; each works only from its
 * arguments and reports through the status.
 */
#include "calibration/beam_centre/ring_display.h"

#include <algorithm>
#include <cmath>

#include "calibration/calibrant/cone_geometry.h"
#include "calibration/integration/integration_parallax.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "graphics/system/input/coordinate_input.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/graphs/shapes.h"

using namespace talvo;

void TVO_ELLIPSE(float x_pixel_size, float y_pixel_size, float x_centre, float y_centre, float radius1,
                 float radius2, float angle, int32_t colour, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_ELLIPSE V0.2")) return;
  const float xc = x_centre / x_pixel_size;
  const float yc = y_centre / y_pixel_size;
  // Each semi-axis is converted as a vector, because the pixel sizes may differ. The lengths and
  // the drawn angle are then taken from the converted vectors: a radius of 0.002 at angle 0 with
  // 0.0001 pixels becomes 20 pixels.
  const float ax = radius1 * std::cos(angle) / x_pixel_size;
  const float ay = radius1 * std::sin(angle) / y_pixel_size;
  const float bx = radius2 * std::cos(angle + CAL_HALF_PI) / x_pixel_size;
  const float by = radius2 * std::sin(angle + CAL_HALF_PI) / y_pixel_size;
  const float r1 = std::sqrt(ax * ax + ay * ay);
  const float r2 = std::sqrt(bx * bx + by * by);
  // An ellipse that cannot be placed (no pixel size, a length not a number)
  // is not drawn.
  if (!std::isfinite(xc) || !std::isfinite(yc) || !std::isfinite(r1) || !std::isfinite(r2)) return;
  GS_LINESTYLE(1, 1.0f, colour, status);
  GS_RELLIPSE(xc, yc, r1, r2, std::atan2(ay, ax), true, false, 199, status);
}

void TVO_TILTDISPLAY(float x_pixel_size, float y_pixel_size, int32_t max_coordinates, int32_t max_rings,
                     int32_t ring_count, const int32_t* counts, const float* x, const float* y, int32_t& status) {
  constexpr const char* kPosition = "Subroutine TVO_TILTDISPLAY V0.3";
  if (status_bad_on_entry(status, kPosition)) return;
  if (max_coordinates < 1) return status_fail(status, TVO_BASE + 1, kPosition);
  if (max_rings < 1) return status_fail(status, TVO_BASE + 2, kPosition);
  if (ring_count < 1 || ring_count > max_rings) return status_fail(status, TVO_BASE + 6, kPosition);
  for (int32_t r = 1; r <= ring_count; ++r) {
    // Caps the count at the space one ring has, so reading never runs into the next ring's
    // entries.
    const int32_t n = std::min(counts[r - 1], max_coordinates);
    for (int32_t j = 1; j <= n; ++j) {
      // Rings and coordinates count from 1 and the arrays from 0: with 720 entries per ring,
      // coordinate 3 of ring 2 is element 722. The product is formed in size_t so that it cannot
      // overflow int32_t.
      const std::size_t e = static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(max_coordinates) +
                            static_cast<std::size_t>(j - 1);
      GS_MARK(x[e] / x_pixel_size, y[e] / y_pixel_size, 1.0f, status);
    }
  }
  GS_UPDATE(status);
}

void TVO_PARALLAX_DSPACINGS(const EXPERIMENT_RECORD& experiment, int32_t max_dspacings, int32_t num_dspacings,
                            float* dspacings, int32_t& status) {
  constexpr const char* kPosition = "Subroutine TVO_PARALLAX_DSPACINGS V0.1";
  if (status_bad_on_entry(status, kPosition)) return;
  if (max_dspacings < 1) return status_fail(status, TVO_BASE + 1, kPosition);
  if (num_dspacings < 1) return status_fail(status, TVO_BASE + 5, kPosition);
  // Entries beyond 90 degrees stay zero: the correction ends with the table.
  PARALLAX_TABLE table{};
  TVO_CAL_PARALLAX(experiment, table, status);
  if (status != STATUS_GOOD) return;

  const float lambda = experiment.wavelength;
  for (int32_t i = 0; i < std::min(num_dspacings, max_dspacings); ++i) {
    const float d = dspacings[i];
    // The tests are written negated so that a NaN fails them too. A ratio above 1 has no arcsine,
    // so that d-spacing is skipped.
    if (!(d > 0.0f) || !(lambda > 0.0f) || !(lambda / (2.0f * d) <= 1.0f)) continue;
    // The full scattering angle in degrees: the factor is 2 * 180 / pi, so a ratio of 0.5 gives
    // 60.
    const float a = 114.59157f * std::asin(lambda / (2.0f * d));
    if (!std::isfinite(a)) continue;
    // Stopping at the last entry but one keeps the k + 1 read inside the table.
    const int32_t k = std::clamp(real_to_int(a), 0, static_cast<int32_t>(table.size()) - 2);
    const float f = a - static_cast<float>(k);
    // The table holds radians at whole degrees and is interpolated linearly: 60.25 takes 0.75 of
    // entry 60 and 0.25 of entry 61. The shift is subtracted from the angle in radians.
    const float c = a * CAL_PI / 180.0f -
                    ((1.0f - f) * table[static_cast<std::size_t>(k)] + f * table[static_cast<std::size_t>(k + 1)]);
    // Bragg's law turned back into a spacing. A zero shift returns the original d, and a positive
    // one, lowering the angle, gives a larger d.
    const float replaced = lambda / (2.0f * std::sin(c / 2.0f));
    if (std::isfinite(replaced) && replaced > 0.0f) dspacings[i] = replaced;
  }
}
