#include "dialogue/parallel_rows.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <thread>
#include <vector>

namespace talvo {

namespace {

// Below this many pixels an image is turned on one thread: a thread's start
// and join cost some tens of microseconds.
constexpr int64_t kPixelsPerThread = 1 << 18;
constexpr unsigned kMostThreads = 8;

}  // namespace

void for_row_blocks(int rows, int row_length, const std::function<void(int, int)>& fill) {
  if (rows < 1) return;
  const int64_t pixels = static_cast<int64_t>(rows) * std::max(row_length, 1);
  const unsigned cores = std::max(1u, std::min(std::thread::hardware_concurrency(), kMostThreads));
  const auto wanted = static_cast<unsigned>(std::min<int64_t>(pixels / kPixelsPerThread, cores));
  const unsigned threads = std::min<unsigned>(std::max(wanted, 1u), static_cast<unsigned>(rows));
  if (threads <= 1) {
    fill(0, rows);
    return;
  }
  std::vector<std::thread> workers;
  workers.reserve(threads - 1);
  const int block = (rows + static_cast<int>(threads) - 1) / static_cast<int>(threads);
  try {
    for (unsigned t = 1; t < threads; ++t) {
      const int first = static_cast<int>(t) * block;
      const int end = std::min(rows, first + block);
      if (first >= end) break;
      workers.emplace_back(fill, first, end);
    }
  } catch (const std::exception&) {
    // No more threads to be had: the rows not handed out are done here.
    const int handed = static_cast<int>(workers.size() + 1) * block;
    if (handed < rows) fill(handed, rows);
  }
  fill(0, std::min(rows, block));
  for (std::thread& w : workers) w.join();
}

}  // namespace talvo
