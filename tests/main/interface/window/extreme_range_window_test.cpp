// End-to-end runs that show data at the extremes of single precision in the
// program's window and print them: logarithmic ranges whose limits have
// equal logarithms near the largest value, a flat image and a user range at
// the smallest denormals, a ramp from 1E-35 to 2E-35, as images with their
// colour bars, as a graph of one row, as contours and as 3-D lines; a flat
// image near the largest value and one spanning from -3E38 to 3E38 as
// images, contours and surfaces. Every run ends normally within its time
// and memory, reports no error, and every page renders in Ghostscript with
// its marks on the sheet; the ramp is shown with its contrast.
#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/support/ghostscript.h"
#include "graphics/support/axis_over_data.h"
#include "program_run.h"

namespace talvo::test::extreme_range_window_test {
namespace {

// A run that loses its numbering fills memory: it is stopped at 2 GB.
const std::string kEnvironment =
    "ASAN_OPTIONS=hard_rss_limit_mb=2000 LSAN_OPTIONS=print_suppressions=0:suppressions=" TALVO_X11_LEAKS;

// An image of 64 by 48 made by the commands, written as a native file.
std::string make_image(const std::string& values, const std::string& file) {
  return "CREATE DATA\n64\n48\n" + values + "OUTPUT DATA\nTALVO STANDARD FORMAT\n" + file + "\nEXIT\nyes\n";
}

// The texts a printed page writes, in the order written.
std::vector<std::string> page_texts(const std::string& page) {
  std::vector<std::string> texts;
  for (std::size_t open = page.find('('); open != std::string::npos; open = page.find('(', open + 1)) {
    const std::size_t close = page.find(')', open);
    if (close == std::string::npos) break;
    texts.push_back(page.substr(open + 1, close - open - 1));
  }
  return texts;
}

bool has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Whether the numbers of a page written with "*10E38" reach to within a
// unit of -3 and of 3 (x 1E38): a bar of -3E38 to 3E38 numbered over its
// whole range, where one held to +-1.7E38 reads -1.5 to 1.5.
bool numbered_across_plus_minus_3e38(const std::vector<std::string>& texts) {
  bool low = false;
  bool high = false;
  for (const std::string& t : texts) {
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (t.empty() || *end != '\0') continue;
    low = low || (v <= -2.0 && v >= -3.4);
    high = high || (v >= 2.0 && v <= 3.4);
  }
  return has(texts, "*10E38") && low && high;
}

// A page printed from the keyboard (STEM_keyboard.ps) and from the image
// processing interface (STEM_interface.ps): its data run from lowest to
// highest, and its line of data (a 3-D line plot's front row, a graph's
// curve) holds 64 values, all `lowest` but the 32nd (`peak`).
struct AxisPage {
  const char* stem;
  double lowest, highest, peak;
};

class ExtremeRanges : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    time_limit_seconds_ = 120;
  }

  // Runs the typed commands in the window, then checks that the run ended
  // normally without an error and that each named page renders.
  void run_and_print(const std::string& arguments, const std::string& input, const std::vector<std::string>& pages) {
    const Outcome r = run(arguments, input, true, kEnvironment);
    EXPECT_EQ(r.exit_code, 0) << text_of(r);
    const std::string console = text_of(r);
    EXPECT_EQ(console.find("ERROR"), std::string::npos) << console;
    EXPECT_EQ(console.find("bad_alloc"), std::string::npos) << console;
    for (const std::string& name : pages) {
      SCOPED_TRACE(name);
      const std::string path = (folder_ / name).string();
      ASSERT_FALSE(read_file(path).empty()) << "not printed";
      std::string errors;
      EXPECT_TRUE(ghostscript_runs(path, errors)) << errors;
      std::istringstream file(read_file(path));
      SheetCheck sheet;
      for (std::string line; std::getline(file, line);) EXPECT_TRUE(sheet.words_off(line).empty()) << line;
    }
  }

  // The two runs, then on each page the intensity axis spans the data and
  // the line stands at its values as the axis numbers them.
  void expect_axes_over_data(const std::string& keyboard, const std::string& interface,
                             const std::vector<AxisPage>& pages) {
    std::vector<std::string> typed, interfaced;
    for (const AxisPage& page : pages) {
      typed.push_back(std::string(page.stem) + "_keyboard.ps");
      interfaced.push_back(std::string(page.stem) + "_interface.ps");
    }
    run_and_print("-key -dim64x48 -com", keyboard + "EXIT\nyes\n", typed);
    run_and_print("-com -dim64x48", "IMAGE PROCESSING (GENERAL)\n" + interface + "EXIT\nEXIT TALVO\nYES\n",
                  interfaced);
    for (std::size_t i = 0; i < pages.size(); ++i)
      for (const std::string& name : {typed[i], interfaced[i]}) {
        SCOPED_TRACE(name);
        std::vector<double> line(64, pages[i].lowest);
        line[31] = pages[i].peak;
        const std::vector<std::string> problems = axis_over_data_problems(
            read_printed_axis_and_line(read_file(folder_ / name), 63), pages[i].lowest, pages[i].highest, line, 1.0);
        std::string listed;
        for (const std::string& p : problems) listed += "\n  " + p;
        EXPECT_TRUE(problems.empty()) << listed;
      }
  }
};

// Each scaling typed, then the image drawn in the window and printed, and
// its contours and surface printed.
std::string keyboard_prints(const std::string& scaling, const std::string& stem) {
  return "Z-SCALE\n" + scaling + "PLOT DATA\nPRINT GRAPHICS\n" + stem + "_image.ps\nEND GRAPHICS FILE\n" +
         "CONTOUR PLOT\nPRINT GRAPHICS\n" + stem + "_contour.ps\nEND GRAPHICS FILE\n" +
         "3-D SURFACE PLOT\nEXIT\nPRINT GRAPHICS\n" + stem + "_surface.ps\nEND GRAPHICS FILE\n";
}

struct Scaling {
  const char* stem;
  const char* values;   // commands that set the image's values
  const char* scaling;  // the answers to Z-SCALE
};

const Scaling kScalings[] = {
    // Equal logarithms near the largest value, as a user range and from
    // the data.
    {"user_high", "CADD\n1\n", "1\n2E38\n2.0000002E38\nYES\n"},
    {"data_high", "CADD\n2E38\n", "0\nYES\n"},
    {"user_largest", "CADD\n1\n", "1\n3.4E38\n3.4028235E38\nYES\n"},
    // A flat image of 1E-44 and a user range up to the smallest denormal,
    // logarithmic.
    {"flat_tiny", "CADD\n1E-44\n", "0\nYES\n"},
    {"user_tiny", "CADD\n1\n", "1\n0\n1.4E-45\nYES\n"},
    // The ramp, linear and logarithmic.
    {"ramp_linear", "GAUSSIAN\n32\n24\n1E-35\n0\n10\n10\nCADD\n1E-35\n", "0\nNO\n"},
    {"ramp_log", "GAUSSIAN\n32\n24\n1E-35\n0\n10\n10\nCADD\n1E-35\n", "0\nYES\n"},
    // A flat image near the largest value, and a peak from -3E38 to 3E38.
    {"flat_largest", "CADD\n3E38\n", "0\nNO\n"},
    {"span_largest", "CADD\n-3E38\nGAUSSIAN\n32\n24\n3E38\n0\n10\n10\nGAUSSIAN\n32\n24\n3E38\n0\n10\n10\n",
     "0\nNO\n"},
};

// Each scaling in a run of its own.
class EveryScaling : public ExtremeRanges, public ::testing::WithParamInterface<Scaling> {};

TEST_P(EveryScaling, RangesAtTheEndsOfSinglePrecisionEndNormallyInEveryDisplay) {
  const Scaling& c = GetParam();
  const std::string stem = c.stem;
  const std::string image = stem + ".tvo";
  ASSERT_EQ(run("-nogr -dim64x48", make_image(c.values, image)).exit_code, 0);
  run_and_print("-key -dim64x48 -com",
                "INPUT DATA\nTALVO STANDARD FORMAT\n" + image + "\n" + keyboard_prints(c.scaling, stem) + "EXIT\nyes\n",
                {stem + "_image.ps", stem + "_contour.ps", stem + "_surface.ps"});
  if (stem == "ramp_linear") {
    // The ramp's bar reads its values, 1.1 to 1.9 times 1E-35, where a flat
    // range would read -0.10 to 0.10.
    const std::vector<std::string> bar = page_texts(read_file(folder_ / "ramp_linear_image.ps"));
    EXPECT_TRUE(has(bar, "*10E-35"));
    for (const char* number : {"1.2", "1.5", "1.8"}) EXPECT_TRUE(has(bar, number)) << number;
    EXPECT_FALSE(has(bar, "0.10"));
  }
  if (stem == "span_largest") {
    // The image of -3E38 to 3E38: its bar reads the whole range.
    EXPECT_TRUE(numbered_across_plus_minus_3e38(page_texts(read_file(folder_ / "span_largest_image.ps"))));
  }
  if (stem == "flat_largest") {
    // The flat image of 3E38 is shown about its value: its bar does not
    // start at 1.7E38, where a search for the extremes from 1.7E38 left it.
    const std::vector<std::string> flat = page_texts(read_file(folder_ / "flat_largest_image.ps"));
    EXPECT_TRUE(has(flat, "*10E38"));
    EXPECT_TRUE(has(flat, "3.0"));
    for (const char* number : {"1.8", "2.0", "2.2"}) EXPECT_FALSE(has(flat, number)) << number;
  }
}

INSTANTIATE_TEST_SUITE_P(ExtremeRanges, EveryScaling, ::testing::ValuesIn(kScalings),
                         [](const ::testing::TestParamInfo<Scaling>& info) { return std::string(info.param.stem); });

// A row of equal logarithms near the largest value, drawn as PLOT DATA
// draws one row: a graph with a logarithmic intensity axis, in the window
// and printed.
TEST_F(ExtremeRanges, AGraphOfEqualLogarithmsNearTheLargestValueEndsNormally) {
  ASSERT_EQ(run("-nogr -dim64x48", "CREATE DATA\n64\n1\nCADD\n2E38\nOUTPUT DATA\nTALVO STANDARD FORMAT\nrow.tvo\n"
                                    "EXIT\nyes\n")
                .exit_code,
            0);
  for (const char* scaling : {"1\n2E38\n2.0000002E38\nYES\n", "0\nYES\n"})
    run_and_print("-key -dim64x48 -com",
                  "INPUT DATA\nTALVO STANDARD FORMAT\nrow.tvo\nZ-SCALE\n" + std::string(scaling) +
                      "PLOT DATA\nPRINT GRAPHICS\nrow.ps\nEND GRAPHICS FILE\nEXIT\nyes\n",
                  {"row.ps"});
}

// The ramp from the image processing interface: its image and its 3-D
// lines, in the window and printed, show the ramp's values on their
// intensity axes.
TEST_F(ExtremeRanges, TheRampIsShownWithItsContrastAsAnImageAndAs3DLines) {
  ASSERT_EQ(run("-nogr -dim64x48", make_image("GAUSSIAN\n32\n24\n1E-35\n0\n10\n10\nCADD\n1E-35\n", "ramp.tvo"))
                .exit_code,
            0);
  run_and_print("-com -dim64x48",
                "IMAGE PROCESSING (GENERAL)\nINPUT\nramp.tvo\nDISPLAY\nPRINT\ngui_image.ps\n3-D LINES\nPRINT\n"
                "gui_lines.ps\nEXIT\nEXIT\nEXIT TALVO\nYES\n",
                {"gui_image.ps", "gui_lines.ps"});
  for (const char* name : {"gui_image.ps", "gui_lines.ps"}) {
    SCOPED_TRACE(name);
    const std::vector<std::string> texts = page_texts(read_file(folder_ / name));
    EXPECT_TRUE(has(texts, "*10E-35"));
    for (const char* number : {"1.2", "1.5", "1.8"}) EXPECT_TRUE(has(texts, number)) << number;
    EXPECT_FALSE(has(texts, "0.10"));
  }
}

// The exponents of the texts written with a power of ten ("1.E12"), in
// the order written.
std::vector<int> powers_written(const std::vector<std::string>& texts) {
  std::vector<int> out;
  for (const std::string& t : texts) {
    const std::size_t e = t.find(".E");
    if (e == 1 && t[0] == '1') out.push_back(std::stoi(t.substr(e + 2)));
  }
  return out;
}

// The image processing interface's printed pages of images at the largest
// values: a flat image of 3E38, one of 3E38 +- 1E32 and one of -3E38 to
// 3E38 with their colour bars, the second's 3-D lines, and on a logarithmic
// scale an image of 1 to 3E38. Each bar reads about its data (the flat one
// 3E38, not 1.7E38 up; the third -3 to 3 x 1E38, not +-1.5), the 3-D lines'
// intensity axis spans 3E38 +- 1E32, and the logarithmic bar numbers its
// decades at an even step.
TEST_F(ExtremeRanges, TheInterfacePrintsImagesAtTheLargestValuesWithTheirRanges) {
  for (const auto& [values, file] :
       {std::pair{"CADD\n3E38\n", "flat.tvo"},
        std::pair{"CADD\n2.999999E38\nGAUSSIAN\n32\n24\n2E32\n0\n10\n10\n", "peak.tvo"},
        std::pair{"CADD\n1\nGAUSSIAN\n32\n24\n3E38\n0\n1\n1\n", "whole.tvo"},
        std::pair{"CADD\n-3E38\nGAUSSIAN\n32\n24\n3E38\n0\n10\n10\nGAUSSIAN\n32\n24\n3E38\n0\n10\n10\n",
                  "span.tvo"}})
    ASSERT_EQ(run("-nogr -dim64x48", make_image(values, file)).exit_code, 0) << file;
  run_and_print("-com -dim64x48",
                "IMAGE PROCESSING (GENERAL)\nINPUT\nflat.tvo\nPRINT\nflat_image.ps\nINPUT\npeak.tvo\nPRINT\n"
                "peak_image.ps\nDISPLAY\n3-D LINES\nPRINT\npeak_lines.ps\nEXIT\nINPUT\nspan.tvo\nPRINT\nspan_image.ps\n"
                "Z-SCALING\nLOG SCALE\n"
                "FULLY AUTOMATIC\nEXIT\nINPUT\nwhole.tvo\nPRINT\nwhole_log_image.ps\nEXIT\nEXIT TALVO\nYES\n",
                {"flat_image.ps", "peak_image.ps", "peak_lines.ps", "span_image.ps", "whole_log_image.ps"});
  EXPECT_TRUE(numbered_across_plus_minus_3e38(page_texts(read_file(folder_ / "span_image.ps"))));
  const std::vector<std::string> flat = page_texts(read_file(folder_ / "flat_image.ps"));
  EXPECT_TRUE(has(flat, "*10E38"));
  EXPECT_TRUE(has(flat, "3.0"));
  for (const char* number : {"1.8", "2.0", "2.2"}) EXPECT_FALSE(has(flat, number)) << number;
  const std::vector<std::string> peak = page_texts(read_file(folder_ / "peak_image.ps"));
  EXPECT_TRUE(has(peak, "*10E38"));
  for (const char* number : {"2.999999", "3.000000", "3.000001"}) EXPECT_TRUE(has(peak, number)) << number;
  const std::vector<std::string> lines = page_texts(read_file(folder_ / "peak_lines.ps"));
  EXPECT_TRUE(has(lines, "*10E38"));
  for (const char* number : {"2.9999990", "3.0000000", "3.0000010"}) EXPECT_TRUE(has(lines, number)) << number;
  const std::vector<int> decades = powers_written(page_texts(read_file(folder_ / "whole_log_image.ps")));
  ASSERT_GE(decades.size(), 3u);
  const int step = decades[1] - decades[0];
  EXPECT_GT(step, 0);
  for (std::size_t i = 1; i < decades.size(); ++i) EXPECT_EQ(decades[i] - decades[i - 1], step) << decades[i];
}

// The 3-D line plots of images at the largest values, printed from the
// keyboard's data and from the image processing interface: a flat image of
// 3E38, one of 1 to 3E38 and one of -3E38 to 3E38 (a peak on a pixel's
// centre), each with a front row of one value. The intensity axis spans
// the data and the front row stands at its value as the axis numbers it.
TEST_F(ExtremeRanges, The3DLinesOfImagesAtTheLargestValuesSpanTheirData) {
  const std::vector<std::pair<AxisPage, const char*>> images = {
      {{"flat", 3.0e38, 3.0e38, 3.0e38}, "CADD\n3E38\n"},
      {{"whole", 1.0, 3.0e38, 1.0}, "CADD\n1\nGAUSSIAN\n32.5\n24.5\n3E38\n0\n1\n1\n"},
      {{"span", -3.0e38, 3.0e38, -3.0e38},
       "CADD\n-3E38\nGAUSSIAN\n32.5\n24.5\n3E38\n0\n1\n1\nGAUSSIAN\n32.5\n24.5\n3E38\n0\n1\n1\n"},
  };
  std::string keyboard;
  std::string interface;
  std::vector<AxisPage> pages;
  for (const auto& [page, values] : images) {
    const std::string file = std::string(page.stem) + ".tvo";
    ASSERT_EQ(run("-nogr -dim64x48", make_image(values, file)).exit_code, 0) << file;
    keyboard += "INPUT DATA\nTALVO STANDARD FORMAT\n" + file +
                "\nGUI\nIMAGE PROCESSING (GENERAL)\nDISPLAY\n3-D LINES\nPRINT\n" + page.stem +
                "_keyboard.ps\nEXIT\nEXIT\nEXIT\n";
    interface += "INPUT\n" + file + "\nDISPLAY\n3-D LINES\nPRINT\n" + page.stem + "_interface.ps\nEXIT\n";
    pages.push_back(page);
  }
  expect_axes_over_data(keyboard, interface, pages);
}

// The graphs of rows at the largest values, printed from the keyboard's
// PLOT DATA and from the image processing interface: a row of 3E38, one of
// 1 with a pixel of 3E38 and one of -3E38 with a pixel of 3E38. The
// intensity axis spans the data and the curve stands at its values as the
// axis numbers them.
TEST_F(ExtremeRanges, TheGraphsOfRowsAtTheLargestValuesSpanTheirData) {
  const std::vector<std::pair<AxisPage, const char*>> rows = {
      {{"flat", 3.0e38, 3.0e38, 3.0e38}, "CADD\n3E38\n"},
      {{"whole", 1.0, 3.0e38, 3.0e38}, "CADD\n1\nSET PIXEL VALUE\n32\n1\n3E38\n"},
      {{"span", -3.0e38, 3.0e38, 3.0e38}, "CADD\n-3E38\nSET PIXEL VALUE\n32\n1\n3E38\n"},
  };
  std::string keyboard;
  std::string interface;
  std::vector<AxisPage> pages;
  for (const auto& [page, values] : rows) {
    const std::string file = std::string(page.stem) + "_row.tvo";
    ASSERT_EQ(run("-nogr -dim64x48",
                  "CREATE DATA\n64\n1\n" + std::string(values) + "OUTPUT DATA\nTALVO STANDARD FORMAT\n" + file +
                      "\nEXIT\nyes\n")
                  .exit_code,
              0)
        << file;
    keyboard += "INPUT DATA\nTALVO STANDARD FORMAT\n" + file + "\nPLOT DATA\nPRINT GRAPHICS\n" + page.stem +
                "_keyboard.ps\nEND GRAPHICS FILE\n";
    interface += "INPUT\n" + file + "\nPRINT\n" + page.stem + "_interface.ps\n";
    pages.push_back(page);
  }
  expect_axes_over_data(keyboard, interface, pages);
}

}  // namespace
}  // namespace talvo::test::extreme_range_window_test
