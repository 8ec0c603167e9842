// A run for the tests of the one-dimensional scan files: the file fixture
// and a small scan record whose values the tests choose.
#pragma once

#include <string>
#include <vector>

#include "fileio/text/scan_selection.h"
#include "fileio_fixture.h"

namespace talvo::test {

class ScanRun : public FileioRun {
 protected:

  // A record of one row per element of rows; X axis first + i * step,
  // Y axis at pixel centres.
  static IMAGE_RECORD scan_record(const std::vector<std::vector<float>>& rows, float first, float step,
                                  bool variances = false) {
    const int32_t nx = static_cast<int32_t>(rows.front().size());
    const int32_t ny = static_cast<int32_t>(rows.size());
    IMAGE_RECORD r = make_record(nx, ny, variances);
    for (int32_t y = 1; y <= ny; ++y)
      for (int32_t x = 1; x <= nx; ++x) {
        r.data[r.index(x, y)] = rows[static_cast<std::size_t>(y - 1)][static_cast<std::size_t>(x - 1)];
        if (variances) r.variances[r.index(x, y)] = 4.0f * static_cast<float>(x);
      }
    for (int32_t x = 0; x < nx; ++x) r.XAXIS[static_cast<std::size_t>(x)] = first + step * static_cast<float>(x);
    r.title = "Scan A";
    r.x_axis_label = "2-theta";
    r.z_axis_label = "Counts";
    return r;
  }

  // The text of a file in this test's folder.
  std::string text_of(const std::string& name) const { return FileioRun::text_of(path(name)); }
};

}  // namespace talvo::test
