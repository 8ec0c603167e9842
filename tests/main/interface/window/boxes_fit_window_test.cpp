// End-to-end runs that read the program's window back and look at how texts
// and buttons fit their boxes: the top menu's last button, "EXIT TALVO",
// keeps its lower frame line inside the window with the menu's colour below
// it, in the portrait and the landscape window; and the file selection's
// directory line shows a long directory in the size of the page's other
// lines, its end kept, instead of in a tiny font.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "program_run.h"
#include "window_clicks.h"
#include "window_page.h"

namespace talvo::test::boxes_fit_window_test {
namespace {

const std::string kEnvironment = "LSAN_OPTIONS=print_suppressions=0:suppressions=" TALVO_X11_LEAKS;

bool yellow(unsigned long c) { return ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 200 && (c & 0xFF) < 80; }
bool blue(unsigned long c) { return (c & 0xFF) > 200 && ((c >> 16) & 0xFF) < 80 && ((c >> 8) & 0xFF) < 80; }
bool black(unsigned long c) { return ((c >> 16) & 0xFF) < 60 && ((c >> 8) & 0xFF) < 60 && (c & 0xFF) < 60; }
bool white(unsigned long c) { return c == 0xFFFFFFul; }

// Ends a run whose window waits for a click: the window manager's close,
// and a second one that confirms where the first asks.
void close_twice() {
  close_window(kWindowTitle, 60000);
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  close_window(kWindowTitle, 2000);
}

// What the column shows from the window's last row upwards: rows of the
// menu's colour, then the button's lower frame line, then its face.
struct FootOfColumn {
  int background = 0;  // rows of the menu's colour at the foot
  int frame = 0;       // dark rows above them
  bool face = false;   // the button's face above the frame
};

FootOfColumn foot_of_column(const Picture& p, int x) {
  FootOfColumn f;
  int y = p.height - 1;
  for (; y >= 0 && blue(p.at(x, y)); --y) ++f.background;
  for (; y >= 0 && black(p.at(x, y)); --y) ++f.frame;
  f.face = y >= 0 && yellow(p.at(x, y));
  return f;
}

// The top menu waiting for a choice in the portrait and in the landscape
// window: left of its text, the column through "EXIT TALVO" ends in the
// button's face, its lower frame line, and the menu's blue below that, as
// between two buttons, before the window's edge.
TEST_F(ProgramRun, TopMenuLastButtonKeepsItsFrameInsideTheWindow) {
  time_limit_seconds_ = 300;
  struct Case {
    std::string options;
    int width, height;
  };
  const Case cases[] = {{"-dim10x10", 500, 707}, {"-land -dim10x10", 707, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    const int x = 21;  // inside the buttons' left edges, clear of their texts
    // The defaults file a run leaves keeps its window's format for the next.
    fs::remove(defaults_file());
    Outcome r;
    std::thread program([&] { r = run(c.options, "", true, kEnvironment); });
    Picture p;
    const bool shown =
        capture_when(kWindowTitle, p, [&](const Picture& q) { return yellow(q.at(x, q.height - 8)); }, 60000);
    close_twice();
    program.join();
    const std::string out = read_file(folder_ / ("output" + std::to_string(runs_) + ".txt"));
    EXPECT_NE(r.exit_code, 124) << "the run did not end\n" << out;
    ASSERT_TRUE(shown) << "the top menu was not drawn\n" << out;
    ASSERT_EQ(p.width, c.width);
    ASSERT_EQ(p.height, c.height);
    const FootOfColumn f = foot_of_column(p, x);
    EXPECT_TRUE(f.face);
    EXPECT_GE(f.frame, 1) << "no lower frame line";
    EXPECT_GE(f.background, 1) << "the lower frame line runs into the window's edge";
    if (HasFailure()) save_picture(p, "top_menu_foot" + std::to_string(p.width) + ".ppm");
  }
}

// The rows of the rectangle (pixels, ends included) that hold ink: pixels
// neither white nor blue.
std::vector<bool> inked_rows(const Picture& p, int x0, int y0, int x1, int y1) {
  std::vector<bool> rows;
  for (int y = y0; y <= y1; ++y) {
    bool ink = false;
    for (int x = x0; x <= x1 && !ink; ++x) ink = !white(p.at(x, y)) && !blue(p.at(x, y));
    rows.push_back(ink);
  }
  return rows;
}

// The height in pixels of the tallest run of inked rows: the tallest line.
int tallest_line(const std::vector<bool>& rows) {
  int best = 0;
  int run = 0;
  for (bool ink : rows) {
    run = ink ? run + 1 : 0;
    best = std::max(best, run);
  }
  return best;
}

// The left-most and right-most columns of the rectangle with ink.
std::pair<int, int> inked_columns(const Picture& p, int x0, int y0, int x1, int y1) {
  int left = -1;
  int right = -1;
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y)
      if (!white(p.at(x, y)) && !blue(p.at(x, y))) {
        if (left < 0) left = x;
        right = x;
        break;
      }
  return {left, right};
}

// The graphical file selection over a folder deep enough that its name
// runs to more than a hundred characters: the directory line's text is
// about as tall as the tallest line of the labels beside the command
// buttons (at least four fifths, as their glyphs differ), and stays inside
// its line.
TEST_F(ProgramRun, LongDirectoryLineKeepsTheSizeOfTheOtherLines) {
  time_limit_seconds_ = 300;
  const fs::path deep =
      folder_ / "data" / "experiment_of_the_december_beamtime" / "sample_series_of_the_temperature_scan" /
      "run_0042_with_the_detector_images";
  fs::create_directories(deep);
  ASSERT_GT(deep.string().size(), 100u);
  std::ofstream(folder_ / "choose.mac") << "QUESTION\nINPUT FILE\nChoose the data file\nYES\nYES\n"
                                        << deep.string() << "/\nhelp line\n\\\\\n#DATA\nEXIT\nYES\n"
                                        << "%!*\\ END OF IO MACRO FILE\n";
  Outcome r;
  std::thread program([&] { r = run("-key -dim10x10 -macchoose.mac", "", true, kEnvironment); });
  // The page fills the portrait window: "UP DIR" at the left just under the
  // directory line.
  Picture p;
  const bool shown = capture_when(
      kWindowTitle, p, [](const Picture& q) { return yellow(q.at(pixel_x(0.05f), pixel_y(0.81f))); }, 60000);
  close_twice();
  program.join();
  const std::string out = read_file(folder_ / ("output" + std::to_string(runs_) + ".txt"));
  EXPECT_NE(r.exit_code, 124) << "the run did not end\n" << out;
  ASSERT_TRUE(shown) << "the file selection page was not drawn\n" << out;
  ASSERT_EQ(p.width, 500);
  ASSERT_EQ(p.height, 707);

  // The directory line spans the page from 0.83 to 0.875 high; the labels
  // lie right of the command buttons, from 0.15 to 0.39 high, in the left
  // half. A few pixels in from their outlines.
  const int line_left = pixel_x(0.0f) + 4;
  const int line_right = pixel_x(0.7071f) - 5;
  const int line_top = pixel_y(0.875f) + 3;
  const int line_bottom = pixel_y(0.83f) - 3;
  const int directory = tallest_line(inked_rows(p, line_left, line_top, line_right, line_bottom));
  const int labels = tallest_line(inked_rows(p, pixel_x(0.1f), pixel_y(0.39f), pixel_x(0.34f), pixel_y(0.15f)));
  ASSERT_GT(labels, 5) << "no labels read";
  EXPECT_GE(directory * 5, labels * 4) << "the directory line is drawn " << directory
                                       << " pixels high, the labels' lines " << labels;
  const auto [left, right] = inked_columns(p, line_left, line_top, line_right, line_bottom);
  EXPECT_GT(left, line_left) << "the directory line is cut at its left end";
  EXPECT_LT(right, line_right) << "the directory line is cut at its right end";
  if (HasFailure()) save_picture(p, "directory_line.ppm");
}

}  // namespace
}  // namespace talvo::test::boxes_fit_window_test
