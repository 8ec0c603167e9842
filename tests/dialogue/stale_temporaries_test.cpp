// The temporaries that ended runs left: which names are a temporary's
// private folder, and what a run removes from a folder (only a private
// folder of its user, made on its host, whose files no run holds).
#include "dialogue/outputs/stale_temporaries.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/outputs/replace_file.h"
#include "dialogue/state_resets.h"
#include "support/ended_process.h"
#include "support/file_size_limit.h"
#include "support/file_text.h"
#include "support/left_temporary.h"
#include "support/scratch_folder.h"

namespace stale_temporaries_test {
namespace {

namespace fs = std::filesystem;
using talvo::temporary_owner;
using talvo::test::ended_process;
using talvo::test::leave_temporary;

TEST(StaleTemporaries, TheNamesOfTemporaries) {
  const struct {
    const char* entry;
    pid_t owner;
  } names[] = {
      {".x.tvo.vm.0123456789abcdef.123-0123456789abcdef.tmp", 123},
      {"..talvo.def.host-1.00000000000000aa.4567-00000000000000aa.tmp", 4567},
      {".a-b.c.9.H.ffffffffffffffff.9-ffffffffffffffff.tmp", 9},
      {".x.h.0123456789abcdef.2147483647-0123456789abcdef.tmp", 2147483647},
      {"x.tvo.vm.0123456789abcdef.123-0123456789abcdef.tmp", -1},   // not hidden
      {"..vm.0123456789abcdef.123-0123456789abcdef.tmp", -1},       // no file's name
      {".x.0123456789abcdef.123-0123456789abcdef.tmp", -1},         // no host
      {".x.tvo.v_m.0123456789abcdef.123-0123456789abcdef.tmp", -1}, // not a host's character
      {".x.tvo.vm.0123456789abcde.123-0123456789abcdef.tmp", -1},   // 15 digits of the boot
      {".x.tvo.vm.0123456789ABCDEF.123-0123456789abcdef.tmp", -1},  // upper case
      {".x.tvo.vm.0123456789abcdef.123-0123456789abcdeF.tmp", -1},
      {".x.tvo.vm.0123456789abcdef.123-0123456789abcde.tmp", -1},   // 15 digits
      {".x.tvo.vm.0123456789abcdef.123-0123456789abcdef0.tmp", -1}, // 17 digits
      {".x.tvo.vm.0123456789abcdef.123_0123456789abcdef.tmp", -1},  // no dash
      {".x.tvo.vm.0123456789abcdef.-0123456789abcdef.tmp", -1},     // no process id
      {".x.tvo.vm.0123456789abcdef.0123-0123456789abcdef.tmp", -1}, // a leading zero
      {".x.tvo.vm.0123456789abcdef.+12-0123456789abcdef.tmp", -1},  // a sign
      {".x.h.0123456789abcdef.2147483648-0123456789abcdef.tmp", -1}, // beyond a process id
      {".x.tvo.123-0123456789abcdef.tmp", -1},                       // no host nor boot
      {".x.tvo.vm.0123456789abcdef.123-0123456789abcdef.tmp~", -1},  // another end
      {".x.tvo.vm.0123456789abcdef.123-0123456789abcdef", -1},
      {"", -1},
  };
  for (const auto& name : names) EXPECT_EQ(temporary_owner(name.entry), name.owner) << name.entry;
}

// The private folders the run makes for its temporaries, a name cut to
// fit the file system's longest included, are named as temporaries' with
// its process id, its host and its boot, and only its user may enter them.
TEST(StaleTemporaries, TheRunsOwnTemporariesStandInPrivateFoldersNamedAfterTheRun) {
  talvo::test::ScratchFolder scratch("stale_names");
  for (const std::string& name : {std::string("x.tvo"), std::string(".talvo.def"), std::string(250, 'n')}) {
    const talvo::temporary_file temporary(scratch.path(name));
    ASSERT_GE(temporary.descriptor(), 0);
    const fs::path folder = fs::path(temporary.path()).parent_path();
    EXPECT_EQ(folder.parent_path(), scratch.root());
    EXPECT_EQ(fs::path(temporary.path()).filename(), name);
    talvo::temporary_origin origin;
    const std::string folder_name = folder.filename().string();
    ASSERT_TRUE(talvo::temporary_origin_of(folder_name, origin)) << temporary.path();
    EXPECT_EQ(origin.pid, ::getpid());
    EXPECT_EQ(std::string(origin.host) + "." + std::string(origin.boot), talvo::temporary_host_and_boot());
    struct stat info {};
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_EQ(info.st_uid, ::geteuid());
  }
  EXPECT_EQ(talvo::test::folder_entries(scratch.root()), std::vector<std::string>{});
}

TEST(StaleTemporaries, OnlyWhatNoRunHoldsIsRemoved) {
  talvo::test::ScratchFolder scratch("stale_sweep");
  const fs::path folder = scratch.root() / "data";
  const fs::path elsewhere = scratch.root() / "elsewhere";
  fs::create_directories(folder);
  fs::create_directories(elsewhere);
  const pid_t ended = ended_process();
  // This run's own temporary, made first: the folder is swept afresh below.
  const talvo::temporary_file ours((folder / "ours.tvo").string());
  ASSERT_GE(ours.descriptor(), 0);
  talvo::reset_subsystem_states();
  // Removed: the temporaries of an output and of the defaults file of a
  // run that has ended; one of this host's earlier boot; a private folder
  // left empty.
  leave_temporary(folder, "x.tvo", ended, "left\n");
  leave_temporary(folder, ".talvo.def", ended, "left\n");
  const std::string host = talvo::temporary_host_and_boot().substr(0, talvo::temporary_host_and_boot().find('.'));
  leave_temporary(folder, "y.tvo", ::getpid(), "left\n", host + ".00000000000000aa");
  fs::create_directory(folder / talvo::test::temporary_folder_name("z.tvo", ended));
  // Kept: a temporary that a run holds, whatever its process id says here
  // (one in another process namespace, or stopped), this run's, another
  // host's, and what is not named so or is not a private folder.
  const std::string held = leave_temporary(folder, "held.tvo", ended, "held\n");
  const talvo::test::HeldTemporary holder(folder / held / "held.tvo");
  ASSERT_TRUE(holder.held());
  std::vector<std::string> kept = {held, fs::path(ours.path()).parent_path().filename().string()};
  kept.push_back(leave_temporary(folder, "x.tvo", ended, "left\n", "another-host.0123456789abcdef"));
  const std::string file_named = talvo::test::temporary_folder_name("plain", ended);
  talvo::test::write_file((folder / file_named).string(), "a file\n");
  kept.push_back(file_named);
  const std::string pipe_inside = leave_temporary(folder, "p.tvo", ended, "left\n");
  fs::remove(folder / pipe_inside / "p.tvo");
  ASSERT_EQ(::mkfifo((folder / pipe_inside / "p.tvo").c_str(), 0600), 0);
  kept.push_back(pipe_inside);
  const std::string other_name = "x.tvo." + std::to_string(ended) + "-0123456789abcdef.tmp";
  fs::create_directory(folder / other_name);
  talvo::test::write_file((folder / other_name / "x.tvo").string(), "left\n");
  kept.push_back(other_name);
  talvo::test::write_file((elsewhere / "target").string(), "target\n");
  const std::string link = talvo::test::temporary_folder_name("link", ended);
  fs::create_directory_symlink(elsewhere, folder / link);
  kept.push_back(link);
  kept.push_back("kept.tvo");
  talvo::test::write_file((folder / "kept.tvo").string(), "kept\n");
  // Kept: another user's private folder, where the run may give it to them.
  if (::geteuid() == 0) {
    kept.push_back(leave_temporary(folder, "theirs.tvo", ended, "left\n"));
    ASSERT_EQ(::chown((folder / kept.back()).c_str(), 12345, 12345), 0);
  }
  std::sort(kept.begin(), kept.end());

  talvo::remove_stale_temporaries_beside((folder / "x.tvo").string());
  EXPECT_EQ(talvo::test::folder_entries(folder), kept);
  EXPECT_EQ(talvo::test::read_file((folder / held / "held.tvo").string()), "held\n");
  EXPECT_GE(ours.descriptor(), 0);
  EXPECT_TRUE(ours.still_named());
  EXPECT_EQ(talvo::test::folder_entries(elsewhere), std::vector<std::string>{"target"});
}

// A temporary is made where the ended run's temporary lies: the folder is
// cleared as the new one is made, and the new one is the run's until it
// is renamed.
TEST(StaleTemporaries, MakingATemporaryClearsItsFolder) {
  talvo::test::ScratchFolder scratch("stale_on_replace");
  leave_temporary(scratch.root(), "x.tvo", ended_process(), "part of an image");
  talvo::test::write_file(scratch.path("x.tvo"), "old");
  talvo::reset_subsystem_states();
  talvo::file_replacement replacement(scratch.path("x.tvo"));
  const std::string temporary = fs::path(replacement.temporary()).parent_path().filename().string();
  EXPECT_EQ(talvo::test::folder_entries(scratch.root()), (std::vector<std::string>{temporary, "x.tvo"}));
  EXPECT_TRUE(replacement.commit());
  EXPECT_EQ(talvo::test::folder_entries(scratch.root()), std::vector<std::string>{"x.tvo"});
}

}  // namespace
}  // namespace stale_temporaries_test
