// End-to-end runs that show the data in the program's window: a native
// image and a 1-D scan are read with INPUT DATA and drawn with PLOT DATA,
// and the window is read back while a yes/no question keeps the program
// waiting there. Without the plot command nothing is drawn, and without
// graphics the command only warns.
#include <algorithm>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "graphical_question_script.h"
#include "program_run.h"
#include "window_clicks.h"

namespace talvo::test::plot_data_window_test {
namespace {

const std::string kEnvironment = "LSAN_OPTIONS=print_suppressions=0:suppressions=" TALVO_X11_LEAKS;
const std::string kTitle = "TALVO GRAPHICS WINDOW";

// Pixels of the 500 by 707 portrait window at a page position.
int pixel_x(float page_x) { return static_cast<int>(page_x * 707.0f); }
int pixel_y(float page_y) { return static_cast<int>((1.0f - page_y) * 707.0f); }

// What the window showed while the question waited.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned long> rgb;
  unsigned long at(float page_x, float page_y) const {
    return rgb[static_cast<std::size_t>(pixel_y(page_y)) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(pixel_x(page_x))];
  }
  // The number of pixels of the page rectangle that differ from the colour.
  int differing(float x0, float y0, float x1, float y1, unsigned long colour) const {
    int n = 0;
    for (int y = pixel_y(y1); y <= pixel_y(y0); ++y)
      for (int x = pixel_x(x0); x <= pixel_x(x1); ++x)
        n += rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] !=
                     colour
                 ? 1
                 : 0;
    return n;
  }
};

class PlotDataWindow : public ProgramRun {
 protected:
  // Writes a 40 by 30 native image, bright on the left and dark on the
  // right, by a run of the program itself.
  void make_image() {
    const Outcome r = run("-nogr -dim64x64",
                          "CREATE DATA\n40\n30\nGAUSSIAN\n0\n15\n1000\n0\n12\n1000\n"
                          "OUTPUT DATA\nTALVO STANDARD FORMAT\nimage.tvo\nEXIT\nyes\n");
    ASSERT_EQ(r.exit_code, 0);
    ASSERT_TRUE(fs::exists(folder_ / "image.tvo"));
  }
  // A rising scan of 20 points.
  void make_scan() {
    std::ofstream out(folder_ / "scan.txt");
    for (int i = 1; i <= 20; ++i) out << i << " " << 10 * i << "\n";
  }
  // Runs the keyboard interface with the window on the commands, then the
  // question, and reads the window while the question waits; the answer is
  // a click on "YES".
  Outcome run_and_look(const std::string& commands, Picture& picture) {
    Outcome r;
    const std::string script = commands + question_definition() + "EXIT\nyes\n";
    std::thread program([&] { r = run("-key -dim64x64 -com", script, true, kEnvironment); });
    const std::pair<int, int> yes{pixel_x(0.05f), pixel_y(0.025f)};
    const bool asked = wait_for_yellow(kTitle, {yes}, true, 60000);
    const bool looked = asked && capture_window(kTitle, picture.width, picture.height, picture.rgb, 60000);
    const bool answered = asked && click_on_yellow(kTitle, yes.first, yes.second, 60000);
    program.join();
    EXPECT_TRUE(looked && answered) << "the question was not drawn in the window\n" << text_of(r);
    EXPECT_EQ(picture.width, 500);
    EXPECT_EQ(picture.height, 707);
    return r;
  }
  static void expect_clean(const Outcome& r) {
    EXPECT_EQ(r.exit_code, 0);
    for (const std::string& line : r.lines) {
      EXPECT_EQ(line.find("not available"), std::string::npos) << line;
      EXPECT_EQ(line.find("STATUS:"), std::string::npos) << line;
    }
  }
};

// The page background, top left, away from everything drawn.
constexpr float BX = 0.01f, BY = 0.99f;

TEST_F(PlotDataWindow, AnInputImageIsDrawnAsAnImage) {
  make_image();
  Picture p;
  const Outcome r = run_and_look("INPUT DATA\nTALVO STANDARD FORMAT\nimage.tvo\nPLOT DATA\n", p);
  expect_clean(r);
  if (p.rgb.empty()) return;
  // Bright and dark ends of the image, a quarter of the way in from each
  // side of the graph area, in different colours, neither the background.
  const unsigned long background = p.at(BX, BY);
  const unsigned long left = p.at(0.2f, 0.64f);
  const unsigned long right = p.at(0.5f, 0.64f);
  EXPECT_NE(left, background);
  EXPECT_NE(right, background);
  EXPECT_NE(left, right);
}

TEST_F(PlotDataWindow, AnInputScanIsDrawnAsAGraph) {
  make_scan();
  Picture p;
  const Outcome r =
      run_and_look("INPUT DATA\n1-D ASCII FREE FORMAT\nscan.txt\n\n0\n0\n0\n1\n2\nPLOT DATA\n", p);
  expect_clean(r);
  if (p.rgb.empty()) return;
  const unsigned long background = p.at(BX, BY);
  // The rising curve crosses the middle of the graph: the middle column and
  // the middle row of the graph area are not all background.
  EXPECT_GT(p.differing(0.35f, 0.45f, 0.36f, 0.85f, background), 0);
  EXPECT_GT(p.differing(0.15f, 0.63f, 0.55f, 0.64f, background), 0);
}

TEST_F(PlotDataWindow, WithoutThePlotCommandTheGraphAreaStaysEmpty) {
  make_scan();
  Picture p;
  const Outcome r = run_and_look("INPUT DATA\n1-D ASCII FREE FORMAT\nscan.txt\n\n0\n0\n0\n1\n2\n", p);
  expect_clean(r);
  if (p.rgb.empty()) return;
  EXPECT_EQ(p.differing(0.1f, 0.4f, 0.6f, 0.9f, p.at(BX, BY)), 0);
}

TEST_F(PlotDataWindow, WithoutGraphicsThePlotCommandOnlyWarns) {
  make_scan();
  const Outcome r =
      run("-nogr -dim64x64", "INPUT DATA\n1-D ASCII FREE FORMAT\nscan.txt\n\n0\n0\n0\n1\n2\nPLOT DATA\nEXIT\nyes\n");
  EXPECT_EQ(r.exit_code, 0);
  // The warning follows the prompt on its line.
  EXPECT_NE(text_of(r).find("]:WARNING: Graphics system is turned off. You must \"EXIT\" and restart TALVO\n"),
            std::string::npos)
      << text_of(r);
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd);
}

}  // namespace
}  // namespace talvo::test::plot_data_window_test
