// The scripts of the end-to-end runs of the graphical file selection: one
// run makes a native data file in the folder "data"; the next asks for a
// file name through the macro command QUESTION, whose file question is the
// graphical file selection, inputs the chosen file and writes it again as
// "copy.tvo", so that the copy equals the file made first.
#pragma once

#include <string>

namespace talvo::test {

inline constexpr const char* kSelectionLog = "selection.log";

// Keyboard commands that make "data/source.tvo" (6 by 4 pixels, one peak).
inline const std::string kMakeSource =
    "CREATE DATA\n6\n4\nGAUSSIAN\n3\n2\n1000\n0\n2\n1.5\n"
    "OUTPUT DATA\nTALVO STANDARD FORMAT\ndata/source.tvo\nEXIT\nYES\n";

// The question, offering the folder as its default, then the lines that
// answer it (none when it is answered in the window), then the input of the
// chosen file and its output as the copy, all with a log kept.
inline std::string choose_and_copy(const std::string& folder, const std::string& answer_lines) {
  return "OPEN LOG\n" + std::string(kSelectionLog) +
         "\nQUESTION\nINPUT FILE\nChoose the data file\nYES\nYES\n" + folder +
         "/data/\nhelp line\n\\\\\n#DATA\n" + answer_lines +
         "INPUT DATA\nTALVO STANDARD FORMAT\n#DATA\n"
         "OUTPUT DATA\nTALVO STANDARD FORMAT\ncopy.tvo\nCLOSE LOG\n";
}

}  // namespace talvo::test
