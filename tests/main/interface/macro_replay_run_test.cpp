// End-to-end runs of recorded and sequence macros with menus without a
// window ("-gmm", the choices typed at the keyboard): a run recorded with
// escapes at a form's value editor, a file selection and a typed prompt
// replays to the same files; a sequence started from the macros menu runs
// its macro once per file of the series, also when the macro begins with
// an assignment.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "top_menu_script.h"

namespace talvo::test::macro_replay_run_test {
namespace {

bool has_line(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// From the macros menu back to the top menu, and out of the program.
const std::string kLeave = "EXIT\nEXIT TALVO\nYES\n";

// The part of a session that is recorded and replayed: in the set-up
// interface an escape at the value editor of the over-ride form, then the
// distance set, and an escape at the file selection before the settings
// are saved; in the keyboard interface an escape at the first question of
// CREATE DATA (the keyboard then offers to reset the status), then data
// made and written.
const std::string kRecordedPart =
    "EXIT\n"
    "SET-UP\nOVER-RIDE VALUES\nDEFAULT DISTANCE\n\\\\\nOVER-RIDE DISTANCE\nYES\nDEFAULT DISTANCE\n125\nO.K.\n"
    "SAVE TALVO DEFAULTS\n\\\\\nSAVE TALVO DEFAULTS\nsettings.idb\nEXIT\n"
    "KEYBOARD INTERFACE\nCREATE DATA\n\\\\\nYES\n"
    "CREATE DATA\n6\n4\nGAUSSIAN\n3\n2\n1000\n0\n2\n1.5\nOUTPUT DATA\nTALVO STANDARD FORMAT\npeak.tvo\nEXIT\n"
    "MACROS / LOG FILE\n";

TEST_F(ProgramRun, ARunRecordedWithEscapesReplaysToTheSameFiles) {
  const Outcome recorded =
      run("-gmm -dim16x16", "MACROS / LOG FILE\nCREATE MACRO\nYES\n" + kRecordedPart + "STOP MACRO\n" + kLeave);
  ASSERT_EQ(recorded.exit_code, 0) << text_of(recorded);
  const std::string settings = read_file(folder_ / "settings.idb");
  const std::string data = read_file(folder_ / "peak.tvo");
  ASSERT_NE(settings.find("DEFAULT_DETECTOR_DISTANCE"), std::string::npos) << text_of(recorded);
  ASSERT_FALSE(data.empty()) << text_of(recorded);
  // Each escape is a line of its own, where its question reads it.
  const std::vector<std::string> macro = split_lines(read_file(folder_ / "talvo.mac"));
  EXPECT_EQ(std::count(macro.begin(), macro.end(), "\\\\"), 3) << read_file(folder_ / "talvo.mac");
  const std::vector<std::string> at_the_editor = {"DEFAULT DISTANCE", "\\\\", "OVER-RIDE DISTANCE"};
  EXPECT_NE(std::search(macro.begin(), macro.end(), at_the_editor.begin(), at_the_editor.end()), macro.end());

  fs::remove(folder_ / "settings.idb");
  fs::remove(folder_ / "peak.tvo");
  const Outcome replayed = run("-gmm -dim16x16", "MACROS / LOG FILE\nRUN MACRO\ntalvo.mac\n" + kLeave);
  EXPECT_EQ(replayed.exit_code, 0) << text_of(replayed);
  // The end of the macro follows the menu prompt on its line.
  EXPECT_EQ(count_containing(replayed.lines, "  *** END OF MACRO FILE ***"), 1) << text_of(replayed);
  EXPECT_EQ(count_containing(replayed.lines, "WARNING"), 0) << text_of(replayed);
  EXPECT_EQ(read_file(folder_ / "settings.idb"), settings);
  EXPECT_EQ(read_file(folder_ / "peak.tvo"), data);
  EXPECT_EQ(tail(replayed.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(replayed);
}

// "RUN SEQUENCE" from the macros menu: each pass keeps a log named by #OUT,
// and the end of the macro at the menu starts the next pass.
TEST_F(ProgramRun, ASequenceFromTheMacrosMenuRunsEveryPassWithoutAWindow) {
  const std::string pass = "?\nO.K.\nOPEN LOG FILE\nNO\n#OUT\nCLOSE LOG FILE\n";
  struct Case {
    const char* name;
    std::string macro;
  };
  const Case cases[] = {{"choices only", pass},
                        // An assignment gives no menu choice, but the macro
                        // goes on.
                        {"beginning with an assignment", "M = 'RES:'\n" + pass}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* log : {"img_001.dat", "img_002.dat", "img_003.dat"}) fs::remove(folder_ / log);
    std::ofstream(folder_ / "seq.mac") << c.macro;
    const Outcome r =
        run("-gmm -dim16x16", "MACROS / LOG FILE\nRUN SEQUENCE\nseq.mac\nimg_001.tif\nimg_003.tif\n1\ndat\n" + kLeave);
    EXPECT_EQ(r.exit_code, 0) << text_of(r);
    EXPECT_EQ(count_containing(r.lines, "INFO: Sequence counter value = "), 3) << text_of(r);
    EXPECT_TRUE(has_line(r.lines, "INFO: *** END OF SEQUENCE ***")) << text_of(r);
    EXPECT_EQ(count_containing(r.lines, "?: This help on the menu choices"), 3) << text_of(r);
    for (const char* log : {"img_001.dat", "img_002.dat", "img_003.dat"})
      EXPECT_TRUE(fs::exists(folder_ / log)) << log;
    EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
  }
}

}  // namespace
}  // namespace talvo::test::macro_replay_run_test
