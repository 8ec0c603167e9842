// The typed road through the powder interface's two integration forms
// (the experiment geometry, then the scan) with a refused answer given to
// one of their variables: a value out of range, a word that is no number,
// a help request, an unknown choice or yes/no word, and a file name. Each
// case is followed by the answer that is accepted, and then by the rest of
// the session: the scan is written as text and the program left.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "powder_script.h"
#include "program_run.h"
#include "top_menu_script.h"

namespace talvo::test::typed_form {

struct Case {
  const char* name;
  bool geometry_form;   // the lines answer the geometry form, else the scan form
  std::string lines;    // the variable's label, the refused answer, the accepted one
  std::string refusal;  // the line that says why the answer was refused ("" for none)
  std::string prompt;   // the question asked again, its range whole ("" for none)
  int asks;             // how often the session asks it (bins and angle once more)
  // The console between the refused answer and the accepted one: the
  // refusal's own lines and the question asked again, without the form's
  // help, which only a help request writes ({} for no refusal, or the help).
  std::vector<std::string> between = {};
};

// The arrays are 1024 wide, so the scan takes 2 to 1024 bins.
inline constexpr const char* kArguments = "-dim1024x200 -com";

inline const std::string kBinsPrompt = "Enter number of 2-theta or radial bins in output scan (Range: 2 to 1024)";

inline const std::string kRangeRefusal = "Enter integer value within given range";
inline const std::string kRealRangeRefusal = "Enter real value within given range";
inline const std::string kNoChoice = "WARNING: Entered text does not correspond to any of the available choices.";

inline const std::vector<Case> kCases = {
    {"bins above the range", false, "SCAN BINS\n1250\n140\n", kRangeRefusal, kBinsPrompt, 3,
     {kRangeRefusal, kBinsPrompt}},
    {"bins below the range", false, "SCAN BINS\n1\n140\n", kRangeRefusal, kBinsPrompt, 3,
     {kRangeRefusal, kBinsPrompt}},
    {"bins no number", false, "SCAN BINS\nmany\n140\n", "WARNING: Input value: cannot convert to a integer number",
     kBinsPrompt, 3, {"WARNING: Input value: cannot convert to a integer number", kRangeRefusal, kBinsPrompt}},
    {"bins help request", false, "SCAN BINS\n?\n140\n", "\"SCAN BINS\": Number of bins in the output scan.",
     kBinsPrompt, 3},
    {"factor above the range", false, "FACTOR\n5\n0.5\n", kRealRangeRefusal, " (Range: -1.000000 to 1.000000) [", 2,
     {kRealRangeRefusal, "Enter ratio of horizontal to vertical polarisation"}},
    {"angle no number", false, "MAX. ANGLE\nwide\n28\n", "WARNING: Input value: cannot convert to a real number",
     "Enter maximum 2-theta angle of scan (degrees) (Range: 1.000000E-03 to 90.00000)", 3,
     {"WARNING: Input value: cannot convert to a real number", kRealRangeRefusal,
      "Enter maximum 2-theta angle of scan (degrees) (Range: 1.000000E-03 to 90.00000)"}},
    {"distance below the range", true, "DISTANCE\n-5\n40\n", kRealRangeRefusal,
     "Enter sample to detector distance (mm) (Range: 1.000000E-02 to 1.000000E+05)", 2,
     {kRealRangeRefusal, "Enter sample to detector distance (mm) (Range: 1.000000E-02 to 1.000000E+05)"}},
    {"scan type unknown", false, "SCAN TYPE\nBOGUS\n2-THETA\n", kNoChoice, "", 0,
     {kNoChoice, "Please enter a command from the menu."}},
    {"yes/no unknown", false, "CONSERVE INT.\nMAYBE\nNO\n", kNoChoice, "", 0,
     {kNoChoice, "Please enter a command from the menu."}},
    {"file name as typed", false, "PARAMETER FILE\nscan parameters.par\n", "", "", 0},
};

// The lines after the first that ends with ":" and the refused answer, up
// to the first after them that ends with ":" and the accepted answer.
inline std::vector<std::string> lines_between_answers(const Case& c, const std::vector<std::string>& lines) {
  const std::vector<std::string> typed = split_lines(c.lines);
  if (typed.size() < 3) return {};
  const auto ends_with = [](const std::string& line, const std::string& end) {
    return line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0;
  };
  auto refused = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return ends_with(l, ":" + typed[1]); });
  if (refused == lines.end()) return {};
  auto accepted = std::find_if(refused + 1, lines.end(), [&](const auto& l) { return ends_with(l, ":" + typed[2]); });
  return std::vector<std::string>(refused + 1, accepted);
}

// The session: the image input, the two forms with the case's lines, the
// scan of 140 bins written as text, and the program left.
inline std::string script(const Case& c) {
  using namespace powder;
  return "POWDER DIFFRACTION (2-D)\n" + input("rings.tif") + "INTEGRATE\n" + (c.geometry_form ? c.lines : "") +
         "O.K.\nGEOMETRY COR.\nNO\nPOLARISATION\nNO\nMAX. ANGLE\n28\nSCAN BINS\n140\n" +
         (c.geometry_form ? "" : c.lines) + "O.K.\n" + output_text() + "EXIT\nEXIT TALVO\nYES\n";
}

// The run went on after the refusal as if the accepted answer had been the
// only one: no message box waits for its "O.K.", the form is not abandoned,
// the question is asked again with its range, the scan of 140 bins is
// written and the exit is confirmed by the last line of the input.
inline void expect_went_on(const Case& c, const Outcome& r, const std::string& scan) {
  const std::string all = c.name + std::string(":\n") + text_of(r);
  EXPECT_EQ(r.exit_code, 0) << all;
  EXPECT_EQ(count_containing(r.lines, "ENTER COMMAND:"), 0) << all;
  EXPECT_EQ(count_containing(r.lines, "Problem in form widget"), 0) << all;
  if (!c.refusal.empty()) EXPECT_GE(count_containing(r.lines, c.refusal), 1) << all;
  if (!c.prompt.empty()) EXPECT_EQ(count_containing(r.lines, c.prompt), c.asks) << all;
  // A refusal writes its own lines and asks again; the form's help is
  // written only when it is asked for.
  if (!c.between.empty()) EXPECT_EQ(lines_between_answers(c, r.lines), c.between) << all;
  const bool help_asked = c.lines.find("\n?\n") != std::string::npos;
  EXPECT_EQ(count_containing(r.lines, "END OF HELP TEXT"), help_asked ? 1 : 0) << all;
  EXPECT_EQ(count_containing(r.lines, "INFO: Data region is    140 *      1 pixels"), 1) << all;
  EXPECT_EQ(powder::text_values(scan).size(), 140u) << all;
  EXPECT_EQ(count_containing(r.lines, "[NO]:YES"), 1) << all;
}

}  // namespace talvo::test::typed_form
