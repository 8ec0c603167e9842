// Every scientific interface driven without a window: with the menus typed
// ("-gmm -com") and, without graphics ("-nogr"), through the keyboard's
// "GUI" command. Each interface reads a small image and runs some of its
// menu items, among them those that redraw plots and ask for graphical
// input. Nothing is drawn in these runs, and nothing may be reported as an
// error that the same items with a window would not have given.
#include <string>
#include <vector>

#include "program_run.h"
#include "support/file_text.h"
#include "top_menu_script.h"

namespace talvo::test::headless_sweep_run_test {
namespace {

// A uniform 40 by 30 image, a spectrum of one row, five scans of a peak and
// a series of two images, with a cubic calibrant card.
const std::string kMakeInputs =
    "CREATE DATA\n40\n30\nCADD\n5\nOUTPUT DATA\nTIFF INTEGERS\nstrip.tif\n\n\n\n"
    "CREATE DATA\n100\n1\nCADD\n5\nOUTPUT DATA\nTIFF INTEGERS\nspectrum.tif\n\n\n\n"
    "CREATE DATA\n200\n5\nGAUSSIAN\n80.3\n3\n1000\n0\n4\n50\nOUTPUT DATA\nTALVO STANDARD FORMAT\nscans.tvo\n"
    "CREATE DATA\n40\n30\nCADD\n5\nOUTPUT DATA\nTALVO STANDARD FORMAT\nseries_001.tvo\n"
    "OUTPUT DATA\nTALVO STANDARD FORMAT\nseries_002.tvo\nEXIT\nyes\n";

struct Interface {
  const char* name;
  std::string choices;  // from the top menu back to it
};

const std::vector<Interface> kInterfaces = {
    {"image processing",
     "IMAGE PROCESSING (GENERAL)\nINPUT\nstrip.tif\nFULL\nUN-ZOOM\nEXCHANGE\nEXCHANGE\nZ-SCALING\nLOG SCALE\nEXIT\n"
     "OPTIONS\nEXIT\n?\nO.K.\nHELP\nO.K.\nEXIT\n"},
    {"powder diffraction",
     "POWDER DIFFRACTION (2-D)\nINPUT\nstrip.tif\nO.K.\nFULL\nUN-ZOOM\nEXCHANGE\nEXCHANGE\n?\nO.K.\nHELP\nO.K.\nEXIT\n"},
    {"pressure calibration",
     "PRESSURE CALIBRATION\nINPUT\nspectrum.tif\nADD CALIBRANT\ngold.jcpds\nPRESSURE +\nBASELINE +\nUN-ZOOM\n"
     "?\nO.K.\nHELP\nO.K.\nEXIT\n"},
    // The projection's strip is given by typed coordinates.
    {"SAXS",
     "SAXS / GISAXS\nINPUT\nstrip.tif\nBEAM CENTRE\nKEYBOARD\n20.5\n15.5\n"
     "PROJECTION\n1\n35.5\n15.5\n2\n20.5\n13\n20.5\n18\nYES\nO.K.\nO.K.\nO.K.\n?\nO.K.\nHELP\nO.K.\nEXIT\n"},
    // A fit of every scan leaves results vectors, which the vectors menu
    // plots at each redraw.
    {"KANU and its vectors",
     "KANU (MULTIPLE 1-D FITTING)\nINPUT\nscans.tvo\n"
     "INITIALISE\n1\n80\n3\nGAUSSIAN\n1\n80.3\n1000\n1\n85.0\n500\nPOLYNOMIAL\n0\n0\nEXIT\n"
     "OPTIMISE\nVECTORS\n2\n?\nO.K.\nFULL\nEXIT\n?\nO.K.\nEXIT\n"},
    {"file series and its results",
     "FILE SERIES\nSTATISTICS\nseries_001.tvo\nYES\nEXIT\nseries_002.tvo\n1\n"
     "RESULTS\n1\n?\nO.K.\nFULL\nEXIT\n?\nO.K.\nEXIT\n"},
    {"2-D fitting", "2-D FITTING\nINPUT\nstrip.tif\n?\nO.K.\nHELP\nO.K.\nEXIT\n"},
    {"KR19", "KR19 LVP DATA REDUCTION\nINPUT\nstrip.tif\nO.K.\nFULL\nUN-ZOOM\n?\nO.K.\nHELP\nO.K.\nEXIT\n"},
    {"on-line crystallography", "ON-LINE CRYSTALLOGRAPHY\n?\nO.K.\nHELP\nO.K.\nEXIT\n"},
    // Not available yet: the top menu comes back at once.
    {"single crystal", "SINGLE CRYSTAL\n"},
    {"reciprocal space mapping", "RECIPROCAL SPACE MAPPING\nO.K.\nNO\nO.K.\nCANCEL\n"},
    {"set-up", "SET-UP\n?\nO.K.\nEXIT\n"},
    {"test", "TEST\n?\nO.K.\nEXIT\n"},
    {"macros and log file", "MACROS / LOG FILE\n?\nO.K.\nEXIT\n"},
};

class InterfaceWithoutAWindow : public ProgramRun, public ::testing::WithParamInterface<Interface> {};

TEST_P(InterfaceWithoutAWindow, ReportsNoErrors) {
  const Interface& i = GetParam();
  ASSERT_EQ(run("-nogr -dim200x30", kMakeInputs).exit_code, 0);
  write_file(folder_ / "gold.jcpds", "VERSION: 4\nSYMMETRY: CUBIC\nA: 4.0786\nK0: 167.0\nK0P: 5.5\n"
                                     "DIHKL: 2.355 100 1 1 1\n");
  for (const bool typed_menus : {true, false}) {
    const std::string mode = typed_menus ? "-gmm" : "-nogr";
    const std::string script = typed_menus ? i.choices + "EXIT TALVO\nYES\n"
                                           : "GUI\n" + i.choices + "EXIT\nEXIT\nyes\n";
    const Outcome r = run(mode + " -dim200x30 -com", script);
    EXPECT_EQ(r.exit_code, 0) << i.name << ", " << mode << "\n" << text_of(r);
    // The script ran in step to the end.
    EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << i.name << ", " << mode << "\n" << text_of(r);
    EXPECT_EQ(count_containing(r.lines, "does not correspond to any of the available choices"), 0)
        << i.name << ", " << mode << "\n" << text_of(r);
    std::string errors;
    for (const std::string& line : r.lines)
      if (line.find("ERROR:") != std::string::npos) errors += line + "\n";
    EXPECT_EQ(errors, "") << i.name << ", " << mode;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryInterface, InterfaceWithoutAWindow, ::testing::ValuesIn(kInterfaces));

}  // namespace
}  // namespace talvo::test::headless_sweep_run_test
