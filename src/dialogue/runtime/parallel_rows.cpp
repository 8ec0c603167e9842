#include "dialogue/runtime/parallel_rows.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace talvo {

namespace {

// Below this many pixels an image is turned on one thread: handing out
// blocks costs some microseconds a thread.
constexpr int64_t kPixelsPerThread = 1 << 18;
constexpr unsigned kMostThreads = 8;
constexpr unsigned kPartsPerThread = 4;

// How long a worker looks for a next job before it sleeps: long enough for
// the steps of one display (its range, the page, its pixels), which follow
// one another within some microseconds. Every worker that looks takes a
// core for that long after each job, from the thread that goes on with the
// command and from the rest of the machine.
constexpr std::chrono::microseconds kSpin{50};

// A pause in a busy wait, easing the core for its sibling.
inline void pause() {
#if defined(__SSE2__)
  _mm_pause();
#endif
}

// Set on a thread while it works on a block: a fill that deals out rows of
// its own does them on its own thread, the cores being taken already.
thread_local bool in_block = false;

// Runs block(index) with in_block set.
void run_block(const std::function<void(unsigned)>& block, unsigned index) {
  in_block = true;
  block(index);
  in_block = false;
}

// Worker threads kept between jobs: an image is shown after nearly every
// command, and starting and ending threads for each (their stacks mapped
// and unmapped) costs more than handing blocks to waiting ones. One job at
// a time; a call that finds the pool busy (from a second thread of the
// program) starts threads of its own instead. Before the program forks, the
// workers end (they are started again at the next job), so that a child
// process, which would have none of them, has none to miss.
class RowPool {
 public:
  explicit RowPool(unsigned workers) : workers_(workers) {}

  std::mutex& busy() { return busy_; }

  // Starts the workers if they are not running; the number of blocks (the
  // caller's included) a job can be dealt into. The caller holds busy().
  unsigned start() {
    if (threads_.empty()) {
      stopping_ = false;
      // A new worker waits for jobs after the present one.
      const uint64_t now = generation_.load(std::memory_order_acquire);
      try {
        for (unsigned w = 0; w < workers_; ++w) threads_.emplace_back([this, w, now] { serve(w + 1, now); });
      } catch (const std::exception&) {
        // Fewer threads than asked: those started serve.
      }
    }
    return static_cast<unsigned>(threads_.size()) + 1;
  }

  // Ends the workers. The caller holds busy().
  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    start_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
  }

  // Runs part(0) .. part(parts - 1), each once, here and on the first
  // helpers - 1 workers; returns when all are done. The parts are taken in
  // turn by whoever is free, so a worker that starts late (woken after the
  // others, or its core taken for a while) takes fewer of them rather than
  // holding up the job. The caller holds busy() and has started the
  // workers.
  void run(unsigned helpers, unsigned parts, const std::function<void(unsigned)>& part) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job_ = &part;
      helpers_ = helpers;
      parts_ = parts;
      next_ = 0;
      finished_ = 0;
      generation_.fetch_add(1, std::memory_order_release);
    }
    start_.notify_all();
    take_parts(generation_.load(std::memory_order_relaxed));
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return finished_ == parts_; });
    job_ = nullptr;
  }

 private:
  // Does parts of job `generation` until none is left to take.
  void take_parts(uint64_t generation) {
    for (;;) {
      const std::function<void(unsigned)>* job = nullptr;
      unsigned taken = 0;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (generation_.load(std::memory_order_relaxed) != generation || next_ >= parts_) return;
        taken = next_++;
        job = job_;
      }
      run_block(*job, taken);
      std::lock_guard<std::mutex> lock(mutex_);
      if (++finished_ == parts_) done_.notify_one();
    }
  }

  void serve(unsigned index, uint64_t seen) {
    for (;;) {
      // A worker that has just finished keeps its core for a moment, looking
      // for the next job: an image is shown in a few steps in quick
      // succession (its range, the page, its pixels), and a worker woken
      // from sleep may start late.
      const auto until = std::chrono::steady_clock::now() + kSpin;
      while (generation_.load(std::memory_order_acquire) == seen && std::chrono::steady_clock::now() < until)
        pause();
      bool helps = false;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        start_.wait(lock, [&] { return stopping_ || generation_.load(std::memory_order_relaxed) != seen; });
        if (stopping_) return;
        seen = generation_.load(std::memory_order_relaxed);
        helps = index < helpers_;
      }
      if (helps) take_parts(seen);
    }
  }

  const unsigned workers_;
  std::vector<std::thread> threads_;
  std::mutex busy_;
  std::mutex mutex_;
  std::condition_variable start_, done_;
  bool stopping_ = false;
  const std::function<void(unsigned)>* job_ = nullptr;
  unsigned helpers_ = 0, parts_ = 0, next_ = 0, finished_ = 0;
  std::atomic<uint64_t> generation_{0};
};

RowPool* pool = nullptr;

// Around a fork: the workers end before it (once any job has finished) and
// the pool is free again after it, in the parent and in the child.
void before_fork() {
  if (in_block) return;  // a fill that forks keeps the workers of its job
  pool->busy().lock();
  pool->stop();
}
void after_fork() {
  if (!in_block) pool->busy().unlock();
}

// The pool, made at first use and never destroyed.
RowPool& row_pool(unsigned cores) {
  static const bool made = [cores] {
    pool = new RowPool(cores - 1);
    pthread_atfork(before_fork, after_fork, after_fork);
    return true;
  }();
  (void)made;
  return *pool;
}

// Runs part(0) .. part(parts - 1) on threads started for this call only,
// each thread taking the next part not yet taken.
void with_own_threads(unsigned parts, unsigned threads, const std::function<void(unsigned)>& part) {
  std::atomic<unsigned> next{0};
  const auto take = [&] {
    for (unsigned p = next.fetch_add(1); p < parts; p = next.fetch_add(1)) run_block(part, p);
  };
  std::vector<std::thread> workers;
  try {
    workers.reserve(threads - 1);
    for (unsigned t = 1; t < threads; ++t) workers.emplace_back(take);
  } catch (const std::exception&) {
    // No more threads to be had: those started and this one share the parts.
  }
  take();
  for (std::thread& w : workers) w.join();
}

// The cores a job may use.
unsigned usable_cores() { return std::max(1u, std::min(std::thread::hardware_concurrency(), kMostThreads)); }

// Runs the parts on up to `threads` threads, the kept workers when they
// are free.
void run_parts(unsigned parts, unsigned threads, const std::function<void(unsigned)>& part) {
  const unsigned cores = usable_cores();
  RowPool& workers = row_pool(cores);
  std::unique_lock<std::mutex> held(workers.busy(), std::try_to_lock);
  if (!held.owns_lock()) return with_own_threads(parts, threads, part);
  threads = std::min(threads, workers.start());
  if (threads <= 1) {
    for (unsigned p = 0; p < parts; ++p) part(p);
    return;
  }
  workers.run(threads, parts, part);
}

}  // namespace

void for_row_blocks(int rows, int row_length, const std::function<void(int, int)>& fill) {
  if (rows < 1) return;
  const int64_t pixels = static_cast<int64_t>(rows) * std::max(row_length, 1);
  const auto wanted = static_cast<unsigned>(std::min<int64_t>(pixels / kPixelsPerThread, usable_cores()));
  const unsigned threads = std::min<unsigned>(std::max(wanted, 1u), static_cast<unsigned>(rows));
  if (threads <= 1 || in_block) {
    fill(0, rows);
    return;
  }
  // A few parts a thread, so that the parts even out between threads that
  // start at different times.
  const unsigned parts = std::min<unsigned>(threads * kPartsPerThread, static_cast<unsigned>(rows));
  const int part_rows = (rows + static_cast<int>(parts) - 1) / static_cast<int>(parts);
  run_parts(parts, threads, [&](unsigned t) {
    const int first = static_cast<int>(t) * part_rows;
    const int end = std::min(rows, first + part_rows);
    if (first < end) fill(first, end);
  });
}

void for_tasks(unsigned count, unsigned threads, const std::function<void(unsigned)>& task) {
  threads = std::min({threads, count, usable_cores()});
  if (threads <= 1 || in_block) {
    for (unsigned t = 0; t < count; ++t) task(t);
    return;
  }
  run_parts(count, threads, task);
}

}  // namespace talvo
