// End-to-end runs of the style, colour-table and contour commands at the
// console: each editor asks its questions, the answers are kept as the next
// defaults, the colour table goes into the defaults file, and a contour plot
// without graphics is not refused.
#include <string>
#include <vector>

#include "program_run.h"

namespace talvo::test::style_commands_run_test {
namespace {

const std::string kOptions = "-com -nogr -dim16x16";

// The console with long prompts joined again where they were wrapped
// before their default.
std::string joined(const Outcome& r) {
  std::string text;
  for (const std::string& line : r.lines) {
    if (line.rfind(" [", 0) == 0 && !text.empty()) text.pop_back();
    text += line + "\n";
  }
  return text;
}

TEST_F(ProgramRun, StyleEditorsAskAndOfferTheirAnswersNextTime) {
  // Each command is given once with answers and once with every default
  // taken; the second time the prompt shows the answer of the first.
  struct Case {
    std::string command;
    std::string answers;   // the first time
    std::string defaults;  // the second time, empty lines
    std::string prompt;    // shown the second time
  };
  const Case cases[] = {
      {"SET TITLE STYLE", "YES\n3\nRED\n1.5\n0.8\n0.5\n", "\n\n\n\n\n\n", "TITLE COLOUR [RED]:"},
      {"SET X-LABEL STYLE", "NO\n", "\n", "OUTPUT X-AXIS LABEL [NO]:"},
      {"SET Y-LABEL STYLE", "YES\n2\n4\nBLUE\n1\n1\n0\n", "\n\n\n\n\n\n\n", "Y-AXIS LABEL ORIENTATION (Range: 1 to 2) [2]:"},
      {"SET FONT", "4\n", "\n", "TEXT FONT INDICE (Range: -100 to 100) [1]:"},
      {"SET COLOURS", "GREEN\n", "\n", "GENERAL LINE / TEXT COLOUR [GREEN]:"},
      {"SET BACKGROUND STYLE", "YES\nYELLOW\n", "\n\n", "BACKGROUND COLOUR [YELLOW]:"},
      {"SET LAYOUT STYLE", "0.05\n\n\n\n\n", "\n\n\n\n\n", "TITLE TO AXIS GAP (Range: -1.000000 to 1.000000) [5.000000E-02]:"},
      {"SET AXES STYLE", "2\n\n\n\n\n\n\n\n\n\n\n\n", "\n\n\n\n\n\n\n\n\n\n\n\n",
       "HORIZONTAL AXES LINE TYPE (Range: 1 to 4) [2]:"},
      {"SET GRID STYLE", "\n\n\n3\n\n\n\n\n\n\n\n\n", "\n\n\n\n\n\n\n\n\n\n\n\n",
       "VERTICAL COARSE GRID LINE TYPE (Range: 1 to 4) [3]:"},
      {"GRID", "YES\nNO\nNO\nNO\n", "\n\n\n\n", "HORIZONTAL COARSE GRID [YES]:"},
      {"SET ENUMERATION STYLE", "YES\n\n\n\n12\n\n\n\nNO\n", "\n\n\n\n\n\n\n\n\n",
       "X-AXES ENUMERATION FIELD LENGTH (Range: 1 to 20) [12]:"},
      {"PAGE POSITION", "0.15\n\n\n\n", "\n\n\n\n", "X-MINIMUM VALUE (Range: 0.0 to 1.000000) [0.150000]:"},
      {"SET ARROW STYLE", "\n4\n\n\n\n\n\n\n", "1\n\n\n\n\n\n\n\n", "NUMBER OF ARROW (Range: 1 to 40) [2]:"},
      {"SET ANNOTATION STYLE", "\n\n\n\n\n\n45\n", "1\n\n\n\n\n\n\n", "ANGLE (degrees) (Range: -360.0000 to 360.0000) [45.00000]:"},
      {"SET TICK POSITIONS", "YES\nYES\n", "\n\n", "X-AXES LARGE TICK POSITIONS AUTOMATIC [YES]:"},
      {"ANNOTATION LABEL", "\n\n\n0.2\n0.3\nA label\nNO\n", "\n\n\n\n\n\n\n", "NUMBER OF ANNOTATION LABELS (Range: 0 to 40) [2]:"},
      {"CURVE STYLES", "2\n3\nYES\n2\nRED\n\n\n\nNO\nNO\n", "\n\n\n\n\n\n\n\n\n\n",
       "NUMBER OF FIRST CURVE (Range: 1 to 40) [2]:"},
      {"SET CURVE STYLES", "\n\n\n\n\n\n\n\n\n\n", "\n\n\n\n\n\n\n\n\n\n", "LINE COLOUR [RED]:"},
      {"PUBLICATION QUALITY", "", "", ""},
  };
  std::string input;
  for (const Case& c : cases) input += c.command + "\n" + c.answers + c.command + "\n" + c.defaults;
  const Outcome r = run(kOptions, input + "EXIT\nyes\n");
  EXPECT_EQ(r.exit_code, 0);
  const std::string text = joined(r);
  EXPECT_EQ(text.find("is not available in this version"), std::string::npos) << text;
  EXPECT_EQ(text.find("STATUS:"), std::string::npos) << text;
  for (const Case& c : cases) {
    if (!c.prompt.empty()) { EXPECT_NE(text.find(c.prompt), std::string::npos) << c.command << "\n" << text; }
  }
}

TEST_F(ProgramRun, ColourTableIsKeptForTheNextStart) {
  const Outcome r = run(kOptions, "COLOUR TABLE\nBLACK-PURPLE-WHITE\n\nEXIT\nyes\n");
  EXPECT_EQ(r.exit_code, 0);
  const std::string text = joined(r);
  EXPECT_NE(text.find("NUMBER OF LEVELS (Range: 1 to "), std::string::npos) << text;
  EXPECT_EQ(stored("COLOUR_TABLE"), "BLACK-PURPLE-WHITE");
}

TEST_F(ProgramRun, ContourPlotWithoutGraphicsIsNotRefused) {
  const Outcome r = run(kOptions, "CREATE DATA\n8\n8\nCONTOUR PLOT\nCREATE DATA\n8\n1\nCONTOUR PLOT\nEXIT\nyes\n");
  EXPECT_EQ(r.exit_code, 0);
  const std::string text = joined(r);
  EXPECT_EQ(text.find("is not available in this version"), std::string::npos) << text;
  EXPECT_EQ(text.find("STATUS:"), std::string::npos) << text;
  EXPECT_NE(text.find("Main menu: ENTER COMMAND [PRINT GRAPHICS]:"), std::string::npos) << text;
}

}  // namespace
}  // namespace talvo::test::style_commands_run_test
