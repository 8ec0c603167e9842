/*
 * Narrows the region of interest of the displayed record in one of two ways, depending on its
 * present shape. A region with several rows and columns takes two clicked corners, which are
 * turned from axis coordinates into elements, ordered and clipped. A single row or column takes a
 * range chosen on its graph, and just the limits along that graph change. Nothing but the region
 * is altered, and a failed or abandoned input leaves it as it was.
 */
#include "imageops/kit/zoom_in.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "graphics/system/input/coordinate_menu.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/input/zoom.h"
#include "imageops/kit/workbench_menu.h"
#include "maths/fitting/element_of_coordinate.h"

namespace {

constexpr std::string_view kZoomInPosition = "Subroutine TVO_ZOOMIN V0.18";

std::string six(int32_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%6d", value);
  return text;
}

// A new first and last element from two elements found along an axis.
void order_and_clip(int32_t a, int32_t b, int32_t size, int32_t& first, int32_t& last) {
  // The clicks may come in either order: elements 7 and 3 of 10 give 3 to 7. With both at 11 the
  // limits cross as 11 and 10, and the branch below gives 9 to 10.
  first = std::max(std::min(a, b), 1);
  last = std::min(std::max(a, b), size);
  if (first > last) {
    // Both clicks lay beyond the last element.
    first = std::max(size - 1, 1);
    last = size;
  }
}

}  // namespace

namespace talvo {

REGION_RECORD zoom_region(const IMAGE_RECORD& data, float x1, float y1, float x2, float y2) {
  // The new limits go into a copy, so all four searches below read the limits of the old region.
  REGION_RECORD r = data.roi;
  const int32_t c1 = element_of_coordinate(data.XAXIS, data.roi.x_end, x1);
  const int32_t c2 = element_of_coordinate(data.XAXIS, data.roi.x_end, x2);
  const int32_t r1 = element_of_coordinate(data.YAXIS, data.roi.y_end, y1);
  const int32_t r2 = element_of_coordinate(data.YAXIS, data.roi.y_end, y2);
  order_and_clip(c1, c2, data.size.x, r.x_start, r.x_end);
  order_and_clip(r1, r2, data.size.y, r.y_start, r.y_end);
  return r;
}

}  // namespace talvo

void TVO_ZOOMIN(talvo::IMAGE_RECORD& data, int32_t& status) {
  using namespace talvo;
  if (status_bad_on_entry(status, kZoomInPosition)) return;
  if (!displayed_record_checked(data, kZoomInPosition, status)) return;

  const bool image = data.roi.x_end > data.roi.x_start && data.roi.y_end > data.roi.y_start;
  if (image) {
    std::vector<float> x(2, 0.0f);
    std::vector<float> y(2, 0.0f);
    int32_t count = 0;
    GS_INPS_FCOORDINATES(false, data, "CLICK ON OPPOSITE CORNERS OF NEW REGION", 4,
                         {"Click on two coordinates to define required", "zoom in region. Clicking just outside the",
                          "image region is equivalent to clicking on", "the very edge."},
                         false, 2, count, x, y, status);
    // Escape is a normal way out here, so its status is cleared before returning; other bad
    // statuses stay set for the caller.
    if (status == STATUS_USER_ESCAPE) {
      IO_STATUS_RESET(status);
      return;
    }
    if (status != STATUS_GOOD) return;
    // With fewer than two points the vectors still hold starting zeros, which must not be taken
    // for a corner.
    if (count < 2) return;
    data.roi = zoom_region(data, x[0], y[0], x[1], y[1]);
    say("INFO: Zoom pixel region = (" + six(data.roi.x_start) + ", " + six(data.roi.y_start) + ") to (" +
        six(data.roi.x_end) + ", " + six(data.roi.y_end) + ")");
    return;
  }

  // One row or one column, shown as a graph: a range chosen on the graph.
  GS_INP_XYREGION(status);
  if (status != STATUS_GOOD) return;
  float x_min = 0.0f;
  float y_min = 0.0f;
  float x_max = 0.0f;
  float y_max = 0.0f;
  // The range just chosen is read back from the graphics system as data coordinates.
  GS_INQ_DDR(x_min, y_min, x_max, y_max, status);
  if (status != STATUS_GOOD) return;
  // With one row the graph runs along the columns, so the y limits are left alone. A region of a
  // single element also comes this way.
  if (data.roi.y_start == data.roi.y_end) {
    // The start is set before the end because both searches use the old x_end as their bound.
    data.roi.x_start = std::max(element_of_coordinate(data.XAXIS, data.roi.x_end, x_min), 1);
    data.roi.x_end = std::min(element_of_coordinate(data.XAXIS, data.roi.x_end, x_max), data.size.x);
    // A start past the last column is pulled back: 101 against an end of 100 gives the single
    // column 100.
    if (data.roi.x_start > data.roi.x_end) data.roi.x_start = data.roi.x_end;
    say("INFO: Zoom pixel region = " + six(data.roi.x_start) + ": " + six(data.roi.x_end));
  } else {
    data.roi.y_start = std::max(element_of_coordinate(data.YAXIS, data.roi.y_end, y_min), 1);
    data.roi.y_end = std::min(element_of_coordinate(data.YAXIS, data.roi.y_end, y_max), data.size.y);
    if (data.roi.y_start > data.roi.y_end) data.roi.y_start = data.roi.y_end;
    say("INFO: Zoom pixel region = " + six(data.roi.y_start) + ": " + six(data.roi.y_end));
  }
}
