// One image into the map: which voxel a pixel reaches, checked against the
// scattering vector of the pixel-coordinate routine, the section rules,
// the weights, the mask, and a large image.
#include "series/rmap/image_transform.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "series/rmap/pixel_coordinates.h"
#include "support/capture.h"

namespace talvo::test::image_transform_test {
namespace {

constexpr double kRadian = std::numbers::pi / 180.0;
using rmap_vector = std::array<float, 3>;

struct hit {
  int32_t i, j, k;
  float value, weight;
  bool operator==(const hit&) const = default;
};

class ImageTransform : public FreshRun {
 protected:
  void SetUp() override {
    FreshRun::SetUp();
    e.x_pixel_size = e.y_pixel_size = 1.0e-4f;
    e.sample_distance = 0.1f;
    e.wavelength = 1.0e-10f;
    e.x_beam = 50.0f;
    e.y_beam = 40.0f;
    IO_IMAGE_ALLOCATE(100, 80, false, data, status);
    data.defined = true;
    data.size = data.dim;
    // Sections 0.01 apart along z, each 0.04 by 0.04 in 4 by 4 voxels.
    map.x = map.y = 6;
    map.z = 4;
    map.n1 = map.n2 = 4;
    map.s = 3;
    map.n = {0, 0, 1};
    map.g = {0, 0, 0.01f};
    map.a1 = {0.04f, 0, 0};
    map.a2 = {0, 0.04f, 0};
    map.l1 = map.l2 = 0.0016f;
    map.t = 1.0f;
    map.map.assign(static_cast<std::size_t>(map.elements()), 0.0f);
    map.normalisation.assign(map.map.size(), 0.0f);
  }
  // The phi-frame vector of the centre of pixel (i, j) from the pixel
  // coordinate routine.
  rmap_vector vector_of(int32_t i, int32_t j) {
    EXPERIMENT_RECORD at = e;
    at.chi_start = angles.chi;
    at.phi_start = angles.phi;
    at.omega_start = angles.omega;
    at.two_theta = angles.two_theta;
    rmap_vector p{};
    TVO_RMAP_CAL_CARTESIAN(0, static_cast<float>(i) - 0.5f, static_cast<float>(j) - 0.5f, at, p.data(), status);
    return p;
  }
  // Puts the origin of the volume so that pixel (i, j) lies at r from it.
  void place(int32_t i, int32_t j, const rmap_vector& r) {
    const rmap_vector p = vector_of(i, j);
    map.c0 = {p[0] - r[0], p[1] - r[1], p[2] - r[2]};
  }
  // Maps pixel (i, j) alone with the value and gives the voxels it reached.
  std::vector<hit> map_pixel(int32_t i, int32_t j, float value = 7.0f) {
    data.data[data.index(i, j)] = value;
    data.roi = {i, j, i, j};
    {
      ConsoleCapture quiet;
      TVO_RMAP_TRANSFORM(map, angles, data, e, 1.0f / (1.0e10f * e.wavelength), status);
    }
    std::vector<hit> hits;
    for (int32_t k = 1; k <= map.z; ++k)
      for (int32_t jj = 1; jj <= map.y; ++jj)
        for (int32_t ii = 1; ii <= map.x; ++ii) {
          const auto at = static_cast<std::size_t>(map.offset(ii, jj, k));
          if (map.normalisation[at] != 0.0f) hits.push_back({ii, jj, k, map.map[at], map.normalisation[at]});
        }
    std::fill(map.map.begin(), map.map.end(), 0.0f);
    std::fill(map.normalisation.begin(), map.normalisation.end(), 0.0f);
    return hits;
  }

  EXPERIMENT_RECORD e;
  rmap_angles angles;
  IMAGE_RECORD data;
  TVO_RMAP_STATE map;
};

TEST_F(ImageTransform, PixelsReachTheVoxelOfTheirScatteringVector) {
  // Positions from the origin of the volume. Voxel i of an axis is centred
  // i voxels (0.01) along it, section k lies k - 1 spacings (0.01) along
  // the normal.
  struct Case {
    const char* what;
    rmap_vector r;
    float thickness;
    std::vector<hit> expected;
  };
  const Case cases[] = {
      {"the origin corner itself falls short of voxel 1", {0, 0, 0}, 1.0f, {}},
      {"just inside the first voxel", {0.0055f, 0.0055f, 0}, 1.0f, {{1, 1, 1, 7.0f, 1.0f}}},
      {"last voxel of the last section", {0.0395f, 0.0395f, 0.0202f}, 1.0f, {{4, 4, 3, 7.0f, 1.0f}}},
      {"beyond the first axis", {0.0455f, 0.01f, 0}, 1.0f, {}},
      {"behind the first section", {0.01f, 0.01f, -0.006f}, 1.0f, {}},
      {"beyond the last section", {0.01f, 0.01f, 0.026f}, 1.0f, {}},
      {"between sections, inside the thickness", {0.02f, 0.01f, 0.016f}, 1.0f, {{2, 1, 3, 7.0f, 1.0f}}},
      {"between sections, outside the thickness", {0.02f, 0.01f, 0.016f}, 0.7f, {}},
  };
  angles = {10.0 * kRadian, 30.0 * kRadian, -5.0 * kRadian, 12.0 * kRadian};
  for (const Case& c : cases) {
    map.t = c.thickness;
    place(62, 51, c.r);
    EXPECT_EQ(map_pixel(62, 51), c.expected) << c.what;
  }
}

TEST_F(ImageTransform, DetectorSettingsFollowThePixelCoordinates) {
  // The same voxel through the vector of the pixel-coordinate routine, for
  // a vertical two-theta arm, a view from the sample and the goniometer.
  angles = {-20.0 * kRadian, 100.0 * kRadian, 45.0 * kRadian, -15.0 * kRadian};
  for (int setting = 0; setting < 3; ++setting) {
    e.vertical_2theta = setting == 1;
    e.view_from_sample = setting == 2;
    place(20, 70, {0.03f, 0.02f, 0.011f});
    EXPECT_EQ(map_pixel(20, 70), (std::vector<hit>{{3, 2, 2, 7.0f, 1.0f}})) << setting;
  }
  // The beam centre scatters nowhere: it sits at the origin of reciprocal
  // space whatever the crystal angles.
  e.vertical_2theta = e.view_from_sample = false;
  angles.two_theta = 0.0;
  e.x_beam = 9.5f;
  e.y_beam = 4.5f;
  map.c0 = {-0.0155f, -0.0055f, -0.0001f};
  EXPECT_EQ(map_pixel(10, 5), (std::vector<hit>{{2, 1, 1, 7.0f, 1.0f}}));
}

TEST_F(ImageTransform, DetectorRotationTurnsThePixelOffsets) {
  // Turned by 90 degrees, an offset along the detector's y acts as one
  // along x without the turn.
  place(60, 40, {0.015f, 0.025f, 0.0f});
  const std::vector<hit> unturned = map_pixel(60, 40);
  ASSERT_EQ(unturned.size(), 1u);
  e.detector_rotation = static_cast<float>(90.0 * kRadian);
  EXPECT_EQ(map_pixel(50, 50), unturned);
}

TEST_F(ImageTransform, StepAgainstTheNormalStillFillsEverySection) {
  // The sections follow the step: here it points against the normal, and
  // the third section lies two spacings below the first.
  map.g = {0, 0, -0.01f};
  place(62, 51, {0.02f, 0.02f, -0.0202f});
  EXPECT_EQ(map_pixel(62, 51), (std::vector<hit>{{2, 2, 3, 7.0f, 1.0f}}));
  // A step without a part along the normal leaves nothing to map into.
  map.g = {0, 0, 0};
  place(62, 51, {0.012f, 0.012f, 0.0f});
  EXPECT_TRUE(map_pixel(62, 51).empty());
}

TEST_F(ImageTransform, WeightsMaskAndAccumulation) {
  place(30, 30, {0.02f, 0.03f, 0.0f});
  e.attenuation_defined = true;
  e.attenuation = 0.5f;
  e.monitor_defined = true;
  e.monitor = 2.5f;
  EXPECT_EQ(map_pixel(30, 30, 8.0f), (std::vector<hit>{{2, 3, 1, 4.0f, 2.5f}}));

  // A masked pixel is passed over while the mask is in use.
  data.mask.assign(data.data.size(), 0);
  data.mask[data.index(30, 30)] = 1;
  data.mask_defined = true;
  EXPECT_TRUE(map_pixel(30, 30).empty());
  data.mask_defined = false;

  // Two images add up in the map.
  e.attenuation_defined = e.monitor_defined = false;
  data.data[data.index(30, 30)] = 3.0f;
  data.roi = {30, 30, 30, 30};
  ConsoleCapture quiet;
  TVO_RMAP_TRANSFORM(map, angles, data, e, 1.0f, status);
  TVO_RMAP_TRANSFORM(map, angles, data, e, 1.0f, status);
  const auto at = static_cast<std::size_t>(map.offset(2, 3, 1));
  EXPECT_EQ(map.map[at], 6.0f);
  EXPECT_EQ(map.normalisation[at], 2.0f);
}

TEST_F(ImageTransform, ListsTheAnglesAndRefusesDataWithoutAnArray) {
  angles = {10.0 * kRadian, -30.5 * kRadian, 2000.0 * kRadian, 12.25 * kRadian};
  e.vertical_2theta = true;
  data.roi = {1, 1, 1, 1};
  {
    ConsoleCapture out;
    TVO_RMAP_TRANSFORM(map, angles, data, e, 1.0f, status);
    EXPECT_EQ(out.lines(), (std::vector<std::string>{"INFO: Vertical 2-theta rotation: angle =   12.2500",
                                                     "      chi =     10.0000 phi =    -30.5000 omega =   2000.     "
                                                     "(Degrees)"}));
  }
  IMAGE_RECORD none;
  ConsoleCapture quiet;
  TVO_RMAP_TRANSFORM(map, angles, none, e, 1.0f, status);
  EXPECT_GT(status, TVO_BASE);
  EXPECT_LT(status, TVO_BASE + 100);
}

// A large image fills the map's normalisation (its speed is a benchmark:
// bench/rmap_bench.cpp).
TEST_F(ImageTransform, ALargeImageFillsTheMap) {
  IMAGE_RECORD large;
  IO_IMAGE_ALLOCATE(2048, 2048, false, large, status);
  large.defined = true;
  large.size = large.dim;
  large.roi = {1, 1, 2048, 2048};
  std::fill(large.data.begin(), large.data.end(), 1.0f);
  e.x_beam = e.y_beam = 1024.0f;
  // A volume that takes in much of the image.
  map.x = map.y = 256;
  map.z = map.s = 16;
  map.n1 = map.n2 = 256;
  map.c0 = {-0.6f, -0.6f, -0.08f};
  map.a1 = {1.2f, 0, 0};
  map.a2 = {0, 1.2f, 0};
  map.l1 = map.l2 = 1.44f;
  map.map.assign(static_cast<std::size_t>(map.elements()), 0.0f);
  map.normalisation.assign(map.map.size(), 0.0f);
  angles = {0.0, 0.0, 0.0, 0.0};
  ConsoleCapture quiet;
  TVO_RMAP_TRANSFORM(map, angles, large, e, 1.0f, status);
  EXPECT_EQ(status, STATUS_GOOD);
  double weights = 0.0;
  for (float w : map.normalisation) weights += w;
  EXPECT_GT(weights, 1.0e5);
}

}  // namespace
}  // namespace talvo::test::image_transform_test
