// End-to-end runs of saves that fail: SAVE MASK of the image processing
// interface with the menus typed ("-gmm -com") into names that cannot be
// written, and the defaults file when it cannot be written or cannot be
// taken whole by the internal database. Each failure says what failed and
// why, the session goes on, and nothing is lost without a copy.
#include <algorithm>
#include <string>
#include <vector>

#include "program_run.h"

namespace talvo::test::failed_saves_run_test {
namespace {

const std::string kHeader = "DATABASE DEFAULT VALUES FILE\n!!! DO NOT ALTER YOURSELF !!!\n";
const std::string kLinks = "it is a chain of links that loops or holds more than 40 links";

// Whether the lines hold these lines one after another.
bool holds_in_order(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
  return std::search(lines.begin(), lines.end(), wanted.begin(), wanted.end()) != lines.end();
}

bool has_part(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// The commands that make a 10 x 10 image and open its mask menu, and those
// that end the run from there.
const std::string kToMaskMenu = "KEYBOARD INTERFACE\nCREATE DATA\n10\n10\nGUI\nIMAGE PROCESSING (GENERAL)\nMASK\n";
const std::string kFromMaskMenu = "EXIT\nEXIT\nEXIT TALVO\nYES\n";

// A chain of 41 links, one more than the system follows, named
// <stem>0 ... <stem>40, in the folder.
void make_chain(const fs::path& folder, const std::string& stem) {
  for (int i = 0; i < 41; ++i)
    fs::create_symlink(stem + std::to_string(i + 1), folder / (stem + std::to_string(i)));
}

// Each name that cannot be written gets a warning with the name and the
// reason, nothing is made, and the next SAVE MASK in the same session
// saves the mask.
TEST_F(ProgramRun, SaveMaskIntoANameThatCannotBeWrittenSaysWhy) {
  fs::create_symlink("loop", folder_ / "loop");
  make_chain(folder_, "chain");
  fs::create_directory(folder_ / "folder");
  struct Case {
    std::string name;
    std::string reason;
  };
  const Case cases[] = {
      {"loop", "It is a chain of links that loops or holds more than 40 links"},
      {"chain0", "It is a chain of links that loops or holds more than 40 links"},
      {"no_folder/x.msk", "The folder \"no_folder\" does not exist"},
      {"folder", "It is a folder"},
      {"/dev/stdin", "It is the run's standard input, which is not open for writing"},
  };
  std::string script = kToMaskMenu;
  for (const Case& c : cases) script += "SAVE MASK\n" + c.name + "\n";
  script += "SAVE MASK\ngood.msk\n" + kFromMaskMenu;
  const Outcome r = run("-gmm -com -dim10x10", script);
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(r.errors, "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(holds_in_order(r.lines, {"FILE NAME [ ]:" + c.name, "ERROR IN OPENING FILE", c.name, c.reason}))
        << text_of(r);
  }
  EXPECT_TRUE(holds_in_order(r.lines, {"INFO: Mask saved to", "good.msk"})) << text_of(r);
  EXPECT_EQ(read_file(folder_ / "good.msk").size(), 1024u + 4u * 10u);
  EXPECT_TRUE(fs::is_empty(folder_ / "folder"));
  EXPECT_FALSE(fs::exists(folder_ / "no_folder"));
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd);
}

// A folder the run may not write into (here mounted read-only, which holds
// for the super-user too).
TEST_F(ProgramRun, SaveMaskIntoAReadOnlyFolderSaysWhy) {
  if (std::system("unshare -m true > /dev/null 2>&1") != 0) GTEST_SKIP() << "no mount namespace can be made here";
  fs::create_directory(folder_ / "kept");
  std::ofstream(folder_ / "input.txt") << kToMaskMenu + "SAVE MASK\nkept/x.msk\n" + kFromMaskMenu;
  const std::string command = "cd '" + folder_.string() + "' && unshare -m sh -c 'mount --bind -o ro kept kept && " +
                              "env -u DISPLAY HOME=\"" + home().string() + "\" \"" + TALVO_PROGRAM +
                              "\" -gmm -com -dim10x10 < input.txt > output.txt 2>&1'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  const std::vector<std::string> lines = split_lines(read_file(folder_ / "output.txt"));
  EXPECT_TRUE(holds_in_order(lines, {"FILE NAME [ ]:kept/x.msk", "ERROR IN OPENING FILE", "kept/x.msk",
                                     "The folder \"kept\" is on a read-only file system"}))
      << read_file(folder_ / "output.txt");
  EXPECT_TRUE(fs::is_empty(folder_ / "kept"));
}

// A defaults file that is a loop of links or a chain of more links than the
// system follows: the save at the end says so, with no status line.
TEST_F(ProgramRun, ADefaultsFileBehindLinksThatDoNotEndSaysWhyItIsNotSaved) {
  for (const bool loop : {true, false}) {
    SCOPED_TRACE(loop ? "a loop" : "a chain of 41 links");
    fs::remove_all(home());
    fs::create_directories(home());
    if (loop) {
      fs::create_symlink(".talvo.def", defaults_file());
    } else {
      make_chain(home(), "link");
      fs::rename(home() / "link0", defaults_file());
      std::ofstream(home() / "link41") << kHeader << "MY_KEY\nmine\n";
    }
    const Outcome r = run("-nogr -dim10x10", "EXIT\nyes\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(holds_in_order(
        r.lines, {"Main menu: ENTER COMMAND [INPUT DATA]:CONFIRM EXIT [NO]:WARNING: The defaults file \"" +
                      defaults_file().string() + "\" cannot be written: " + kLinks,
                  "WARNING: Problem saving default values"}))
        << text_of(r);
    EXPECT_FALSE(has_part(r.lines, "retstat")) << text_of(r);
    EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd);
    if (!loop) {
      EXPECT_EQ(read_file(home() / "link41"), kHeader + "MY_KEY\nmine\n");
    }
  }
}

// Entries the database cannot take (a blank or a tab in the name, a value
// over 256 characters) are named at start-up and kept in a copy of the file
// that the warning names; the next save writes the others, and the next
// run reads them without a word.
TEST_F(ProgramRun, DefaultsEntriesThatCannotBeStoredAreNamedAndKept) {
  const std::string file = defaults_file().string();
  const std::string text = kHeader + "MY KEY\nmine\nTAB\tKEY\ntabbed\nWIDE\n" + std::string(300, 'w') +
                           "\nGOOD_KEY\ngood\n";
  std::ofstream(defaults_file(), std::ios::binary) << text;
  const Outcome first = run("-nogr -dim10x10", "EXIT\nyes\n");
  EXPECT_EQ(first.exit_code, 0);
  const std::string lead = " of the defaults file \"" + file + "\" is not read: ";
  const std::vector<std::string> warnings = {
      "WARNING: Entry \"MY KEY\" on line 3" + lead + "its name holds a blank or a control character",
      "WARNING: Entry \"TAB\tKEY\" on line 5" + lead + "its name holds a blank or a control character",
      "WARNING: Entry \"WIDE\" on line 7" + lead + "its value is longer than 256 characters",
      "         The file as it was is kept as \"" + file + ".bad\"",
      "WARNING: Problem inputting internal database"};
  EXPECT_EQ(slice(first.lines, 0, warnings.size()), warnings) << text_of(first);
  EXPECT_EQ(slice(first.lines, warnings.size(), kStartup.size()), kStartup);
  EXPECT_EQ(read_file(file + ".bad"), text);
  EXPECT_EQ(stored("GOOD_KEY"), "good");
  EXPECT_EQ(stored("WIDE"), "(absent)");

  const Outcome second = run("-nogr -dim10x10", "EXIT\nyes\n");
  EXPECT_EQ(slice(second.lines, 0, kStartup.size()), kStartup) << text_of(second);
  EXPECT_EQ(read_file(file + ".bad"), text);
  EXPECT_EQ(stored("GOOD_KEY"), "good");
}

// With the database full from the defaults file, the settings the run
// makes cannot be stored: the save names them and the reason.
TEST_F(ProgramRun, SettingsOfARunWithTheDatabaseFullAreNamedAtTheSave) {
  std::string text = kHeader;
  for (int i = 0; i < 400; ++i) text += "KEY_" + std::to_string(1000 + i) + "\n" + std::to_string(i) + "\n";
  std::ofstream(defaults_file(), std::ios::binary) << text;
  const Outcome r = run("-nogr -dim10x10", "EXIT\nyes\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(slice(r.lines, 0, kStartup.size()), kStartup) << text_of(r);
  const std::string lead = "Main menu: ENTER COMMAND [INPUT DATA]:CONFIRM EXIT [NO]:WARNING: ";
  const auto first = std::find_if(r.lines.begin(), r.lines.end(), [&](const std::string& l) { return l.starts_with(lead); });
  ASSERT_NE(first, r.lines.end()) << text_of(r);
  const std::string said = first->substr(lead.size());
  const std::string reason = " settings of this run are not saved: the internal database holds at most 400 entries";
  ASSERT_TRUE(said.ends_with(reason)) << said;
  const int count = std::stoi(said.substr(0, said.size() - reason.size()));
  // The names follow, indented, and none of them is in the file saved.
  std::vector<std::string> names;
  for (auto line = first + 1; line != r.lines.end() && line->starts_with("         "); ++line) {
    EXPECT_LE(line->size(), 78u);
    std::stringstream words(*line);
    for (std::string name; words >> name;) names.push_back(name);
  }
  EXPECT_EQ(static_cast<int>(names.size()), count);
  for (const char* name : {"DIM1_DATA", "WAVELENGTH"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  for (const std::string& name : names) EXPECT_EQ(stored(name), "(absent)") << name;
  EXPECT_EQ(stored("KEY_1399"), "399");
  EXPECT_FALSE(has_part(r.lines, "Problem saving default values"));
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd);
}

}  // namespace
}  // namespace talvo::test::failed_saves_run_test
