// End-to-end runs that print images of a narrow and of a zero intensity
// range (1000 +- 1E-4, all 1000) from the keyboard and from the image
// processing interface, in every display kind, linear and logarithmic:
// every file keeps its marks on the sheet, writes no number as asterisks
// and renders in Ghostscript, and the console reports no error.
#include <string>
#include <utility>
#include <vector>

#include "graphics/support/ghostscript.h"
#include "program_run.h"

namespace talvo::test::narrow_range_print_window_test {
namespace {

const std::string kEnvironment = "LSAN_OPTIONS=print_suppressions=0:suppressions=" TALVO_X11_LEAKS;

// A 64 x 48 image: a peak of 2E-4 on 999.9999, or 1000 everywhere.
std::string make_image(const std::string& file, bool narrow) {
  const std::string values = narrow ? "GAUSSIAN\n32\n24\n2E-4\n0\n10\n10\nCADD\n999.9999\n" : "CADD\n1000\n";
  return "CREATE DATA\n64\n48\n" + values + "OUTPUT DATA\nTALVO STANDARD FORMAT\n" + file + "\nEXIT\nyes\n";
}

// The keyboard's displays of the image printed, linear then logarithmic.
std::string keyboard_prints(const std::string& file, const std::string& stem) {
  std::string s = "INPUT DATA\nTALVO STANDARD FORMAT\n" + file + "\n";
  for (const char* scale : {"NO", "YES"}) {
    const std::string tag = stem + (std::string(scale) == "YES" ? "_log" : "_linear");
    s += std::string("Z-SCALE\n0\n") + scale + "\n";
    s += "PLOT DATA\nPRINT GRAPHICS\n" + tag + "_image.ps\nEND GRAPHICS FILE\n";
    s += "CONTOUR PLOT\nPRINT GRAPHICS\n" + tag + "_contour.ps\nEND GRAPHICS FILE\n";
    s += "3-D SURFACE PLOT\nEXIT\nPRINT GRAPHICS\n" + tag + "_surface.ps\nEND GRAPHICS FILE\n";
  }
  return s + "EXIT\nyes\n";
}

// The image processing interface's image and 3-D lines printed.
std::string interface_prints(const std::string& file, const std::string& stem) {
  return "IMAGE PROCESSING (GENERAL)\nINPUT\n" + file + "\nDISPLAY\nPRINT\n" + stem + "_gui_image.ps\n" +
         "3-D LINES\nPRINT\n" + stem + "_gui_lines.ps\nEXIT\nEXIT\nEXIT TALVO\nYES\n";
}

TEST_F(ProgramRun, NarrowAndFlatImagesArePrintedOnTheSheetInEveryDisplay) {
  struct Case {
    const char* stem;
    bool narrow;
  } cases[] = {{"narrow", true}, {"flat", false}};
  std::vector<std::string> files;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stem);
    const std::string image = std::string(c.stem) + ".tvo";
    ASSERT_EQ(run("-nogr -dim64x48", make_image(image, c.narrow)).exit_code, 0);
    const std::pair<std::string, std::string> runs[] = {{"-key -dim64x48 -com", keyboard_prints(image, c.stem)},
                                                         {"-com -dim64x48", interface_prints(image, c.stem)}};
    for (const auto& [arguments, input] : runs) {
      const Outcome r = run(arguments, input, true, kEnvironment);
      EXPECT_EQ(r.exit_code, 0) << text_of(r);
      EXPECT_EQ(text_of(r).find("ERROR"), std::string::npos) << text_of(r);
    }
    for (const char* scale : {"_linear", "_log"})
      for (const char* kind : {"_image", "_contour", "_surface"}) files.push_back(c.stem + std::string(scale) + kind);
    files.push_back(c.stem + std::string("_gui_image"));
    files.push_back(c.stem + std::string("_gui_lines"));
  }
  for (const std::string& name : files) {
    SCOPED_TRACE(name);
    const std::string path = (folder_ / (name + ".ps")).string();
    const std::string text = read_file(path);
    ASSERT_FALSE(text.empty()) << "not printed";
    int off = 0;
    SheetCheck sheet;
    for (const std::string& line : split_lines(text))
      if (!sheet.words_off(line).empty() && ++off <= 3) ADD_FAILURE() << "off the sheet: " << line;
    EXPECT_EQ(off, 0);
    std::string errors;
    EXPECT_TRUE(ghostscript_runs(path, errors)) << errors;
  }
}

}  // namespace
}  // namespace talvo::test::narrow_range_print_window_test
