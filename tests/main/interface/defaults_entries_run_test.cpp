// End-to-end runs with defaults files holding entries that have no name to
// store (a name line empty or of blanks only, a name of tabs) and a last
// name line without its value line: read at start-up and by the set-up
// interface, each such entry is named with its line, and the file as it was
// is kept beside it before anything is written over it.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "support/file_size_limit.h"

namespace talvo::test::defaults_entries_run_test {
namespace {

const std::string kHeader = "DATABASE DEFAULT VALUES FILE\n!!! DO NOT ALTER YOURSELF !!!\n";

// An entry of each kind between two that are read.
const std::string kEntries =
    "GOOD_KEY\ngood\n   \nblank-named\n\nunnamed\n\t\ttabbed\nTABS\nLATER_KEY\nlater\nLAST_KEY\n";

// The warnings for kEntries in the file named.
std::vector<std::string> entry_warnings(const std::string& file) {
  const std::string lead = " of the defaults file \"" + file + "\" is not read: ";
  return {"WARNING: Entry \"\" on line 5" + lead + "its name line holds only blanks",
          "WARNING: Entry \"\" on line 7" + lead + "its name line is empty",
          "WARNING: Entry \"\t\ttabbed\" on line 9" + lead + "its name holds a blank or a control character",
          "WARNING: Entry \"LAST_KEY\" on line 13" + lead + "its value line is missing",
          "         The file as it was is kept as \"" + file + ".bad\""};
}

TEST_F(ProgramRun, DefaultsEntriesWithoutANameOrAValueAreNamedAtStartUpAndKept) {
  const std::string file = defaults_file().string();
  const std::string text = kHeader + kEntries;
  std::ofstream(defaults_file(), std::ios::binary) << text;
  const Outcome first = run("-nogr -dim10x10", "EXIT\nyes\n");
  EXPECT_EQ(first.exit_code, 0);
  EXPECT_EQ(first.errors, "");
  std::vector<std::string> warnings = entry_warnings(file);
  warnings.push_back("WARNING: Problem inputting internal database");
  EXPECT_EQ(slice(first.lines, 0, warnings.size()), warnings) << text_of(first);
  EXPECT_EQ(slice(first.lines, warnings.size(), kStartup.size()), kStartup);
  EXPECT_EQ(tail(first.lines, kTrailerEnd.size()), kTrailerEnd);
  // The save writes the entries read; the copy holds the others.
  EXPECT_EQ(read_file(file + ".bad"), text);
  EXPECT_EQ(stored("GOOD_KEY"), "good");
  EXPECT_EQ(stored("LATER_KEY"), "later");
  EXPECT_EQ(stored("LAST_KEY"), "(absent)");
  const std::string saved = read_file(defaults_file());
  for (const char* lost : {"blank-named", "unnamed", "tabbed", "TABS"})
    EXPECT_EQ(saved.find(lost), std::string::npos) << lost;

  // The next run reads the file saved without a word, and the copy stays.
  const Outcome second = run("-nogr -dim10x10", "EXIT\nyes\n");
  EXPECT_EQ(slice(second.lines, 0, kStartup.size()), kStartup) << text_of(second);
  EXPECT_EQ(read_file(file + ".bad"), text);
  EXPECT_EQ(folder_entries(home()), (std::vector<std::string>{".talvo.def", ".talvo.def.bad"}));
}

TEST_F(ProgramRun, DefaultsEntriesWithoutANameOrAValueAreNamedWhenTheSetUpLoadsAFile) {
  const std::string text = kHeader + kEntries;
  std::ofstream(folder_ / "settings.idb", std::ios::binary) << text;
  const Outcome r =
      run("-gmm -dim16x16 -com", "SET-UP\nLOAD TALVO DEFAULTS\nsettings.idb\nEXIT\nEXIT TALVO\nYES\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.errors, "");
  const std::string asked = "FILE NAME [ ]:settings.idb";
  const auto at = std::find(r.lines.begin(), r.lines.end(), asked);
  ASSERT_NE(at, r.lines.end()) << text_of(r);
  std::vector<std::string> said = entry_warnings("settings.idb");
  said.push_back("Problem inputting values from file:");
  said.push_back("settings.idb");
  EXPECT_EQ(slice(r.lines, static_cast<std::size_t>(at - r.lines.begin()) + 1, said.size()), said) << text_of(r);
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd);
  EXPECT_EQ(read_file(folder_ / "settings.idb.bad"), text);
  EXPECT_EQ(read_file(folder_ / "settings.idb"), text);
  // The entries read reach the run's own defaults file.
  EXPECT_EQ(stored("GOOD_KEY"), "good");
  EXPECT_EQ(stored("LATER_KEY"), "later");
  EXPECT_EQ(stored("LAST_KEY"), "(absent)");
}

}  // namespace
}  // namespace talvo::test::defaults_entries_run_test
