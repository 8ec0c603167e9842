// The temporaries that ended runs left: which names are a temporary's, and
// what a run removes from a folder (only a regular file of its user, named
// as a temporary, whose process is gone, last changed before the run
// began).
#include "dialogue/outputs/stale_temporaries.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "dialogue/outputs/replace_file.h"
#include "dialogue/state_resets.h"
#include "support/ended_process.h"
#include "support/file_size_limit.h"
#include "support/file_text.h"
#include "support/scratch_folder.h"

namespace stale_temporaries_test {
namespace {

namespace fs = std::filesystem;
using talvo::temporary_owner;
using talvo::test::ended_process;

// Waits until the file system's clock has moved on from the files just
// written.
void next_tick() { std::this_thread::sleep_for(std::chrono::milliseconds(25)); }

TEST(StaleTemporaries, TheNamesOfTemporaries) {
  const struct {
    const char* entry;
    pid_t owner;
  } names[] = {
      {".x.tvo.123-0123456789abcdef.tmp", 123},
      {"..talvo.def.4567-00000000000000aa.tmp", 4567},
      {".a-b.c.9.9-ffffffffffffffff.tmp", 9},
      {".x.2147483647-0123456789abcdef.tmp", 2147483647},
      {"x.tvo.123-0123456789abcdef.tmp", -1},        // not hidden
      {"..123-0123456789abcdef.tmp", -1},             // no file's name
      {".x.tvo.123-0123456789abcdeF.tmp", -1},        // upper case
      {".x.tvo.123-0123456789abcde.tmp", -1},         // 15 digits
      {".x.tvo.123-0123456789abcdef0.tmp", -1},       // 17 digits
      {".x.tvo.123_0123456789abcdef.tmp", -1},        // no dash
      {".x.tvo.-0123456789abcdef.tmp", -1},           // no process id
      {".x.tvo.0123-0123456789abcdef.tmp", -1},       // a leading zero
      {".x.tvo.0-0123456789abcdef.tmp", -1},          // process 0
      {".x.tvo.+12-0123456789abcdef.tmp", -1},        // a sign
      {".x.tvo.1a2-0123456789abcdef.tmp", -1},        // not decimal
      {".x.2147483648-0123456789abcdef.tmp", -1},     // beyond a process id
      {".x.tvo123-0123456789abcdef.tmp", -1},         // no dot before the id
      {".x.tvo.123-0123456789abcdef.tmp.bak", -1},    // another end
      {".x.tvo.123-0123456789abcdef.TMP", -1},
      {".x.tvo.123-0123456789abcdef", -1},
      {"", -1},
  };
  for (const auto& name : names) EXPECT_EQ(temporary_owner(name.entry), name.owner) << name.entry;
}

// The names the run forms for its temporaries, a name cut to fit the file
// system's longest included, are named as temporaries with its process id.
TEST(StaleTemporaries, TheRunsOwnTemporariesAreNamedAsTemporaries) {
  talvo::test::ScratchFolder scratch("stale_names");
  for (const std::string& name : {std::string("x.tvo"), std::string(".talvo.def"), std::string(250, 'n')}) {
    const talvo::temporary_file temporary(scratch.path(name));
    ASSERT_GE(temporary.descriptor(), 0);
    EXPECT_EQ(temporary_owner(fs::path(temporary.path()).filename().string()), ::getpid()) << temporary.path();
  }
}

TEST(StaleTemporaries, OnlyWhatEndedRunsLeftIsRemoved) {
  talvo::test::ScratchFolder scratch("stale_sweep");
  const fs::path folder = scratch.root() / "data";
  const fs::path elsewhere = scratch.root() / "elsewhere";
  fs::create_directories(folder);
  fs::create_directories(elsewhere);
  const std::string ended = std::to_string(ended_process());
  const std::string alive = std::to_string(::getpid());
  const std::string tag = "-0123456789abcdef.tmp";
  auto plant = [&](const std::string& name) { talvo::test::write_file((folder / name).string(), "left\n"); };
  // Removed: the temporaries of an output and of the defaults file of a
  // run that has ended.
  plant(".x.tvo." + ended + tag);
  plant("..talvo.def." + ended + tag);
  // Kept: a run still going (this one, and the first process, which may be
  // another user's), other names, and what is not a regular file.
  plant(".x.tvo." + alive + tag);
  plant(".x.tvo.1" + tag);
  plant("x.tvo." + ended + tag);
  plant(".x.tvo." + ended + "-0123456789ABCDEF.tmp");
  plant(".x.tvo." + ended + tag + ".bak");
  plant("kept.tvo");
  fs::create_directory(folder / (".folder." + ended + tag));
  ASSERT_EQ(::mkfifo((folder / (".pipe." + ended + tag)).c_str(), 0600), 0);
  talvo::test::write_file((elsewhere / "target").string(), "target\n");
  fs::create_symlink(elsewhere / "target", folder / (".link." + ended + tag));
  std::vector<std::string> kept = {".folder." + ended + tag, ".link." + ended + tag, ".pipe." + ended + tag,
                                   ".x.tvo." + alive + tag, ".x.tvo." + ended + "-0123456789ABCDEF.tmp",
                                   ".x.tvo." + ended + tag + ".bak", ".x.tvo.1" + tag, "kept.tvo",
                                   "x.tvo." + ended + tag};
  // Kept: another user's file, where the run may give it to them.
  if (::geteuid() == 0) {
    plant(".theirs." + ended + tag);
    ASSERT_EQ(::chown((folder / (".theirs." + ended + tag)).c_str(), 12345, 12345), 0);
    kept.push_back(".theirs." + ended + tag);
  }
  // This run begins here, a tick of the file system's clock later: a file
  // changed from now on belongs to a run still going, whatever its process
  // id says.
  next_tick();
  talvo::reset_subsystem_states();
  plant(".late." + ended + tag);
  kept.push_back(".late." + ended + tag);
  std::sort(kept.begin(), kept.end());

  talvo::remove_stale_temporaries_beside((folder / "x.tvo").string());
  EXPECT_EQ(talvo::test::folder_entries(folder), kept);
  EXPECT_EQ(talvo::test::read_file((elsewhere / "target").string()), "target\n");
  EXPECT_EQ(talvo::test::folder_entries(elsewhere), std::vector<std::string>{"target"});
}

// A temporary is made where the ended run's temporary lies: the folder is
// cleared as the new one is made, and the new one is the run's until it
// is renamed.
TEST(StaleTemporaries, MakingATemporaryClearsItsFolder) {
  talvo::test::ScratchFolder scratch("stale_on_replace");
  const std::string ended = std::to_string(ended_process());
  const std::string left = ".x.tvo." + ended + "-00000000000000ff.tmp";
  talvo::test::write_file(scratch.path(left), "part of an image");
  talvo::test::write_file(scratch.path("x.tvo"), "old");
  next_tick();
  talvo::reset_subsystem_states();
  talvo::file_replacement replacement(scratch.path("x.tvo"));
  const std::string temporary = fs::path(replacement.temporary()).filename().string();
  EXPECT_EQ(talvo::test::folder_entries(scratch.root()), (std::vector<std::string>{temporary, "x.tvo"}));
  EXPECT_TRUE(replacement.commit());
  EXPECT_EQ(talvo::test::folder_entries(scratch.root()), std::vector<std::string>{"x.tvo"});
}

}  // namespace
}  // namespace stale_temporaries_test
