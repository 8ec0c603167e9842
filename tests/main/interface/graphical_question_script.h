// The keyboard script of the end-to-end runs of a graphical menu: a log is
// opened, the macro command QUESTION defines a yes/no question asked through
// the graphics system (its buttons are the items of a menu choice), the
// answer is given, the PostScript file is ended, the variable is listed and
// the run ends.
#pragma once

#include <string>
#include <vector>

namespace talvo::test {

inline constexpr const char* kQuestionLog = "question.log";

// The lines of the QUESTION command up to the variable name.
inline std::string question_definition() {
  return "QUESTION\nLOGICAL\nKeep going\nYES\nNO\nhelp line\n\\\\\n#ANSWER\n";
}

// What follows the answer.
inline std::string after_the_answer() { return "END GRAPHICS FILE\nLIST VARIABLES\nCLOSE LOG\nEXIT\nyes\n"; }

// The whole script, with the answer lines of the question (none when the
// answer is a click in the window).
inline std::string question_script(const std::string& answer_lines) {
  return "OPEN LOG\n" + std::string(kQuestionLog) + "\n" + question_definition() + answer_lines +
         after_the_answer();
}

// The line of LIST VARIABLES that shows the answer.
inline std::string answer_listed(bool yes) { return std::string("      #ANSWER l = ") + (yes ? ".TRUE." : ".FALSE."); }

}  // namespace talvo::test
