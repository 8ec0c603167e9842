// Rows of an image shared out between threads: each row exactly once,
// whatever the shape.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "dialogue/runtime/parallel_rows.h"

namespace talvo::test::parallel_rows_test {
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

// Counts how often each row of a large image is filled.
struct RowCounts {
  explicit RowCounts(int rows) : seen(static_cast<std::size_t>(rows)) {}
  void fill(int first, int end) {
    for (int r = first; r < end; ++r) ++seen[static_cast<std::size_t>(r)];
  }
  int rows_not_once() const {
    int wrong = 0;
    for (const auto& n : seen) wrong += n.load() != 1;
    return wrong;
  }
  std::vector<std::atomic<int>> seen;
};

// Jobs one after another (the worker threads are kept between them), jobs
// whose blocks deal out rows again, and jobs from two threads at once (one
// finds the workers taken): every row of each exactly once.
TEST(ParallelRows, RepeatedNestedAndConcurrentJobs) {
  for (int job = 0; job < 200; ++job) {
    RowCounts counts(1000 + job);
    for_row_blocks(1000 + job, 4096, [&](int first, int end) { counts.fill(first, end); });
    ASSERT_EQ(counts.rows_not_once(), 0) << "job " << job;
  }

  RowCounts outer(512);
  std::vector<RowCounts> inner;
  for (int r = 0; r < 512; ++r) inner.emplace_back(300);
  for_row_blocks(512, 1 << 20, [&](int first, int end) {
    outer.fill(first, end);
    for (int r = first; r < end; ++r)
      for_row_blocks(300, 1 << 20, [&](int a, int b) { inner[static_cast<std::size_t>(r)].fill(a, b); });
  });
  EXPECT_EQ(outer.rows_not_once(), 0);
  int inner_wrong = 0;
  for (const RowCounts& c : inner) inner_wrong += c.rows_not_once();
  EXPECT_EQ(inner_wrong, 0);

  std::vector<RowCounts> a, b;
  for (int j = 0; j < 50; ++j) {
    a.emplace_back(2048);
    b.emplace_back(2048);
  }
  std::thread other([&] {
    for (RowCounts& c : b) for_row_blocks(2048, 2048, [&](int first, int end) { c.fill(first, end); });
  });
  for (RowCounts& c : a) for_row_blocks(2048, 2048, [&](int first, int end) { c.fill(first, end); });
  other.join();
  int wrong = 0;
  for (const RowCounts& c : a) wrong += c.rows_not_once();
  for (const RowCounts& c : b) wrong += c.rows_not_once();
  EXPECT_EQ(wrong, 0);
}

// Tasks shared on the kept workers: each exactly once whatever the count
// and the threads offered, on several threads when more than one is
// offered, the tasks of a task on its own thread, and while another thread
// of the program holds the workers with a job of rows.
TEST(ParallelTasks, EveryTaskOnceOnTheThreadsOffered) {
  struct Case {
    unsigned count, threads;
  } cases[] = {{0, 8}, {1, 8}, {9, 1}, {9, 8}, {9, 100}, {3, 2}, {200, 8}};
  for (const Case& c : cases) {
    std::vector<std::atomic<int>> seen(c.count);
    for_tasks(c.count, c.threads, [&](unsigned t) { ++seen[t]; });
    int wrong = 0;
    for (const auto& n : seen) wrong += n.load() != 1;
    EXPECT_EQ(wrong, 0) << c.count << " tasks on " << c.threads;
  }

  // Tasks that wait for each other can only end if two threads run them.
  if (std::thread::hardware_concurrency() >= 2) {
    std::atomic<int> arrived{0};
    for_tasks(2, 2, [&](unsigned) {
      ++arrived;
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (arrived.load() < 2 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    });
    EXPECT_EQ(arrived.load(), 2);
  }

  std::vector<std::vector<std::atomic<int>>> inner(16);
  for (auto& v : inner) v = std::vector<std::atomic<int>>(16);
  std::thread rows([] {
    for (int job = 0; job < 50; ++job) {
      RowCounts counts(2048);
      for_row_blocks(2048, 2048, [&](int first, int end) { counts.fill(first, end); });
      EXPECT_EQ(counts.rows_not_once(), 0);
    }
  });
  for (int job = 0; job < 20; ++job) {
    for (auto& v : inner)
      for (auto& n : v) n = 0;
    for_tasks(16, 8, [&](unsigned t) { for_tasks(16, 8, [&](unsigned u) { ++inner[t][u]; }); });
    int wrong = 0;
    for (const auto& v : inner)
      for (const auto& n : v) wrong += n.load() != 1;
    ASSERT_EQ(wrong, 0) << "job " << job;
  }
  rows.join();
}

// A child process forked after large jobs deals out rows of its own (the
// parent's workers are not in it), and the parent goes on dealing them out.
TEST(ParallelRows, JobsOnBothSidesOfAFork) {
  RowCounts before(2048);
  for_row_blocks(2048, 2048, [&](int first, int end) { before.fill(first, end); });
  ASSERT_EQ(before.rows_not_once(), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    RowCounts in_child(2048);
    for_row_blocks(2048, 2048, [&](int first, int end) { in_child.fill(first, end); });
    _exit(in_child.rows_not_once() == 0 ? 0 : 3);
  }
  int how = 0;
  ASSERT_EQ(waitpid(child, &how, 0), child);
  EXPECT_TRUE(WIFEXITED(how) && WEXITSTATUS(how) == 0) << how;
  RowCounts after(2048);
  for_row_blocks(2048, 2048, [&](int first, int end) { after.fill(first, end); });
  EXPECT_EQ(after.rows_not_once(), 0);
}

}  // namespace
}  // namespace talvo::test::parallel_rows_test
