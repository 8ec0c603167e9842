/*
 * Checks the statistics and the frequency histogram of an image's region against small records
 * whose results can be worked out by hand. Each test fills a record, hands the typed answers and a
 * call to run, and compares the text that comes back, the status and what was stored. The
 * statistics leave their results in "##" variables, which are read back by name and outlive the
 * call, so a test reads them right after its own run. The histogram takes its limits and bin count
 * from the answers and writes into a second record, pre-filled with marker values so that
 * untouched elements and fields can be told from written ones.
 */
#include "imageops/region_summary.h"

#include <cmath>
#include <limits>
#include <vector>

#include "dialogue/status.h"
#include "image_record_fixture.h"
#include "macro/variables.h"

namespace talvo::test::region_summary_test {
namespace {

// Adds nothing to ImageOps; it gives these tests a suite name of their own, while run and status
// come from the base.
class RegionSummary : public ImageOps {};

// Returns the value of a named variable after checking that it exists (code 0) and is of type 'r'.
// The checks are EXPECT because ASSERT needs a function returning void; after a failed check the
// function still returns r, which starts at -999 so that a value never filled in stands out in the
// caller's comparison.
float real_variable(const std::string& name) {
  int code = 0;
  char type = ' ';
  int32_t i = 0;
  bool l = false;
  float r = -999.0f;
  int length = 0;
  std::string text;
  int32_t s = STATUS_GOOD;
  IO_INQ_VARIABLE(name, code, type, i, l, r, length, text, s);
  EXPECT_EQ(code, 0) << name;
  EXPECT_EQ(type, 'r') << name;
  return r;
}

TEST_F(RegionSummary, StatisticsOfTwoByTwo) {
  // Elements are stored with x running fastest, so the nine values below read as three rows of
  // three and the region takes the last two of rows 2 and 3.
  IMAGE_RECORD image = make_image(3, 3);
  // The region (2, 2)-(3, 3) holds 1, 2, 3, 4; the rest is far away.
  image.data = {100, 100, 100, 100, 1, 2, 100, 3, 4};
  image.roi = REGION_RECORD{2, 2, 3, 3};
  const std::string text = run("", [&](int32_t& s) { TVO_STATISTICS(image, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  // The whole text is compared, so wording, spacing and order of lines are all fixed here. Pixel 2
  // has its centre at 1.5 and pixel 3 at 2.5, which gives the coordinate limits.
  const std::string expected =
      "INFO: Statistics of the Region of Interest (ROI):\n"
      "INFO:  Data Coordinate limits: Min (    1.5     ,    1.5    )\n"
      "INFO:  Data Coordinate limits: Max (    2.5     ,    2.5    )\n"
      "INFO:  Pixel number limits: Min (     2 ,     2) Max (    3 ,     3)\n"
      "INFO:  Total number of data values =      2 *      2 =          4\n"
      "INFO:  Minimum data value =   1.0000\n"
      "INFO:  Maximum data value =   4.0000\n"
      "INFO:  Average (mean) data value =   2.5000\n"
      "INFO:  Sum of data values =   10.000\n"
      "INFO:  Root mean square (RMS) value =   2.7386\n"
      "INFO:  Standard deviation value =   1.2910\n"
      "INFO:  Skewness parameter =   0.0000\n";
  EXPECT_EQ(text, expected);
  EXPECT_FLOAT_EQ(real_variable("##MINIMUM"), 1.0f);
  EXPECT_FLOAT_EQ(real_variable("##MAXIMUM"), 4.0f);
  EXPECT_FLOAT_EQ(real_variable("##MEAN"), 2.5f);
  EXPECT_FLOAT_EQ(real_variable("##TOTAL"), 10.0f);
  // The squares add up to 30, and 30 / 4 = 7.5 under the root.
  EXPECT_FLOAT_EQ(real_variable("##RMS"), std::sqrt(7.5f));
  // The squared deviations from 2.5 add up to 5 and are divided by n - 1 = 3, not by 4.
  EXPECT_FLOAT_EQ(real_variable("##SIGMA"), std::sqrt(5.0f / 3.0f));
  EXPECT_FLOAT_EQ(real_variable("##SKEWNESS"), 0.0f);
}

// Equal values have no spread, so the skewness cannot be formed by dividing by the deviation; zero
// is expected for both. The coordinates show the switch of format: 0.5 is printed as a plain
// decimal, -0.000123 and 250000 with an exponent.
TEST_F(RegionSummary, StatisticsOfConstantsAndCoordinatesInExponentForm) {
  IMAGE_RECORD image = make_image(2, 1);
  image.data = {7.0f, 7.0f};
  image.XAXIS = {-0.000123f, 250000.0f};
  image.YAXIS = {0.5f};
  const std::string text = run("", [&](int32_t& s) { TVO_STATISTICS(image, s); });
  EXPECT_TRUE(has_line(text, "INFO:  Data Coordinate limits: Min (  -1.23E-04 ,   0.50    )")) << text;
  EXPECT_TRUE(has_line(text, "INFO:  Data Coordinate limits: Max (   2.50E+05 ,   0.50    )")) << text;
  EXPECT_FLOAT_EQ(real_variable("##SIGMA"), 0.0f);
  EXPECT_FLOAT_EQ(real_variable("##SKEWNESS"), 0.0f);
}

TEST_F(RegionSummary, StatisticsComeFromTheFiniteUnmaskedValues) {
  // NaN, infinities and masked values are left out and counted on lines of
  // their own; a huge finite value counts like any other.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    image_array<float> values;
    // Counted from 1 through the 2 x 2 image, row by row.
    int masked_element;  // 0: no mask
    const char* masked_line;
    const char* non_finite_line;
    // Worked from the values that remain: 1, 3 and 5 give mean 3, total 9 and sigma sqrt(8 / 2) =
    // 2. When nothing remains, all five are 0. In the last case the squares are near 1.2E77, far
    // beyond a float, yet sigma itself, about 2.8E38, still fits.
    float minimum, maximum, mean, total, sigma;
  } cases[] = {
      {{1.0f, nan, 3.0f, 5.0f}, 0, nullptr, "INFO:  Non-finite data values left out =          1", 1, 5, 3, 9, 2},
      {{1.0f, inf, 3.0f, 5.0f}, 0, nullptr, "INFO:  Non-finite data values left out =          1", 1, 5, 3, 9, 2},
      {{-inf, inf, 3.0f, 5.0f}, 0, nullptr, "INFO:  Non-finite data values left out =          2", 3, 5, 4, 8,
       std::sqrt(2.0f)},
      {{1.0f, nan, 3.0f, 5.0f}, 4, "INFO:  Masked data values left out =          1",
       "INFO:  Non-finite data values left out =          1", 1, 3, 2, 4, std::sqrt(2.0f)},
      {{nan, nan, nan, 2.0f}, 4, "INFO:  Masked data values left out =          1",
       "INFO:  Non-finite data values left out =          3", 0, 0, 0, 0, 0},
      {{-3.4e38f, 3.4e38f, 1.0f, 3.0f}, 0, nullptr, nullptr, -3.4e38f, 3.4e38f, 1, 4, 3.4e38f * std::sqrt(2.0f / 3.0f)},
  };
  for (const Case& c : cases) {
    IMAGE_RECORD image = make_image(2, 2);
    image.data = c.values;
    // Turns the element number into a pixel: element 4 becomes x = 3 % 2 + 1 = 2, y = 3 / 2 + 1 =
    // 2.
    if (c.masked_element > 0) mask(image, (c.masked_element - 1) % 2 + 1, (c.masked_element - 1) / 2 + 1);
    const std::string text = run("", [&](int32_t& s) { TVO_STATISTICS(image, s); });
    EXPECT_EQ(status, STATUS_GOOD);
    // Compares presence in both directions, so a line reporting nothing left out would fail as
    // well as a missing one.
    EXPECT_EQ(text.find("Masked data") != std::string::npos, c.masked_line != nullptr) << text;
    EXPECT_EQ(text.find("Non-finite") != std::string::npos, c.non_finite_line != nullptr) << text;
    if (c.masked_line) {
      EXPECT_TRUE(has_line(text, c.masked_line)) << text;
    }
    if (c.non_finite_line) {
      EXPECT_TRUE(has_line(text, c.non_finite_line)) << text;
    }
    // The counts follow the number of values.
    EXPECT_NE(text.find("=          4\nINFO:  " + std::string(c.masked_line ? "Masked" : c.non_finite_line ? "Non" : "Min")),
              std::string::npos)
        << text;
    EXPECT_FLOAT_EQ(real_variable("##MINIMUM"), c.minimum) << text;
    EXPECT_FLOAT_EQ(real_variable("##MAXIMUM"), c.maximum) << text;
    EXPECT_FLOAT_EQ(real_variable("##MEAN"), c.mean) << text;
    EXPECT_FLOAT_EQ(real_variable("##TOTAL"), c.total) << text;
    EXPECT_FLOAT_EQ(real_variable("##SIGMA"), c.sigma) << text;
    // These two have no expected value in the table; they must still be finite with the huge
    // values and with no values at all.
    for (const char* name : {"##RMS", "##SKEWNESS"}) EXPECT_TRUE(std::isfinite(real_variable(name))) << name << text;
  }
}

// Values all beyond 1.7E38, of either sign, up to the largest value: their
// extremes are found, with every value used and with a value that is not a
// number left out.
TEST_F(RegionSummary, StatisticsFindExtremesBeyond1Point7E38) {
  constexpr float greatest = std::numeric_limits<float>::max();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    image_array<float> values;
    float minimum, maximum;
    const char* minimum_line;
  } cases[] = {
      {{3.0e38f, 3.0e38f, 3.0e38f, 3.0e38f}, 3.0e38f, 3.0e38f, "INFO:  Minimum data value =  0.30000E+39"},
      {{2.0e38f, greatest, 3.0e38f, nan}, 2.0e38f, greatest, "INFO:  Minimum data value =  0.20000E+39"},
      {{-3.0e38f, -3.0e38f, -3.0e38f, -3.0e38f}, -3.0e38f, -3.0e38f, "INFO:  Minimum data value = -0.30000E+39"},
      {{-2.0e38f, -greatest, nan, -3.0e38f}, -greatest, -2.0e38f, "INFO:  Minimum data value = -0.34028E+39"},
  };
  for (const auto& c : cases) {
    IMAGE_RECORD image = make_image(2, 2);
    image.data = c.values;
    const std::string text = run("", [&](int32_t& s) { TVO_STATISTICS(image, s); });
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_TRUE(has_line(text, c.minimum_line)) << text;
    // Compared exactly: an extreme is one of the input values and must come through unrounded.
    EXPECT_EQ(real_variable("##MINIMUM"), c.minimum) << text;
    EXPECT_EQ(real_variable("##MAXIMUM"), c.maximum) << text;
  }
}

// The region's rows are narrower than the image's, so it is not one contiguous run of mask bytes.
// A length of 19 also leaves a remainder for a search that takes 4, 8 or 16 bytes at a time, which
// is why every one of the 57 places is tried.
TEST_F(RegionSummary, StatisticsFindAMaskedElementWhereverItLiesInTheRegion) {
  // Rows of the region 19 elements long from the second element: a masked
  // element at each place of the region is left out; one outside it, or a
  // mask byte without its lowest bit, leaves nothing out.
  struct Place {
    int32_t x, y;
    uint8_t byte;
    bool left_out;
  };
  std::vector<Place> places;
  for (int32_t y = 2; y <= 4; ++y)
    for (int32_t x = 2; x <= 20; ++x) places.push_back({x, y, 1, true});
  // The first four lie just outside the region, one on each side. The last two are inside it: 0xFE
  // has its lowest bit clear and masks nothing, 0xFF has it set and masks.
  for (const Place p : {Place{1, 3, 1, false}, Place{21, 3, 1, false}, Place{10, 1, 1, false},
                        Place{10, 5, 1, false}, Place{9, 3, 0xFE, false}, Place{20, 4, 0xFF, true}})
    places.push_back(p);
  for (const Place& p : places) {
    IMAGE_RECORD image = make_image(21, 5);
    for (std::size_t i = 0; i < image.data.size(); ++i) image.data[i] = static_cast<float>(i % 7);
    image.roi = REGION_RECORD{2, 2, 20, 4};
    // One mask byte is set per record, so the count on the line can only be 1 or the line is
    // absent.
    image.mask[image.index(p.x, p.y)] = p.byte;
    image.mask_defined = true;
    const std::string text = run("", [&](int32_t& s) { TVO_STATISTICS(image, s); });
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(has_line(text, "INFO:  Masked data values left out =          1"), p.left_out)
        << p.x << " " << p.y << "\n" << text;
  }
}

TEST_F(RegionSummary, StatisticsVariableOfOtherTypeIsKept) {
  int code = 0;
  int32_t s = STATUS_GOOD;
  // Creates ##MEAN as an integer before the statistics want to store a real there.
  IO_SET_VARIABLE("##MEAN", 'i', 3, false, 0.0f, 0, "", code, s);
  IMAGE_RECORD image = make_image(2, 1);
  image.data = {1.0f, 3.0f};
  const std::string text = run("", [&](int32_t& st) { TVO_STATISTICS(image, st); });
  EXPECT_NE(text.find("WARNING: Attempt to change data type or variable"), std::string::npos) << text;
  // The clash over one variable does not stop the others from being set: 1 + 3 = 4.
  EXPECT_FLOAT_EQ(real_variable("##TOTAL"), 4.0f);
}

TEST_F(RegionSummary, StatisticsBadRegion) {
  IMAGE_RECORD image = make_image(2, 2);
  // The fields run x_start, y_start, x_end, y_end, so this region starts in row 2 and ends in row
  // 1. It is refused before a single INFO line is printed.
  image.roi = REGION_RECORD{1, 2, 2, 1};
  const std::string text = run("", [&](int32_t& s) { TVO_STATISTICS(image, s); });
  EXPECT_EQ(status, TVO_BASE + 6);
  EXPECT_EQ(text.find("INFO"), std::string::npos);
}

// 0.0 to 10.0 in steps of 1.0 in an 11 x 1 record with a memory of 12 columns.
struct Histogram {
  IMAGE_RECORD current = make_image(11, 1);
  IMAGE_RECORD memory = make_image(12, 2, true);
  Histogram() {
    for (int i = 0; i < 11; ++i) current.data[static_cast<std::size_t>(i)] = static_cast<float>(i);
    // The trailing blanks are deliberate: the histogram's title must come out as "ramp: ..."
    // without them.
    current.title = "ramp   ";
    std::fill(memory.data.begin(), memory.data.end(), -5.0f);
    memory.variances.assign(memory.variances.size(), 3.0f);
    memory.overload_value = 77.0f;
    memory.image_type = 2;
    memory.mask_defined = true;
    memory.title = "memory";
  }
};

TEST_F(RegionSummary, HistogramWithDefaults) {
  Histogram h;
  // The three empty answers accept the default minimum, maximum and number of bins: 0, 10 and 10,
  // hence bins of width 1.
  const std::string text = run("\n\n\n", [&](int32_t& s) { TVO_HISTOGRAM(false, h.current, h.memory, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(has_line(text, "INFO: Region of interest minimum value =   0.000000")) << text;
  EXPECT_TRUE(has_line(text, "      Region of interest maximum value =   10.00000")) << text;
  // Each of 0 to 9 once; 10.0 lies at L + n w and is not counted.
  for (int b = 1; b <= 10; ++b) {
    EXPECT_EQ(at(h.memory, b, 1), 1.0f) << b;
    EXPECT_FLOAT_EQ(h.memory.XAXIS[static_cast<std::size_t>(b - 1)], b - 0.5f);
  }
  EXPECT_EQ(at(h.memory, 11, 1), -5.0f);  // beyond the bins: untouched
  EXPECT_EQ(at(h.memory, 1, 2), -5.0f);
  EXPECT_EQ(h.memory.YAXIS[0], 1.0f);
  EXPECT_EQ(h.memory.size.x, 10);
  EXPECT_EQ(h.memory.size.y, 1);
  EXPECT_EQ(h.memory.roi.x_start, 1);
  EXPECT_EQ(h.memory.roi.x_end, 10);
  EXPECT_EQ(h.memory.roi.y_end, 1);
  EXPECT_EQ(h.memory.title, "ramp: Frequency Histogram");
  EXPECT_EQ(h.memory.x_axis_label, "Pixel Values");
  EXPECT_EQ(h.memory.y_axis_label, " ");
  EXPECT_EQ(h.memory.z_axis_label, "Frequency");
  // The mask flag set beforehand must be cleared, since the old mask does not belong to the new
  // contents.
  EXPECT_FALSE(h.memory.mask_defined);
  EXPECT_TRUE(h.memory.defined);
  // Overload value, image type and variances are not part of the result and keep their markers.
  EXPECT_EQ(h.memory.overload_value, 77.0f);
  EXPECT_EQ(h.memory.image_type, 2);
  EXPECT_EQ(h.memory.variances[0], 3.0f);
}

TEST_F(RegionSummary, HistogramMinimumLeavesOutLowerValues) {
  Histogram h;
  // L = 2.5, H = 10, 3 bins of 2.5: 3 and 4 | 5, 6, 7 | 8, 9.
  run("2.5\n\n3\n", [&](int32_t& s) { TVO_HISTOGRAM(false, h.current, h.memory, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  // The width is (10 - 2.5) / 3 = 2.5. A value on an inner edge belongs to the bin above it, so 5
  // goes to the second bin; 10, on the last edge, is not counted.
  EXPECT_EQ(at(h.memory, 1, 1), 2.0f);
  EXPECT_EQ(at(h.memory, 2, 1), 3.0f);
  EXPECT_EQ(at(h.memory, 3, 1), 2.0f);
  // The axis holds bin centres: 2.5 + 2.5 / 2.
  EXPECT_FLOAT_EQ(h.memory.XAXIS[0], 3.75f);
}

// Same answers as the test before, with the first argument true: the questions still appear in the
// text and the counts must not differ.
TEST_F(RegionSummary, HistogramQuestionsInTheGraphicsWindow) {
  Histogram h;
  const std::string text = run("2.5\n\n3\n", [&](int32_t& s) { TVO_HISTOGRAM(true, h.current, h.memory, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_NE(text.find("NUMBER OF HISTOGRAM BINS"), std::string::npos) << text;
  EXPECT_EQ(at(h.memory, 1, 1), 2.0f);
  EXPECT_EQ(at(h.memory, 2, 1), 3.0f);
  EXPECT_EQ(at(h.memory, 3, 1), 2.0f);
}

TEST_F(RegionSummary, HistogramBinsLimitedByMemory) {
  Histogram h;
  h.memory = make_image(5, 1);
  // The default of 10 bins becomes 5; 6 is refused.
  const std::string text =
      run("\n\n6\n\n", [&](int32_t& s) { TVO_HISTOGRAM(false, h.current, h.memory, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_NE(text.find("NUMBER OF HISTOGRAM BINS"), std::string::npos);
  EXPECT_EQ(h.memory.size.x, 5);
  // Five bins over 0 to 10 are 2 wide, so the first holds 0 and 1 and the last 8 and 9.
  EXPECT_EQ(at(h.memory, 1, 1), 2.0f);
  EXPECT_EQ(at(h.memory, 5, 1), 2.0f);
}

TEST_F(RegionSummary, HistogramDefaultBinsOfHugeRangesAreTheMemoryWidth) {
  // The division marker or a huge value at either end of the region's range:
  // the difference of the limits' nearest integers is far beyond 32 bits,
  // and the default is the memory's 12 columns.
  const float ends[][2] = {{-100.0f, 1.7e38f}, {-1.7e38f, 5.0f}, {-3.4e38f, 3.4e38f}};
  for (const auto& end : ends) {
    Histogram h;
    // Only the two end elements are replaced; 1 to 9 stay. In the second pair the region's maximum
    // is therefore 9, not 5.
    h.current.data[0] = end[0];
    h.current.data[10] = end[1];
    const std::string text = run("\n\n\n", [&](int32_t& s) { TVO_HISTOGRAM(false, h.current, h.memory, s); });
    EXPECT_NE(text.find("NUMBER OF HISTOGRAM BINS (Range: 1 to 12) [12]:"), std::string::npos)
        << end[0] << " " << end[1] << text;
    EXPECT_EQ(h.memory.size.x, 12) << end[0] << " " << end[1];
  }
}

TEST_F(RegionSummary, HistogramLimitsComeFromTheFiniteValues) {
  // The ramp 0 ... 10 with one end not finite: the defaults span the finite
  // values, one bin for each whole number below the maximum, and the value
  // left out is counted.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    int element;
    float value;
    float low;  // the first bin's lower edge
  } cases[] = {{0, -inf, 1}, {10, inf, 0}, {0, nan, 1}, {10, nan, 0}};
  for (const Case& c : cases) {
    Histogram h;
    h.current.data[static_cast<std::size_t>(c.element)] = c.value;
    const std::string text = run("\n\n\n", [&](int32_t& s) { TVO_HISTOGRAM(false, h.current, h.memory, s); });
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_TRUE(has_line(text, "      Non-finite values left out       =              1")) << text;
    // ASSERT, because the counts and axis values checked below mean nothing if the number of bins
    // is wrong.
    ASSERT_EQ(h.memory.size.x, 9) << text;
    for (int b = 1; b <= 9; ++b) {
      EXPECT_EQ(at(h.memory, b, 1), 1.0f) << b << text;
      EXPECT_FLOAT_EQ(h.memory.XAXIS[static_cast<std::size_t>(b - 1)], c.low + b - 0.5f);
    }
  }
  // Without a finite value there is nothing to count.
  Histogram h;
  std::fill(h.current.data.begin(), h.current.data.end(), nan);
  const std::string text = run("\n\n\n", [&](int32_t& s) { TVO_HISTOGRAM(false, h.current, h.memory, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(has_line(text, "WARNING: No finite values in the region of interest to count")) << text;
  // The warning replaces the questions; the memory keeps its 12 columns.
  EXPECT_EQ(text.find("HISTOGRAM MINIMUM"), std::string::npos) << text;
  EXPECT_EQ(h.memory.size.x, 12);
}

TEST_F(RegionSummary, HistogramRefusals) {
  Histogram h;
  // A minimum below the region's minimum and a maximum below the minimum
  // entered are asked again.
  run("-1\n4\n3\n8\n\n", [&](int32_t& s) { TVO_HISTOGRAM(false, h.current, h.memory, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  // The default number of bins follows the limits entered, 8 - 4 = 4, not the region's range of
  // 10.
  EXPECT_EQ(h.memory.size.x, 4);
  EXPECT_EQ(at(h.memory, 1, 1), 1.0f);  // 4, 5, 6, 7
}

// A maximum equal to the minimum passes the question, unlike a lower one, and is refused
// afterwards. Only two answers are supplied, so a good status also shows that the number of bins
// was not asked: input ending there would give STATUS_USER_ESCAPE.
TEST_F(RegionSummary, HistogramOfEqualLimitsChangesNothing) {
  Histogram h;
  const std::string text = run("4\n4\n", [&](int32_t& s) { TVO_HISTOGRAM(false, h.current, h.memory, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(has_line(text, "WARNING: The histogram maximum must be greater than the minimum")) << text;
  EXPECT_EQ(at(h.memory, 1, 1), -5.0f);
  EXPECT_EQ(h.memory.size.x, 12);
  EXPECT_EQ(h.memory.title, "memory");
}

TEST_F(RegionSummary, HistogramEndOfInput) {
  // Input ends at each question in turn. In the last set 0 bins is out of range and is asked
  // again, and the end comes there. The memory must be unchanged each time, so nothing may be
  // written before the last answer is in.
  for (const char* answers : {"", "1\n", "1\n5\n", "1\n5\n0\n"}) {
    Histogram h;
    run(answers, [&](int32_t& s) { TVO_HISTOGRAM(false, h.current, h.memory, s); });
    EXPECT_EQ(status, STATUS_USER_ESCAPE) << answers;
    EXPECT_EQ(at(h.memory, 1, 1), -5.0f);
    EXPECT_EQ(h.memory.size.x, 12);
  }
}

TEST_F(RegionSummary, HistogramBadRecords) {
  Histogram h;
  // One column more than the 11 the record has.
  h.current.roi.x_end = 12;
  run("\n\n\n", [&](int32_t& s) { TVO_HISTOGRAM(false, h.current, h.memory, s); });
  EXPECT_EQ(status, TVO_BASE + 5);
  Histogram no_memory;
  // A default record has no arrays to write to; this is reported with another status, and before
  // any question is asked.
  no_memory.memory = IMAGE_RECORD{};
  const std::string text =
      run("\n\n\n", [&](int32_t& s) { TVO_HISTOGRAM(false, no_memory.current, no_memory.memory, s); });
  EXPECT_EQ(status, TVO_BASE + 1);
  EXPECT_EQ(text.find("HISTOGRAM MINIMUM"), std::string::npos);
}

}  // namespace
}  // namespace talvo::test::region_summary_test
