#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "array_fixture.h"
#include "maths/arrays/fourier_tables.h"

namespace talvo::test::fourier_tables_test {
namespace {

using FourierTables = ArraysTest;

// Single-precision angles and the rotation recurrence keep every entry
// within a few units of the last place of 1.
TEST_F(FourierTables, EntriesAreTheRootsOfUnity) {
  for (int32_t n = 1; n <= 4096; n *= 2) {
    // Room beyond the used length shows that nothing past it is written.
    std::vector<float> t(2 * n + 6, 99.0f);
    int32_t status = STATUS_GOOD;
    MA_EXPNT(static_cast<int64_t>(t.size()), 2 * n, 16, t.data(), status);
    ASSERT_EQ(status, STATUS_GOOD);
    for (int32_t e = 0; e < n; ++e) {
      const double a = 2.0 * std::numbers::pi * e / n;
      EXPECT_NEAR(t[2 * e], std::cos(a), 2e-6) << n << " " << e;
      EXPECT_NEAR(t[2 * e + 1], std::sin(a), 2e-6) << n << " " << e;
    }
    for (std::size_t i = 2 * n; i < t.size(); ++i) EXPECT_EQ(t[i], 99.0f);
  }
}

TEST_F(FourierTables, DirectEntriesAndSymmetries) {
  int32_t status = STATUS_GOOD;
  std::vector<float> t2(4);
  MA_EXPNT(4, 4, 16, t2.data(), status);
  EXPECT_EQ(t2, (std::vector<float>{1.0f, 0.0f, -1.0f, -0.0f}));
  EXPECT_TRUE(std::signbit(t2[3]));

  // Entry 1 of length 4 is evaluated in single precision: its real part is
  // a tiny number, not 0; entries 2 and 3 are negations.
  const float quarter = 6.2831855f / 4.0f;
  std::vector<float> t4(8);
  MA_EXPNT(8, 8, 16, t4.data(), status);
  EXPECT_EQ(t4[2], std::cos(quarter));
  EXPECT_EQ(t4[3], std::sin(quarter));
  EXPECT_NE(t4[2], 0.0f);
  EXPECT_EQ(t4[6], -t4[2]);
  EXPECT_EQ(t4[7], -t4[3]);

  // Length 128, step 16: entries 1 and 17 are evaluated directly, entry 40
  // reflects entry 24, entry 100 negates entry 36.
  const float delta = 6.2831855f / 128.0f;
  std::vector<float> t(256);
  MA_EXPNT(256, 256, 16, t.data(), status);
  for (int e : {1, 17}) {
    EXPECT_EQ(t[2 * e], std::cos(static_cast<float>(e) * delta));
    EXPECT_EQ(t[2 * e + 1], std::sin(static_cast<float>(e) * delta));
  }
  EXPECT_EQ(t[80], -t[48]);
  EXPECT_EQ(t[81], t[49]);
  EXPECT_EQ(t[200], -t[72]);
  EXPECT_EQ(t[201], -t[73]);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(FourierTables, BadArgumentsLeaveTheTable) {
  struct Case {
    int64_t declared, used, step;
    int32_t status;
  };
  for (const Case& c : {Case{0, 0, 16, 20001}, Case{10, 12, 16, 20005}, Case{16, 16, 0, 20017}}) {
    std::vector<float> t(16, 5.0f);
    int32_t status = STATUS_GOOD;
    MA_EXPNT(c.declared, c.used, c.step, t.data(), status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(position(), "Subroutine MA_EXPNT V0.1");
    EXPECT_EQ(t, std::vector<float>(16, 5.0f));
    IO_STATUS_RESET(status);
  }
  std::vector<float> t(8, 5.0f);
  int32_t status = MA_BASE + 1;
  MA_EXPNT(8, 8, 16, t.data(), status);
  EXPECT_EQ(status, MA_BASE + 1);
  EXPECT_EQ(position(), "Subroutine MA_EXPNT V0.1");
  EXPECT_EQ(t, std::vector<float>(8, 5.0f));
}

}  // namespace
}  // namespace talvo::test::fourier_tables_test
