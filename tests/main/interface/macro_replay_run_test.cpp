// End-to-end runs of recorded and sequence macros with menus without a
// window ("-gmm", the choices typed at the keyboard): a run recorded with
// escapes at a form's value editor, a file selection and a typed prompt,
// and one recorded with defaults taken at a form's value editor, typed
// prompts and a keyword menu, replay to the same files; a sequence started
// from the macros menu runs its macro once per file of the series, also
// when the macro begins with an assignment.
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

class RecordedRun : public ProgramRun {
 protected:
  // Records the part of a session, from the macros menu back to it, then
  // removes the files it made and replays the macro from the macros menu:
  // the replay makes the same files, with no warning and no refused value.
  // The recorded macro's lines.
  std::vector<std::string> replayed_to_the_same_files(const std::string& part, const std::vector<std::string>& files) {
    const Outcome recorded =
        run("-gmm -dim16x16", "MACROS / LOG FILE\nCREATE MACRO\nYES\n" + part + "STOP MACRO\n" + kLeave);
    EXPECT_EQ(recorded.exit_code, 0) << text_of(recorded);
    std::vector<std::string> made;
    for (const std::string& name : files) {
      made.push_back(read_file(folder_ / name));
      EXPECT_FALSE(made.back().empty()) << name << "\n" << text_of(recorded);
      fs::remove(folder_ / name);
    }
    const Outcome replayed = run("-gmm -dim16x16", "MACROS / LOG FILE\nRUN MACRO\ntalvo.mac\n" + kLeave);
    EXPECT_EQ(replayed.exit_code, 0) << text_of(replayed);
    // The end of the macro follows the menu prompt on its line.
    EXPECT_EQ(count_containing(replayed.lines, "  *** END OF MACRO FILE ***"), 1) << text_of(replayed);
    EXPECT_EQ(count_containing(replayed.lines, "WARNING"), 0) << text_of(replayed);
    EXPECT_EQ(count_containing(replayed.lines, "cannot conver"), 0) << text_of(replayed);
    for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(read_file(folder_ / files[i]), made[i]) << files[i];
    EXPECT_EQ(tail(replayed.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(replayed);
    return split_lines(read_file(folder_ / "talvo.mac"));
  }
};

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

TEST_F(RecordedRun, ARunRecordedWithEscapesReplaysToTheSameFiles) {
  const std::vector<std::string> macro = replayed_to_the_same_files(kRecordedPart, {"settings.idb", "peak.tvo"});
  EXPECT_NE(read_file(folder_ / "settings.idb").find("DEFAULT_DETECTOR_DISTANCE"), std::string::npos);
  // Each escape is a line of its own, where its question reads it.
  EXPECT_EQ(std::count(macro.begin(), macro.end(), "\\\\"), 3) << read_file(folder_ / "talvo.mac");
  const std::vector<std::string> at_the_editor = {"DEFAULT DISTANCE", "\\\\", "OVER-RIDE DISTANCE"};
  EXPECT_NE(std::search(macro.begin(), macro.end(), at_the_editor.begin(), at_the_editor.end()), macro.end());
}

// A part in which the user takes what is offered by pressing Enter: in the
// set-up interface the over-ride form's distance editor keeps its value
// before the wavelength is typed, and the settings are saved; in the
// keyboard interface data are made with the sizes, centre and widths
// offered and written in the format offered.
const std::string kDefaultsPart =
    "EXIT\n"
    "SET-UP\nOVER-RIDE VALUES\nDEFAULT DISTANCE\n\nDEFAULT WAVELENGTH\n1.5\nO.K.\n"
    "SAVE TALVO DEFAULTS\nsettings.idb\nEXIT\n"
    "KEYBOARD INTERFACE\nCREATE DATA\n\n\nGAUSSIAN\n\n\n1000\n\n3\n\nOUTPUT DATA\n\npeak.tvo\nEXIT\n"
    "MACROS / LOG FILE\n";

TEST_F(RecordedRun, ARunRecordedWithDefaultsTakenReplaysToTheSameFiles) {
  const std::vector<std::string> macro = replayed_to_the_same_files(kDefaultsPart, {"settings.idb", "peak.tvo"});
  EXPECT_NE(read_file(folder_ / "settings.idb").find("DEFAULT_WAVELENGTH\n1.500000E-10\n"), std::string::npos);
  // The value editor's Enter is a line of its own, where the editor reads
  // it; the keyword menu's Enter is its keyword.
  const std::vector<std::string> at_the_editor = {"DEFAULT DISTANCE", "%!*\\ DEFAULT ANSWER", "DEFAULT WAVELENGTH",
                                                  "1.5"};
  EXPECT_NE(std::search(macro.begin(), macro.end(), at_the_editor.begin(), at_the_editor.end()), macro.end())
      << read_file(folder_ / "talvo.mac");
  const std::vector<std::string> at_the_menu = {"OUTPUT DATA", "TALVO STANDARD FORMAT", "peak.tvo"};
  EXPECT_NE(std::search(macro.begin(), macro.end(), at_the_menu.begin(), at_the_menu.end()), macro.end());
  EXPECT_EQ(std::count(macro.begin(), macro.end(), "%!*\\ DEFAULT ANSWER"), 7);
  EXPECT_EQ(std::count(macro.begin(), macro.end(), ""), 0);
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
