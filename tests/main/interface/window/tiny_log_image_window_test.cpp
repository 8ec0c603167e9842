// An end-to-end run that shows an image of tiny values, 1E-30 to 2E-30,
// with logarithmic z-scaling in the program's window: it is drawn like any
// other image, without an error or a status report, and the decades of its
// colour bar are written as their values, in the window and on paper.
#include <string>
#include <thread>

#include "graphical_question_script.h"
#include "program_run.h"
#include "window_page.h"

namespace talvo::test::tiny_log_image_window_test {
namespace {

const std::string kEnvironment = "LSAN_OPTIONS=print_suppressions=0:suppressions=" TALVO_X11_LEAKS;

TEST_F(ProgramRun, AnImageOfTinyValuesIsDrawnWithLogarithmicScaling) {
  // A Gaussian of height 1E-30 on a floor of 1E-30, scaled logarithmically.
  const std::string commands =
      "CREATE DATA\n20\n20\nGAUSSIAN\n10\n10\n1\n0\n5\n5\nCMULTIPLY\n1E-30\nCADD\n1E-30\n"
      "Z-SCALE\n0\nYES\nPLOT DATA\nPRINT GRAPHICS\ntiny.ps\nEND GRAPHICS FILE\n";
  Outcome r;
  Picture p;
  std::thread program(
      [&] { r = run("-key -dim64x64 -com", commands + question_definition() + "EXIT\nyes\n", true, kEnvironment); });
  const std::pair<int, int> yes{pixel_x(0.05f), pixel_y(0.025f)};
  const bool asked = wait_for_yellow(kWindowTitle, {yes}, true, 60000);
  const bool looked = asked && capture_window(kWindowTitle, p.width, p.height, p.rgb, 60000);
  const bool answered = asked && click_on_yellow(kWindowTitle, yes.first, yes.second, 60000);
  program.join();
  ASSERT_TRUE(looked && answered) << "the question was not drawn in the window\n" << text_of(r);
  EXPECT_EQ(r.exit_code, 0);
  const std::string console = text_of(r);
  EXPECT_EQ(console.find("unacceptable"), std::string::npos) << console;
  EXPECT_EQ(console.find("STATUS"), std::string::npos) << console;
  // The floor of the image at a corner is drawn, in a colour other than the
  // page's background and the peak's in the middle.
  const unsigned long background = p.at(pixel_x(0.01f), pixel_y(0.99f));
  const unsigned long peak = p.at(pixel_x(0.35f), pixel_y(0.64f));
  const unsigned long floor = p.at(pixel_x(0.12f), pixel_y(0.40f));
  save_picture(p, "tiny_log_image.ppm");
  EXPECT_NE(floor, background);
  EXPECT_NE(peak, floor);
  // The bar spans 2E-33 to 2E-30, the range the image is coloured over:
  // each decade on it reads as itself, never as 0, and none below it is
  // numbered.
  const std::string page = read_file(folder_ / "tiny.ps");
  for (const char* decade : {"(1.E-32)", "(1.E-31)", "(1.E-30)"})
    EXPECT_NE(page.find(decade), std::string::npos) << decade;
  EXPECT_EQ(page.find("(1.E-33)"), std::string::npos);
}

}  // namespace
}  // namespace talvo::test::tiny_log_image_window_test
