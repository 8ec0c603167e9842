// The direct and the look-up-table re-binnings: exact values on uniform
// images, conservation, masks, the weight threshold, the argument checks, the
// lines they write, and ring positions on images drawn from a known geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "calibration/calibration_state.h"
#include "calibration/integration/integration_binning.h"
#include "integration_fixture.h"
#include "support/capture.h"

namespace talvo::test::integration_rebinning_test {
namespace {

constexpr double DEG = 3.14159265358979323846 / 180.0;

class Rebinning : public FreshRun, public ::testing::WithParamInterface<rebinning> {};

INSTANTIATE_TEST_SUITE_P(BothKinds, Rebinning, ::testing::Values(rebinning::direct, rebinning::lut),
                         [](const auto& info) { return info.param == rebinning::direct ? "direct" : "lut"; });

// Beam centre far off the image, so every pixel lies well inside the radial
// range and no part of a pixel falls below the first bin.
EXPERIMENT_RECORD off_image_geometry() { return geometry(0.1f, -300.0f, -200.0f); }

TEST_P(Rebinning, UniformImageGivesOneInEveryFullyCoveredBin) {
  const IMAGE_RECORD image = filled_image(60, 50, 1.0f);
  const EXPERIMENT_RECORD e = off_image_geometry();
  // Radii of the image span about 0.0361 ... 0.0438 m.
  const float inner = 0.0375f;
  const float outer = 0.0425f;
  for (int32_t type : {SCAN_RADIAL, SCAN_2THETA}) {
    const float w = type == SCAN_RADIAL ? (outer - inner) / 40.0f
                                        : (std::atan2(outer, 0.1f) - std::atan2(inner, 0.1f)) / 40.0f;
    const scan_result r = integrate(GetParam(), image, e, type, inner, outer, 40, w);
    ASSERT_EQ(r.status, STATUS_GOOD);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(r.values[i], 1.0f) << "type " << type << " bin " << i + 1;
  }
}

TEST_P(Rebinning, GeometricalCorrectionMultipliesByInverseCosineCubed) {
  const IMAGE_RECORD image = filled_image(60, 50, 1.0f);
  const EXPERIMENT_RECORD e = off_image_geometry();
  const float inner = 0.0375f;
  const float outer = 0.0425f;
  const float t0 = std::atan2(inner, 0.1f);
  const float step = (std::atan2(outer, 0.1f) - t0) / 40.0f;
  const scan_result r = integrate(GetParam(), image, e, SCAN_2THETA, inner, outer, 40, step, false, 1);
  ASSERT_EQ(r.status, STATUS_GOOD);
  for (int i = 0; i < 40; ++i) {
    const double c = std::cos(t0 + i * step);
    EXPECT_NEAR(r.values[i], 1.0 / (c * c * c), 1e-5) << "bin " << i + 1;
  }
  // Radial scans and conserved intensities are never corrected.
  const scan_result radial =
      integrate(GetParam(), image, e, SCAN_RADIAL, inner, outer, 40, (outer - inner) / 40.0f, false, 1);
  for (float v : radial.values) EXPECT_EQ(v, 1.0f);
}

// The integration form rounds a 2-theta bin width to whole thousandths of a
// degree, so 1400 bins up to 30 degrees are 0.021 degrees wide and end at
// 29.4 degrees. The geometrical correction belongs to those bins: on a
// uniform image the direct re-binning with the rounded width agrees with the
// table re-binning over the same 1400 bins, which works its width out.
TEST(RebinningDirect, GeometricalCorrectionFollowsTheRoundedBinWidth) {
  const IMAGE_RECORD image = filled_image(60, 50, 1.0f);
  // Radii of about 0.048 ... 0.058 m at 0.1 m: 2-theta 25.6 ... 30.1 degrees.
  const EXPERIMENT_RECORD e = geometry(0.1f, -480.0f, -25.0f);
  const int32_t nr = 1400;
  const float w = static_cast<float>(21.0 / 1000.0 * DEG);
  const float outer_entered = 0.1f * std::tan(static_cast<float>(30.0 * DEG));
  const float outer_of_bins = 0.1f * std::tan(static_cast<float>(nr) * w);
  const scan_result direct = integrate(rebinning::direct, image, e, SCAN_2THETA, 0.0f, outer_entered, nr, w, false, 1);
  const scan_result table = integrate(rebinning::lut, image, e, SCAN_2THETA, 0.0f, outer_of_bins, nr, 0.0f, false, 1);
  ASSERT_EQ(direct.status, STATUS_GOOD);
  ASSERT_EQ(table.status, STATUS_GOOD);
  ASSERT_NEAR(table.width, w, w * 1e-5);
  int compared = 0;
  for (int i = 0; i < nr; ++i) {
    if (direct.weights[i] < 0.5f || table.weights[i] < 0.5f) continue;
    const double c = std::cos(i * static_cast<double>(w));
    EXPECT_NEAR(direct.values[i] * c * c * c, 1.0, 1e-5) << "bin " << i + 1;
    EXPECT_NEAR(direct.values[i], table.values[i], 1e-5 * table.values[i]) << "bin " << i + 1;
    ++compared;
  }
  // Bins from about 26 to 29 degrees are covered in full.
  EXPECT_GT(compared, 100);
}

TEST_P(Rebinning, ConservedIntensityKeepsThePixelSum) {
  IMAGE_RECORD image = filled_image(60, 50, 0.0f);
  for (std::size_t k = 0; k < image.data.size(); ++k) image.data[k] = static_cast<float>((k * 37) % 101);
  const double pixel_sum = std::accumulate(image.data.begin(), image.data.end(), 0.0);
  const EXPERIMENT_RECORD e = off_image_geometry();
  const float inner = 0.02f;
  const float outer = 0.06f;
  const scan_result r =
      integrate(GetParam(), image, e, SCAN_RADIAL, inner, outer, 80, (outer - inner) / 80.0f, true, 1);
  ASSERT_EQ(r.status, STATUS_GOOD);
  const double binned = std::accumulate(r.values.begin(), r.values.end(), 0.0);
  EXPECT_NEAR(binned, pixel_sum, pixel_sum * 1e-5);
}

TEST_P(Rebinning, MaskedPixelsAddNothing) {
  IMAGE_RECORD image = filled_image(60, 50, 1.0f);
  const EXPERIMENT_RECORD e = off_image_geometry();
  const float inner = 0.02f;
  const float outer = 0.06f;
  const float w = (outer - inner) / 80.0f;
  const scan_result plain = integrate(GetParam(), image, e, SCAN_RADIAL, inner, outer, 80, w, true);
  // Masked pixels with a huge value: the conserved sum drops by exactly
  // what those pixels held before.
  image.mask_defined = true;
  double masked_sum = 0.0;
  for (int32_t y = 10; y <= 20; ++y) {
    for (int32_t x = 1; x <= 60; ++x) {
      image.mask[image.index(x, y)] = 1;
      image.data[image.index(x, y)] = 1.0e6f;
      masked_sum += 1.0;
    }
  }
  const scan_result masked = integrate(GetParam(), image, e, SCAN_RADIAL, inner, outer, 80, w, true);
  const double before = std::accumulate(plain.values.begin(), plain.values.end(), 0.0);
  const double after = std::accumulate(masked.values.begin(), masked.values.end(), 0.0);
  EXPECT_NEAR(before - after, masked_sum, 1e-2);

  // Everything masked: every normalised bin is 0.0 and no weight is summed.
  std::fill(image.mask.begin(), image.mask.end(), 1);
  const scan_result none = integrate(GetParam(), image, e, SCAN_RADIAL, inner, outer, 80, w);
  for (int i = 0; i < 80; ++i) {
    EXPECT_EQ(none.values[i], 0.0f);
    EXPECT_EQ(none.weights[i], 0.0f);
  }
}

// Pixels of +infinity, -infinity and NaN are left out of the scan and of
// the cake as masked pixels are: both come out to the bit as with those
// pixels masked, whichever re-binning runs.
TEST_P(Rebinning, PixelsThatAreNotFiniteAreLeftOutAsMaskedOnes) {
  const EXPERIMENT_RECORD e = geometry(0.1f, 30.3f, 29.7f);
  IMAGE_RECORD bad = filled_image(60, 60, 0.0f);
  for (int32_t y = 1; y <= 60; ++y)
    for (int32_t x = 1; x <= 60; ++x) bad.data[bad.index(x, y)] = varied_value(x, y);
  IMAGE_RECORD masked = bad;
  masked.mask_defined = true;
  const float values[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};
  int k = 0;
  for (int32_t y = 5; y <= 55; y += 10)
    for (int32_t x = 3; x <= 58; x += 11) {
      bad.data[bad.index(x, y)] = values[k++ % 3];
      masked.mask[masked.index(x, y)] = 1;
    }
  const int32_t nr = 50;
  for (const int32_t na : {1, 4}) {
    SCOPED_TRACE(na == 1 ? "scan" : "cake");
    for (const bool conserve : {false, true}) {
      std::vector<float> scans[2];
      for (int which = 0; which < 2; ++which) {
        IMAGE_RECORD memory = output_record(nr, na);
        std::vector<float> weights(static_cast<std::size_t>(nr * na), 0.0f);
        EXPERIMENT_RECORD memory_experiment;
        memory_experiment.x_pixel_size = 0.0005f;
        float start = 0.0f;
        int32_t status = STATUS_GOOD;
        auto call = GetParam() == rebinning::direct ? TVO_CAL2_CAKE : TVO_CAL_LUT_CAKE;
        ConsoleCapture out;
        call(which == 0 ? bad : masked, conserve, SCAN_RADIAL, 100.0f, e, 0.0f, 360.0f, 0.0f, 0.025f, nr, na, 0,
             false, nr, na, start, weights, memory, memory_experiment, status);
        ASSERT_EQ(status, STATUS_GOOD);
        scans[which].assign(memory.data.begin(), memory.data.begin() + nr * na);
      }
      for (float v : scans[0]) ASSERT_TRUE(std::isfinite(v));
      EXPECT_EQ(std::memcmp(scans[0].data(), scans[1].data(), scans[0].size() * sizeof(float)), 0)
          << (conserve ? "conserved" : "normalised");
    }
  }
}

// One pixel whose disc lies in bin 1 but for half a percent: bin 2 holds a
// weight of 0.005 and becomes 0.0 when normalised.
TEST(RebinningDirect, BinsWithWeightAtOrBelowOnePercentAreZero) {
  IMAGE_RECORD image = filled_image(1, 1, 7.0f);
  EXPERIMENT_RECORD e = geometry(0.1f, -99.5f, 0.5f);  // pixel centre 0.01 m along +X
  const float disc = 2.0f * 100.0e-6f * REBIN_DISC_FACTOR;
  const float radius = 0.01f;
  const float w = 2.0f * disc;  // the disc spans exactly one bin width
  const float inner = radius - disc - 0.005f * w;
  const scan_result r = integrate(rebinning::direct, image, e, SCAN_RADIAL, inner, 0.02f, 4, w);
  ASSERT_EQ(r.status, STATUS_GOOD);
  EXPECT_NEAR(r.weights[0], 0.995f, 1e-3);
  EXPECT_NEAR(r.weights[1], 0.005f, 1e-3);
  EXPECT_FLOAT_EQ(r.values[0], 7.0f);
  EXPECT_EQ(r.values[1], 0.0f);
  EXPECT_EQ(r.values[2], 0.0f);
}

TEST_P(Rebinning, ArgumentChecksGiveTheirCodes) {
  const IMAGE_RECORD image = filled_image(10, 10, 1.0f);
  const EXPERIMENT_RECORD e = geometry(0.1f, 5.0f, 5.0f);
  struct Case {
    const char* what;
    int32_t dim1, dim2, nr, na, scan_type;
    float start, end;
    int32_t expected;
  };
  const Case cases[] = {
      {"dim1 < 1", 0, 1, 5, 1, 1, 0.0f, 1.0f, 110001},
      {"dim2 < 1", 10, 0, 5, 1, 1, 0.0f, 1.0f, 110002},
      {"Nr > dim1", 4, 1, 5, 1, 1, 0.0f, 1.0f, 110005},
      {"start < -pi", 10, 1, 5, 1, 1, -3.2f, 1.0f, 110045},
      {"start > pi", 10, 1, 5, 1, 1, 3.2f, 4.0f, 110045},
      {"start > end", 10, 1, 5, 1, 1, 1.0f, 0.5f, 110013},
      {"Na > dim2", 10, 1, 5, 2, 1, 0.0f, 1.0f, 110006},
      {"scan type 4", 10, 1, 5, 1, 4, 0.0f, 1.0f, 110017},
  };
  for (const Case& c : cases) {
    int32_t status = STATUS_GOOD;
    IMAGE_RECORD memory = output_record(10, 1);
    std::vector<float> weights(static_cast<std::size_t>(std::max(1, c.dim1 * c.dim2)));
    EXPERIMENT_RECORD me;
    me.x_pixel_size = 0.001f;
    float start = 0.0f;
    auto call = GetParam() == rebinning::direct ? TVO_CAL2_CAKE : TVO_CAL_LUT_CAKE;
    std::string text;
    {
      ConsoleCapture out;
      call(image, false, c.scan_type, 20.0f, e, c.start, c.end, 0.0f, 0.01f, c.nr, c.na, 1, false, c.dim1, c.dim2,
           start, weights, memory, me, status);
      text = out.text();
    }
    EXPECT_EQ(status, c.expected) << c.what;
    EXPECT_EQ(text, "") << c.what;
    EXPECT_FALSE(memory.defined) << c.what;
  }
  // The memory record's own dimensions are checked as well.
  int32_t status = STATUS_GOOD;
  IMAGE_RECORD small = output_record(3, 1);
  std::vector<float> weights(10);
  EXPERIMENT_RECORD me;
  float start = 0.0f;
  auto call = GetParam() == rebinning::direct ? TVO_CAL2_CAKE : TVO_CAL_LUT_CAKE;
  call(image, false, 1, 20.0f, e, 0.0f, 1.0f, 0.0f, 0.01f, 5, 1, 1, false, 10, 1, start, weights, small, me, status);
  EXPECT_EQ(status, 110005);

  // A region beyond the image is refused by the image check.
  IMAGE_RECORD bad = image;
  bad.roi.x_end = 11;
  status = STATUS_GOOD;
  IMAGE_RECORD memory = output_record(10, 1);
  {
    ConsoleCapture out;
    call(bad, false, 1, 20.0f, e, 0.0f, 1.0f, 0.0f, 0.01f, 5, 1, 1, false, 10, 1, start, weights, memory, me, status);
  }
  EXPECT_EQ(status, 110005);
}

TEST(RebinningDirect, WritesProgressEveryFiveHundredRowsAndThePolarisationSummary) {
  const IMAGE_RECORD image = filled_image(3, 1001, 1.0f);
  EXPERIMENT_RECORD e = geometry(0.1f, -100.0f, 0.0f);
  e.correct_polarisation = true;
  e.polarisation = 0.5f;
  const scan_result r = integrate(rebinning::direct, image, e, SCAN_RADIAL, 0.0f, 0.2f, 10, 0.02f);
  ASSERT_EQ(r.status, STATUS_GOOD);
  const std::vector<std::string>& lines = r.lines;
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "INFO: Starting to transform active data region (this may take some time)");
  EXPECT_EQ(lines[1], "INFO: Number of rows treated =      0 (  0%)");
  EXPECT_EQ(lines[2], "INFO: Number of rows treated =    500 ( 49%)");
  EXPECT_EQ(lines[3], "INFO: Number of rows treated =   1000 ( 99%)");
  EXPECT_EQ(lines[4], " ");
  EXPECT_EQ(lines[5].substr(0, 68), "INFO: Minimum fractional intensity decrease owing to polarisation = ");
  EXPECT_EQ(lines[6], "INFO: (The reciprocal value is applied to the data.)");
}

TEST(RebinningDirect, PolarisationDividesByTheFactorOfEachPixel) {
  // One pixel on the +X axis: azimuth 0, so the factor is ((1+p) - F(1-p))/2.
  const IMAGE_RECORD image = filled_image(1, 1, 2.0f);
  EXPERIMENT_RECORD e = geometry(0.1f, -499.5f, 0.5f);  // 0.05 m from the beam
  e.correct_polarisation = true;
  e.polarisation = 0.8f;
  const scan_result r = integrate(rebinning::direct, image, e, SCAN_RADIAL, 0.0f, 0.1f, 1, 0.1f);
  const double p = 0.01 / (0.0025 + 0.01);
  const double factor = ((1 + p) - 0.8 * (1 - p)) * 0.5;
  EXPECT_NEAR(r.values[0], 2.0 / factor, 1e-4);
  const scan_result table = integrate(rebinning::lut, filled_image(1, 1, 2.0f), e, SCAN_RADIAL, 0.0f, 0.1f, 1, 0.f);
  EXPECT_NEAR(table.values[0], 2.0 / factor, 2e-2);
}

TEST_P(Rebinning, RecordsTheScanAndItsBinWidths) {
  const IMAGE_RECORD image = filled_image(20, 20, 1.0f);
  const EXPERIMENT_RECORD e = geometry(0.1f, 10.0f, 10.0f);
  IMAGE_RECORD memory = output_record(30, 4);
  memory.mask_defined = true;
  std::vector<float> weights(30 * 4);
  EXPERIMENT_RECORD me;
  me.x_pixel_size = 0.1f;
  float start = 0.0f;
  int32_t status = STATUS_GOOD;
  auto call = GetParam() == rebinning::direct ? TVO_CAL2_CAKE : TVO_CAL_LUT_CAKE;
  call(image, false, SCAN_Q, 20.0f, e, -1.0f, 2.0f, 0.0f, 0.001f, 12, 3, 1, false, 30, 4, start, weights, memory,
       me, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(memory.defined);
  EXPECT_EQ(memory.size.x, 12);
  EXPECT_EQ(memory.size.y, 3);
  EXPECT_FALSE(memory.mask_defined);
  EXPECT_EQ(memory.roi.x_end, 12);
  EXPECT_EQ(memory.roi.y_end, 3);
  EXPECT_FLOAT_EQ(me.y_pixel_size, 1.0f);
  EXPECT_EQ(start, 0.0f);  // q at the inner limit 0
}

// ---- Rings drawn from a known geometry -----------------------------------

struct RingCase {
  const char* name;
  int32_t scan_type;
  double tilt;  // degrees
};

class RingPositions : public FreshRun, public ::testing::WithParamInterface<RingCase> {};

INSTANTIATE_TEST_SUITE_P(
    ScanTypes, RingPositions,
    ::testing::Values(RingCase{"two_theta_untilted", SCAN_2THETA, 0.0}, RingCase{"q_untilted", SCAN_Q, 0.0},
                      RingCase{"d_untilted", SCAN_D, 0.0}, RingCase{"two_theta_tilted", SCAN_2THETA, 4.0},
                      RingCase{"q_tilted", SCAN_Q, 4.0}, RingCase{"d_tilted", SCAN_D, 4.0}),
    [](const auto& info) { return std::string(info.param.name); });

const EXPERIMENT_RECORD& ring_geometry(double tilt) {
  static EXPERIMENT_RECORD untilted = geometry(0.05f, 203.3f, 196.7f);
  static EXPERIMENT_RECORD tilted = geometry(0.05f, 203.3f, 196.7f, static_cast<float>(30.0 * DEG),
                                             static_cast<float>(4.0 * DEG));
  return tilt == 0.0 ? untilted : tilted;
}

const std::vector<double>& bragg_angles() {
  static const std::vector<double> angles = [] {
    std::vector<double> a;
    for (double d : {5.0, 4.0, 3.3}) a.push_back(2.0 * std::asin(1.0 / (2.0 * d)));  // wavelength 1 Angstrom
    return a;
  }();
  return angles;
}

const IMAGE_RECORD& rings(double tilt) {
  static IMAGE_RECORD untilted = ring_image(400, 400, ring_geometry(0.0), bragg_angles(), 0.08 * DEG);
  static IMAGE_RECORD tilted = ring_image(400, 400, ring_geometry(4.0), bragg_angles(), 0.08 * DEG);
  return tilt == 0.0 ? untilted : tilted;
}

// The scan coordinate of a 2-theta angle.
double scan_value(int32_t type, double two_theta) {
  if (type == SCAN_2THETA) return two_theta;
  if (type == SCAN_Q) return 4.0 * 3.14159265358979323846 * std::sin(two_theta / 2.0) / 0.1;
  return 1.0 / (2.0 * std::sin(two_theta / 2.0));
}

// Centroid, in bins from the start of the scan, of the bins within a window
// about the expected position.
double centroid(const std::vector<float>& values, double expected, double half_window) {
  double sum = 0.0;
  double moment = 0.0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double centre = static_cast<double>(i) + 0.5;
    if (std::fabs(centre - expected) > half_window) continue;
    sum += values[i];
    moment += values[i] * centre;
  }
  return moment / sum;
}

TEST_P(RingPositions, EachRingPeaksWithinATenthOfABinOfItsBraggPosition) {
  const RingCase c = GetParam();
  const EXPERIMENT_RECORD& e = ring_geometry(c.tilt);
  const IMAGE_RECORD& image = rings(c.tilt);
  const float inner = static_cast<float>(0.05 * std::tan(8.0 * DEG));
  const float outer = static_cast<float>(0.05 * std::tan(20.0 * DEG));
  constexpr int32_t nr = 240;
  const double low = scan_value(c.scan_type, 8.0 * DEG);
  const double high = scan_value(c.scan_type, 20.0 * DEG);
  const float width = static_cast<float>(std::fabs(high - low) / nr);
  std::vector<double> found[2];
  for (rebinning kind : {rebinning::direct, rebinning::lut}) {
      const scan_result r = integrate(kind, image, e, c.scan_type, inner, outer, nr, width);
    ASSERT_EQ(r.status, STATUS_GOOD);
    EXPECT_NEAR(r.width, width, width * 1e-4);
    for (double bragg : bragg_angles()) {
      const double expected = (scan_value(c.scan_type, bragg) - r.start) / r.width;
      // Four ring widths either side, in bins.
      const double slope = std::fabs(scan_value(c.scan_type, bragg + 1e-4) - scan_value(c.scan_type, bragg)) / 1e-4;
      const double half_window = 4.0 * 0.08 * DEG * slope / r.width;
      const double peak = centroid(r.values, expected, half_window);
      EXPECT_NEAR(peak, expected, 0.1) << (kind == rebinning::direct ? "direct" : "lut") << " ring at "
                                       << bragg / DEG << " degrees";
      found[kind == rebinning::direct ? 0 : 1].push_back(peak);
    }
  }
  // Both pixel models place each ring at the same position.
  for (std::size_t k = 0; k < found[0].size(); ++k) EXPECT_NEAR(found[0][k], found[1][k], 0.05);
}

// On a smooth image the disc model and the corner model give the same scan
// within the difference of their pixel footprints.
TEST(RebinningAgreement, DirectAndTableScansAgreeOnASmoothImage) {
  IMAGE_RECORD image = filled_image(200, 200, 0.0f);
  for (int32_t y = 1; y <= 200; ++y)
    for (int32_t x = 1; x <= 200; ++x) image.data[image.index(x, y)] = 100.0f + 0.2f * x + 0.1f * y;
  const EXPERIMENT_RECORD e = geometry(0.05f, 90.5f, 110.2f, 0.3f, 0.05f);
  const float inner = 0.002f;
  const float outer = 0.009f;
  const float w = (std::atan2(outer, 0.05f) - std::atan2(inner, 0.05f)) / 100.0f;
  const scan_result direct = integrate(rebinning::direct, image, e, SCAN_2THETA, inner, outer, 100, w);
  const scan_result table = integrate(rebinning::lut, image, e, SCAN_2THETA, inner, outer, 100, w);
  for (int i = 1; i < 99; ++i) EXPECT_NEAR(direct.values[i], table.values[i], 0.01 * direct.values[i]) << i + 1;
}

// ---- The table is kept while its inputs stay the same ----------------------


TEST(RebinningTable, IsRebuiltOnlyWhenAnInputChanges) {
  const IMAGE_RECORD image = filled_image(30, 30, 1.0f);
  EXPERIMENT_RECORD e = geometry(0.1f, 15.0f, 15.0f);
  auto run = [&](const IMAGE_RECORD& im, const EXPERIMENT_RECORD& ex, int32_t nr) {
    const scan_result r = integrate(rebinning::lut, im, ex, SCAN_RADIAL, 0.0f, 0.002f, nr, 0.0f);
    EXPECT_EQ(r.status, STATUS_GOOD);
    return r.lines;
  };
  const std::vector<std::string> first = run(image, e, 20);
  ASSERT_EQ(first.size(), 6u);
  EXPECT_EQ(first[0], "INFO: Starting to calculate look-up table (this may take some time)");
  EXPECT_EQ(first[1].substr(0, 40), "INFO: Elapse time for lut calculation = ");
  EXPECT_EQ(first[2].substr(0, 17), "      CPU Time = ");
  EXPECT_EQ(first[3], "INFO: Starting to transform region of interest(this may take some time)");
  EXPECT_EQ(first[4].substr(0, 40), "INFO: Elapse time for lut integration = ");
  EXPECT_EQ(first[5].substr(0, 17), "      CPU Time = ");

  // The same inputs, new data values and a new mask: only integration lines.
  IMAGE_RECORD other = filled_image(30, 30, 3.0f);
  other.mask_defined = true;
  other.mask[5] = 1;
  const std::vector<std::string> again = run(other, e, 20);
  ASSERT_EQ(again.size(), 3u);
  EXPECT_EQ(again[0], "INFO: Starting to transform region of interest(this may take some time)");

  // The detector rotation is not used by the table.
  EXPERIMENT_RECORD rotated = e;
  rotated.detector_rotation = 0.3f;
  EXPECT_EQ(run(image, rotated, 20).size(), 3u);

  struct Change {
    const char* what;
    EXPERIMENT_RECORD e;
    int32_t nr;
    REGION_RECORD roi;
  };
  EXPERIMENT_RECORD wavelength = e;
  wavelength.wavelength = 1.5e-10f;
  EXPERIMENT_RECORD polarisation = e;
  polarisation.polarisation = 0.5f;
  EXPERIMENT_RECORD depth = e;
  depth.detection_depth = 1.0e-4f;
  const Change changes[] = {
      {"wavelength", wavelength, 20, image.roi},
      {"polarisation factor", polarisation, 20, image.roi},
      {"detection depth", depth, 20, image.roi},
      {"number of bins", e, 21, image.roi},
      {"region", e, 20, REGION_RECORD{2, 1, 30, 30}},
  };
  for (const Change& c : changes) {
    run(image, e, 20);  // back to the first inputs
    IMAGE_RECORD im = image;
    im.roi = c.roi;
    EXPECT_EQ(run(im, c.e, c.nr).size(), 6u) << c.what;
  }
}

TEST(RebinningTable, DSpacingScanCoversOuterLimitToTheMaximumDSpacing) {
  const IMAGE_RECORD image = filled_image(30, 30, 1.0f);
  const EXPERIMENT_RECORD e = geometry(0.1f, 15.0f, 15.0f);
  const float outer = 0.002f;
  const scan_result r = integrate(rebinning::lut, image, e, SCAN_D, 0.0005f, outer, 10, 0.0f, false, 0, 20.0f);
  ASSERT_EQ(r.status, STATUS_GOOD);
  const double d_outer = 1.0 / (2.0 * std::sin(std::atan2(0.002, 0.1) / 2.0));
  EXPECT_NEAR(r.start, d_outer, 1e-3);
  EXPECT_NEAR(r.width, (20.0 - d_outer) / 10.0, 1e-4);
}

}  // namespace
}  // namespace talvo::test::integration_rebinning_test

namespace talvo::test::integration_rebinning_test {
namespace {

// The table built by several threads is the table built by one, also with a
// beam centre on a pixel corner and corners beyond the outer limit.
TEST(RebinningTable, AnyNumberOfBuildThreadsGivesTheSameTable) {
  IMAGE_RECORD image = filled_image(300, 300, 0.0f);
  for (std::size_t k = 0; k < image.data.size(); ++k) image.data[k] = static_cast<float>(k % 17);
  EXPERIMENT_RECORD e = geometry(0.1f, 150.0f, 200.0f, 0.2f, 0.05f);
  e.correct_polarisation = true;
  const float outer = 0.015f;
  calibration_state().integration_threads = 1;
  const scan_result one = integrate(rebinning::lut, image, e, SCAN_Q, 0.0f, outer, 150, 0.0f);
  const INTEGRATION_LUT single = calibration_state().integration_lut;
  for (int32_t threads : {2, 3, 0}) {
    calibration_state().integration_lut = INTEGRATION_LUT{};
    calibration_state().integration_threads = threads;
    const scan_result many = integrate(rebinning::lut, image, e, SCAN_Q, 0.0f, outer, 150, 0.0f);
    const INTEGRATION_LUT& built = calibration_state().integration_lut;
    ASSERT_EQ(built.general.size(), single.general.size()) << threads;
    for (std::size_t k = 0; k < built.general.size(); ++k) {
      const LUT_GENERAL& a = built.general[k];
      const LUT_GENERAL& b = single.general[k];
      EXPECT_TRUE(a.pixel == b.pixel && a.polarisation == b.polarisation && a.radial_low == b.radial_low &&
                  a.radial_high == b.radial_high && a.azimuth_low == b.azimuth_low &&
                  a.azimuth_high == b.azimuth_high && a.kept_bins == b.kept_bins && a.radial_bin == b.radial_bin &&
                  a.azimuth_bin == b.azimuth_bin && std::memcmp(a.shares, b.shares, sizeof a.shares) == 0)
          << threads << ", pixel " << k;
    }
    EXPECT_TRUE(many.values == one.values) << threads;
    EXPECT_TRUE(many.weights == one.weights) << threads;
  }
}

}  // namespace
}  // namespace talvo::test::integration_rebinning_test

namespace talvo::test::integration_rebinning_test {
namespace {

// A scan of bins about half a pixel wide, so that pixels in the middle of
// the scan take the common sharing and pixels near its ends, or spanning
// more bins, are shared one bin at a time; intensities are conserved so
// that the values are the plain sums.
constexpr float EXTREME_INNER = 0.0005f;
constexpr float EXTREME_OUTER = 0.0025f;
constexpr int32_t EXTREME_BINS = 40;

scan_result conserved_scan(const IMAGE_RECORD& image) {
  return integrate(rebinning::lut, image, geometry(0.1f, 30.3f, 29.7f, 0.2f, 0.05f), SCAN_2THETA, EXTREME_INNER,
                   EXTREME_OUTER, EXTREME_BINS, 0.0f, true);
}

// The bins whose value differs from the reference scan.
std::vector<int> bins_changed(const scan_result& scan, const scan_result& reference) {
  std::vector<int> changed;
  for (int i = 0; i < EXTREME_BINS; ++i)
    if (!(scan.values[i] == reference.values[i])) changed.push_back(i);
  return changed;
}

// A pixel shared one bin at a time that keeps its bins and shares in the
// table gives the bins the same bits as the general sharing, whatever its
// value; a pixel the general sharing may share by its common case, or over
// more than one azimuth bin or more than four radial bins, keeps none.
TEST(RebinningTable, KeptSharesGiveTheBitsOfTheGeneralSharing) {
  const int32_t nr = 10;
  const int32_t na = 3;
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float L, U, La, Ua;
    int32_t kept;
  } cases[] = {
      {2.3f, 5.7f, 1.2f, 1.8f, 4},    // four bins inside the grid
      {-1.6f, 2.5f, 0.1f, 0.9f, 3},   // starting a bin below the first
      {8.2f, 11.5f, 2.1f, 2.9f, 2},   // ending beyond the last
      {2.5f, 2.5f, 1.2f, 1.8f, 1},    // of no width
      {2.3f, 4.7f, 1.2f, 1.8f, 0},    // the common case
      {1.5f, 6.5f, 1.2f, 1.8f, 0},    // six bins
      {2.3f, 5.7f, 0.5f, 1.5f, 0},    // two azimuth bins
      {2.3f, 5.7f, 3.5f, 3.9f, 0},    // beyond the azimuth grid
      {2.3f, inf, 1.2f, 1.8f, 0},     // an end that is not finite
  };
  const float values[] = {2.5f, -7.25f, 0.0f, -0.0f, 3.0e38f, inf, -inf, std::nanf("")};
  for (const Case& c : cases) {
    int32_t radial_bin = -1;
    int32_t azimuth_bin = -1;
    float shares[4] = {};
    const int32_t kept = rebin_one_row_shares(c.L, c.U, c.La, c.Ua, nr, na, radial_bin, azimuth_bin, shares);
    ASSERT_EQ(kept, c.kept) << c.L << " ... " << c.U << ", " << c.La << " ... " << c.Ua;
    if (kept == 0) continue;
    for (const float v : values) {
      // Bins of +0, -0 and other values, as the sums may hold.
      std::vector<float> general(static_cast<std::size_t>(nr * na)), weight_general(general.size());
      for (std::size_t k = 0; k < general.size(); ++k) {
        general[k] = k % 3 == 0 ? -0.0f : static_cast<float>(k) * 0.7f - 4.0f;
        weight_general[k] = k % 4 == 0 ? 0.0f : static_cast<float>(k) * 0.3f;
      }
      std::vector<float> by_shares = general, weight_by_shares = weight_general;
      share_among_bins(v, c.L, c.U, c.La, c.Ua, nr, na, general.data(), nr, weight_general.data(), nr);
      // A value that is not finite is left out by both.
      for (int32_t b = 0; b < kept && std::isfinite(v); ++b) {
        const std::size_t at = static_cast<std::size_t>(azimuth_bin * nr + radial_bin + b);
        weight_by_shares[at] += shares[b];
        by_shares[at] += shares[b] * v;
      }
      EXPECT_EQ(std::memcmp(general.data(), by_shares.data(), general.size() * sizeof(float)), 0)
          << c.L << " ... " << c.U << ", value " << v;
      EXPECT_EQ(std::memcmp(weight_general.data(), weight_by_shares.data(), general.size() * sizeof(float)), 0)
          << c.L << " ... " << c.U << ", value " << v;
    }
  }
}

// A pixel whose value is beyond 1e30 reaches exactly the bins that a
// moderate value in its place changes, and one whose value is not finite is
// left out as a masked pixel is, whichever way the pixel is shared.
TEST(RebinningTable, ExtremeValuesReachOnlyTheBinsOfTheirPixel) {
  const IMAGE_RECORD base = filled_image(60, 60, 1.0f);
  const scan_result reference = conserved_scan(base);
  struct Pixel {
    int32_t x, y;
  };
  // Two that take the common sharing, over three bins and over two, and
  // two that span more bins or lie near the scan's end.
  for (const Pixel p : {Pixel{45, 31}, Pixel{38, 8}, Pixel{35, 38}, Pixel{14, 48}}) {
    IMAGE_RECORD image = base;
    image.data[image.index(p.x, p.y)] = 1000.0f;
    const std::vector<int> expected = bins_changed(conserved_scan(image), reference);
    ASSERT_FALSE(expected.empty()) << p.x << "," << p.y;
    for (float v : {3.0e38f, 2.0e30f, -1.5e31f}) {
      image.data[image.index(p.x, p.y)] = v;
      EXPECT_EQ(bins_changed(conserved_scan(image), reference), expected) << p.x << "," << p.y << " value " << v;
    }
    IMAGE_RECORD masked = base;
    masked.mask_defined = true;
    masked.mask[masked.index(p.x, p.y)] = 1;
    const scan_result without = conserved_scan(masked);
    for (float v : {INFINITY, -INFINITY, NAN}) {
      image.data[image.index(p.x, p.y)] = v;
      const scan_result scan = conserved_scan(image);
      EXPECT_EQ(scan.values, without.values) << p.x << "," << p.y << " value " << v;
      EXPECT_EQ(scan.weights, without.weights) << p.x << "," << p.y << " value " << v;
    }
  }
}

// Masked pixels add no intensity, wherever they lie: the conserved scan
// equals that of the image with the masked pixels at zero and no mask.
TEST(RebinningTable, MaskedPixelsAreLeftOutWhereverTheyLie) {
  IMAGE_RECORD masked = filled_image(60, 60, 0.0f);
  masked.mask_defined = true;
  IMAGE_RECORD zeroed = masked;
  zeroed.mask_defined = false;
  for (int32_t y = 1; y <= 60; ++y) {
    for (int32_t x = 1; x <= 60; ++x) {
      const std::size_t k = masked.index(x, y);
      const bool out = (x + 2 * y) % 3 == 0;
      masked.data[k] = out ? 5.0e6f : static_cast<float>((x * 7 + y * 3) % 11);
      masked.mask[k] = out ? 1 : 0;
      zeroed.data[k] = out ? 0.0f : masked.data[k];
    }
  }
  const scan_result a = conserved_scan(masked);
  const scan_result b = conserved_scan(zeroed);
  EXPECT_EQ(a.values, b.values);
}

}  // namespace
}  // namespace talvo::test::integration_rebinning_test
