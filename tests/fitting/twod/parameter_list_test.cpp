// The fit's parameter list built from a model definition: codes, names,
// start values, scales, result names and the room left in the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fitting/twod/parameter_list.h"
#include "support/capture.h"

using namespace talvo;
using talvo::test::ConsoleCapture;

namespace parameter_list_test {
namespace {

// Compared as a whole line, so a change to the wording of this warning must be made here too.
const char* kFull = "WARNING: Parameter array full, not enough room to store feature parameters";

struct Built {
  TVO_2DFIT_MODEL_BLOCK block;
  TVO_2DFIT_PARAMETER_ARRAYS p;
  TVO_2DFIT_DERIVED_RESULTS r;
  std::vector<std::string> console;
};

// Builds the list from a definition and keeps all that came out of it, the console lines included.
// The status must be good even when a feature is left out, since that is reported only by a
// warning. Tests of the list's limit pass a smaller maximum.
Built build(const TVO_2DMODEL_DEFINITION& d, int32_t max_parameters = 200) {
  Built b;
  // Leftovers of an earlier list must not survive.
  b.p.count = 7;
  b.r.count = 3;
  b.block.num_features = 5;
  int32_t status = STATUS_GOOD;
  ConsoleCapture out;
  TVO_2DPARAMETER_LIST(d, max_parameters, b.block, b.p, b.r, status);
  b.console = out.lines();
  EXPECT_EQ(status, STATUS_GOOD);
  return b;
}

// The default half-widths are chosen to give round sigmas: divided by 1.177 they become 2 and 4.
// The angle and second height are fixed here, and kinds without them ignore the values.
TwodPeak peak(int32_t kind, float x, float y, float height, float w1 = 2.354f, float w2 = 4.708f) {
  TwodPeak p;
  p.kind = kind;
  p.x = x;
  p.y = y;
  p.height = height;
  p.angle = 0.25f;
  p.half_width1 = w1;
  p.half_width2 = w2;
  p.twin_height = 30.0f;
  return p;
}

}  // namespace

// The counts of 7, 3 and 5 set in build must all fall to zero, although no feature is there to
// overwrite them.
TEST(TwodParameterList, EmptyModelGivesAnEmptyList) {
  const Built b = build(TVO_2DMODEL_DEFINITION{});
  EXPECT_EQ(b.p.count, 0);
  EXPECT_EQ(b.r.count, 0);
  EXPECT_EQ(b.block.num_features, 0);
  EXPECT_TRUE(b.console.empty());
}

TEST(TwodParameterList, PolynomialAndGaussianCodesNamesAndScales) {
  TVO_2DMODEL_DEFINITION d;
  d.polynomial = true;
  d.x_order = 1;
  d.y_order = 1;
  d.x_min = 1.0f;
  d.x_max = 9.0f;
  d.y_min = 2.0f;
  d.y_max = 8.0f;
  // Coefficients of 1, x, y and xy: element (j, i) at j + 40 i.
  d.coefficients[0] = 100.0f;
  // Index 40 is the x term and index 1 the y term, but the list runs through x first, so the
  // values come out from elements 0, 40, 1 and 41.
  d.coefficients[40] = -1.0f;
  d.coefficients[1] = 0.01f;
  d.coefficients[41] = 4.0f;
  d.num_peaks = 1;
  d.peaks[0] = peak(PEAK_GAUSSIAN, 12.0f, 13.0f, 36.0f);
  const Built b = build(d);

  ASSERT_EQ(b.p.count, 10);
  // A surface scale is four times the root of the coefficient's size: 40 for 100 and 0.4 for 0.01.
  // The Gaussian's height scale is half the root, 3 for 36, without the floor of 5 that polar
  // heights have.
  const struct {
    int32_t code;
    const char* name;
    float value, scale;
  } expected[] = {
      {12001, "PCH 0X 0Y", 100.0f, 40.0f},    {22001, "PCH 1X 0Y", -1.0f, 4.0f},
      {32001, "PCH 0X 1Y", 0.01f, 0.4f},      {42001, "PCH 1X 1Y", 4.0f, 8.0f},
      {10602, "GAU 1 XCe ", 12.0f, 1.0f},     {20602, "GAU 1 YCe ", 13.0f, 1.0f},
      {30602, "GAU 1 MAX ", 36.0f, 3.0f},     {40602, "GAU 1 1SD ", 2.0f, 1.0f},
      {50602, "GAU 1 2SD ", 4.0f, 1.0f},      {60602, "GAU 1 ANG ", 0.25f, 0.17477f},
  };
  for (int32_t k = 0; k < 10; ++k) {
    const auto i = static_cast<std::size_t>(k);
    EXPECT_EQ(b.p.codes[i], expected[k].code) << k;
    // Names are ten characters long, so the nine-character surface names gain a trailing blank.
    EXPECT_EQ(b.p.names[i], expected[k].name + std::string(10 - std::string(expected[k].name).size(), ' ')) << k;
    EXPECT_FLOAT_EQ(b.p.values[i], expected[k].value) << k;
    EXPECT_FLOAT_EQ(b.p.scales[i], expected[k].scale) << k;
    EXPECT_FALSE(b.p.constrained[i]) << k;
  }
  ASSERT_EQ(b.r.count, 1);
  EXPECT_EQ(b.r.names[0], "GAU 1 INT ");
  EXPECT_EQ(b.block.num_features, 2);
  EXPECT_EQ(b.block.x_order, 1);
  EXPECT_EQ(b.block.y_max, 8.0f);
}

TEST(TwodParameterList, FirstPolarKindCarriesTheSymmetryCentre) {
  TVO_2DMODEL_DEFINITION d;
  d.x_symmetry = 10.0f;
  d.y_symmetry = 20.0f;
  d.num_peaks = 3;
  d.peaks[0] = peak(PEAK_TWIN, 10.0f, 40.0f, 100.0f);
  d.peaks[1] = peak(PEAK_POLAR, 30.0f, 20.0f, -16.0f);
  d.peaks[2] = peak(PEAK_TWIN, 10.0f, 60.0f, 9.0f);
  const Built b = build(d);
  // The first twin has eight parameters because it brings the two centre coordinates. The later
  // polar peak and twin leave them out and take five and six.
  ASSERT_EQ(b.p.count, 8 + 5 + 6);
  const std::vector<std::string> names = {
      "X-CEN SYM ", "Y-CEN SYM ", "TPG 1 XCe ", "TPG 1 YCe ", "TPG 1 MAX ", "TPG 1 RAD ", "TPG 1 ANG ",
      "TPG 1 MX2 ", "PGa 1 XCe ", "PGa 1 YCe ", "PGa 1 MAX ", "PGa 1 RAD ", "PGa 1 ANG ", "TPG 2 XCe ",
      "TPG 2 YCe ", "TPG 2 MAX ", "TPG 2 RAD ", "TPG 2 ANG ", "TPG 2 MX2 "};
  for (std::size_t k = 0; k < names.size(); ++k) EXPECT_EQ(b.p.names[k], names[k]) << k;
  // The type in the code tells whether a feature carries the centre: 10 is a twin with it and 11
  // one without, while 8 is a polar Gaussian without it. Feature numbers run over all kinds, but
  // the numbers in the names count each kind separately.
  EXPECT_EQ(b.p.codes[0], 11001);
  EXPECT_EQ(b.p.codes[7], 81001);
  EXPECT_EQ(b.p.codes[8], 10802);
  EXPECT_EQ(b.p.codes[12], 50802);
  EXPECT_EQ(b.p.codes[13], 11103);
  EXPECT_EQ(b.p.codes[18], 61103);
  // Angular widths are the second half-width's sigma over the distance to the centre.
  EXPECT_FLOAT_EQ(b.p.values[6], 4.0f / 20.0f);
  EXPECT_FLOAT_EQ(b.p.values[12], 4.0f / 20.0f);
  // Height scales: half the square root with a floor of 5, a negative start taken by its size.
  EXPECT_FLOAT_EQ(b.p.scales[4], 5.0f);
  EXPECT_FLOAT_EQ(b.p.scales[10], 5.0f);
  EXPECT_FLOAT_EQ(b.p.scales[7], 5.0f);
  const std::vector<std::string> results = {"TPG 1 In1 ", "TPG 1 In2 ", "PGa 1 INT ", "TPG 2 In1 ", "TPG 2 In2 "};
  ASSERT_EQ(b.r.count, 5);
  for (std::size_t k = 0; k < results.size(); ++k) EXPECT_EQ(b.r.names[k], results[k]);
  EXPECT_EQ(b.block.num_features, 3);
}

TEST(TwodParameterList, FeatureThatDoesNotFitIsSkippedAndLaterOnesStillTried) {
  TVO_2DMODEL_DEFINITION d;
  d.num_peaks = 3;
  d.peaks[0] = peak(PEAK_POLAR, 30.0f, 20.0f, 100.0f);     // 7 parameters
  d.peaks[1] = peak(PEAK_GAUSSIAN, 30.0f, 20.0f, 100.0f);  // 6: skipped
  d.peaks[2] = peak(PEAK_POLAR, 40.0f, 20.0f, 100.0f);     // 5: fills the list
  // With room for 12, the first peak takes 7 and the Gaussian would make 13, so it is skipped. The
  // last peak needs only 5 and fills the list exactly.
  const Built b = build(d, 12);
  EXPECT_EQ(b.console, std::vector<std::string>{kFull});
  EXPECT_EQ(b.p.count, 12);
  EXPECT_EQ(b.block.num_features, 2);
  // The skipped peak uses up no feature number: the third peak becomes feature 2, and its
  // parameters follow straight after the first peak's seven.
  EXPECT_EQ(b.p.codes[7], 10802);
  EXPECT_EQ(b.p.names[7], "PGa 2 XCe ");
  ASSERT_EQ(b.r.count, 2);
  EXPECT_EQ(b.r.names[1], "PGa 2 INT ");
}

TEST(TwodParameterList, RowlineOfTwentyOneOrders) {
  TVO_2DMODEL_DEFINITION d;
  d.x_symmetry = 50.0f;
  d.y_symmetry = 5.0f;
  d.rowline_defined = true;
  TwodRowline& row = d.rowline;
  row.lowest = -10;
  row.highest = 10;
  row.x = 50.0f;
  row.y = 60.0f;
  for (int32_t o = -10; o <= 10; ++o) row.intensity(o) = static_cast<float>(100 + o);
  const Built b = build(d);
  // Twelve parameters describe the row-line and 21 hold the intensities of orders -10 to 10, so
  // order 0 is found at index 12 + 10 = 22.
  ASSERT_EQ(b.p.count, 33);
  EXPECT_EQ(b.block.num_features, 1);
  EXPECT_EQ(b.r.count, 0);
  // Only the two order limits are held, and their scales are zero; everything else is left free to
  // fit.
  for (int32_t k = 0; k < 33; ++k) EXPECT_EQ(b.p.constrained[static_cast<std::size_t>(k)], k < 2) << k;
  EXPECT_EQ(b.p.scales[0], 0.0f);
  EXPECT_EQ(b.p.scales[1], 0.0f);
  EXPECT_EQ(b.p.values[0], -10.0f);
  EXPECT_EQ(b.p.names[0], "ROW 1 LOW ");
  EXPECT_EQ(b.p.names[2], "X-CEN SYM ");
  EXPECT_EQ(b.p.names[11], "ROW 1 SDA ");
  EXPECT_EQ(b.p.names[12], "ROW 1I-10 ");
  EXPECT_EQ(b.p.names[22], "ROW 1I  0 ");
  // The last intensity is parameter 33 of type 50 in feature 1, which shows that parameter numbers
  // above 9 widen the code to six digits.
  EXPECT_EQ(b.p.codes[32], 335001);
  EXPECT_EQ(b.p.values[32], 110.0f);
}

TEST(TwodParameterList, FeaturesBeyondWhatTheCodesNumberAreRefused) {
  // The list has room for 200, so its length is not the reason for refusal. The first two cases
  // need 100 parameters each, 10 x 10 coefficients and 12 + 88 for the row-line. The third has
  // only 19 but reaches order 101.
  const struct {
    const char* name;
    bool polynomial;
    int32_t x_order, y_order, lowest, highest;
  } cases[] = {
      {"surface of 100 coefficients", true, 9, 9, 0, -1},
      {"row-line of 88 orders", false, 0, 0, -44, 43},
      {"row-line order beyond 100", false, 0, 0, 95, 101},
  };
  for (const auto& c : cases) {
    TVO_2DMODEL_DEFINITION d;
    d.polynomial = c.polynomial;
    d.x_order = c.x_order;
    d.y_order = c.y_order;
    d.rowline_defined = !c.polynomial;
    d.rowline.lowest = c.lowest;
    d.rowline.highest = c.highest;
    const Built b = build(d);
    EXPECT_EQ(b.console, std::vector<std::string>{kFull}) << c.name;
    // A refused feature must leave nothing behind, neither parameters nor a count in the block.
    EXPECT_EQ(b.p.count, 0) << c.name;
    EXPECT_EQ(b.block.num_features, 0) << c.name;
  }
}
}  // namespace parameter_list_test
