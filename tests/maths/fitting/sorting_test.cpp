#include "maths/fitting/sorting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "function_fixture.h"

using namespace talvo;

namespace sorting_test {
namespace {

class Sorting : public talvo::test::FunctionTest {};

TEST_F(Sorting, SelectionSortKeepsPairs) {
  std::vector<float> v{3, 1, 2}, c{30, 10, 20};
  MA_SORT(3, 3, v.data(), c.data(), status);
  EXPECT_EQ(v, (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(c, (std::vector<float>{10, 20, 30}));
  // Equal smallest values: the first occurrence is taken.
  std::vector<float> e{2, 1, 1}, ec{1, 2, 3};
  MA_SORT(3, 3, e.data(), ec.data(), status);
  EXPECT_EQ(e, (std::vector<float>{1, 1, 2}));
  EXPECT_EQ(ec, (std::vector<float>{2, 3, 1}));

  // An index vector as companion gives the permutation that sorts.
  std::vector<float> values(50), index(50);
  for (int i = 0; i < 50; ++i) {
    values[i] = std::fmod(37.0f * i, 11.0f) - 0.25f * static_cast<float>(i % 3);
    index[i] = static_cast<float>(i);
  }
  const std::vector<float> original = values;
  MA_SORT(60, 50, values.data(), index.data(), status);
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
  for (int i = 0; i < 50; ++i) EXPECT_EQ(original[static_cast<std::size_t>(index[i])], values[i]);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Sorting, MergeSort) {
  std::vector<float> v{5, 4, 3, 2, 1}, work(5, 0.0f);
  MA_VECTOR_SORT(5, 5, v.data(), work.data(), status);
  EXPECT_EQ(v, (std::vector<float>{1, 2, 3, 4, 5}));

  // Every length from 2 to 70 (odd and even numbers of passes), with many
  // repeated values, against the standard sort.
  for (int n = 2; n <= 70; ++n) {
    std::vector<float> a(static_cast<std::size_t>(n) + 3, -7.0f);
    for (int i = 0; i < n; ++i) a[i] = static_cast<float>((i * 7919) % 13) - 6.0f;
    std::vector<float> expected = a;
    std::sort(expected.begin(), expected.begin() + n);
    std::vector<float> w(a.size());
    MA_VECTOR_SORT(static_cast<int32_t>(a.size()), n, a.data(), w.data(), status);
    EXPECT_EQ(a, expected) << n;
  }

  // On equal values the later run's element goes first: -0.0 after +0.0
  // comes out in front of it.
  std::vector<float> zeros{0.0f, -0.0f}, w2(2);
  MA_VECTOR_SORT(2, 2, zeros.data(), w2.data(), status);
  EXPECT_TRUE(std::signbit(zeros[0]));
  EXPECT_FALSE(std::signbit(zeros[1]));
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Sorting, CountsAndChecks) {
  std::vector<float> v{2, 1}, c{1, 2}, w(2, 0.0f);
  // 0 or 1 elements: nothing changes.
  MA_SORT(2, 1, v.data(), c.data(), status);
  MA_VECTOR_SORT(2, 0, v.data(), w.data(), status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(v, (std::vector<float>{2, 1}));

  MA_VECTOR_SORT(1, 2, v.data(), w.data(), status);
  EXPECT_EQ(status, 20005);
  EXPECT_EQ(position(), "Subroutine MA_VECTOR_SORT V0.1");
  IO_STATUS_RESET(status);
  MA_VECTOR_SORT(0, 2, v.data(), w.data(), status);
  EXPECT_EQ(status, 20001);
  IO_STATUS_RESET(status);
  // More elements than declared would read beyond the vectors.
  MA_SORT(1, 2, v.data(), c.data(), status);
  EXPECT_EQ(status, 20005);
  EXPECT_EQ(v, (std::vector<float>{2, 1}));
}

}  // namespace
}  // namespace sorting_test
