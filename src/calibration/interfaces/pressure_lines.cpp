/*
 * Turns a calibrant card, a pressure and a wavelength into diffraction angles. The equation of
 * state gives the compression, which gives the volume; the cell edges follow from the volume with
 * the card's axial ratios and angles held fixed, and each reflection's d-spacing from the edges.
 * card_cell_usable runs the same cell calculation at the card's own volume, so that a card can be
 * refused before it is stored.
 */
#include "calibration/interfaces/pressure_lines.h"

#include <cmath>

#include "calibration/interfaces/equation_of_state.h"
#include "dialogue/status.h"

namespace talvo {

namespace {
constexpr double kPressureLinesPi = 3.1415925;
constexpr double kDegree = kPressureLinesPi / 180.0;

// The compressed cell edges of the card's crystal system at volume v.
bool compressed_cell(const JCPDS_CARD& card, double v, double& a, double& b, double& c) {
  // Only the ratios of the edges are used, so the volume alone sets the scale. For a tetragonal
  // card with c/a = 2 and v = 54, a is the cube root of 27, which is 3, and c is 6.
  const double rb = static_cast<double>(card.b) / card.a;
  const double rc = static_cast<double>(card.c) / card.a;
  const double ca = std::cos(card.alpha * kDegree);
  const double sb = std::sin(card.beta * kDegree);
  switch (card.symmetry) {
    case JCPDS_CUBIC:
      a = b = c = std::cbrt(v);
      break;
    case JCPDS_TETRAGONAL:
      a = b = std::cbrt(v / rc);
      c = a * rc;
      break;
    case JCPDS_HEXAGONAL:
      a = b = std::cbrt(2.0 * v / (1.7320508 * rc));
      c = a * rc;
      break;
    case JCPDS_RHOMBOHEDRAL:
      a = b = c = std::cbrt(v / std::sqrt(1.0 - 3.0 * ca * ca + 2.0 * ca * ca * ca));
      break;
    case JCPDS_ORTHORHOMBIC:
      a = std::cbrt(v / (rb * rc));
      b = a * rb;
      c = a * rc;
      break;
    case JCPDS_MONOCLINIC:
      a = std::cbrt(v / (rb * rc * sb));
      b = a * rb;
      c = a * rc;
      break;
    default:
      return false;
  }
  // Bad ratios or angles show up here as zero, infinite or NaN edges and are rejected together,
  // before anything divides by them.
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && a > 0.0 && b > 0.0 && c > 0.0;
}

double inverse_d_squared(const JCPDS_CARD& card, int i, double a, double b, double c) {
  const double h = card.h[i];
  const double k = card.k[i];
  const double l = card.l[i];
  switch (card.symmetry) {
    case JCPDS_CUBIC:
      return (h * h + k * k + l * l) / (a * a);
    case JCPDS_TETRAGONAL:
      return (h * h + k * k) / (a * a) + l * l / (c * c);
    case JCPDS_HEXAGONAL:
      return 4.0 / 3.0 * (h * h + h * k + k * k) / (a * a) + l * l / (c * c);
    case JCPDS_RHOMBOHEDRAL: {
      const double ca = std::cos(card.alpha * kDegree);
      const double sa = std::sin(card.alpha * kDegree);
      return ((h * h + k * k + l * l) * sa * sa + 2.0 * (h * k + k * l + h * l) * (ca * ca - ca)) /
             (a * a * (1.0 - 3.0 * ca * ca + 2.0 * ca * ca * ca));
    }
    case JCPDS_ORTHORHOMBIC:
      return h * h / (a * a) + k * k / (b * b) + l * l / (c * c);
    // This branch is the monoclinic formula. Other systems don't get here from pressure_lines,
    // because compressed_cell has already refused them.
    default: {
      const double cb = std::cos(card.beta * kDegree);
      const double sb = std::sin(card.beta * kDegree);
      return (h * h / (a * a) + k * k * sb * sb / (b * b) + l * l / (c * c) - 2.0 * h * l * cb / (a * c)) /
             (sb * sb);
    }
  }
}
}  // namespace

bool card_cell_usable(const JCPDS_CARD& card) {
  double a = 0.0;
  double b = 0.0;
  double c = 0.0;
  return card.volume > 0.0 && std::isfinite(card.volume) && compressed_cell(card, card.volume, a, b, c);
}

PRESSURE_LINES pressure_lines(JCPDS_CARD& card, double pressure, double wavelength, int32_t& status) {
  PRESSURE_LINES out;
  if (status != STATUS_GOOD) return out;
  double x = 1.0;
  TVO_CAL_VOLUMECHANGE(card.k0, card.k0p, pressure, x, status);
  if (status != STATUS_GOOD) return out;
  // x is V0/V, so the volume is divided by it: 80 at x = 1.25 gives 64, and a cubic edge of 4. The
  // card receives this volume even when no lines follow.
  const double v = card.volume / x;
  card.volume_at_pressure = v;
  if (card.num_reflections <= 0) return out;
  if (card.symmetry == JCPDS_TRICLINIC) {
    out.triclinic = true;
    return out;
  }
  double a = 0.0;
  double b = 0.0;
  double c = 0.0;
  if (!compressed_cell(card, v, a, b, c)) return out;
  out.a = static_cast<float>(a);
  out.b = static_cast<float>(b);
  out.c = static_cast<float>(c);
  const int n = std::min(card.num_reflections, JCPDS_MAX_REFLECTIONS);
  for (int i = 0; i < n; ++i) {
    const double inverse = inverse_d_squared(card, i, a, b, c);
    // A reflection with indices 0 0 0 gives zero here and has no d-spacing; the negated test also
    // catches NaN.
    if (!(inverse > 0.0) || !std::isfinite(inverse)) continue;
    const double d = 1.0 / std::sqrt(inverse);
    // This is the sine in Bragg's law, with d in angstroms and the wavelength in metres. A
    // wavelength of 1.0e-10 and d = 2 give 0.25, hence a 2-theta of about 28.96 degrees.
    const double s = wavelength / (2.0 * d * 1.0e-10);
    // No diffraction angle for a d-spacing below half the wavelength.
    if (!(s < 1.0)) continue;
    // The index i is stored with the line because skipped reflections make positions in the list
    // differ from those on the card.
    out.lines.push_back(PRESSURE_LINE{i, d, 2.0 * std::asin(s) * 180.0 / kPressureLinesPi});
  }
  return out;
}

}  // namespace talvo
