/*
 * Runs the region arithmetic routines on small images whose results can be worked out by hand,
 * then compares the status code, the recorded position and the elements inside and outside the
 * region. One-array routines work in place, while two-array routines read the first array and
 * write the second. A routine entered with a bad status does no work, so tests that go on after a
 * failure reset the shared status first.
 */
#include <cmath>

#include "array_fixture.h"
#include "maths/arrays/arithmetic.h"
#include "maths/arrays/region_frame.h"

namespace talvo::test::arithmetic_test {
namespace {

using Arithmetic = ArraysTest;

// Every one-array routine touches the region only.
TEST_F(Arithmetic, OneArrayRoutinesChangeOnlyTheRegion) {
  struct Case {
    const char* name;
    // Lambdas without captures convert to this plain pointer type, which lets routines with
    // different argument lists share one loop.
    void (*run)(const DIM_RECORD&, const REGION_RECORD&, float*, int32_t&);
    float (*expect)(float);
  };
  const Case cases[] = {
      {"value", [](auto& d, auto& r, float* a, int32_t& s) { MA_RVALUE(d, r, 7.5f, a, s); },
       [](float) { return 7.5f; }},
      {"cadd", [](auto& d, auto& r, float* a, int32_t& s) { MA_RCADD(d, r, -2.0f, a, s); },
       [](float v) { return v - 2.0f; }},
      {"cmult", [](auto& d, auto& r, float* a, int32_t& s) { MA_RCMULT(d, r, 0.5f, a, s); },
       [](float v) { return v * 0.5f; }},
      {"log", [](auto& d, auto& r, float* a, int32_t& s) { MA_LOGARITHM(d, r, a, s); },
       [](float v) { return std::log10(v); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image img(6, 5);
    img.numbered();
    // The routines overwrite their input, so the expected values come from this copy. Its smallest
    // element is 101, which keeps the logarithm case clear of the small-value rule tested further
    // down.
    const Image before = img;
    const REGION_RECORD region{2, 3, 4, 4};
    status = STATUS_GOOD;
    c.run(img.dim, region, img.data(), status);
    EXPECT_EQ(status, STATUS_GOOD);
    for (int y = 1; y <= 5; ++y)
      for (int x = 1; x <= 6; ++x) {
        // A region is given as x start, y start, x end, y end, with both ends included: {2, 3, 4,
        // 4} covers three columns by two rows.
        const bool inside = x >= 2 && x <= 4 && y >= 3 && y <= 4;
        EXPECT_FLOAT_EQ(img.at(x, y), inside ? c.expect(before.at(x, y)) : before.at(x, y)) << x << "," << y;
      }
  }
}

TEST_F(Arithmetic, BadRegionsGiveMathsStatusAndTouchNothing) {
  struct Case {
    DIM_RECORD dim;
    REGION_RECORD region;
    int32_t expected;
  };
  // In the first two cases the region does not fit the empty array either, yet the dimension code
  // is the one reported. A bad x range gives 20005 and a bad y range 20006, whether the range
  // leaves the array or runs backwards.
  const Case cases[] = {
      {{0, 5}, {1, 1, 1, 1}, 20001}, {{5, 0}, {1, 1, 1, 1}, 20002}, {{5, 5}, {0, 1, 2, 2}, 20005},
      {{5, 5}, {1, 1, 6, 2}, 20005}, {{5, 5}, {3, 1, 2, 2}, 20005}, {{5, 5}, {1, 2, 2, 1}, 20006},
      {{5, 5}, {1, 1, 5, 6}, 20006},
  };
  for (const Case& c : cases) {
    Image img(5, 5, 1.0f);
    IO_STATUS_RESET(status);
    ConsoleCapture out;
    MA_RVALUE(c.dim, c.region, 9.0f, img.data(), status);
    out.text();
    EXPECT_EQ(status, c.expected);
    EXPECT_EQ(position(), "Subroutine MA_RVALUE V0.2");
    // The 25 ones must all survive; a single stored 9 would raise the sum to 33.
    EXPECT_DOUBLE_EQ(img.sum(), 25.0);
  }
}

TEST_F(Arithmetic, RegionCheckLinesGoToTheConsole) {
  Image img(5, 5);
  ConsoleCapture out;
  MA_RCADD(img.dim, REGION_RECORD{1, 1, 7, 2}, 1.0f, img.data(), status);
  // Only the failing axis is printed, each number right-aligned in nine characters. Here x_end 7
  // exceeds the 5 columns.
  EXPECT_EQ(out.text(),
            "IO_REGION_CHECK: dim%x =        5\n"
            "IO_REGION_CHECK: roi%x_start =        1\n"
            "IO_REGION_CHECK: roi%x_end =        7\n");
  EXPECT_EQ(status, 20005);
}

TEST_F(Arithmetic, EnteredWithBadStatusRecordsPositionOnly) {
  Image img(3, 3, 1.0f);
  status = 20021;
  MA_RCMULT(img.dim, REGION_RECORD{1, 1, 3, 3}, 5.0f, img.data(), status);
  // The incoming code is kept, and the sum below stays at 9 where a multiplied array would give
  // 45.
  EXPECT_EQ(status, 20021);
  EXPECT_EQ(position(), "Subroutine MA_RCMULT V0.2");
  EXPECT_DOUBLE_EQ(img.sum(), 9.0);
}

TEST_F(Arithmetic, TwoArraysPairByPositionNotOffset) {
  Image a(10, 10), b(20, 20);
  a.numbered();
  const REGION_RECORD region{2, 3, 4, 5};
  MA_RADD(a.dim, region, a.data(), b.dim, b.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  // Position (2, 3) is offset 21 in the 10-wide array but 41 in the 20-wide one, and both must
  // hold 302. Pairing by offset would have put 302 at (2, 2) of b.
  EXPECT_EQ(b.v[2 * 20 + 1], a.v[2 * 10 + 1]);
  for (int y = 1; y <= 20; ++y)
    for (int x = 1; x <= 20; ++x) {
      const bool inside = x >= 2 && x <= 4 && y >= 3 && y <= 5;
      EXPECT_EQ(b.at(x, y), inside ? a.at(x, y) : 0.0f);
    }
}

TEST_F(Arithmetic, TwoArrayOperationsWriteTheSecondArray) {
  struct Case {
    const char* name;
    void (*run)(const DIM_RECORD&, const REGION_RECORD&, const float*, const DIM_RECORD&, float*, int32_t&);
    float expected;  // with array1 = 4, array2 = 10
  };
  // The second array is the left operand, which matters for two of these: 10 - 4 = 6 and 10 / 4 =
  // 2.5.
  const Case cases[] = {
      {"add", MA_RADD, 14.0f},
      {"subtract", MA_RSUBTRACT, 6.0f},
      {"multiply", MA_RMULTIPLY, 40.0f},
      {"divide", MA_RDIVIDE, 2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image a(3, 2, 4.0f), b(4, 3, 10.0f);
    IO_STATUS_RESET(status);
    c.run(a.dim, REGION_RECORD{1, 1, 3, 2}, a.data(), b.dim, b.data(), status);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(b.at(3, 2), c.expected);
    // Column 4 exists only in b and lies outside the region, so it keeps its fill.
    EXPECT_EQ(b.at(4, 2), 10.0f);
    EXPECT_EQ(a.at(3, 2), 4.0f);
  }
}

TEST_F(Arithmetic, FirstFailingCheckOfTwoDecidesAndKeepsItsPosition) {
  Image a(3, 3), b(2, 2);
  ConsoleCapture out;
  // MA_RADD checks dim1 first: fine; dim2 then fails.
  MA_RADD(a.dim, REGION_RECORD{1, 1, 3, 3}, a.data(), b.dim, b.data(), status);
  EXPECT_EQ(status, 20005);
  EXPECT_EQ(position(), "Subroutine MA_RADD V0.2");
  // MA_RSUBTRACT checks dim2 first: it fails, and the check of dim1 records
  // its own position.
  IO_STATUS_RESET(status);
  // Both arrays fail now: b is too narrow and c has one row where the region needs three. The
  // status stays at 20005 from b instead of becoming 20006, because the second check is entered
  // with a bad status.
  Image c(3, 1);
  MA_RSUBTRACT(c.dim, REGION_RECORD{1, 1, 3, 3}, c.data(), b.dim, b.data(), status);
  out.text();
  EXPECT_EQ(status, 20005);
  EXPECT_EQ(position(), "Subroutine IO_REGION_CHECK V0.1");
}

TEST_F(Arithmetic, DivisionByZeroFinishesTheRegion) {
  Image d(4, 1, 2.0f), b(4, 1, 8.0f);
  // Negative zero compares equal to zero, so it must take the same path as a plain zero divisor
  // and not produce an infinity.
  d.at(2, 1) = -0.0f;
  MA_RDIVIDE(d.dim, REGION_RECORD{1, 1, 4, 1}, d.data(), b.dim, b.data(), status);
  EXPECT_EQ(status, 21003);
  EXPECT_EQ(position(), "Subroutine MA_RDIVIDE V0.2");
  // The elements after the zero divisor are still divided, 8 / 2 = 4, and the bad one receives the
  // MA_DIVIDE_BY_ZERO value.
  EXPECT_EQ(b.v, (std::vector<float>{4.0f, -1.7014117e38f, 4.0f, 4.0f}));
}

TEST_F(Arithmetic, MaskedDivisionSkipsMaskedPositions) {
  Image d(4, 1, 2.0f), b(4, 1, 8.0f);
  Mask m(4, 1);
  d.at(2, 1) = 0.0f;
  m.at(2, 1) = 0xFF;
  // The lowest bit decides: 0xFF and 0x03 are both odd, so elements 2 and 3 keep their 8 and the
  // zero divisor under the mask raises no error.
  m.at(3, 1) = 0x03;
  MA_MRDIVIDE(d.dim, REGION_RECORD{1, 1, 4, 1}, d.data(), m.data(), b.dim, b.data(), status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(b.v, (std::vector<float>{4.0f, 8.0f, 8.0f, 4.0f}));
  // An even byte is not masked: its zero divisor counts.
  m.at(2, 1) = 0x02;
  // This call divides b a second time, so elements 1 and 4 drop from 4 to 2; only element 2 is
  // compared afterwards.
  MA_MRDIVIDE(d.dim, REGION_RECORD{1, 1, 4, 1}, d.data(), m.data(), b.dim, b.data(), status);
  EXPECT_EQ(status, 21003);
  EXPECT_EQ(position(), "Subroutine MA_RDIVIDE V0.2");
  EXPECT_EQ(b.at(2, 1), -1.7014117e38f);
}

TEST_F(Arithmetic, MaskedDivisionChecksTheSecondArray) {
  struct Case {
    DIM_RECORD dim2;
    int32_t expected;
  };
  // Only the dimensions passed in are wrong; b itself has 16 elements of 8 in each case, so an
  // untouched array sums to 128.
  const Case cases[] = {{{0, 4}, 20001}, {{4, 0}, 20002}, {{2, 4}, 20005}, {{4, 1}, 20006}};
  for (const Case& c : cases) {
    Image d(4, 2, 2.0f), b(4, 4, 8.0f);
    Mask m(4, 2);
    IO_STATUS_RESET(status);
    ConsoleCapture out;
    MA_MRDIVIDE(d.dim, REGION_RECORD{1, 1, 4, 2}, d.data(), m.data(), c.dim2, b.data(), status);
    out.text();
    EXPECT_EQ(status, c.expected);
    EXPECT_EQ(position(), "Subroutine MA_RDIVIDE V0.2");
    EXPECT_DOUBLE_EQ(b.sum(), 128.0);
  }
}

TEST_F(Arithmetic, LogarithmOfSmallValues) {
  Image a(5, 1);
  // The third value equals MA_LOG_FLOOR and already counts as too small, giving -38 where its true
  // logarithm would be -37. Negative values and NaN get the same substitute.
  a.v = {100.0f, 1.0f, 1.0e-37f, -5.0f, NAN};
  MA_LOGARITHM(a.dim, REGION_RECORD{1, 1, 5, 1}, a.data(), status);
  EXPECT_EQ(status, 21004);
  EXPECT_EQ(position(), "Subroutine MA_LOGARITHM V0.1");
  EXPECT_EQ(a.v, (std::vector<float>{2.0f, 0.0f, -38.0f, -38.0f, -38.0f}));
}

TEST_F(Arithmetic, PowerSpecialCases) {
  struct Case {
    float power, in, out;
    int32_t problem;
  };
  // Whole powers accept negative bases, as in (-2)^3 = -8, and 0^0 is 1. A square root of a
  // negative gives 0 with problem 1, and a negative power of zero gives 1.7e38 with problem 2.
  const Case cases[] = {
      {1.0f, -3.0f, -3.0f, 0}, {2.0f, -3.0f, 9.0f, 0},      {0.5f, -4.0f, 0.0f, 1}, {0.5f, 16.0f, 4.0f, 0},
      {0.0f, 0.0f, 1.0f, 0},   {-1.0f, 0.0f, 1.7e38f, 2},   {-1.0f, 4.0f, 0.25f, 0}, {3.0f, -2.0f, -8.0f, 0},
  };
  for (const Case& c : cases) {
    Image a(2, 1, 1.0f);
    a.at(2, 1) = c.in;
    // Starting from -5 shows that the routine stores a problem code even when there is none to
    // report. The status stays good in either case.
    int32_t problem = -5;
    MA_POWER(a.dim, REGION_RECORD{1, 1, 2, 1}, c.power, a.data(), problem, status);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(a.at(2, 1), c.out) << c.power << " " << c.in;
    EXPECT_EQ(problem, c.problem) << c.power << " " << c.in;
  }
  // Unlike the power 0.5, the power 1.5 of a negative value is left as NaN.
  Image a(1, 1, -2.0f);
  int32_t problem = 0;
  MA_POWER(a.dim, REGION_RECORD{1, 1, 1, 1}, 1.5f, a.data(), problem, status);
  EXPECT_TRUE(std::isnan(a.v[0]));
}

TEST_F(Arithmetic, Thresholds) {
  Image a(4, 1);
  a.v = {1.0f, 5.5f, 7.0f, 3.0f};
  MA_THRESHOLD(a.dim, REGION_RECORD{1, 1, 4, 1}, true, true, 2.0f, 6.0f, a.data(), status);
  EXPECT_EQ(a.v, (std::vector<float>{2.0f, 5.5f, 6.0f, 3.0f}));
  // Lower above upper is refused only when both are used.
  MA_THRESHOLD(a.dim, REGION_RECORD{1, 1, 4, 1}, true, true, 6.0f, 5.0f, a.data(), status);
  EXPECT_EQ(status, 20013);
  EXPECT_EQ(position(), "Subroutine MA_THRESHOLD V0.2");
  EXPECT_EQ(a.v, (std::vector<float>{2.0f, 5.5f, 6.0f, 3.0f}));
  IO_STATUS_RESET(status);
  // With the upper limit switched off, its value 5 is ignored and the elements below 6 are raised
  // to 6.
  MA_THRESHOLD(a.dim, REGION_RECORD{1, 1, 4, 1}, true, false, 6.0f, 5.0f, a.data(), status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(a.v, (std::vector<float>{6.0f, 6.0f, 6.0f, 6.0f}));
  Mask m(4, 1);
  m.at(1, 1) = 1;
  a.v = {1.0f, 1.0f, 9.0f, 3.0f};
  // Equal limits are accepted and force each unmasked element to 4; the masked first element keeps
  // its 1.
  MA_MTHRESHOLD(a.dim, REGION_RECORD{1, 1, 4, 1}, true, true, 4.0f, 4.0f, m.data(), a.data(), status);
  EXPECT_EQ(a.v, (std::vector<float>{1.0f, 4.0f, 4.0f, 4.0f}));
}

TEST_F(Arithmetic, VarianceOfAProductAndWeightedAverage) {
  Image d1(1, 1, 2.0f), v1(1, 1, 1.0f), d2(1, 1, 3.0f), v2(1, 1, 4.0f);
  const REGION_RECORD one{1, 1, 1, 1};
  MA_RVARMULT(d1.dim, one, d1.data(), v1.data(), d2.dim, d2.data(), v2.data(), status);
  // The variance of the product is d2^2 v1 + d1^2 v2 = 9 * 1 + 4 * 4 = 25. It replaces v2, while
  // the data array d2 is left alone.
  EXPECT_EQ(v2.v[0], 25.0f);
  EXPECT_EQ(d2.v[0], 3.0f);

  Mask m(2, 1);
  m.at(2, 1) = 1;
  Image e1(2, 1, 2.0f), w1(2, 1, 1.0f), e2(2, 1, 3.0f), w2(2, 1, 4.0f);
  // This masked form takes both dimension records before the region, unlike MA_RVARMULT above.
  MA_MRVARMULT(e1.dim, e2.dim, REGION_RECORD{1, 1, 2, 1}, e1.data(), w1.data(), m.data(), e2.data(), w2.data(),
               status);
  EXPECT_EQ(w2.v, (std::vector<float>{25.0f, 4.0f}));

  Image a1(2, 1), s1(2, 1), a2(2, 1), s2(2, 1);
  a1.v = {10.0f, 10.0f};
  s1.v = {1.0f, 0.0f};
  a2.v = {20.0f, 20.0f};
  s2.v = {3.0f, 0.0f};
  MA_WAVERAGE(a1.dim, REGION_RECORD{1, 1, 2, 1}, a1.data(), s1.data(), a2.dim, a2.data(), s2.data(), status);
  EXPECT_EQ(status, STATUS_GOOD);
  // Weights are inverse variances: (10/1 + 20/3) / (1/1 + 1/3) = 12.5, with variance 1 / (4/3) =
  // 0.75. Where both variances are zero the result is the plain mean, 15, with variance 0.
  EXPECT_EQ(a2.v, (std::vector<float>{12.5f, 15.0f}));
  EXPECT_EQ(s2.v, (std::vector<float>{0.75f, 0.0f}));
}

TEST_F(Arithmetic, MaskValueStoresTheByte) {
  Mask m(3, 3);
  MA_L1VALUE(m.dim, REGION_RECORD{2, 2, 3, 3}, 0xFF, m.data(), status);
  EXPECT_EQ(m.at(1, 1), 0);
  EXPECT_EQ(m.at(2, 2), 0xFF);
  EXPECT_EQ(m.at(3, 3), 0xFF);
  EXPECT_EQ(m.at(1, 3), 0);
}

TEST(SpecialValues, BitPatterns) {
  // Comparing bits pins the exact float, which a rounded decimal would not show.
  EXPECT_EQ(std::bit_cast<uint32_t>(MA_DIVIDE_BY_ZERO), 0xFEFFFFFFu);
  EXPECT_EQ(MA_HUGE, 1.7e38f);
  EXPECT_EQ(MA_LOG_FLOOR, 1.0e-37f);
}

}  // namespace
}  // namespace talvo::test::arithmetic_test
