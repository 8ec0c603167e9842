// Following calibrant lines across a synthetic KR19 polar image, and
// refining the geometry from the points found.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "calibration/kr19/kr19_calibrant_fit.h"
#include "calibration/kr19/kr19_line_search.h"
#include "calibration/beam_centre/ring_store.h"
#include "support/capture.h"
#include "kr19_lines.h"
#include "synthetic_image.h"

namespace talvo::test::kr19_line_search_test {
namespace {

constexpr float PI_F = 3.1415925f;

// A 300 x 360 polar image over a full turn with Gaussian lines centred on
// the given positions in pixel coordinates (column c spans c - 1 ... c, its
// centre is c - 0.5) on a sloping background.
IMAGE_RECORD line_image(const std::vector<double>& columns) {
  return synthetic_image(300, 360, [columns](double x, double) {
    double value = 10.0 + 0.01 * x;
    for (double c : columns) value += 100.0 * std::exp(-0.5 * (x - c) * (x - c) / 2.0);
    return value;
  });
}

struct Found {
  int32_t count = 0;
  std::array<float, 360> x{}, y{}, intensity{}, azimuth{};
};

Found find(const IMAGE_RECORD& image, const EXPERIMENT_RECORD& e, float d, float half_width, int32_t& status,
           int32_t sections = 90) {
  Found f;
  TVO_FIND_LINE_COORDS(image, e, d, half_width, 0.0f, 2.0f * PI_F, sections, 360, f.count, f.x.data(), f.y.data(),
                       f.intensity.data(), f.azimuth.data(), status);
  return f;
}

TEST(Kr19LineSearch, LineIsFoundInEverySectionAtItsColumn) {
  const EXPERIMENT_RECORD e = kr19_geometry();
  const IMAGE_RECORD image = line_image({120.0});
  int32_t status = STATUS_GOOD;
  // The prediction is two columns off: the window still holds the line.
  const Found f = find(image, e, dspacing_at(e, 122.0), 8.0f, status);
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_EQ(f.count, 90);
  for (int32_t k = 0; k < f.count; ++k) EXPECT_NEAR(f.x[static_cast<std::size_t>(k)], 120.0f, 0.05f) << k;
  // Section s of 90 over 360 rows: four rows each, its middle row and azimuth.
  EXPECT_FLOAT_EQ(f.y[0], 2.0f);
  EXPECT_FLOAT_EQ(f.y[89], 358.0f);
  EXPECT_NEAR(f.azimuth[0], 2.0f * PI_F / 180.0f, 1e-6);
  EXPECT_GT(f.intensity[0], 50.0f);
}

// A line that wanders across the columns with the azimuth (the beam off
// the rotation axis in X and Y, the detector tilted): each section's window
// follows the geometry, so every section finds the line where the geometry
// puts it, however far that lies from the line's untilted column.
TEST(Kr19LineSearch, WindowsFollowTheBeamCentreAndTiltOfTheGeometry) {
  EXPERIMENT_RECORD e = kr19_geometry();
  e.tilt_plane_rotation = 0.5f;
  e.tilt_angle = 0.02f;
  e.x_beam = 3.0f;  // radial pixels, in X and in Y
  e.y_beam = -2.0f;
  const double bx = 3.0 * e.x_pixel_size, by = -2.0 * e.x_pixel_size;
  const float d = dspacing_at(e, 150.0);
  IMAGE_RECORD image = synthetic_image(300, 360, [](double, double) { return 20.0; });
  for (int32_t y = 1; y <= 360; ++y) {
    const double c = column_on_cone(e, bx, by, d, (y - 0.5) * 2.0 * PI_F / 360.0);
    for (int32_t x = 1; x <= 300; ++x)
      image.data[image.index(x, y)] += static_cast<float>(200.0 * std::exp(-0.5 * (x - 0.5 - c) * (x - 0.5 - c) / 2.0));
  }
  int32_t status = STATUS_GOOD;
  const Found f = find(image, e, d, 20.0f / 3.0f, status);
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_EQ(f.count, 90);
  double lowest = 1.0e9, highest = -1.0e9;
  for (int32_t k = 0; k < f.count; ++k) {
    const double c = column_on_cone(e, bx, by, d, f.azimuth[static_cast<std::size_t>(k)]);
    lowest = std::min(lowest, c);
    highest = std::max(highest, c);
    EXPECT_NEAR(f.x[static_cast<std::size_t>(k)], c, 0.03) << k;
  }
  EXPECT_GT(highest - lowest, 6.0);
}

TEST(Kr19LineSearch, SectionsAndWindowsThatGiveNoPosition) {
  const EXPERIMENT_RECORD e = kr19_geometry();
  IMAGE_RECORD image = line_image({120.0});
  int32_t status = STATUS_GOOD;

  // One masked pixel in a section's window removes that section only.
  image.mask_defined = true;
  image.mask.assign(image.data.size(), 0);
  image.mask[image.index(121, 6)] = 1;  // section 2
  Found f = find(image, e, dspacing_at(e, 120.0), 8.0f, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(f.count, 89);
  EXPECT_FLOAT_EQ(f.y[1], 10.0f);  // section 3 follows section 1
  image.mask_defined = false;

  // A window reaching past the last column: no section is complete.
  EXPECT_EQ(find(image, e, dspacing_at(e, 296.0), 8.0f, status).count, 0);
  // A half-width below half a column: a one-point profile.
  EXPECT_EQ(find(image, e, dspacing_at(e, 120.0), 0.4f, status).count, 0);
  // Sections of fewer than ten pixels: about one row per section (rounding
  // gives some two), window of four columns.
  EXPECT_EQ(find(image, e, dspacing_at(e, 120.0), 1.5f, status, 360).count, 0);
  // Rows outside the region give their sections nothing.
  image.roi.y_start = 181;
  f = find(image, e, dspacing_at(e, 120.0), 8.0f, status);
  EXPECT_EQ(f.count, 45);
  EXPECT_FLOAT_EQ(f.y[0], 182.0f);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST(Kr19LineSearch, RefusedArgumentsAndTheRingMessages) {
  const IMAGE_RECORD image = line_image({60.0, 150.0});
  struct Case {
    int32_t sections;
    int32_t max_coordinates;
    float x_pixel;
    float y_pixel;
    int32_t code;
  };
  const Case cases[] = {{90, 4, 1e-4f, 0.01f, 1}, {3, 360, 1e-4f, 0.01f, 17}, {361, 360, 1e-4f, 0.01f, 17},
                        {90, 360, 0.0f, 0.01f, 21}, {90, 360, 1e-4f, 0.0f, 22}};
  std::array<int32_t, 2> counts{};
  std::vector<float> x(720), y(720), in(720), az(720);
  EXPERIMENT_RECORD e = kr19_geometry();
  const float d[2] = {dspacing_at(e, 60.0), dspacing_at(e, 150.0)};
  for (const Case& c : cases) {
    e.x_pixel_size = c.x_pixel;
    e.y_pixel_size = c.y_pixel;
    int32_t status = STATUS_GOOD;
    ConsoleCapture out;
    TVO_FIND_LINES(image, e, 2, 2, d, 8.0f, 0.0f, 2.0f * PI_F, c.sections, c.max_coordinates, counts.data(),
                   x.data(), y.data(), in.data(), az.data(), status);
    const std::string text = out.text();
    EXPECT_EQ(status, TVO_BASE + c.code) << c.sections;
    EXPECT_EQ(text.find("ERROR: num_sections") != std::string::npos, c.code == 17) << text;
  }
  e = kr19_geometry();
  int32_t status = STATUS_GOOD;
  ConsoleCapture out;
  TVO_FIND_LINES(image, e, 2, 2, d, 8.0f, 0.0f, 2.0f * PI_F, 90, 360, counts.data(), x.data(), y.data(), in.data(),
                 az.data(), status);
  const std::string text = out.text();
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NE(text.find("INFO: Ring  1, Number of coordinates =  90"), std::string::npos) << text;
  EXPECT_NE(text.find("INFO: Ring  2, Number of coordinates =  90"), std::string::npos) << text;
  EXPECT_NEAR(x[360], 150.0f, 0.05f);  // line 2 is in the second slice
}

TEST(Kr19CalibrantFit, RecoversAKnownGeometryFromLinePoints) {
  EXPERIMENT_RECORD truth = kr19_geometry();
  truth.tilt_plane_rotation = 0.6f;
  truth.tilt_angle = 0.03f;
  const double bx = 3.0e-4, by = -2.0e-4;
  truth.x_beam = static_cast<float>(bx / truth.x_pixel_size);
  // Both beam coordinates count radial pixels; the azimuth step (one
  // degree) is no length.
  truth.y_beam = static_cast<float>(by / truth.x_pixel_size);
  const float d[3] = {dspacing_at(truth, 60.0), dspacing_at(truth, 140.0), dspacing_at(truth, 230.0)};

  CALIBRATION_RING_COMMON& store = calibration_rings();
  for (int32_t l = 1; l <= 3; ++l) {
    store.NUM_COORDINATES[static_cast<std::size_t>(l - 1)] = 90;
    for (int32_t k = 1; k <= 90; ++k) {
      const double a = (k - 0.5) * 2.0 * PI_F / 90.0;
      store.LINE_X_COORDINATES[CALIBRATION_RING_COMMON::at(k, l)] =
          static_cast<float>(column_on_cone(truth, bx, by, d[l - 1], a));
      store.RING_AZIMUTHS[CALIBRATION_RING_COMMON::at(k, l)] = static_cast<float>(a);
    }
  }

  // Start from an untilted geometry with the beam on the axis and the
  // offset and distance a little off.
  EXPERIMENT_RECORD fitted = kr19_geometry();
  fitted.detector_offset = 0.0102f;
  fitted.sample_distance = 0.203f;
  fitted.tilt_plane_rotation = 0.5f;
  fitted.tilt_angle = 0.01f;
  int32_t status = STATUS_GOOD;
  {
    ConsoleCapture out;
    TVO_KR19_LSQCALIBRANT(50, 3, d, true, true, true, false, true, fitted, status);
    EXPECT_NE(out.text().find("INFO: Number of coordinates =    270"), std::string::npos);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NEAR(fitted.detector_offset, truth.detector_offset, 2e-6);
  EXPECT_NEAR(fitted.sample_distance, truth.sample_distance, 2e-5);
  EXPECT_NEAR(fitted.x_beam, 3.0, 0.02);
  EXPECT_NEAR(fitted.y_beam, -2.0, 0.02);
  EXPECT_NEAR(fitted.tilt_angle, truth.tilt_angle, 1e-3);
  EXPECT_NEAR(fitted.tilt_plane_rotation, truth.tilt_plane_rotation, 0.05);
  EXPECT_EQ(fitted.wavelength, truth.wavelength);
}

TEST(Kr19CalibrantFit, FixedParametersComeBackAndRotationIsWrapped) {
  struct Case {
    float rotation;
    float expected;
  };
  for (const Case c : {Case{4.0f, 4.0f - 6.283185f}, Case{-3.2f, -3.2f + 6.283185f}, Case{1.0f, 1.0f}}) {
    CALIBRATION_RING_COMMON& store = calibration_rings();
    store.NUM_COORDINATES[0] = 0;  // takes part but adds no residuals
    store.NUM_COORDINATES[1] = 5;
    for (int32_t k = 1; k <= 5; ++k) {
      store.LINE_X_COORDINATES[CALIBRATION_RING_COMMON::at(k, 2)] = 100.0f + k;
      store.RING_AZIMUTHS[CALIBRATION_RING_COMMON::at(k, 2)] = 0.1f * k;
    }
    EXPERIMENT_RECORD e = kr19_geometry();
    e.x_beam = 1.5f;
    e.y_beam = -0.25f;
    e.tilt_plane_rotation = c.rotation;
    const EXPERIMENT_RECORD before = e;
    const float d[2] = {1.0e-10f, 2.0e-10f};
    int32_t status = STATUS_GOOD;
    ConsoleCapture out;
    TVO_KR19_LSQCALIBRANT(50, 2, d, false, false, false, false, false, e, status);
    const std::string text = out.text();
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_NE(text.find("INFO: Number of coordinates =      5"), std::string::npos) << text;
    EXPECT_FLOAT_EQ(e.tilt_plane_rotation, c.expected);
    EXPECT_FLOAT_EQ(e.x_beam, before.x_beam);
    EXPECT_FLOAT_EQ(e.y_beam, before.y_beam);
    EXPECT_EQ(e.detector_offset, before.detector_offset);
    EXPECT_EQ(e.sample_distance, before.sample_distance);
  }
}

TEST(Kr19CalibrantFit, NoCoordinatesIsAnErrorThatLeavesTheRecord) {
  CALIBRATION_RING_COMMON& store = calibration_rings();
  store.NUM_COORDINATES[0] = 0;
  store.NUM_COORDINATES[1] = 7;  // beyond the lines used
  EXPERIMENT_RECORD e = kr19_geometry();
  const float d[1] = {1.0e-10f};
  int32_t status = STATUS_GOOD;
  ConsoleCapture out;
  TVO_KR19_LSQCALIBRANT(50, 1, d, true, true, true, true, true, e, status);
  EXPECT_NE(out.text().find("ERROR: There are no coordinates to fit !"), std::string::npos);
  EXPECT_EQ(status, TVO_BASE + 9999);
  EXPECT_EQ(e.sample_distance, kr19_geometry().sample_distance);
}

}  // namespace
}  // namespace talvo::test::kr19_line_search_test
