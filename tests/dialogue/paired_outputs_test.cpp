// A pair of files, data and the header that describes them, put in place
// together: when either cannot take its place (here its temporary is taken
// away before the rename, which then fails), both files stay as they were:
// the old data file itself is put back, and data that had no file before
// go again; nothing else is left in the folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/outputs/paired_outputs.h"
#include "dialogue/outputs/replace_file.h"
#include "support/capture.h"
#include "support/file_size_limit.h"
#include "support/file_text.h"
#include "support/scratch_folder.h"

namespace paired_outputs_test {
namespace {

namespace fs = std::filesystem;
using talvo::pair_failure;
using talvo::test::folder_entries;
using talvo::test::read_file;
using talvo::test::write_file;

const std::string kOldData = "old data\n";
const std::string kOldHeader = "old header\n";

// Writes the text through the replacement's descriptor.
void write_whole(const talvo::file_replacement& file, const std::string& text) {
  const int fd = file.open_descriptor();
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ASSERT_EQ(::close(fd), 0);
}

ino_t inode_of(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

struct Case {
  const char* name;
  bool old_data;         // the data file exists before
  bool through_link;     // the data's name is a link to a file in a folder
  pair_failure failing;  // the file whose rename fails
};

const Case kCases[] = {
    {"both take their places", true, false, pair_failure::none},
    {"new data and header", false, false, pair_failure::none},
    {"the data fail", true, false, pair_failure::data},
    {"the header fails over old data", true, false, pair_failure::header},
    {"the header fails beside new data", false, false, pair_failure::header},
    {"the header fails, data through a link", true, true, pair_failure::header},
    {"the header fails, new data through a link", false, true, pair_failure::header},
};

class PairedOutputs : public talvo::test::FreshRun {
 protected:
  std::string path(const std::string& name) const { return scratch_.path(name); }
  talvo::test::ScratchFolder scratch_{"paired_scratch"};
};

TEST_F(PairedOutputs, BothFilesTakeTheirPlacesOrBothStayAsTheyWere) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    for (const std::string& entry : folder_entries(scratch_.root())) fs::remove_all(scratch_.root() / entry);
    fs::create_directories(path("real"));
    const std::string data_file = c.through_link ? path("real/data") : path("data");
    if (c.through_link) fs::create_symlink("real/data", path("data"));
    if (c.old_data) write_file(data_file, kOldData);
    write_file(path("header"), kOldHeader);
    const ino_t old_inode = inode_of(data_file);
    {
      talvo::file_replacement data(path("data"));
      talvo::file_replacement header(path("header"));
      write_whole(data, "new data\n");
      write_whole(header, "new header\n");
      const std::string taken = c.failing == pair_failure::data     ? data.temporary()
                                : c.failing == pair_failure::header ? header.temporary()
                                                                    : std::string();
      if (!taken.empty()) {
        ASSERT_EQ(std::remove(taken.c_str()), 0);
      }
      EXPECT_EQ(talvo::commit_pair(data, header), c.failing);
    }
    const bool replaced = c.failing == pair_failure::none;
    EXPECT_EQ(read_file(path("header")), replaced ? "new header\n" : kOldHeader);
    if (replaced) {
      EXPECT_EQ(read_file(data_file), "new data\n");
    } else if (c.old_data) {
      // The old file itself, not a copy of it.
      EXPECT_EQ(read_file(data_file), kOldData);
      EXPECT_EQ(inode_of(data_file), old_inode);
    } else {
      EXPECT_FALSE(fs::exists(data_file));
    }
    std::vector<std::string> entries{"data", "header", "real"};
    if (!c.through_link && !replaced && !c.old_data) entries = {"header", "real"};
    EXPECT_EQ(folder_entries(scratch_.root()), entries);
    EXPECT_EQ(folder_entries(path("real")), c.through_link && (replaced || c.old_data)
                                                ? std::vector<std::string>{"data"}
                                                : std::vector<std::string>{});
    if (c.through_link) {
      EXPECT_TRUE(fs::is_symlink(path("data")));
    }
  }
}

}  // namespace
}  // namespace paired_outputs_test
