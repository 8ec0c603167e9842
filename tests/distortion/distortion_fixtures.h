// Fixtures of the distortion tests: images with pixel-centre axis values,
// splines made from the control values of one cubic patch, and the files
// they give.
#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "dialogue/records.h"
#include "dialogue/status.h"
#include "distortion/distortion_types.h"
#include "maths/fitting/spline_surface.h"

namespace talvo::test {

// An nx x ny image, value(x, y) at pixel (x, y), axis values at the pixel
// centres (0.5, 1.5, ...), the whole image the region of interest, and no
// over-loaded value.
inline IMAGE_RECORD make_image(int32_t nx, int32_t ny, const std::function<float(int32_t, int32_t)>& value) {
  IMAGE_RECORD image;
  int32_t status = STATUS_GOOD;
  IO_IMAGE_ALLOCATE(nx, ny, false, image, status);
  image.size = DIM_RECORD{nx, ny};
  IO_IMAGE_ROIFULL(image, status);
  image.defined = true;
  image.overload_value = -1.0f;  // none
  for (int32_t x = 1; x <= nx; ++x) image.XAXIS[x - 1] = static_cast<float>(x) - 0.5f;
  for (int32_t y = 1; y <= ny; ++y) image.YAXIS[y - 1] = static_cast<float>(y) - 0.5f;
  for (int32_t y = 1; y <= ny; ++y)
    for (int32_t x = 1; x <= nx; ++x) image.data[image.index(x, y)] = value(x, y);
  return image;
}

inline IMAGE_RECORD blank_image(int32_t nx, int32_t ny) {
  return make_image(nx, ny, [](int32_t, int32_t) { return 0.0f; });
}

// Control values of one bicubic patch, [x index][y index].
using patch = std::array<std::array<float, 4>, 4>;

inline patch constant_patch(float value) {
  patch p;
  for (auto& column : p) column.fill(value);
  return p;
}

// A surface of 8 knots each way over the rectangle: a single cubic patch.
inline SPLINE_SURFACE_VALUES patch_surface(const RECTANGLE_RECORD& r, const patch& control, int32_t max_knots) {
  SPLINE_SURFACE_VALUES s;
  s.nx = 8;
  s.ny = 8;
  s.x_knots.assign(static_cast<std::size_t>(max_knots), 0.0f);
  s.y_knots.assign(static_cast<std::size_t>(max_knots), 0.0f);
  s.coefficients.assign(static_cast<std::size_t>(max_knots - 4) * static_cast<std::size_t>(max_knots - 4), 0.0f);
  for (int i = 0; i < 4; ++i) {
    s.x_knots[i] = r.x_min;
    s.x_knots[i + 4] = r.x_max;
    s.y_knots[i] = r.y_min;
    s.y_knots[i + 4] = r.y_max;
  }
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) s.coefficients[static_cast<std::size_t>(4 * i + j)] = control[i][j];
  return s;
}

// A spline over the rectangle whose two surfaces have the given control
// values; pixel sizes of 100 microns, a grid spacing of 5000 microns.
inline DISTORTION_SPLINE patch_spline(const RECTANGLE_RECORD& r, const patch& x_control, const patch& y_control,
                                      int32_t max_knots = 100) {
  DISTORTION_SPLINE spline;
  spline.allocate(max_knots, max_knots);
  spline.valid = r;
  spline.grid_spacing = 5000.0f;
  spline.x_pixel_size = 100.0e-6f;
  spline.y_pixel_size = 100.0e-6f;
  spline.x_distortion = patch_surface(r, x_control, max_knots);
  spline.y_distortion = patch_surface(r, y_control, max_knots);
  return spline;
}

// A uniform shift by (dx, dy) pixels over the rectangle.
inline DISTORTION_SPLINE shift_spline(const RECTANGLE_RECORD& r, float dx, float dy) {
  return patch_spline(r, constant_patch(dx), constant_patch(dy));
}

// The value of one surface at a point.
inline float surface_value(const SPLINE_SURFACE_VALUES& s, float x, float y) {
  float value = 0.0f;
  int32_t status = STATUS_GOOD;
  MA_CAL_NBCUBSPLINE(s.nx, s.nx, s.x_knots.data(), s.ny, s.ny, s.y_knots.data(), (s.nx - 4) * (s.ny - 4),
                     s.coefficients.data(), x, y, value, status);
  return value;
}

inline double sum_of(const IMAGE_RECORD& image) {
  double sum = 0.0;
  for (float v : image.data) sum += v;
  return sum;
}

}  // namespace talvo::test
