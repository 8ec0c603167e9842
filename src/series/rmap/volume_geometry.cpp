/*
 * Lays out a flat rectangular section in reciprocal space from three corners given as indices, and
 * finds the voxel size and the voxel counts that fit an x by y array. The corners pass through UB,
 * their differences give the two axes and the normal, and the second axis is then made
 * perpendicular to the first. There are two early returns, marked by collinear and by
 * voxel_defined, and the counts are worked out only when neither is taken.
 */
#include "series/rmap/volume_geometry.h"

#include <algorithm>
#include <cmath>

#include "dialogue/real_to_int.h"
#include "series/crystallography/matrix_vector.h"

namespace talvo {

namespace {

rmap_vector times_ub(const std::array<float, 9>& ub, const rmap_vector& hkl) {
  rmap_vector out{};
  TVO_MATRIX_MULTIPLY(ub.data(), hkl.data(), out.data(), 3, 3, 1);
  return out;
}

rmap_vector minus(const rmap_vector& a, const rmap_vector& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
rmap_vector plus(const rmap_vector& a, const rmap_vector& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
rmap_vector scaled(float f, const rmap_vector& a) { return {f * a[0], f * a[1], f * a[2]}; }

// Voxels along an axis of squared length l2 at the voxel size v, less one.
int32_t axis_voxels(float l2, float v) { return std::max(0, real_to_int(std::sqrt(l2) / v - 1.0f)); }

}  // namespace

float rmap_dot(const rmap_vector& a, const rmap_vector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

rmap_volume_geometry rmap_volume(const std::array<float, 9>& ub, const rmap_vector& ll, const rmap_vector& lr,
                                 const rmap_vector& ul, const rmap_vector& d, const EXPERIMENT_RECORD& experiment,
                                 int32_t x, int32_t y) {
  rmap_volume_geometry g;
  g.c0 = times_ub(ub, ll);
  g.cr = times_ub(ub, lr);
  g.cu = times_ub(ub, ul);
  g.a1 = minus(g.cr, g.c0);
  g.a2 = minus(g.cu, g.c0);
  TVO_VECTOR_CROSS(g.a1.data(), g.a2.data(), g.n.data());
  int32_t flag = 0;
  TVO_VECTOR_NORMALISE(g.n.data(), flag);
  if (flag != 0) {
    g.collinear = true;
    return g;
  }

  g.l1 = rmap_dot(g.a1, g.a1);
  // Removes the part of a2 that lies along a1: a1 = (2, 0, 0) and a2 = (1, 3, 0) give the factor 2
  // / 4 and leave (0, 3, 0). The collinear return must come first, as a zero a1 would make l1
  // zero.
  g.a2 = minus(g.a2, scaled(rmap_dot(g.a2, g.a1) / g.l1, g.a1));
  g.l2 = rmap_dot(g.a2, g.a2);
  g.g = scaled(rmap_dot(g.n, times_ub(ub, d)), g.n);
  g.e = g.g;
  g.le = rmap_dot(g.e, g.e);
  g.cu_rect = plus(g.c0, g.a2);
  g.cr_rect = plus(g.cr, g.a2);

  // The point of a rectangle farthest from the origin is one of its corners, so four lengths are
  // enough.
  const float farthest = std::max(
      {rmap_dot(g.c0, g.c0), rmap_dot(g.cr, g.cr), rmap_dot(g.cu_rect, g.cu_rect), rmap_dot(g.cr_rect, g.cr_rect)});
  g.dome = std::sqrt(farthest) * 0.31415924f / 180.0f;
  g.ddet = std::max(experiment.x_pixel_size, experiment.y_pixel_size) /
           (1.0e10f * experiment.sample_distance * experiment.wavelength);
  g.v = std::max(g.ddet, g.dome) / 4.2426405f;
  // A zero wavelength, distance or pixel size gives no voxel size; no
  // section size can then be worked out.
  g.voxel_defined = std::isfinite(g.ddet) && std::isfinite(g.v) && g.v > 0.0f;
  if (!g.voxel_defined) return g;

  const int32_t m1 = axis_voxels(g.l1, g.v);
  const int32_t m2 = axis_voxels(g.l2, g.v);
  const float r =
      std::max(static_cast<float>(m1) / static_cast<float>(x), static_cast<float>(m2) / static_cast<float>(y));
  // With m1 = 600, m2 = 200, x = 300 and y = 400, r is max(2, 0.5) = 2 and the section becomes 300
  // by 100.
  if (r <= 1.0f) {
    g.n1 = m1;
    g.n2 = m2;
  } else {
    // Scaled down together, so the section keeps its shape.
    g.n1 = real_to_int(static_cast<float>(m1) / r);
    g.n2 = real_to_int(static_cast<float>(m2) / r);
  }
  return g;
}

}  // namespace talvo
