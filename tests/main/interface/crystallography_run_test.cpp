// The crystallography calculators run from the keyboard interface.
#include <string>

#include "program_run.h"

namespace talvo::test {
namespace {

bool has_text(const Outcome& r, const std::string& text) {
  for (const std::string& line : r.lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

TEST_F(ProgramRun, UnitCellAndBraggCommands) {
  const Outcome r = run("-key -dim16x16",
                        "UNIT CELL PARAMETERS\nYES\n10\n10\n10\n90\n90\n90\n"
                        "BRAGGS' EQUATION\nD-SPACING\n1.540614\n20\nWAVELENGTH/ENERGY\n4.43602\n20\nEXIT\n"
                        "EXIT\nyes\n");
  EXPECT_EQ(r.exit_code, 0) << r.errors;
  for (const char* line : {"INFO: Unit cell volume =  1.00000E+03 cubic Angstroms",
                           "INFO: gamma star =  9.00000E+01 degrees", "INFO: D-spacing (Angstroms) =      4.43602",
                           "INFO: Wavelength (Angstroms) =      1.54061", "INFO: Energy (keV) =      8.04772"})
    EXPECT_TRUE(has_text(r, line)) << line;
}

TEST_F(ProgramRun, DiffractionPatternReportsTheCellAngles) {
  const Outcome r = run("-nogr -dim64x64",
                        "CREATE DATA\n64\n64\nDIFFRACTION PATTERN\n0.1\n0.1\n0.05\n90\n90\n0\n0\n90\n0\n"
                        "-1\n1\n-1\n1\n-1\n1\nNO\nNO\nEXIT\nyes\n");
  EXPECT_EQ(r.exit_code, 0) << r.errors;
  for (const char* line : {"NOTE: The reciprocal cell angles are not defined in a standard",
                           "INFO: alpha star =  9.00000E+01 degrees", "INFO: beta star =  9.00000E+01 degrees"})
    EXPECT_TRUE(has_text(r, line)) << line;
}

}  // namespace
}  // namespace talvo::test
