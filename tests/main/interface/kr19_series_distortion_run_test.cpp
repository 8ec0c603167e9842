// End-to-end runs with menus typed ("-gmm -com"): KR19 INTEGRATE of a file
// series with the spatial distortion correction on integrates each polar
// image as corrected by the spline, with the spline's pixel sizes. A spline
// that moves nothing gives the scans of the series without it; one that
// moves every pixel by half a pixel, with pixels of 110 microns where the
// files' are 100, gives for each image the full-circle scan of that image
// corrected alone and re-binned with the spline's pixel size.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "calibration/integration/integration_binning.h"
#include "calibration/kr19/kr19_cake.h"
#include "dialogue/console/stdin_reader.h"
#include "distortion/distortion_fixtures.h"
#include "distortion/spatial_correction.h"
#include "distortion/spline_file.h"
#include "fileio/native/native_format.h"
#include "program_run.h"
#include "series_script.h"
#include "support/capture.h"

namespace talvo::test::kr19_series_distortion_run_test {
namespace {

constexpr int32_t kSide = 16;
constexpr int32_t kImages = 3;
constexpr int32_t kBins = 16;
constexpr int32_t kArrays = 64;

// Polar images of 100 micron radial pixels, changing along the radius so
// that a radial shift changes the scan.
IMAGE_RECORD polar_image(int32_t k) {
  return make_image(kSide, kSide, [k](int32_t x, int32_t y) { return float(50 + k * 20 + (x * 7 + y * 3) % 13); });
}

// 16 rows once round the circle, 16 radial columns from 10 columns past the
// rotation axis, 10 mm from the sample.
EXPERIMENT_RECORD polar_geometry(float x_pixel_size) {
  EXPERIMENT_RECORD e;
  e.pixel_sizes_defined = e.wavelength_defined = e.distance_defined = e.beam_centre_defined = true;
  e.x_pixel_size = x_pixel_size;
  e.y_pixel_size = REBIN_TWO_PI / 16.0f;
  e.wavelength = 1.0e-10f;
  e.sample_distance = 0.01f;
  e.detector_offset = 10.0f * x_pixel_size;
  return e;
}

DISTORTION_SPLINE spline_of(float shift, float pixel_size) {
  DISTORTION_SPLINE spline = shift_spline({0.0f, 0.0f, float(kSide), float(kSide)}, shift, shift);
  spline.x_pixel_size = spline.y_pixel_size = pixel_size;
  return spline;
}

// The full-circle scan of image k corrected alone by the spline in a record
// of the program's arrays and re-binned with the spline's X pixel size:
// 16 2-theta bins out to 16 degrees, no geometrical correction.
std::vector<double> corrected_alone(int32_t k, const DISTORTION_SPLINE& spline) {
  const IMAGE_RECORD image = polar_image(k);
  IMAGE_RECORD polar = make_image(kArrays, kArrays, [&](int32_t x, int32_t y) {
    return x <= kSide && y <= kSide ? image.data[image.index(x, y)] : 0.0f;
  });
  polar.size = DIM_RECORD{kSide, kSide};
  polar.roi = REGION_RECORD{1, 1, kSide, kSide};
  IMAGE_RECORD corrected = blank_image(kArrays, kArrays);
  IMAGE_RECORD scan = blank_image(kBins, 1);
  const EXPERIMENT_RECORD geometry = polar_geometry(spline.x_pixel_size);
  EXPERIMENT_RECORD bins;
  std::vector<float> work(kBins, 0.0f);
  float lower = 0.0f;
  int32_t status = STATUS_GOOD;
  int32_t block_rows = 256;
  ConsoleCapture quiet;
  TVO_CORR_SPATIAL(true, spline, block_rows, polar, corrected, status);
  corrected.size = polar.size;
  corrected.roi = polar.roi;
  const float outer = std::tan(16.0f * REBIN_PI / 180.0f) * geometry.sample_distance;
  TVO_CAL2_KR19CAKE(corrected, false, SCAN_2THETA, 20.0f, 0.0f, REBIN_TWO_PI, geometry, 0.0f, REBIN_TWO_PI, 0.0f,
                    outer, 0, false, kBins, 1, scan, bins, lower, work, status);
  EXPECT_EQ(status, STATUS_GOOD);
  return std::vector<double>(scan.data.begin(), scan.data.begin() + kBins);
}

class Kr19SeriesDistortion : public ProgramRun {
 protected:
  // The images of 100 micron pixels in the native format, and the splines;
  // written by the program's writers, which ask for the file name.
  void SetUp() override {
    ProgramRun::SetUp();
    int32_t status = STATUS_GOOD;
    ConsoleCapture quiet;
    for (int32_t k = 1; k <= kImages; ++k) {
      std::istringstream answer((folder_ / ("polar_00" + std::to_string(k) + ".tvo")).string() + "\n");
      stdin_substitute(&answer);
      int32_t written = -1;
      FIO_OUT_TALVO(false, "", polar_image(k), polar_geometry(100.0e-6f), written, status);
      EXPECT_EQ(written, 0);
    }
    for (const auto& [name, spline] : {std::pair{"zero.spline", spline_of(0.0f, 100.0e-6f)},
                                       std::pair{"half.spline", spline_of(0.5f, 110.0e-6f)}}) {
      std::istringstream answer((folder_ / name).string() + "\n");
      stdin_substitute(&answer);
      TVO_OUT_SPATIAL(true, spline, status);
    }
    stdin_substitute(nullptr);
    ASSERT_EQ(status, STATUS_GOOD);
  }

  // The series integrated with the spline file named (none when empty), its
  // scans saved as spread-sheet text with the extension given. The geometry
  // form keeps the pixel sizes it offers: the files' or the spline's.
  static std::string kr19_series(const std::string& spline, const std::string& extension) {
    const std::string corrections =
        spline.empty() ? "SPATIAL DIS.\nNO\nO.K.\n" : "SPATIAL DIS.\nYES\nSD FILE\n" + spline + "\nO.K.\n";
    return "FILE SERIES\nKR19 INTEGRATE\npolar_001.tvo\nYES\nEXIT\npolar_00" + std::to_string(kImages) +
           ".tvo\n1\n" + corrections +
           "DISTANCE\n10\nWAVELENGTH\n1\nX-BEAM CENTRE\n0\nY-BEAM CENTRE\n0\nDETECTOR OFFSET\n10\nO.K.\n"
           "GEOMETRY COR.\nNO\nPOLARISATION\nNO\nCONSERVE INT.\nNO\nMAX. ANGLE\n16\nSCAN BINS\n" +
           std::to_string(kBins) + "\nO.K.\nYES\nSPREAD SHEET\n" + extension + "\nEXIT\n";
  }

  std::vector<double> scan_of(int32_t k, const std::string& extension) {
    return spread_sheet_values(read_file(folder_ / ("polar_00" + std::to_string(k) + "." + extension)));
  }
};

TEST_F(Kr19SeriesDistortion, TheSeriesIntegratesTheCorrectedImagesWithTheSplinesPixelSizes) {
  const Outcome r = run("-gmm -dim64x64 -com", kr19_series("", "none") + kr19_series("zero.spline", "zero") +
                                                   kr19_series("half.spline", "half") + "EXIT TALVO\nYES\n");
  ASSERT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
  // Each member after the first of the two series with the spline.
  EXPECT_EQ(std::count(r.lines.begin(), r.lines.end(), "INFO: Applying spatial distortion correction"),
            2 * (kImages - 1));
  const DISTORTION_SPLINE half = spline_of(0.5f, 110.0e-6f);
  for (int32_t k = 1; k <= kImages; ++k) {
    SCOPED_TRACE("image " + std::to_string(k));
    const std::vector<double> none = scan_of(k, "none");
    const std::vector<double> zero = scan_of(k, "zero");
    const std::vector<double> moved = scan_of(k, "half");
    const std::vector<double> want = corrected_alone(k, half);
    ASSERT_EQ(none.size(), std::size_t{kBins});
    ASSERT_EQ(zero.size(), none.size());
    ASSERT_EQ(moved.size(), none.size());
    int differing = 0;
    for (std::size_t b = 0; b < none.size(); ++b) {
      EXPECT_NEAR(zero[b], none[b], 2.0e-5 * std::abs(none[b]) + 1.0e-6) << "zero spline, bin " << b + 1;
      EXPECT_NEAR(moved[b], want[b], 2.0e-5 * std::abs(want[b]) + 1.0e-6) << "half-pixel spline, bin " << b + 1;
      if (std::abs(moved[b] - none[b]) > 1.0e-3 * std::abs(none[b])) ++differing;
    }
    EXPECT_GT(differing, 0);
  }
}

}  // namespace
}  // namespace talvo::test::kr19_series_distortion_run_test
