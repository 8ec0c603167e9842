// A super-user's run writing into a folder that another user may write
// (that user's home, a group's shared folder without the sticky bit): the
// other user, told by inotify, moves each temporary the run makes there
// away and puts a link to a private file of the super-user's in its place.
// Whatever the writer (a text unit replacing a file, as the defaults and
// geometry files are saved; a writer with a descriptor of its own; the
// copy kept of a damaged file), nothing outside the file named changes:
// the private file keeps its bytes, owner and permissions, and the file
// named is never made a link to it. The run's own file takes the file's
// place, whole.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "dialogue/files/text_units.h"
#include "dialogue/outputs/kept_copy.h"
#include "dialogue/outputs/replace_file.h"
#include "support/capture.h"
#include "support/file_text.h"
#include "support/scratch_folder.h"
#include "support/temporary_swapper.h"

namespace planted_links_test {
namespace {

using talvo::test::kOtherGroup;
using talvo::test::kOtherUser;
using talvo::test::read_file;
using talvo::test::TemporarySwapper;
using talvo::test::write_file;

const std::string kSecret = "the super-user's own\n";
const std::string kOld = "the user's old file\n";

struct Place {
  const char* name;
  uid_t owner;
  gid_t group;
  mode_t mode;
};

// Another user's home, and a folder a group shares without the sticky bit.
constexpr Place kPlaces[] = {{"home", kOtherUser, kOtherUser, 0755}, {"shared", 0, kOtherGroup, 0775}};

class PlantedLinks : public talvo::test::FreshRun {
 protected:
  void SetUp() override {
    FreshRun::SetUp();
    if (::geteuid() != 0) GTEST_SKIP() << "the run attacked is the super-user's";
    write_file(victim(), kSecret);
    ASSERT_EQ(::chmod(victim().c_str(), 0600), 0);
    ASSERT_EQ(::stat(victim().c_str(), &victim_before_), 0);
  }

  std::string victim() const { return scratch_.path("victim"); }

  // The folder of the place, made anew in root (the scratch folder by
  // default), with the user's old file x.tvo.
  std::string folder(const Place& place, const std::string& root = "") {
    const std::string path = (root.empty() ? scratch_.root() : std::filesystem::path(root)) / place.name;
    std::filesystem::remove_all(path);
    std::filesystem::create_directory(path);
    EXPECT_EQ(::chown(path.c_str(), place.owner, place.group), 0);
    EXPECT_EQ(::chmod(path.c_str(), place.mode), 0);
    write_file(path + "/x.tvo", kOld);
    EXPECT_EQ(::chown((path + "/x.tvo").c_str(), kOtherUser, kOtherUser), 0);
    EXPECT_EQ(::chmod((path + "/x.tvo").c_str(), 0644), 0);
    return path;
  }

  void expect_victim_untouched() const {
    struct stat now {};
    ASSERT_EQ(::stat(victim().c_str(), &now), 0);
    EXPECT_EQ(read_file(victim()), kSecret);
    EXPECT_EQ(now.st_uid, victim_before_.st_uid);
    EXPECT_EQ(now.st_gid, victim_before_.st_gid);
    EXPECT_EQ(now.st_mode, victim_before_.st_mode);
    EXPECT_EQ(now.st_nlink, victim_before_.st_nlink);
  }

  // The named file is a regular file of its own, the user's, holding text.
  static void expect_file(const std::string& path, const std::string& text) {
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(read_file(path), text);
    EXPECT_EQ(st.st_uid, kOtherUser);
    EXPECT_EQ(st.st_nlink, 1u);
  }

  talvo::test::ScratchFolder scratch_{"planted_links"};
  struct stat victim_before_ {};
};

// The defaults and geometry files are saved through a text unit; the link
// is planted before the first line is written.
TEST_F(PlantedLinks, TextUnitReplacingAFile) {
  for (const Place& place : kPlaces) {
    SCOPED_TRACE(place.name);
    const std::string x = folder(place) + "/x.tvo";
    TemporarySwapper other(scratch_.path(place.name), victim());
    ASSERT_TRUE(other.ready());
    ASSERT_EQ(talvo::unit_open(30, x, talvo::UnitMode::Replace), talvo::UNIT_OK);
    ASSERT_TRUE(other.wait_for_swap());
    EXPECT_EQ(talvo::unit_write(30, "the new file", true), talvo::UNIT_OK);
    EXPECT_EQ(talvo::unit_close(30), talvo::UNIT_OK);
    expect_victim_untouched();
    expect_file(x, "the new file\n");
  }
}

// A writer of its own (an image format's) writes through the descriptor it
// is given: the link planted before it starts takes none of its bytes.
TEST_F(PlantedLinks, WriterWithADescriptor) {
  for (const Place& place : kPlaces) {
    SCOPED_TRACE(place.name);
    const std::string x = folder(place) + "/x.tvo";
    TemporarySwapper other(scratch_.path(place.name), victim());
    ASSERT_TRUE(other.ready());
    talvo::file_replacement replacement(x);
    ASSERT_TRUE(other.wait_for_swap());
    const int fd = replacement.open_descriptor();
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, "new\n", 4), 4);
    EXPECT_EQ(::close(fd), 0);
    EXPECT_TRUE(replacement.commit());
    expect_victim_untouched();
    expect_file(x, "new\n");
  }
}

// The copy kept of a damaged defaults file: the link goes in while the
// copy is written, and the copy is never it.
TEST_F(PlantedLinks, CopyKeptOfAFile) {
  for (const Place& place : kPlaces) {
    SCOPED_TRACE(place.name);
    const std::string home = folder(place);
    const std::string defaults = home + "/.talvo.def";
    write_file(defaults, std::string(1 << 20, 'd'));
    ASSERT_EQ(::chown(defaults.c_str(), kOtherUser, kOtherUser), 0);
    const int source = ::open(defaults.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(source, 0);
    TemporarySwapper other(home, victim());
    ASSERT_TRUE(other.ready());
    const std::string kept = talvo::keep_copy_beside(source, defaults);
    ::close(source);
    EXPECT_TRUE(other.wait_for_swap());
    expect_victim_untouched();
    if (!kept.empty()) {
      struct stat st {};
      ASSERT_EQ(::lstat(kept.c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode));
      EXPECT_EQ(read_file(kept), read_file(defaults));
    }
  }
}

// The defaults file saved over and over while the other user swaps each
// temporary the moment it appears: thousands of swaps, and not once does
// the save put the link (or anything but a whole save) in the file's
// place. A save the swap keeps from being made leaves the file as it was.
// Each save that replaces the file waits for the disk, so the saves are
// made in a folder in memory where the system has one.
TEST_F(PlantedLinks, SavesRaceThousandsOfSwaps) {
  constexpr int kSwapsWanted = 2000;
  const std::string in_memory = "/dev/shm/talvo_swaps_" + std::to_string(::getpid());
  std::error_code no_memory_folder;
  const bool memory = std::filesystem::create_directory(in_memory, no_memory_folder);
  for (const Place& place : kPlaces) {
    SCOPED_TRACE(place.name);
    const std::string home = folder(place, memory ? in_memory : "");
    const std::string defaults = home + "/.talvo.def";
    std::filesystem::rename(home + "/x.tvo", defaults);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    TemporarySwapper other(home, victim());
    ASSERT_TRUE(other.ready());
    std::string last = kOld;
    int saves = 0;
    while (other.swaps() < kSwapsWanted && std::chrono::steady_clock::now() < give_up) {
      const std::string save = "save " + std::to_string(++saves);
      bool saved = talvo::unit_open(30, defaults, talvo::UnitMode::Replace) == talvo::UNIT_OK;
      saved = saved && talvo::unit_write(30, save, true) == talvo::UNIT_OK;
      saved = talvo::unit_close(30) == talvo::UNIT_OK && saved;
      if (saved) last = save + "\n";
      struct stat st {};
      ASSERT_EQ(::lstat(defaults.c_str(), &st), 0) << save;
      ASSERT_TRUE(S_ISREG(st.st_mode)) << "after " << save << ", with " << other.swaps() << " swaps";
      ASSERT_EQ(read_file(defaults), last) << save;
    }
    EXPECT_GE(other.swaps(), kSwapsWanted / 4) << "in " << saves << " saves";
    expect_victim_untouched();
    expect_file(defaults, last);
  }
  if (memory) std::filesystem::remove_all(in_memory, no_memory_folder);
}

}  // namespace
}  // namespace planted_links_test
