// The KR19 Cartesian transform: polar rows become rays about the array
// centre, columns become radii along them.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "calibration/kr19/kr19_cartesian.h"
#include "synthetic_image.h"

namespace talvo::test::kr19_cartesian_test {
namespace {

constexpr float PI_F = 3.1415925f;

IMAGE_RECORD empty_output(int32_t nx, int32_t ny) {
  IMAGE_RECORD image;
  int32_t status = STATUS_GOOD;
  IO_IMAGE_ALLOCATE(nx, ny, false, image, status);
  return image;
}

// The output cells that hold something, as (x, y, value).
std::vector<std::tuple<int32_t, int32_t, float>> filled(const IMAGE_RECORD& out) {
  std::vector<std::tuple<int32_t, int32_t, float>> cells;
  for (int32_t y = 1; y <= out.size.y; ++y)
    for (int32_t x = 1; x <= out.size.x; ++x)
      if (out.data[out.index(x, y)] != 0.0f) cells.emplace_back(x, y, out.data[out.index(x, y)]);
  return cells;
}

TEST(Kr19Cartesian, OneRowLiesOnTheRayAtTheMiddleAzimuthThroughTheCentre) {
  // Columns left of the beam centre's X have negative radius and land on the
  // opposite side; -0.5 truncates to 0 like 0.5 does.
  IMAGE_RECORD polar = synthetic_image(6, 1, [](double x, double) { return x + 0.5; });
  EXPERIMENT_RECORD geometry;
  geometry.x_beam = 2.0f;  // radii -1.5, -0.5, 0.5, 1.5, 2.5, 3.5
  IMAGE_RECORD out = empty_output(10, 10);
  EXPERIMENT_RECORD out_geometry;
  int32_t status = STATUS_GOOD;
  // Start 0 and end 0: the single row lies at azimuth 0, along +X.
  TVO_KR19_CARTESIAN(polar, geometry, 0.0f, 0.0f, out, out_geometry, status);
  ASSERT_EQ(status, STATUS_GOOD);
  using Cell = std::tuple<int32_t, int32_t, float>;
  // Centre (5, 5): X = trunc(r + 5) + 1, Y = trunc(5) + 1.
  EXPECT_EQ(filled(out), (std::vector<Cell>{{4, 6, 1.0f}, {5, 6, 2.0f}, {6, 6, 3.0f}, {7, 6, 4.0f},
                                            {8, 6, 5.0f}, {9, 6, 6.0f}}));


  // A position between -1 and 0 truncates toward zero into cell 1, like one
  // between 0 and 1; one below -1 is dropped.
  geometry.x_beam = 7.0f;  // X positions -1.5, -0.5, 0.5, 1.5, 2.5, 3.5
  TVO_KR19_CARTESIAN(polar, geometry, 0.0f, 0.0f, out, out_geometry, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(filled(out), (std::vector<Cell>{{1, 6, 2.0f + 3.0f}, {2, 6, 4.0f}, {3, 6, 5.0f}, {4, 6, 6.0f}}));
}

TEST(Kr19Cartesian, RingColumnBecomesCircleAndFarRadiiAreDropped) {
  // A bright column at radius 4.5 over 360 rows fills a circle about the
  // centre; radii of 24.5 and more reach below -1 even on the diagonals
  // (16 - 24.5 / sqrt 2) and add nothing.
  IMAGE_RECORD polar = synthetic_image(40, 360, [](double x, double) { return x == 4.5 ? 1.0 : (x > 24 ? 7.0 : 0.0); });
  EXPERIMENT_RECORD geometry;
  geometry.x_beam = 0.0f;
  IMAGE_RECORD out = empty_output(32, 32);
  EXPERIMENT_RECORD out_geometry;
  int32_t status = STATUS_GOOD;
  TVO_KR19_CARTESIAN(polar, geometry, 0.0f, 2.0f * PI_F, out, out_geometry, status);
  ASSERT_EQ(status, STATUS_GOOD);
  double total = 0.0;
  for (const auto& [x, y, v] : filled(out)) {
    total += v;
    const double dx = (x - 0.5) - 16.0;
    const double dy = (y - 0.5) - 16.0;
    EXPECT_NEAR(std::hypot(dx, dy), 4.5, 1.3) << x << "," << y;
  }
  // Every ring pixel lands in one cell: the sum is kept.
  EXPECT_FLOAT_EQ(total, 360.0);
}

TEST(Kr19Cartesian, OutputKeepsItsOwnSizeAndTakesThePolarTextsAndGeometry) {
  IMAGE_RECORD polar = synthetic_image(50, 40, [](double, double) { return 1.0; });
  polar.title = "polar";
  polar.x_axis_label = "Radial";
  polar.image_type = 3;
  polar.overload_value = 1000.0f;
  std::iota(polar.YAXIS.begin(), polar.YAXIS.end(), 0.5f);
  EXPERIMENT_RECORD geometry;
  geometry.y_pixel_size = 0.0174533f;
  geometry.x_beam = 10.0f;
  IMAGE_RECORD out = empty_output(20, 20);  // smaller than the polar record
  EXPERIMENT_RECORD out_geometry;
  int32_t status = STATUS_GOOD;
  TVO_KR19_CARTESIAN(polar, geometry, 0.0f, PI_F, out, out_geometry, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(out.defined);
  EXPECT_EQ(out.size.x, 20);
  EXPECT_EQ(out.size.y, 20);
  EXPECT_EQ(out.roi.x_end, 20);
  EXPECT_EQ(out.roi.y_end, 20);
  EXPECT_EQ(out.title, "polar");
  EXPECT_EQ(out.x_axis_label, "Radial");
  EXPECT_EQ(out.image_type, 3);
  EXPECT_EQ(out.overload_value, 1000.0f);
  EXPECT_EQ(out.YAXIS[19], 19.5f);
  EXPECT_EQ(out_geometry.y_pixel_size, geometry.y_pixel_size);
  EXPECT_EQ(out_geometry.x_beam, 10.0f);
}

TEST(Kr19Cartesian, BadPolarRegionLeavesTheOutputAlone) {
  IMAGE_RECORD polar = synthetic_image(8, 8, [](double, double) { return 1.0; });
  polar.roi.x_end = 9;  // beyond the allocation
  IMAGE_RECORD out = empty_output(8, 8);
  out.title = "kept";
  EXPERIMENT_RECORD geometry;
  EXPERIMENT_RECORD out_geometry;
  int32_t status = STATUS_GOOD;
  TVO_KR19_CARTESIAN(polar, geometry, 0.0f, 1.0f, out, out_geometry, status);
  EXPECT_EQ(status, TVO_BASE + 5);
  EXPECT_EQ(out.title, "kept");
  EXPECT_FALSE(out.defined);
}

}  // namespace
}  // namespace talvo::test::kr19_cartesian_test
