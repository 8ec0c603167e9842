// The state of the reciprocal-space map: its sizes, the map and its
// normalisation array, and the orientation of the mapped volume. The
// mapping interface owns one for the whole run and passes it to the map
// routines.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace talvo {

struct TVO_RMAP_STATE {
  // Map dimensions (voxels), set before the arrays exist.
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;

  // X by Y by Z, first index fastest; the voxel (i, j, k) (from 1) is at
  // (i - 1) + X (j - 1) + X Y (k - 1), computed in 64 bits.
  std::vector<float> map;
  std::vector<float> normalisation;
  bool allocated = false;

  // Voxels used along the first and second axis of a section, and the
  // number of sections.
  int32_t n1 = 0;
  int32_t n2 = 0;
  int32_t s = 0;

  // The first section's corners and the step between sections, in Miller
  // indices.
  std::array<float, 3> ll{};
  std::array<float, 3> lr{};
  std::array<float, 3> ul{};
  std::array<float, 3> d{};

  // In inverse Angstroms: the origin, the section step, the unit normal, the
  // two orthogonal section axes and the thickness reference vector.
  std::array<float, 3> c0{};
  std::array<float, 3> g{};
  std::array<float, 3> n{};
  std::array<float, 3> a1{};
  std::array<float, 3> a2{};
  std::array<float, 3> e{};

  // Squared lengths of A1, A2 and E, the voxel size and the section
  // thickness.
  float l1 = 0.0f;
  float l2 = 0.0f;
  float le = 0.0f;
  float v = 0.0f;
  float t = 0.0f;

  // Number of elements of the map for the current dimensions.
  int64_t elements() const { return static_cast<int64_t>(x) * y * z; }

  // A volume that sections can be taken from: sections of at least one
  // voxel that fit into the map, and arrays that hold the whole map.
  bool usable() const {
    return n1 >= 1 && n2 >= 1 && s >= 1 && n1 <= x && n2 <= y && s <= z &&
           static_cast<int64_t>(map.size()) >= elements() && static_cast<int64_t>(normalisation.size()) >= elements();
  }

  // Offset of voxel (i, j, k), counted from 1.
  int64_t offset(int32_t i, int32_t j, int32_t k) const {
    return (i - 1) + static_cast<int64_t>(x) * (j - 1) + static_cast<int64_t>(x) * y * (k - 1);
  }
};

}  // namespace talvo
