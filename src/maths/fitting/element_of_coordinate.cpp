/*
 * Turns a data coordinate into a 1-based element number through MA_DC2PIXC, giving 1 when no
 * conversion is possible.
 */
#include "maths/fitting/element_of_coordinate.h"

#include <cmath>
#include <cstddef>

#include "dialogue/status.h"
#include "maths/fitting/coordinates.h"

namespace talvo {

int32_t element_of_coordinate(const std::vector<float>& axis, int32_t n, float coordinate) {
  if (n < 1 || axis.size() < static_cast<std::size_t>(n)) return 1;
  int32_t status = STATUS_GOOD;
  float pixel = 0.0f;
  MA_DC2PIXC(n, n, axis.data(), coordinate, pixel, status);
  if (status != STATUS_GOOD || !std::isfinite(pixel)) return 1;
  if (pixel < 0.0f) pixel = 0.0f;
  if (pixel > static_cast<float>(n)) pixel = static_cast<float>(n);
  // Pixel 2.5, the centre of the third element, gives 3; pixel n gives n + 1, so check the result
  // before indexing.
  return static_cast<int32_t>(pixel) + 1;
}

}  // namespace talvo
