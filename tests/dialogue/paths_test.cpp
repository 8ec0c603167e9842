// File names and paths: the text operations on both kinds of system, and the
// translation of "~".
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/files/paths.h"
#include "dialogue/platform.h"
#include "support/capture.h"
#include "support/scratch_folder.h"

namespace paths_test {
namespace {

using talvo::test::ConsoleCapture;

// A fresh run with $HOME pointed at a folder of the test's own.
class PathsRun : public talvo::test::FreshRun {
 protected:
  // Puts the real system code back before the base class tears down. The tests rely on this:
  // DelimiterFollowsTheSystemName expects '/' without setting a system first, and would see '\' if
  // a Windows setting from an earlier test were still in force.
  void TearDown() override {
    talvo::reset_system_code_for_tests();
    FreshRun::TearDown();
  }
  void windows() { talvo::set_system_code_for_tests(talvo::OS_CODE_WINDOWS); }

  // The order of these three members matters. They are built from top to bottom, so the folder
  // exists before home_ reads its root, and home_ holds its text before the override takes it.
  // They are destroyed in reverse, so the override ends while the folder is still there.
  talvo::test::ScratchFolder home_folder_{"paths_home"};
  const std::string home_ = home_folder_.root().string();
  talvo::test::HomeOverride home_override_{home_};
};

// One name, the system it is read on, and the text expected from each of the five routines, in the
// order the test calls them.
struct NameCase {
  bool windows;
  const char* name;
  const char* extension;
  const char* no_extension;
  const char* no_directory;
  const char* directory;
  const char* base;
};

// The extension is whatever follows the last dot of the whole text, even when that dot is in a
// folder's name: "old.d\file" gives "d\file", and the name without extension is "old". The base
// name drops the directory first and then cuts at the last dot, so the same text gives "file".
// Only the system's own delimiter counts: "a/b.tif" has no directory on Windows, nor has
// "C:\data\x.tif" on Linux.
TEST_F(PathsRun, NamePartsOnBothSystems) {
  const NameCase cases[] = {
      {true, "C:\\data\\img_001.tif", "tif", "C:\\data\\img_001", "img_001.tif", "C:\\data\\", "img_001"},
      {true, "a/b.tif", "tif", "a/b", "a/b.tif", "", "a/b"},
      {true, "old.d\\file", "d\\file", "old", "file", "old.d\\", "file"},
      {false, "/data/run.1/scan_07.cbf", "cbf", "/data/run.1/scan_07", "scan_07.cbf", "/data/run.1/", "scan_07"},
      {false, "archive.tar.gz", "gz", "archive.tar", "archive.tar.gz", "", "archive.tar"},
      {false, "readme", "", "readme", "readme", "", "readme"},
      {false, ".profile", "profile", "", ".profile", "", ""},
      {false, "name.", "", "name", "name.", "", "name"},
      {false, "dir/", "", "dir/", "", "dir/", ""},
      {false, "C:\\data\\x.tif", "tif", "C:\\data\\x", "C:\\data\\x.tif", "", "C:\\data\\x"},
      {false, "   ", "", "", "", "", ""},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    talvo::set_system_code_for_tests(c.windows ? talvo::OS_CODE_WINDOWS : talvo::OS_CODE_LINUX);
    // Many expected results are empty, so out starts with other text: a routine that returned
    // without writing would leave "junk" and fail.
    std::string out = "junk";
    IO_EXTENSION(c.name, out, status);
    EXPECT_EQ(out, c.extension);
    IO_NOEXTENSION(c.name, out, status);
    EXPECT_EQ(out, c.no_extension);
    IO_NODIRPATH(c.name, out, status);
    EXPECT_EQ(out, c.no_directory);
    IO_DIRPATH(c.name, out, status);
    EXPECT_EQ(out, c.directory);
    IO_BASENAME(c.name, out, status);
    EXPECT_EQ(out, c.base);
  }
  EXPECT_EQ(status, talvo::STATUS_GOOD);
}

TEST_F(PathsRun, DelimiterFollowsTheSystemName) {
  char delimiter = ' ';
  IO_DIR_DELIMITER(delimiter, status);
  EXPECT_EQ(delimiter, '/');
  windows();
  IO_DIR_DELIMITER(delimiter, status);
  EXPECT_EQ(delimiter, '\\');
}

// The old extension is cut at the last dot wherever it stands, so "d.x/scan" becomes "d.cif" and
// loses its last path part. A leading dot in the new extension is not doubled, and a blank
// extension still leaves the dot, as in "scan.".
TEST_F(PathsRun, FileExtensionReplacedOrAdded) {
  const struct {
    const char* name;
    const char* extension;
    const char* result;
  } cases[] = {
      {"scan.tif", "cif", "scan.cif"}, {"scan.tif", ".cif", "scan.cif"}, {"scan", "cif", "scan.cif"},
      {"a.tif", "cif", "a.cif"},       {"scan.tif", "  ", "scan."},      {".tif", "cif", ".cif"},
      {"", "cif", ".cif"},             {"d.x/scan", "cif", "d.cif"},
  };
  for (const auto& c : cases) {
    // Starting at 9 shows that the routine itself sets the code to 0.
    int code = 9;
    std::string out;
    IO_FILEEXTENSION(c.name, c.extension, code, out, status);
    EXPECT_EQ(out, c.result) << c.name << " + " << c.extension;
    EXPECT_EQ(code, 0);
  }
}

// The first argument chooses between keeping the input's directory (1) and giving the bare name
// (0). The fourth is the fallback, used without its trailing blanks when the input is blank or,
// like ".profile", has nothing before its only dot.
TEST_F(PathsRun, OutputFileNames) {
  windows();
  std::string out;
  IO_OUTFILE(1, "C:\\d\\scan.tif", ".tvo", "talvo.tvo", out, status);
  EXPECT_EQ(out, "C:\\d\\scan.tvo");
  IO_OUTFILE(0, "C:\\d\\scan.tif", ".tvo", "talvo.tvo", out, status);
  EXPECT_EQ(out, "scan.tvo");
  IO_OUTFILE(0, "   ", ".tvo", "talvo.tvo   ", out, status);
  EXPECT_EQ(out, "talvo.tvo");
  IO_OUTFILE(1, ".profile", ".vol", "talvo.vol", out, status);
  EXPECT_EQ(out, "talvo.vol");
}

// A parent is returned with its closing delimiter, and a delimiter already at the end of the input
// is not counted as a level: "/home/user/" and "/home/user" both give "/home/". Code 1 marks a
// text with nothing above it, empty or a lone delimiter, which stays as it was. "C:\" still goes
// up once, to an empty text with code 0.
TEST_F(PathsRun, UpDirectory) {
  const struct {
    bool windows;
    const char* directory;
    const char* result;
    int code;
  } cases[] = {
      {true, "C:\\data\\sub", "C:\\data\\", 0}, {true, "C:\\data", "C:\\", 0}, {true, "C:\\", "", 0},
      {true, "C:", "", 0},                      {true, "", "", 1},             {true, "\\", "\\", 1},
      {true, "C:\\data\\sub\\", "C:\\data\\", 0},
      {false, "/home/user", "/home/", 0},       {false, "/home/user/", "/home/", 0},
      {false, "/home", "/", 0},                 {false, "/", "/", 1},          {false, "", "", 1},
      {false, "data", "", 0},                   {false, "data/x", "data/", 0},
  };
  for (const auto& c : cases) {
    talvo::set_system_code_for_tests(c.windows ? talvo::OS_CODE_WINDOWS : talvo::OS_CODE_LINUX);
    std::string directory = c.directory;
    int code = 9;
    IO_UP_DIRECTORY(directory, code, status);
    EXPECT_EQ(directory, c.result) << c.directory;
    EXPECT_EQ(code, c.code) << c.directory;
  }
}

// Blanks and tabs before the path are dropped, and "~" is translated only as the first character
// left, so "a~/b" comes back unchanged.
TEST_F(PathsRun, TildeIsTheHomeDirectory) {
  int code = 9;
  std::string out = "old";
  IO_TRANS_PATH("   ~/.talvo.def", code, out, status);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(out, home_ + "/.talvo.def");
  IO_TRANS_PATH("~", code, out, status);
  EXPECT_EQ(out, home_);
  IO_TRANS_PATH("\t data/x", code, out, status);
  EXPECT_EQ(out, "data/x");
  IO_TRANS_PATH("a~/b", code, out, status);
  EXPECT_EQ(out, "a~/b");
  // The path and the result may be one text.
  std::string same = "~/data/x.tif";
  IO_TRANS_PATH(same, code, same, status);
  EXPECT_EQ(same, home_ + "/data/x.tif");

  // A blank path leaves the output as it was.
  out = "kept";
  IO_TRANS_PATH("    ", code, out, status);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(out, "kept");
}

TEST_F(PathsRun, HomeFromThePasswordEntryWhenHomeIsUnset) {
  if (getpwuid(geteuid()) == nullptr) GTEST_SKIP() << "the effective user has no password entry";
  std::string expected;
  unsetenv("HOME");
  ASSERT_TRUE(talvo::current_home_directory(expected));
  EXPECT_FALSE(expected.empty());
  // An empty HOME has to count as unset. Taken literally it would turn "~/x" into "/x".
  setenv("HOME", "", 1);
  int code = 0;
  std::string out;
  IO_TRANS_PATH("~/x", code, out, status);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(out, expected + "/x");
}

TEST_F(PathsRun, TildeWithUserName) {
  if (getpwuid(geteuid()) == nullptr) GTEST_SKIP() << "the effective user has no password entry";
  int code = 0;
  std::string login = IO_LOGINNAME(code, status);
  ASSERT_EQ(code, 0);
  std::string expected;
  code = 0;
  IO_HOMEDIR(login, code, expected, status);
  ASSERT_EQ(code, 0);
  std::string out;
  IO_TRANS_PATH("~" + login + "/data", code, out, status);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(out, expected + "/data");

  ConsoleCapture console;
  // Emptied so that the untranslated text expected below can only come from this call. The failure
  // shows in code and in the warning, while status stays good.
  out.clear();
  IO_TRANS_PATH("~no_such_user_zq7/x", code, out, status);
  EXPECT_NE(code, 0);
  EXPECT_EQ(out, "~no_such_user_zq7/x");
  EXPECT_EQ(console.text(), "WARNING: Problem obtaining home directory information\n");
  EXPECT_EQ(status, talvo::STATUS_GOOD);
}

// A successful call leaves code alone, so a caller who wants to test it must set it to 0
// beforehand, as the first two calls do.
TEST_F(PathsRun, UserPathCodes) {
  std::string home = "x";
  int code = 0;
  IO_USERPATH("~a/b", code, home, status);
  EXPECT_EQ(code, 3);
  code = 0;
  IO_USERPATH("x", code, home, status);
  EXPECT_EQ(code, 4);
  code = 5;  // the caller's code passes through
  IO_USERPATH("~", code, home, status);
  EXPECT_EQ(code, 5);
  EXPECT_EQ(home, home_);
}

TEST_F(PathsRun, WindowsHasNoHomeDirectory) {
  windows();
  int code = 0;
  std::string out;
  IO_TRANS_PATH("   ~/x", code, out, status);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(out, "/x");
  IO_TRANS_PATH("~/.talvo.def", code, out, status);
  EXPECT_EQ(out, "/.talvo.def");
  // On Windows "~" stands for an empty text, and that empty result is written over "old". A blank
  // path differs: it leaves the output untouched.
  out = "old";
  IO_TRANS_PATH("~", code, out, status);
  EXPECT_EQ(out, "");
}

TEST_F(PathsRun, TranslationThatDoesNotFit) {
  // The longest name the system takes fits; a longer one is refused with a
  // message, never cut.
  int code = 0;
  std::string out = "kept";
  {
    ConsoleCapture console;
    IO_TRANS_PATH(std::string(4096, 'a'), code, out, status);
    EXPECT_EQ(console.text(), "WARNING: The file name is longer than 4095 characters: it is not used\n");
  }
  EXPECT_EQ(code, 2);
  EXPECT_EQ(out, "kept");
  // The blanks around the name do not count towards the limit: 2 + 4095 + 3 = 4100 characters go
  // in, and the 4095 left after trimming just fit.
  IO_TRANS_PATH("  " + std::string(4095, 'a') + "   ", code, out, status);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(out, std::string(4095, 'a'));
  // The home directory makes the result too long: the untranslated text stays.
  {
    ConsoleCapture console;
    // This text is 2 + 4093 = 4095 characters and fits as it stands. Putting the home directory in
    // place of the single "~" pushes it over the limit.
    IO_TRANS_PATH("~/" + std::string(4093, 'b'), code, out, status);
    console.text();
  }
  // Code 2 covers both refusals, but the output differs: an input too long by itself leaves out
  // alone, while a translation that grows too long writes the untranslated path.
  EXPECT_EQ(code, 2);
  EXPECT_EQ(out, "~/" + std::string(4093, 'b'));
}

TEST_F(PathsRun, BadStatusOnEntryOnlyRecordsThePosition) {
  status = talvo::IO_BASE + 5;
  std::string out = "kept";
  IO_EXTENSION("a.tif", out, status);
  EXPECT_EQ(out, "kept");
  EXPECT_EQ(std::string(talvo::trim_blanks(talvo::io_error_position())), "Subroutine IO_EXTENSION V0.2");
}

}  // namespace
}  // namespace paths_test
