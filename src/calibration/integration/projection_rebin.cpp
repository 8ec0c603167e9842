// Projection of a quadrilateral region onto the line through the beam centre.
#include "calibration/integration/projection_rebin.h"

#include <algorithm>
#include <cmath>

#include "dialogue/real_to_int.h"
#include "dialogue/status.h"

using talvo::real_to_int;

namespace {
constexpr const char* kProjectionRebinPosition = "Subroutine TVO_CAL_GISAXS V0.2";
constexpr int32_t kMathsBase = 20000;
// Single-precision values, as the other scan axes of the program use.
constexpr double kProjectionRebinPi = 3.1415925;
constexpr double kHalfPi = 1.5707963;
constexpr double kProjectionRebinFourPi = 12.56637;

// One side of the region in pixel coordinates. Slope and intercept stay 0 for a side with equal x
// ends, so vertical must be tested before they are used.
struct Edge {
  float x0, y0, x1, y1;
  bool usable = false;
  bool vertical = false;
  double slope = 0.0;
  double intercept = 0.0;
};

// Footprint ends of one pixel in scan units divided by the bin size, in
// increasing order; false when an end is not a finite number.
bool footprint(int32_t scan_type, double a, double b, double distance, double wavelength, double bin, double& lo,
               double& hi) {
  switch (scan_type) {
    case 0:
      lo = a / bin;
      hi = b / bin;
      break;
    case 1:
      lo = std::atan2(a, distance) * 180.0 / kProjectionRebinPi / bin;
      hi = std::atan2(b, distance) * 180.0 / kProjectionRebinPi / bin;
      break;
    case 2: {
      // The wavelength is in metres, so the factor 1.0e9 gives q in inverse nanometres. With a
      // positive distance the sign of a carries through atan2 and sin, which keeps the two sides
      // of the beam centre apart.
      const double k = kProjectionRebinFourPi / (wavelength * 1.0e9);
      lo = k * std::sin(std::atan2(a, distance) / 2.0) / bin;
      hi = k * std::sin(std::atan2(b, distance) / 2.0) / bin;
      break;
    }
    default: {
      // A d-spacing falls as the distance grows, so the far end b gives the smaller value and the
      // ends have to be sorted. An end exactly on the beam centre divides by zero; the finite test
      // below then rejects the pixel.
      const double angstroms = wavelength * 1.0e10;
      const double u = angstroms / (2.0 * std::sin(std::atan2(b, distance) / 2.0)) / bin;
      const double v = angstroms / (2.0 * std::sin(std::atan2(a, distance) / 2.0)) / bin;
      lo = std::min(u, v);
      hi = std::max(u, v);
      break;
    }
  }
  return std::isfinite(lo) && std::isfinite(hi);
}

// Columns of row centre line y that lie inside the region; false when none.
bool row_span(const Edge (&edges)[4], double y, int32_t last_column, int32_t& xlo, int32_t& xhi) {
  // Starts as an empty span, so a row that no side crosses ends with xhi below xlo and returns
  // false.
  xlo = last_column + 1;
  xhi = -1;
  auto take = [&](double x) {
    xlo = std::min(xlo, real_to_int(x));
    xhi = std::max(xhi, real_to_int(x));
  };
  for (const Edge& e : edges) {
    if (y < std::min(e.y0, e.y1) || y > std::max(e.y0, e.y1) || !e.usable) continue;
    double x = 0.0;
    if (e.vertical) {
      x = e.x0;
    } else if (std::abs(e.slope) > 1.0e-4) {
      x = (y - e.intercept) / e.slope;
    } else if (std::abs(y - e.intercept) > 1.0e-4) {
      continue;
    } else {
      // The edge lies along the row: both its ends bound the span.
      take(e.x0);
      take(e.x1);
      continue;
    }
    // The crossing was computed on the endless line through the side; only one between the side's
    // own ends bounds the region.
    if (x >= std::min(e.x0, e.x1) && x <= std::max(e.x0, e.x1)) take(x);
  }
  xlo = std::max(xlo, 1);
  xhi = std::min(xhi, last_column);
  return xhi >= xlo;
}

// Divides the bins by 1/cos^3 of their scattering angle (variances by
// cos^6). Bins beyond the geometric limit of the correction stay as they are.
void geometrical_correction(int32_t scan_type, double distance, double wavelength, int32_t n,
                            talvo::IMAGE_RECORD& memory, bool variances) {
  for (int32_t k = 1; k <= n; ++k) {
    const double v = memory.XAXIS[static_cast<std::size_t>(k - 1)];
    double t = 0.0;
    if (scan_type == 0) {
      t = std::atan2(v / 1000.0, distance);
    } else if (scan_type == 1) {
      t = v * kProjectionRebinPi / 180.0;
    } else {
      const double s = v * wavelength * 1.0e9 / kProjectionRebinFourPi;
      // No angle has a sine above 1, so asin would give NaN here; such a bin keeps its uncorrected
      // value.
      if (std::abs(s) > 1.0) continue;
      t = 2.0 * std::asin(s);
    }
    // The cosine is even, so bins at equal angles on either side of the centre get the same
    // factor. At 60 degrees c is 0.5: the value is divided by 0.125 and grows 8 times, the
    // variance 64 times.
    const double c = std::cos(t);
    if (!(c > 0.0) || std::abs(t) >= kHalfPi) continue;
    const std::size_t i = memory.index(k, 1);
    memory.data[i] = static_cast<float>(memory.data[i] / (c * c * c));
    if (variances) memory.variances[i] = static_cast<float>(memory.variances[i] / (c * c * c * c * c * c));
  }
}
}  // namespace

// Walks the region row by row, projects each unmasked pixel centre onto the line, shares its value
// among the bins its footprint overlaps, and finally divides by the summed weights. A bin
// therefore holds a weighted mean, not a total.
void TVO_CAL_GISAXS(int32_t scan_type, const talvo::EXPERIMENT_RECORD& experiment, bool geometrical_correction_on,
                    const talvo::IMAGE_RECORD& data, const float* corner_x, const float* corner_y, float bin_size,
                    int32_t n, talvo::IMAGE_RECORD& memory, float* work, int32_t& status) {
  if (talvo::status_bad_on_entry(status, kProjectionRebinPosition)) return;
  IO_IMAGE_CHECK(data, status);
  if (status != talvo::STATUS_GOOD) {
    return talvo::status_fail(status, kMathsBase + status, kProjectionRebinPosition);
  }
  const double px = experiment.x_pixel_size;
  const double py = experiment.y_pixel_size;
  const double distance = experiment.sample_distance;
  const double wavelength = experiment.wavelength;
  const double bin = bin_size;

  // Line direction, and the component of the tilt along it (the direction
  // folded into -pi/2 .. pi/2 so that both senses of a line see one tilt).
  const double theta = std::atan2((corner_y[1] - corner_y[0]) * py, (corner_x[1] - corner_x[0]) * px);
  // Direction cosines of the line, taken from corner offsets in metres so that pixels that are not
  // square still give the true angle.
  const double ct = std::cos(theta);
  const double st = std::sin(theta);
  double folded = theta;
  if (folded > kHalfPi) folded -= kProjectionRebinPi;
  if (folded < -kHalfPi) folded += kProjectionRebinPi;
  const double tau = experiment.tilt_angle * std::cos(folded - experiment.tilt_plane_rotation);
  const double s_tau = std::sin(tau);
  const double c_tau = std::cos(tau);
  const int32_t half = n / 2;

  // The size tests guard the indexing below: a flag that is set while its array does not match the
  // data counts as no variances, and likewise for the mask.
  const bool variances = memory.variances_exist && memory.variances.size() == memory.data.size();
  const bool input_variances = data.variances_exist && data.variances.size() == data.data.size();
  const bool use_mask = data.mask_defined && data.mask.size() == data.data.size();
  for (int32_t k = 1; k <= n; ++k) {
    work[k - 1] = 0.0f;
    memory.data[memory.index(k, 1)] = 0.0f;
    if (variances) memory.variances[memory.index(k, 1)] = 0.0f;
  }

  Edge edges[4];
  float ymin = corner_y[0];
  float ymax = corner_y[0];
  for (int e = 0; e < 4; ++e) {
    Edge& edge = edges[e];
    edge.x0 = corner_x[e];
    edge.y0 = corner_y[e];
    // The last side reads element 4, which is why the corner arrays must hold five elements with
    // the first corner repeated.
    edge.x1 = corner_x[e + 1];
    edge.y1 = corner_y[e + 1];
    // Two coinciding corners give a side of no length; it has no direction and row_span passes
    // over it.
    edge.usable = !(edge.x0 == edge.x1 && edge.y0 == edge.y1);
    edge.vertical = edge.x0 == edge.x1 && edge.y0 != edge.y1;
    if (edge.x0 != edge.x1) {
      edge.slope = (static_cast<double>(edge.y1) - edge.y0) / (static_cast<double>(edge.x1) - edge.x0);
      edge.intercept = edge.y0 - edge.slope * edge.x0;
    }
    ymin = std::min(ymin, corner_y[e]);
    ymax = std::max(ymax, corner_y[e]);
  }

  // Used as the reach to each side of the pixel centre, so a footprint is two mean pixels long:
  // 200 micrometres for pixels of 100.
  const double mean_pixel = (px + py) / 2.0;
  const int32_t first_row = std::max(1, real_to_int(ymin));
  const int32_t last_row = std::min(real_to_int(ymax) + 1, data.roi.y_end);
  for (int32_t j = first_row; j <= last_row; ++j) {
    const double y = j - 0.5;
    int32_t xlo = 0;
    int32_t xhi = 0;
    if (!row_span(edges, y, data.roi.x_end, xlo, xhi)) continue;
    const double row_term = (y - experiment.y_beam) * py * st;
    for (int32_t x = xlo; x <= xhi; ++x) {
      const std::size_t pixel = data.index(x, j);
      if (use_mask && (data.mask[pixel] & 1u)) continue;
      // Signed distance along the line: the offset from the beam centre, in metres, projected on
      // the direction (ct, st). The part at right angles to the line drops out.
      const double r = ((x - 0.5) - experiment.x_beam) * px * ct + row_term;
      // Takes the distance on the tilted detector to the one on a plane at right angles to the
      // beam. Without tilt it returns r; with distance 0.1, r 0.01 and tau 0.1 it gives about
      // 0.00985.
      const double corrected = distance * r * c_tau / (distance + r * s_tau);
      double lo = 0.0;
      double hi = 0.0;
      if (!footprint(scan_type, corrected - mean_pixel, corrected + mean_pixel, distance, wavelength, bin, lo, hi)) {
        continue;
      }
      const double p_lo = lo + half;
      const double p_hi = hi + half;
      const double width = p_hi - p_lo;
      // Written as a negation so that NaN is refused as well as zero; the shares below divide by
      // width.
      if (!(width > 0.0)) continue;
      // Clamping comes before the conversion because d-spacings close to the beam centre can be
      // far too large for an integer.
      const int32_t klo = real_to_int(std::clamp(p_lo, -1.0, n + 1.0)) + 1;
      const int32_t khi = real_to_int(std::clamp(p_hi, -1.0, n + 1.0)) + 1;
      const double value = data.data[pixel];
      // Without input variances the size of the value itself serves as its variance, as in
      // counting statistics.
      const double error_squared = input_variances ? data.variances[pixel] : std::abs(value);
      for (int32_t k = std::max(1, klo); k <= std::min(n, khi); ++k) {
        double f = 0.0;
        if (k == klo) {
          // Bin k covers k - 1 to k. For a footprint from 49.6 to 50.8 with klo 50 and khi 51, the
          // shares are 0.4 / 1.2 and 0.8 / 1.2, which add up to 1. A footprint inside one bin
          // gives a ratio of 1 or more, hence the cap.
          f = std::min(1.0, (k - p_lo) / width);
        } else if (k == khi) {
          f = std::min(1.0, (p_hi - (k - 1)) / width);
        } else {
          f = std::min(1.0, 1.0 / width);
        }
        work[k - 1] += static_cast<float>(f);
        const std::size_t out = memory.index(k, 1);
        memory.data[out] += static_cast<float>(f * value);
        if (variances) memory.variances[out] += static_cast<float>(f * error_squared);
      }
    }
  }

  for (int32_t k = 1; k <= n; ++k) {
    const std::size_t out = memory.index(k, 1);
    // A bin that no pixel reached keeps its 0 and is not divided. Shares of 0.5 from a value 10
    // and 0.25 from a value 40 give 15 / 0.75 = 20.
    if (work[k - 1] > 0.0f) {
      memory.data[out] /= work[k - 1];
      if (variances) memory.variances[out] /= work[k - 1];
    }
    // With n = 100, bin 50 is centred at -0.5 bins and bin 51 at +0.5. Radial values go from
    // metres to millimetres.
    const double centre = (k - half - 0.5) * bin;
    memory.XAXIS[static_cast<std::size_t>(k - 1)] = static_cast<float>(scan_type == 0 ? centre * 1000.0 : centre);
  }
  // Must follow the loop above, since the correction finds each bin's angle from XAXIS. A
  // d-spacing scan gets none.
  if (geometrical_correction_on && scan_type >= 0 && scan_type <= 2) {
    geometrical_correction(scan_type, distance, wavelength, n, memory, variances);
  }
}
