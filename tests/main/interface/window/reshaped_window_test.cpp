// End-to-end runs in a window reshaped by its user: the run opens the
// window at the place and size kept in the defaults file from the last run,
// so its page is free in shape, and the window manager then gives it other
// shapes. After each resize the next drawing is laid out for the window's
// present shape: the frame is in the window with the title above it, and no
// text reaches the window's outermost rows and columns, where it would be
// cut.
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <ostream>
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

// The window's place and size as the last run left them: at the screen's
// corner, 500 x 707 unless given.
void keep_window_size(const fs::path& defaults, const Size& size = {500, 707}) {
  std::ofstream(defaults, std::ios::binary) << "DATABASE DEFAULT VALUES FILE\n!!! DO NOT ALTER YOURSELF !!!\n"
                                               "X_START_WINDOW\n0\nY_START_WINDOW\n0\n"
                                               "X_END_WINDOW\n"
                                            << size.width - 1 << "\nY_END_WINDOW\n" << size.height - 1 << "\n";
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

// A page with ink on it: a window cleared for drawing, which a busy machine
// may leave blank for a while, is no page drawn.
bool inked(const Picture& q) {
  return std::any_of(q.rgb.begin(), q.rgb.end(), [](unsigned long v) { return (v & 0xFFFFFFu) != 0xFFFFFFu; });
}

// Waits for the window to show a page of the size other than `before` (at
// most a few seconds: a page drawn wholly outside the window shows as the
// one before), then until it stays the same for half a second, or for the
// time given (a page that the program draws at once, as a page drawn again
// after a resize while it waits). Only a page with ink counts, and with
// `drawn` given only a page it accepts: a window the server has just
// cleared stays blank for longer than steady_ms on a loaded machine.
bool settled_page(Picture& p, const Size& size, const Picture& before, int steady_ms = 500,
                  const std::function<bool(const Picture&)>& drawn = {}) {
  const auto wanted = [&](const Picture& q) {
    return q.width == size.width && q.height == size.height && q.rgb != before.rgb && inked(q) &&
           (!drawn || drawn(q));
  };
  capture_when(kTitle, p, wanted, 8000);
  for (int waited = 0; waited < 20000; waited += steady_ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(steady_ms));
    Picture again;
    if (!capture_window(kTitle, again.width, again.height, again.rgb, 5000)) return false;
    if (again.rgb == p.rgb && wanted(p)) return true;
    p = again;
  }
  return false;
}

// Waits for a graph or an image (a frame in the window) of the size given
// to be drawn, then until the page stays the same for half a second.
bool drawn_page(Picture& p, const Size& size) {
  capture_when(kTitle, p, [&](const Picture& q) {
    if (q.width != size.width || q.height != size.height) return false;
    const PageLook look = look_at(q);
    return look.frame_bottom - look.frame_top > q.height / 10;
  }, 20000);
  return settled_page(p, size, Picture{});
}

std::string at(const Size& s) { return std::to_string(s.width) + " x " + std::to_string(s.height); }

// How long a page drawn again after a resize may take on a loaded machine.
constexpr int kDrawnWithinMs = 30000;

// What the window showed in place of an awaited page, for a failure's
// message: a window left blank is told apart from one that shows a page.
std::string shown_instead(const Picture& p, const Picture& before) {
  if (p.rgb.empty()) return "nothing: no window was found";
  const std::string size = at(Size{p.width, p.height});
  if (std::all_of(p.rgb.begin(), p.rgb.end(), [](unsigned long c) { return (c & 0xFFFFFFu) == 0xFFFFFFu; }))
    return "a blank page at " + size;
  if (p.rgb == before.rgb) return "the page shown before the resize, at " + size;
  return "another page at " + size + ", or one that did not stay the same";
}

// The pixels that differ between two pictures of one size.
std::size_t differing_pixels(const Picture& a, const Picture& b) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < a.rgb.size() && i < b.rgb.size(); ++i) n += a.rgb[i] != b.rgb[i];
  return n;
}

// A page drawn again after a resize is the page drawn afresh at that size:
// of the same size, and alike but for a few pixels.
void expect_same_page(const Picture& again, const Picture& fresh, const std::string& what) {
  ASSERT_EQ(again.width, fresh.width) << what;
  ASSERT_EQ(again.height, fresh.height) << what;
  const std::size_t differing = differing_pixels(again, fresh);
  EXPECT_LE(differing, again.rgb.size() / 200)
      << what << ": " << differing << " pixels differ from the page drawn afresh";
}

// A run in a window opened at the size kept from the last run, its
// standard input a named pipe that the test types into as it goes on (read
// as a macro with "-com"): the program waits for each next line while the
// test looks at the page, for as long as that takes.
class TypedRun : public ProgramRun {
 protected:
  // Starts the run with those arguments in a window of the size given.
  void start_typed(const Size& opened, const std::string& arguments) {
    std::signal(SIGPIPE, SIG_IGN);
    keep_window_size(defaults_file(), opened);
    output_ = folder_ / ("output" + std::to_string(runs_ + 1) + ".txt");
    input_source_ = folder_ / ("typed" + std::to_string(runs_ + 1));
    ASSERT_EQ(mkfifo(input_source_.c_str(), 0600), 0);
    program_ = std::thread([this, arguments] { outcome_ = run(arguments, "", true, kEnvironment); });
    typed_ = std::fopen(input_source_.c_str(), "w");
    ASSERT_NE(typed_, nullptr);
  }

  void type(const std::string& lines) {
    if (typed_ == nullptr) return;
    std::fputs(lines.c_str(), typed_);
    std::fflush(typed_);
  }

  // Waits (at most the time given) until the console shows the text.
  bool console_shows(const std::string& text, int timeout_ms = 10000) {
    for (int waited = 0; waited < timeout_ms; waited += 100) {
      if (read_file(output_).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  // Times the console has shown the text so far.
  std::size_t console_times(const std::string& text) {
    const std::string console = read_file(output_);
    std::size_t times = 0;
    for (std::size_t at = console.find(text); at != std::string::npos; at = console.find(text, at + 1)) ++times;
    return times;
  }

  // Waits (at most the time given) until the console has shown the text
  // that many times.
  bool console_shows_times(const std::string& text, std::size_t times, int timeout_ms = 20000) {
    for (int waited = 0; waited < timeout_ms; waited += 100) {
      if (console_times(text) >= times) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  // Ends the typed input, which ends the run, and waits for its end.
  Outcome end_input() {
    if (typed_ != nullptr) std::fclose(typed_);
    typed_ = nullptr;
    if (program_.joinable()) program_.join();
    input_source_.clear();
    return outcome_;
  }

  fs::path output_;
  std::FILE* typed_ = nullptr;
  std::thread program_;
  Outcome outcome_;
};

// The keyboard interface, its commands typed.
class KeyboardRun : public TypedRun {
 public:
  // An image in the memory and a scan as the current data: EXCHANGE swaps
  // them. Typed, a blank line takes the default format of the columns; a
  // macro names it.
  static std::string scan_and_image(bool typed = true) {
    return std::string("CREATE DATA\n64\n64\nGAUSSIAN\n32\n32\n1000\n0\n12\n12\nEXCHANGE\n"
                       "INPUT DATA\n1-D ASCII FREE FORMAT\nscan.txt\n") +
           (typed ? "\n" : "VERTICAL COLUMNS\n") + "0\n0\n0\n1\n2\n";
  }

 protected:

  // Starts the run in a window of the size given, its commands typed, or
  // first those of a macro file.
  void start(const Size& opened, const std::string& macro = "-com") {
    {
      std::ofstream out(folder_ / "scan.txt");
      for (int i = 0; i < 40; ++i) out << i << " " << -0.3249935 - 0.001 * (i % 7) << "\n";
    }
    start_typed(opened, "-key -dim64x64 " + macro);
  }

  // Leaves the program and waits for its end.
  Outcome finish() {
    type("EXIT\nyes\n");
    return end_input();
  }

  // The page shown is resized: the page right after the resize, then the
  // same page drawn afresh at the new size (the other data drawn between).
  bool resize_and_draw_afresh(const Picture& shown, const Size& size, Picture& again, Picture& fresh) {
    Picture other;
    bool ok = resize_window(kTitle, size.width, size.height, 10000) && settled_page(again, size, shown);
    type("EXCHANGE\nPLOT DATA\n");
    ok = ok && settled_page(other, size, again);
    type("EXCHANGE\nPLOT DATA\n");
    return ok && settled_page(fresh, size, other);
  }
};

// PLOT DATA of a scan (a graph) and of an image from the keyboard in the
// window opened at the size kept from the last run, after the window
// manager made it wider, then short and wide, then narrow and tall. The
// graph shown when the window is resized is drawn again at once as a fresh
// PLOT DATA draws it at the new size.
TEST_F(KeyboardRun, PlotDataFromTheKeyboardFitsTheWindowAsItsUserReshapesIt) {
  start({500, 707});
  // EXCHANGE swaps the image and the scan, so that each PLOT DATA draws a
  // page other than the one before.
  type(scan_and_image() + "PLOT DATA\n");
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
    // The page shown is drawn again at once, laid out for the new shape,
    // while the program waits for a typed line.
    ok = ok && settled_page(look.redrawn, look.size, shown);
    // The image, then the scan again, each drawn afresh at this size.
    type("EXCHANGE\nPLOT DATA\n");
    ok = ok && settled_page(look.image, look.size, look.redrawn);
    type("EXCHANGE\nPLOT DATA\n");
    ok = ok && settled_page(look.graph, look.size, look.image);
    look.looked = ok;
    shown = look.graph;
  }
  const Outcome r = finish();
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  ASSERT_TRUE(opened) << "no graph in the window opened at 500 x 707\n" << text_of(r);
  expect_laid_out(first, "the graph at 500 x 707");
  for (const Look& look : looks) {
    SCOPED_TRACE(at(look.size));
    ASSERT_TRUE(look.looked) << "the pages were not drawn at this size\n" << text_of(r);
    const std::string name = std::to_string(look.size.width) + "x" + std::to_string(look.size.height);
    expect_laid_out(look.redrawn, "the graph shown when the window was resized");
    expect_same_page(look.redrawn, look.graph, "the graph shown when the window was resized");
    expect_laid_out(look.graph, "the graph");
    expect_laid_out(look.image, "the image");
    if (HasFailure()) {
      save_picture(look.redrawn, "reshaped_redrawn_" + name + ".ppm");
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

// A graph or an image shown by PLOT DATA in the keyboard interface, and
// the window resized while the keyboard waits for the next typed line or
// while a macro pauses: the page shown right after the resize is laid out
// for the new shape, as a fresh PLOT DATA draws it there.
TEST_F(KeyboardRun, ThePageShownIsDrawnForTheNewShapeWhileTheKeyboardWaits) {
  struct Case {
    const char* what;
    Size opened;
    bool image;
    bool pause;  // the resize comes during a pause of the macro that drew
    Size resized;
  };
  const Case cases[] = {
      {"a graph in a window opened large", {1200, 1000}, false, false, {600, 600}},
      {"an image", {500, 707}, true, false, {800, 200}},
      {"an image, during a pause", {500, 707}, true, true, {800, 707}},
      {"a graph, during a pause", {500, 707}, false, true, {200, 800}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", " + at(c.opened) + " to " + at(c.resized));
    const std::string shown = scan_and_image(!c.pause) + (c.image ? "EXCHANGE\nPLOT DATA\n" : "PLOT DATA\n");
    if (c.pause) {
      std::ofstream(folder_ / "shown.mac", std::ios::binary) << shown << "%SLEEP 5\n";
      start(c.opened, "-macshown.mac");
    } else {
      start(c.opened);
      type(shown);
    }
    Picture first, again, fresh;
    const bool ok = drawn_page(first, c.opened) && resize_and_draw_afresh(first, c.resized, again, fresh);
    const Outcome r = finish();
    EXPECT_EQ(r.exit_code, 0) << text_of(r);
    ASSERT_TRUE(ok) << "the pages were not drawn\n" << text_of(r);
    expect_laid_out(again, "the page drawn again");
    expect_same_page(again, fresh, "the page drawn again");
    if (HasFailure()) {
      const std::string name = std::to_string(&c - cases);
      save_picture(again, "keyboard_again_" + name + ".ppm");
      save_picture(fresh, "keyboard_fresh_" + name + ".ppm");
    }
  }
}

// A question in the middle of a command (the file format of INPUT DATA)
// asked over the graph shown: a resize while it waits draws the page again
// as it was drawn, scaled to the new size (the command may have drawn over
// it), and the command goes on with the answers. At the next command
// prompt a resize draws the graph afresh for the new shape.
TEST_F(KeyboardRun, AQuestionOfACommandKeepsItsPageAsDrawnWhenTheWindowIsResized) {
  start({500, 707});
  type(scan_and_image() + "PLOT DATA\nINPUT DATA\n");
  Picture first, asked, fresh, again, afresh;
  const Size wide{800, 707};
  bool ok = drawn_page(first, {500, 707}) && console_shows("FILE FORMAT [");
  ok = ok && resize_window(kTitle, wide.width, wide.height, 10000) && settled_page(asked, wide, first);
  type("1-D ASCII FREE FORMAT\nscan.txt\n\n0\n0\n0\n1\n2\nPLOT DATA\n");
  ok = ok && settled_page(fresh, wide, asked);
  ok = ok && resize_and_draw_afresh(fresh, {800, 200}, again, afresh);
  const Outcome r = finish();
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  ASSERT_TRUE(ok) << "the pages were not drawn\n" << text_of(r);
  // The graph as drawn before the question, in the old layout: shown, but
  // not as drawn afresh at this size.
  const auto inked = std::count_if(asked.rgb.begin(), asked.rgb.end(), dark);
  EXPECT_GT(static_cast<std::size_t>(inked), asked.rgb.size() / 200) << "no graph shown during the question";
  EXPECT_GT(differing_pixels(asked, fresh), asked.rgb.size() / 200) << "the page under the question was drawn afresh";
  // The answers read the scan in as the first time.
  const std::string text = text_of(r);
  std::size_t read_in = 0;
  const std::string found = "X/Y coordinates per data-set have been found";
  for (std::size_t pos = text.find(found); pos != std::string::npos; pos = text.find(found, pos + 1)) ++read_in;
  EXPECT_EQ(read_in, 2u) << text;
  expect_laid_out(again, "the graph drawn again at the prompt");
  expect_same_page(again, afresh, "the graph drawn again at the prompt");
  if (HasFailure()) {
    save_picture(asked, "question_asked.ppm");
    save_picture(again, "question_prompt_again.ppm");
  }
}

// An image of the image processing interface on a landscape page: many
// colours of the image and its colour scale bar left of the menu strip.
// The colours are counted until the 65th is met; a pixel of the colour of
// the one before it is passed over at once.
bool image_shown(const Picture& p) {
  std::vector<unsigned long> colours;
  const unsigned long* row = p.rgb.data();
  for (int y = 0; y < p.height; ++y, row += p.width)
    for (int x = 0; x < p.width * 8 / 10; ++x) {
      if (x > 0 && row[x] == row[x - 1]) continue;
      if (std::find(colours.begin(), colours.end(), row[x]) != colours.end()) continue;
      colours.push_back(row[x]);
      if (colours.size() > 64) return true;
    }
  return false;
}

// The page left of the menu strip of a landscape page.
Picture left_part(const Picture& p) {
  Picture part;
  part.width = p.width * 79 / 100;
  part.height = p.height;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < part.width; ++x) part.rgb.push_back(p.at(x, y));
  return part;
}


// Runs of the image processing interface in a window opened at the size
// kept from the last run, its answers typed.
class InterfaceRun : public TypedRun {
 protected:
  // Writes an image file made by the CREATE DATA answers given.
  void make_image(const std::string& file, const std::string& dims, const std::string& create) {
    const Outcome made = run("-nogr -dim" + dims,
                             create + "OUTPUT DATA\nTALVO STANDARD FORMAT\n" + file + "\nEXIT\nyes\n");
    ASSERT_EQ(made.exit_code, 0) << text_of(made);
  }

  // A run in a window opened at the size given, its answers typed
  // (standard input, a named pipe, read as a macro): `first` is the page
  // once `drawn` finds it drawn (the console text given shown first, where
  // one is given) and settled; `meanwhile` runs while the program waits for
  // the next typed line, so that the page stays as the answers left it for
  // as long as the test looks at it. The end of the typed input then ends
  // the run.
  bool in_window(const Size& opened, const std::string& dims, const std::string& answers,
                 const std::string& console, const std::function<bool(const Picture&)>& drawn, Picture& first,
                 const std::function<bool()>& meanwhile) {
    start_typed(opened, "-dim" + dims + " -com");
    bool ok = typed_ != nullptr;
    type(answers);
    if (ok && !console.empty()) console_shows(console, 30000);
    ok = ok && capture_when(
                   kTitle, first,
                   [&](const Picture& q) { return q.width == opened.width && q.height == opened.height && drawn(q); },
                   20000);
    ok = ok && settled_page(first, opened, Picture{}) && meanwhile();
    const Outcome r = end_input();
    EXPECT_EQ(r.exit_code, 0) << "the run did not end as its input ended\n" << text_of(r);
    return ok;
  }

  // The run opened at `opened` that resizes its window to each size in
  // turn while the program pauses (a %SLEEP among the answers) or then
  // waits for its next answer, keeping the page shown right after each
  // resize: the page that `drawn` finds drawn at the new size, once it
  // stays the same. A page that never comes (a window left blank, or one
  // that shows another page) fails with what the window showed instead,
  // after as long as a loaded machine may take to draw it.
  bool resized_in_turn(const Size& opened, const std::string& dims, const std::string& macro,
                       const std::string& console, const std::function<bool(const Picture&)>& drawn,
                       const std::vector<Size>& sizes, std::vector<Picture>& again, Picture* opened_page = nullptr) {
    again.assign(sizes.size(), Picture{});
    Picture kept;
    Picture& first = opened_page != nullptr ? *opened_page : kept;
    return in_window(opened, dims, macro, console, drawn, first, [&] {
      const Picture* before = &first;
      for (std::size_t i = 0; i < sizes.size(); ++i) {
        const auto drawn_at_size = [&](const Picture& q) {
          return q.width == sizes[i].width && q.height == sizes[i].height && q.rgb != before->rgb && drawn(q);
        };
        if (!resize_window(kTitle, sizes[i].width, sizes[i].height, 10000)) {
          ADD_FAILURE() << "the window was not found to resize it to " << at(sizes[i]);
          return false;
        }
        if (!capture_when(kTitle, again[i], drawn_at_size, kDrawnWithinMs) ||
            !settled_page(again[i], sizes[i], *before, 500, drawn)) {
          ADD_FAILURE() << "no page drawn at " << at(sizes[i]) << " within " << kDrawnWithinMs / 1000
                        << " s of the resize; the window shows " << shown_instead(again[i], *before);
          save_picture(again[i], "not_drawn_at_" + std::to_string(sizes[i].width) + "x" +
                                     std::to_string(sizes[i].height) + ".ppm");
          return false;
        }
        before = &again[i];
      }
      return true;
    });
  }
};

// The image processing interface shows an image with its colour scale bar
// on a small landscape page; its user enlarges the window while the
// interface's macro pauses. Each page shown right after a resize is the
// page drawn afresh in a window opened at that size: the image, its bar
// and the bar's numbers laid out left of the menu strip of that size.
TEST_F(InterfaceRun, TheImageProcessingInterfaceDrawsItsPageForTheNewSizeWhileItsMacroPauses) {
  make_image("image.tvo", "64x64", "CREATE DATA\n64\n64\nGAUSSIAN\n32\n32\n1000\n0\n12\n12\n");
  const std::string shown = "IMAGE PROCESSING (GENERAL)\nINPUT\nimage.tvo\n";
  const std::vector<Size> sizes = {{400, 283}, {500, 354}, {707, 500}};
  std::vector<Picture> again;
  ASSERT_TRUE(resized_in_turn({200, 141}, "64x64", shown + "%SLEEP 5\n", "", image_shown, sizes, again))
      << "the pages were not drawn at each size";
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    SCOPED_TRACE("200 x 141 to " + at(sizes[i]));
    Picture fresh;
    ASSERT_TRUE(in_window(sizes[i], "64x64", shown, "", image_shown, fresh, [] { return true; }))
        << "no image drawn afresh";
    // The menu's texts take a size that fits every size the window has
    // had, so only the display left of the strip is compared.
    expect_same_page(left_part(again[i]), left_part(fresh), "the display drawn again");
    if (HasFailure()) {
      save_picture(again[i], "workbench_again_" + std::to_string(sizes[i].width) + ".ppm");
      save_picture(fresh, "workbench_fresh_" + std::to_string(sizes[i].width) + ".ppm");
    }
  }
}

// The page of a display sub-menu: left of the menu strip of a landscape
// page, above the menu at the foot of any other.
Picture display_part(const Picture& p) {
  if (p.width > p.height) return left_part(p);
  Picture part;
  part.width = p.width;
  part.height = p.height * 80 / 100;
  part.rgb.assign(p.rgb.begin(), p.rgb.begin() + static_cast<std::ptrdiff_t>(part.width) * part.height);
  return part;
}

// A 3-D line plot shown: its lines and texts, of few colours; not the
// image under the display sub-menu, nor the page cleared for the plot.
bool plot_shown(const Picture& q) {
  const Picture part = display_part(q);
  if (static_cast<std::size_t>(std::count_if(part.rgb.begin(), part.rgb.end(), text_ink)) < part.rgb.size() / 100)
    return false;
  const auto coloured = std::count_if(part.rgb.begin(), part.rgb.end(), [](unsigned long c) {
    const int r = static_cast<int>((c >> 16) & 0xFF), g = static_cast<int>((c >> 8) & 0xFF),
              b = static_cast<int>(c & 0xFF);
    return std::max({r, g, b}) - std::min({r, g, b}) > 100;
  });
  return static_cast<std::size_t>(coloured) < part.rgb.size() / 100;
}

// The display sub-menu of the image processing interface shows the 3-D
// line plot of a tall image (of ordinary values, and of values so small
// that the intensities take a power-of-ten label) in a window opened tall;
// its user resizes the window while the macro pauses. The plot shown right
// after each resize is the one drawn afresh in a window opened at that
// size: laid out for the new shape, not the old layout scaled.
TEST_F(InterfaceRun, TheThreeDLinePlotIsDrawnForTheNewSizeWhileItsMacroPauses) {
  struct Case {
    const char* name;
    const char* values;  // CREATE DATA's answers after the size
  };
  const Case cases[] = {{"ordinary", "GAUSSIAN\n50\n150\n1000\n0\n20\n60\n"},
                        {"tiny", "GAUSSIAN\n50\n150\n8E-7\n0\n20\n60\n"}};
  const std::vector<Size> sizes = {{283, 400}, {400, 283}, {200, 283}};
  const std::string warning = "hidden line removal algorithm";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = std::string(c.name) + ".tvo";
    make_image(file, "100x300", std::string("CREATE DATA\n100\n300\n") + c.values);
    const std::string shown = "IMAGE PROCESSING (GENERAL)\nINPUT\n" + file + "\nDISPLAY\n3-D LINES\n";
    std::vector<Picture> again;
    ASSERT_TRUE(resized_in_turn({500, 707}, "100x300", shown + "%SLEEP 5\n", warning, plot_shown, sizes, again))
        << "the plots were not drawn at each size";
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      SCOPED_TRACE("500 x 707 to " + at(sizes[i]));
      Picture fresh;
      ASSERT_TRUE(in_window(sizes[i], "100x300", shown, warning, plot_shown, fresh, [] { return true; }))
          << "no plot drawn afresh";
      expect_same_page(display_part(again[i]), display_part(fresh), "the plot drawn again");
      const std::string name = std::string(c.name) + "_" + std::to_string(sizes[i].width) + "x" +
                               std::to_string(sizes[i].height);
      if (HasFailure()) {
        save_picture(again[i], "lines_again_" + name + ".ppm");
        save_picture(fresh, "lines_fresh_" + name + ".ppm");
      }
    }
  }
}

// The 3-D line plot of an 80 x 64 image in the display sub-menu, drawn in
// a window opened at 500 x 707 and again at each size its user then gives
// the window, back to 500 x 707 last: the plot drawn there again is the
// plot first drawn there, pixel for pixel. The window is a free one opened
// at the size kept from the last run, resized while the macro pauses
// (through a landscape shape), and the portrait window of a run without a
// kept size, resized in its proportion while the menu waits for a click.
TEST_F(InterfaceRun, TheThreeDLinePlotDrawnAgainAtItsFirstSizeIsTheFirstPlot) {
  make_image("small.tvo", "80x64", "CREATE DATA\n80\n64\nGAUSSIAN\n40\n32\n1000\n0\n10\n8\n");
  const std::string menu = "IMAGE PROCESSING (GENERAL)\nINPUT\nsmall.tvo\nDISPLAY\n";
  const std::string warning = "hidden line removal algorithm";
  const Size opened{500, 707};
  std::vector<Picture> again;
  Picture first;
  ASSERT_TRUE(resized_in_turn(opened, "80x64", menu + "3-D LINES\n%SLEEP 5\n", warning, plot_shown,
                              {{800, 200}, {283, 400}, {700, 990}, opened}, again, &first))
      << "the plots were not drawn at each size";
  EXPECT_EQ(differing_pixels(display_part(again.back()), display_part(first)), 0u)
      << "the plot drawn again at " << at(opened) << " after a pause differs from the first";

  fs::remove(defaults_file());
  std::ofstream(folder_ / "menu.mac", std::ios::binary) << menu;
  Outcome r;
  std::thread program([&] { r = run("-dim80x64 -macmenu.mac", "", true, kEnvironment); });
  // "3-D LINES", the menu's fifteenth button, under the menu's title row.
  Picture clicked, shown;
  bool drawn = click_on_yellow(kTitle, item_pixel(15).first, item_pixel(19).second, 30000) &&
               capture_when(kTitle, clicked, [&](const Picture& q) {
                 return q.width == opened.width && q.height == opened.height && plot_shown(q);
               }, 30000) && settled_page(clicked, opened, Picture{});
  Picture before = clicked;
  for (const Size& size : {Size{283, 400}, Size{700, 990}, opened}) {
    drawn = drawn && resize_window(kTitle, size.width, size.height, 10000);
    capture_when(kTitle, shown, [&](const Picture& q) {
      return q.width == size.width && q.height == size.height && q.rgb != before.rgb && plot_shown(q);
    }, 8000);
    drawn = drawn && settled_page(shown, size, before);
    before = shown;
  }
  close_window(kTitle, 10000);
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  close_window(kTitle, 2000);
  program.join();
  ASSERT_TRUE(drawn) << "the plots were not drawn at each size while the menu waits for a click\n" << text_of(r);
  EXPECT_EQ(differing_pixels(display_part(shown), display_part(clicked)), 0u)
      << "the plot drawn again at " << at(opened) << " while the menu waits for a click differs from the first";
  if (HasFailure()) {
    save_picture(first, "lines_first.ppm");
    save_picture(again.back(), "lines_again.ppm");
    save_picture(clicked, "lines_clicked.ppm");
    save_picture(shown, "lines_clicked_again.ppm");
  }
}

// The image processing interface shows an image with its colour scale bar
// in a window opened landscape (the bar right of the image) or portrait
// (the bar under it); its user turns the window the other way while the
// macro pauses. The page shown right after the resize is the page drawn
// afresh at that size, and the image keeps the width its page position
// gives it: the bar and its texts are laid out around it for the size of
// the window now, not moved into it.
TEST_F(InterfaceRun, AnImageWithItsColourBarIsDrawnForTheWindowTurnedTheOtherWay) {
  make_image("image.tvo", "64x64", "CREATE DATA\n64\n64\nGAUSSIAN\n32\n32\n1000\n0\n12\n12\n");
  const std::string shown = "IMAGE PROCESSING (GENERAL)\nINPUT\nimage.tvo\n";
  const Size tall{500, 707}, wide{707, 500};
  for (const auto& [opened, resized] : {std::pair{wide, tall}, std::pair{tall, wide}}) {
    SCOPED_TRACE(at(opened) + " to " + at(resized));
    std::vector<Picture> again;
    ASSERT_TRUE(resized_in_turn(opened, "64x64", shown + "%SLEEP 5\n", "", image_shown, {resized}, again))
        << "the page was not drawn again";
    Picture fresh;
    ASSERT_TRUE(in_window(resized, "64x64", shown, "", image_shown, fresh, [] { return true; }))
        << "no image drawn afresh";
    expect_same_page(display_part(again[0]), display_part(fresh), "the image drawn again");
    const std::string name = std::to_string(resized.width) + "x" + std::to_string(resized.height);
    if (HasFailure()) {
      save_picture(again[0], "bar_again_" + name + ".ppm");
      save_picture(fresh, "bar_fresh_" + name + ".ppm");
    }
  }
}

// A user drags the window's corner: the window manager resizes it many
// times in quick succession, so that resizes arrive while the page is
// being drawn for the one before. The page left at the last size is the
// page drawn afresh at that size, for an image with its colour bar
// enlarged step by step and a 3-D line plot made smaller.
TEST_F(InterfaceRun, APageDraggedThroughManySizesIsDrawnForTheLast) {
  make_image("image.tvo", "64x64", "CREATE DATA\n64\n64\nGAUSSIAN\n32\n32\n1000\n0\n12\n12\n");
  make_image("tall.tvo", "100x300", "CREATE DATA\n100\n300\nGAUSSIAN\n50\n150\n1000\n0\n20\n60\n");
  struct Case {
    const char* what;
    std::string dims, answers, console;
    bool (*drawn)(const Picture&);
    Size opened, last;
  };
  const Case cases[] = {
      {"an image enlarged", "64x64", "IMAGE PROCESSING (GENERAL)\nINPUT\nimage.tvo\n", "", image_shown, {200, 141},
       {707, 500}},
      {"a 3-D line plot made smaller", "100x300",
       "IMAGE PROCESSING (GENERAL)\nINPUT\ntall.tvo\nDISPLAY\n3-D LINES\n", "hidden line removal algorithm",
       plot_shown, {500, 707}, {200, 283}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", " + at(c.opened) + " to " + at(c.last));
    Picture first, dragged;
    ASSERT_TRUE(in_window(c.opened, c.dims, c.answers, c.console, c.drawn, first, [&] {
      // Twenty steps between the two sizes, a millisecond apart.
      bool ok = true;
      for (int step = 1; step <= 20 && ok; ++step) {
        const int w = c.opened.width + (c.last.width - c.opened.width) * step / 20;
        const int h = c.opened.height + (c.last.height - c.opened.height) * step / 20;
        ok = resize_window(kTitle, w, h, 2000);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      return ok && settled_page(dragged, c.last, first);
    })) << "the page was not drawn at the last size";
    Picture fresh;
    ASSERT_TRUE(in_window(c.last, c.dims, c.answers, c.console, c.drawn, fresh, [] { return true; }))
        << "no page drawn afresh";
    expect_same_page(display_part(dragged), display_part(fresh), "the page left at the last size");
    if (HasFailure()) {
      save_picture(dragged, "dragged_" + std::to_string(&c - cases) + ".ppm");
      save_picture(fresh, "dragged_fresh_" + std::to_string(&c - cases) + ".ppm");
    }
  }
}

// The image processing, powder and SAXS interfaces in a window opened at
// the size kept from the last run, their answers typed: a sub-menu is
// left with EXIT, and the window is then resized while the interface's
// menu waits for its next choice. The page shown right after the resize is
// the interface's page drawn afresh at the new size (by EXCHANGE twice, in
// the same run), not the page as it was laid out for the size before.
TEST_F(InterfaceRun, AfterASubMenuTheInterfacesPageIsDrawnAfreshWhenTheWindowIsResized) {
  make_image("image.tvo", "64x64", "CREATE DATA\n64\n64\nGAUSSIAN\n32\n32\n1000\n0\n12\n12\n");
  const Size tall{500, 707}, small{283, 400};
  struct Look {
    const char* what;
    Picture again;
    const Picture* fresh;
  };
  Picture workbench_tall, workbench_small, powder_small, powder_tall, saxs_tall, saxs_small;
  std::vector<Look> looks;
  looks.reserve(8);
  // The sub-menu of the item given, shown until its answers come; left,
  // the interface's page is shown again as `shown` shows it at this size.
  // Then the page right after the resize.
  const auto after_sub_menu = [&](const std::string& item, const std::string& answers, const Picture& shown,
                                  const Size& size, const char* what, const Picture& fresh) {
    Picture sub_menu, left;
    type(item + "\n");
    capture_when(kTitle, sub_menu, [&](const Picture& q) { return q.rgb != shown.rgb; }, 8000);
    type(answers + "EXIT\n");
    capture_when(kTitle, left, [&](const Picture& q) { return q.rgb == shown.rgb; }, 8000);
    looks.push_back({what, {}, &fresh});
    // The page after the resize is the one the test is about: it is taken
    // once it has stood for the full settling time, so that a window the
    // server has only cleared on a loaded machine is not taken for it.
    return resize_window(kTitle, size.width, size.height, 10000) &&
           settled_page(looks.back().again, size, shown);
  };
  // The interface's page drawn afresh at this size.
  const auto afresh = [&](Picture& fresh, const Size& size, const Picture& shown) {
    Picture other;
    type("EXCHANGE\n");
    bool ok = settled_page(other, size, shown, 200);
    type("EXCHANGE\n");
    return ok && settled_page(fresh, size, other, 200);
  };
  const bool ok = in_window(tall, "64x64", "IMAGE PROCESSING (GENERAL)\nINPUT\nimage.tvo\n", "", image_shown,
                            workbench_tall, [&] {
    bool done = after_sub_menu("Z-SCALING", "WEAK PEAKS\nFULLY AUTOMATIC\n", workbench_tall, small,
                               "image processing, Z-SCALING", workbench_small);
    done = done && afresh(workbench_small, small, looks.back().again);
    done = done && after_sub_menu("OPTIONS", "", workbench_small, tall, "image processing, OPTIONS",
                                  workbench_tall);
    done = done && after_sub_menu("DISPLAY", "", workbench_tall, small, "image processing, DISPLAY",
                                  workbench_small);
    type("EXIT\nPOWDER DIFFRACTION (2-D)\n");
    done = done && settled_page(powder_small, small, looks.back().again);
    done = done && after_sub_menu("Z-SCALING", "+ MAXIMUM\nFULLY AUTOMATIC\n", powder_small, tall,
                                  "powder, Z-SCALING", powder_tall);
    done = done && afresh(powder_tall, tall, looks.back().again);
    type("EXIT\nSAXS / GISAXS\n");
    done = done && settled_page(saxs_tall, tall, powder_tall);
    done = done && after_sub_menu("OPTIONS", "", saxs_tall, small, "SAXS, OPTIONS", saxs_small);
    return done && afresh(saxs_small, small, looks.back().again);
  });
  ASSERT_TRUE(ok) << "the pages were not drawn";
  for (const Look& look : looks) {
    SCOPED_TRACE(look.what);
    // Drawn afresh, the page is the same to the pixel; the old layout
    // scaled differs in the places of its texts, by some hundred pixels
    // even between windows of nearly one shape.
    ASSERT_EQ(look.again.rgb.size(), look.fresh->rgb.size());
    EXPECT_LE(differing_pixels(look.again, *look.fresh), look.again.rgb.size() / 5000)
        << "the page drawn again after the sub-menu is not the page drawn afresh";
    if (HasFailure()) {
      const std::string name = std::to_string(&look - looks.data());
      save_picture(look.again, "sub_menu_again_" + name + ".ppm");
      save_picture(*look.fresh, "sub_menu_fresh_" + name + ".ppm");
    }
  }
}

// The box of the pixels that are not white; false when there are none.
bool ink_box(const Picture& p, int& x1, int& y1, int& x2, int& y2) {
  x1 = p.width;
  y1 = p.height;
  x2 = -1;
  y2 = -1;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if ((p.at(x, y) & 0xFFFFFFu) != 0xFFFFFFu) {
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x);
        y2 = std::max(y2, y);
      }
  return x2 >= 0;
}

// A page drawn again as it was laid out for the window of `drawn`, in the
// window of `again`: scaled whole into it, keeping its shape, and centred,
// so that every text of the page lies in the window. The box of its ink is
// that of the page drawn so scaled, but for texts that take the nearest
// font size.
void expect_scaled_whole(const Picture& again, const Picture& drawn, const std::string& what) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0, a1 = 0, b1 = 0, a2 = 0, b2 = 0;
  ASSERT_TRUE(ink_box(drawn, x1, y1, x2, y2)) << what << ": nothing drawn";
  ASSERT_TRUE(ink_box(again, a1, b1, a2, b2)) << what << ": nothing drawn again";
  const double fit = std::min(static_cast<double>(again.width) / drawn.width,
                              static_cast<double>(again.height) / drawn.height);
  const double left = (again.width - drawn.width * fit) / 2.0;
  const double top = (again.height - drawn.height * fit) / 2.0;
  const double near = 3.0 + 0.015 * std::max(again.width, again.height);
  EXPECT_NEAR(a1, left + x1 * fit, near) << what << ": the page's left end";
  EXPECT_NEAR(a2, left + x2 * fit, near) << what << ": the page's right end";
  EXPECT_NEAR(b1, top + y1 * fit, near) << what << ": the page's top";
  EXPECT_NEAR(b2, top + y2 * fit, near) << what << ": the page's foot";
}

// A page left shown while the program waits for a typed line: `shown`
// shows it, `again` shows it afresh where it is shown. A page that the
// program can draw again without asking is drawn afresh after a resize;
// one that it cannot is drawn again as it was laid out.
struct ResizedPage {
  const char* name;
  const char* arguments;
  std::string shown;
  std::string again;
  bool drawn_afresh;
};

void PrintTo(const ResizedPage& page, std::ostream* out) { *out << page.name; }

const std::string kPlate = "CREATE DATA\n64\n64\nGAUSSIAN\n20\n24\n1000\n0\n8\n8\n";
// The powder interface's cake, its beam centre typed and its region's
// limits clicked (a click typed as its input type and place).
const std::string kCake = "POWDER DIFFRACTION (2-D)\nINPUT\nplate.tvo\nO.K.\nCAKE\n";
const std::string kCakeRegion = "KEYBOARD\n20\n24\n0\n0\n0\n1\n50\n24\n";

class ResizedPageRun : public InterfaceRun, public ::testing::WithParamInterface<ResizedPage> {
 protected:
  // The page shown once the lines given are typed in a run opened at the
  // size given.
  bool shown_in_run(const ResizedPage& c, const Size& opened, Picture& first) {
    start_typed(opened, c.arguments);
    type(c.shown);
    return capture_when(kTitle, first, [&](const Picture& q) {
      return q.width == opened.width && q.height == opened.height &&
             std::any_of(q.rgb.begin(), q.rgb.end(), [](unsigned long v) { return (v & 0xFFFFFFu) != 0xFFFFFFu; });
    }, 20000) && settled_page(first, opened, Picture{});
  }
};

// The window, opened at the size kept from the last run, is made short and
// wide and then wider by the window manager; the page is then drawn afresh
// at the wider size, and the window made narrow and tall. Each page drawn
// again has every text inside the window: drawn afresh for the new shape,
// or scaled whole into the window, keeping its shape.
TEST_P(ResizedPageRun, HasAllItsTextsInTheWindowWhenDrawnAgain) {
  const ResizedPage& c = GetParam();
  make_image("plate.tvo", "64x64", kPlate);
  const Size opened{500, 707}, wide{900, 400}, wider{800, 600}, tall{350, 700};
  Picture first, at_wide, at_wider, drawn_wider, at_tall;
  bool ok = shown_in_run(c, opened, first);
  ok = ok && resize_window(kTitle, wide.width, wide.height, 10000) && settled_page(at_wide, wide, first, 200);
  ok = ok && resize_window(kTitle, wider.width, wider.height, 10000) &&
       settled_page(at_wider, wider, at_wide, 200);
  if (!c.drawn_afresh) {
    type(c.again);
    ok = ok && settled_page(drawn_wider, wider, at_wider);
  }
  const Picture& before_tall = c.drawn_afresh ? at_wider : drawn_wider;
  ok = ok && resize_window(kTitle, tall.width, tall.height, 10000) &&
       settled_page(at_tall, tall, before_tall, 200);
  Outcome r = end_input();
  ASSERT_TRUE(ok) << "the pages were not drawn\n" << text_of(r);
  if (c.drawn_afresh) {
    // The page as a run opened at the wider size draws it (the menu's
    // texts take a size that fits every size the window has had, so only
    // the display is compared).
    Picture fresh;
    ASSERT_TRUE(shown_in_run(c, wider, fresh)) << "no page drawn afresh";
    r = end_input();
    expect_same_page(display_part(at_wider), display_part(fresh), "the page drawn again at " + at(wider));
  } else {
    expect_scaled_whole(at_wide, first, at(opened) + " to " + at(wide));
    expect_scaled_whole(at_wider, first, at(opened) + " to " + at(wide) + " to " + at(wider));
    expect_scaled_whole(at_tall, drawn_wider, at(wider) + " to " + at(tall));
  }
  if (HasFailure()) {
    const std::string name = std::string("resized_") + c.name;
    save_picture(first, name + "_first.ppm");
    save_picture(at_wide, name + "_wide.ppm");
    save_picture(at_wider, name + "_wider.ppm");
    save_picture(drawn_wider, name + "_drawn_wider.ppm");
    save_picture(at_tall, name + "_tall.ppm");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ResizedPageRun,
    ::testing::Values(
        ResizedPage{"KeyboardContourPlot", "-key -com -dim64x64", kPlate + "CONTOUR PLOT\n", "", true},
        ResizedPage{"DisplayMenuContourPlot", "-com -dim64x64",
                    "IMAGE PROCESSING (GENERAL)\nINPUT\nplate.tvo\nDISPLAY\nCONTOUR PLOT\n", "", true},
        ResizedPage{"SurfaceLeftAtTheKeyboard", "-key -com -dim64x64", kPlate + "3-D SURFACE PLOT\nEXIT\n",
                    "3-D SURFACE PLOT\nEXIT\n", false},
        // A question in the middle of a command.
        ResizedPage{"CakeBeamCentreQuestion", "-com -dim64x64", kCake, kCakeRegion + "EXIT\nCAKE\n", false},
        ResizedPage{"CakeMenu", "-com -dim64x64", kCake + kCakeRegion, "EXIT\nCAKE\n" + kCakeRegion, false},
        ResizedPage{"CakeGeometryForm", "-com -dim64x64", kCake + kCakeRegion + "INTEGRATE\n",
                    "CANCEL\nINTEGRATE\n", false}),
    [](const ::testing::TestParamInfo<ResizedPage>& info) { return std::string(info.param.name); });

// IMAGE from the keyboard, left by EXIT: its image, its movement menu and
// the prompt that control went back to the terminal stay shown while the
// keyboard waits for the next typed line. A resize then draws that page
// afresh for the new shape, as a run opened at that size shows it after
// the same commands. The menu's texts take a size that fits every size the
// window has had, so only the display is compared.
TEST_F(KeyboardRun, ThePageImageLeavesIsDrawnForTheNewShapeWhileTheKeyboardWaits) {
  const std::string commands = "CREATE DATA\n64\n64\nGAUSSIAN\n32\n32\n1000\n0\n12\n12\nIMAGE\nEXIT\n";
  const Size opened{500, 707};
  for (const Size& resized : {Size{800, 707}, Size{283, 400}}) {
    SCOPED_TRACE(at(opened) + " to " + at(resized));
    start(opened);
    type(commands);
    Picture first, again;
    bool ok = drawn_page(first, opened);
    ok = ok && resize_window(kTitle, resized.width, resized.height, 10000) && settled_page(again, resized, first);
    const Outcome r = finish();
    EXPECT_EQ(r.exit_code, 0) << text_of(r);
    start(resized);
    type(commands);
    Picture fresh;
    const bool drawn = drawn_page(fresh, resized);
    const Outcome f = finish();
    EXPECT_EQ(f.exit_code, 0) << text_of(f);
    ASSERT_TRUE(ok && drawn) << "the pages were not drawn\n" << text_of(r);
    expect_same_page(display_part(again), display_part(fresh), "the image drawn again");
    if (HasFailure()) {
      const std::string name = std::to_string(resized.width) + "x" + std::to_string(resized.height);
      save_picture(again, "movement_again_" + name + ".ppm");
      save_picture(fresh, "movement_fresh_" + name + ".ppm");
    }
  }
}

// Loads the machine while a storm of resizes meets the program. While it
// lives, the test's thread is bound to the processor it runs on, and so is
// every program that the thread starts meanwhile; between spin() and
// rest(), a child spins on that processor, so that the program and the test
// compete for time as on a loaded machine and the window manager's resizes
// meet the program at any point of its work. The child spins only while a
// storm is sent and taken up: a processor spinning for the whole test costs
// the suite as much as several of its tests.
class BusyProcessor {
 public:
  BusyProcessor() {
    sched_getaffinity(0, sizeof kept_, &kept_);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
  }
  ~BusyProcessor() {
    rest();
    sched_setaffinity(0, sizeof kept_, &kept_);
  }
  BusyProcessor(const BusyProcessor&) = delete;
  BusyProcessor& operator=(const BusyProcessor&) = delete;

  void spin() {
    if (pid_ > 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      volatile unsigned long spin = 0;
      for (;;) spin = spin + 1;
    }
  }
  void rest() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  cpu_set_t kept_{};
  pid_t pid_ = -1;
};

// The keyboard's graph on a loaded machine, while the window manager
// resizes the window back and forth between 283 x 400 and 700 x 990, several
// times in quick succession: the resizes arrive while PLOT DATA draws the
// graph again, or together with a command that draws nothing (LIST
// VARIABLES) typed at the prompt. Each time the window is left showing the
// graph at its last size, never blank: the graph that PLOT DATA drew is the
// one drawn afresh at that size.
TEST_F(KeyboardRun, ResizesWhileTheGraphIsDrawnOrACommandIsReadLeaveTheGraphShown) {
  const Size small{283, 400}, large{700, 990};
  start(small);
  type(scan_and_image() + "PLOT DATA\n");
  // The graph drawn afresh at each of the two sizes.
  Picture at_small, at_large;
  bool ok = settled_page(at_small, small, Picture{});
  ok = ok && resize_window(kTitle, large.width, large.height, 10000) && settled_page(at_large, large, at_small);
  BusyProcessor busy;
  int failed_round = -1;
  Picture left;
  for (int round = 0; ok && failed_round < 0 && round < 32; ++round) {
    const bool to_small = round % 2 == 0, drawing = round % 3 == 0;
    const Size& last = to_small ? small : large;
    const Size& other = to_small ? large : small;
    std::vector<std::pair<int, int>> sizes;
    for (int k = 0; k < round / 2 % 3; ++k) {
      sizes.emplace_back(last.width, last.height);
      sizes.emplace_back(other.width, other.height);
    }
    sizes.emplace_back(last.width, last.height);
    // The line typed just before the first resize is sent.
    busy.spin();
    ok = resize_window_in_turn(kTitle, sizes, 10000, [&] { type(drawing ? "PLOT DATA\n" : "LIST VARIABLES\n"); });
    const Picture& fresh = to_small ? at_small : at_large;
    const bool shown = capture_when(kTitle, left, [&](const Picture& q) {
      if (q.width != last.width || q.height != last.height) return false;
      if (drawing) return differing_pixels(q, fresh) <= q.rgb.size() / 200;
      const PageLook look = look_at(q);
      return look.frame_bottom - look.frame_top > q.height / 10 && look.inked_rows_above >= 5;
    }, 4000);
    busy.rest();
    if (!shown) failed_round = round;
  }
  const Outcome r = finish();
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  ASSERT_TRUE(ok) << "the window was not resized\n" << text_of(r);
  EXPECT_EQ(failed_round, -1) << "round " << failed_round << ": the window was left without the graph, showing "
                              << at(Size{left.width, left.height}) << "\n" << text_of(r);
  if (failed_round >= 0) save_picture(left, "resized_while_read.ppm");
}

// The columns of a landscape page's menu strip start where, from the
// window's right edge leftwards, a column first has a pixel of the white
// page in it. The pixels of the strip's blue texts in the band of 0.06 of
// the width left of the strip: where a menu item wider than its button
// reaches out of the strip, over the colour bar's numbers and label.
int menu_ink_beside_strip(const Picture& p, int& strip) {
  const auto white = [](unsigned long c) { return ((c >> 16) & 0xFF) > 230 && ((c >> 8) & 0xFF) > 230 && (c & 0xFF) > 230; };
  strip = p.width;
  for (int x = p.width - 1; x >= 0; --x) {
    bool page = false;
    for (int y = 0; y < p.height && !page; ++y) page = white(p.at(x, y));
    if (page) break;
    strip = x;
  }
  int ink = 0;
  for (int x = std::max(0, strip - p.width * 6 / 100); x < strip; ++x)
    for (int y = 0; y < p.height; ++y) {
      const unsigned long c = p.at(x, y);
      const int r = static_cast<int>((c >> 16) & 0xFF), g = static_cast<int>((c >> 8) & 0xFF),
                b = static_cast<int>(c & 0xFF);
      ink += (b > 120 && b - r > 60 && b - g > 60) ? 1 : 0;
    }
  return ink;
}

// An image whose intensities take a power-of-ten label ("*10E5") shown by
// the image processing interface in a landscape window, linear and
// logarithmic: at 200 x 141, opened there, after a sub-menu of the
// intensity scaling, and after a resize from 500 x 707 and from 1900 x
// 1000; and at 1900 x 1000. The menu strip's texts stay in the strip: at
// the smallest sizes an item wider than its button reached out over the
// colour bar's numbers, and a sub-menu's left its ink beside the strip.
TEST_F(InterfaceRun, TheMenuStripsTextsStayInTheStripBesideTheColourBar) {
  make_image("image.tvo", "64x64", "CREATE DATA\n64\n64\nGAUSSIAN\n32\n32\n345678\n0\n12\n12\n");
  const std::string shown = "IMAGE PROCESSING (GENERAL)\nINPUT\nimage.tvo\n";
  const std::string to_log = "Z-SCALING\nLOG SCALE\nFULLY AUTOMATIC\nEXIT\n";
  const Size small{200, 141};
  struct Case {
    const char* what;
    Size opened;
    bool log_first;  // shown logarithmic from the start, else linear
    bool resized;    // then resized to 200 x 141
    bool log_after;  // then turned logarithmic through the sub-menu
  } cases[] = {
      {"linear at 200 x 141, then logarithmic", small, false, false, true},
      {"linear from 500 x 707", {500, 707}, false, true, false},
      {"logarithmic at 1900 x 1000 and from it", {1900, 1000}, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start_typed(c.opened, "-dim64x64 -com");
    type(shown + (c.log_first ? to_log : ""));
    std::vector<std::pair<std::string, Picture>> pages;
    Picture page;
    bool ok = capture_when(
                  kTitle, page,
                  [&](const Picture& q) {
                    return q.width == c.opened.width && q.height == c.opened.height && image_shown(q);
                  },
                  20000) &&
              settled_page(page, c.opened, Picture{});
    // A portrait page has its menu at the foot.
    if (ok && c.opened.width > c.opened.height) pages.emplace_back("as opened", page);
    if (ok && c.resized) {
      Picture again;
      ok = resize_window(kTitle, small.width, small.height, 10000) && settled_page(again, small, page);
      if (ok) pages.emplace_back("resized", again);
      page = again;
    }
    if (ok && c.log_after) {
      // The sub-menu's three choices and the interface's next question.
      const std::size_t prompts = console_times("MENU CHOICE");
      type(to_log);
      Picture log_page;
      ok = console_shows_times("MENU CHOICE", prompts + 4) && settled_page(log_page, small, page);
      if (ok) pages.emplace_back("turned logarithmic", log_page);
    }
    const Outcome r = end_input();
    EXPECT_EQ(r.exit_code, 0) << text_of(r);
    ASSERT_TRUE(ok) << "the pages were not drawn\n" << text_of(r);
    for (std::size_t i = 0; i < pages.size(); ++i) {
      const auto& [when, p] = pages[i];
      SCOPED_TRACE(when);
      int strip = 0;
      EXPECT_EQ(menu_ink_beside_strip(p, strip), 0) << "menu texts left of the strip from column " << strip;
      EXPECT_NEAR(strip, p.width * 8 / 10, 2) << "no menu strip at the right";
      EXPECT_TRUE(image_shown(p)) << "no image left of the strip";
      if (HasFailure()) save_picture(p, "strip_" + std::to_string(p.width) + "_" + std::to_string(i) + ".ppm");
    }
  }
}

}  // namespace
}  // namespace talvo::test::reshaped_window_test

namespace talvo::test::reshaped_window_test {
namespace {

// Storms of resizes as a quick drag of the window's frame gives them, about
// 10 ms apart, each ending at the size given last: one, three and five
// sizes, through shapes far from the last, larger than the screen too.
struct Storm {
  std::vector<std::pair<int, int>> sizes;
  Size last() const { return {sizes.back().first, sizes.back().second}; }
};
const std::vector<Storm> kStorms = {
    {{{283, 400}}},
    {{{200, 141}, {1900, 1000}, {700, 990}}},
    {{{1900, 1000}, {200, 141}, {700, 990}, {1100, 500}, {200, 141}}},
};
constexpr int kStormApartMs = 10;

// A page that the keyboard shows, and the lines that draw it again afresh
// by way of another page.
struct KeyboardPage {
  const char* name;
  std::string shown;
  std::string other, again;
};

void PrintTo(const KeyboardPage& page, std::ostream* out) { *out << page.name; }

class KeyboardStormRun : public KeyboardRun, public ::testing::WithParamInterface<KeyboardPage> {};

// A keyboard command that draws nothing (LIST VARIABLES) is typed after
// the graph, the image or the contour plot is drawn; the window is then
// resized by a storm while the keyboard waits for the next command. The
// page left at the last size is the one the drawing command draws afresh
// there, not the page as it was laid out scaled to it.
TEST_P(KeyboardStormRun, APageLeftByACommandThatDrawsNothingIsDrawnAfreshAfterAStorm) {
  const KeyboardPage& c = GetParam();
  start({500, 707});
  type(c.shown);
  Picture shown;
  bool ok = drawn_page(shown, {500, 707});
  struct Look {
    Size size;
    Picture again, fresh;
  };
  std::vector<Look> looks;
  int listed = 0;
  for (const Storm& storm : kStorms) {
    if (!ok) break;
    type("LIST VARIABLES\n");
    ++listed;
    // The listing is written once the command has run.
    for (int waited = 0; waited < 10000; waited += 50) {
      const std::string text = read_file(output_);
      std::size_t n = 0;
      for (std::size_t at = text.find("LIST VARIABLES"); at != std::string::npos;
           at = text.find("LIST VARIABLES", at + 1))
        ++n;
      if (static_cast<int>(n) >= listed) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    Look look{storm.last(), {}, {}};
    Picture other;
    ok = resize_window_in_turn(kTitle, storm.sizes, 10000, {}, kStormApartMs) &&
         settled_page(look.again, look.size, shown);
    type(c.other);
    ok = ok && settled_page(other, look.size, look.again);
    type(c.again);
    ok = ok && settled_page(look.fresh, look.size, other);
    shown = look.fresh;
    looks.push_back(look);
  }
  const Outcome r = finish();
  ASSERT_TRUE(ok) << "the pages were not drawn\n" << text_of(r);
  for (const Look& look : looks) {
    SCOPED_TRACE(c.name + std::string(" at ") + at(look.size));
    // Drawn afresh by the same command, the page is the same but for a
    // pixel or so; the page as laid out before, scaled, differs in the
    // places and sizes of its texts.
    ASSERT_EQ(look.again.rgb.size(), look.fresh.rgb.size());
    EXPECT_LE(differing_pixels(look.again, look.fresh), look.again.rgb.size() / 2000)
        << "the page after the storm is not the page drawn afresh";
    if (HasFailure()) {
      const std::string name = std::string("storm_") + c.name + "_" + std::to_string(look.size.width);
      save_picture(look.again, name + "_again.ppm");
      save_picture(look.fresh, name + "_fresh.ppm");
      return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, KeyboardStormRun,
    ::testing::Values(KeyboardPage{"Graph", KeyboardRun::scan_and_image() + "PLOT DATA\n", "EXCHANGE\nPLOT DATA\n",
                                   "EXCHANGE\nPLOT DATA\n"},
                      KeyboardPage{"ContourPlot", kPlate + "CONTOUR PLOT\n", "PLOT DATA\n", "CONTOUR PLOT\n"}),
    [](const ::testing::TestParamInfo<KeyboardPage>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvo::test::reshaped_window_test

namespace talvo::test::reshaped_window_test {
namespace {

// The share of the inked pixels of `again` (a page drawn again from its
// record, scaled whole into its window) that lie farther than
// a pixel or two from the ink of the page as first drawn, scaled so: a
// text drawn larger than its page was scaled reaches beyond its room.
double ink_beyond_scaled(const Picture& again, const Picture& drawn) {
  // A window of nearly the page's shape takes the page at its own scale,
  // from its lower left corner, as a page drawn afresh.
  const double own = static_cast<double>(std::max(again.width, again.height)) / std::max(drawn.width, drawn.height);
  const bool own_scale = drawn.width * own <= again.width + 1.0 && drawn.height * own <= again.height + 1.0;
  const double fit = own_scale ? own
                               : std::min(static_cast<double>(again.width) / drawn.width,
                                          static_cast<double>(again.height) / drawn.height);
  const double left = own_scale ? 0.0 : (again.width - drawn.width * fit) / 2.0;
  const double top = own_scale ? again.height - drawn.height * fit : (again.height - drawn.height * fit) / 2.0;
  const int reach = static_cast<int>(2.0 / fit) + 1;
  std::size_t inked = 0, beyond = 0;
  for (int y = 0; y < again.height; ++y)
    for (int x = 0; x < again.width; ++x) {
      if (!text_ink(again.at(x, y))) continue;
      ++inked;
      const int ox = static_cast<int>((x + 0.5 - left) / fit), oy = static_cast<int>((y + 0.5 - top) / fit);
      bool near = false;
      for (int v = std::max(0, oy - reach); v <= std::min(drawn.height - 1, oy + reach) && !near; ++v)
        for (int u = std::max(0, ox - reach); u <= std::min(drawn.width - 1, ox + reach) && !near; ++u)
          near = text_ink(drawn.at(u, v));
      beyond += near ? 0 : 1;
    }
  return inked == 0 ? 1.0 : static_cast<double>(beyond) / static_cast<double>(inked);
}

// The powder interface's cake asks for the beam centre over its page; the
// window is resized by storms while the question waits, to smaller sizes
// of the page's shape and of others. The page drawn again from its record
// scales its texts with it: none reaches beyond the room the page as laid
// out gave it, where it would be cut at the page's edge or lie on another.
TEST_F(InterfaceRun, TheCakeQuestionsPageDrawnAgainAfterStormsScalesItsTexts) {
  make_image("plate.tvo", "64x64", kPlate);
  const std::vector<Storm> storms = {
      {{{283, 400}}},
      {{{1900, 1000}, {700, 990}, {200, 141}}},
      {{{200, 141}, {1900, 1000}, {141, 200}, {700, 990}, {250, 300}}},
  };
  Picture first;
  std::vector<Picture> again(storms.size());
  const bool ok = in_window({500, 707}, "64x64", kCake, "", [](const Picture& q) {
    return std::count_if(q.rgb.begin(), q.rgb.end(), text_ink) > 200;
  }, first, [&] {
    const Picture* before = &first;
    for (std::size_t i = 0; i < storms.size(); ++i) {
      if (!resize_window_in_turn(kTitle, storms[i].sizes, 10000, {}, kStormApartMs) ||
          !settled_page(again[i], storms[i].last(), *before, 300, [](const Picture& q) {
            return std::count_if(q.rgb.begin(), q.rgb.end(), text_ink) > 50;
          }))
        return false;
      before = &again[i];
    }
    return true;
  });
  ASSERT_TRUE(ok) << "the pages were not drawn";
  for (std::size_t i = 0; i < storms.size(); ++i) {
    SCOPED_TRACE("500 x 707 to " + at(storms[i].last()));
    const double beyond = ink_beyond_scaled(again[i], first);
    EXPECT_LE(beyond, 0.01) << beyond * 100.0 << "% of the ink lies beyond the room of the page scaled";
    if (HasFailure()) {
      save_picture(first, "cake_storm_first.ppm");
      save_picture(again[i], "cake_storm_" + std::to_string(i) + ".ppm");
      return;
    }
  }
}

}  // namespace
}  // namespace talvo::test::reshaped_window_test

namespace talvo::test::reshaped_window_test {
namespace {

// A page of a graphical menu waiting for its next choice (typed), the
// lines that show it, the console text that comes once they have drawn it
// (where one does), and the lines that draw it afresh from itself (none
// for a page that is drawn again from its record, scaled whole).
struct MenuPage {
  const char* name;
  std::string shown, console, again;
};

void PrintTo(const MenuPage& page, std::ostream* out) { *out << page.name; }

// Storms of resizes about 10 ms apart, while the menu waits for its next
// choice or while the page's own lines are read and draw it. A storm that
// ends at a size the window had on its way, or before the storm, finds
// the drawing area of that size when its last repaints are read: they
// find nothing to draw again, so the page drawn on the way must already be
// laid out for that size.
struct MenuStorm {
  Storm storm;
  bool while_drawn;  // the page's lines typed right before the first resize
};
const std::vector<MenuStorm> kMenuStorms = {
    {{{{283, 400}}}, false},
    {{{{700, 990}}}, true},
    {{{{200, 141}, {1900, 1000}, {700, 990}}}, true},
    {{{{500, 707}, {200, 141}, {500, 707}}}, false},
    {{{{283, 400}, {1900, 1000}, {200, 141}, {700, 990}, {283, 400}}}, false},
    {{{{200, 141}, {1900, 1000}, {700, 990}, {500, 707}, {283, 400}}}, true},
};

bool yellow_face(unsigned long c) { return ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 200 && (c & 0xFF) < 80; }

// The blue of a menu's texts.
bool menu_blue(unsigned long c) {
  const int r = static_cast<int>((c >> 16) & 0xFF), g = static_cast<int>((c >> 8) & 0xFF),
            b = static_cast<int>(c & 0xFF);
  return b > 120 && b - r > 60 && b - g > 60;
}

// The box around a menu's yellow button faces; false where none shows.
struct FacesBox {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
};
bool faces_box(const Picture& p, FacesBox& box) {
  box = {p.width, p.height, -1, -1};
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (yellow_face(p.at(x, y))) {
        box.x1 = std::min(box.x1, x);
        box.y1 = std::min(box.y1, y);
        box.x2 = std::max(box.x2, x);
        box.y2 = std::max(box.y2, y);
      }
  return box.x2 >= 0;
}

// A menu page drawn: its menu's faces over a fortieth of the window or
// more, and ink on the page beside the menu.
bool menu_page_drawn(const Picture& p) {
  FacesBox box;
  if (!faces_box(p, box) || (box.x2 - box.x1) * (box.y2 - box.y1) < p.width * p.height / 40) return false;
  const Picture display = display_part(p);
  return static_cast<std::size_t>(std::count_if(display.rgb.begin(), display.rgb.end(), text_ink)) >
         display.rgb.size() / 500;
}

// How a page drawn again after a storm differs from the page drawn afresh
// in a window opened at its size: its menu's buttons elsewhere, its menu's
// texts missing (drawn outside the window), or its display other than the
// fresh one. Empty where it does not. The menu's texts take a size that
// fits every size the window has had, so their ink is only counted.
std::string unlike_fresh(const Picture& again, const Picture& fresh) {
  if (again.width != fresh.width || again.height != fresh.height)
    return "a page at " + at(Size{again.width, again.height});
  FacesBox a, f;
  faces_box(fresh, f);
  if (!faces_box(again, a)) return "no menu";
  std::string unlike;
  if (std::abs(a.x1 - f.x1) > 2 || std::abs(a.y1 - f.y1) > 2 || std::abs(a.x2 - f.x2) > 2 ||
      std::abs(a.y2 - f.y2) > 2)
    unlike += "the menu's buttons span (" + std::to_string(a.x1) + ", " + std::to_string(a.y1) + ") to (" +
              std::to_string(a.x2) + ", " + std::to_string(a.y2) + "), on the fresh page (" + std::to_string(f.x1) +
              ", " + std::to_string(f.y1) + ") to (" + std::to_string(f.x2) + ", " + std::to_string(f.y2) + "); ";
  const auto blue_again = std::count_if(again.rgb.begin(), again.rgb.end(), menu_blue);
  const auto blue_fresh = std::count_if(fresh.rgb.begin(), fresh.rgb.end(), menu_blue);
  if (3 * std::abs(blue_again - blue_fresh) > blue_fresh)
    unlike += std::to_string(blue_again) + " pixels of the menu's texts, on the fresh page " +
              std::to_string(blue_fresh) + "; ";
  const Picture display = display_part(fresh);
  const std::size_t differing = differing_pixels(display_part(again), display);
  if (differing > display.rgb.size() / 200)
    unlike += std::to_string(differing) + " pixels of the display differ from the fresh page; ";
  return unlike;
}

// How a page drawn again from its record after a storm differs from the
// page as first drawn, scaled whole into the window and centred: its ink
// out of the scaled page's box, or beyond the room that the page gave it.
std::string unlike_scaled(const Picture& again, const Picture& drawn) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0, a1 = 0, b1 = 0, a2 = 0, b2 = 0;
  if (!ink_box(drawn, x1, y1, x2, y2) || !ink_box(again, a1, b1, a2, b2)) return "nothing drawn";
  const double fit = std::min(static_cast<double>(again.width) / drawn.width,
                              static_cast<double>(again.height) / drawn.height);
  const double left = (again.width - drawn.width * fit) / 2.0, top = (again.height - drawn.height * fit) / 2.0;
  const double near = 3.0 + 0.015 * std::max(again.width, again.height);
  std::string unlike;
  if (std::fabs(a1 - (left + x1 * fit)) > near || std::fabs(a2 - (left + x2 * fit)) > near ||
      std::fabs(b1 - (top + y1 * fit)) > near || std::fabs(b2 - (top + y2 * fit)) > near)
    unlike += "the ink spans (" + std::to_string(a1) + ", " + std::to_string(b1) + ") to (" + std::to_string(a2) +
              ", " + std::to_string(b2) + "), not the page scaled whole; ";
  const double beyond = ink_beyond_scaled(again, drawn);
  if (beyond > 0.01) unlike += std::to_string(beyond * 100.0) + "% of the ink beyond the room of the page scaled; ";
  return unlike;
}

class MenuStormRun : public InterfaceRun, public ::testing::WithParamInterface<MenuPage> {};

// The window of a graphical menu's page, opened at 500 x 707, is resized
// by storms while the menu waits for its next choice, and while the page's
// own lines are read and draw it (where it is drawn afresh). Each storm
// leaves the page laid out for the window's last size: the page drawn
// afresh there, as a run whose window opened at that size shows it (its
// menu's buttons and texts in the window, its display the same), or the
// page drawn again from its record, scaled whole into the window.
TEST_P(MenuStormRun, ThePageShownAfterAStormIsLaidOutForTheLastSize) {
  const MenuPage& c = GetParam();
  make_image("plate.tvo", "64x64", kPlate);
  const bool afresh = !c.again.empty();
  // The page drawn afresh in a run opened at each last size.
  std::vector<Picture> fresh(kMenuStorms.size());
  for (std::size_t i = 0; afresh && i < kMenuStorms.size(); ++i) {
    std::size_t k = 0;
    while (k < i && kMenuStorms[k].storm.sizes.back() != kMenuStorms[i].storm.sizes.back()) ++k;
    if (k < i) {
      fresh[i] = fresh[k];
      continue;
    }
    const Size last = kMenuStorms[i].storm.last();
    ASSERT_TRUE(in_window(last, "64x64", c.shown, c.console, menu_page_drawn, fresh[i], [] { return true; }))
        << "no page drawn afresh at " << at(last);
  }
  Picture first;
  std::vector<Picture> left(kMenuStorms.size());
  std::size_t storms = 0;
  bool shown = false;
  // The program shares a processor with a spinning process, as on a
  // loaded machine, from a storm's first resize until the window's page
  // stays the same, so that the storm's repaints meet it at any point of
  // its drawing.
  BusyProcessor busy;
  const bool ok = in_window({500, 707}, "64x64", c.shown, c.console, menu_page_drawn, first, [&] {
    shown = true;
    for (; storms < kMenuStorms.size(); ++storms) {
      const MenuStorm& m = kMenuStorms[storms];
      if (m.while_drawn && !afresh) continue;
      const Size last = m.storm.last();
      const auto laid_out = [&](const Picture& q) {
        return q.width == last.width && q.height == last.height &&
               (afresh ? unlike_fresh(q, fresh[storms]) : unlike_scaled(q, first)).empty();
      };
      // The page's lines are answered by a menu's question each, asked
      // once the page they draw is shown.
      const std::size_t asked = console_times("MENU CHOICE");
      const std::size_t lines = static_cast<std::size_t>(std::count(c.again.begin(), c.again.end(), '\n'));
      const auto just_before = [&] {
        if (m.while_drawn) type(c.again);
      };
      // A page laid out for the last size comes, and is the one left
      // once the window stays the same.
      Picture& p = left[storms];
      busy.spin();
      const bool settled =
          resize_window_in_turn(kTitle, m.storm.sizes, 10000, just_before, kStormApartMs) &&
          (!m.while_drawn || console_shows_times("MENU CHOICE", asked + lines, kDrawnWithinMs)) &&
          capture_when(kTitle, p, laid_out, kDrawnWithinMs) && settled_page(p, last, Picture{}, 500, menu_page_drawn);
      busy.rest();
      const bool left_laid_out = settled && capture_when(kTitle, p, laid_out, kDrawnWithinMs);
      if (!left_laid_out) return false;
    }
    return true;
  });
  if (ok) return;
  ASSERT_TRUE(shown) << c.name << ": the page was not drawn at 500 x 707";
  const MenuStorm& m = kMenuStorms[storms];
  const Picture& p = left[storms];
  std::string sizes;
  for (const auto& [w, h] : m.storm.sizes) sizes += " " + at(Size{w, h});
  ADD_FAILURE() << c.name << ": after the storm of" << sizes << (m.while_drawn ? ", its lines read meanwhile," : ",")
                << " the window shows "
                << (p.rgb.empty() ? std::string("nothing")
                                  : (afresh ? unlike_fresh(p, fresh[storms]) : unlike_scaled(p, first)));
  const std::string name = std::string("menu_storm_") + c.name + "_" + std::to_string(storms);
  save_picture(p, name + ".ppm");
  save_picture(afresh ? fresh[storms] : first, name + (afresh ? "_fresh.ppm" : "_first.ppm"));
}

const std::string kDisplayMenu = "IMAGE PROCESSING (GENERAL)\nINPUT\nplate.tvo\nDISPLAY\n";
const std::string kPowder = "POWDER DIFFRACTION (2-D)\nINPUT\nplate.tvo\nO.K.\n";

INSTANTIATE_TEST_SUITE_P(
    Pages, MenuStormRun,
    ::testing::Values(
        MenuPage{"DisplayMenuImage", kDisplayMenu, "", "EXIT\nDISPLAY\n"},
        MenuPage{"DisplayMenuThreeDLines", kDisplayMenu + "3-D LINES\n", "hidden line removal algorithm",
                 "3-D LINES\n"},
        MenuPage{"DisplayMenuContourPlot", kDisplayMenu + "CONTOUR PLOT\n", "", "CONTOUR PLOT\n"},
        MenuPage{"DisplayMenuSurface", kDisplayMenu + "3-D SURFACE\n", "", "EXIT\n3-D SURFACE\n"},
        MenuPage{"PowderImage", kPowder, "", "FULL\n"},
        MenuPage{"PowderScan", kPowder + "INTEGRATE\nO.K.\nO.K.\n", "", "FULL\n"},
        MenuPage{"PowderZScaling", kPowder + "Z-SCALING\n", "", "EXIT\nZ-SCALING\n"},
        MenuPage{"PowderDisplayMenu", kPowder + "DISPLAY\n", "", "EXIT\nDISPLAY\n"},
        MenuPage{"CakeMenu", kCake + kCakeRegion, "", ""}),
    [](const ::testing::TestParamInfo<MenuPage>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvo::test::reshaped_window_test
