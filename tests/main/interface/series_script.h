// The script of the end-to-end runs of the file series integration with
// menus typed ("-gmm -com"), and the reading of the scan files it writes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace talvo::test {

inline constexpr int kSeriesBins = 50;

// A road of the integration: through the look-up table or not, over the
// first so many frames (a table road of more than two frames runs on
// several threads on a machine with more than one processor).
struct SeriesRoad {
  const char* path;
  bool table;
  int frames;
};

// The series from first to last defined with the masking given (commands of
// the masking menu, empty for none), the geometry and the integration form
// (geometrical and polarisation corrections and intensity conservation off,
// through the look-up table or not), and the scans saved as spread-sheet
// text with the extension given.
inline std::string integrate_series(const std::string& first, const std::string& last, const std::string& masking,
                                    bool table, const std::string& scans) {
  return "FILE SERIES\nINTEGRATE\n" + first + "\nYES\n" + masking + "EXIT\n" + last +
         "\n1\nO.K.\nX-PIXEL SIZE\n100\nY-PIXEL SIZE\n100\nDISTANCE\n50\nWAVELENGTH\n1\nX-BEAM CENTRE\n90.5\n"
         "Y-BEAM CENTRE\n110.5\nO.K.\nGEOMETRY COR.\nNO\nPOLARISATION\nNO\nCONSERVE INT.\nNO\nUSE LOOK-UP TABLE\n" +
         (table ? "YES" : "NO") + "\nSCAN BINS\n" + std::to_string(kSeriesBins) + "\nO.K.\nYES\nSPREAD SHEET\n" +
         scans + "\nEXIT\n";
}

// The values of a spread-sheet file after its heading line.
inline std::vector<double> spread_sheet_values(const std::string& text) {
  std::istringstream in(text);
  std::string heading;
  std::getline(in, heading);
  std::vector<double> values;
  double v = 0.0;
  while (in >> v) values.push_back(v);
  return values;
}

// The bins of a scan that are not 100.
inline int bins_off_100(const std::vector<double>& scan) {
  return static_cast<int>(
      std::count_if(scan.begin(), scan.end(), [](double v) { return std::abs(v - 100.0) > 1.0e-3; }));
}

// How often the lines follow one another in the console.
inline std::size_t occurrences(const std::vector<std::string>& lines, const std::vector<std::string>& sequence) {
  std::size_t found = 0;
  for (auto at = lines.begin(); (at = std::search(at, lines.end(), sequence.begin(), sequence.end())) != lines.end();
       ++at)
    ++found;
  return found;
}

}  // namespace talvo::test
