// End-to-end runs in a window reshaped by its user: the run opens the
// window at the place and size kept in the defaults file from the last run,
// so its page is free in shape, and the window manager then gives it other
// shapes. After each resize the next drawing is laid out for the window's
// present shape: the frame is in the window with the title above it, and no
// text reaches the window's outermost rows and columns, where it would be
// cut.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"
#include "window_page.h"

namespace talvo::test::reshaped_window_test {
namespace {

const std::string kEnvironment = "LSAN_OPTIONS=print_suppressions=0:suppressions=" TALVO_X11_LEAKS;
const std::string& kTitle = kWindowTitle;

struct Size {
  int width, height;
};

// The window's place and size as the last run left them: 500 x 707 at the
// screen's corner.
void keep_window_size(const fs::path& defaults) {
  std::ofstream(defaults, std::ios::binary) << "DATABASE DEFAULT VALUES FILE\n!!! DO NOT ALTER YOURSELF !!!\n"
                                               "X_START_WINDOW\n0\nY_START_WINDOW\n0\n"
                                               "X_END_WINDOW\n499\nY_END_WINDOW\n706\n";
}

// Ink of a text: dark in every channel, its smoothed edges included.
bool text_ink(unsigned long c) { return ((c >> 16) & 0xFF) < 160 && ((c >> 8) & 0xFF) < 160 && (c & 0xFF) < 160; }
bool dark(unsigned long c) { return ((c >> 16) & 0xFF) < 90 && ((c >> 8) & 0xFF) < 90 && (c & 0xFF) < 90; }

// What a look at a page found: text ink in the window's outermost rows and
// columns (where a text reaching beyond the window is cut), the rows of the
// frame's upper and lower edges and the rows of ink above the frame (the
// title, the top numbers).
struct PageLook {
  int edge_ink = 0;
  int frame_top = -1, frame_bottom = -1;
  int inked_rows_above = 0;
};

PageLook look_at(const Picture& p) {
  PageLook look;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if ((x == 0 || y == 0 || x == p.width - 1 || y == p.height - 1) && text_ink(p.at(x, y))) ++look.edge_ink;
  // The frame's edges: the rows whose longest run of dark pixels is near
  // the longest of the page.
  std::vector<int> runs(static_cast<std::size_t>(p.height), 0);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0, run = 0; x < p.width; ++x) {
      run = dark(p.at(x, y)) ? run + 1 : 0;
      runs[static_cast<std::size_t>(y)] = std::max(runs[static_cast<std::size_t>(y)], run);
    }
  const int longest = *std::max_element(runs.begin(), runs.end());
  for (int y = 0; y < p.height && longest >= 30; ++y) {
    if (runs[static_cast<std::size_t>(y)] < longest * 8 / 10) continue;
    if (look.frame_top < 0) look.frame_top = y;
    look.frame_bottom = y;
  }
  for (int y = 0; y < look.frame_top - 1; ++y) {
    bool inked = false;
    for (int x = 0; x < p.width && !inked; ++x) inked = text_ink(p.at(x, y));
    look.inked_rows_above += inked ? 1 : 0;
  }
  return look;
}

// A graph or image laid out for the window: its frame in it with the
// title above, no text cut at the window's edge.
void expect_laid_out(const Picture& p, const std::string& what) {
  const PageLook look = look_at(p);
  EXPECT_EQ(look.edge_ink, 0) << what << ": a text cut at the window's edge";
  EXPECT_GT(look.frame_bottom - look.frame_top, p.height / 10) << what << ": no frame in the window";
  EXPECT_GE(look.inked_rows_above, 5) << what << ": no title above the frame";
}

// Waits for the window to show a page of the size other than `before` (at
// most a few seconds: a page drawn wholly outside the window shows as the
// one before), then until it stays the same for half a second.
bool settled_page(Picture& p, const Size& size, const Picture& before) {
  capture_when(kTitle, p, [&](const Picture& q) {
    return q.width == size.width && q.height == size.height && q.rgb != before.rgb;
  }, 8000);
  for (int attempt = 0; attempt < 40; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Picture again;
    if (!capture_window(kTitle, again.width, again.height, again.rgb, 5000)) return false;
    if (again.rgb == p.rgb) return p.width == size.width && p.height == size.height;
    p = again;
  }
  return false;
}

std::string at(const Size& s) { return std::to_string(s.width) + " x " + std::to_string(s.height); }

// PLOT DATA of a scan (a graph) and of an image from the keyboard in the
// window opened at the size kept from the last run, after the window
// manager made it wider, then short and wide, then narrow and tall.
TEST_F(ProgramRun, PlotDataFromTheKeyboardFitsTheWindowAsItsUserReshapesIt) {
  std::signal(SIGPIPE, SIG_IGN);
  keep_window_size(defaults_file());
  {
    std::ofstream out(folder_ / "scan.txt");
    for (int i = 0; i < 40; ++i) out << i << " " << -0.3249935 - 0.001 * (i % 7) << "\n";
  }
  input_source_ = folder_ / "typed";
  ASSERT_EQ(mkfifo(input_source_.c_str(), 0600), 0);
  Outcome r;
  std::thread program([&] { r = run("-key -dim64x64 -com", "", true, kEnvironment); });
  std::FILE* typed = std::fopen(input_source_.c_str(), "w");
  ASSERT_NE(typed, nullptr);
  // An image in the memory, the scan as the current data; EXCHANGE swaps
  // them, so that each PLOT DATA draws a page other than the one before.
  std::fputs("CREATE DATA\n64\n64\nGAUSSIAN\n32\n32\n1000\n0\n12\n12\nEXCHANGE\n"
             "INPUT DATA\n1-D ASCII FREE FORMAT\nscan.txt\n\n0\n0\n0\n1\n2\nPLOT DATA\n",
             typed);
  std::fflush(typed);
  Picture first;
  const bool opened = settled_page(first, {500, 707}, Picture{});

  struct Look {
    Size size;
    Picture redrawn, graph, image;
    bool looked = false;
  } looks[] = {{{800, 707}, {}, {}, {}, false}, {{800, 200}, {}, {}, {}, false}, {{200, 800}, {}, {}, {}, false}};
  bool ok = opened;
  Picture shown = first;
  for (Look& look : looks) {
    ok = ok && resize_window(kTitle, look.size.width, look.size.height, 10000);
    // The page shown is drawn again at once from what drew it, while the
    // program waits for a typed line.
    ok = ok && settled_page(look.redrawn, look.size, shown);
    // The image, then the scan again, each drawn afresh at this size.
    std::fputs("EXCHANGE\nPLOT DATA\n", typed);
    std::fflush(typed);
    ok = ok && settled_page(look.image, look.size, look.redrawn);
    std::fputs("EXCHANGE\nPLOT DATA\n", typed);
    std::fflush(typed);
    ok = ok && settled_page(look.graph, look.size, look.image);
    look.looked = ok;
    shown = look.graph;
  }
  std::fputs("EXIT\nyes\n", typed);
  std::fclose(typed);
  program.join();
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  ASSERT_TRUE(opened) << "no graph in the window opened at 500 x 707\n" << text_of(r);
  expect_laid_out(first, "the graph at 500 x 707");
  for (const Look& look : looks) {
    SCOPED_TRACE(at(look.size));
    ASSERT_TRUE(look.looked) << "the pages were not drawn at this size\n" << text_of(r);
    const std::string name = std::to_string(look.size.width) + "x" + std::to_string(look.size.height);
    expect_laid_out(look.graph, "the graph");
    expect_laid_out(look.image, "the image");
    if (HasFailure()) {
      save_picture(look.graph, "reshaped_graph_" + name + ".ppm");
      save_picture(look.image, "reshaped_image_" + name + ".ppm");
    }
  }
}

// The image processing interface in the window opened at the size kept
// from the last run; while it waits (a pause of its macro) the window
// manager makes the window short and wide, and then INPUT puts an image in.
// The image is laid out for the new shape: its frame, title and numbers in
// the window, left of the menu strip at the right of the wide page.
TEST_F(ProgramRun, InputInTheImageProcessingInterfaceFitsTheWindowAsItsUserReshapesIt) {
  const Outcome made = run("-nogr -dim64x64",
                           "CREATE DATA\n64\n64\nGAUSSIAN\n32\n32\n1000\n0\n12\n12\n"
                           "OUTPUT DATA\nTALVO STANDARD FORMAT\nimage.tvo\nEXIT\nyes\n");
  ASSERT_EQ(made.exit_code, 0);
  keep_window_size(defaults_file());
  std::ofstream(folder_ / "input.mac", std::ios::binary)
      << "IMAGE PROCESSING (GENERAL)\n%SLEEP 4\nINPUT\nimage.tvo\n";
  Outcome r;
  std::thread program([&] { r = run("-dim64x64 -macinput.mac", "", true, kEnvironment); });
  // The interface's menu is drawn; its macro pauses.
  const bool drawn = wait_for_yellow(kTitle, {item_pixel(1), item_pixel(18)}, true, 60000);
  const Size wide{900, 500};
  const bool resized = drawn && resize_window(kTitle, wide.width, wide.height, 10000);
  // The page left of the menu strip (x below 0.8 of the width), whose
  // buttons reach the page's right edge.
  const auto left_of_strip = [&](const Picture& p) {
    Picture part = p;
    part.width = std::min(p.width, wide.width * 8 / 10 - 1);
    part.rgb.clear();
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < part.width; ++x) part.rgb.push_back(p.at(x, y));
    return part;
  };
  // Once the pause is over the image is drawn.
  Picture after;
  capture_when(kTitle, after, [&](const Picture& p) {
    if (p.width != wide.width || p.height != wide.height) return false;
    const PageLook look = look_at(left_of_strip(p));
    return look.frame_bottom - look.frame_top > p.height / 3;
  }, 20000);
  const bool drawn_again = resized && settled_page(after, wide, Picture{});
  close_window(kTitle, 10000);
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  close_window(kTitle, 2000);
  program.join();
  ASSERT_TRUE(drawn) << "the interface's menu was not drawn\n" << text_of(r);
  ASSERT_TRUE(drawn_again) << "nothing drawn at " << at(wide) << "\n" << text_of(r);
  expect_laid_out(left_of_strip(after), "the image at " + at(wide));
  if (HasFailure()) save_picture(after, "reshaped_workbench_900x500.ppm");
}

}  // namespace
}  // namespace talvo::test::reshaped_window_test
