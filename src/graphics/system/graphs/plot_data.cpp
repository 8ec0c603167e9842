#include "graphics/system/graphs/plot_data.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/colour_table.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/attributes/curve_attributes.h"
#include "graphics/system/graphs/data_unit.h"
#include "graphics/system/graphs/graph_engine.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/images/image_display.h"
#include "graphics/system/images/image_range.h"
#include "graphics/system/graphs/markers.h"

using namespace talvo;

namespace {

// Sets the intensity (y) axis logarithmic exactly when images are scaled
// logarithmically for the life of one graph, and puts the caller's axes
// flags back afterwards whatever became of the graph.
class IntensityAxis {
 public:
  explicit IntensityAxis(int32_t& status) {
    GS_INQ_AXESLOGLIN(x_linear_, y_linear_, status);
    PG_INQ_LOGZSCALING(log_z_, status);
    GS_SET_AXESLOGLIN(x_linear_, !log_z_, status);
  }
  ~IntensityAxis() {
    int32_t own = STATUS_GOOD;
    GS_SET_AXESLOGLIN(x_linear_, y_linear_, own);
  }
  IntensityAxis(const IntensityAxis&) = delete;
  IntensityAxis& operator=(const IntensityAxis&) = delete;
  bool logarithmic() const { return log_z_; }

 private:
  bool x_linear_ = true;
  bool y_linear_ = true;
  bool log_z_ = false;
};

std::size_t element(const IMAGE_RECORD& image, int32_t x, int32_t y) {
  return static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(image.dim.x) + static_cast<std::size_t>(x - 1);
}

// Markers of curve 1 in the mask colour at the masked elements of the row
// y_start, on the graph just drawn.
void mark_masked_row(const IMAGE_RECORD& image, bool logarithmic, int32_t& status) {
  int32_t type = 1;
  int32_t colour = 1;
  float size = 1.0f;
  GS_INQ_CURVEMARKERS(1, type, colour, size, status);
  int32_t mask_colour = 3;
  GS_INQ_MASKCOLOUR(mask_colour, status);
  GS_SET_CURVEMARKERS(1, type, mask_colour, size, status);
  const REGION_RECORD& roi = image.roi;
  // Placed as the graph placed the row's values.
  const float* row = image.data.data() + element(image, 1, roi.y_start);
  const float floor = logarithmic ? gs_log_floor(image.dim.x, 1, &roi.x_start, &roi.x_end, row) : 0.0f;
  for (int32_t x = roi.x_start; x <= roi.x_end && status == STATUS_GOOD; ++x) {
    const std::size_t at = element(image, x, roi.y_start);
    if (at >= image.mask.size() || (image.mask[at] & 1u) == 0) continue;
    float value = image.data[at];
    value = logarithmic ? std::log10(std::max(value, floor)) : gs_world_y(value);
    const float position = image.XAXIS[static_cast<std::size_t>(x - 1)];
    GS_MARKERS(1, 1, 1, &position, &value, 1, status);
  }
  int32_t own = STATUS_GOOD;
  GS_SET_CURVEMARKERS(1, type, colour, size, own);
}

void plot_row(const IMAGE_RECORD& image, bool marked, int32_t& status) {
  const IntensityAxis axis(status);
  const REGION_RECORD& roi = image.roi;
  GS_XYSGRAPH(image.dim.x, roi.x_start, roi.x_end, image.XAXIS.data(), image.data.data() + element(image, 1, roi.y_start),
              image.title, image.x_axis_label, image.z_axis_label, status);
  if (marked && image.mask_defined && status == STATUS_GOOD) mark_masked_row(image, axis.logarithmic(), status);
}

// The column x_start as a vector of y_end values (row i at index i - 1).
void plot_column(const IMAGE_RECORD& image, std::string_view position, int32_t& status) {
  const REGION_RECORD& roi = image.roi;
  std::vector<float> column;
  try {
    column.assign(static_cast<std::size_t>(roi.y_end), 0.0f);
  } catch (const std::bad_alloc&) {
    return status_fail(status, GS_BASE + 1002, position);
  }
  for (int32_t y = roi.y_start; y <= roi.y_end; ++y)
    column[static_cast<std::size_t>(y - 1)] = image.data[element(image, roi.x_start, y)];
  const IntensityAxis axis(status);
  GS_XYSGRAPH(roi.y_end, roi.y_start, roi.y_end, image.YAXIS.data(), column.data(), image.title, image.y_axis_label,
              image.z_axis_label, status);
}

// The console lines and status of axis values that do not increase over the
// region; true when they increase (or the region is one pixel wide). A row
// or a column is drawn as a curve, whose range is opened when all its
// positions are equal: there the axis values only must not decrease.
bool axes_increase(const IMAGE_RECORD& image, std::string_view position, int32_t& status) {
  const REGION_RECORD& roi = image.roi;
  const auto x_at = [&](int32_t x) { return image.XAXIS[static_cast<std::size_t>(x - 1)]; };
  const auto y_at = [&](int32_t y) { return image.YAXIS[static_cast<std::size_t>(y - 1)]; };
  const bool curve = IO_REGION_NX(roi) == 1 || IO_REGION_NY(roi) == 1;
  const auto in_order = [curve](float first, float last) { return curve ? last >= first : last > first; };
  if (roi.x_start != roi.x_end && !in_order(x_at(roi.x_start), x_at(roi.x_end))) {
    console_write("GS_MPLOT: image%XAXIS(image%roi%x_start) = " + format_g(x_at(roi.x_start), 14, 7), true);
    console_write("GS_MPLOT: image%XAXIS(image%roi%x_end) = " + format_g(x_at(roi.x_end), 14, 7), true);
    status_fail(status, GS_BASE + 13, position);
    return false;
  }
  if (roi.y_start != roi.y_end && !in_order(y_at(roi.y_start), y_at(roi.y_end))) {
    console_write("GS_MPLOT: image%roi%y_start = " + format_i(roi.y_start, 12), true);
    console_write("GS_MPLOT: image%roi%y_end = " + format_i(roi.y_end, 12), true);
    console_write("GS_MPLOT: image%YAXIS(image%roi%y_start) = " + format_g(y_at(roi.y_start), 14, 7), true);
    console_write("GS_MPLOT: image%YAXIS(image%roi%y_end) = " + format_g(y_at(roi.y_end), 14, 7), true);
    status_fail(status, GS_BASE + 14, position);
    return false;
  }
  return true;
}

}  // namespace

void GS_MPLOT(const IMAGE_RECORD& image, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_MPLOT ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!gs_image_ok(image, POSITION, status)) return;
  if (!axes_increase(image, POSITION, status)) return;
  if (!PG_INQ_OPEN(status)) return;
  if (IO_REGION_NX(image.roi) > 1 && IO_REGION_NY(image.roi) > 1)
    GS_2DMIMAGE(image, status);
  else if (IO_REGION_NX(image.roi) > 1)
    plot_row(image, true, status);
  else
    plot_column(image, POSITION, status);
  if (status != STATUS_GOOD) IO_STATUS_SAVE(POSITION);
}

void GS_PLOT(IMAGE_RECORD& image, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_PLOT ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!gs_image_ok(image, POSITION, status)) return;
  if (!PG_INQ_OPEN(status)) return;
  if (IO_REGION_NX(image.roi) > 1 && IO_REGION_NY(image.roi) > 1)
    GS_2DIMAGE(image, status);
  else if (IO_REGION_NX(image.roi) > 1)
    plot_row(image, false, status);
  else
    plot_column(image, POSITION, status);
  if (status != STATUS_GOOD) IO_STATUS_SAVE(POSITION);
}
