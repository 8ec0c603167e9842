// Ghostscript as the outside check of every PostScript file a test writes:
// a run without rendering, and pages rendered and read back; and the lines
// of a file that would mark off the sheet.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace talvo::test {

// A page rendered by Ghostscript at 72 dots per inch.
struct Raster {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // rows from the top of the page
  // Colour of the pixel at the given point (PostScript points from the lower
  // left corner of the sheet).
  void at_point(double x, double y, int& r, int& g, int& b) const;
};

// A page rendered by Ghostscript in grey levels at a resolution of a test's
// choice.
struct GreyPage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> grey;  // rows from the top of the page
  // Whether the dot in column x of row y (from the top) is darker than mid
  // grey; dots outside the page are not.
  bool dark(int x, int y) const;
};

// Runs Ghostscript over a file of one page and reads the page back in grey
// levels at `dpi` dots per inch; false (with its messages in errors) when
// it reports an error or writes no page.
bool ghostscript_grey_page(const std::string& ps_file, int dpi, GreyPage& page, std::string& errors);

// The dark dots of page a with no dark dot of page b in the same place or
// next to it (across a side or a corner).
std::size_t dark_dots_apart(const GreyPage& a, const GreyPage& b);

// Runs Ghostscript over the file without rendering; false (with its
// messages in errors) when it reports an error.
bool ghostscript_runs(const std::string& ps_file, std::string& errors);

// Runs Ghostscript over the file; false (with its messages in errors) when it
// reports an error. Every page is read back.
bool ghostscript_pages(const std::string& ps_file, std::vector<Raster>& pages, std::string& errors);

// Runs Ghostscript's bounding-box device over the file: for every page, the
// box (x_min, y_min, x_max, y_max in PostScript points from the lower left
// corner of the sheet) of everything it marks. False (with its messages in
// errors) when it reports an error.
bool ghostscript_marked_boxes(const std::string& ps_file, std::vector<std::array<double, 4>>& boxes,
                              std::string& errors);

// The words of a line of a printed file that would mark off the sheet: on
// a drawing line, integers outside -200..9000 device units (the sheet is
// some 6000 by 8400) and numbers written as asterisks. Texts, the
// hexadecimal lines of images, comments and definitions are not drawing
// lines.
std::vector<std::string> words_off_the_sheet(const std::string& line);

// The same for the lines of a file read one after the other, where a run
// of line pieces (lp) lists steps, each from the end of the one before,
// then its start point: the run's points are placed before they are
// judged. The numbers of a point list's lines are judged with its last
// line, the one that ends in the operator.
class SheetCheck {
 public:
  std::vector<std::string> words_off(const std::string& line);

 private:
  std::vector<std::string> held_;  // the point list's lines before its last
};

}  // namespace talvo::test
