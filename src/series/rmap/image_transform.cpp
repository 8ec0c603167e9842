/*
 * Adds one diffraction image to the map and its normalisation array. The image is checked and its
 * angles are printed; the rotation, weights and section spacing are then worked out once, ahead of
 * the pixel loop. Each unmasked pixel becomes a scattering vector, is rotated and shifted to the
 * map's origin, and is given first a section and then a voxel. Both arrays are added to and not
 * cleared here, so successive images accumulate.
 */
#include "series/rmap/image_transform.h"

#include <cmath>
#include <numbers>
#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "series/crystallography/matrix_vector.h"

namespace {

constexpr const char* IMAGE_TRANSFORM_POSITION = "Subroutine TVO_RMAP_TRANSFORM V0.15";

void write_angles(const talvo::rmap_angles& angles, bool vertical, int32_t& status) {
  constexpr double kDegrees = 180.0 / std::numbers::pi;
  IO_WRITE(std::string(vertical ? "INFO: Vertical 2-theta rotation: angle = "
                                : "INFO: Horizontal 2-theta rotation: angle = ") +
               talvo::format_f(angles.two_theta * kDegrees, 9, 4),
           status);
  IO_WRITE("      chi = " + talvo::format_f(angles.chi * kDegrees, 11, 4) +
               " phi = " + talvo::format_f(angles.phi * kDegrees, 11, 4) +
               " omega = " + talvo::format_g(angles.omega * kDegrees, 11, 4) + " (Degrees)",
           status);
}

// Phi^T Chi^T Omega^T: a laboratory vector into the phi-axis frame.
void crystal_frame(const talvo::rmap_angles& angles, float* m) {
  // A rotation's transpose is its inverse, so applied to a vector the product undoes omega first,
  // then chi, then phi. Another order gives another frame.
  float phi[9], chi[9], omega[9], phi_t[9], chi_t[9], omega_t[9], chi_omega[9];
  TVO_ROTATION_Z(angles.phi, phi);
  TVO_ROTATION_Y(angles.chi, chi);
  TVO_ROTATION_Z(angles.omega, omega);
  TVO_MATRIX_TRANSPOSE(phi, phi_t, 3, 3);
  TVO_MATRIX_TRANSPOSE(chi, chi_t, 3, 3);
  TVO_MATRIX_TRANSPOSE(omega, omega_t, 3, 3);
  TVO_MATRIX_MULTIPLY(chi_t, omega_t, chi_omega, 3, 3, 3);
  TVO_MATRIX_MULTIPLY(phi_t, chi_omega, m, 3, 3, 3);
}

float dot(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

void TVO_RMAP_TRANSFORM(talvo::TVO_RMAP_STATE& map, const talvo::rmap_angles& angles, const talvo::IMAGE_RECORD& data,
                        const talvo::EXPERIMENT_RECORD& experiment, float inverse_wavelength, int32_t& status) {
  if (talvo::status_bad_on_entry(status, IMAGE_TRANSFORM_POSITION)) return;
  // The check has a status of its own, so that its number can be added to the base before the
  // caller sees it.
  int32_t check = talvo::STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::TVO_BASE + check, IMAGE_TRANSFORM_POSITION);
  write_angles(angles, experiment.vertical_2theta, status);
  // An unusable map is no error: the angles are printed, nothing is added and the status stays
  // good.
  if (status != talvo::STATUS_GOOD || !map.usable()) return;

  float m[9];
  crystal_frame(angles, m);
  // With neither value defined both weights are 1, and the normalisation simply counts the pixels
  // that reached each voxel.
  const float w_map = experiment.attenuation_defined ? experiment.attenuation : 1.0f;
  const float w_norm = experiment.monitor_defined ? experiment.monitor : 1.0f;
  // The signed distance between sections along the normal: sections lie
  // on the side the step points to, whichever way the normal faces.
  const float spacing = dot(map.n.data(), map.g.data());
  // A step lying within the section plane has no component along the normal; leaving here avoids
  // dividing by zero below.
  if (!std::isfinite(spacing) || spacing == 0.0f) return;
  const float s = std::sin(experiment.detector_rotation);
  const float c = std::cos(experiment.detector_rotation);
  const float dist = experiment.sample_distance;
  // Counted in section steps, like t below: a thickness of 0.5 accepts pixels up to 0.25 steps
  // from a section.
  const float half_thickness = map.t / 2.0f;
  const float sections = static_cast<float>(map.s);
  const float n1 = static_cast<float>(map.n1);
  const float n2 = static_cast<float>(map.n2);
  const int64_t row = map.x;
  // 64 bits, because voxel numbers outgrow 32: 10000 x 10000 x 100 is already 10^10.
  const int64_t plane = static_cast<int64_t>(map.x) * map.y;
  const bool masked = data.mask_defined;

  for (int32_t j = data.roi.y_start; j <= data.roi.y_end; ++j) {
    // Pixel j spans j - 1 to j, so its centre is j - 0.5: pixel 100 with the beam at 99.5 gives 0.
    const float y0 = ((static_cast<float>(j) - 0.5f) - experiment.y_beam) * experiment.y_pixel_size;
    for (int32_t i = data.roi.x_start; i <= data.roi.x_end; ++i) {
      const std::size_t at = data.index(i, j);
      // Bit 0 marks a masked pixel. Pixels beyond the end of a short mask count as unmasked.
      if (masked && at < data.mask.size() && (data.mask[at] & 1u)) continue;
      const float x0 = ((static_cast<float>(i) - 0.5f) - experiment.x_beam) * experiment.x_pixel_size;
      const float xr = x0 * c + y0 * s;
      const float yr = y0 * c - x0 * s;
      const float xs = experiment.view_from_sample ? -xr : xr;
      // a is the offset in the plane in which two-theta turns, b the offset across it; the
      // vertical flag swaps the two.
      const float a = experiment.vertical_2theta ? yr : xs;
      const float b = experiment.vertical_2theta ? xs : yr;
      const float beta = std::atan2(b, std::sqrt(a * a + dist * dist));
      const float tt = static_cast<float>(static_cast<double>(std::atan2(a, dist)) + angles.two_theta);
      const float cos_beta = std::cos(beta);
      // Diffracted minus incident direction, with the beam along the second axis: the beam centre
      // at two-theta 0 gives a zero vector.
      const float q[3] = {inverse_wavelength * std::sin(tt) * cos_beta,
                          inverse_wavelength * (std::cos(tt) * cos_beta - 1.0f), inverse_wavelength * std::sin(beta)};
      float r[3];
      for (int e = 0; e < 3; ++e)
        r[e] = m[e] * q[0] + m[e + 3] * q[1] + m[e + 6] * q[2] - map.c0[static_cast<std::size_t>(e)];

      // Nearest section, halves away from zero; the range is tested on the
      // real value, so no unusable value is ever turned into an index.
      const float t = dot(map.n.data(), r) / spacing + 1.0f;
      // Sections count from 1, so five sections accept 0.5 up to but not including 5.5. The
      // negated test also rejects NaN.
      if (!(t >= 0.5f && t < sections + 0.5f)) continue;
      const float k = std::round(t);
      if (!(std::fabs(t - k) <= half_thickness)) continue;
      const float back = k - 1.0f;
      // Taking off the k - 1 steps measures the in-plane position from the section's own origin,
      // which matters when the step is oblique to the normal.
      for (int e = 0; e < 3; ++e) r[e] -= back * map.g[static_cast<std::size_t>(e)];
      // The 0.5 makes the later truncation round to the nearest voxel: with l1 = 2 and n1 = 256, a
      // coordinate of 1.0 gives 128.5, so voxel 128.
      const float u1 = dot(map.a1.data(), r) / map.l1 * n1 + 0.5f;
      const float u2 = dot(map.a2.data(), r) / map.l2 * n2 + 0.5f;
      if (!(u1 >= 1.0f && u1 < n1 + 1.0f && u2 >= 1.0f && u2 < n2 + 1.0f)) continue;
      // Rows are map.x long even when n1 is smaller. With map.x = 256, u1 = 3.7, u2 = 2.2 and k =
      // 1 the index is 2 + 256 = 258.
      const int64_t voxel =
          static_cast<int64_t>(u1) - 1 + row * (static_cast<int64_t>(u2) - 1) + plane * (static_cast<int64_t>(k) - 1);
      map.map[static_cast<std::size_t>(voxel)] += data.data[at] * w_map;
      map.normalisation[static_cast<std::size_t>(voxel)] += w_norm;
    }
  }
}
