/*
 * Takes a synthetic image of a distorted grid of spots through the whole calibration and checks
 * each stage against the known distortion. The peak search fills a table, the fit turns the table
 * into a spline, the spline goes through a file, and the copy read back drives both the direct
 * correction and the look-up table. Each stage uses the result of the one before, so the order is
 * fixed and a failed ASSERT ends the test. Smaller tests before it check the search templates and
 * the centre finding alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dialogue/experiment_record.h"
#include "distortion/distortion_state.h"
#include "distortion/grid_fit.h"
#include "distortion/grid_search.h"
#include "distortion/lut_build.h"
#include "distortion/lut_correction.h"
#include "distortion/spatial_correction.h"
#include "distortion/spline_file.h"
#include "maths/fitting/spline_surface.h"
#include "support/scratch_folder.h"
#include "support/scripted_input.h"
#include "grid_fixtures.h"

namespace talvo::test::grid_calibration_test {
namespace {

class GridCalibration : public ScriptedInput {
 protected:
  void SetUp() override {
    ScriptedInput::SetUp();
    table.allocate(40, 40, status);
    spline.allocate(200, 200);
  }

  // "FIND PEAKS" on the image with the given typed answers.
  std::string find_peaks(IMAGE_RECORD& image, const std::string& answers) {
    // The input must be queued before the search starts, since the clicks and the answers are both
    // read from it. The search writes its results into the fixture's experiment, result, table and
    // status.
    set_input(answers);
    ConsoleCapture console;
    float spacing = 5000.0f;
    TVO_CALIBRATE2DGRID(image, 600, spacing, experiment, result, table, status);
    return console.text();
  }

  // Evaluates one fitted surface at a point in pixel coordinates. A local status keeps a failed
  // evaluation from changing the fixture's own, and the EXPECT reports it at once.
  float surface(const SPLINE_SURFACE_VALUES& s, float x, float y) {
    float value = 0.0f;
    int32_t st = STATUS_GOOD;
    MA_CAL_NBCUBSPLINE(spline.max_x_knots, s.nx, s.x_knots.data(), spline.max_y_knots, s.ny, s.y_knots.data(),
                       static_cast<int32_t>(s.coefficients.size()), s.coefficients.data(), x, y, value, st);
    EXPECT_EQ(st, STATUS_GOOD);
    return value;
  }

  GRID_PEAK_TABLE table;
  DISTORTION_SPLINE spline;
  EXPERIMENT_RECORD experiment;
  // Starts at a value other than 0, so that a 0 after the search must have been written by it.
  int32_t result = 7;
};

TEST(GridTemplates, SidesAreOddAndAtLeastThree) {
  struct row {
    float sigma;
    int32_t m;
    int32_t side;
  };
  // The expected sides agree with 2 * int(3 * sigma * m) + 1, but at least 3. For 2.63 and 9 the
  // product is 71.01, which gives 143; for 0.1 and 1 it is 0.3, which gives 1 and is raised to 3.
  // An odd side leaves one pixel in the middle.
  for (const row& r : {row{2.63f, 1, 15}, row{2.63f, 9, 143}, row{1.3f, 1, 7}, row{1.3f, 9, 71}, row{0.1f, 1, 3}})
    EXPECT_EQ(grid_template_side(r.sigma, r.m), r.side) << r.sigma << " " << r.m;
}

TEST(GridTemplates, TemplateSumsToZeroAndPeaksInTheMiddle) {
  int32_t status = STATUS_GOOD;
  std::vector<float> t;
  TVO_CALTEMPLATE(15, 2.63f, 1, t, status);
  ASSERT_EQ(status, STATUS_GOOD);
  double sum = 0.0;
  for (float v : t) sum += v;
  // With a zero sum, a uniform background adds nothing to the correlation, whatever its level.
  EXPECT_NEAR(sum, 0.0, 1.0e-5);
  // The template is stored as one run of 15 x 15 values, so the middle, row 7 and column 7 counted
  // from 0, is element 112.
  EXPECT_EQ(std::max_element(t.begin(), t.end()) - t.begin(), 7 * 15 + 7);
}

// A spot at a pixel centre (20.5, 17.5) is found exactly, by the full search from a
// prediction some pixels away.
TEST(GridCentre, SpotAtAPixelCentreIsFoundExactly) {
  int32_t status = STATUS_GOOD;
  IMAGE_RECORD image = make_image(40, 40, [](int32_t x, int32_t y) {
    // Pixel (21, 18) has its centre at 21 - 0.5 = 20.5 and 18 - 0.5 = 17.5, the position expected
    // below.
    const float ex = (static_cast<float>(x) - 21.0f) / 2.0f, ey = (static_cast<float>(y) - 18.0f) / 2.0f;
    return 10.0f + 500.0f * std::exp(-0.5f * (ex * ex + ey * ey));
  });
  grid_templates t;
  grid_build_templates(2.0f, 5, t, status);
  // The prediction is 3.3 pixels off in X and 2.4 in Y. Both variables are passed in as the
  // prediction and come back as the centre found.
  float x = 17.2f, y = 19.9f, correlation = 0.0f;
  bool found = false;
  TVO_FINDCENTRE(image, t, 5, x, y, found, correlation, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(found);
  EXPECT_FLOAT_EQ(x, 20.5f);
  EXPECT_FLOAT_EQ(y, 17.5f);
  EXPECT_GT(correlation, 0.0f);
}

// The whole road on a distorted grid: every spot is found and numbered
// from the lower left, the distortions are those of the known distortion,
// the fitted spline reproduces it over the grid, the spline file reads back
// the same, and the correction puts the spots back on the regular grid.
TEST_F(GridCalibration, DistortedGridIsMeasuredFittedAndCorrected) {
  const grid_layout g;
  IMAGE_RECORD image = grid_image(g);
  // Kept from before the search, because entering the clicks changes the region for a time.
  const REGION_RECORD roi = image.roi;
  const std::string text = find_peaks(image, centre_clicks() + kSearchAnswers);
  ASSERT_EQ(status, STATUS_GOOD) << text;
  ASSERT_EQ(result, 0) << text;
  EXPECT_EQ(table.peaks_found, 121);
  EXPECT_EQ(table.columns, 11);
  EXPECT_EQ(table.rows, 11);
  EXPECT_NE(text.find("INFO: Starting peaks found O.K."), std::string::npos);
  EXPECT_NE(text.find("INFO: Number of grid peaks (X/Y) =     11    11 (     121)"), std::string::npos);
  EXPECT_EQ(image.roi.x_start, roi.x_start);  // the clicks' display region is undone
  EXPECT_FLOAT_EQ(experiment.x_pixel_size, 125.0e-6f);

  // Ordered layout: hole (c, r) is lattice spot (c - 1, r - 1), measured
  // where the distortion put it.
  float worst_position = 0.0f, worst_distortion = 0.0f;
  for (int32_t r = 1; r <= 11; ++r)
    for (int32_t c = 1; c <= 11; ++c) {
      // An ASSERT, so that the position of a hole that was not found never enters the comparisons
      // below.
      ASSERT_TRUE(table.found(c, r)) << c << " " << r;
      float dx = 0.0f, dy = 0.0f;
      known_distortion(g.ideal(c - 1), g.ideal(r - 1), dx, dy);
      const std::size_t e = table.at(c, r);
      worst_position = std::max({worst_position, std::fabs(table.x[e] - (g.ideal(c - 1) + dx)),
                                 std::fabs(table.y[e] - (g.ideal(r - 1) + dy))});
      // The table stores ideal minus measured, the opposite sign to the known displacement, hence
      // the plus. A spot moved from 100 to 100.8 has dx = 0.8 and a stored distortion of -0.8, and
      // the two add up to 0.
      worst_distortion = std::max({worst_distortion, std::fabs(table.x_distortion[e] + dx),
                                   std::fabs(table.y_distortion[e] + dy)});
    }
  EXPECT_LT(worst_position, 0.06f);
  EXPECT_LT(worst_distortion, 0.06f);

  // The fit over the image.
  spline.valid = RECTANGLE_RECORD{0.0f, 0.0f, 200.0f, 200.0f};
  // False beforehand, so that only the fit can make the check below pass.
  bool defined = false;
  set_input("");
  {
    ConsoleCapture console;
    TVO_TALVOGRID(table, 0.03f, spline, defined, status);
    const std::string fit_text = console.text();
    ASSERT_EQ(status, STATUS_GOOD);
    ASSERT_TRUE(defined) << fit_text;
    EXPECT_NE(fit_text.find("INFO: Worst case fit discrepancies  in pixels (spline value - measured)"),
              std::string::npos);
  }
  float worst_fit = 0.0f;
  for (float y = 20.0f; y <= 180.0f; y += 4.0f)
    for (float x = 20.0f; x <= 180.0f; x += 4.0f) {
      // The spline is a function of the distorted position and gives what must be added to reach
      // the ideal one. The inverse of the known distortion is therefore taken at (x, y), and the
      // expected value is ix - x, not the displacement at an ideal point.
      float ix = 0.0f, iy = 0.0f;
      ideal_of(x, y, ix, iy);
      worst_fit = std::max({worst_fit, std::fabs(surface(spline.x_distortion, x, y) - (ix - x)),
                            std::fabs(surface(spline.y_distortion, x, y) - (iy - y))});
    }
  EXPECT_LT(worst_fit, 0.05f);

  // Written and read back.
  spline.grid_spacing = 2000.0f;
  // The pixel sizes found by the search are copied into the spline before it is written, so that
  // the file carries them along with the surfaces.
  spline.x_pixel_size = experiment.x_pixel_size;
  spline.y_pixel_size = experiment.y_pixel_size;
  ScratchFolder folder("grid_calibration");
  const std::string file = folder.path("grid.spline");
  set_input(file + "\n");
  {
    ConsoleCapture console;
    TVO_OUT_SPATIAL(true, spline, status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  DISTORTION_SPLINE back;
  std::string name = file;
  // Not 0 at the start, so that the check for 0 shows that the reader set it.
  int32_t code = -1;
  TVO_IN_SPATIAL(true, 200, 200, name, code, back, status);
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(back.x_distortion.nx, spline.x_distortion.nx);
  EXPECT_EQ(back.y_distortion.ny, spline.y_distortion.ny);
  EXPECT_NEAR(surface(back.x_distortion, 61.0f, 133.0f), surface(spline.x_distortion, 61.0f, 133.0f), 1.0e-5f);

  // The correction returns every spot to its ideal place.
  IMAGE_RECORD corrected = blank_image(200, 200);
  int32_t rows = 40;
  {
    ConsoleCapture console;
    TVO_CORR_SPATIAL(true, back, rows, image, corrected, status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  float worst_spot = 0.0f;
  for (int32_t j = 0; j < g.holes; ++j)
    for (int32_t i = 0; i < g.holes; ++i) {
      // The window is 10 pixels wide and even about cx: for cx = 100 it takes pixels 96 to 105,
      // whose centres run from 95.5 to 104.5.
      const int32_t cx = static_cast<int32_t>(g.ideal(i)), cy = static_cast<int32_t>(g.ideal(j));
      double sum = 0.0, sx = 0.0, sy = 0.0;
      for (int32_t y = cy - 4; y <= cy + 5; ++y)
        for (int32_t x = cx - 4; x <= cx + 5; ++x) {
          // Without this subtraction the uniform background would pull the centroid towards the
          // middle of the window and hide a misplaced spot.
          const double v = corrected.data[corrected.index(x, y)] - g.background;
          sum += v;
          sx += v * (x - 0.5);
          sy += v * (y - 0.5);
        }
      worst_spot = std::max({worst_spot, static_cast<float>(std::fabs(sx / sum - g.ideal(i))),
                             static_cast<float>(std::fabs(sy / sum - g.ideal(j)))});
    }
  EXPECT_LT(worst_spot, 0.1f);

  // The look-up table built from the spline corrects alike, within the
  // quantisation of its shares into 255ths.
  DISTORTION_LUT lut;
  lut.allocate(200, 200, status);
  // The size in use is set apart from the allocated size, and before the table is built.
  lut.defined = DIM_RECORD{200, 200};
  TVO_SDLUT(back, 200, 200, image.XAXIS, image.YAXIS, lut, status);
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_TRUE(lut.defined_flag);
  IMAGE_RECORD fast = blank_image(200, 200);
  {
    ConsoleCapture console;
    TVO_CORR_FAST(true, lut, image, fast, status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  float worst_difference = 0.0f;
  for (int32_t y = 10; y <= 190; ++y)
    for (int32_t x = 10; x <= 190; ++x)
      worst_difference = std::max(worst_difference, std::fabs(fast.data[fast.index(x, y)] -
                                                              corrected.data[corrected.index(x, y)]));
  // One 255th of a value of 1050 is about 4.1, so the limit of 2.5 such steps comes to about 10.3.
  EXPECT_LT(worst_difference, 1050.0f * 2.5f / 255.0f);
}

}  // namespace
}  // namespace talvo::test::grid_calibration_test
