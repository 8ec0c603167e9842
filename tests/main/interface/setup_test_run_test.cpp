// End-to-end runs of the set-up and test interfaces without a display: the
// graphical menus typed as text ("-gmm"), the commands on standard input
// ("-com"). The test interface makes simulated data that the keyboard
// interface writes; the set-up interface fills the experiment from a CIF
// file and saves the settings, which a second run loads again.
#include <algorithm>
#include <fstream>
#include <string>

#include "program_run.h"

namespace talvo::test::setup_test_run_test {
namespace {

bool has_text(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

TEST_F(ProgramRun, TheTestInterfaceMakesDataTheKeyboardWrites) {
  const std::string script =
      "TEST\nPOISSON\nGAUSSIAN\nEXIT\n"
      "KEYBOARD INTERFACE\nOUTPUT DATA\nTALVO STANDARD FORMAT\nsimulated.tvo\nEXIT\n"
      "EXIT TALVO\nYES\n";
  const Outcome r = run("-gmm -dim64x32 -com", script);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.errors, "");
  EXPECT_TRUE(has_text(r.lines, "DATA NEEDED, BUT NONE IS DEFINED"));  // POISSON before any data
  EXPECT_FALSE(has_text(r.lines, "not available"));
  ASSERT_TRUE(fs::exists(folder_ / "simulated.tvo"));
  EXPECT_NE(read_file(folder_ / "simulated.tvo").find("Simulated Data"), std::string::npos);
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd);
}

TEST_F(ProgramRun, SetUpReadsACifFileAndSavesTheSettings) {
  {
    std::ofstream cif(folder_ / "geometry.cif");
    cif << "data_experiment\n_diffrn.id DS1\n_diffrn_radiation.diffrn_id DS1\n"
           "_diffrn_radiation.wavelength_id WL1\n_diffrn_radiation_wavelength.id WL1\n"
           "_diffrn_radiation_wavelength.wavelength 0.75\n_diffrn_radiation_wavelength.wt 1.0\n";
  }
  const std::string script =
      "SET-UP\nGEOMETRY\nEXPERIMENTAL DETAILS\ngeometry.cif\n"
      "OVER-RIDE VALUES\nOVER-RIDE DISTANCE\nYES\nDEFAULT DISTANCE\n125\nO.K.\n"
      "SAVE TALVO DEFAULTS\nsettings.idb\nEXIT\nEXIT TALVO\nYES\n";
  const Outcome r = run("-gmm -dim16x16 -com", script);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.errors, "");
  EXPECT_TRUE(has_text(r.lines, "DATA NEEDED, BUT NONE IS DEFINED"));
  EXPECT_TRUE(has_text(r.lines, "Wavelength =      0.75000 Angstroms"));
  const std::string saved = read_file(folder_ / "settings.idb");
  EXPECT_NE(saved.find("OVERRIDE_DISTANCE"), std::string::npos) << saved;
  EXPECT_NE(saved.find("DEFAULT_DETECTOR_DISTANCE"), std::string::npos);
  EXPECT_NE(saved.find("WAVELENGTH"), std::string::npos);

  // A later run, without the defaults the first one left, loads the file;
  // the over-ride form then offers the wavelength loaded, and its O.K.
  // stores it in the defaults of the run.
  fs::remove(defaults_file());
  const std::string load = "SET-UP\nLOAD TALVO DEFAULTS\nsettings.idb\nOVER-RIDE VALUES\nO.K.\nEXIT\nEXIT TALVO\nYES\n";
  const Outcome l = run("-gmm -dim16x16 -com", load);
  EXPECT_EQ(l.exit_code, 0);
  EXPECT_FALSE(has_text(l.lines, "Problem inputting values from file:"));
  EXPECT_EQ(stored("DEFAULT_WAVELENGTH"), "7.500000E-11");
  EXPECT_EQ(tail(l.lines, kTrailerEnd.size()), kTrailerEnd);
}

}  // namespace
}  // namespace talvo::test::setup_test_run_test
