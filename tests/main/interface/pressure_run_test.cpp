// End-to-end runs of the pressure calibration interface with menus typed
// ("-gmm -com"): a spectrum and a calibrant card are input and the
// pressure, wavelength and baseline varied; spectra of more than one row
// are refused.
#include <string>

#include "program_run.h"
#include "support/file_text.h"
#include "top_menu_script.h"

namespace talvo::test::pressure_run_test {
namespace {

const std::string kLeave = "EXIT TALVO\nYES\n";

TEST_F(ProgramRun, PressureCalibrationWithASpectrumAndACard) {
  ASSERT_EQ(run("-nogr -dim100x20",
                "CREATE DATA\n100\n1\nCADD\n5\nOUTPUT DATA\nTIFF INTEGERS\nspectrum.tif\n\n\n\nEXIT\nyes\n")
                .exit_code,
            0);
  write_file(folder_ / "gold.jcpds",
             "VERSION: 4\nSYMMETRY: CUBIC\nA: 4.0786\nK0: 167.0\nK0P: 5.5\nDIHKL: 2.355 100 1 1 1\n"
             "DIHKL: 2.039 52 2 0 0\n");
  const Outcome r = run("-gmm -dim100x20 -com",
                        "PRESSURE CALIBRATION\nZOOM IN\nINPUT\nspectrum.tif\nADD CALIBRANT\ngold.jcpds\n"
                        "SET PRESSURE\n18.46\nPRESSURE +\nPRESSURE -\nBASELINE +\nBASELINE -\nWAVELENGTH\n0.5\n"
                        "?\nO.K.\nHELP\nO.K.\nREMOVE CALIBRANT\nREMOVE CALIBRANT\nEXIT\n" + kLeave);
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "STATUS:"), 0) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "ERROR"), 0) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "DATA NEEDED, BUT NONE IS DEFINED"), 1) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "BASELINE -: Decrease baseline for drawing peak positions by 5%"), 1);
  EXPECT_EQ(count_containing(r.lines, "           Welcome to the TALVO Pressure"), 1) << text_of(r);
}

// A triclinic card is read whole, but its lines cannot be drawn: the user is
// told so in a warning box, which also goes to the log.
TEST_F(ProgramRun, PressureCalibrationWarnsOfATriclinicCard) {
  ASSERT_EQ(run("-nogr -dim100x20",
                "CREATE DATA\n100\n1\nCADD\n5\nOUTPUT DATA\nTIFF INTEGERS\nspectrum.tif\n\n\n\nEXIT\nyes\n")
                .exit_code,
            0);
  write_file(folder_ / "gold.jcpds",
             "VERSION: 4\nSYMMETRY: CUBIC\nA: 4.0786\nK0: 167.0\nK0P: 5.5\nDIHKL: 2.355 100 1 1 1\n");
  write_file(folder_ / "tric.jcpds",
             "VERSION: 4\nSYMMETRY: TRICLINIC\nA: 2.0\nB: 3.0\nC: 4.0\nALPHA: 80\nBETA: 85\nGAMMA: 95\n"
             "DIHKL: 1.0 10 1 0 0\n");
  const Outcome r = run("-gmm -dim100x20 -com",
                        "MACROS / LOG FILE\nOPEN LOG FILE\nYES\nEXIT\nPRESSURE CALIBRATION\nINPUT\nspectrum.tif\n"
                        "ADD CALIBRANT\ngold.jcpds\nADD CALIBRANT\ntric.jcpds\nEXIT\n" + kLeave);
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "TRICLINIC lattice not implemented"), 1) << text_of(r);
  const std::string log = read_file(folder_ / "talvo.log");
  EXPECT_NE(log.find("TRICLINIC lattice not implemented"), std::string::npos) << log;
}

TEST_F(ProgramRun, PressureCalibrationRefusesImages) {
  ASSERT_EQ(run("-nogr -dim20x20", "CREATE DATA\n20\n20\nOUTPUT DATA\nTIFF INTEGERS\nimage.tif\n\n\n\nEXIT\nyes\n")
                .exit_code,
            0);
  const Outcome r = run("-gmm -dim20x20 -com",
                        "PRESSURE CALIBRATION\nINPUT\nimage.tif\nPRESSURE CALIBRATION\n" + kLeave);
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  // Once after the input, once on the next entry.
  EXPECT_EQ(count_containing(r.lines, "ONLY AVAILABLE FOR SINGLE SPECTRA"), 2) << text_of(r);
}

}  // namespace
}  // namespace talvo::test::pressure_run_test
