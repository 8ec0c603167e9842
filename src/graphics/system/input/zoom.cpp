/*
 * Changes what part of a graph or image is shown. For a graph, two clicked corners are ordered,
 * widened if they coincide on an axis, turned from logarithms into data values where needed and
 * set as the displayed data region. For an image, the region of interest in the record is
 * enlarged, and the caller has to draw it again. Single rows and columns take an extra step
 * through the automatic flags of the displayed data region, which are shared graphics state.
 */
#include "graphics/system/input/zoom.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/status.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/input/coordinate_input.h"
#include "graphics/system/graphs/page_regions.h"

namespace talvo {

namespace {

// Orders one axis's limits and widens a range of one value.
void order_and_widen(float a, float b, float& low, float& high) {
  low = std::min(a, b);
  high = std::max(a, b);
  if (low != high) return;
  const float value = low;
  // The factors swap with the sign so that low stays below high: 200 becomes 198..202 and -200
  // becomes -202..-198.
  if (value > 0.0f) {
    low = value * 0.99f;
    high = value * 1.01f;
  } else {
    low = value * 1.01f;
    high = value * 0.99f;
  }
  // Scaling leaves zero at zero, so that case needs fixed limits.
  if (low == high) {
    low = -0.01f;
    high = 0.01f;
  }
}

// The record checks of the un-zoom, as the bare check number; 0 when good.
int32_t unzoom_check(const IMAGE_RECORD& image) {
  if (image.size.x < 1) return 1;
  if (image.size.y < 1) return 2;
  if (image.roi.x_end > image.size.x || image.roi.x_end < image.roi.x_start) return 5;
  if (image.roi.y_end > image.size.y || image.roi.y_end < image.roi.y_start) return 6;
  return 0;
}

// Also true for a single pixel, where both axes have start equal to end.
bool one_dimensional(const REGION_RECORD& roi) { return roi.x_end == roi.x_start || roi.y_end == roi.y_start; }

// True when the displayed data region takes x_min, y_min and y_max from
// the data (the x_max flag is not asked).
bool data_limits_automatic(int32_t& status) {
  bool x_min = false;
  bool y_min = false;
  bool x_max = false;
  bool y_max = false;
  GS_INQ_AUTODDR(x_min, y_min, x_max, y_max, status);
  return x_min && y_min && y_max;
}

}  // namespace

GS_REGION gs_cal_zoom_region(float x1, float y1, float x2, float y2, bool x_linear, bool y_linear) {
  GS_REGION r{};
  order_and_widen(x1, x2, r.x_min, r.x_max);
  order_and_widen(y1, y2, r.y_min, r.y_max);
  if (!x_linear) {
    // Limits on a logarithmic axis arrive as exponents: clicks at 1 and 3 become 10 and 1000.
    r.x_min = std::pow(10.0f, r.x_min);
    r.x_max = std::pow(10.0f, r.x_max);
  }
  if (!y_linear) {
    // Keeps the powers of ten within the range of a real.
    r.y_min = std::pow(10.0f, std::max(r.y_min, -31.0f));
    // The two floors differ, so a region wholly below them still has a range, 1e-31 to 1e-29,
    // instead of shrinking to one value.
    r.y_max = std::pow(10.0f, std::max(r.y_max, -29.0f));
  }
  return r;
}

REGION_RECORD gs_cal_unzoom(const REGION_RECORD& roi, const DIM_RECORD& size) {
  // A region 101..300 has 200 pixels and grows by 100 to 1..400. A region 40..60 has 21, half of
  // which is below the minimum, so it grows by 50 to 1..110. Both ends are then cut to the defined
  // size.
  const int32_t dx = std::max(50, (roi.x_end - roi.x_start + 1) / 2);
  const int32_t dy = std::max(50, (roi.y_end - roi.y_start + 1) / 2);
  REGION_RECORD r{};
  r.x_start = std::max(roi.x_start - dx, 1);
  r.x_end = std::min(roi.x_end + dx, size.x);
  r.y_start = std::max(roi.y_start - dy, 1);
  r.y_end = std::min(roi.y_end + dy, size.y);
  return r;
}

}  // namespace talvo

using namespace talvo;

void GS_INP_XYREGION(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INP_XYREGION ")) return;
  GS_REGION gui{};
  GS_INQ_GUIREGION(gui.x_min, gui.y_min, gui.x_max, gui.y_max, status);
  int32_t count = 2;
  std::vector<float> x(2, 0.0f);
  std::vector<float> y(2, 0.0f);
  GS_INP_COORDINATES(gui, 1, {"CLICK ON OPPOSITE CORNERS OF NEW REGION"},
                     {"Click on 2 X/Y coordinates, to define new region"}, false, 2, count, x, y, status);
  // Fewer corners (a count typed under a macro) define no region.
  if (status != STATUS_GOOD || count < 2) return;
  bool x_linear = true;
  bool y_linear = true;
  GS_INQ_DATALOGLIN(x_linear, y_linear, status);
  const GS_REGION r = gs_cal_zoom_region(x[0], y[0], x[1], y[1], x_linear, y_linear);
  // The flags go off so that the clicked limits, not limits taken from the data, define the
  // region.
  GS_SET_AUTODDR(false, false, false, false, status);
  GS_SET_DDR(r.x_min, r.y_min, r.x_max, r.y_max, status);
}

void GS_INP_UNZOOM(IMAGE_RECORD& image, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_INP_UNZOOM ";
  if (status_bad_on_entry(status, POSITION)) return;
  const int32_t check = unzoom_check(image);
  if (check != 0) return status_fail(status, TVO_BASE + check, POSITION);
  // For a row or column this call only switches the flags on; a further call, finding them on,
  // widens the region.
  if (one_dimensional(image.roi) && !data_limits_automatic(status)) {
    GS_SET_AUTODDR(true, true, true, true, status);
    return;
  }
  image.roi = gs_cal_unzoom(image.roi, image.size);
}

void GS_IMAGE_FULL(IMAGE_RECORD& image, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_IMAGE_FULL ";
  if (status_bad_on_entry(status, POSITION)) return;
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(image, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, POSITION);
  // The flags are asked only for a row or column; an image with more of both goes straight to its
  // full region.
  if (!one_dimensional(image.roi) || data_limits_automatic(status)) {
    IO_IMAGE_ROIFULL(image, status);
    return;
  }
  GS_SET_AUTODDR(true, true, true, true, status);
  // More than one row means a single column, which is extended along y. Otherwise x is extended,
  // which also covers a single pixel.
  if (image.roi.y_end != image.roi.y_start) {
    image.roi.y_start = 1;
    image.roi.y_end = image.size.y;
  } else {
    image.roi.x_start = 1;
    image.roi.x_end = image.size.x;
  }
}
