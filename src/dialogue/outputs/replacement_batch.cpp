#include "dialogue/outputs/replacement_batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <utility>

#include "dialogue/console/messages.h"
#include "dialogue/outputs/replace_file.h"
#include "dialogue/outputs/unwritable_reason.h"
#include "dialogue/outputs/write_failure.h"

namespace talvo {

namespace {

using clock_type = std::chrono::steady_clock;

// Files held at most, each with three descriptors (its own, its private
// folder's and its folder's), well inside the table of temporaries that a
// signal removes (pending_temporaries.h).
constexpr std::size_t kMostHeld = 16;
// How long the first held file waits at most, and the pause after which a
// replacement takes its place at once.
constexpr auto kLongestHold = std::chrono::milliseconds(500);

}  // namespace

struct replacement_batch::state {
  struct held_file {
    temporary_file file;
    std::string target;
  };
  std::vector<held_file> held;
  std::vector<held_replacement_failure> failures;
  clock_type::time_point first_held;
  clock_type::time_point last_placed = clock_type::now();
};

namespace {

thread_local replacement_batch::state* t_open = nullptr;

// All held files to the disk first, so that the disk commits them together,
// then each renamed over its old file.
void place_all(replacement_batch::state& batch) {
  std::vector<int> synced(batch.held.size(), 0);
  for (std::size_t i = 0; i < batch.held.size(); ++i)
    synced[i] = ::fdatasync(batch.held[i].file.descriptor()) == 0 ? 0 : errno;
  for (std::size_t i = 0; i < batch.held.size(); ++i) {
    replacement_batch::state::held_file& held = batch.held[i];
    if (synced[i] == 0 && held.file.put_in_place(held.target, true)) continue;
    const int error = synced[i] != 0 ? synced[i] : errno;
    held.file.remove();
    batch.failures.push_back({held.target, error});
  }
  batch.held.clear();
  batch.last_placed = clock_type::now();
}

// The files that could not take their places, where no owner of the batch
// reports them in its own words.
void say_failures(const std::vector<held_replacement_failure>& failures) {
  for (const held_replacement_failure& failure : failures)
    say(unwritable_warning("file", failure.target, write_failure_reason(failure.error)));
}

// A run that ends with a batch open (its last command ended it) puts the
// held files in place and says which could not take their places.
void place_at_exit() {
  if (t_open == nullptr) return;
  place_all(*t_open);
  say_failures(std::exchange(t_open->failures, {}));
}

}  // namespace

replacement_batch::replacement_batch() {
  if (t_open != nullptr) return;
  static const bool at_exit = std::atexit(place_at_exit) == 0;
  (void)at_exit;
  state_ = std::make_unique<state>();
  t_open = state_.get();
}

replacement_batch::~replacement_batch() {
  if (state_ != nullptr) say_failures(finish());
}

std::vector<held_replacement_failure> replacement_batch::finish() {
  if (state_ == nullptr) return {};
  place_all(*state_);
  if (t_open == state_.get()) t_open = nullptr;
  std::vector<held_replacement_failure> failures = std::move(state_->failures);
  state_.reset();
  return failures;
}

replacements_placed_now::replacements_placed_now() : suspended_(t_open) {
  if (suspended_ != nullptr) place_all(*suspended_);
  t_open = nullptr;
}

replacements_placed_now::~replacements_placed_now() { t_open = suspended_; }

bool hold_replacement(temporary_file& file, const std::string& target) {
  replacement_batch::state* batch = t_open;
  if (batch == nullptr || file.descriptor() < 0) return false;
  struct stat old {};
  if (::lstat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return false;
  const clock_type::time_point now = clock_type::now();
  if (batch->held.empty() && now - batch->last_placed > kLongestHold) {
    // A replacement long after the last waits for nothing else.
    batch->last_placed = now;
    return false;
  }
  // The disk starts writing the file now; the sync then waits only for
  // what is left, and the disk's commit.
  ::sync_file_range(file.descriptor(), 0, 0, SYNC_FILE_RANGE_WRITE);
  if (batch->held.empty()) batch->first_held = now;
  batch->held.push_back({std::move(file), target});
  if (batch->held.size() >= kMostHeld || now - batch->first_held >= kLongestHold) place_all(*batch);
  return true;
}

void place_held_replacements() {
  if (t_open != nullptr && !t_open->held.empty()) place_all(*t_open);
}

}  // namespace talvo
