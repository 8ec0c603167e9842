// Files that replace old ones, written in quick succession (the scans of a
// file series), put in place a few at a time. Each replacing file must be
// on the disk before it takes the old file's place (replace_file.h), and a
// disk asked for one file at a time commits its journal once for each; asked
// for a few together, it commits once for them all.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace talvo {

class temporary_file;

// A file that could not take the old one's place when its batch put it
// there: the old file stays, whole.
struct held_replacement_failure {
  std::string target;
  int error = 0;  // the system's error, or kTemporaryTaken (write_failure.h)
};

// While a batch is open, a replacing file committed on the thread that
// opened it has its writing to the disk started (without waiting) and is
// held, whole and locked in its private folder, until the held files are
// synced and renamed together, in the order committed: when 16 are held,
// when the first has been held half a second, before the program waits for
// input, as it ends, and when the batch finishes. Until then the old file
// stands as it was; a run that a signal ends removes the held files and
// leaves the old ones. A new file, which replaces none, takes its name at
// once, and so does a replacement committed more than half a second after
// the last was put in place: a slow series waits for the disk as before, a
// fast one seldom. Batches opened inside one another are one batch, the
// outermost.
class replacement_batch {
 public:
  replacement_batch();
  ~replacement_batch();
  replacement_batch(const replacement_batch&) = delete;
  replacement_batch& operator=(const replacement_batch&) = delete;

  // Puts every held file in place, closes the batch, and gives the files
  // that could not take their places since it opened, in order (none from
  // an inner batch, whose files the outer one puts in place).
  std::vector<held_replacement_failure> finish();

  struct state;

 private:
  std::unique_ptr<state> state_;  // null for an inner batch
};

// For the length of its scope, files committed on this thread take their
// places at once, batch or no batch, and those held before go first: for
// steps that must reach the disk in their order, as the two files of a pair.
class replacements_placed_now {
 public:
  replacements_placed_now();
  ~replacements_placed_now();
  replacements_placed_now(const replacements_placed_now&) = delete;
  replacements_placed_now& operator=(const replacements_placed_now&) = delete;

 private:
  replacement_batch::state* suspended_;
};

// For temporary_file::move_to: true when the batch open on this thread took
// the file, which replaces the file target names, to put it in place later;
// false when it is to take its place now.
bool hold_replacement(temporary_file& file, const std::string& target);

// Puts in place the files held by the batch open on this thread; their
// failures wait for the batch's finish().
void place_held_replacements();

}  // namespace talvo
