// End-to-end runs of keyboard sessions recorded as macros in which the
// user took defaults by pressing Enter: at integer, real, text, yes/no and
// file-name prompts, at keyword menus and at a variable-name prompt that
// takes its answer as typed. The macro, replayed with "-mac", makes the
// same files and the same figures as the session that recorded it; blank
// lines a user adds to it are skipped as before. (The menus without a
// window are replayed in macro_replay_run_test.cpp.)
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

}  // namespace
}  // namespace talvo::test::recorded_defaults_run_test
