// Files the run's user may not write, end to end: an ordinary user's run
// (the super-user's test makes its runs as another user) does not replace
// a file of the user's own made read-only, nor a file of another user's,
// in any output: every image output of the keyboard, the geometry, the log
// and the recorded macro, the mask and the CBF image of the image
// processing interface, and the defaults file at the end. The file keeps
// its bytes, the run says why where the output names its reason, and goes
// on: it asks for another name or takes the next command. A super-user's
// run writes such a file as before.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "output_commands.h"
#include "program_run.h"
#include "support/file_size_limit.h"
#include "support/file_text.h"
#include "support/temporary_swapper.h"
#include "top_menu_script.h"

namespace talvo::test::read_only_outputs_run_test {
namespace {

const std::string kKept = "the user's own file, made read-only\n";

class ReadOnlyOutputs : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    // As the super-user, the runs are another user's, in a folder of that
    // user's; otherwise they are the test's own user's.
    if (::geteuid() == 0) {
      run_as_user_ = static_cast<int>(kOtherUser);
      give_to_user(folder_);
      give_to_user(home());
    }
  }

  void give_to_user(const fs::path& path) const {
    if (run_as_user_ >= 0) ASSERT_EQ(::chown(path.c_str(), kOtherUser, kOtherUser), 0) << path;
  }

  // A file of the user's with mode 0444.
  void read_only_file(const fs::path& path) const {
    write_file(path.string(), kKept);
    give_to_user(path);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  }

  // Whether the file still holds what it held, with its mode.
  void expect_kept(const fs::path& path, mode_t mode = 0444) const {
    SCOPED_TRACE(path.string());
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, mode);
    EXPECT_EQ(read_file(path), kKept);
  }

  // The entries of the test's folder that are scratch files.
  std::vector<std::string> temporaries() const {
    std::vector<std::string> left;
    for (const std::string& entry : folder_entries(folder_))
      if (entry.find(".tmp") != std::string::npos) left.push_back(entry);
    for (const std::string& entry : folder_entries(home()))
      if (entry.find(".tmp") != std::string::npos) left.push_back(entry);
    return left;
  }
};

// Each image output of the keyboard, into a file made read-only: the file
// stays, and the output goes to the next name, asked for again or given in
// the next command.
TEST_F(ReadOnlyOutputs, NoKeyboardOutputReplacesAReadOnlyFile) {
  for (const keyboard_output& o : kKeyboardOutputs) {
    SCOPED_TRACE(o.format);
    const fs::path kept = folder_ / "P01000.OUT";
    read_only_file(kept);
    const Outcome r = run("-nogr -dim8x8", peak_image(8, 8) + refused_image(o, "P01000.OUT", "G01000.OUT") + "EXIT\nYES\n");
    const std::string console = text_of(r);
    EXPECT_EQ(r.exit_code, 0) << console;
    EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << console;
    EXPECT_EQ(console.find("does not correspond"), std::string::npos) << console;
    expect_kept(kept);
    EXPECT_FALSE(read_file(folder_ / "G01000.OUT").empty()) << console;
    if (o.asks_again) EXPECT_NE(console.find("FILE NAME [P01000.OUT]:"), std::string::npos) << console;
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
    for (const std::string& entry : folder_entries(folder_))
      if (entry != "home" && entry != "input.txt" && entry != "errors.txt") fs::remove(folder_ / entry);
  }
}

// The other outputs: the geometry, a log and a recorded macro (which ask
// for another name), the mask (whose failure names the file and why, on the
// console and in the warning box) and the CBF image, each into a read-only
// file of the user's or into a file of another user's that the user may
// read; and the defaults file, whose settings are then not saved, with the
// file and the reason said.
TEST_F(ReadOnlyOutputs, NoOtherOutputReplacesAFileTheUserMayNotWrite) {
  for (const char* name : {"x.geo", "x.log", "x.mac", "x.msk", "x.cbf"}) read_only_file(folder_ / name);
  read_only_file(defaults_file());
  // Another user's file that the user may read and not write.
  const bool other_owner = run_as_user_ >= 0;
  if (other_owner) {
    write_file((folder_ / "theirs.msk").string(), kKept);
    ASSERT_EQ(::chmod((folder_ / "theirs.msk").c_str(), 0644), 0);
  }
  const Outcome keyboard = run("-nogr -dim8x8", peak_image(8, 8) +
                                                    "SAVE GEOMETRY\nx.geo\nOPEN LOG\nx.log\nrun.log\n"
                                                    "START MACRO\nx.mac\nrun.mac\nSTOP MACRO\nCLOSE LOG\n"
                                                    "SAVE GEOMETRY\ngood.geo\nEXIT\nYES\n");
  const std::string console = text_of(keyboard);
  EXPECT_EQ(keyboard.exit_code, 0) << console;
  EXPECT_EQ(tail(keyboard.lines, kTrailerEnd.size()), kTrailerEnd) << console;
  EXPECT_NE(console.find("FILE NAME [talvo.log]:WARNING: The log file \"x.log\" cannot be written: the file \"x.log\" is "
                         "read-only\nWARNING: Error in opening file, Please retype name\nFILE NAME [x.log]:"),
            std::string::npos)
      << console;
  EXPECT_NE(console.find("FILE NAME [talvo.mac]:WARNING: The macro file \"x.mac\" cannot be written: the file \"x.mac\" is "
                         "read-only\nWARNING: Error in opening file, Please retype name\nFILE NAME [x.mac]:"),
            std::string::npos)
      << console;
  EXPECT_TRUE(read_file(folder_ / "run.log").ends_with("CLOSE LOG\n"));
  EXPECT_TRUE(read_file(folder_ / "run.mac").ends_with("%!*\\ END OF IO MACRO FILE\n"));
  EXPECT_FALSE(read_file(folder_ / "good.geo").empty());
  const std::string defaults = defaults_file().string();
  EXPECT_NE(console.find("WARNING: The defaults file \"" + defaults + "\" cannot be written: the file \"" + defaults +
                         "\" is read-only\n"),
            std::string::npos)
      << console;
  EXPECT_EQ(count_containing(keyboard.lines, "WARNING: Problem saving default values"), 1) << console;

  // The mask at the keyboard road of the interface asks again; the box of
  // its graphical road says the same and the run goes on.
  std::string masks = "KEYBOARD INTERFACE\n" + peak_image(8, 8) +
                      "GUI\nIMAGE PROCESSING (GENERAL)\nMASK\nSAVE MASK\nx.msk\n";
  if (other_owner) masks += "SAVE MASK\ntheirs.msk\n";
  masks += "SAVE MASK\ngood.msk\nEXIT\nOUTPUT\nCBF INTEGERS\nx.cbf\nOUTPUT\nCBF INTEGERS\ngood.cbf\nEXIT\nEXIT TALVO\nYES\n";
  const Outcome gui = run("-gmm -com -dim8x8", masks);
  const std::string shown = text_of(gui);
  EXPECT_EQ(gui.exit_code, 0) << shown;
  EXPECT_EQ(tail(gui.lines, kTrailerEnd.size()), kTrailerEnd) << shown;
  EXPECT_NE(shown.find("FILE NAME [ ]:x.msk\nERROR IN OPENING FILE\nx.msk\nThe file \"x.msk\" is read-only\n"),
            std::string::npos)
      << shown;
  if (other_owner) {
    EXPECT_NE(shown.find("theirs.msk\nThere is no permission to write the file \"theirs.msk\"\n"), std::string::npos)
        << shown;
  }
  EXPECT_NE(shown.find("INFO: Mask saved to"), std::string::npos) << shown;
  EXPECT_FALSE(read_file(folder_ / "good.msk").empty());
  EXPECT_FALSE(read_file(folder_ / "good.cbf").empty());

  for (const char* name : {"x.geo", "x.log", "x.mac", "x.msk", "x.cbf"}) expect_kept(folder_ / name);
  expect_kept(defaults_file());
  if (other_owner) expect_kept(folder_ / "theirs.msk", 0644);
  EXPECT_EQ(temporaries(), std::vector<std::string>{});
}

// A file of another user that everyone may write (mode 0666), in a shared
// folder with the sticky bit, which lets only a file's owner replace it:
// an image and a text output over it are refused with the file and that
// cause, and nothing is said of an owner or a group that a file never
// written could not keep.
TEST_F(ReadOnlyOutputs, AnotherUsersFileInAStickyFolderIsRefusedWithItsCause) {
  if (run_as_user_ < 0) GTEST_SKIP() << "the files of another user are made by the super-user";
  constexpr uid_t kThirdUser = 23456;
  const fs::path shared = folder_ / "shared";
  fs::create_directory(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  for (const char* name : {"x.tvo", "x.txt"}) {
    write_file((shared / name).string(), kKept);
    ASSERT_EQ(::chown((shared / name).c_str(), kThirdUser, kThirdUser), 0);
    ASSERT_EQ(::chmod((shared / name).c_str(), 0666), 0);
  }
  const Outcome r = run("-nogr -dim8x8", peak_image(8, 8) + write_image(kKeyboardOutputs[6], "shared/x.tvo") +
                                             write_image(kKeyboardOutputs[15], "shared/x.txt") + "EXIT\nYES\n");
  const std::string console = text_of(r);
  EXPECT_EQ(r.exit_code, 0) << console;
  const std::string cause =
      "cannot be written: it is another user's file in a folder that lets only a file's owner replace it (the "
      "folder's sticky bit is set)\n";
  EXPECT_NE(console.find("WARNING: The TALVO format file \"shared/x.tvo\" " + cause), std::string::npos) << console;
  EXPECT_NE(console.find("WARNING: The spread sheet file \"shared/x.txt\" " + cause), std::string::npos) << console;
  EXPECT_EQ(console.find("could not"), std::string::npos) << console;
  for (const char* name : {"x.tvo", "x.txt"}) expect_kept(shared / name, 0666);
  EXPECT_EQ(folder_entries(shared), (std::vector<std::string>{"x.tvo", "x.txt"}));
}

// The super-user may write any file: a read-only file is replaced as
// before, and keeps its mode.
TEST_F(ProgramRun, TheSuperUserReplacesAReadOnlyFileAsBefore) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the super-user may write a read-only file";
  const fs::path image = folder_ / "x.tvo";
  const fs::path mca = folder_ / "x.mca";
  for (const fs::path& file : {image, mca, defaults_file()}) {
    write_file(file.string(), kKept);
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  }
  const Outcome r = run("-nogr -dim8x8", peak_image(8, 8) + write_image(kKeyboardOutputs[6], "x.tvo") +
                                             write_image(kKeyboardOutputs[13], "x.mca") + "EXIT\nYES\n");
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  for (const fs::path& file : {image, mca, defaults_file()}) {
    SCOPED_TRACE(file.string());
    EXPECT_NE(read_file(file), kKept);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
  }
  EXPECT_EQ(stored("DIM1_DATA"), "8");
}

}  // namespace
}  // namespace talvo::test::read_only_outputs_run_test
