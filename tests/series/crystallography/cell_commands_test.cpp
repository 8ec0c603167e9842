#include "series/crystallography/cell_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/capture.h"
#include "support/scripted_input.h"

namespace talvo::test::cell_commands_test {
namespace {

class CellCommands : public ScriptedInput {
 protected:
  // The "INFO:" lines the command writes (the answers are not echoed, so a
  // line may follow the last prompt's text).
  template <typename Command>
  std::vector<std::string> info_lines(const std::string& answers, Command command) {
    set_input(answers);
    ConsoleCapture out;
    command(status);
    std::vector<std::string> info;
    for (const std::string& line : out.lines())
      if (const auto at = line.find("INFO:"); at != std::string::npos) info.push_back(line.substr(at));
    return info;
  }
};

TEST_F(CellCommands, CubicCellToReciprocal) {
  EXPECT_EQ(info_lines("YES\n10\n10\n10\n90\n90\n90\n", TVO_RECIPROCAL),
            (std::vector<std::string>{
                "INFO: Unit cell volume =  1.00000E+03 cubic Angstroms",
                "INFO: a star =  1.00000E-01 Inverse Angstroms",
                "INFO: b star =  1.00000E-01 Inverse Angstroms",
                "INFO: c star =  1.00000E-01 Inverse Angstroms",
                "INFO: alpha star =  9.00000E+01 degrees",
                "INFO: beta star =  9.00000E+01 degrees",
                "INFO: gamma star =  9.00000E+01 degrees",
            }));
  EXPECT_EQ(status, STATUS_GOOD);
}

// The defaults convert, and the next call offers the computed reciprocal
// cell, which converts back to the cell given.
TEST_F(CellCommands, SecondCallOffersTheComputedCell) {
  const auto forward = info_lines("YES\n\n\n\n\n\n\n", TVO_RECIPROCAL);
  ASSERT_EQ(forward.size(), 7u);
  EXPECT_EQ(forward[1].substr(0, 15), "INFO: a star = ");
  const auto back = info_lines("NO\n\n\n\n\n\n\n", TVO_RECIPROCAL);
  ASSERT_EQ(back.size(), 7u);
  EXPECT_EQ(back[0].substr(0, 31), "INFO: Reciprocal cell volume = ");
  EXPECT_EQ(back[1], "INFO: a =  8.65000E+01 Angstroms");
  EXPECT_EQ(back[3], "INFO: c =  2.69000E+03 Angstroms");
  EXPECT_EQ(back[4], "INFO: alpha =  9.46000E+01 degrees");
  EXPECT_EQ(back[6], "INFO: gamma =  1.20000E+02 degrees");
}

TEST_F(CellCommands, OutOfRangeAngleIsAskedAgainAndEscapeLeavesTheCells) {
  const auto lines = info_lines("YES\n4\n4\n4\n190\n90\n90\n90\n", TVO_RECIPROCAL);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[1], "INFO: a star =  2.50000E-01 Inverse Angstroms");
  // The input ends during the questions: nothing is converted or stored.
  EXPECT_TRUE(info_lines("YES\n5\n", TVO_RECIPROCAL).empty());
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  status = STATUS_GOOD;
  const auto again = info_lines("YES\n\n\n\n\n\n\n", TVO_RECIPROCAL);
  ASSERT_EQ(again.size(), 7u);
  EXPECT_EQ(again[1], "INFO: a star =  2.50000E-01 Inverse Angstroms");
}

TEST_F(CellCommands, BraggEquationBothWaysAndBack) {
  // D-spacing from 1.540614 Angstroms and 20 degrees; then the default
  // command becomes the two-theta angle, from d = 39.0; then the
  // wavelength from the d-spacing first found.
  const auto lines = info_lines(
      "D-SPACING\n1.540614\n20\nTWO\n1.540614\n39.0\nWAVE\n4.43602\n20\nEXIT\n", TVO_BRAGG);
  // The wavelength question reports the energy of each wavelength given.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "INFO: Energy =     8.0478     keV",
                       "INFO: D-spacing (Angstroms) =      4.43602",
                       "INFO: Energy =     8.0478     keV",
                       "INFO: Two theta angle (Degrees) =      2.26350",
                       "INFO: Wavelength (Angstroms) =      1.54061",
                       "INFO: Energy (keV) =      8.04772",
                   }));
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(CellCommands, BraggDefaultsAndEndOfInput) {
  // Empty answers take the stored values: 1.540614 Angstroms and 20 degrees.
  EXPECT_EQ(info_lines("\n\n\nQUIT\n", TVO_BRAGG),
            (std::vector<std::string>{"INFO: Energy =     8.0478     keV", "INFO: D-spacing (Angstroms) =      4.43602"}));
  // The input ends at the menu: the escape is reported, the reset question
  // meets the end too, and the command returns.
  set_input("");
  ConsoleCapture out;
  TVO_BRAGG(status);
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_NE(out.text().find("STATUS: The \"status\" value is set to the user escape value"), std::string::npos);
}

}  // namespace
}  // namespace talvo::test::cell_commands_test
