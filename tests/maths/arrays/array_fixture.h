// Small arrays with known contents for the array-library tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/records.h"
#include "dialogue/status.h"
#include "support/capture.h"

namespace talvo::test {

// An array of nx x ny reals, x fastest, with accessors counted from 1.
struct Image {
  DIM_RECORD dim;
  std::vector<float> v;
  Image(int32_t nx, int32_t ny, float fill = 0.0f) : dim{nx, ny}, v(static_cast<std::size_t>(nx) * ny, fill) {}
  float& at(int32_t x, int32_t y) { return v[static_cast<std::size_t>(y - 1) * dim.x + (x - 1)]; }
  float at(int32_t x, int32_t y) const { return v[static_cast<std::size_t>(y - 1) * dim.x + (x - 1)]; }
  float* data() { return v.data(); }
  const float* data() const { return v.data(); }
  // Fills element (x, y) with 100 * y + x, so every value names its place.
  Image& numbered() {
    for (int32_t y = 1; y <= dim.y; ++y)
      for (int32_t x = 1; x <= dim.x; ++x) at(x, y) = static_cast<float>(100 * y + x);
    return *this;
  }
  double sum() const {
    double s = 0.0;
    for (float f : v) s += f;
    return s;
  }
};

struct Mask {
  DIM_RECORD dim;
  std::vector<uint8_t> v;
  Mask(int32_t nx, int32_t ny, uint8_t fill = 0) : dim{nx, ny}, v(static_cast<std::size_t>(nx) * ny, fill) {}
  uint8_t& at(int32_t x, int32_t y) { return v[static_cast<std::size_t>(y - 1) * dim.x + (x - 1)]; }
  uint8_t* data() { return v.data(); }
  const uint8_t* data() const { return v.data(); }
};

// Fixture: a fresh run, and the recorded error position without its padding.
class ArraysTest : public FreshRun {
 protected:
  static std::string position() {
    std::string p = io_error_position();
    while (!p.empty() && p.back() == ' ') p.pop_back();
    return p;
  }
};

}  // namespace talvo::test
