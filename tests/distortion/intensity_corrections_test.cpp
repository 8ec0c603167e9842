#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "dialogue/experiment_record.h"
#include "distortion/flat_field.h"
#include "distortion/linearisation.h"
#include "distortion/polynomial_fits.h"
#include "support/scratch_folder.h"
#include "support/scripted_input.h"
#include "distortion_fixtures.h"

namespace talvo::test::intensity_corrections_test {
namespace {

// The defaults of the free-format table questions after the file name.
const std::string kTableDefaults = "\n\n\n\n\n\n";

class IntensityCorrections : public ScriptedInput {
 protected:
  IntensityCorrections() : folder_("intensity_corrections") {}
  std::string table(const std::string& name, const std::string& lines) {
    std::ofstream(folder_.path(name)) << lines;
    return folder_.path(name) + "\n" + kTableDefaults;
  }
  ScratchFolder folder_;
};

TEST_F(IntensityCorrections, PolynomialArgumentStatuses) {
  const float x[3] = {1.0f, 2.0f, 3.0f}, y[3] = {1.0f, 1.0f, 1.0f};
  struct row {
    int32_t max_points, n, max_order, expected;
  };
  for (const row& r : {row{0, 2, 5, 1}, row{3, 2, 0, 1}, row{2, 3, 5, 5}, row{3, 1, 5, 17}}) {
    int32_t status = STATUS_GOOD, order = 0;
    float lo = 0.0f, hi = 0.0f;
    std::vector<float> c;
    TVO_POLYNOMIAL(0, r.max_points, r.n, x, y, r.max_order, lo, hi, order, c, status);
    EXPECT_EQ(status, r.expected) << r.max_points << " " << r.n << " " << r.max_order;
  }
}

// Two points allow order 0 only; the residuals are listed and the order
// with the smallest (the lowest of equal ones) offered.
TEST_F(IntensityCorrections, OrdersListedAndTheBestOffered) {
  std::vector<float> x = {0.0f, 1.0f}, y = {3.0f, 3.0f}, c;
  float lo = 0.0f, hi = 0.0f;
  int32_t order = 9;
  set_input("\nYES\n");
  ConsoleCapture console;
  TVO_POLYNOMIAL(0, 10, 2, x.data(), y.data(), 50, lo, hi, order, c, status);
  const std::string text = console.text();
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NE(text.find("Order =   0 residual =  0.00000E+00"), std::string::npos) << text;
  EXPECT_EQ(text.find("Order =   1"), std::string::npos);
  EXPECT_NE(text.find("(Range: 0 to 0) [0]"), std::string::npos);
  EXPECT_EQ(order, 0);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_FLOAT_EQ(c[0], 6.0f);  // half the first coefficient is the value
}

// A fit refused is followed by the question of another order; the order
// accepted gives the coefficients.
TEST_F(IntensityCorrections, RefusedFitAsksAnotherOrder) {
  std::vector<float> x = {0.0f, 1.0f, 2.0f, 3.0f, 4.0f}, y, c;
  for (float v : x) y.push_back(1.0f + v * v);
  float lo = 0.0f, hi = 0.0f;
  int32_t order = 0;
  set_input("0\nNO\n2\nYES\n");
  ConsoleCapture console;
  TVO_POLYNOMIAL(0, 10, 5, x.data(), y.data(), 50, lo, hi, order, c, status);
  const std::string text = console.text();
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NE(text.find("(Range: 0 to 3) [2]"), std::string::npos) << text;  // exact from order 2
  EXPECT_NE(text.find("Order =   3 residual = "), std::string::npos);
  EXPECT_EQ(order, 2);
  EXPECT_EQ(c.size(), 3u);
  EXPECT_FLOAT_EQ(lo, 0.0f);
  EXPECT_FLOAT_EQ(hi, 4.0f);
}

// A table whose linear values are twice the raw ones doubles the data in
// its range and shifts them by the end correction outside it.
TEST_F(IntensityCorrections, LinearisationByARatioOfTwo) {
  IMAGE_RECORD image = make_image(6, 1, [](int32_t x, int32_t) {
    const float v[6] = {50.0f, 5.0f, 5000.0f, 10.0f, 0.0f, 1000.0f};
    return v[x - 1];
  });
  set_input(table("ratio.txt", "100 200\n10 20\n1000 2000\n") + "\nYES\n");
  {
    ConsoleCapture console;
    TVO_CLINEARISE(image, status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  const float expected[6] = {100.0f, 15.0f, 6000.0f, 20.0f, 10.0f, 2000.0f};
  for (int32_t x = 1; x <= 6; ++x) EXPECT_NEAR(image.data[image.index(x, 1)], expected[x - 1], 1.0e-2f) << x;
}

TEST_F(IntensityCorrections, ZeroOrNegativeRawIntensityIsRefused) {
  struct row {
    const char* lines;
    int32_t expected;
  };
  for (const row& r : {row{"0 1\n10 20\n", MA_BASE + 1003}, row{"-5 1\n10 20\n", MA_BASE + 1004}}) {
    IMAGE_RECORD image = make_image(2, 2, [](int32_t, int32_t) { return 7.0f; });
    status = STATUS_GOOD;
    set_input(table("bad.txt", r.lines));
    {
      ConsoleCapture console;
      TVO_CLINEARISE(image, status);
    }
    EXPECT_EQ(status, r.expected) << r.lines;
    EXPECT_EQ(image.data[0], 7.0f);
  }
}

// A constant source and no absorption: each pixel is multiplied by 1/cos^3
// of the angle at its nearest whole radius, held to 1 at the centre.
TEST_F(IntensityCorrections, FlatFieldOfAConstantSource) {
  IMAGE_RECORD image = make_image(21, 21, [](int32_t, int32_t) { return 1.0f; });
  EXPERIMENT_RECORD experiment;
  experiment.x_pixel_size = 1.0e-4f;
  experiment.y_pixel_size = 1.0e-4f;
  set_input(table("source.txt", "1 100\n10 100\n20 100\n30 100\n") + "\nYES\n\n\n10\n100\n100\n0\n");
  std::string text;
  {
    ConsoleCapture console;
    TVO_FLATFIELD(image, experiment, status);
    text = console.text();
  }
  ASSERT_EQ(status, STATUS_GOOD) << text;
  EXPECT_NE(text.find("NOTE: Corrected flat-field is in the current data array (don't EXCHANGE)"), std::string::npos);
  EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;  // the fit is shown only in a window
  auto cubed = [](float radius) { return std::pow(1.0 + (radius * 1.0e-4) * (radius * 1.0e-4) / 1.0e-4, 1.5); };
  EXPECT_NEAR(image.data[image.index(21, 11)], cubed(10.0f), 1.0e-5);  // 9.5 pixels rounds to 10
  EXPECT_NEAR(image.data[image.index(11, 11)], cubed(1.0f), 1.0e-5);   // held to radius 1
  EXPECT_NEAR(image.data[image.index(1, 1)], cubed(15.0f), 1.0e-5);    // 14.85 pixels
}

TEST_F(IntensityCorrections, NonPositiveEmissionLeavesTheDataAlone) {
  std::vector<float> profile;
  ConsoleCapture console;
  EXPECT_FALSE(TVO_CALPROFILE(0.0f, 30.0f, 0, {0.0f}, 0.1f, 1.0e-4f, 0.0f, 10, profile, status));
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_NE(console.text().find("WARNING: The fitted source emission is not positive"), std::string::npos);
  EXPECT_EQ(flat_field_max_radius(REGION_RECORD{1, 1, 21, 21}, 11.0f, 11.0f), 15);
}

}  // namespace
}  // namespace talvo::test::intensity_corrections_test
