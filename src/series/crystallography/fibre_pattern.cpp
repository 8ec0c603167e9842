/*
 * Works out where the reflections of a fibre fall on a flat detector. TVO_PEAKRZ turns indices
 * into cylindrical reciprocal coordinates about the fibre axis, TVO_PEAKXY carries these through
 * the sphere of reflection to a pixel position, and TVO_DIFFRACTION loops over the index ranges
 * and keeps what lies in the display region. That region must have been set beforehand.
 */
#include "series/crystallography/fibre_pattern.h"

#include <cmath>

#include "dialogue/status.h"
#include "graphics/system/graphs/page_regions.h"

namespace {

// length (sin theta cos phi, sin theta sin phi, cos theta).
void axis_vector(float length, float theta, float phi, float* v) {
  v[0] = length * std::sin(theta) * std::cos(phi);
  v[1] = length * std::sin(theta) * std::sin(phi);
  v[2] = length * std::cos(theta);
}

}  // namespace

void TVO_PEAKRZ(const TVO_FIBRE_CELL& cell, int32_t h, int32_t k, int32_t l, float& r, float& z, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine TVO_PEAKRZ ")) return;
  float a[3], b[3], c[3];
  axis_vector(cell.a_star, cell.theta_a, cell.phi_a, a);
  axis_vector(cell.b_star, cell.theta_b, cell.phi_b, b);
  axis_vector(cell.c_star, cell.theta_c, cell.phi_c, c);
  const float fh = static_cast<float>(h), fk = static_cast<float>(k), fl = static_cast<float>(l);
  float s[3];
  // The reciprocal lattice point h a* + k b* + l c*, with the third component along the fibre.
  for (int i = 0; i < 3; ++i) s[i] = fh * a[i] + fk * b[i] + fl * c[i];
  // Rotation about the fibre axis leaves just the distance from that axis and the height along it.
  r = std::sqrt(s[0] * s[0] + s[1] * s[1]);
  z = s[2];
}

void TVO_PEAKXY(const talvo::EXPERIMENT_RECORD& experiment, const TVO_FIBRE_CELL& cell, int32_t h, int32_t k,
                int32_t l, bool opposite, bool& valid, float& x, float& y, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine TVO_PEAKXY ")) return;
  valid = false;
  float big_r = 0.0f, big_z = 0.0f;
  TVO_PEAKRZ(cell, h, k, l, big_r, big_z, status);
  // Metres to Angstroms, to match a cell in inverse Angstroms; r and z below are then pure numbers
  // on a sphere of radius 1.
  const float lambda = experiment.wavelength * 1.0e10f;
  const float z = lambda * big_z;
  const float r = lambda * big_r;
  if (!(z >= -1.0f && z <= 1.0f)) return;
  // The cosine of the scattering angle, from the sphere of reflection.
  float c = (2.0f - r * r - z * z) / 2.0f;
  // Changes the sign of both u and w, which gives the position mirrored through the beam centre; t
  // is unaffected.
  if (opposite) c = -c;
  // The squared sideways part of the unit scattered beam. For r = 0.3 and z = 0.4, c is 0.875 and
  // t is 0.074375. For r = 0 and z = 0.4, t is -0.0064: the point never meets the sphere and has
  // no position.
  const float t = 1.0f - z * z - c * c;
  if (!(c >= -1.0f && c <= 1.0f) || !(t >= 0.0f)) return;
  const float distance = experiment.sample_distance;
  // Scales the beam direction to reach the detector plane. With the numbers above and a distance
  // of 100 mm, u is about 31.2 mm and w about 45.7 mm.
  const float u = distance * std::sqrt(t) / c;
  const float w = distance * z / c;
  valid = true;
  const float rho = experiment.detector_rotation;
  // Turns the position by the detector rotation, then changes lengths to pixels from the beam
  // centre. With no rotation, x depends on u alone and y on w alone.
  x = (u * std::cos(rho) + w * std::sin(rho)) / experiment.x_pixel_size + experiment.x_beam;
  y = (w * std::cos(rho) - u * std::sin(rho)) / experiment.y_pixel_size + experiment.y_beam;
}

void TVO_DIFFRACTION(const talvo::EXPERIMENT_RECORD& experiment, const TVO_FIBRE_CELL& cell, int32_t h_min,
                     int32_t h_max, int32_t k_min, int32_t k_max, int32_t l_min, int32_t l_max, int32_t max,
                     int32_t& count, int32_t& l_zero_count, float* x, float* y, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine TVO_DIFFRACTION ")) return;
  float x_min = 0.0f, y_min = 0.0f, x_max = 0.0f, y_max = 0.0f;
  GS_INQ_DDDR(x_min, y_min, x_max, y_max, status);
  // Zeroed before the status test, so a failed region inquiry reports no positions.
  count = 0;
  l_zero_count = 0;
  if (status != talvo::STATUS_GOOD) return;
  for (int32_t h = h_min; h <= h_max; ++h) {
    for (int32_t k = k_min; k <= k_max; ++k) {
      for (int32_t l = l_min; l <= l_max; ++l) {
        for (bool opposite : {false, true}) {
          bool valid = false;
          float px = 0.0f, py = 0.0f;
          TVO_PEAKXY(experiment, cell, h, k, l, opposite, valid, px, py, status);
          if (!valid || px < x_min || px > x_max || py < y_min || py > y_max) continue;
          // The caller's lists hold max entries a column: a position that
          // would not fit is left out.
          if (count < max) {
            x[count] = px;
            y[count] = py;
            ++count;
          }
          if (l == 0 && l_zero_count < max) {
            // The second column starts at offset max, so with max 1098 the first l = 0 position is
            // element 1098. It is stored in addition to its entry in the first column.
            x[max + l_zero_count] = px;
            y[max + l_zero_count] = py;
            ++l_zero_count;
          }
        }
      }
    }
  }
}
