/*
 * Checks how text fields are read as 32-bit integers, doubles and floats. Tables pair a field with
 * whether it is accepted and the value it must give; the reader returns the verdict and stores the
 * number through its second argument. Two more tests cover the range of single precision and the
 * longest field accepted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dialogue/text/number_field.h"

using namespace talvo;

namespace number_field_test {
namespace {

// The value is looked at only when ok is true; the 0 in refused rows is a filler.
struct IntCase {
  const char* field;
  bool ok;
  int32_t value;
};

TEST(NumberField, Integers) {
  const IntCase cases[] = {
      {"42", true, 42},
      {"-7", true, -7},
      {"+15", true, 15},
      {" 1 2 3 ", true, 123},  // blanks anywhere are ignored
      {"- 5", true, -5},
      {"007", true, 7},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},  // beyond the range
      {"99999999999999999999", false, 0},
      {"12.5", false, 0},
      {"1e3", false, 0},
      {"0x10", false, 0},
      {"--1", false, 0},
      {"+-1", false, 0},
      {"-", false, 0},
      {"", false, 0},
      {"   ", false, 0},
      {"12a", false, 0},
      {"1\t2", false, 0},
  };
  for (const IntCase& c : cases) {
    // No row expects -999, so a reader that accepts a field without storing a number is caught.
    int32_t v = -999;
    EXPECT_EQ(read_integer_field(c.field, v), c.ok) << "[" << c.field << "]";
    if (c.ok) {
      EXPECT_EQ(v, c.value) << "[" << c.field << "]";
    }
  }
}

struct RealCase {
  const char* field;
  bool ok;
  double value;
};

TEST(NumberField, Reals) {
  const RealCase cases[] = {
      {"1.5", true, 1.5},
      {"-0.25", true, -0.25},
      {"+.5", true, 0.5},
      {"5.", true, 5.0},
      {"12", true, 12.0},
      {"1.5e3", true, 1500.0},
      {"1.5E3", true, 1500.0},
      {"1.5d3", true, 1500.0},
      {"1.5D-3", true, 0.0015},
      {"1.5E+3", true, 1500.0},
      {"1.5+3", true, 1500.0},  // a sign after the digits opens the exponent
      {"2.5-2", true, 0.025},
      {" 1 . 5 e 2 ", true, 150.0},
      {"15.e2", true, 1500.0},
      {"1e-400", true, 0.0},  // too small to hold: zero
      {"0e999999999999", true, 0.0},
      {"1e400", false, 0},  // too large
      {"1e999999999999", false, 0},
      {"1.5e", false, 0},
      {"1.5e+", false, 0},
      {"e5", false, 0},
      {".", false, 0},
      {"", false, 0},
      {"1.2.3", false, 0},
      {"1,5", false, 0},
      {"0x1p3", false, 0},
      {"inf", false, 0},
      {"nan", false, 0},
      {"Infinity", false, 0},
      {"1.5%", false, 0},
      {"1.5e3.0", false, 0},
      {"1.5ee3", false, 0},
  };
  for (const RealCase& c : cases) {
    double v = -999.0;
    EXPECT_EQ(read_real_field(c.field, v), c.ok) << "[" << c.field << "]";
    if (c.ok) {
      // Compared exactly: "1.5D-3" has to give the same double as the literal 0.0015, not one a
      // rounding step away.
      EXPECT_EQ(v, c.value) << "[" << c.field << "]";
    }
  }
}

TEST(NumberField, SinglePrecisionRangeAndRounding) {
  float f = 0.0f;
  ASSERT_TRUE(read_real_field("0.1", f));
  EXPECT_EQ(f, 0.1f);
  ASSERT_TRUE(read_real_field("3.4e38", f));
  EXPECT_EQ(f, 3.4e38f);
  // The largest float is about 3.4028e38, so 3.5e38 is refused here, while the same text read into
  // a double below is accepted.
  EXPECT_FALSE(read_real_field("3.5e38", f));
  double d = 0.0;
  EXPECT_TRUE(read_real_field("3.5e38", d));
  ASSERT_TRUE(read_real_field("-1e-50", f));
  // -0.0f equals 0.0f, so this comparison does not show the sign; signbit does.
  EXPECT_EQ(f, 0.0f);
  EXPECT_TRUE(std::signbit(f));
}

TEST(NumberField, FieldsLongerThan99CharactersFail) {
  std::string ok99 = "1." + std::string(97, '0');
  std::string long100 = "1." + std::string(98, '0');
  double d = 0.0;
  EXPECT_TRUE(read_real_field(ok99, d));
  EXPECT_EQ(d, 1.0);
  EXPECT_FALSE(read_real_field(long100, d));
  int32_t i = 0;
  EXPECT_FALSE(read_integer_field(std::string(100, '1'), i));
  // 99 blanks and a digit make 100 characters. Blanks are ignored, so the number would be 1 and
  // only the length refuses it; the hundred ones above are out of range as well.
  EXPECT_FALSE(read_integer_field(std::string(99, ' ') + "1", i));
}

}  // namespace
}  // namespace number_field_test
