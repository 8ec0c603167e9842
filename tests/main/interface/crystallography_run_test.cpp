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

}  // namespace
}  // namespace talvo::test
