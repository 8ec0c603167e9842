// The crystallography calculators run from the keyboard interface.
#include <string>

#include "program_run.h"

namespace talvo::test::crystallography_run_test {
namespace {

// A match must lie within one console line, so text that runs over a line break is not found.
bool has_text(const Outcome& r, const std::string& text) {
  for (const std::string& line : r.lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

TEST_F(ProgramRun, UnitCellAndBraggCommands) {
  // The two Bragg calculations check each other: 1.540614 / (2 sin 10°) gives the spacing 4.43602,
  // and 2 × 4.43602 × sin 10° gives the wavelength back. The first EXIT leaves the Bragg menu, the
  // second the program, which asks for the yes.
  const Outcome r = run("-key -dim16x16",
                        "UNIT CELL PARAMETERS\nYES\n10\n10\n10\n90\n90\n90\n"
                        "BRAGGS' EQUATION\nD-SPACING\n1.540614\n20\nWAVELENGTH/ENERGY\n4.43602\n20\nEXIT\n"
                        "EXIT\nyes\n");
  EXPECT_EQ(r.exit_code, 0) << r.errors;
  // A cubic cell of side 10 has the volume 10 × 10 × 10 = 1000, and right angles stay 90 degrees
  // in the reciprocal cell.
  for (const char* line : {"INFO: Unit cell volume =  1.00000E+03 cubic Angstroms",
                           "INFO: gamma star =  9.00000E+01 degrees", "INFO: D-spacing (Angstroms) =      4.43602",
                           "INFO: Wavelength (Angstroms) =      1.54061", "INFO: Energy (keV) =      8.04772"})
    EXPECT_TRUE(has_text(r, line)) << line;
}

// A cell whose angles cannot close, and reflections that cannot happen, are
// refused with a warning; the next questions offer the values kept before.
TEST_F(ProgramRun, ImpossibleCellsAndReflectionsAreRefused) {
  // The angles 10, 10 and 170 fail since 170 exceeds 10 + 10; 100, 100 and 170 fail since their
  // sum, 370, exceeds 360. A wavelength of 1.540614 with a spacing of 0.5 would need a sine of
  // 1.54. Empty answers accept the values offered.
  const Outcome r = run("-key -dim16x16",
                        "UNIT CELL PARAMETERS\nYES\n10\n10\n10\n10\n10\n170\n"
                        "UNIT CELL PARAMETERS\nNO\n0.1\n0.1\n0.1\n100\n100\n170\n"
                        "UNIT CELL PARAMETERS\nYES\n\n\n\n\n\n\n"
                        "BRAGGS' EQUATION\nTWO THETA ANGLE\n1.540614\n0.5\n"
                        "D-SPACING\n\n0\nWAVELENGTH/ENERGY\n\n0\n"
                        "D-SPACING\n\n20\nEXIT\nEXIT\nyes\n");
  EXPECT_EQ(r.exit_code, 0) << r.errors;
  const std::string text = text_of(r);
  // Without the refusals, the square root of a negative number or the arcsine of 1.54 would print
  // as NaN.
  EXPECT_EQ(text.find("NaN"), std::string::npos) << text;
  for (const char* line : {"WARNING: Impossible cell: a zero length, or angles that cannot close",
                           "WARNING: Impossible reciprocal cell: a zero length, or angles that cannot close",
                           "WARNING: Impossible reflection: the wavelength is more than twice the d-spacing",
                           "[20.00000]:WARNING: Impossible reflection: a two theta angle of 0 degrees",
                           "INFO: D-spacing (Angstroms) =      4.43602"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  // The refused cells were not kept: the last call offers the first cell
  // again, and only that call gives a result.
  auto count = [&](const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  };
  // Had the refused 10 degrees been kept, the third call would offer that, and 94.6 would appear
  // once.
  EXPECT_EQ(count("ALPHA (degrees) (Range: 0.0 to 180.0000000) [94.60000000]"), 2) << text;
  EXPECT_EQ(count("INFO: a star = "), 1) << text;
}

TEST_F(ProgramRun, DiffractionPatternReportsTheCellAngles) {
  // One EXIT is enough here, as DIFFRACTION PATTERN returns to the main prompt by itself.
  const Outcome r = run("-nogr -dim64x64",
                        "CREATE DATA\n64\n64\nDIFFRACTION PATTERN\n0.1\n0.1\n0.05\n90\n90\n0\n0\n90\n0\n"
                        "-1\n1\n-1\n1\n-1\n1\nNO\nNO\nEXIT\nyes\n");
  EXPECT_EQ(r.exit_code, 0) << r.errors;
  for (const char* line : {"NOTE: The reciprocal cell angles are not defined in a standard",
                           "INFO: alpha star =  9.00000E+01 degrees", "INFO: beta star =  9.00000E+01 degrees"})
    EXPECT_TRUE(has_text(r, line)) << line;
}

}  // namespace
}  // namespace talvo::test::crystallography_run_test
