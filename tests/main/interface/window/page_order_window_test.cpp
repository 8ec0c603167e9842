// End-to-end runs that print the 3-D line plot of a small ramp on a
// logarithmic scale with its title, first alone, then after the image was
// printed to a file of its own from the image processing interface, and
// then as the second page of the keyboard's file after the image: in
// windows of every format and of shapes whose pages the printer scales to
// the sheet, each later page is drawn exactly as the page alone, every
// mark on the sheet.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/support/ghostscript.h"
#include "program_run.h"

namespace talvo::test::page_order_window_test {
namespace {

const std::string kEnvironment = "LSAN_OPTIONS=print_suppressions=0:suppressions=" TALVO_X11_LEAKS;

// A ramp of 9 x 7 values from -491.8687 to -491.8686, as text.
void write_ramp(const fs::path& file) {
  std::ofstream out(file);
  char value[32];
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 9; ++x) {
      std::snprintf(value, sizeof value, " %.7f", -491.8687 + 1.0e-4 * (9 * y + x) / 62.0);
      out << value;
    }
    out << "\n";
  }
}

// The window's place and size as the last run left them.
void keep_window_size(const fs::path& defaults, int width, int height) {
  std::ofstream(defaults, std::ios::binary) << "DATABASE DEFAULT VALUES FILE\n!!! DO NOT ALTER YOURSELF !!!\n"
                                               "X_START_WINDOW\n0\nY_START_WINDOW\n0\nX_END_WINDOW\n"
                                            << width - 1 << "\nY_END_WINDOW\n" << height - 1 << "\n";
}

// The interface's 3-D lines printed to a file of its own, from the
// keyboard's current data.
std::string interface_lines(const std::string& file) {
  return "GUI\nIMAGE PROCESSING (GENERAL)\nDISPLAY\n3-D LINES\nPRINT\n" + file + "\nEXIT\nEXIT\nEXIT\n";
}

// The ramp read and titled, on a logarithmic scale of the full range; its
// 3-D lines printed alone; the interface's image printed, then its 3-D
// lines; the keyboard's image printed and the interface's 3-D lines added
// to that file as its second page.
std::string prints() {
  return "INPUT DATA\n2-D ASCII FREE FORMAT\nramp.txt\n9\n7\n0\nTITLE\nA ramp of nine by seven\nZ-SCALE\n0\nYES\n" +
         interface_lines("alone.ps") + "GUI\nIMAGE PROCESSING (GENERAL)\nPRINT\ninterface_image.ps\nEXIT\nEXIT\n" +
         interface_lines("after_image.ps") + "PLOT DATA\nPRINT GRAPHICS\npages.ps\n" +
         "GUI\nIMAGE PROCESSING (GENERAL)\nDISPLAY\n3-D LINES\nPRINT\nEXIT\nEXIT\nEXIT\nEXIT\nyes\n";
}

TEST_F(ProgramRun, APagePrintedAfterOthersIsDrawnAsItIsAlone) {
  struct Window {
    const char* what;
    const char* arguments;
    int width, height;  // 0: the first run's window of 500 x 707
  } windows[] = {
      {"portrait 500 x 707", "", 0, 0},        {"landscape 200 x 141", "-land", 200, 141},
      {"free 1900 x 1000", "", 1900, 1000},    {"free 541 x 700", "", 541, 700},
      {"free 700 x 541", "", 700, 541},
  };
  write_ramp(folder_ / "ramp.txt");
  for (const Window& w : windows) {
    SCOPED_TRACE(w.what);
    fs::remove(defaults_file());
    if (w.width > 0) keep_window_size(defaults_file(), w.width, w.height);
    for (const char* name : {"alone.ps", "interface_image.ps", "after_image.ps", "pages.ps"})
      fs::remove(folder_ / name);
    const Outcome r = run("-key -com " + std::string(w.arguments), prints(), true, kEnvironment);
    ASSERT_EQ(r.exit_code, 0) << text_of(r);
    EXPECT_EQ(text_of(r).find("ERROR"), std::string::npos) << text_of(r);

    std::vector<Raster> alone, after_image, pages;
    std::string errors;
    ASSERT_TRUE(ghostscript_pages((folder_ / "alone.ps").string(), alone, errors)) << errors;
    ASSERT_TRUE(ghostscript_pages((folder_ / "after_image.ps").string(), after_image, errors)) << errors;
    ASSERT_TRUE(ghostscript_pages((folder_ / "pages.ps").string(), pages, errors)) << errors;
    ASSERT_EQ(alone.size(), 1u);
    ASSERT_EQ(after_image.size(), 1u);
    ASSERT_EQ(pages.size(), 2u);
    for (const auto& [what, page] : {std::pair{"after the interface's image", &after_image[0]},
                                     std::pair{"as the keyboard file's second page", &pages[1]}}) {
      SCOPED_TRACE(what);
      ASSERT_EQ(page->width, alone[0].width);
      ASSERT_EQ(page->height, alone[0].height);
      std::size_t differ = 0;
      for (std::size_t i = 0; i < page->rgb.size(); ++i) differ += page->rgb[i] != alone[0].rgb[i];
      EXPECT_EQ(differ, 0u) << "samples unlike the page printed alone";
    }
    // Every page's marks, the title's included, within the sheet's page
    // area of 18 to 569 points across and 23 to 810 up.
    for (const char* name : {"alone.ps", "interface_image.ps", "after_image.ps", "pages.ps"}) {
      std::vector<std::array<double, 4>> boxes;
      ASSERT_TRUE(ghostscript_marked_boxes((folder_ / name).string(), boxes, errors)) << errors;
      for (const std::array<double, 4>& b : boxes) {
        EXPECT_GE(b[0], 17.0) << name;
        EXPECT_GE(b[1], 22.0) << name;
        EXPECT_LE(b[2], 570.0) << name;
        EXPECT_LE(b[3], 811.0) << name;
      }
    }
  }
}

}  // namespace
}  // namespace talvo::test::page_order_window_test
