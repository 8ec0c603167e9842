// Data records for the filter tests: allocated, fully defined, and filled
// through an accessor counted from 1.
#pragma once

#include <cstdint>

#include "dialogue/records.h"
#include "dialogue/status.h"

namespace talvo::test {

struct Record {
  IMAGE_RECORD r;
  Record(int32_t nx, int32_t ny, float fill = 0.0f, bool variances = false) {
    int32_t status = STATUS_GOOD;
    IO_IMAGE_ALLOCATE(nx, ny, variances, r, status);
    r.defined = true;
    r.size = DIM_RECORD{nx, ny};
    r.roi = REGION_RECORD{1, 1, nx, ny};
    for (float& v : r.data) v = fill;
  }
  float& at(int32_t x, int32_t y) { return r.data[r.index(x, y)]; }
  uint8_t& mask(int32_t x, int32_t y) { return r.mask[r.index(x, y)]; }
  Record& numbered() {
    for (int32_t y = 1; y <= r.dim.y; ++y)
      for (int32_t x = 1; x <= r.dim.x; ++x) at(x, y) = static_cast<float>(100 * y + x);
    return *this;
  }
  // Pseudo-random values in [0, 100), the same on every run.
  Record& scrambled(uint32_t seed) {
    for (float& v : r.data) {
      seed = seed * 1664525u + 1013904223u;
      v = static_cast<float>((seed >> 8) % 10000u) / 100.0f;
    }
    return *this;
  }
};

}  // namespace talvo::test
