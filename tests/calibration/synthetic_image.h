// Synthetic images for the calibration tests: an allocated, defined record
// whose region of interest is the whole image.
#pragma once

#include <functional>

#include "dialogue/records.h"
#include "dialogue/status.h"

namespace talvo::test {

// An nx x ny image whose pixel (x, y) holds value(x - 0.5, y - 0.5), the
// function taken at the pixel's centre.
inline IMAGE_RECORD synthetic_image(int32_t nx, int32_t ny, const std::function<double(double, double)>& value) {
  IMAGE_RECORD image;
  int32_t status = STATUS_GOOD;
  IO_IMAGE_ALLOCATE(nx, ny, false, image, status);
  image.size = DIM_RECORD{nx, ny};
  IO_IMAGE_ROIFULL(image, status);
  image.defined = true;
  for (int32_t y = 1; y <= ny; ++y)
    for (int32_t x = 1; x <= nx; ++x) image.data[image.index(x, y)] = static_cast<float>(value(x - 0.5, y - 0.5));
  return image;
}

}  // namespace talvo::test
