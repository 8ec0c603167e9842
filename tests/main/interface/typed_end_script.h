// The end of the typed input ("-com") inside the powder interface's forms,
// with the menus typed with or without the window: at the correction form
// of the input, at the integration's geometry and scan forms, and at each
// kind of question a variable asks (a value, a value after a refusal, a
// choice, a yes or no, a file name) and at the form's help. The form ends as
// a cancel does and every menu then takes the end of the input as the
// exit, as where the input ends at any other question.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "program_run.h"
#include "top_menu_script.h"

namespace talvo::test::typed_end {

inline const std::string kMenu = std::string(kMenuPrompt) + " [null]:";
inline constexpr const char* kArguments = "-gmm -com -dim200x200";

// The lines between the first that begins with head and the blank line
// before the closing banner.
inline std::vector<std::string> until_the_banner(const std::vector<std::string>& lines, const std::string& head) {
  const auto first =
      std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; });
  const auto banner =
      std::find_if(first, lines.end(), [](const std::string& l) { return l.rfind("        TTTT", 0) == 0; });
  if (first == lines.end() || banner == lines.end() || banner - first < 1) return {};
  return std::vector<std::string>(first, banner - 1);
}

struct Case {
  const char* what;
  std::string input;
  std::vector<std::string> last;  // the console from the last answer on
};

// The form's menu asks once more, then each menu left on the way out.
inline std::vector<std::string> then_out(std::vector<std::string> lines) {
  lines.insert(lines.end(), {kMenu, kMenu, kMenu});
  return lines;
}

inline const std::string kPowder = "POWDER DIFFRACTION (2-D)\nINPUT\nrings.tif\n";
inline const std::string kScanForm = kPowder + "O.K.\nINTEGRATE\nO.K.\n";
inline const std::string kBins = "Enter number of 2-theta or radial bins in output scan (Range: 2 to 200)";

inline const std::vector<Case> kCases = {
    {"correction form's menu", kPowder,
     then_out({"FILE NAME [ ]:rings.tif", "INFO: Full image size =       200 *       200 pixels"})},
    {"geometry form's menu", kPowder + "O.K.\nINTEGRATE\n", then_out({kMenu + "INTEGRATE"})},
    {"scan form's menu", kScanForm, then_out({"TVO_INQ_INTEGRATE: outer_limit =  0.14467    "})},
    {"value", kScanForm + "SCAN BINS\n", then_out({kMenu + "SCAN BINS", kBins, " [200]:"})},
    {"value after a refusal", kScanForm + "SCAN BINS\n1250\n",
     then_out({" [200]:1250", "Enter integer value within given range", kBins, " [200]:"})},
    {"choice", kScanForm + "SCAN TYPE\n", then_out({kMenu + "SCAN TYPE", kMenu})},
    {"yes or no", kScanForm + "CONSERVE INT.\n",
     then_out({kMenu + "CONSERVE INT.", "Enter \"YES\" to conserve total intensity, \"NO\" for \"2-theta scans\"",
               std::string(kMenuPrompt) + " [NO]:"})},
    {"file name", kScanForm + "PARAMETER FILE\n", then_out({kMenu + "PARAMETER FILE", "FILE NAME [ ]:"})},
    {"form's help", kScanForm + "HELP\n",
     {"END OF HELP TEXT", "---------------", " ", "ENTER COMMAND: [O.K.]:", kMenu, kMenu}},
};

// The run ended in order: exit code 0, nothing on standard error, the
// console's last lines as the case gives them (without the window, which
// shows the texts of its boxes and questions itself), no warning of the
// form and no status report, and the trailer last.
inline void expect_ended_in_order(const Case& c, const Outcome& r, bool window) {
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(r.errors, "");
  if (!window) EXPECT_EQ(until_the_banner(r.lines, c.last.front()), c.last) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "Problem in form widget"), 0) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "STATUS:"), 0) << text_of(r);
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
}

}  // namespace talvo::test::typed_end
