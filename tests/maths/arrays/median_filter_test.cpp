/*
 * Runs the median filter on small images and compares it with hand-worked rows or with a reference
 * that sorts each window afresh. A helper allocates work space of the exact size for each call, so
 * the tests differ only in image, region and window. The tests also cover values that are not
 * finite, filtering a record into itself, and refused arguments, which must leave the output as it
 * was.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "array_fixture.h"
#include "maths/arrays/region_frame.h"
#include "filter_images.h"
#include "maths/arrays/median_filter.h"

namespace talvo::test::median_filter_test {
namespace {

using MedianFilter = ArraysTest;

// Work space of exactly the lengths the filter command allocates.
struct Work {
  // sorted has one entry per window element and column one per window row: 9 and 3 for a 3 x 3
  // window. tags takes its length from sorted, so it must stay declared after it.
  std::vector<float> column, sorted;
  std::vector<int32_t> tags;
  Work(int32_t wx, int32_t wy) : column(wy), sorted(static_cast<std::size_t>(wx) * wy), tags(sorted.size()) {}
};

void filter(const Record& in, int32_t wx, int32_t wy, Record& out, int32_t& status) {
  Work w(wx, wy);
  // The lengths go in as sorted list, then column, but the pointers as column, then sorted list.
  MA_MEDFILTER(in.r, wx, wy, static_cast<int32_t>(w.sorted.size()), static_cast<int32_t>(w.column.size()), out.r,
               w.column.data(), w.sorted.data(), w.tags.data(), status);
}

// Median of the finite values of the window on (x, y) cut to the region, by
// sorting them; NaN when there are none.
float direct_median(Record& in, int x, int y, int wx, int wy) {
  // The window is cut to the region, not to the defined size as in the moving-window statistics.
  const REGION_RECORD& r = in.r.roi;
  std::vector<float> v;
  // An even window reaches one element further up than down: wy = 4 on y = 5 covers rows 4 to 7.
  for (int j = std::max(r.y_start, y - (wy - 1) / 2); j <= std::min(r.y_end, y + wy / 2); ++j)
    for (int i = std::max(r.x_start, x - (wx - 1) / 2); i <= std::min(r.x_end, x + wx / 2); ++i)
      if (std::isfinite(in.at(i, j))) v.push_back(in.at(i, j));
  if (v.empty()) return std::numeric_limits<float>::quiet_NaN();
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  // An even count gives the mean of the two middle values, so {3, 8} gives 5.5.
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) * 0.5f;
}

TEST_F(MedianFilter, HandWorkedRows) {
  Record row(5, 1), out(5, 1);
  const float values[] = {1, 5, 2, 8, 3};
  std::copy(values, values + 5, row.r.data.begin());
  filter(row, 3, 1, out, status);
  // The windows are {1, 5}, {1, 5, 2}, {5, 2, 8}, {2, 8, 3} and {8, 3}; the cut ones at both ends
  // have an even count.
  EXPECT_EQ(out.r.data, (image_array<float>{3.0f, 2.0f, 5.0f, 3.0f, 5.5f}));
  filter(row, 1, 1, out, status);
  EXPECT_EQ(out.r.data, row.r.data);
  // wx = 2: the window of x is x ... x + 1, the last column stands alone.
  filter(row, 2, 1, out, status);
  EXPECT_EQ(out.r.data, (image_array<float>{3.0f, 3.5f, 5.0f, 5.5f, 3.0f}));
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(MedianFilter, SpikeIsRemovedAndOutsideIsUntouched) {
  // The output is one column wider than the input, so using the input's row length for it would
  // put medians into the -1 border.
  Record in(9, 8, 2.0f), out(10, 9, -1.0f);
  in.at(5, 4) = 100.0f;
  in.at(1, 1) = 500.0f;  // outside the region: never read
  in.r.roi = REGION_RECORD{2, 2, 8, 7};
  filter(in, 3, 3, out, status);
  ASSERT_EQ(status, STATUS_GOOD);
  for (int y = 1; y <= 9; ++y)
    for (int x = 1; x <= 10; ++x) EXPECT_EQ(out.at(x, y), inside_region(in.r.roi, x, y) ? 2.0f : -1.0f);
}

TEST_F(MedianFilter, SortedMergingMatchesSortingEachWindow) {
  // Odd and even windows, windows wider or taller than the region, ties.
  const int32_t windows[][2] = {{3, 3}, {2, 2}, {4, 3}, {5, 1}, {1, 4}, {12, 2}, {3, 9}, {7, 6}};
  Record in(10, 8), out(10, 8);
  in.scrambled(7);
  // A constant row inside the region puts equal values into the windows that touch it.
  for (int i = 1; i <= 10; ++i) in.at(i, 3) = 50.0f;
  in.r.roi = REGION_RECORD{2, 2, 9, 7};
  for (const auto& w : windows) {
    filter(in, w[0], w[1], out, status);
    ASSERT_EQ(status, STATUS_GOOD);
    for (int y = 2; y <= 7; ++y)
      for (int x = 2; x <= 9; ++x)
        EXPECT_EQ(out.at(x, y), direct_median(in, x, y, w[0], w[1])) << w[0] << "x" << w[1] << " " << x << "," << y;
  }
}

TEST_F(MedianFilter, ValuesThatAreNotFiniteAreLeftOut) {
  // Each window's median is that of its finite values: a lone NaN or
  // infinity is filtered away, and a window of none gives NaN.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const int32_t windows[][2] = {{3, 3}, {7, 7}, {4, 2}, {1, 5}};
  for (float bad : {nan, inf, -inf}) {
    Record in(12, 11), out(12, 11);
    in.scrambled(11);
    in.at(6, 5) = bad;
    // Of the windows listed above, only 3 x 3 on (1, 11) is cut to just these four elements.
    in.at(1, 11) = in.at(2, 11) = in.at(1, 10) = in.at(2, 10) = bad;  // a corner without finite values
    for (const auto& w : windows) {
      filter(in, w[0], w[1], out, status);
      ASSERT_EQ(status, STATUS_GOOD);
      int wrong = 0;
      for (int y = 1; y <= 11; ++y)
        for (int x = 1; x <= 12; ++x) {
          const float expected = direct_median(in, x, y, w[0], w[1]);
          // NaN compares unequal to itself, so an expected NaN needs its own test.
          const bool same = std::isnan(expected) ? std::isnan(out.at(x, y)) : out.at(x, y) == expected;
          if (!same) ++wrong;
        }
      EXPECT_EQ(wrong, 0) << bad << " with a " << w[0] << "x" << w[1] << " window";
      EXPECT_TRUE(std::isfinite(out.at(6, 5))) << bad << " with a " << w[0] << "x" << w[1] << " window";
    }
    // A 2 x 2 window on (1, 10) covers columns 1 to 2 and rows 10 to 11, exactly the corner
    // without finite values.
    filter(in, 2, 2, out, status);
    EXPECT_TRUE(std::isnan(out.at(1, 10))) << bad;
  }
}

TEST_F(MedianFilter, SameRecordInAndOut) {
  Record in(6, 5), separate(6, 5);
  in.scrambled(3);
  // The separate output must come first, because the second call overwrites the input.
  // Neighbouring windows overlap, so the two agree only if medians already written do not enter
  // later windows.
  filter(in, 3, 3, separate, status);
  filter(in, 3, 3, in, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(in.r.data, separate.r.data);
}

TEST_F(MedianFilter, BadArgumentsLeaveTheOutputUnchanged) {
  struct Case {
    int32_t wx, wy, max_sort, max_column, out_x, out_y;
    int32_t expected;
  };
  // A 3 x 3 window needs 9 sorted entries and 3 column entries. Only the lengths passed are short;
  // the buffers themselves are made for 4 x 4.
  const Case cases[] = {
      {3, 3, 8, 3, 6, 5, 20005},   // sorted list one short
      {3, 3, 9, 2, 6, 5, 20037},   // column buffer one short
      {3, 3, 9, 3, 5, 5, 20005},   // region beyond the output's columns
      {3, 3, 9, 3, 6, 4, 20006},
      {0, 3, 9, 3, 6, 5, 20017},
      {3, 0, 9, 3, 6, 5, 20018},
  };
  for (const Case& c : cases) {
    Record in(6, 5, 1.0f), out(c.out_x, c.out_y, -1.0f);
    Work w(4, 4);
    IO_STATUS_RESET(status);
    MA_MEDFILTER(in.r, c.wx, c.wy, c.max_sort, c.max_column, out.r, w.column.data(), w.sorted.data(),
                 w.tags.data(), status);
    EXPECT_EQ(status, c.expected);
    EXPECT_EQ(position(), "Subroutine MA_MEDFILTER V0.4");
    for (float v : out.r.data) EXPECT_EQ(v, -1.0f);
  }

  Record in(6, 5), out(6, 5, -1.0f);
  Work w(3, 3);
  IO_STATUS_RESET(status);
  {
    ConsoleCapture cap;
    MA_MEDFILTER(in.r, 3, 3, 0, 3, out.r, w.column.data(), w.sorted.data(), w.tags.data(), status);
    EXPECT_EQ(cap.text(), "memory%dim%x =      6\nmax_sort =      0\nmax_column =      3\n");
  }
  // A sorted list of length zero gives 20001, whereas one that is merely too short, 8 for 9, gives
  // 20005 above.
  EXPECT_EQ(status, 20001);
  IO_STATUS_RESET(status);
  // Only the recorded dimension changes; the data keeps its 30 elements.
  out.r.dim.y = 0;
  {
    ConsoleCapture cap;
    MA_MEDFILTER(in.r, 3, 3, 9, 3, out.r, w.column.data(), w.sorted.data(), w.tags.data(), status);
    EXPECT_EQ(cap.text(), "memory%dim%y =      0\n");
  }
  EXPECT_EQ(status, 20002);
}

}  // namespace
}  // namespace talvo::test::median_filter_test
