// Replacing files held by a batch and put in place a few at a time: each
// file stands either as it was or whole and new, never in between; all
// take their places, in order, by the batch's end; new files, pairs, and a
// replacement after a pause are not held; a held file taken away by
// another program is a failure that leaves the old file; and a run that a
// signal ends leaves the old files and nothing else.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "dialogue/outputs/paired_outputs.h"
#include "dialogue/outputs/pending_temporaries.h"
#include "dialogue/outputs/replace_file.h"
#include "dialogue/outputs/replacement_batch.h"
#include "dialogue/outputs/write_failure.h"
#include "support/capture.h"
#include "support/file_size_limit.h"
#include "support/file_text.h"
#include "support/scratch_folder.h"

namespace replacement_batch_test {
namespace {

using talvo::test::folder_entries;
using talvo::test::read_file;
using talvo::test::write_file;
using steady = std::chrono::steady_clock;

class ReplacementBatch : public talvo::test::FreshRun {
 protected:
  std::string path(const std::string& name) const { return scratch_.path(name); }

  // Names f00 .. f<count-1>, each holding its old text.
  std::vector<std::string> old_files(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
      names.push_back("f" + std::to_string(i / 10) + std::to_string(i % 10));
      write_file(path(names.back()), old_text(i));
    }
    return names;
  }
  static std::string old_text(int i) { return "old " + std::to_string(i) + "\n"; }
  static std::string new_text(int i) { return "the new file " + std::to_string(i) + ", longer than the old\n"; }

  // Writes and commits the replacement of the file named.
  static bool replace(const std::string& file, const std::string& text) {
    talvo::file_replacement replacement(file);
    write_file(replacement.temporary(), text);
    return replacement.commit();
  }

  talvo::test::ScratchFolder scratch_{"batch_scratch"};
};

TEST_F(ReplacementBatch, EveryFileStandsOldOrWholeUntilTheBatchPutsThemAllInPlace) {
  // Fewer than a batch holds at most, and more, so that a part is put in
  // place on the way.
  for (const int count : {5, 16, 37}) {
    SCOPED_TRACE(count);
    for (const std::string& entry : folder_entries(scratch_.root()))
      std::filesystem::remove_all(scratch_.root() / entry);
    const std::vector<std::string> names = old_files(count);
    const steady::time_point opened = steady::now();
    talvo::replacement_batch batch;
    int held = 0;
    for (int i = 0; i < count; ++i) {
      ASSERT_TRUE(replace(path(names[i]), new_text(i)));
      for (int k = 0; k <= i; ++k) {
        const std::string now = read_file(path(names[k]));
        ASSERT_TRUE(now == old_text(k) || now == new_text(k)) << names[k] << ": " << now;
        held += k == i && now == old_text(k) ? 1 : 0;
      }
    }
    // A machine that took half a second for these puts each in place at
    // once; else they were held.
    if (steady::now() - opened < std::chrono::milliseconds(400)) {
      EXPECT_GT(held, 0);
    }
    EXPECT_TRUE(batch.finish().empty());
    for (int i = 0; i < count; ++i) EXPECT_EQ(read_file(path(names[i])), new_text(i)) << names[i];
    EXPECT_EQ(folder_entries(scratch_.root()), names);
  }
}

TEST_F(ReplacementBatch, SixteenHeldFilesArePutInPlaceAtOnce) {
  const std::vector<std::string> names = old_files(16);
  talvo::replacement_batch batch;
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(replace(path(names[i]), new_text(i)));
  // Whether they were held or each went at once (a slow machine), all are
  // in place without the batch's end.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(read_file(path(names[i])), new_text(i)) << names[i];
  EXPECT_EQ(folder_entries(scratch_.root()), names);
}

TEST_F(ReplacementBatch, NewFilesPairsAndReplacementsAfterAPauseAreNotHeld) {
  const std::vector<std::string> names = old_files(3);
  talvo::replacement_batch batch;
  // A new file takes its name at once.
  ASSERT_TRUE(replace(path("new"), new_text(9)));
  EXPECT_EQ(read_file(path("new")), new_text(9));
  // A pair reaches the disk in its order: both in place when it returns,
  // and the file held before it too.
  ASSERT_TRUE(replace(path(names[0]), new_text(0)));
  {
    talvo::file_replacement data(path(names[1]));
    talvo::file_replacement header(path(names[2]));
    write_file(data.temporary(), new_text(1));
    write_file(header.temporary(), new_text(2));
    ASSERT_EQ(talvo::commit_pair(data, header), talvo::pair_failure::none);
  }
  for (int i = 0; i < 3; ++i) EXPECT_EQ(read_file(path(names[i])), new_text(i)) << names[i];
  // A replacement long after the last goes at once.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  ASSERT_TRUE(replace(path(names[0]), "again\n"));
  EXPECT_EQ(read_file(path(names[0])), "again\n");
  EXPECT_TRUE(batch.finish().empty());
}

TEST_F(ReplacementBatch, HeldFilesTakeTheirPlacesBeforeTheProgramWaitsForInput) {
  const std::vector<std::string> names = old_files(3);
  talvo::replacement_batch batch;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(replace(path(names[i]), new_text(i)));
  talvo::sync_replaced_folders();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(read_file(path(names[i])), new_text(i)) << names[i];
  EXPECT_TRUE(batch.finish().empty());
}

TEST_F(ReplacementBatch, AHeldFileTakenAwayIsAFailureThatLeavesTheOldFile) {
  const std::vector<std::string> names = old_files(3);
  talvo::replacement_batch batch;
  std::string taken;
  for (int i = 0; i < 3; ++i) {
    talvo::file_replacement replacement(path(names[i]));
    write_file(replacement.temporary(), new_text(i));
    if (i == 1) taken = replacement.temporary();
    ASSERT_TRUE(replacement.commit());
  }
  // Removed by another program while the batch held it (or after it was
  // put in place, on a machine too slow to hold it: nothing to see then).
  const bool was_held = ::unlink(taken.c_str()) == 0;
  const std::vector<talvo::held_replacement_failure> failures = batch.finish();
  EXPECT_EQ(read_file(path(names[0])), new_text(0));
  EXPECT_EQ(read_file(path(names[2])), new_text(2));
  if (was_held) {
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].target, path(names[1]));
    EXPECT_EQ(failures[0].error, talvo::kTemporaryTaken);
    EXPECT_EQ(read_file(path(names[1])), old_text(1));
  } else {
    EXPECT_TRUE(failures.empty());
  }
  EXPECT_EQ(folder_entries(scratch_.root()), names);
}

TEST_F(ReplacementBatch, ASignalThatEndsTheRunLeavesTheOldFilesAndNothingElse) {
  const std::vector<std::string> names = old_files(5);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    ::signal(SIGTERM, SIG_DFL);
    talvo::remove_temporaries_on_signals();
    talvo::replacement_batch batch;
    for (int i = 0; i < 5; ++i)
      if (!replace(path(names[i]), new_text(i))) ::_exit(3);
    ::raise(SIGTERM);
    ::_exit(0);
  }
  int wait_status = 0;
  ASSERT_EQ(::waitpid(child, &wait_status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(wait_status) && WTERMSIG(wait_status) == SIGTERM) << wait_status;
  EXPECT_EQ(folder_entries(scratch_.root()), names);
  for (int i = 0; i < 5; ++i) {
    const std::string now = read_file(path(names[i]));
    EXPECT_TRUE(now == old_text(i) || now == new_text(i)) << names[i] << ": " << now;
  }
}

}  // namespace
}  // namespace replacement_batch_test
