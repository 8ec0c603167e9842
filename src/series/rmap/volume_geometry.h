// The geometry of the mapped volume: the first section's corners turned
// into reciprocal-space vectors by UB, the orthogonal section axes and the
// normal, the step between sections, the voxel size that the detector and
// a 0.1 degree rotation call for, and the section size that fits the map.
// Pure computation, no dialogue.
#pragma once

#include <array>
#include <cstdint>

#include "dialogue/experiment_record.h"

namespace talvo {

using rmap_vector = std::array<float, 3>;

struct rmap_volume_geometry {
  rmap_vector c0{}, cr{}, cu{};  // UB times the three corners
  rmap_vector a1{}, a2{};        // section axes; a2 orthogonal to a1 once the corners span a plane
  rmap_vector n{};               // unit normal of the sections
  bool collinear = false;        // the corners span no plane: nothing below is set
  rmap_vector g{};               // step between sections, along the normal
  rmap_vector e{};               // reference of the section thickness: the step
  float l1 = 0.0f, l2 = 0.0f, le = 0.0f;
  rmap_vector cu_rect{}, cr_rect{};  // the far corners of the rectangular first section
  float dome = 0.0f;                 // arc of a 0.1 degree turn at the farthest corner
  float ddet = 0.0f;                 // reciprocal-space extent of one detector pixel
  float v = 0.0f;                    // voxel size
  bool voxel_defined = false;        // v is finite and positive
  int32_t n1 = 0, n2 = 0;            // voxels used along the two axes of a section
};

// From UB (by columns), the corners LL, LR, UL and the step D (Miller
// indices), the detector geometry of the experiment and the map's first
// two dimensions.
rmap_volume_geometry rmap_volume(const std::array<float, 9>& ub, const rmap_vector& ll, const rmap_vector& lr,
                                 const rmap_vector& ul, const rmap_vector& d, const EXPERIMENT_RECORD& experiment,
                                 int32_t x, int32_t y);

float rmap_dot(const rmap_vector& a, const rmap_vector& b);

}  // namespace talvo
