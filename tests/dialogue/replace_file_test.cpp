// Replacing a file: a text written over an old file takes its place only
// when the whole of it reached the disk; a failed write (here a file size
// limit, as on a full disk) leaves the old file as it was and no temporary
// file beside it, and says so.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/files.h"
#include "dialogue/messages.h"
#include "dialogue/replace_file.h"
#include "dialogue/text_units.h"
#include "support/capture.h"
#include "support/file_size_limit.h"
#include "support/file_text.h"
#include "support/scratch_folder.h"

namespace replace_file_test {
namespace {

namespace fs = std::filesystem;
using talvo::test::ConsoleCapture;
using talvo::test::FileSizeLimit;
using talvo::test::folder_entries;
using talvo::test::read_file;
using talvo::test::write_file;

class ReplaceFile : public talvo::test::FreshRun {
 protected:
  std::string path(const std::string& name) const { return scratch_.path(name); }
  talvo::test::ScratchFolder scratch_{"replace_scratch"};
};

const std::string kOld = "the old file\n";
const std::string kLine(100, 'n');

// Writes count lines through a unit opened as the writers open theirs and
// closes it as they do; whether the close kept the file, and the console.
bool write_lines(const std::string& name, int count, int32_t& status, std::string& console) {
  ConsoleCapture out;
  std::string file = name;
  int code = 1;
  IO_OPEN_ASCIIFILE(false, "WRITE", 30, file, code, status);
  EXPECT_EQ(code, 0);
  talvo::text_unit_closer closer(30);
  for (int i = 0; i < count; ++i) IO_WRITE_FILE(30, kLine, status);
  const bool kept = talvo::close_text_output(closer, status);
  console = out.text();
  return kept;
}

TEST_F(ReplaceFile, CompleteTextReplacesTheOldFileAndFailedOneLeavesIt) {
  std::string console;
  write_file(path("out.txt"), kOld);
  {
    // Lines that stay in the buffer until the close: the failure is seen
    // only there, and still nothing of the old file is lost.
    FileSizeLimit disk_full(1024);
    EXPECT_FALSE(write_lines(path("out.txt"), 20, status, console));
  }
  EXPECT_EQ(read_file(path("out.txt")), kOld);
  EXPECT_EQ(folder_entries(scratch_.root()), std::vector<std::string>{"out.txt"});
  EXPECT_NE(console.find("ERROR: Failed to output ASCII text to an output file. May be you do not\n"),
            std::string::npos)
      << console;
  EXPECT_NE(status, talvo::STATUS_GOOD);

  status = talvo::STATUS_GOOD;
  {
    // Lines past the buffer fail at the write itself.
    FileSizeLimit disk_full(1024);
    EXPECT_FALSE(write_lines(path("out.txt"), 1000, status, console));
  }
  EXPECT_EQ(read_file(path("out.txt")), kOld);
  EXPECT_EQ(folder_entries(scratch_.root()), std::vector<std::string>{"out.txt"});

  status = talvo::STATUS_GOOD;
  EXPECT_TRUE(write_lines(path("out.txt"), 20, status, console));
  EXPECT_EQ(status, talvo::STATUS_GOOD);
  EXPECT_EQ(read_file(path("out.txt")).size(), 20 * (kLine.size() + 1));
  EXPECT_EQ(folder_entries(scratch_.root()), std::vector<std::string>{"out.txt"});
}

TEST_F(ReplaceFile, WriterThatGivesUpLeavesTheOldFile) {
  write_file(path("out.txt"), kOld);
  std::string file = path("out.txt");
  int code = 1;
  IO_OPEN_ASCIIFILE(false, "WRITE", 30, file, code, status);
  {
    talvo::text_unit_closer closer(30);
    IO_WRITE_FILE(30, "half", status);
  }
  EXPECT_EQ(read_file(path("out.txt")), kOld);
  EXPECT_EQ(folder_entries(scratch_.root()), std::vector<std::string>{"out.txt"});
}

TEST_F(ReplaceFile, LinksAreFollowedAndDevicesWrittenDirectly) {
  // A link keeps pointing at the replaced file; its permissions stay.
  write_file(path("real.txt"), kOld);
  fs::permissions(path("real.txt"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(path("real.txt"), path("link.txt"));
  talvo::file_replacement through_link(path("link.txt"));
  write_file(through_link.temporary(), "new\n");
  EXPECT_TRUE(through_link.commit());
  EXPECT_TRUE(fs::is_symlink(path("link.txt")));
  EXPECT_EQ(read_file(path("real.txt")), "new\n");
  EXPECT_EQ(fs::status(path("real.txt")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  // A device is never renamed over: it is written as it is.
  talvo::file_replacement device("/dev/null");
  EXPECT_EQ(device.temporary(), "/dev/null");
  EXPECT_TRUE(device.commit());
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  // A name near the longest a folder entry may have still gets a temporary.
  const std::string longest(255, 'l');
  talvo::file_replacement long_name(path(longest));
  write_file(long_name.temporary(), "x");
  EXPECT_TRUE(long_name.commit());
  EXPECT_EQ(read_file(path(longest)), "x");
}

}  // namespace
}  // namespace replace_file_test
