// A file replaced, and the copy kept of one, keep the original's owner,
// group, permissions and access list: in a folder that hands its group down
// (set-group-id), a file its owner replaces keeps its own group, and a user
// the access list shuts out stays shut out. What the run may not give is
// named in a warning.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialogue/files/text_units.h"
#include "dialogue/outputs/kept_copy.h"
#include "dialogue/outputs/replace_file.h"
#include "support/access_list.h"
#include "support/capture.h"
#include "support/file_text.h"
#include "support/scratch_folder.h"
#include "support/temporary_swapper.h"

namespace replaced_attributes_test {
namespace {

using talvo::test::access_list;
using talvo::test::access_list_denying;
using talvo::test::kOtherGroup;
using talvo::test::kOtherUser;
using talvo::test::read_file;
using talvo::test::write_file;

constexpr uid_t kThirdUser = 23456;
const std::string kOld = "the old file\n";
const std::string kNew = "the new file\n";

// One way a file takes another's place; the name of the file made.
struct Writer {
  const char* name;
  std::function<std::string(const std::string&)> write;
};

std::string through_text_unit(const std::string& path) {
  if (talvo::unit_open(30, path, talvo::UnitMode::Replace) != talvo::UNIT_OK) return "";
  const bool good = talvo::unit_write(30, "the new file", true) == talvo::UNIT_OK;
  return talvo::unit_close(30) == talvo::UNIT_OK && good ? path : "";
}

std::string through_descriptor(const std::string& path) {
  talvo::file_replacement replacement(path);
  std::FILE* out = replacement.open_stream("wb");
  if (out == nullptr) return "";
  const bool good = std::fputs(kNew.c_str(), out) >= 0;
  return std::fclose(out) == 0 && good && replacement.commit() ? path : "";
}

std::string kept_copy(const std::string& path) {
  const int source = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0) return "";
  const std::string kept = talvo::keep_copy_beside(source, path);
  ::close(source);
  return kept;
}

const Writer kWriters[] = {{"text unit", through_text_unit},
                           {"own descriptor", through_descriptor},
                           {"kept copy", kept_copy}};

// The name of the file the writer made from path, a line end and what the
// console said; "failed: " and what the console said when it made none.
std::string written(const Writer& writer, const std::string& path) {
  talvo::test::ConsoleCapture out;
  const std::string made = writer.write(path);
  return made.empty() ? "failed: " + out.text() : made + "\n" + out.text();
}

// Runs what as the user in the group, in a child; its console text, or
// "failed: ..." when what failed.
std::string as_user(uid_t user, gid_t group, const std::function<std::string()>& what) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return "failed: no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_ends[0]);
    std::string said = "failed: no such user";
    if (::setgroups(0, nullptr) == 0 && ::setgid(group) == 0 && ::setuid(user) == 0) said = what();
    (void)!::write(pipe_ends[1], said.data(), said.size());
    ::_exit(0);
  }
  ::close(pipe_ends[1]);
  std::string said;
  char block[256];
  for (ssize_t got; (got = ::read(pipe_ends[0], block, sizeof block)) > 0;) said.append(block, static_cast<std::size_t>(got));
  ::close(pipe_ends[0]);
  ::waitpid(child, nullptr, 0);
  return said;
}

class ReplacedAttributes : public talvo::test::FreshRun {
 protected:
  void SetUp() override {
    FreshRun::SetUp();
    if (::geteuid() != 0) GTEST_SKIP() << "the owners of the files are made by the super-user";
    // The owner's folder, shared with a group whose files it hands down.
    ASSERT_EQ(::chown(scratch_.root().c_str(), kOtherUser, kOtherGroup), 0);
    ASSERT_EQ(::chmod(scratch_.root().c_str(), 02775), 0);
  }

  // The user's file x.tvo: its owner's, in its owner's group, 0664.
  std::string users_file(const std::string& list = "") {
    const std::string path = scratch_.path("x.tvo");
    std::vector<std::filesystem::path> made;
    for (const auto& entry : std::filesystem::directory_iterator(scratch_.root())) made.push_back(entry.path());
    for (const auto& entry : made) std::filesystem::remove(entry);
    write_file(path, kOld);
    EXPECT_EQ(::chown(path.c_str(), kOtherUser, kOtherUser), 0);
    EXPECT_EQ(::chmod(path.c_str(), 0664), 0);
    if (!list.empty() && !talvo::test::set_access_list(path, list)) return "";
    return path;
  }

  static void expect_attributes(const std::string& path, uid_t owner, gid_t group, mode_t mode,
                                const std::string& list) {
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0) << path;
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_uid, owner);
    EXPECT_EQ(st.st_gid, group);
    EXPECT_EQ(st.st_mode & 07777, mode);
    EXPECT_EQ(access_list(path), list);
  }

  talvo::test::ScratchFolder scratch_{"replaced_attributes"};
};

TEST_F(ReplacedAttributes, OwnersFileKeepsItsGroupInAFolderThatHandsDownItsOwn) {
  for (const Writer& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    const std::string path = users_file();
    const std::string said = as_user(kOtherUser, kOtherUser, [&] { return written(writer, path); });
    ASSERT_EQ(said.rfind("failed", 0), std::string::npos) << said;
    const std::string made = said.substr(0, said.find('\n'));
    EXPECT_EQ(said.substr(made.size() + 1), "");
    expect_attributes(made, kOtherUser, kOtherUser, 0664, "");
  }
}

TEST_F(ReplacedAttributes, AccessListThatShutsAUserOutIsKept) {
  const std::string list = access_list_denying(0664, kThirdUser);
  if (users_file(list).empty()) GTEST_SKIP() << "the file system of the tests keeps no access lists";
  for (const bool as_owner : {false, true}) {
    for (const Writer& writer : kWriters) {
      SCOPED_TRACE(std::string(writer.name) + (as_owner ? " by the owner" : " by the super-user"));
      const std::string path = users_file(list);
      ASSERT_EQ(access_list(path), list);
      const auto write = [&] { return written(writer, path); };
      const std::string said = as_owner ? as_user(kOtherUser, kOtherUser, write) : write();
      ASSERT_EQ(said.rfind("failed", 0), std::string::npos) << said;
      const std::string made = said.substr(0, said.find('\n'));
      EXPECT_EQ(said.substr(made.size() + 1), "");
      expect_attributes(made, kOtherUser, kOtherUser, 0664, list);
    }
  }
}

// A folder whose access list hands an entry down to each new file: a file
// that had no list of its own gets none on replacement either.
TEST_F(ReplacedAttributes, ListTheFolderHandsDownIsNotGivenToAFileThatHadNone) {
  const std::string list = access_list_denying(0775, kThirdUser);
  const std::string folder = scratch_.root().string();
  for (const Writer& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    const std::string path = users_file();
    if (::setxattr(folder.c_str(), "system.posix_acl_default", list.data(), list.size(), 0) != 0)
      GTEST_SKIP() << "the file system of the tests keeps no access lists";
    const std::string said = written(writer, path);
    ::removexattr(folder.c_str(), "system.posix_acl_default");
    ASSERT_EQ(said.rfind("failed", 0), std::string::npos) << said;
    const std::string made = said.substr(0, said.find('\n'));
    EXPECT_EQ(said.substr(made.size() + 1), "");
    expect_attributes(made, kOtherUser, kOtherUser, 0664, "");
  }
}

// Another user of the group, who may write the file but not give it away,
// replaces it: the file becomes that user's, and the run says so.
TEST_F(ReplacedAttributes, OwnerThatCannotBeKeptIsNamed) {
  for (const Writer& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    const std::string path = users_file();
    ASSERT_EQ(::chown(path.c_str(), kOtherUser, kOtherGroup), 0);
    const std::string said = as_user(kThirdUser, kOtherGroup, [&] { return written(writer, path); });
    ASSERT_EQ(said.rfind("failed", 0), std::string::npos) << said;
    const std::string made = said.substr(0, said.find('\n'));
    const std::string whose = made == path ? "could not keep its owner 12345"
                                           : "could not be given the owner 12345 of \"" + path + "\"";
    EXPECT_EQ(said.substr(made.size() + 1), "WARNING: \"" + made + "\" " + whose + ": Operation not permitted\n");
    expect_attributes(made, kThirdUser, kOtherGroup, 0664, "");
  }
}

}  // namespace
}  // namespace replaced_attributes_test
