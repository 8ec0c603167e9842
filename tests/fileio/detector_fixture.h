// Detector files for the reader tests, written by the committed script
// data/make_detector_files.py in the published byte layouts, and the image
// pattern the script writes into them.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fileio_fixture.h"
#include "script_files.h"

namespace talvo::test {

class DetectorFiles : public FileioRun {
 protected:
  // Writes the files into this test's folder; false when python3 is absent.
  bool make_files() { return copy_script_files("make_detector_files.py", dir_); }

  // Pixel values of an x by y image in row order, row 0 first.
  static std::vector<float> pattern(int32_t x, int32_t y) {
    std::vector<float> v;
    for (int32_t r = 0; r < y; ++r)
      for (int32_t c = 0; c < x; ++c)
        v.push_back(r < 3   ? static_cast<float>((c * 97 + r * 1031 + ((c * r) % 7) * 9000) % 65536)
                    : r < 6 ? 0.0f
                            : static_cast<float>(100 + 3 * c + r + (c * r) % 5));
    v[0] = 40000.0f;
    return v;
  }

  // Element (x, y) of a record, both from 1.
  static float at(const IMAGE_RECORD& r, int32_t x, int32_t y) { return r.data[r.index(x, y)]; }

  static bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
};

}  // namespace talvo::test

#define NEED_DETECTOR_FILES() \
  if (!make_files()) GTEST_SKIP() << "python3 is not available"
