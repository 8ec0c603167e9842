/*
 * Sets an image's region of interest from four typed axis values. GS_INP_2DREGION turns the
 * current pixel limits into axis values, offers them as defaults and converts the answers back to
 * the nearest pixels. The record changes only if every step succeeds.
 */
#include "graphics/system/input/region_input.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "graphics/system/images/image_range.h"

namespace talvo {

namespace {

constexpr const char* REGION_INPUT_POSITION = "Subroutine GS_INP_2DREGION ";

// One limit typed within [lower, upper], offering the value given.
void ask_limit(std::string_view prompt, const char* help, float lower, float upper, float& value,
               int32_t& status) {
  IO_INPR(true, lower, upper, true, prompt, 1, {help}, 1, {"Enter a valid real number"}, value, status);
}

// Pixels count from 1 and the vector from 0. Clamping keeps a region that reaches beyond the axis
// from reading outside it.
float axis_value(const std::vector<float>& axis, int32_t n, int32_t pixel) {
  return axis[static_cast<std::size_t>(std::clamp(pixel, 1, n) - 1)];
}

int32_t nearest_pixel(const std::vector<float>& axis, int32_t n, float value, int32_t& status) {
  int32_t pixel = 1;
  GS_CAL_WCTOPIX(n, n, axis.data(), value, pixel, status);
  return pixel;
}

}  // namespace

// Half of the first and of the last spacing is added outside the centres: 10, 12, 14 gives 9 to
// 15. The axis needs at least one value.
void gs_cal_axis_limits(const std::vector<float>& axis, int32_t n, float& lower, float& upper) {
  const std::size_t last = static_cast<std::size_t>(n - 1);
  if (n < 2) {
    lower = axis[0];
    upper = axis[0];
    return;
  }
  lower = axis[0] - (axis[1] - axis[0]) * 0.5f;
  upper = axis[last] + (axis[last] - axis[last - 1]) * 0.5f;
}

}  // namespace talvo

using namespace talvo;

void GS_INP_2DREGION(IMAGE_RECORD& image, int32_t& status) {
  if (status_bad_on_entry(status, REGION_INPUT_POSITION)) return;
  if (!gs_image_ok(image, REGION_INPUT_POSITION, status)) return;
  // Only pixels within both the size and the dimension are used.
  const int32_t nx = std::min(image.size.x, image.dim.x);
  const int32_t ny = std::min(image.size.y, image.dim.y);
  if (nx < 1) return status_fail(status, GS_BASE + 1, REGION_INPUT_POSITION);
  if (ny < 1) return status_fail(status, GS_BASE + 2, REGION_INPUT_POSITION);

  float x_lower = 0.0f, x_upper = 0.0f, y_lower = 0.0f, y_upper = 0.0f;
  gs_cal_axis_limits(image.XAXIS, nx, x_lower, x_upper);
  gs_cal_axis_limits(image.YAXIS, ny, y_lower, y_upper);
  float x_min = axis_value(image.XAXIS, nx, image.roi.x_start);
  float x_max = axis_value(image.XAXIS, nx, image.roi.x_end);
  float y_min = axis_value(image.YAXIS, ny, image.roi.y_start);
  float y_max = axis_value(image.YAXIS, ny, image.roi.y_end);

  ask_limit("X-MINIMUM VALUE", "Enter minimum X-value for displayed region", x_lower, x_upper, x_min, status);
  ask_limit("Y-MINIMUM VALUE", "Enter minimum Y-value for displayed region", y_lower, y_upper, y_min, status);
  // The minima are asked first because each is the lower bound for its maximum: after an X-minimum
  // of 12, the maximum must lie between 12 and x_upper.
  ask_limit("X-MAXIMUM VALUE", "Enter maximum X-value for displayed region", x_min, x_upper, x_max, status);
  ask_limit("Y-MAXIMUM VALUE", "Enter maximum Y-value for displayed region", y_min, y_upper, y_max, status);
  if (status != STATUS_GOOD) return;

  // Filled apart from the image, so that a failed conversion cannot leave a half-changed region.
  REGION_RECORD roi{};
  roi.x_start = nearest_pixel(image.XAXIS, nx, x_min, status);
  roi.x_end = nearest_pixel(image.XAXIS, nx, x_max, status);
  roi.y_start = nearest_pixel(image.YAXIS, ny, y_min, status);
  roi.y_end = nearest_pixel(image.YAXIS, ny, y_max, status);
  if (status == STATUS_GOOD) image.roi = roi;
}
