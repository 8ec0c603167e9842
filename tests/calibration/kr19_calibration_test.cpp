// The KR19 calibration sequence from two click columns on a synthetic polar
// image whose lines a known tilted geometry placed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calibration/kr19/kr19_cake.h"
#include "calibration/kr19/kr19_calibration.h"
#include "calibration/beam_centre/ring_store.h"
#include "kr19_lines.h"
#include "support/capture.h"
#include "synthetic_image.h"

namespace talvo::test::kr19_calibration_test {
namespace {

// A 400 x 360 polar image over a full turn with a Gaussian line for each
// d-spacing, placed by the geometry: column x spans x - 1 ... x, so its
// centre lies at radius (x - 0.5) pixels + offset, as the cake places it.
IMAGE_RECORD lines_by_geometry(const EXPERIMENT_RECORD& truth, double bx, double by, const std::vector<float>& d) {
  IMAGE_RECORD image = synthetic_image(400, 360, [](double, double) { return 20.0; });
  for (int32_t y = 1; y <= 360; ++y) {
    const double a = (y - 0.5) * 2.0 * KR19_PI / 360.0;
    for (float spacing : d) {
      const double c = column_on_cone(truth, bx, by, spacing, a);
      for (int32_t x = 1; x <= 400; ++x) {
        const double dx = (x - 0.5) - c;
        image.data[image.index(x, y)] += static_cast<float>(200.0 * std::exp(-0.5 * dx * dx / 2.0));
      }
    }
  }
  return image;
}

class Kr19Calibration : public ::testing::Test {
 protected:
  void SetUp() override {
    truth = kr19_geometry();
    truth.tilt_plane_rotation = 0.6f;
    truth.tilt_angle = 0.02f;
    for (int32_t l = 0; l < 9; ++l) d.push_back(dspacing_at(truth, 30.0 + 40.0 * l));
  }
  // Runs the stages from clicks on lines 1 and 2.
  std::string run(const IMAGE_RECORD& image, int32_t lines, const KR19_REFINE& refine) {
    ConsoleCapture out;
    kr19_calibration_stages(image, 0.0f, 2.0f * KR19_PI, lines, d.data(), refine, 30.0f, 70.0f, false, start,
                            status);
    return out.text();
  }
  EXPERIMENT_RECORD truth;
  std::vector<float> d;
  EXPERIMENT_RECORD start = [] {
    EXPERIMENT_RECORD e = kr19_geometry();
    e.sample_distance = 0.17f;
    e.detector_offset = 0.013f;
    return e;
  }();
  int32_t status = STATUS_GOOD;
};

TEST_F(Kr19Calibration, AllStagesRecoverTheGeometryAndTheWavelength) {
  const IMAGE_RECORD image = lines_by_geometry(truth, 0.0, 0.0, d);
  KR19_REFINE refine;
  refine.wavelength = true;
  start.wavelength = 0.505e-10f;
  const std::string text = run(image, 9, refine);
  ASSERT_EQ(status, STATUS_GOOD) << text;
  EXPECT_EQ(text.find("WARNING: The refinement stopped"), std::string::npos) << text;
  EXPECT_NEAR(start.sample_distance, truth.sample_distance, 2e-4);
  EXPECT_NEAR(start.detector_offset, truth.detector_offset, 2e-5);
  EXPECT_NEAR(start.tilt_angle, truth.tilt_angle, 2e-3);
  EXPECT_NEAR(start.wavelength, truth.wavelength, 1e-13);
  for (const char* line : {"INFO: Detector offset (metres) from 2 rings = ", "INFO: Detector distance from 4 rings = ",
                           "INFO: Detector distance from 8 rings = ", "INFO: Detector distance from all rings = ",
                           "INFO: Wavelength from all rings (Angstroms) = ", "INFO: ROT X = "})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

// A radial cake of one column per bin from the detector offset over
// azimuth_bins rows of the full turn, made with the geometry given.
IMAGE_RECORD radial_cake(const IMAGE_RECORD& image, const EXPERIMENT_RECORD& geometry, int32_t azimuth_bins,
                         int32_t& status) {
  constexpr int32_t bins = 400;
  IMAGE_RECORD cake;
  IO_IMAGE_ALLOCATE(bins, azimuth_bins, false, cake, status);
  cake.size = DIM_RECORD{bins, azimuth_bins};
  EXPERIMENT_RECORD cake_experiment;
  std::vector<float> work(static_cast<std::size_t>(bins * azimuth_bins));
  float lower_edge = 0.0f;
  const float inner = geometry.detector_offset;
  const float outer = inner + bins * geometry.x_pixel_size;
  ConsoleCapture out;
  TVO_CAL2_KR19CAKE(image, false, 0, 20.0f, 0.0f, 2.0f * KR19_PI, geometry, 0.0f, 2.0f * KR19_PI, inner, outer, 0,
                    false, bins, azimuth_bins, cake, cake_experiment, lower_edge, work, status);
  return cake;
}

// The column of the line of d-spacing d in such a cake made from the true
// geometry: its radius on an untilted detector, in columns from the offset.
double bragg_column(const EXPERIMENT_RECORD& truth, float d) {
  const double t = std::tan(2.0 * std::asin(truth.wavelength / (2.0 * d)));
  return (truth.sample_distance * t - truth.detector_offset) / truth.x_pixel_size;
}

// The centre of the line near `expected` in row `row` of the cake: the
// first moment above the flat background of 20 within 6.5 columns.
double line_centre(const IMAGE_RECORD& cake, int32_t row, double expected) {
  double total = 0.0;
  double moment = 0.0;
  for (int32_t m = 1; m <= cake.size.x; ++m) {
    if (std::fabs(m - 0.5 - expected) > 6.5) continue;
    const double net = cake.data[cake.index(m, row)] - 20.0;
    total += net;
    moment += (m - 0.5) * net;
  }
  return moment / total;
}

// The line search, the fit and the cake take a column's centre at the same
// radius: the calibrated offset is the image's own, and a radial cake of one
// column per bin from that offset has every line on its own column.
TEST_F(Kr19Calibration, CakeAfterCalibrationHasTheLinesOnTheirColumns) {
  const IMAGE_RECORD image = lines_by_geometry(truth, 0.0, 0.0, d);
  const std::string text = run(image, 9, KR19_REFINE{});
  ASSERT_EQ(status, STATUS_GOOD) << text;
  EXPECT_NEAR(start.detector_offset, truth.detector_offset, 5.0e-6);
  const IMAGE_RECORD cake = radial_cake(image, start, 1, status);
  ASSERT_EQ(status, STATUS_GOOD);
  for (float spacing : d) {
    const double expected = bragg_column(truth, spacing);
    EXPECT_NEAR(line_centre(cake, 1, expected), expected, 0.05) << "line at " << expected;
  }
}

// The calibrant fit and the cake share one geometry: the tilt turned the
// same way and the beam centre in radial pixels in X and in Y. A tilted
// set-up with the beam off the rotation axis, calibrated and then caked in
// twelve azimuth bins, has every line on its column in every bin.
TEST_F(Kr19Calibration, TiltedOffAxisSetUpCalibratedThenCakedHasTheLinesOnTheirColumnsInEveryAzimuth) {
  struct Case {
    double beam_x, beam_y;  // pixels
    float rotation, tilt;   // radians
  };
  const Case cases[] = {{0.0, 0.0, 0.5f, 0.008f}, {3.0, 0.0, 0.5f, 0.008f}, {0.0, -2.0, -2.0f, 0.01f},
                        {3.0, -2.0, 0.5f, 0.008f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("beam " + std::to_string(c.beam_x) + " " + std::to_string(c.beam_y) + ", rotation " +
                 std::to_string(c.rotation));
    truth.tilt_plane_rotation = c.rotation;
    truth.tilt_angle = c.tilt;
    const double px = truth.x_pixel_size;
    const IMAGE_RECORD image = lines_by_geometry(truth, c.beam_x * px, c.beam_y * px, d);
    start = kr19_geometry();
    start.sample_distance = 0.17f;
    start.detector_offset = 0.013f;
    status = STATUS_GOOD;
    const std::string text = run(image, 9, KR19_REFINE{});
    ASSERT_EQ(status, STATUS_GOOD) << text;
    EXPECT_NEAR(start.x_beam, c.beam_x, 0.05);
    EXPECT_NEAR(start.y_beam, c.beam_y, 0.05);
    // A tilt is the same tilt as its rotation turned by half a turn with the
    // angle's sign changed: its components are compared.
    EXPECT_NEAR(start.tilt_angle * std::cos(start.tilt_plane_rotation), c.tilt * std::cos(c.rotation), 3e-4);
    EXPECT_NEAR(start.tilt_angle * std::sin(start.tilt_plane_rotation), c.tilt * std::sin(c.rotation), 3e-4);

    constexpr int32_t rows = 12;
    const IMAGE_RECORD cake = radial_cake(image, start, rows, status);
    ASSERT_EQ(status, STATUS_GOOD);
    for (float spacing : d) {
      const double expected = bragg_column(truth, spacing);
      for (int32_t row = 1; row <= rows; ++row)
        EXPECT_NEAR(line_centre(cake, row, expected), expected, 0.05) << "line at " << expected << ", row " << row;
    }
  }
}

// Fourteen lines, the first eight 20 columns apart and placed by the true
// geometry, the outer six 0.5 % further out than it puts them: searched
// about the geometry of eight lines, the outer lines pull the last fit two
// columns away from where they were searched, and the stages say that they
// stopped before converging. The image of one geometry converges silently.
TEST_F(Kr19Calibration, StagesThatEndBeforeConvergingSaySo) {
  d.clear();
  for (int32_t l = 0; l < 14; ++l) d.push_back(dspacing_at(truth, l < 8 ? 30.0 + 20.0 * l : 170.0 + 30.0 * (l - 7)));
  struct Case {
    float outer_distance;  // of the outer lines, over the true distance
    const char* warning;   // "" when the stages converge
  };
  for (const Case c : {Case{1.005f,
                            "WARNING: The refinement stopped after 4 stages before converging; the last stage moved "
                            "the lines by up to 1.98 columns"},
                       Case{1.0f, ""}}) {
    IMAGE_RECORD image = lines_by_geometry(truth, 0.0, 0.0, std::vector<float>(d.begin(), d.begin() + 8));
    EXPERIMENT_RECORD outer = truth;
    outer.sample_distance *= c.outer_distance;
    const IMAGE_RECORD far = lines_by_geometry(outer, 0.0, 0.0, std::vector<float>(d.begin() + 8, d.end()));
    for (std::size_t i = 0; i < image.data.size(); ++i) image.data[i] += far.data[i] - 20.0f;
    start = kr19_geometry();
    start.sample_distance = 0.17f;
    start.detector_offset = 0.013f;
    ConsoleCapture out;
    kr19_calibration_stages(image, 0.0f, 2.0f * KR19_PI, 14, d.data(), KR19_REFINE{}, 30.0f, 50.0f, false, start,
                            status);
    const std::string text = out.text();
    ASSERT_EQ(status, STATUS_GOOD) << text;
    if (*c.warning != '\0') {
      EXPECT_NE(text.find(std::string(c.warning) + "\n"), std::string::npos) << text;
    } else {
      EXPECT_EQ(text.find("WARNING: The refinement stopped"), std::string::npos) << text;
      EXPECT_NEAR(start.sample_distance, truth.sample_distance, 5e-4);
    }
  }
}

TEST_F(Kr19Calibration, EightLinesOrFewerStopAfterTheEightLineStage) {
  const IMAGE_RECORD image = lines_by_geometry(truth, 0.0, 0.0, d);
  KR19_REFINE refine;
  refine.wavelength = true;
  const std::string text = run(image, 8, refine);
  ASSERT_EQ(status, STATUS_GOOD) << text;
  EXPECT_NE(text.find("INFO: Detector distance from 8 rings = "), std::string::npos);
  EXPECT_EQ(text.find("from all rings"), std::string::npos);
  EXPECT_EQ(start.wavelength, truth.wavelength);
  EXPECT_NEAR(start.sample_distance, truth.sample_distance, 5e-4);
}

TEST_F(Kr19Calibration, NoPairsOrTooFewLinesLeaveTheRecordAsItCame) {
  // A flat image: no line is found, so the two lines share no section.
  const IMAGE_RECORD flat = synthetic_image(400, 360, [](double, double) { return 20.0; });
  const EXPERIMENT_RECORD before = start;
  std::string text = run(flat, 9, KR19_REFINE{});
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_NE(text.find("WARNING: The first two lines share no azimuth section"), std::string::npos) << text;
  EXPECT_EQ(start.sample_distance, before.sample_distance);
  EXPECT_EQ(start.detector_offset, before.detector_offset);

  text = run(flat, 1, KR19_REFINE{});
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_NE(text.find("WARNING: At least two d-spacings are needed"), std::string::npos) << text;
  EXPECT_EQ(start.sample_distance, before.sample_distance);
}

TEST(Kr19LinePairs, EqualAzimuthsPairInOrderAndExtremesTakeTheFirst) {
  CALIBRATION_RING_COMMON& store = calibration_rings();
  const float a1[] = {0.1f, 0.2f, 0.3f, 0.5f};
  const float x1[] = {10.0f, 11.0f, 12.0f, 13.0f};
  const float a2[] = {0.2f, 0.3f, 0.4f, 0.5f};
  const float x2[] = {25.0f, 20.0f, 99.0f, 25.0f};
  store.NUM_COORDINATES[0] = 4;
  store.NUM_COORDINATES[1] = 4;
  for (int32_t k = 1; k <= 4; ++k) {
    store.RING_AZIMUTHS[CALIBRATION_RING_COMMON::at(k, 1)] = a1[k - 1];
    store.LINE_X_COORDINATES[CALIBRATION_RING_COMMON::at(k, 1)] = x1[k - 1];
    store.RING_AZIMUTHS[CALIBRATION_RING_COMMON::at(k, 2)] = a2[k - 1];
    store.LINE_X_COORDINATES[CALIBRATION_RING_COMMON::at(k, 2)] = x2[k - 1];
  }
  KR19_LINE_PAIRS pairs;
  kr19_line_pairs(pairs);
  ASSERT_EQ(pairs.count, 3);  // azimuths 0.2, 0.3, 0.5
  EXPECT_FLOAT_EQ(pairs.first_x[0], 11.0f);
  EXPECT_FLOAT_EQ(pairs.separation[0], 14.0f);
  EXPECT_FLOAT_EQ(pairs.azimuth[2], 0.5f);
  EXPECT_EQ(pairs.kmin, 2);  // column 20
  EXPECT_EQ(pairs.kmax, 1);  // column 25, first of the tie
}

}  // namespace
}  // namespace talvo::test::kr19_calibration_test

