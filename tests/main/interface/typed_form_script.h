// The typed road through the powder interface's two integration forms
// (the experiment geometry, then the scan) with a refused answer given to
// one of their variables: a value out of range, a word that is no number,
// a help request, an unknown choice or yes/no word, and a file name. Each
// case is followed by the answer that is accepted, and then by the rest of
// the session: the scan is written as text and the program left.
#pragma once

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
};

// The arrays are 1024 wide, so the scan takes 2 to 1024 bins.
inline constexpr const char* kArguments = "-dim1024x200 -com";

inline const std::string kBinsPrompt = "Enter number of 2-theta or radial bins in output scan (Range: 2 to 1024)";

inline const std::vector<Case> kCases = {
    {"bins above the range", false, "SCAN BINS\n1250\n140\n", "Enter integer value within given range", kBinsPrompt, 3},
    {"bins below the range", false, "SCAN BINS\n1\n140\n", "Enter integer value within given range", kBinsPrompt, 3},
    {"bins no number", false, "SCAN BINS\nmany\n140\n", "WARNING: Input value: cannot convert to a integer number",
     kBinsPrompt, 3},
    {"bins help request", false, "SCAN BINS\n?\n140\n", "\"SCAN BINS\": Number of bins in the output scan.",
     kBinsPrompt, 3},
    {"factor above the range", false, "FACTOR\n5\n0.5\n", "Enter real value within given range",
     " (Range: -1.000000 to 1.000000) [", 2},
    {"angle no number", false, "MAX. ANGLE\nwide\n28\n", "WARNING: Input value: cannot convert to a real number",
     "Enter maximum 2-theta angle of scan (degrees) (Range: 1.000000E-03 to 90.00000)", 3},
    {"distance below the range", true, "DISTANCE\n-5\n40\n", "Enter real value within given range",
     "Enter sample to detector distance (mm) (Range: 1.000000E-02 to 1.000000E+05)", 2},
    {"scan type unknown", false, "SCAN TYPE\nBOGUS\n2-THETA\n",
     "WARNING: Entered text does not correspond to any of the available choices.", "", 0},
    {"yes/no unknown", false, "CONSERVE INT.\nMAYBE\nNO\n",
     "WARNING: Entered text does not correspond to any of the available choices.", "", 0},
    {"file name as typed", false, "PARAMETER FILE\nscan parameters.par\n", "", "", 0},
};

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
  EXPECT_EQ(count_containing(r.lines, "INFO: Data region is    140 *      1 pixels"), 1) << all;
  EXPECT_EQ(powder::text_values(scan).size(), 140u) << all;
  EXPECT_EQ(count_containing(r.lines, "[NO]:YES"), 1) << all;
}

}  // namespace talvo::test::typed_form
