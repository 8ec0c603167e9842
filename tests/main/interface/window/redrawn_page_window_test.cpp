// End-to-end runs with "-com" in the program's window: the image processing
// interface shows an image as a 3-D surface and as a contour plot, and the
// user resizes the window while the program waits for a typed line. The
// page drawn again from the page record at the new size is compared pixel
// by pixel with the same page drawn afresh at that size (DEFAULT for the
// surface, CONTOUR PLOT again for the contours).
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"
#include "window_page.h"

namespace talvo::test::redrawn_page_window_test {
namespace {

const std::string kEnvironment = "LSAN_OPTIONS=print_suppressions=0:suppressions=" TALVO_X11_LEAKS;
const std::string& kTitle = kWindowTitle;

// Waits until the window, `width` pixels wide, shows the same picture
// twice in a row with something drawn above the menu at the foot of the
// page: the program has finished drawing.
bool settled_picture(int width, Picture& p) {
  std::vector<unsigned long> before;
  return capture_when(
      kTitle, p,
      [&](const Picture& q) {
        bool drawn = false;
        for (int y = 0; y < q.height / 2 && !drawn; ++y)
          for (int x = 0; x < q.width && !drawn; ++x) drawn = (q.at(x, y) & 0xFFFFFFu) != 0xFFFFFFu;
        const bool settled = q.width == width && drawn && q.rgb == before;
        before = q.rgb;
        if (!settled) std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        return settled;
      },
      60000);
}

// The share of the pixels of two pictures of one size that differ.
double differing(const Picture& a, const Picture& b) {
  if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 1.0;
  std::size_t n = 0;
  for (std::size_t i = 0; i < a.rgb.size(); ++i) n += (a.rgb[i] & 0xFFFFFFu) != (b.rgb[i] & 0xFFFFFFu);
  return static_cast<double>(n) / static_cast<double>(a.rgb.size());
}

struct RedrawCase {
  const char* name;
  const char* command;  // the display command that draws the page
  const char* afresh;   // the line that draws it afresh
  double allowed;       // share of the pixels that may differ
};

class RedrawnPage : public ProgramRun, public ::testing::WithParamInterface<RedrawCase> {};

TEST_P(RedrawnPage, IsThePageDrawnAfreshAtTheNewSize) {
  const RedrawCase& c = GetParam();
  std::signal(SIGPIPE, SIG_IGN);
  // A peak towards the image's first corner: a page drawn upside down shows
  // it elsewhere.
  const Outcome made = run("-nogr -dim64x64",
                           "CREATE DATA\n64\n64\nGAUSSIAN\n20\n24\n1000\n0\n8\n8\n"
                           "OUTPUT DATA\nTALVO STANDARD FORMAT\nplate.tvo\nEXIT\nyes\n");
  ASSERT_EQ(made.exit_code, 0) << text_of(made);
  input_source_ = folder_ / "typed";
  ASSERT_EQ(mkfifo(input_source_.c_str(), 0600), 0);
  Outcome r;
  std::thread program([&] { r = run("-com -dim64x64", "", true, kEnvironment); });
  std::FILE* typed = std::fopen(input_source_.c_str(), "w");
  ASSERT_NE(typed, nullptr);
  std::fprintf(typed, "IMAGE PROCESSING (GENERAL)\nINPUT\nplate.tvo\nDISPLAY\n%s\n", c.command);
  std::fflush(typed);

  Picture drawn;
  const bool shown = settled_picture(500, drawn);
  // Resized while the program waits for the next line: the page is drawn
  // again from the record.
  const bool resized = shown && resize_window(kTitle, 600, 849, 10000);
  Picture redrawn;
  const bool looked = resized && settled_picture(600, redrawn);
  std::fprintf(typed, "%s\n", c.afresh);
  std::fflush(typed);
  // The page drawn afresh replaces the one drawn again only when it
  // differs; wait a little for it in any case.
  std::this_thread::sleep_for(std::chrono::milliseconds(3000));
  Picture afresh;
  const bool looked_again = looked && settled_picture(600, afresh);
  std::fclose(typed);
  program.join();
  ASSERT_TRUE(shown) << c.name << ": the page was not drawn";
  ASSERT_TRUE(looked) << c.name << ": the page was not drawn again at 600 x 849";
  ASSERT_TRUE(looked_again) << c.name << ": the page was not drawn afresh at 600 x 849";
  const double share = differing(redrawn, afresh);
  EXPECT_LE(share, c.allowed) << c.name << ": " << share * 100.0
                              << "% of the pixels differ from the page drawn afresh";
  if (share > c.allowed) {
    save_picture(drawn, std::string(c.name) + "_drawn.ppm");
    save_picture(redrawn, std::string(c.name) + "_redrawn.ppm");
    save_picture(afresh, std::string(c.name) + "_afresh.ppm");
  }
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
}

// The surface goes to the window as a picture of the old window's pixels
// over its part of the page, drawn again scaled to the new size: only the
// edges of its lines may fall on other pixels than when drawn afresh.
INSTANTIATE_TEST_SUITE_P(Pages, RedrawnPage,
                         ::testing::Values(RedrawCase{"surface", "3-D SURFACE", "DEFAULT", 0.02},
                                           RedrawCase{"contours", "CONTOUR PLOT", "CONTOUR PLOT", 0.0}),
                         [](const ::testing::TestParamInfo<RedrawCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvo::test::redrawn_page_window_test
