// End-to-end run of the image processing interface in the program's window:
// an input macro enters it from the top menu, inputs a native image, zooms
// in, sets the intensity scaling and prints to a PostScript file, and ends
// at the interface's menu, which then waits for the mouse. A second client
// of the display clicks on the image, looks at the read-out box and the
// image, and leaves the interface and the program by clicks.
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "graphics/support/ghostscript.h"
#include "program_run.h"
#include "top_menu_script.h"
#include "window_clicks.h"
#include "window_page.h"

namespace talvo::test::image_workbench_window_test {
namespace {

const std::string kEnvironment = "LSAN_OPTIONS=print_suppressions=0:suppressions=" TALVO_X11_LEAKS;
const std::string& kTitle = kWindowTitle;

const std::string kMacro =
    "IMAGE PROCESSING (GENERAL)\n"
    "INPUT\nimage.tvo\n"
    "ZOOM IN\n2\n20.5\n20.5\n80.5\n80.5\n"
    "Z-SCALING\nUSER MIN/MAX\n0\n2000\nEXIT\n"
    "PRINT\nworkbench.ps\n";

TEST_F(ProgramRun, ImageWorkbenchShowsTheImageAndTheReadOutOfAClick) {
  // A 100 by 100 native image with a broad peak at its centre.
  const Outcome made = run("-nogr -dim100x100",
                           "CREATE DATA\n100\n100\nGAUSSIAN\n50\n50\n1000\n0\n20\n20\n"
                           "OUTPUT DATA\nTALVO STANDARD FORMAT\nimage.tvo\nEXIT\nyes\n");
  ASSERT_EQ(made.exit_code, 0);
  ASSERT_TRUE(fs::exists(folder_ / "image.tvo"));
  std::ofstream(folder_ / "workbench.mac", std::ios::binary) << kMacro;

  Outcome r;
  std::thread program([&] { r = run("-dim100x100 -macworkbench.mac", "", true, kEnvironment); });
  // The macro has ended at the interface's menu: its boxes are drawn.
  const bool drawn = wait_for_yellow(kTitle, {item_pixel(1), item_pixel(9), item_pixel(18)}, true, 60000);
  // The image shows: its bright centre differs from the page background
  // and from its darker edge.
  const auto image_shown = [](const Picture& p) {
    const unsigned long centre = p.at(pixel_x(0.35f), pixel_y(0.65f));
    return centre != p.at(pixel_x(0.01f), pixel_y(0.5f)) && centre != p.at(pixel_x(0.35f), pixel_y(0.43f));
  };
  Picture before;
  const bool looked = drawn && capture_when(kTitle, before, image_shown, 30000);
  // A click on the middle of the image, beside the boxes.
  const bool clicked = looked && click_when_yellow(kTitle, item_pixel(1).first, item_pixel(1).second,
                                                   pixel_x(0.35f), pixel_y(0.65f), 60000);
  // The read-out box shows at the top left: read the window until its blue
  // text is there.
  Picture after;
  bool read_out = false;
  for (int attempt = 0; clicked && attempt < 100 && !read_out; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    read_out = capture_window(kTitle, after.width, after.height, after.rgb, 60000) &&
               after.blue(0.0f, 0.93f, 0.16f, 1.0f) > 0;
  }
  const bool left = drawn && click_on_yellow(kTitle, item_pixel(1).first, item_pixel(1).second, 60000);
  const bool top_menu = left && wait_for_yellow(kTitle, {top_item_pixel(18)}, true, 60000);
  const bool yes_clicked = top_menu && exit_from_top_menu(kTitle);
  program.join();

  const std::string out = read_file(folder_ / ("output" + std::to_string(runs_) + ".txt"));
  EXPECT_TRUE(drawn) << "the interface's menu was not drawn\n" << out;
  EXPECT_TRUE(clicked);
  EXPECT_TRUE(read_out) << "no read-out box after the click";
  EXPECT_TRUE(yes_clicked);
  EXPECT_EQ(r.exit_code, 0) << out;
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << out;
  for (const std::string& line : r.lines) {
    EXPECT_EQ(line.find("STATUS:"), std::string::npos) << line;
    EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
  }
  const std::vector<std::string> expected = {"INFO: Zoom pixel region = (    21,     21) to (    81,     81)",
                                             "INFO: Writing graphics file: Please wait",
                                             "INFO: Finished writing graphics file"};
  for (const std::string& line : expected) {
    EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), line), r.lines.end()) << line << "\n" << out;
  }

  if (before.rgb.empty() || after.rgb.empty()) return;
  // Before the click the top left corner holds no blue text.
  EXPECT_EQ(before.blue(0.0f, 0.93f, 0.16f, 1.0f), 0);
  // The image: its bright centre and its darker edge differ, and the
  // centre is not the page background.
  EXPECT_TRUE(image_shown(before));

  // The printed page renders without error and shows the image in colour.
  std::vector<Raster> pages;
  std::string errors;
  ASSERT_TRUE(ghostscript_pages((folder_ / "workbench.ps").string(), pages, errors)) << errors;
  ASSERT_EQ(pages.size(), 1u);
  int coloured = 0;
  const Raster& page = pages[0];
  for (std::size_t i = 0; i + 2 < page.rgb.size(); i += 3) {
    if (page.rgb[i] != page.rgb[i + 1] || page.rgb[i + 1] != page.rgb[i + 2]) ++coloured;
  }
  EXPECT_GT(coloured, 1000);
}

TEST_F(ProgramRun, TwoKeyboardPrintsGiveTwoPagesOfOneFile) {
  const Outcome made = run("-nogr -dim100x100",
                           "CREATE DATA\n100\n100\nGAUSSIAN\n50\n50\n1000\n0\n20\n20\n"
                           "OUTPUT DATA\nTALVO STANDARD FORMAT\nimage.tvo\nEXIT\nyes\n");
  ASSERT_EQ(made.exit_code, 0);
  // The file name is asked once; the file stays open until END GRAPHICS
  // FILE. The movement menu of IMAGE is answered from the macro too.
  std::ofstream(folder_ / "prints.mac", std::ios::binary)
      << "INPUT DATA\nTALVO STANDARD FORMAT\nimage.tvo\nPLOT DATA\n"
         "PRINT GRAPHICS\ntwo.ps\nPRINT GRAPHICS\nEND GRAPHICS FILE\n"
         "IMAGE\nRIGHT\nEXIT\nEXIT\nYES\n";
  const Outcome r = run("-key -dim100x100 -macprints.mac", "", true, kEnvironment);
  const std::string out = read_file(folder_ / ("output" + std::to_string(runs_) + ".txt"));
  EXPECT_EQ(r.exit_code, 0) << out;
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(count_containing(r.lines, "Enter name of PostScript output file"), 1) << out;
  EXPECT_EQ(count_containing(r.lines, "INFO: Finished writing graphics file"), 2) << out;
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << out;
  std::vector<Raster> pages;
  std::string errors;
  ASSERT_TRUE(ghostscript_pages((folder_ / "two.ps").string(), pages, errors)) << errors;
  EXPECT_EQ(pages.size(), 2u);
}

}  // namespace
}  // namespace talvo::test::image_workbench_window_test
