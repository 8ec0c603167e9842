// The three methods of the spatial distortion correction as the tests drive
// them: directly from the spline by rectangles or by triangles, or through
// a look-up table built from the spline.
#pragma once

#include <cstdint>

#include "dialogue/records.h"
#include "dialogue/status.h"
#include "distortion/distortion_types.h"
#include "distortion/lut_build.h"
#include "distortion/lut_correction.h"
#include "distortion/spatial_correction.h"
#include "support/capture.h"

namespace talvo::test {

struct correction_method {
  const char* name;
  int32_t block_rows;  // 0: through the look-up table built from the spline
};

inline constexpr correction_method kCorrectionMethods[] = {
    {"rectangles", 5}, {"triangles", -3}, {"look-up table", 0}};

// Corrects the input into the output, of the input's size or larger, in
// graphical mode (nothing asked), its messages kept from the console.
inline void correct_by(const correction_method& method, const DISTORTION_SPLINE& spline, IMAGE_RECORD& input,
                       IMAGE_RECORD& output, int32_t& status) {
  ConsoleCapture console;
  if (method.block_rows != 0) {
    int32_t n = method.block_rows;
    TVO_CORR_SPATIAL(true, spline, n, input, output, status);
    return;
  }
  DISTORTION_LUT lut;
  lut.allocate(input.dim.x, input.dim.y, status);
  lut.defined = {input.dim.x, input.dim.y};
  TVO_SDLUT(spline, input.dim.x, input.dim.y, input.XAXIS, input.YAXIS, lut, status);
  TVO_CORR_FAST(true, lut, input, output, status);
}

}  // namespace talvo::test
