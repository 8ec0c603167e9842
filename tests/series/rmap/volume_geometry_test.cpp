// The volume geometry: section axes, normal and step from UB and three
// corners, the voxel size and the section size that fits the map.
#include "series/rmap/volume_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace talvo::test::volume_geometry_test {
namespace {

constexpr std::array<float, 9> kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// A detector whose pixel gives the voxel size just below 0.25: a pixel of
// 1.06065 m at 1 m and 1 Angstrom spans 1.06065 inverse Angstroms, and
// the voxel is that over 3 root 2.
EXPERIMENT_RECORD quarter_voxel() {
  EXPERIMENT_RECORD e;
  e.x_pixel_size = e.y_pixel_size = 1.06065f;
  e.sample_distance = 1.0f;
  e.wavelength = 1.0e-10f;
  return e;
}

TEST(VolumeGeometry, SectionSizeFitsTheMapAndKeepsItsShape) {
  // |A1| = 32 and |A2| = 16 at a voxel of 0.25: 127 by 63 voxels wanted.
  struct Case {
    int32_t x, y, n1, n2;
  };
  const Case cases[] = {{64, 100, 64, 31}, {200, 200, 127, 63}, {127, 63, 127, 63}};
  for (const Case& c : cases) {
    const rmap_volume_geometry g =
        rmap_volume(kIdentity, {0, 0, 0}, {32, 0, 0}, {0, 16, 0}, {0, 0, 1}, quarter_voxel(), c.x, c.y);
    ASSERT_TRUE(g.voxel_defined);
    EXPECT_NEAR(g.v, 0.25f, 1e-5f);
    EXPECT_EQ(g.n1, c.n1) << c.x << " x " << c.y;
    EXPECT_EQ(g.n2, c.n2) << c.x << " x " << c.y;
  }
}

TEST(VolumeGeometry, AxesNormalAndStepComeThroughUB) {
  // UB scales h, k, l by 0.2, 0.25 and 0.5 inverse Angstroms.
  const std::array<float, 9> ub = {0.2f, 0, 0, 0, 0.25f, 0, 0, 0, 0.5f};
  // The upper left-hand corner at 60 degrees to the first axis gives way to
  // its part orthogonal to it.
  const rmap_volume_geometry g =
      rmap_volume(ub, {1, 0, 0}, {3, 0, 0}, {2, 2, 0}, {0.5f, 0, -1}, quarter_voxel(), 100, 100);
  ASSERT_FALSE(g.collinear);
  EXPECT_FLOAT_EQ(g.c0[0], 0.2f);
  EXPECT_FLOAT_EQ(g.a1[0], 0.4f);
  EXPECT_FLOAT_EQ(g.l1, 0.16f);
  EXPECT_NEAR(g.a2[0], 0.0f, 1e-7f);
  EXPECT_FLOAT_EQ(g.a2[1], 0.5f);
  EXPECT_FLOAT_EQ(g.l2, 0.25f);
  EXPECT_FLOAT_EQ(g.n[2], 1.0f);
  // Only the step's part along the normal counts, with its sign: the step
  // points against the normal here.
  EXPECT_NEAR(g.g[0], 0.0f, 1e-7f);
  EXPECT_FLOAT_EQ(g.g[2], -0.5f);
  EXPECT_FLOAT_EQ(g.le, 0.25f);
  // The farthest corner of the rectangle is UB LR + A2 = (0.6, 0.5, 0).
  EXPECT_FLOAT_EQ(g.cr_rect[0], 0.6f);
  EXPECT_FLOAT_EQ(g.cr_rect[1], 0.5f);
  EXPECT_NEAR(g.dome, std::sqrt(0.61f) * 0.31415924f / 180.0f, 1e-9f);
}

TEST(VolumeGeometry, CollinearCornersAndMeaninglessVoxels) {
  const rmap_volume_geometry line =
      rmap_volume(kIdentity, {0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {0, 0, 1}, quarter_voxel(), 10, 10);
  EXPECT_TRUE(line.collinear);
  EXPECT_FLOAT_EQ(line.a2[0], 4.0f);  // the raw edge, as listed in the warning

  // No wavelength, no distance, or neither pixel size nor distance: no
  // voxel size, and no section size from it.
  for (int what = 0; what < 3; ++what) {
    EXPERIMENT_RECORD e = quarter_voxel();
    if (what == 0) e.wavelength = 0.0f;
    if (what == 1) e.sample_distance = 0.0f;
    if (what == 2) e.x_pixel_size = e.y_pixel_size = e.sample_distance = 0.0f;
    const rmap_volume_geometry g = rmap_volume(kIdentity, {0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 1}, e, 10, 10);
    EXPECT_FALSE(g.voxel_defined) << what;
    EXPECT_EQ(g.n1, 0) << what;
    EXPECT_EQ(g.n2, 0) << what;
  }
}

}  // namespace
}  // namespace talvo::test::volume_geometry_test
