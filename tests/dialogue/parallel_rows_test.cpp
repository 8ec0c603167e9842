// Rows of an image shared out between threads: each row exactly once,
// whatever the shape.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "dialogue/parallel_rows.h"

namespace talvo::test {
namespace {

TEST(ParallelRows, EveryRowOnceForAnyShape) {
  struct Shape {
    int rows, row_length;
  } shapes[] = {{1, 1}, {1, 4000000}, {3, 1000000}, {7, 300000}, {2048, 2048}, {4097, 1024}, {100, 10}, {0, 10}};
  for (const Shape& s : shapes) {
    std::vector<std::atomic<int>> seen(static_cast<std::size_t>(s.rows));
    std::atomic<int> bad_blocks{0};
    for_row_blocks(s.rows, s.row_length, [&](int first, int end) {
      if (first < 0 || end > s.rows || first >= end) ++bad_blocks;
      for (int r = first; r < end; ++r) ++seen[static_cast<std::size_t>(r)];
    });
    EXPECT_EQ(bad_blocks.load(), 0) << s.rows << " x " << s.row_length;
    int wrong = 0;
    for (const auto& n : seen) wrong += n.load() != 1;
    EXPECT_EQ(wrong, 0) << s.rows << " x " << s.row_length;
  }
}

}  // namespace
}  // namespace talvo::test
