// End-to-end runs of recorded macros in which the user took defaults by
// pressing Enter: at integer, real, text, yes/no and file-name prompts, at
// keyword menus, at a variable-name prompt that takes its answer as typed
// and at a value editor of a graphical form without a window. The macro,
// replayed with "-mac" or from the macros menu, makes the same files and
// the same figures as the session that recorded it; blank lines a user
// adds to it are skipped as before.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "top_menu_script.h"

namespace talvo::test::recorded_defaults_run_test {
namespace {

constexpr const char* kDefaultAnswer = "%!*\\ DEFAULT ANSWER";

// The lines of the statistics command.
std::vector<std::string> statistics(const std::vector<std::string>& lines) {
  std::vector<std::string> figures;
  for (const std::string& line : lines)
    if (line.find("INFO:  ") != std::string::npos) figures.push_back(line.substr(line.find("INFO:  ")));
  return figures;
}

// Every line of the macro followed by a blank line, as a user may space a
// macro out by hand.
std::string spaced_out(const std::string& macro) {
  std::string spaced;
  for (const std::string& line : split_lines(macro)) spaced += line + "\n\n";
  return spaced;
}

// A keyboard session: a variable is defined and then defined again with the
// name offered, which the prompt takes as typed; the sizes, centre, widths
// and title of the image are the ones offered; the output format is the
// one offered; the GSAS output takes the offered name, rows and row.
const std::string kKeyboardSession =
    "VARIABLE\nWIDTH\nINTEGER\n7\n"
    "VARIABLE\n\n\n12\n"
    "CREATE DATA\nWIDTH\n\n"
    "GAUSSIAN\n\n\n1000\n\n3\n\n"
    "TITLE\n\n"
    "OUTPUT DATA\n\npeak.tvo\n"
    "OUTPUT DATA\nGSAS\n\n\n\n"
    "STATISTICS\n";
constexpr int kKeyboardDefaults = 10;
const std::vector<std::string> kKeyboardOutputs = {"peak.tvo", "no_data.gsas"};

TEST_F(ProgramRun, AKeyboardSessionThatTakesDefaultsReplaysToTheSameOutputs) {
  // Answers read as plain lines of standard input, and at the keyboard.
  for (const char* reading : {"-com -nogr -dim16x16", "-nogr -dim16x16"}) {
    SCOPED_TRACE(reading);
    for (const std::string& name : kKeyboardOutputs) fs::remove(folder_ / name);
    const Outcome recorded = run(reading, "START MACRO\nrec.mac\n" + kKeyboardSession + "STOP MACRO\nEXIT\nYES\n");
    ASSERT_EQ(recorded.exit_code, 0) << text_of(recorded);
    std::vector<std::string> outputs;
    for (const std::string& name : kKeyboardOutputs) {
      outputs.push_back(read_file(folder_ / name));
      ASSERT_FALSE(outputs.back().empty()) << name << "\n" << text_of(recorded);
    }
    const std::vector<std::string> figures = statistics(recorded.lines);
    // The data are 12 by 16: the variable defined again with its offered
    // name gave the width.
    ASSERT_NE(std::find(figures.begin(), figures.end(),
                        "INFO:  Total number of data values =     12 *     16 =        192"),
              figures.end())
        << text_of(recorded);

    const std::string macro = read_file(folder_ / "rec.mac");
    const std::vector<std::string> macro_lines = split_lines(macro);
    EXPECT_EQ(std::count(macro_lines.begin(), macro_lines.end(), kDefaultAnswer), kKeyboardDefaults) << macro;
    EXPECT_EQ(std::count(macro_lines.begin(), macro_lines.end(), ""), 0) << macro;

    struct Replay {
      const char* name;
      std::string macro;
    };
    for (const Replay& replay : {Replay{"as recorded", macro}, Replay{"spaced out by hand", spaced_out(macro)}}) {
      SCOPED_TRACE(replay.name);
      std::ofstream(folder_ / "replay.mac") << replay.macro;
      for (const std::string& name : kKeyboardOutputs) fs::remove(folder_ / name);
      const Outcome replayed = run("-nogr -dim16x16 -macreplay.mac", "EXIT\nYES\n");
      EXPECT_EQ(replayed.exit_code, 0) << text_of(replayed);
      EXPECT_EQ(count_containing(replayed.lines, "cannot conver"), 0) << text_of(replayed);
      EXPECT_EQ(count_containing(replayed.lines, "WARNING"), 0) << text_of(replayed);
      for (std::size_t i = 0; i < kKeyboardOutputs.size(); ++i)
        EXPECT_EQ(read_file(folder_ / kKeyboardOutputs[i]), outputs[i]) << kKeyboardOutputs[i];
      EXPECT_EQ(statistics(replayed.lines), figures);
      EXPECT_EQ(tail(replayed.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(replayed);
    }
  }
}

// Menus without a window: in the set-up interface the over-ride form's
// distance editor takes the value offered before the wavelength is typed,
// and the settings are saved; in the keyboard interface data are made with
// the values offered and written in the format offered.
const std::string kGraphicalSession =
    "EXIT\n"
    "SET-UP\nOVER-RIDE VALUES\nDEFAULT DISTANCE\n\nDEFAULT WAVELENGTH\n1.5\nO.K.\n"
    "SAVE TALVO DEFAULTS\nsettings.idb\nEXIT\n"
    "KEYBOARD INTERFACE\nCREATE DATA\n\n\nGAUSSIAN\n\n\n1000\n\n3\n\nOUTPUT DATA\n\npeak.tvo\nEXIT\n"
    "MACROS / LOG FILE\n";
const std::string kLeave = "EXIT\nEXIT TALVO\nYES\n";

TEST_F(ProgramRun, AGraphicalMenuSessionThatTakesDefaultsReplaysToTheSameFiles) {
  const Outcome recorded =
      run("-gmm -dim16x16", "MACROS / LOG FILE\nCREATE MACRO\nYES\n" + kGraphicalSession + "STOP MACRO\n" + kLeave);
  ASSERT_EQ(recorded.exit_code, 0) << text_of(recorded);
  const std::string settings = read_file(folder_ / "settings.idb");
  const std::string data = read_file(folder_ / "peak.tvo");
  ASSERT_NE(settings.find("DEFAULT_WAVELENGTH\n1.500000E-10\n"), std::string::npos) << text_of(recorded);
  ASSERT_FALSE(data.empty()) << text_of(recorded);
  const std::vector<std::string> macro = split_lines(read_file(folder_ / "talvo.mac"));
  const std::vector<std::string> at_the_editor = {"DEFAULT DISTANCE", kDefaultAnswer, "DEFAULT WAVELENGTH", "1.5"};
  EXPECT_NE(std::search(macro.begin(), macro.end(), at_the_editor.begin(), at_the_editor.end()), macro.end())
      << read_file(folder_ / "talvo.mac");

  fs::remove(folder_ / "settings.idb");
  fs::remove(folder_ / "peak.tvo");
  const Outcome replayed = run("-gmm -dim16x16", "MACROS / LOG FILE\nRUN MACRO\ntalvo.mac\n" + kLeave);
  EXPECT_EQ(replayed.exit_code, 0) << text_of(replayed);
  EXPECT_EQ(count_containing(replayed.lines, "WARNING"), 0) << text_of(replayed);
  EXPECT_EQ(count_containing(replayed.lines, "cannot conver"), 0) << text_of(replayed);
  EXPECT_EQ(read_file(folder_ / "settings.idb"), settings);
  EXPECT_EQ(read_file(folder_ / "peak.tvo"), data);
  EXPECT_EQ(tail(replayed.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(replayed);
}

}  // namespace
}  // namespace talvo::test::recorded_defaults_run_test
