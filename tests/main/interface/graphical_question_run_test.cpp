// End-to-end runs of a graphical menu without a display: the yes/no question
// of the QUESTION command is a menu choice of the graphics system, read as
// text when no window is open, whether the commands are typed, come on
// standard input with "-com", or come from an input macro.
#include <algorithm>
#include <fstream>
#include <string>

#include "graphical_question_script.h"
#include "program_run.h"

namespace talvo::test::graphical_question_run_test {
namespace {

bool has_line(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool has_text(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

TEST_F(ProgramRun, GraphicalMenuChoiceIsTypedWithoutAWindow) {
  struct Case {
    const char* name;
    std::string options;
    std::string macro;  // the input macro's text, none when empty
    std::string input;
    bool yes;
  };
  const Case cases[] = {
      {"typed, abbreviated in lower case", "-nogr -dim10x10", "", question_script("y\n"), true},
      {"standard input as commands", "-nogr -dim10x10 -com", "", question_script("N\n"), false},
      // The question is for the user: its answer, with a help request
      // before it, comes from the keyboard while the macro waits.
      {"input macro", "-nogr -dim10x10 -macquestion.mac",
       "OPEN LOG\n" + std::string(kQuestionLog) + "\n" + question_definition() + "%!*\\ END OF IO MACRO FILE\n",
       "HE\nO.K.\nYES\n" + after_the_answer(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.macro.empty()) std::ofstream(folder_ / "question.mac") << c.macro;
    const Outcome r = run(c.options, c.input);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.errors, "");
    EXPECT_TRUE(has_text(r.lines, "MENU CHOICE (GRAPHICAL INPUT)"));
    EXPECT_TRUE(has_line(r.lines, answer_listed(c.yes)));
    EXPECT_FALSE(has_text(r.lines, "not available")) << "every service used here is built";
    EXPECT_FALSE(has_text(r.lines, "STATUS:"));
    EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd);
    // The log keeps the menu prompt with its answer, and the help lines
    // between the lines that bracket a message box.
    const std::vector<std::string> log = split_lines(read_file(folder_ / kQuestionLog));
    EXPECT_TRUE(has_text(log, "MENU CHOICE (GRAPHICAL INPUT)")) << read_file(folder_ / kQuestionLog);
    const std::vector<std::string> help = {
        "(NOTE: Graphical user interface controlled text output of the following text)", "help line",
        "(NOTE: End of GUI controlled text output)"};
    const auto at = std::search(log.begin(), log.end(), help.begin(), help.end());
    EXPECT_EQ(at != log.end(), !c.macro.empty());
  }
}

}  // namespace
}  // namespace talvo::test::graphical_question_run_test
