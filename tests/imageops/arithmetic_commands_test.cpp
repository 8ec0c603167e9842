/*
 * Runs the commands that calculate on an image's region with typed answers, and checks the data,
 * variances, console text and status they leave. A test builds a small record, passes the command
 * to run() with the answers as one string, a line for each question, and then looks at the record
 * and at the fixture's status. An empty line takes the default, and input that ends at a question
 * gives STATUS_USER_ESCAPE. Answers are kept in imageops_state() from one command to the next, so
 * tables that count on the first defaults reset it before each case. Regions count from 1 with
 * both ends included, while the data is one flat array with x running fastest.
 */
#include "imageops/arithmetic_commands.h"

#include <cmath>
#include <limits>

#include "dialogue/status.h"
#include "image_record_fixture.h"

namespace talvo::test::arithmetic_commands_test {
namespace {

class Arithmetic : public ImageOps {};

// A 3 x 2 record with region (2, 1)-(3, 2): column 1 lies outside it.
IMAGE_RECORD three_by_two(bool variances) {
  IMAGE_RECORD image = make_image(3, 2, variances);
  // Each value is its index plus one, so a wrong element shows at once. Column 1 holds 1 and 4,
  // which no command may change while the region starts at column 2.
  image.data = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f};
  if (variances) image.variances = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  image.roi = REGION_RECORD{2, 1, 3, 2};
  return image;
}

// Adding a constant leaves the variances alone, while multiplying or dividing applies the square
// of the constant to them: CDIVIDE 4 turns 1 into 1/16 = 0.0625, and CMULTIPLY 3 turns it into 9.
// Elements 0 and 3 of each expected array are the column outside the region.
TEST_F(Arithmetic, ConstantsChangeOnlyTheRegion) {
  struct Case {
    const char* name;
    void (*command)(IMAGE_RECORD&, int32_t&);
    const char* answer;
    image_array<float> data;
    image_array<float> variances;
  };
  const Case cases[] = {
      {"CADD 0", TVO_CADD, "0\n", {1, 2, 3, 4, 5, 6}, {1, 1, 1, 1, 1, 1}},
      {"CADD 5", TVO_CADD, "5\n", {1, 7, 8, 4, 10, 11}, {1, 1, 1, 1, 1, 1}},
      {"CDIVIDE 4", TVO_CDIV, "4\n", {1, 0.5f, 0.75f, 4, 1.25f, 1.5f}, {1, 0.0625f, 0.0625f, 1, 0.0625f, 0.0625f}},
      {"CDIVIDE 1", TVO_CDIV, "1\n", {1, 2, 3, 4, 5, 6}, {1, 1, 1, 1, 1, 1}},
      {"CMULTIPLY 0", TVO_CMULT, "0\n", {1, 0, 0, 4, 0, 0}, {1, 0, 0, 1, 0, 0}},
      {"CMULTIPLY 3", TVO_CMULT, "3\n", {1, 6, 9, 4, 15, 18}, {1, 9, 9, 1, 9, 9}},
      {"CMULTIPLY default 2.9", TVO_CMULT, "\n", {1, 2 * 2.9f, 3 * 2.9f, 4, 5 * 2.9f, 6 * 2.9f},
       {1, 2.9f * 2.9f, 2.9f * 2.9f, 1, 2.9f * 2.9f, 2.9f * 2.9f}},
  };
  for (const Case& c : cases) {
    // The last case takes the default, 2.9 after a reset. Without the reset it would be offered
    // the constant kept from the case before.
    imageops_state_reset_for_tests();
    IMAGE_RECORD image = three_by_two(true);
    mask(image, 2, 1);  // the constants change masked elements too
    run(c.answer, [&](int32_t& s) { c.command(image, s); });
    EXPECT_EQ(status, STATUS_GOOD) << c.name;
    EXPECT_EQ(image.data, c.data) << c.name;
    EXPECT_EQ(image.variances, c.variances) << c.name;
  }
}

// The empty answer of the second run must take the 4 typed in the first: element (2, 1) goes from
// 2 to 0.5 and then to 0.125, which is 2/16.
TEST_F(Arithmetic, ConstantsAreKeptAsDefaults) {
  IMAGE_RECORD image = three_by_two(false);
  run("4\n", [&](int32_t& s) { TVO_CDIV(image, s); });
  const std::string text = run("\n", [&](int32_t& s) { TVO_CDIV(image, s); });
  EXPECT_NE(text.find("DIVISION CONSTANT"), std::string::npos);
  EXPECT_FLOAT_EQ(at(image, 2, 1), 2.0f / 16.0f);
  EXPECT_FLOAT_EQ(imageops_state().division_constant, 4.0f);
}

TEST_F(Arithmetic, DivideByZeroConstantIsRefused) {
  IMAGE_RECORD image = three_by_two(true);
  const std::string text = run("0\n", [&](int32_t& s) { TVO_CDIV(image, s); });
  EXPECT_TRUE(has_line(text, "WARNING: Not possible to divide by zero")) << text;
  // The refusal is only a warning: the status stays good, and the data is compared whole to show
  // that nothing was divided.
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(image.data, (image_array<float>{1, 2, 3, 4, 5, 6}));
}

// The current image is divided by the memory: 8/2 = 4 and 9/3 = 3. The masked element stays 5,
// where a division would have given 1.
TEST_F(Arithmetic, DivideByMemory) {
  IMAGE_RECORD current = make_image(2, 2, true);
  IMAGE_RECORD memory = make_image(2, 2, true);
  current.data = {8.0f, 6.0f, 9.0f, 5.0f};
  current.variances = {4.0f, 4.0f, 4.0f, 4.0f};
  memory.data = {2.0f, 0.0f, 3.0f, 5.0f};
  memory.variances = {1.0f, 1.0f, 2.0f, 1.0f};
  mask(current, 2, 2);
  run("", [&](int32_t& s) { TVO_DIVIDE(memory, current, s); });
  // The zero divisor is reported in the status, but it does not stop the command: the elements
  // after it are still divided.
  EXPECT_EQ(status, MA_BASE + 1003);
  EXPECT_EQ(current.data, (image_array<float>{4.0f, -1.7014117e38f, 3.0f, 5.0f}));
  // (memory variance q^2 + variance) / d^2; the zero divisor is marked; the
  // masked element keeps its variance.
  EXPECT_FLOAT_EQ(var(current, 1, 1), (1.0f * 16.0f + 4.0f) / 4.0f);
  EXPECT_EQ(var(current, 2, 1), -1.7014117e38f);
  EXPECT_FLOAT_EQ(var(current, 1, 2), (2.0f * 9.0f + 4.0f) / 9.0f);
  EXPECT_EQ(var(current, 2, 2), 4.0f);
}

// The mask is written straight into the array instead of through mask(), so the record does not
// treat it as in use and 6/3 = 2 is still calculated.
TEST_F(Arithmetic, DivideWithDisabledMaskDividesEverything) {
  IMAGE_RECORD current = make_image(2, 1);
  IMAGE_RECORD memory = make_image(2, 1);
  current.data = {8.0f, 6.0f};
  memory.data = {2.0f, 3.0f};
  current.mask[1] = 1;  // a mask that is not in use
  run("", [&](int32_t& s) { TVO_DIVIDE(memory, current, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(current.data, (image_array<float>{4.0f, 2.0f}));
}

// The memory need not have the shape of the current image as long as it covers the region. Element
// (1, 2) is index 2 in the current image, so the 9 is the masked value that stays.
TEST_F(Arithmetic, DivideWithMemoryOfOtherDimensions) {
  IMAGE_RECORD current = make_image(2, 2);
  IMAGE_RECORD memory = make_image(3, 3);
  current.data = {8.0f, 6.0f, 9.0f, 5.0f};
  std::fill(memory.data.begin(), memory.data.end(), 2.0f);
  mask(current, 1, 2);
  run("", [&](int32_t& s) { TVO_DIVIDE(memory, current, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(current.data, (image_array<float>{4.0f, 3.0f, 9.0f, 2.5f}));
}

TEST_F(Arithmetic, DivideRegionBeyondMemory) {
  IMAGE_RECORD current = make_image(3, 3);
  IMAGE_RECORD memory = make_image(2, 2);
  run("", [&](int32_t& s) { TVO_DIVIDE(memory, current, s); });
  // The same code as for a bad x range in the record itself: columns up to 3 are asked of a memory
  // 2 wide.
  EXPECT_EQ(status, TVO_BASE + 5);
}

// Values of zero or below have no logarithm and take the threshold, -10 by default, while 100
// gives 2. The variance is divided by the squared value and then multiplied by 0.4343 squared,
// about 0.1886: for -5 that is 4/25 = 0.16 times the factor. Zero cannot be divided by, so its
// variance is 10 times the factor.
TEST_F(Arithmetic, LogarithmWithThresholdAndVariances) {
  IMAGE_RECORD image = make_image(3, 1, true);
  image.data = {0.0f, -5.0f, 100.0f};
  image.variances = {4.0f, 4.0f, 100.0f};
  const std::string text = run("\n", [&](int32_t& s) { TVO_LOGARITHM(false, image, s); });
  EXPECT_NE(text.find("LOWER THRESHOLD"), std::string::npos);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(image.data, (image_array<float>{-10.0f, -10.0f, 2.0f}));
  const float factor = 0.4343f * 0.4343f;
  EXPECT_FLOAT_EQ(image.variances[0], 10.0f * factor);
  EXPECT_FLOAT_EQ(image.variances[1], 4.0f / 25.0f * factor);
  EXPECT_FLOAT_EQ(image.variances[2], 100.0f / 10000.0f * factor);
}

TEST_F(Arithmetic, LogarithmOfMaskedElements) {
  IMAGE_RECORD image = make_image(2, 1, true);
  image.data = {10.0f, 100.0f};
  image.variances = {1.0f, 1.0f};
  mask(image, 2, 1);
  // Both values are positive, so no threshold is asked and no answer is needed.
  run("", [&](int32_t& s) { TVO_LOGARITHM(false, image, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  // The logarithm and the final factor reach masked elements; the division
  // by the squared value does not.
  EXPECT_EQ(image.data, (image_array<float>{1.0f, 2.0f}));
  EXPECT_FLOAT_EQ(image.variances[0], 0.01f * 0.4343f * 0.4343f);
  EXPECT_FLOAT_EQ(image.variances[1], 0.4343f * 0.4343f);
}

// No answer is supplied, so a question would show twice: in the text, and as an escape in the
// status.
TEST_F(Arithmetic, LogarithmWithoutSmallValuesAsksNothing) {
  IMAGE_RECORD image = make_image(2, 1);
  image.data = {10.0f, 1000.0f};
  const std::string text = run("", [&](int32_t& s) { TVO_LOGARITHM(false, image, s); });
  EXPECT_EQ(text.find("LOWER THRESHOLD"), std::string::npos);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(image.data, (image_array<float>{1.0f, 3.0f}));
}

// Unlike the other commands, the logarithm asks only after it has calculated, so an escape leaves
// the image half done. Zero holds -38 with a variance of 38 until a threshold replaces them, and
// 100/100^2 = 0.01 has not yet been multiplied by 0.4343 squared.
TEST_F(Arithmetic, LogarithmEndOfInputAtThreshold) {
  IMAGE_RECORD image = make_image(2, 1, true);
  image.data = {0.0f, 100.0f};
  image.variances = {4.0f, 100.0f};
  run("", [&](int32_t& s) { TVO_LOGARITHM(false, image, s); });
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  // The logarithms and the relative variances are done already.
  EXPECT_EQ(image.data, (image_array<float>{-38.0f, 2.0f}));
  EXPECT_EQ(image.variances, (image_array<float>{38.0f, 0.01f}));
}

// The maximum is taken over unmasked elements, so it is 200 and not 400: 50 becomes 0.25, and its
// variance 4/200^2 = 0.0001. The masked element keeps both its value and its variance.
TEST_F(Arithmetic, Normalise) {
  IMAGE_RECORD image = make_image(3, 1, true);
  image.data = {50.0f, 200.0f, 400.0f};
  image.variances = {4.0f, 4.0f, 4.0f};
  mask(image, 3, 1);
  run("", [&](int32_t& s) { TVO_NORMALISE(image, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(image.data, (image_array<float>{0.25f, 1.0f, 400.0f}));
  EXPECT_FLOAT_EQ(image.variances[0], 4.0f / 40000.0f);
  EXPECT_EQ(image.variances[2], 4.0f);
}

TEST_F(Arithmetic, NormaliseByTheFiniteMaximum) {
  // NaN and infinities keep their values and are counted; the others are
  // divided by the largest finite value.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    image_array<float> before, after;
    const char* count_line;
  } cases[] = {
      {{2.0f, inf, 8.0f}, {0.25f, inf, 1.0f}, "INFO: Non-finite values left out of the maximum =          1"},
      {{-inf, nan, 4.0f}, {-inf, nan, 1.0f}, "INFO: Non-finite values left out of the maximum =          2"},
      {{2.0e37f, 1.0e37f, 0.0f}, {1.0f, 0.5f, 0.0f}, nullptr},
  };
  for (const Case& c : cases) {
    IMAGE_RECORD image = make_image(3, 1);
    image.data = c.before;
    const std::string text = run("", [&](int32_t& s) { TVO_NORMALISE(image, s); });
    EXPECT_EQ(status, STATUS_GOOD);
    for (std::size_t i = 0; i < 3; ++i) {
      // NaN compares unequal even to itself, so it needs a test of its own; the infinities can be
      // compared as they are.
      if (std::isnan(c.after[i]))
        EXPECT_TRUE(std::isnan(image.data[i])) << i;
      else
        EXPECT_FLOAT_EQ(image.data[i], c.after[i]) << i;
    }
    // Without a count line to expect, the command must print nothing at all.
    if (c.count_line != nullptr)
      EXPECT_TRUE(has_line(text, c.count_line)) << text;
    else
      EXPECT_EQ(text, "");
  }
}

// Three maxima that cannot be divided by: 1.0e-19, which is itself refused, a negative one, and
// zero. The data must come back exactly as it went in.
TEST_F(Arithmetic, NormaliseRefusesSmallMaximum) {
  const std::vector<image_array<float>> cases = {{1.0e-19f, -3.0f}, {-2.0f, -3.0f}, {0.0f, 0.0f}};
  for (const auto& values : cases) {
    IMAGE_RECORD image = make_image(2, 1);
    image.data = values;
    const std::string text = run("", [&](int32_t& s) { TVO_NORMALISE(image, s); });
    EXPECT_TRUE(has_line(text, "WARNING: The maximum value in the ROI is too small (<1.0e-19) or")) << text;
    EXPECT_TRUE(has_line(text, "         negative to be used for normalisation")) << text;
    EXPECT_EQ(image.data, values);
  }
  // The largest of two negative values is the one nearer zero, so the message shows -2 and not -3.
  IMAGE_RECORD image = make_image(2, 1);
  image.data = {-2.0f, -3.0f};
  const std::string text = run("", [&](int32_t& s) { TVO_NORMALISE(image, s); });
  EXPECT_TRUE(has_line(text, "         Maximum element value = -2.00000E+00")) << text;
}

// A power of 0.5 turns negative values into 0, and -1 turns zero into 1.7e38, each with a warning,
// while the other element is still calculated: 9 gives 3, and 4 gives 0.25. A power of 0 gives 1
// even for a negative value.
TEST_F(Arithmetic, Power) {
  struct Case {
    const char* answer;
    image_array<float> before;
    image_array<float> after;
    const char* warning;
  };
  const Case cases[] = {
      {"0.5\n", {-4.0f, 9.0f}, {0.0f, 3.0f}, "WARNING: Attempt to take square root on one or more"},
      {"-1\n", {0.0f, 4.0f}, {1.7e38f, 0.25f}, "WARNING: Attempt to divide by zero."},
      {"0\n", {-4.0f, 7.0f}, {1.0f, 1.0f}, nullptr},
      {"\n", {3.0f, -2.0f}, {9.0f, 4.0f}, nullptr},
  };
  for (const Case& c : cases) {
    // Brings back the first default, so that the empty answer of the last case squares: 3 gives 9
    // and -2 gives 4.
    imageops_state_reset_for_tests();
    IMAGE_RECORD image = make_image(2, 1);
    image.data = c.before;
    const std::string text = run(c.answer, [&](int32_t& s) { TVO_POWER(false, image, s); });
    EXPECT_EQ(status, STATUS_GOOD) << c.answer;
    EXPECT_EQ(image.data, c.after) << c.answer;
    if (c.warning != nullptr) {
      EXPECT_TRUE(has_line(text, c.warning)) << text;
    } else {
      EXPECT_EQ(text.find("WARNING"), std::string::npos) << text;
    }
  }
}

// The answers are greater-than or less-than, the decision value, multiply or add, and the
// constant. YES, 100, YES, 2 doubles what is above 100, so 150 becomes 300; NO, 100, NO, 2 adds 2
// to what is below, so 50 becomes 52. The comparison is strict, as 100 itself stays in each case.
// Unlike CMULTIPLY, the multiplication leaves the variances alone.
TEST_F(Arithmetic, SelectPixel) {
  struct Case {
    const char* answers;
    image_array<float> after;
  };
  const Case cases[] = {
      {"YES\n100\nYES\n2\n", {300.0f, 100.0f, 50.0f}},
      {"NO\n100\nNO\n2\n", {150.0f, 100.0f, 52.0f}},
      {"NO\n100\nYES\n-1\n", {150.0f, 100.0f, -50.0f}},
  };
  for (const Case& c : cases) {
    IMAGE_RECORD image = make_image(3, 1, true);
    image.data = {150.0f, 100.0f, 50.0f};
    image.variances = {1.0f, 1.0f, 1.0f};
    mask(image, 1, 1);  // masked elements are changed too
    run(c.answers, [&](int32_t& s) { TVO_SELECTPIXEL(image, s); });
    EXPECT_EQ(status, STATUS_GOOD) << c.answers;
    EXPECT_EQ(image.data, c.after) << c.answers;
    EXPECT_EQ(image.variances, (image_array<float>{1.0f, 1.0f, 1.0f}));
  }
}

// The second run works on the result of the first. Above 120 there is only 150, which is
// multiplied by 0. Then 0, 100 and 50 all lie below the kept 120, and each gets 1 added.
TEST_F(Arithmetic, SelectPixelDecisionDefaults) {
  IMAGE_RECORD image = make_image(3, 1);
  image.data = {150.0f, 100.0f, 50.0f};
  image.overload_value = 120.0f;
  // Greater-than offers the overload value.
  run("YES\n\nYES\n0\n", [&](int32_t& s) { TVO_SELECTPIXEL(image, s); });
  EXPECT_EQ(image.data, (image_array<float>{0.0f, 100.0f, 50.0f}));
  // Less-than offers the value kept from the last use.
  run("NO\n\nNO\n1\n", [&](int32_t& s) { TVO_SELECTPIXEL(image, s); });
  EXPECT_EQ(image.data, (image_array<float>{1.0f, 101.0f, 51.0f}));
}

// Values are cut to the limits and not removed: -1 becomes 0 and 12 becomes 10. The 30 is masked
// and stays.
TEST_F(Arithmetic, Threshold) {
  IMAGE_RECORD image = make_image(4, 1);
  image.data = {-1.0f, 5.0f, 12.0f, 30.0f};
  mask(image, 4, 1);
  run("0\n10\n", [&](int32_t& s) { TVO_THRESHOLD(false, image, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(image.data, (image_array<float>{0.0f, 5.0f, 10.0f, 30.0f}));
}

TEST_F(Arithmetic, ThresholdMaximumDefaultFollowsMinimum) {
  // The kept maximum of 5 lies below the minimum of 10 typed next, so it cannot be offered. The
  // default becomes 11, one above the minimum.
  imageops_state().maximum_threshold = 5.0f;
  IMAGE_RECORD image = make_image(2, 1);
  image.data = {3.0f, 40.0f};
  // 9.0 is refused; the empty answer then takes the default 11.0.
  const std::string text = run("10\n9\n\n", [&](int32_t& s) { TVO_THRESHOLD(false, image, s); });
  EXPECT_NE(text.find("Must be greater of equal to the lower threshold"), std::string::npos) << text;
  EXPECT_NE(text.find("11"), std::string::npos) << text;
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(image.data, (image_array<float>{10.0f, 11.0f}));
}

// Every command stops at once when the input ends, with nothing changed.
TEST_F(Arithmetic, EndOfInputInEveryQuestion) {
  struct Case {
    const char* name;
    // The power and threshold commands take a flag first, so lambdas without captures bring them
    // to this signature.
    void (*command)(IMAGE_RECORD&, int32_t&);
    const char* answers;
  };
  // The numbered cases end the input one question later each time. In the refused case the maximum
  // of 1 lies below the minimum of 2, so it is asked again and the input ends there. The logarithm
  // is not in this table, as it has changed the data by the time it asks.
  const Case cases[] = {
      {"CADD", TVO_CADD, ""},
      {"CDIVIDE", TVO_CDIV, ""},
      {"CMULTIPLY", TVO_CMULT, ""},
      {"POWER", [](IMAGE_RECORD& i, int32_t& s) { TVO_POWER(false, i, s); }, ""},
      {"SELECT 1", TVO_SELECTPIXEL, ""},
      {"SELECT 2", TVO_SELECTPIXEL, "YES\n"},
      {"SELECT 3", TVO_SELECTPIXEL, "YES\n1\n"},
      {"SELECT 4", TVO_SELECTPIXEL, "YES\n1\nYES\n"},
      {"THRESHOLD 1", [](IMAGE_RECORD& i, int32_t& s) { TVO_THRESHOLD(false, i, s); }, ""},
      {"THRESHOLD 2", [](IMAGE_RECORD& i, int32_t& s) { TVO_THRESHOLD(false, i, s); }, "2\n"},
      {"THRESHOLD refused", [](IMAGE_RECORD& i, int32_t& s) { TVO_THRESHOLD(false, i, s); }, "2\n1\n"},
  };
  for (const Case& c : cases) {
    IMAGE_RECORD image = three_by_two(false);
    run(c.answers, [&](int32_t& s) { c.command(image, s); });
    EXPECT_EQ(status, STATUS_USER_ESCAPE) << c.name;
    EXPECT_EQ(image.data, (image_array<float>{1, 2, 3, 4, 5, 6})) << c.name;
  }
}

// Each answer is stored as soon as it is given, not when the command completes: the escape at the
// third question leaves NO and 7 as the next defaults, while the data is untouched.
TEST_F(Arithmetic, UserEscapeKeepsEarlierAnswers) {
  IMAGE_RECORD image = three_by_two(false);
  run("NO\n7\n\\\\\n", [&](int32_t& s) { TVO_SELECTPIXEL(image, s); });
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_FALSE(imageops_state().select_greater_than);
  EXPECT_EQ(imageops_state().select_decision_value, 7.0f);
  EXPECT_EQ(image.data, (image_array<float>{1, 2, 3, 4, 5, 6}));
}

// Bad records: nothing asked, nothing changed, 110000 plus the check's code.
TEST_F(Arithmetic, BadRegions) {
  struct Region {
    REGION_RECORD roi;
    int32_t code;
  };
  // Code 5 is for x and 6 for y. The ranges pass the 3 x 2 image, as 1 to 4 does, run backwards,
  // as 3 to 2 does, or start at 0, below the first element.
  const Region regions[] = {
      {{1, 1, 4, 2}, 5}, {{3, 1, 2, 2}, 5}, {{1, 1, 3, 3}, 6}, {{0, 1, 3, 2}, 5}, {{1, 0, 3, 2}, 6},
  };
  using Command = void (*)(IMAGE_RECORD&, int32_t&);
  const Command commands[] = {
      TVO_CADD,
      TVO_CDIV,
      TVO_CMULT,
      TVO_NORMALISE,
      TVO_SELECTPIXEL,
      [](IMAGE_RECORD& i, int32_t& s) { TVO_LOGARITHM(false, i, s); },
      [](IMAGE_RECORD& i, int32_t& s) { TVO_POWER(false, i, s); },
      [](IMAGE_RECORD& i, int32_t& s) { TVO_THRESHOLD(false, i, s); },
      [](IMAGE_RECORD& i, int32_t& s) {
        // As large as the image, so that the refusal can only come from the region of the current
        // record.
        IMAGE_RECORD memory = make_image(3, 2);
        TVO_DIVIDE(memory, i, s);
      },
  };
  for (const Region& r : regions) {
    for (Command command : commands) {
      IMAGE_RECORD image = three_by_two(false);
      image.roi = r.roi;
      // Enough answers for each command to run to its end. Without them, a command that failed to
      // check the region would stop at its first question and still leave the data unchanged.
      const std::string text = run("5\n5\n5\n5\n", [&](int32_t& s) { command(image, s); });
      EXPECT_EQ(status, TVO_BASE + r.code);
      EXPECT_EQ(text.find("CONSTANT"), std::string::npos);
      EXPECT_EQ(image.data, (image_array<float>{1, 2, 3, 4, 5, 6}));
    }
  }
}

// The declared 3 x 2 needs six elements, and indexing by it would run past an array of four. The
// division has to check the memory in the same way as the current image, and before it writes a
// result.
TEST_F(Arithmetic, ArraysShorterThanDeclaredAreRefused) {
  IMAGE_RECORD image = three_by_two(false);
  image.data.resize(4);
  run("5\n", [&](int32_t& s) { TVO_CADD(image, s); });
  EXPECT_EQ(status, TVO_BASE + 1);
  IMAGE_RECORD current = three_by_two(false);
  IMAGE_RECORD memory = make_image(3, 2);
  memory.data.clear();
  run("", [&](int32_t& s) { TVO_DIVIDE(memory, current, s); });
  EXPECT_EQ(status, TVO_BASE + 1);
  EXPECT_EQ(current.data, (image_array<float>{1, 2, 3, 4, 5, 6}));
}

// From the graphical menu the power is asked in the graphics window (typed,
// with no window open) and its warnings are warning boxes (console lines,
// with no window open).
// The logarithm's threshold and the two limits of the threshold asked in the
// graphics window give what the console questions give.
TEST_F(Arithmetic, GraphicalQuestionsOfLogarithmAndThreshold) {
  IMAGE_RECORD image = make_image(3, 1);
  image.data = {0.0f, -5.0f, 100.0f};
  std::string text = run("\n", [&](int32_t& s) { TVO_LOGARITHM(true, image, s); });
  EXPECT_NE(text.find("LOWER THRESHOLD"), std::string::npos) << text;
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(image.data, (image_array<float>{-10.0f, -10.0f, 2.0f}));
  image = make_image(4, 1);
  image.data = {-1.0f, 5.0f, 12.0f, 30.0f};
  // Nothing is masked here, so the 30 is cut to 10, unlike in the console test.
  text = run("0\n10\n", [&](int32_t& s) { TVO_THRESHOLD(true, image, s); });
  EXPECT_NE(text.find("MAXIMUM THRESHOLD VALUE"), std::string::npos) << text;
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(image.data, (image_array<float>{0.0f, 5.0f, 10.0f, 10.0f}));
}

TEST_F(Arithmetic, GraphicalPathAsksInTheWindowAndWarnsInABox) {
  IMAGE_RECORD image = three_by_two(false);
  std::string text = run("3\n", [&](int32_t& s) { TVO_POWER(true, image, s); });
  EXPECT_EQ(text.find("not available"), std::string::npos) << text;
  EXPECT_EQ(status, STATUS_GOOD);
  // The region is columns 2 and 3.
  EXPECT_EQ(image.data, (image_array<float>{1, 8, 27, 4, 125, 216}));
  // Index 1 is element (2, 1), the first one inside the region, so the square root meets a
  // negative value.
  image.data[1] = -4.0f;
  text = run("0.5\n", [&](int32_t& s) { TVO_POWER(true, image, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(has_line(text, "ATTEMPT TO TAKE SQUARE ROOT ON ONE OR MORE")) << text;
  EXPECT_TRUE(has_line(text, "NEGATIVE NUMBERS. VALUES SET TO 0.0")) << text;
  // The box replaces the console warning, so the warning must not be given in both forms.
  EXPECT_FALSE(has_line(text, "WARNING: Attempt to take square root on one or more")) << text;
  EXPECT_EQ(image.data[1], 0.0f);
}

}  // namespace
}  // namespace talvo::test::arithmetic_commands_test
