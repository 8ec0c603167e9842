// The script of the end-to-end runs of the graphical top menu: a macro is
// recorded and a log kept from the "MACROS / LOG FILE" menu, with its
// choices abbreviated, then the session is left, the exit refused once and
// then confirmed.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace talvo::test {

inline constexpr const char* kMenuPrompt = "MENU CHOICE (GRAPHICAL INPUT)";

inline const std::string kTopMenuScript =
    "mac\n"
    "create\nYES\n"
    "open log\nYES\n"
    "?\nO.K.\n"
    "close\n"
    "ex\n"
    "EXIT TALVO\nNO\n"
    "exit talvo\nYES\n";

// The number of lines the script answers at the menu prompt.
inline constexpr int kTopMenuAnswers = 12;

// The recorded macro holds each choice in full, whatever was typed.
inline const std::vector<std::string> kTopMenuRecorded = {
    "OPEN LOG FILE", "YES", "?", "O.K.", "CLOSE LOG FILE", "EXIT", "EXIT TALVO", "NO", "EXIT TALVO", "YES"};

// The number of lines that hold the text.
inline int count_containing(const std::vector<std::string>& lines, const std::string& part) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                       [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

}  // namespace talvo::test
