// The detector correction files: the distortion spline file and the
// distortion look-up-table file.
#include <string>
#include <vector>

#include "bodies.h"
#include "dialogue/status.h"
#include "distortion/distortion_types.h"
#include "distortion/lut_file.h"
#include "distortion/spline_file.h"
#include "fuzz_support.h"

namespace talvo::fuzz {

int spline_file(const uint8_t* data, std::size_t size) {
  std::string path = scratch_file(data, size, ".spline");
  fresh_run();
  DISTORTION_SPLINE spline;
  int32_t return_code = 0;
  int32_t status = STATUS_GOOD;
  TVO_IN_SPATIAL(true, 100, 100, path, return_code, spline, status);
  return 0;
}

int lut_file(const uint8_t* data, std::size_t size) {
  std::string path = scratch_file(data, size, ".lut");
  fresh_run();
  DISTORTION_LUT lut;
  // A flat field goes into a data array of this many elements.
  constexpr int32_t kSide = 64;
  std::vector<float> image(static_cast<std::size_t>(kSide) * kSide, 0.0f);
  bool flat_field = false;
  int32_t return_code = 0;
  int32_t status = STATUS_GOOD;
  TVO_IN2DCLUT(path, return_code, lut, kSide, kSide, image.data(), flat_field, status);
  return 0;
}

}  // namespace talvo::fuzz
