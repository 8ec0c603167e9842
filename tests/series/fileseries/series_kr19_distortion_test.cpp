// KR19 INTEGRATE with the spatial distortion correction on integrates each
// polar image as corrected, with the spline's pixel sizes: a spline that
// moves nothing gives the scans of the series without it, and one that
// moves every pixel by half a pixel gives, for each image, the full-circle
// cake of that image corrected alone by the spline, member by member and
// with the integration's several threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calibration/calibration_state.h"
#include "calibration/integration/integration_binning.h"
#include "calibration/kr19/kr19_cake_transform.h"
#include "dialogue/database/database.h"
#include "distortion/distortion_fixtures.h"
#include "distortion/spatial_correction.h"
#include "distortion/spline_file.h"
#include "series/fileseries/series_integration.h"
#include "series_fixture.h"

namespace talvo::test::series_kr19_distortion_test {
namespace {

constexpr int32_t kSide = 16;
constexpr int32_t kImages = 3;
constexpr int32_t kBins = 16;

// Integer values, as 16-bit TIFF files hold them, changing along the
// radius so that a radial shift changes the scan.
float pixel(int32_t k, int32_t x, int32_t y) { return static_cast<float>(50 + k * 20 + (x * 7 + y * 3) % 13); }

// Polar images: 16 radial columns of 100 microns from 10 columns past the
// rotation axis (2-theta 5.7 to 14.6 degrees at 10 mm), 16 rows once round
// the circle.
EXPERIMENT_RECORD polar_geometry() {
  EXPERIMENT_RECORD e;
  e.pixel_sizes_defined = e.wavelength_defined = e.distance_defined = e.beam_centre_defined = true;
  e.x_pixel_size = 100.0e-6f;
  e.y_pixel_size = REBIN_TWO_PI / 16.0f;
  e.wavelength = 1.0e-10f;
  e.sample_distance = 0.01f;
  e.detector_offset = 10.0f * e.x_pixel_size;
  return e;
}

// The integration form: 16 2-theta bins out to 16 degrees, without the
// geometrical correction (choosing its field turns it off).
const std::string kIntegrationForm = "O.K.\nMAX. ANGLE\n16\nSCAN BINS\n16\nGEOMETRY COR.\nO.K.\n";

class SeriesKr19Distortion : public SeriesTest {
 protected:
  void TearDown() override {
    calibration_state_reset_for_tests();
    SeriesTest::TearDown();
  }

  // The spline written to a file of its own.
  std::string spline_file(const std::string& name, const DISTORTION_SPLINE& spline) {
    const std::string path = folder.path(name);
    set_input(path + "\n");
    ConsoleCapture quiet;
    TVO_OUT_SPATIAL(true, spline, status);
    EXPECT_EQ(status, STATUS_GOOD);
    return path;
  }

  // The rows of KR19 INTEGRATE over the series, with the spline file named
  // (none when empty), and the console's lines.
  std::vector<std::vector<float>> kr19_rows(const std::vector<std::string>& names, const std::string& spline,
                                            std::vector<std::string>& console) {
    memory_experiment() = polar_geometry();
    answers.files = {names.front(), names.back()};
    answers.yes_no = {true, false};  // the first file; no scan files
    answers.integers = {1};
    // The forms offer the distortion correction off and the geometrical
    // correction on; choosing a field turns it over.
    fileseries_state().geometrical_correction = true;
    int32_t code = 0;
    IO_SET_LKEYVALUE("SD_CORRECTION", false, code, status);
    const std::string corrections = spline.empty() ? "" : "SPATIAL DIS.\nSD FILE\n" + spline + "\n";
    set_input("EXIT\n" + corrections + "O.K.\n" + kIntegrationForm);
    {
      ConsoleCapture out;
      TVO_FSINTEGRATE(true, INPUT_OPTIONS_BLOCK{}, current(), current_experiment(), memory(), memory_experiment(),
                      status);
      console = out.lines();
    }
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_TRUE(current().defined);
    EXPECT_EQ(current().size.x, kBins);
    EXPECT_EQ(current().size.y, kImages);
    std::vector<std::vector<float>> rows;
    for (int32_t i = 1; i <= current().size.y; ++i) {
      std::vector<float>& row = rows.emplace_back();
      for (int32_t b = 1; b <= current().size.x; ++b) row.push_back(current().data[current().index(b, i)]);
    }
    return rows;
  }

  // Image k corrected alone by the spline, in a record as large as the
  // program's arrays, and caked over the full circle by the KR19 cake
  // transform with the spline's pixel sizes.
  std::vector<float> corrected_alone(int32_t k, const DISTORTION_SPLINE& spline) {
    const IMAGE_RECORD image = synthetic_image(kSide, kSide, k, pixel);
    IMAGE_RECORD polar;
    IMAGE_RECORD corrected;
    IMAGE_RECORD cake;
    IO_IMAGE_ALLOCATE(64, 64, false, polar, status);
    IO_IMAGE_ALLOCATE(64, 64, false, corrected, status);
    IO_IMAGE_ALLOCATE(64, 64, false, cake, status);
    for (int32_t y = 1; y <= kSide; ++y)
      for (int32_t x = 1; x <= kSide; ++x) polar.data[polar.index(x, y)] = image.data[image.index(x, y)];
    for (std::size_t i = 0; i < polar.XAXIS.size(); ++i) polar.XAXIS[i] = static_cast<float>(i) + 0.5f;
    for (std::size_t i = 0; i < polar.YAXIS.size(); ++i) polar.YAXIS[i] = static_cast<float>(i) + 0.5f;
    polar.defined = true;
    polar.size = DIM_RECORD{kSide, kSide};
    polar.roi = REGION_RECORD{1, 1, kSide, kSide};
    polar.overload_value = -1.0f;  // none
    EXPERIMENT_RECORD geometry = polar_geometry();
    geometry.x_pixel_size = spline.x_pixel_size;
    geometry.y_pixel_size = spline.y_pixel_size;
    EXPERIMENT_RECORD cake_geometry;
    int32_t lorentz = 0;
    int32_t not_done = 5;
    float start = 0.0f, end = 0.0f, inner = 0.0f;
    float outer = std::tan(16.0f * REBIN_PI / 180.0f) * geometry.sample_distance;
    set_input("O.K.\nRADIAL BINS\n16\nAZIMUTH BINS\n1\nO.K.\n");
    {
      ConsoleCapture quiet;
      int32_t block_rows = 256;
      TVO_CORR_SPATIAL(true, spline, block_rows, polar, corrected, status);
      corrected.defined = true;
      corrected.size = polar.size;
      corrected.roi = polar.roi;
      TVO_CAL_KR19CAKE(corrected, 0.0f, REBIN_TWO_PI, geometry, lorentz, start, end, inner, outer, cake,
                       cake_geometry, not_done, status);
    }
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(not_done, 0);
    EXPECT_EQ(cake.size.x, kBins);
    return std::vector<float>(cake.data.begin(), cake.data.begin() + kBins);
  }
};

TEST_F(SeriesKr19Distortion, TheSeriesIntegratesTheCorrectedImagesWithTheSplinesPixelSizes) {
  const std::vector<std::string> names = write_series("polar", "tif", kImages, kSide, kSide, pixel);
  const RECTANGLE_RECORD valid{0.0f, 0.0f, float(kSide), float(kSide)};
  const std::string zero = spline_file("zero.spline", shift_spline(valid, 0.0f, 0.0f));
  // Corrected pixels of 110 microns, where the files' are 100.
  DISTORTION_SPLINE half = shift_spline(valid, 0.5f, 0.5f);
  half.x_pixel_size = half.y_pixel_size = 110.0e-6f;
  const std::string half_file = spline_file("half.spline", half);
  std::vector<std::vector<float>> want;
  for (int32_t k = 1; k <= kImages; ++k) want.push_back(corrected_alone(k, half));

  for (const int32_t threads : {1, 3}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    calibration_state().integration_threads = threads;
    std::vector<std::string> console;
    const std::vector<std::vector<float>> plain = kr19_rows(names, "", console);
    ASSERT_EQ(plain.size(), std::size_t{kImages});
    EXPECT_NEAR(current_experiment().x_pixel_size, 100.0e-6f, 1.0e-10f);

    const std::vector<std::vector<float>> unmoved = kr19_rows(names, zero, console);
    ASSERT_EQ(unmoved.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i)
      for (std::size_t b = 0; b < plain[i].size(); ++b)
        EXPECT_NEAR(unmoved[i][b], plain[i][b], 1.0e-5f * std::abs(plain[i][b]) + 1.0e-6f)
            << "zero spline, image " << i + 1 << ", bin " << b + 1;

    const std::vector<std::vector<float>> moved = kr19_rows(names, half_file, console);
    ASSERT_EQ(moved.size(), plain.size());
    EXPECT_NEAR(current_experiment().x_pixel_size, 110.0e-6f, 1.0e-10f);
    EXPECT_EQ(std::count(console.begin(), console.end(), "INFO: Applying spatial distortion correction"),
              kImages - 1);
    for (std::size_t i = 0; i < moved.size(); ++i) {
      int differing = 0;
      for (std::size_t b = 0; b < moved[i].size(); ++b) {
        if (std::abs(moved[i][b] - plain[i][b]) > 1.0e-3f * std::abs(plain[i][b])) ++differing;
        EXPECT_NEAR(moved[i][b], want[i][b], 1.0e-4f * std::abs(want[i][b]) + 1.0e-6f)
            << "half-pixel spline, image " << i + 1 << ", bin " << b + 1;
      }
      EXPECT_GT(differing, 0) << "image " << i + 1;
    }
  }
}

}  // namespace
}  // namespace talvo::test::series_kr19_distortion_test
