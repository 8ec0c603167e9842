// The script of the end-to-end runs of the file series integration and
// statistics and of the reciprocal-space mapping of a series with menus
// typed ("-gmm -com"), and the reading of the scan and vectors files they
// write.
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

// In the file series menu: the statistics of the series from first to
// last, the masking menu left at once, written from the results vectors
// menu to the vectors file named.
inline std::string series_statistics(const std::string& first, const std::string& last,
                                     const std::string& vectors_file) {
  return "STATISTICS\n" + first + "\nYES\nEXIT\n" + last + "\n1\nRESULTS\n1\nTEXT OUTPUT\nNO\n" + vectors_file +
         "\nEXIT\n";
}

// The rows of a vectors file after its four heading lines: the sample
// number and the value of each vector (of STATISTICS: the maximum, minimum,
// mean, total, root mean square, standard deviation and skewness of each
// file of the series).
inline std::vector<std::vector<double>> vector_rows(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  for (int k = 0; k < 4; ++k) std::getline(in, line);
  std::vector<std::vector<double>> rows;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::vector<double> row;
    double v = 0.0;
    while (fields >> v) row.push_back(v);
    if (!row.empty()) rows.push_back(row);
  }
  return rows;
}

// The reciprocal-space mapping entered and set up: a map of 16 x 16 x 3
// voxels, a detector of 1 mm pixels at 50 mm with the beam at (100, 90), a
// cubic crystal of 5 Angstroms along the axes and the volume h and k from
// -4 to 4, l from -1 to 1.
inline std::string reciprocal_map_set_up() {
  return "RECIPROCAL SPACE MAPPING\nNUMBER PIXELS X\n16\nNUMBER PIXELS Y\n16\nNUMBER PIXELS Z\n3\nO.K.\nNO\n"
         "X-PIXEL SIZE\n1000\nY-PIXEL SIZE\n1000\nDISTANCE\n50\nWAVELENGTH\n1\nX-BEAM CENTRE\n100\n"
         "Y-BEAM CENTRE\n90\nO.K.\nENTER UB MATRIX ELEMENT VALUES\nUB(1, 1)\n0.2\nUB(2, 2)\n0.2\nUB(3, 3)\n0.2\n"
         "O.K.\nYES\nLOWER H\n-4\nLOWER K\n-4\nLOWER L\n-1\nUPPER H\n4\nUPPER K\n4\nUPPER L\n1\nNUMBER PLANES\n3\n"
         "O.K.\n\n";
}

// The series from first to last mapped, the masking menu left at once, no
// dark current, the angles from the form as it stands.
inline std::string map_series(const std::string& first, const std::string& last) {
  return "MAP IMAGE SERIES\n" + first + "\nYES\nEXIT\n" + last + "\n1\nNO\nNO\nO.K.\n";
}

// The reciprocal-space mapping left, its arrays released.
inline const std::string kLeaveReciprocalMap = "EXIT\nYES\n";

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
