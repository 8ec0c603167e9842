// The values of the detector corrections that several routines share: a
// spline surface of one distortion, the pair of them with their valid
// region (the distortion spline), the per-pixel look-up table built from
// it, and the user's choice of corrections.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/records.h"

namespace talvo {

// A bicubic spline surface: nx x knots, ny y knots and (nx - 4) x (ny - 4)
// coefficients, the y index fastest. The arrays hold as many values as the
// holder's knot limits allow; only the counts say how many are in use.
struct SPLINE_SURFACE_VALUES {
  int32_t nx = 0;
  int32_t ny = 0;
  std::vector<float> x_knots;
  std::vector<float> y_knots;
  std::vector<float> coefficients;
};

// The spatial distortion: each surface gives, in pixels, the ideal minus the
// measured position along its axis as a function of the measured position.
// The surfaces are defined only inside the valid region (data coordinates
// of the grid image). Pixel sizes are in metres, the grid spacing in
// microns.
struct DISTORTION_SPLINE {
  RECTANGLE_RECORD valid;
  float grid_spacing = 0.0f;
  float x_pixel_size = 0.0f;
  float y_pixel_size = 0.0f;
  int32_t max_x_knots = 0;
  int32_t max_y_knots = 0;
  SPLINE_SURFACE_VALUES x_distortion;
  SPLINE_SURFACE_VALUES y_distortion;

  // Empty surfaces with room for the given knot limits (each at least 1).
  void allocate(int32_t max_x, int32_t max_y);
  // Room for the coefficients of one surface under the limits.
  int64_t max_coefficients() const;
};

// The fast form of the correction: for every input pixel the output pixel
// where its 3 x 3 block begins (signed byte shifts) and nine fractions in
// 255ths, fraction 3r + c going to (x + x shift + c, y + y shift + r).
// Entry (x, y) is element (y - 1) * allocated.x + (x - 1); its fractions
// are the nine bytes from nine times that.
struct DISTORTION_LUT {
  float x_pixel_size = 0.0f;
  float y_pixel_size = 0.0f;
  DIM_RECORD allocated;
  DIM_RECORD defined;
  std::vector<int8_t> x_shift;
  std::vector<int8_t> y_shift;
  std::vector<uint8_t> fractions;
  bool defined_flag = false;

  // Zero-filled arrays of columns x rows entries; status 111002 when the
  // storage cannot be obtained.
  void allocate(int32_t columns, int32_t rows, int32_t& status);
  std::size_t entry(int32_t x, int32_t y) const {
    return static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(allocated.x) + static_cast<std::size_t>(x - 1);
  }
};

// The user's choice of detector corrections and the files they come from.
struct CORRECTION_SETTINGS {
  bool dark_current = false;
  std::string dark_current_file = "dark_current.bin";
  bool flat_field = false;
  std::string flat_field_file = "flat_field.bin";
  bool flat_field_scale = false;
  float flat_field_multiplier = 1000.0f;
  bool spatial_distortion = false;
  std::string spline_file = "spatial.spline";
};

}  // namespace talvo
