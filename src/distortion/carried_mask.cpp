#include "distortion/carried_mask.h"

#include <algorithm>
#include <limits>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "distortion/spatial_workers.h"
#include "maths/arrays/bad_pixels.h"

namespace talvo {

namespace {

int64_t elements_of(const IMAGE_RECORD& image) { return static_cast<int64_t>(image.dim.x) * image.dim.y; }

bool mask_in_use(const IMAGE_RECORD& image) {
  return image.mask_defined && static_cast<int64_t>(image.mask.size()) >= elements_of(image);
}

// True when one of mask[0 .. n) is masked; one pass without a branch, so
// that the compiler vectorises it.
bool any_masked(const uint8_t* mask, int64_t n) {
  uint8_t flags = 0;
  for (int64_t i = 0; i < n; ++i) flags |= mask[i];
  return (flags & 1u) != 0;
}

bool element_masked(uint8_t flags) { return (flags & 1u) != 0; }

}  // namespace

void start_carried_mask(const IMAGE_RECORD& input, const REGION_RECORD& region, IMAGE_RECORD& output) {
  output.mask_defined = false;
  if (!mask_in_use(input)) return;
  const int32_t xs = std::max(region.x_start, 1);
  const int32_t xe = std::min(region.x_end, input.dim.x);
  bool masked = false;
  for (int32_t y = std::max(region.y_start, 1); y <= std::min(region.y_end, input.dim.y) && !masked && xs <= xe; ++y)
    masked = any_masked(input.mask.data() + input.index(xs, y), static_cast<int64_t>(xe) - xs + 1);
  if (!masked) return;
  output.mask.assign(static_cast<std::size_t>(elements_of(output)), 0);
  output.mask_defined = true;
}

const uint8_t* carried_mask_row(const IMAGE_RECORD& input, const IMAGE_RECORD& output, int32_t y, int32_t xs,
                                int32_t xe) {
  if (!mask_in_use(input) || !mask_in_use(output) || y < 1 || y > input.dim.y) return nullptr;
  xs = std::max(xs, 1);
  xe = std::min(xe, input.dim.x);
  const uint8_t* row = input.mask.data() + input.index(1, y);
  return xs <= xe && any_masked(row + (xs - 1), static_cast<int64_t>(xe) - xs + 1) ? row : nullptr;
}

void mask_block(IMAGE_RECORD& output, int32_t c0, int32_t c1, int32_t r0, int32_t r1) {
  for (int32_t q = r0; q <= r1; ++q)
    for (int32_t p = c0; p <= c1; ++p) output.mask[output.index(p, q)] |= 1u;
}

void carry_mask_by_triangles(int32_t xs, int32_t ys, int32_t xe, int32_t ye, const DISTORTION_SPLINE& spline,
                             const spline_block_arrays& arrays, const IMAGE_RECORD& input, IMAGE_RECORD& output,
                             int32_t& status) {
  if (status != STATUS_GOOD) return;
  bool masked = false;
  for (int32_t y = ys; y <= ye && !masked; ++y) masked = carried_mask_row(input, output, y, xs, xe) != nullptr;
  if (!masked) return;

  // The markers, in records with the input's and the output's geometry.
  constexpr float kOverloaded = 1.0f;
  IMAGE_RECORD markers;
  markers.defined = true;
  markers.dim = input.dim;
  markers.size = input.size;
  markers.roi = input.roi;
  markers.XAXIS = input.XAXIS;
  markers.YAXIS = input.YAXIS;
  markers.overload_value = 0.5f * kOverloaded;
  markers.data.assign(static_cast<std::size_t>(elements_of(input)), 0.0f);
  const float threshold = overload_threshold(input);
  for (int32_t y = ys; y <= ye; ++y) {
    const uint8_t* mask = carried_mask_row(input, output, y, xs, xe);
    if (mask == nullptr) continue;
    const float* values = input.data.data() + input.index(1, y);
    float* marks = markers.data.data() + markers.index(1, y);
    for (int32_t x = xs; x <= xe; ++x)
      if (element_masked(mask[x - 1]))
        marks[x - 1] =
            rebin_carrier(values[x - 1]) >= threshold ? kOverloaded : std::numeric_limits<float>::quiet_NaN();
  }
  IMAGE_RECORD reached;
  reached.dim = output.dim;
  reached.roi = output.roi;
  reached.data.assign(static_cast<std::size_t>(elements_of(output)), 0.0f);

  {
    const message_capture quiet;
    TVO_CORR6_SPATIAL(xs, ys, xe, ye, spline.x_distortion, spline.y_distortion, arrays, markers, reached, status);
  }
  if (status != STATUS_GOOD) return;
  for (std::size_t k = 0; k < reached.data.size(); ++k)
    if (reached.data[k] != 0.0f) output.mask[k] |= 1u;
}

}  // namespace talvo
