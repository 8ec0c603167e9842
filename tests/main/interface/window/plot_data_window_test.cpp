// End-to-end runs that show the data in the program's window: a native
// image and a 1-D scan are read with INPUT DATA and drawn with PLOT DATA,
// and the window is read back while a yes/no question keeps the program
// waiting there. Without the plot command nothing is drawn, and without
// graphics the command only warns. Scans of values close together are
// printed, and the numbers of the printed y axis read back.
#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "graphical_question_script.h"
#include "graphics/support/ghostscript.h"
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

// The texts of each page of a PostScript file, by the x at which they are
// written: a text line "(...)" is followed by its "x y tx" line.
std::vector<std::map<int, std::vector<std::string>>> texts_by_x(const std::string& postscript) {
  std::vector<std::map<int, std::vector<std::string>>> pages(1);
  const std::vector<std::string> lines = split_lines(postscript);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == "showpage") pages.emplace_back();
    int x = 0;
    int y = 0;
    const std::string& line = lines[i];
    if (line.size() < 2 || line.front() != '(' || line.back() != ')' || i + 1 == lines.size()) continue;
    if (std::sscanf(lines[i + 1].c_str(), "%d %d tx", &x, &y) != 2) continue;
    pages.back()[x].push_back(line.substr(1, line.size() - 2));
  }
  pages.pop_back();  // after the last page
  return pages;
}

// The keyboard lines that read a scan file of x and y columns, plot it and
// print it alone to "<file>.ps".
std::string plot_and_print(const std::string& file) {
  return "INPUT DATA\n1-D ASCII FREE FORMAT\n" + file + "\n\n0\n0\n0\n1\n2\nPLOT DATA\nPRINT GRAPHICS\n" + file +
         ".ps\nEND GRAPHICS FILE\n";
}

// Nine values close together, each a one-row image read from a scan file,
// plotted from the keyboard and printed: the left y axis numbers its ticks
// so that neighbours differ, with the right power of ten, and small values
// are drawn over their own range, not flat on an axis about zero.
TEST_F(PlotDataWindow, PrintedNumbersOfValuesCloseTogetherTellTheTicksApart) {
  struct Scan {
    const char* file;
    const char* values[9];
    std::vector<std::string> numbers;  // the y-axis numbers, then the factor label
  } scans[] = {
      {"negative.txt",
       {"-9999.9", "-9999.8", "-9999.7", "-9999.6", "-9999.5", "-9999.4", "-9999.3", "-9999.2", "-9999.1"},
       {"-9.9999", "-9.9998", "-9.9997", "-9.9996", "-9.9995", "-9.9994", "-9.9993", "-9.9992", "-9.9991",
        "*10E3"}},
      {"below_one.txt",
       {"0.99991", "0.99992", "0.99993", "0.99994", "0.99995", "0.99996", "0.99997", "0.99998", "0.99999"},
       {"0.99991", "0.99992", "0.99993", "0.99994", "0.99995", "0.99996", "0.99997", "0.99998", "0.99999"}},
      {"small.txt",
       {"2.0E-6", "2.1E-6", "2.2E-6", "2.3E-6", "2.4E-6", "2.5E-6", "2.6E-6", "2.7E-6", "2.8E-6"},
       {"2.0", "2.1", "2.2", "2.3", "2.4", "2.5", "2.6", "2.7", "2.8", "*10E-6"}},
  };
  std::string commands;
  for (const Scan& scan : scans) {
    std::ofstream out(folder_ / scan.file);
    for (int i = 0; i < 9; ++i) out << i + 1 << " " << scan.values[i] << "\n";
    commands += plot_and_print(scan.file);
  }
  const Outcome r = run("-key -dim64x64 -com", commands + "EXIT\nyes\n", true, kEnvironment);
  expect_clean(r);
  for (const Scan& scan : scans) {
    SCOPED_TRACE(scan.file);
    const auto pages = texts_by_x(read_file(folder_ / (std::string(scan.file) + ".ps")));
    ASSERT_EQ(pages.size(), 1u) << text_of(r);
    // The numbers of the left y axis are the largest set of texts that
    // share their x (the middle of the page holds an x-axis number, the
    // title and the x-axis label).
    std::vector<std::string> numbers;
    for (const auto& [x, texts] : pages[0])
      if (texts.size() > numbers.size()) numbers = texts;
    for (const auto& [x, texts] : pages[0])
      if (texts.size() == 1 && texts[0].rfind("*10E", 0) == 0) numbers.push_back(texts[0]);
    EXPECT_EQ(numbers, scan.numbers);
  }
}

// Scans of long numbers plotted from the keyboard and printed: everything
// the printed page marks, the numbers and the axis labels beside them,
// lies within the 18 point margins of the sheet.
TEST_F(PlotDataWindow, PrintedNumbersAndLabelsStayWithinTheMargins) {
  struct Scan {
    const char* file;
    double x0, x_step, y0, y_step;
  } scans[] = {
      {"ten_characters.txt", 1.0, 1.0, -0.3249971, 0.00000045},
      {"seven_digits.txt", 1.234561, 0.000001, 1.0, 1.0},
      {"factors.txt", 2.0e-6, 0.1e-6, -9999.9, 0.1},
  };
  std::string commands;
  for (const Scan& scan : scans) {
    std::ofstream out(folder_ / scan.file);
    out.precision(9);
    for (int i = 0; i < 9; ++i) out << scan.x0 + i * scan.x_step << " " << scan.y0 + i * scan.y_step << "\n";
    commands += plot_and_print(scan.file);
  }
  const Outcome r = run("-key -dim64x64 -com", commands + "EXIT\nyes\n", true, kEnvironment);
  expect_clean(r);
  for (const Scan& scan : scans) {
    SCOPED_TRACE(scan.file);
    std::vector<std::array<double, 4>> boxes;
    std::string errors;
    ASSERT_TRUE(ghostscript_marked_boxes((folder_ / (std::string(scan.file) + ".ps")).string(), boxes, errors))
        << errors << text_of(r);
    ASSERT_EQ(boxes.size(), 1u) << errors;
    // An A4 sheet is 595 by 842 points.
    EXPECT_GE(boxes[0][0], 18.0);
    EXPECT_GE(boxes[0][1], 18.0);
    EXPECT_LE(boxes[0][2], 595.0 - 18.0);
    EXPECT_LE(boxes[0][3], 842.0 - 18.0);
  }
}

// While a printed file is open between pages, text files are read and
// written as at any other time, and the next page goes into the same file.
TEST_F(PlotDataWindow, TextFilesAreReadAndWrittenWhileAPrintedFileIsOpen) {
  make_scan();
  const std::string input = "INPUT DATA\n1-D ASCII FREE FORMAT\nscan.txt\n\n0\n0\n0\n1\n2\n";
  const Outcome r = run("-key -dim64x64 -com",
                        input + "PLOT DATA\nPRINT GRAPHICS\nplot.ps\n" + input +
                            "OUTPUT DATA\nMCA FORMAT\nscan.mca\n1\nYES\nPLOT DATA\nPRINT GRAPHICS\n"
                            "END GRAPHICS FILE\nEXIT\nyes\n",
                        true, kEnvironment);
  expect_clean(r);
  EXPECT_EQ(text_of(r).find("Error in opening file"), std::string::npos) << text_of(r);
  EXPECT_TRUE(fs::exists(folder_ / "scan.mca"));
  const std::vector<std::string> lines = split_lines(read_file(folder_ / "plot.ps"));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "showpage"), 2);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "% End of PostScript file");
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
