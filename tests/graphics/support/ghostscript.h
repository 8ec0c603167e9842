// Ghostscript as the outside check of every PostScript file a test writes:
// a run without rendering, and pages rendered and read back.
#pragma once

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

// Runs Ghostscript over the file without rendering; false (with its
// messages in errors) when it reports an error.
bool ghostscript_runs(const std::string& ps_file, std::string& errors);

// Runs Ghostscript over the file; false (with its messages in errors) when it
// reports an error. Every page is read back.
bool ghostscript_pages(const std::string& ps_file, std::vector<Raster>& pages, std::string& errors);

}  // namespace talvo::test
