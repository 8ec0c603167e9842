// Cake re-binning of KR19 polar images: intensity conserved or averaged,
// rings at the right radial bin, the one-row scan of the full circle, and
// the refused arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "calibration/integration/integration_binning.h"
#include "calibration/kr19/kr19_cake.h"
#include "support/capture.h"
#include "synthetic_image.h"

namespace talvo::test::kr19_cake_test {
namespace {

constexpr float PI_F = 3.1415925f;
constexpr float kPixel = 100.0e-6f;

class Kr19Cake : public ::testing::Test {
 protected:
  void SetUp() override {
    experiment.x_pixel_size = kPixel;
    experiment.y_pixel_size = kPixel;
    experiment.sample_distance = 0.1f;
    experiment.wavelength = 1.0e-10f;
    IO_IMAGE_ALLOCATE(100, 400, false, output, status);
  }
  // Re-bins into n radial by na azimuth bins.
  void rebin(bool conserve, int32_t scan, int32_t n, int32_t na, float start = 0.0f, float end = PI_F) {
    output.size = {n, na};
    work.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(na), -1.0f);
    ConsoleCapture out;
    TVO_CAL2_KR19CAKE(polar, conserve, scan, 20.0f, full_start, full_end, experiment, start, end, inner, outer, 1,
                      false, n, na, output, output_experiment, lower_edge, work, status);
    console = out.text();
  }
  double output_sum(int32_t n, int32_t na) const {
    double sum = 0.0;
    for (int32_t j = 1; j <= na; ++j)
      for (int32_t i = 1; i <= n; ++i) sum += output.data[output.index(i, j)];
    return sum;
  }
  EXPERIMENT_RECORD experiment;
  // 100 radial columns, 90 one-degree rows over the first quarter turn.
  IMAGE_RECORD polar = synthetic_image(100, 90, [](double x, double y) { return 1.0 + std::fmod(x * 7 + y * 3, 5.0); });
  float full_start = 0.0f;
  float full_end = 0.5f * PI_F;
  float inner = 0.0f;
  float outer = 100.0f * kPixel;
  IMAGE_RECORD output;
  EXPERIMENT_RECORD output_experiment;
  float lower_edge = 0.0f;
  std::vector<float> work;
  std::string console;
  int32_t status = STATUS_GOOD;
};

TEST_F(Kr19Cake, ConservingKeepsTheTotalAndMaskedPixelsAddNothing) {
  // The quarter turn lies well inside the half-turn cake, bins of two
  // pixels' width from the inner limit take whole pixels, and beyond ten
  // pixels' radius no pixel reaches far below azimuth 0: nothing is lost.
  inner = 10.0f * kPixel;
  rebin(true, SCAN_RADIAL, 45, 18);
  ASSERT_EQ(status, STATUS_GOOD);
  double total = 0.0;
  for (int32_t y = 1; y <= 90; ++y)
    for (int32_t x = 11; x <= 100; ++x) total += polar.data[polar.index(x, y)];
  EXPECT_NEAR(output_sum(45, 18), total, total * 1e-5);
  EXPECT_NE(console.find("INFO: Starting to transform active data region (this may take some time)"),
            std::string::npos);
  EXPECT_FLOAT_EQ(output_experiment.x_pixel_size, 2.0f * kPixel);
  EXPECT_FLOAT_EQ(lower_edge, std::atan2(inner, experiment.sample_distance));
  EXPECT_FLOAT_EQ(output_experiment.y_pixel_size, PI_F / 18.0f);

  // Masking column 30 removes exactly its intensity.
  polar.mask_defined = true;
  polar.mask.assign(polar.data.size(), 0);
  double masked = 0.0;
  for (int32_t y = 1; y <= 90; ++y) {
    polar.mask[polar.index(30, y)] = 1;
    masked += polar.data[polar.index(30, y)];
  }
  rebin(true, SCAN_RADIAL, 45, 18);
  EXPECT_NEAR(output_sum(45, 18), total - masked, total * 1e-5);
}

TEST_F(Kr19Cake, AveragingGivesTheMeanAndEmptyBinsZero) {
  polar = synthetic_image(100, 90, [](double, double) { return 3.0; });
  inner = 10.0f * kPixel;
  rebin(false, SCAN_RADIAL, 45, 18);
  ASSERT_EQ(status, STATUS_GOOD);
  for (int32_t j = 1; j <= 18; ++j) {
    for (int32_t i = 1; i <= 45; ++i) {
      const float value = output.data[output.index(i, j)];
      // Bins beyond 100 degrees receive no pixel; bin 10 only the spill
      // of the last row.
      if (j > 10) {
        EXPECT_EQ(value, 0.0f) << i << "," << j;
      } else if (j < 10) {
        EXPECT_NEAR(value, 3.0f, 1e-4) << i << "," << j;
      }
    }
  }
}

TEST_F(Kr19Cake, RingColumnLandsInItsTwoThetaBinBeyondTheDetectorOffset) {
  // The polar image starts at the detector offset from the beam centre: a
  // ring column lies at its column's radius plus the offset, in every
  // azimuth bin.
  experiment.detector_offset = 5.0f * kPixel;
  polar = synthetic_image(100, 90, [](double x, double) { return std::fabs(x - 39.5) < 0.1 ? 100.0 : 1.0; });
  outer = 120.0f * kPixel;
  rebin(false, SCAN_2THETA, 60, 9, 0.0f, 0.5f * PI_F);
  ASSERT_EQ(status, STATUS_GOOD);
  const float radius = 44.5f * kPixel;  // (40 - 0.5) pixels plus the offset
  const float step = std::atan2(outer, experiment.sample_distance) / 60.0f;
  const int32_t expected = static_cast<int32_t>(std::atan2(radius, experiment.sample_distance) / step) + 1;
  for (int32_t j = 1; j <= 9; ++j) {
    const float* row = &output.data[output.index(1, j)];
    const int32_t peak = static_cast<int32_t>(std::max_element(row, row + 60) - row) + 1;
    EXPECT_EQ(peak, expected) << j;
  }
  EXPECT_FLOAT_EQ(lower_edge, 0.0f);
}

TEST_F(Kr19Cake, FullCircleWithOneAzimuthBinIsAOneDimensionalDSpacingScan) {
  // A full polar turn into the full cake circle, one azimuth bin; with inner
  // limit 0 the d-spacing scan ends at the maximum d-spacing.
  full_end = 2.0f * PI_F;
  polar = synthetic_image(100, 360, [](double, double) { return 2.0; });
  inner = 0.0f;
  outer = 100.0f * kPixel;
  rebin(false, SCAN_D, 40, 1, -PI_F, PI_F);
  ASSERT_EQ(status, STATUS_GOOD);
  const float d_outer = rebin_d(std::atan2(outer, experiment.sample_distance), experiment.wavelength);
  EXPECT_FLOAT_EQ(lower_edge, d_outer);
  EXPECT_FLOAT_EQ(output_experiment.x_pixel_size, (20.0f - d_outer) / 40.0f);
  EXPECT_FLOAT_EQ(output_experiment.y_pixel_size, 2.0f * PI_F);
  int32_t filled = 0;
  for (int32_t i = 1; i <= 40; ++i) {
    const float value = output.data[output.index(i, 1)];
    EXPECT_TRUE(std::isfinite(value)) << i;
    if (value != 0.0f) {
      EXPECT_NEAR(value, 2.0f, 1e-3) << i;
      ++filled;
    }
  }
  EXPECT_GT(filled, 5);
}

TEST_F(Kr19Cake, RefusedArgumentsLeaveTheOutputAlone) {
  struct Case {
    const char* name;
    float start;
    float end;
    int32_t scan;
    int32_t n;   // output's defined X size
    int32_t na;  // output's defined Y size
    int32_t radial_bins;
    int32_t azimuth_bins;
    int32_t code;
  };
  const Case cases[] = {
      {"no radial bins", 0.0f, 1.0f, 1, 10, 10, 0, 10, 1},
      {"no azimuth bins", 0.0f, 1.0f, 1, 10, 10, 10, 0, 2},
      {"start beyond pi", 3.2f, 3.3f, 1, 10, 10, 10, 10, 45},
      {"start above end", 1.0f, 0.5f, 1, 10, 10, 10, 10, 13},
      {"more columns than radial bins", 0.0f, 1.0f, 1, 11, 10, 10, 10, 5},
      {"more columns than the output holds", 0.0f, 1.0f, 1, 101, 10, 101, 10, 5},
      {"more rows than azimuth bins", 0.0f, 1.0f, 1, 10, 11, 10, 10, 6},
      {"more rows than the output holds", 0.0f, 1.0f, 1, 10, 401, 10, 401, 6},
      {"unknown scan type", 0.0f, 1.0f, 4, 10, 10, 10, 10, 17},
  };
  polar = synthetic_image(100, 500, [](double, double) { return 1.0; });
  for (const Case& c : cases) {
    output.data.assign(output.data.size(), 7.0f);
    output.size = {c.n, c.na};
    work.assign(static_cast<std::size_t>(std::max(c.radial_bins, 1) * std::max(c.azimuth_bins, 1)), 0.0f);
    status = STATUS_GOOD;
    {
      ConsoleCapture out;
      TVO_CAL2_KR19CAKE(polar, false, c.scan, 20.0f, 0.0f, PI_F, experiment, c.start, c.end, 0.0f, outer, 1, false,
                        c.radial_bins, c.azimuth_bins, output, output_experiment, lower_edge, work, status);
    }
    EXPECT_EQ(status, TVO_BASE + c.code) << c.name;
    EXPECT_EQ(output.data[0], 7.0f) << c.name;
  }
}

}  // namespace
}  // namespace talvo::test::kr19_cake_test
