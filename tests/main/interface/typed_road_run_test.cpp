// End-to-end runs with every answer typed on standard input ("-com"), the
// graphical menus without a window ("-gmm") and the keyboard interface:
// each question reads the one line it asks for. A macro named at a typed
// question runs from its file and the typed input goes on after it; a mask
// file name left blank is reported and leaves no error behind; the end of
// the input inside a form ends the run as at any other question.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "powder_script.h"
#include "program_run.h"
#include "top_menu_script.h"
#include "typed_end_script.h"

namespace talvo::test::typed_road_run_test {
namespace {

using typed_end::kMenu;
using typed_end::until_the_banner;

const std::string kMacroStart = "%!*\\ BEGINNING OF IO MACRO FILE\n";
const std::string kMacroEnd = "%!*\\ END OF IO MACRO FILE\n";

// A macro named at a typed question runs from its file: the name is the one
// line read for it, the macro's lines answer the questions that follow, and
// at its end the typed input answers again. The graphical menu's macro and
// sequence choices and the keyboard's commands share the opening.
TEST_F(ProgramRun, ATypedMacroNameRunsTheMacroAndTheTypedInputGoesOnAfterIt) {
  struct Case {
    const char* what;
    std::string options;
    std::string macro;  // written as run.mac
    std::string input;
    std::string head;  // the first line compared
    std::vector<std::string> console;
  };
  const std::string keyboard = "Main menu: ENTER COMMAND ";
  const std::vector<Case> cases = {
      {"macros menu, RUN MACRO",
       "-gmm -com -dim16x16",
       kMacroStart + "CLOSE LOG FILE\n" + kMacroEnd,
       "MACROS / LOG FILE\nRUN MACRO\nrun.mac\nEXIT\nEXIT TALVO\nYES\n",
       kMenu + "RUN MACRO",
       {kMenu + "RUN MACRO", "FILE NAME [ ]:run.mac", " ", "Running macro file: run.mac",
        kMenu + "CLOSE LOG FILE", "Log file is not openned", kMenu + "  *** END OF MACRO FILE ***", kMenu + "EXIT",
        kMenu + "EXIT TALVO", "CONFIRM EXIT", std::string(kMenuPrompt) + " [NO]:YES"}},
      {"macros menu, RUN SEQUENCE",
       "-gmm -com -dim16x16",
       "WRITE #OUT\n" + kMacroEnd,
       "MACROS / LOG FILE\nRUN SEQUENCE\nrun.mac\nimg_1.tif\nimg_2.tif\n1\ndat\nEXIT\nEXIT TALVO\nYES\n",
       kMenu + "RUN SEQUENCE",
       {kMenu + "RUN SEQUENCE", "AT PRESENT ONLY WORKS WITH #IN AND #OUT MACROS", "FILE NAME [ ]:run.mac",
        "FILE NAME [ ]:img_1.tif", "FILE NAME [ ]:img_2.tif", "FILE INCREMENT (Range: 1 to 1) [1]:1",
        "OUTPUT FILES EXTENSION [ ]:dat", " ", "INFO: Sequence counter value =        1", "      Input file = img_1.tif",
        "      Output file = img_1.dat", " ", "Running macro file: run.mac", kMenu + "img_1.dat",
        "  *** END OF MACRO FILE ***", " ", "INFO: Sequence counter value =        2",
        "      Input file = img_2.tif", "      Output file = img_2.dat", " ", "Running macro file: run.mac",
        kMenu + "img_2.dat", "  *** END OF MACRO FILE ***", "INFO: *** END OF SEQUENCE ***", " ", kMenu + "EXIT",
        kMenu + "EXIT TALVO", "CONFIRM EXIT", std::string(kMenuPrompt) + " [NO]:YES"}},
      {"keyboard, MACRO",
       "-nogr -com -key -dim16x16",
       kMacroStart + "CREATE DATA\n6\n4\n" + kMacroEnd,
       "MACRO\nrun.mac\nEXIT\nYES\n",
       keyboard + "[INPUT DATA]:MACRO",
       {keyboard + "[INPUT DATA]:MACRO", "FILE NAME [talvo.mac]:run.mac", " ", "Running macro file: run.mac",
        keyboard + "[IMAGE]:CREATE DATA", "X DATA SIZE (Range: 1 to 16) [16]:6", "Y DATA SIZE (Range: 1 to 16) [16]:4",
        keyboard + "[GAUSSIAN]:  *** END OF MACRO FILE ***", keyboard + "[GAUSSIAN]:EXIT", "CONFIRM EXIT [NO]:YES"}},
      {"keyboard, SEQUENCE",
       "-nogr -com -key -dim16x16",
       kMacroStart + "WRITE ##COUNT\n" + kMacroEnd,
       "SEQUENCE\n1\n2\n1\nrun.mac\n0\nEXIT\nYES\n",
       keyboard + "[INPUT DATA]:SEQUENCE",
       {keyboard + "[INPUT DATA]:SEQUENCE", "LOOP COUNT START VALUE [1]:1",
        "LOOP COUNT END LIMIT VALUE (INCLUSIVE) [10]:2", "LOOP COUNT INCREMENT STEP [1]:1",
        "INPUT MACRO FILE NAME [talvo.mac]:run.mac", "NUMBER OF VARIABLES TO DEFINE (Range: 0 to 20) [2]:0", " ",
        "INFO: Sequence counter value =        1", " ", "Running macro file: run.mac", keyboard + "[EXIT]:1",
        "  *** END OF MACRO FILE ***", " ", "INFO: Sequence counter value =        2", " ",
        "Running macro file: run.mac", keyboard + "[EXIT]:2", "  *** END OF MACRO FILE ***",
        "INFO: *** END OF SEQUENCE ***", " ", keyboard + "[EXIT]:EXIT", "CONFIRM EXIT [NO]:YES"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(folder_ / "run.mac") << c.macro;
    const Outcome r = run(c.options, c.input);
    EXPECT_EQ(r.exit_code, 0) << text_of(r);
    EXPECT_EQ(until_the_banner(r.lines, c.head), c.console) << text_of(r);
    EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
  }
}

// Enter at the file name of "SAVE MASK" names no file: the box says so, as
// for any name that cannot be opened, and no error position is left for the
// menus to report. "LOAD MASK" takes the blank name as no choice. A name
// given saves and loads the mask. The macros menu's file names, left blank,
// give their boxes as well.
TEST_F(ProgramRun, ABlankMaskFileNameIsReportedAndLeavesNoErrorBehind) {
  ASSERT_EQ(run("-nogr -com -key -dim16x16",
                "CREATE DATA\n6\n4\nOUTPUT DATA\nTALVO STANDARD FORMAT\nimage.tvo\nEXIT\nYES\n")
                .exit_code,
            0);
  const Outcome r = run("-gmm -com -dim16x16",
                        "IMAGE PROCESSING (GENERAL)\nINPUT\nimage.tvo\nMASK\nSAVE MASK\n\nLOAD MASK\n\n"
                        "SAVE MASK\nkept.msk\nLOAD MASK\nkept.msk\nEXIT\nEXIT\nEXIT TALVO\nYES\n");
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  const std::vector<std::string> console = {kMenu + "SAVE MASK",
                                            "FILE NAME [ ]: ",
                                            "ERROR IN OPENING FILE",
                                            "",
                                            "No name was given",
                                            kMenu + "LOAD MASK",
                                            "FILE NAME [ ]: ",
                                            kMenu + "SAVE MASK",
                                            "FILE NAME [ ]:kept.msk",
                                            "INFO: Mask saved to",
                                            "kept.msk",
                                            kMenu + "LOAD MASK",
                                            "FILE NAME [ ]:kept.msk",
                                            kMenu + "EXIT",
                                            kMenu + "EXIT",
                                            kMenu + "EXIT TALVO",
                                            "CONFIRM EXIT",
                                            std::string(kMenuPrompt) + " [NO]:YES"};
  EXPECT_EQ(until_the_banner(r.lines, kMenu + "SAVE MASK"), console) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "STATUS:"), 0) << text_of(r);
  EXPECT_TRUE(fs::exists(folder_ / "kept.msk"));
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);

  // The blank names of the macros menu's files are reported alike: the log
  // and the macro to be written say that no name was given.
  const Outcome names = run("-gmm -com -dim16x16",
                            "MACROS / LOG FILE\nOPEN LOG FILE\nNO\n\nCREATE MACRO\nNO\n\nRUN MACRO\n\n"
                            "EXIT\nEXIT TALVO\nYES\n");
  EXPECT_EQ(names.exit_code, 0) << text_of(names);
  const std::vector<std::string> boxes = {kMenu + "OPEN LOG FILE",
                                          "SAVE LOG IN: talvo.log",
                                          std::string(kMenuPrompt) + " [YES]:NO",
                                          "FILE NAME [ ]: ",
                                          "WARNING: The log file \"\" cannot be written: no name was given",
                                          "PROBLEM OPENING FILE FOR THE LOG",
                                          "",
                                          "No name was given",
                                          kMenu + "CREATE MACRO",
                                          "STORE MACRO IN: talvo.mac",
                                          std::string(kMenuPrompt) + " [YES]:NO",
                                          "FILE NAME [ ]: ",
                                          "WARNING: The macro file \"\" cannot be written: no name was given",
                                          "PROBLEM OPENING FILE FOR THE MACRO",
                                          "",
                                          "No name was given",
                                          kMenu + "RUN MACRO",
                                          "FILE NAME [ ]: ",
                                          "PROBLEM OPENING MACRO FILE",
                                          kMenu + "EXIT",
                                          kMenu + "EXIT TALVO",
                                          "CONFIRM EXIT",
                                          std::string(kMenuPrompt) + " [NO]:YES"};
  EXPECT_EQ(until_the_banner(names.lines, kMenu + "OPEN LOG FILE"), boxes) << text_of(names);
  EXPECT_EQ(count_containing(names.lines, "STATUS:"), 0) << text_of(names);
}

// The input ends inside a form: at the form's own menu, at each kind of
// question a variable asks (a value, after a refused value, a choice, a
// yes or no, a file name) and at the form's help. The form ends as a cancel
// does and every menu then takes the end of the input as the exit: the run
// shuts down in order, with no warning and no status report, as where the
// input ends at any other question.
TEST_F(ProgramRun, TheEndOfTheInputInsideATypedFormEndsTheRunInOrder) {
  ASSERT_EQ(run("-nogr -dim200x200", powder::make_tiff("rings.tif")).exit_code, 0);
  for (const typed_end::Case& c : typed_end::kCases) {
    SCOPED_TRACE(c.what);
    fs::remove(defaults_file());
    const Outcome r = run(typed_end::kArguments, c.input);
    typed_end::expect_ended_in_order(c, r, false);
    EXPECT_TRUE(fs::exists(defaults_file()));
  }
}

}  // namespace
}  // namespace talvo::test::typed_road_run_test
