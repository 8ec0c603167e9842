/*
 * Fixes, character by character, the text that numbers and logicals are turned into. IO_ITOC,
 * IO_LTOC, IO_RTOC and IO_DTOC pick the layout from the value alone, while IO_VTOC follows n, d
 * and three switches, and reports through a flag whether the label fitted. A label that does not
 * fit is no error: the status stays good and the caller's text is kept, apart from some last
 * adjustments. Bad arguments do set the status.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "dialogue/text/value_text.h"
#include "support/capture.h"

using namespace talvo;

namespace value_text_test {
namespace {

class AxisLabels : public talvo::test::FreshRun {};

TEST(ValueText, Integers) {
  struct Case {
    int32_t value;
    const char* text;
  };
  // The pairs 9 and 10, and 999999999 and 1000000000, sit where the text grows by a digit. The
  // smallest value is written as a difference because 2147483648 does not fit an int.
  const Case cases[] = {{0, "0"},       {-5, "-5"},         {9, "9"},
                        {10, "10"},     {-10, "-10"},       {999999999, "999999999"},
                        {1000000000, "1000000000"},        {2147483647, "2147483647"},
                        {-2147483647 - 1, "-2147483648"}};
  for (const Case& c : cases) {
    std::string t = "junk";
    IO_ITOC(t, c.value);
    EXPECT_EQ(t, c.text);
  }
}

TEST(ValueText, Logicals) {
  std::string t;
  IO_LTOC(t, true);
  EXPECT_EQ(t, ".TRUE.");
  IO_LTOC(t, false);
  EXPECT_EQ(t, ".FALSE.");
}

TEST(ValueText, Reals) {
  struct Case {
    float value;
    const char* text;
  };
  // Decimals give way as the whole part grows: 12.5 shows five of them, 1234.5 three. Values just
  // below a power of ten, such as 0.0999999, 9.99999 and 99999.9, have layouts of their own, and
  // the leading blank in " 9.99999" is part of the result.
  const Case cases[] = {
      {1.5f, "1.500000"},
      {123.456f, "123.4560"},
      {0.05f, "5.000000E-02"},
      {-0.05f, "-5.000000E-02"},
      {1.0e6f, "1.000000E+06"},
      {0.0f, "0.0"},
      {-0.0f, "0.0"},
      {12.5f, "12.50000"},
      {1234.5f, "1234.500"},
      {12345.6f, "12345.60"},
      {99999.9f, "9.999990E+04"},
      {0.0999999f, "0.100000"},
      {9.99999f, " 9.99999"},
      {-0.5f, "-0.500000"},
      {-5.0f, "-5.000000"},
      {-50.0f, "-50.00000"},
      {-500.0f, "-500.0000"},
      {-5000.0f, "-5000.000"},
      {-50000.0f, "-50000.00"},
      {-1.0e6f, "-1.000000E+06"},
      {-0.0999f, "-9.990000E-02"},
      {1.0e-30f, "1.000000E-30"},
  };
  for (const Case& c : cases) {
    std::string t;
    IO_RTOC(t, c.value);
    EXPECT_EQ(t, c.text) << c.value;
  }
  std::string t;
  // Both words are right-aligned in 12 characters.
  IO_RTOC(t, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(t, "         NaN");
  IO_RTOC(t, std::numeric_limits<float>::infinity());
  EXPECT_EQ(t, "    Infinity");
}

TEST(ValueText, Doubles) {
  struct Case {
    double value;
    const char* text;
  };
  // The fixed form ends earlier than for reals: 123.25 has it, 1234.5 does not. A three-digit
  // exponent drops the E, so " 1.0000000+300" is as wide as " 1.0000000E-01".
  const Case cases[] = {
      {0.5, "0.500000000"},
      {12.5, "12.50000000"},
      {-50.0, "-50.0000000"},
      {0.1, " 1.0000000E-01"},  // just below the single-precision 0.1
      {static_cast<double>(0.1f), "0.100000001"},
      {-0.5, " -0.500000000"},
      {1234.5, " 1.2345000E+03"},
      {0.0, "0.0"},
      {123.25, "123.2500000"},
      {-5.0, " -5.00000000"},
      {-500.0, "-500.0000000"},
      {-5000.0, "-5.0000000E+03"},
      {-0.01, "-1.0000000E-02"},
      {1.0e300, " 1.0000000+300"},
  };
  for (const Case& c : cases) {
    std::string t;
    IO_DTOC(t, c.value);
    EXPECT_EQ(t, c.text) << c.value;
  }
}

struct LabelCase {
  float value;
  const char* text;
  bool fitted;
};

// Runs each value through IO_VTOC with the same settings and a text length of 20. The text starts
// as "prev", so a row expecting "prev" says that the call left it alone, and the flag starts as
// the opposite of the expected one.
void check_labels(int n, int d, bool keep_point, bool remove_zeros, bool allow_exponent,
                  std::initializer_list<LabelCase> cases) {
  for (const LabelCase& c : cases) {
    int32_t status = STATUS_GOOD;
    std::string text = "prev";
    bool fitted = !c.fitted;
    IO_VTOC(c.value, n, d, keep_point, remove_zeros, allow_exponent, fitted, text, 20, status);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(text, c.text) << c.value << " n=" << n << " d=" << d;
    EXPECT_EQ(fitted, c.fitted) << c.value << " n=" << n << " d=" << d;
  }
}

TEST_F(AxisLabels, WorkedExamples) {
  // 250000 with two decimals would need nine characters, one more than n, so it takes the exponent
  // form. 0.000015 takes it because two decimals would show only zeros. Removing zeros also drops
  // the point in the fixed form ("10") but not before an exponent ("-1.E-4").
  check_labels(8, 2, false, true, true,
               {{1234.5678f, "1234.57", true},
                {0.5f, "0.5", true},
                {1.5e-5f, "1.5E-5", true},
                {-0.0001f, "-1.E-4", true},
                {0.0f, "0", true},
                {9.9999f, "10", true},
                {250000.0f, "2.5E5", true}});
  // 2.5 plus 0.499 is 2.999, cut to 2; 2.6 plus 0.499 is 3.099, cut to 3.
  check_labels(4, 0, false, false, false, {{2.5f, "2", true}, {2.6f, "3", true}});
  check_labels(5, 4, false, true, false, {{0.001f, "0.001", true}});
}

TEST_F(AxisLabels, ExponentFormThatDoesNotFit) {
  // Five characters cannot hold four decimals and an exponent: the text is
  // left as it was, after the final adjustments.
  check_labels(5, 4, false, true, true, {{0.5f, "prev", false}, {123.0f, "prev", false}});
  int32_t status = STATUS_GOOD;
  bool fitted = true;
  // The adjustments also work on text left from before the call: a lone point becomes "0", and
  // "-0.00" loses its sign.
  std::string text = ".";
  IO_VTOC(7.0f, 5, 4, false, true, true, fitted, text, 20, status);
  EXPECT_FALSE(fitted);
  EXPECT_EQ(text, "0");
  text = "-0.00";
  IO_VTOC(7.0f, 5, 4, false, true, true, fitted, text, 20, status);
  EXPECT_EQ(text, "0.00");
  // Zero and values below 1.0E-31 always take the fixed form.
  check_labels(5, 4, false, true, true, {{0.0f, "0", true}, {1.0e-35f, "0", true}});
}

TEST_F(AxisLabels, FixedFormDetails) {
  // Keep point, no removal of zeros.
  check_labels(8, 2, true, false, true,
               {{1.0f, "1.00", true}, {-2.5f, "-2.50", true}, {0.0f, "0.00", true}, {-0.001f, "-1.00E-3", true}});
  // d = 0 keeping the point.
  check_labels(6, 0, true, false, true, {{12.0f, "12.", true}, {0.2f, "2.E-1", true}});
  // Without the exponent form, 0.2 can only be shown as zero, where the row above gives "2.E-1".
  check_labels(6, 0, true, false, false, {{0.2f, "0.", true}});
  // Negative values that round to zero lose their sign.
  check_labels(8, 2, false, true, false, {{-0.001f, "0", true}});
  check_labels(8, 2, true, false, false, {{-0.001f, "0.00", true}});
  // A half unit rounds down (0.499 of a unit is added).
  check_labels(8, 1, false, false, true, {{0.25f, "0.2", true}, {0.26f, "0.3", true}, {-0.25f, "-0.2", true}});
  // With the exponent not allowed, a large value is written in full.
  check_labels(4, 0, false, false, false, {{123456.0f, "123456", true}});
  // More than twenty decimals show the value's own digits.
  int32_t status = STATUS_GOOD;
  bool fitted = false;
  std::string text;
  // The length is raised to 30 along with n, since n may not exceed it.
  IO_VTOC(0.1f, 30, 25, false, false, true, fitted, text, 30, status);
  EXPECT_EQ(text, "0.1000000014901161193847656");
  IO_VTOC(3.0e38f, 4, 0, false, false, false, fitted, text, 12, status);
  EXPECT_TRUE(fitted);
  EXPECT_EQ(text, "300000000549");  // cut at the text's length
}

TEST_F(AxisLabels, ExponentFormDetails) {
  check_labels(8, 2, false, false, true,
               {{250000.0f, "2.50E5", true}, {-0.0001f, "-1.00E-4", true}, {1.0e-20f, "1.00E-20", true}});
  // With no decimals the mantissa 9.7 rounds up to 10, which is carried into the exponent: "1.E8",
  // not "10.E7".
  check_labels(4, 0, false, false, true, {{2.0e5f, "2.E5", true}, {9.7e7f, "1.E8", true}});
  // The largest reals keep a finite mantissa.
  check_labels(4, 0, false, false, true, {{3.4e38f, "3.E38", true}, {-3.4e38f, "prev", false}});
  // The sign needs one more place: the same value fails with n = 4.
  check_labels(5, 0, false, false, true, {{-3.4e38f, "-3.E38", true}});
  // Four characters leave no room for the exponent form of 1.0E-20.
  check_labels(4, 0, false, true, true, {{1.0e-20f, "prev", false}});
}

TEST_F(AxisLabels, ArgumentErrors) {
  struct Case {
    int n;
    int d;
    int length;
    int32_t status;
  };
  // In order: n below 1, d negative, d greater than n, and n greater than the text length.
  const Case cases[] = {{0, 0, 20, 10017}, {5, -1, 20, 10017}, {3, 4, 20, 10013}, {21, 2, 20, 10009}};
  for (const Case& c : cases) {
    IO_STATUS_RESET(status);
    bool fitted = true;
    std::string text = "x";
    IO_VTOC(1.0f, c.n, c.d, false, false, true, fitted, text, c.length, status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(text, "x");
    EXPECT_EQ(std::string(trim_blanks(io_error_position())), "Subroutine IO_VTOC V0.6");
  }
  IO_STATUS_RESET(status);
  status = IO_BASE + 9;
  bool fitted = true;
  std::string text = "x";
  IO_VTOC(1.0f, 8, 2, false, false, true, fitted, text, 20, status);
  EXPECT_EQ(status, IO_BASE + 9);
  EXPECT_EQ(text, "x");
  EXPECT_EQ(std::string(trim_blanks(io_error_position())), "Subroutine IO_VTOC V0.6");
}

TEST_F(AxisLabels, NonFiniteValues) {
  check_labels(8, 2, false, true, true,
               {{std::numeric_limits<float>::quiet_NaN(), "NaN", true},
                {-std::numeric_limits<float>::infinity(), "-Inf", true}});
  // Two characters cannot hold "Inf", so the text stays as it was.
  check_labels(2, 0, false, true, true, {{std::numeric_limits<float>::infinity(), "prev", false}});
}

}  // namespace
}  // namespace value_text_test
