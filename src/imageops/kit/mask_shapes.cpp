/*
 * Masks the areas a user clicks on the displayed image: discs around peaks, polygons and arcs of a
 * circle. Each command gets its points as axis values from clicked and leaves quietly when the
 * user escapes. Discs and arcs are worked out in fractional pixel positions from to_pixels,
 * whereas polygons are tested directly in axis values. The bytes go straight into the record's
 * mask, and masking is switched on as the last step, so a command that stops early leaves the flag
 * alone.
 */
#include "imageops/kit/mask_shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "graphics/system/input/coordinate_menu.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/widgets/message_boxes.h"
#include "imageops/questions.h"
#include "imageops/kit/mask_operations.h"
#include "imageops/kit/polygon_region.h"
#include "imageops/kit/kit_state.h"
#include "imageops/kit/record_check.h"
#include "maths/fitting/coordinates.h"
#include "maths/fitting/geometry.h"

namespace {

using namespace talvo;

constexpr float kTwoPi = 6.283185f;

// The fractional pixel position of a clicked point, along the axis values
// up to the region's last column and row.
void to_pixels(const IMAGE_RECORD& data, float x, float y, float& px, float& py, int32_t& status) {
  MA_DC2PIXC(data.dim.x, data.roi.x_end, data.XAXIS.data(), x, px, status);
  MA_DC2PIXC(data.dim.y, data.roi.y_end, data.YAXIS.data(), y, py, status);
}

// The clicked points; false after an escape (status reset) or an error.
bool clicked(IMAGE_RECORD& data, const char* prompt, const std::vector<std::string>& help, bool join, int32_t max,
             int32_t& count, std::vector<float>& x, std::vector<float>& y, int32_t& status) {
  // The arrays keep the full length of max; only the first count entries are points, so callers
  // must stop at count or shorten them.
  x.assign(static_cast<std::size_t>(max), 0.0f);
  y.assign(static_cast<std::size_t>(max), 0.0f);
  count = 0;
  GS_INPS_FCOORDINATES(true, data, prompt, static_cast<int32_t>(help.size()), help, join, max, count, x, y, status);
  // An escape is a normal way out: the status is made good again, so the caller returns without
  // reporting an error.
  if (status == STATUS_USER_ESCAPE) {
    IO_STATUS_RESET(status);
    return false;
  }
  return status == STATUS_GOOD;
}

// Brings the angle from atan2, which lies between -pi and pi, into 0 to 2 pi: straight down (dy =
// -1, dx = 0) gives -1.571 and becomes 4.712.
float positive_angle(float dy, float dx) {
  float a = std::atan2(dy, dx);
  if (a < 0.0f) a += kTwoPi;
  return a;
}

}  // namespace

void TVO_MASKPEAKS(float radius, IMAGE_RECORD& data, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine TVO_MASKPEAKS ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (data.dim.x < 1) return status_fail(status, TVO_BASE + 1, kPosition);
  if (data.dim.y < 1) return status_fail(status, TVO_BASE + 2, kPosition);
  if (data.roi.x_end > data.dim.x || data.roi.x_end < data.roi.x_start)
    return status_fail(status, TVO_BASE + 5, kPosition);
  if (data.roi.y_end > data.dim.y || data.roi.y_end < data.roi.y_start)
    return status_fail(status, TVO_BASE + 6, kPosition);
  // Only bounds the square that is searched, so rounding up does no harm: 2.5 gives 3, and the
  // distance test below drops the extra elements.
  const int32_t reach = static_cast<int32_t>(std::lround(radius));
  int32_t count = 0;
  std::vector<float> x, y;
  if (!clicked(data, "CLICK ON PEAKS TO MASK",
               {"Click on coordinates to define centre of", "circular regions to mask-out. Click in prompt",
                "test region to end defining coordinates."},
               false, 200, count, x, y, status))
    return;
  // The disc may reach outside the region, never outside the defined data.
  const int32_t size_x = std::min(data.size.x, data.dim.x);
  const int32_t size_y = std::min(data.size.y, data.dim.y);
  for (int32_t k = 0; k < count; ++k) {
    float px = 0.0f, py = 0.0f;
    to_pixels(data, x[static_cast<std::size_t>(k)], y[static_cast<std::size_t>(k)], px, py, status);
    if (status != STATUS_GOOD) return;
    // Element n covers positions n - 1 up to n, so a position of 10.3 belongs to element 11.
    const int32_t cx = static_cast<int32_t>(std::floor(px)) + 1;
    const int32_t cy = static_cast<int32_t>(std::floor(py)) + 1;
    // Clipping to the defined data keeps the index valid; a peak near an edge gets only the part
    // of its disc that fits.
    for (int32_t row = std::max(1, cy - reach); row <= std::min(size_y, cy + reach); ++row)
      for (int32_t col = std::max(1, cx - reach); col <= std::min(size_x, cx + reach); ++col) {
        const float dx = static_cast<float>(col - cx);
        const float dy = static_cast<float>(row - cy);
        // For a radius of 2.5, an offset of (2, 1) has distance 2.24 and is masked, while (2, 2)
        // with 2.83 is not.
        if (std::sqrt(dx * dx + dy * dy) <= radius) data.mask[data.index(col, row)] = MASKED;
      }
  }
  // Reached with no points as well, so ending the input at once still switches masking on.
  data.mask_defined = true;
}

void TVO_MASKPOLYGON(bool mask_value, IMAGE_RECORD& data, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine TVO_MASKPOLYGON ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (!record_ok(data, kPosition, status)) return;
  int32_t count = 0;
  std::vector<float> x, y;
  if (!clicked(data, "ENTER COORDINATES OF MASKED REGION",
               {"Click on coordinates to define vertices of", "polygon region. (Clicking just outside the",
                "image region is equivalent to clicking on", "the edge.) Click in the prompt text box to",
                "finish entering vertices."},
               true, 199, count, x, y, status))
    return;
  // One point or none encloses nothing; the mask and the flag stay as they are.
  if (count < 2) return;
  GS_FPROMPT(1, 1, {"PLEASE WAIT: CALCULATING POLYGON MASK"}, status);
  GS_UPDATE(status);
  // Drops the unused entries, whose zeros would otherwise become extra vertices at (0, 0).
  x.resize(static_cast<std::size_t>(count));
  y.resize(static_cast<std::size_t>(count));
  const polygon_region polygon(x, y);
  // The box spares testing every element of the region against the polygon.
  const REGION_RECORD box = polygon.pixel_box(data, data.roi.x_end, data.roi.y_end, status);
  if (status != STATUS_GOOD) return;
  const uint8_t value = mask_value ? MASKED : 0;
  // Elements count from 1 and the axis arrays from 0, hence the - 1. An element is decided by its
  // axis values alone, so it is masked or cleared whole.
  for (int32_t row = box.y_start; row <= box.y_end; ++row)
    for (int32_t col = box.x_start; col <= box.x_end; ++col)
      if (polygon.contains(data.XAXIS[static_cast<std::size_t>(col - 1)],
                           data.YAXIS[static_cast<std::size_t>(row - 1)]))
        data.mask[data.index(col, row)] = value;
  // Set after un-masking too, so clearing a polygon while masking is off turns it on for the rest
  // of the mask.
  data.mask_defined = true;
}

void TVO_MASKARC(IMAGE_RECORD& data, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine TVO_MASKARC ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (!record_ok(data, kPosition, status)) return;
  int32_t count = 0;
  std::vector<float> x, y;
  if (!clicked(data, "ENTER ARC THREE COORDINATES (START, MIDDLE, END)",
               {"In order to define an arc, three coordinates must", "be input in the following order: starting point,",
                "a point on the arc, and the end point. Note that", "(This option can be used to define a straight",
                "line !)"},
               true, 3, count, x, y, status))
    return;
  // A circle needs three points; with fewer the command ends and changes nothing.
  if (count < 3) return;
  float px[3], py[3];
  for (int i = 0; i < 3; ++i)
    to_pixels(data, x[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(i)], px[i], py[i], status);
  if (status != STATUS_GOOD) return;
  int32_t code = 0;
  float xc = 0.0f, yc = 0.0f, r = 0.0f;
  MA_CAL_CIRCENTRE(px[0], py[0], px[1], py[1], px[2], py[2], code, xc, yc, r, status);
  if (status != STATUS_GOOD) return;
  // Points without a usable circle only give a warning; the status stays good and no width is
  // asked.
  if (code != 0) return IO_WRITE("WARNING: Arc centre cannot be calculated", status);

  float width = kit_state().arc_width;
  ask_real(true, true, 0.5f, 100.0f, true, "WIDTH OF ARC (PIXELS)", {"Enter number of pixels for width of masking arc"},
           {"Enter integer within given range"}, width, status);
  if (status != STATUS_GOOD) return;
  kit_state().arc_width = width;

  const float a1 = positive_angle(py[0] - yc, px[0] - xc);
  const float a3 = positive_angle(py[2] - yc, px[2] - xc);
  int32_t second = 0, turn = 0;
  MA_CLOCKWISE(px[0], py[0], px[1], py[1], px[2], py[2], second, turn, status);
  // The limits are ordered so that the angle grows from lo to hi along the arc; a turn of 1 means
  // it runs the other way, so start and end change places.
  float lo = turn == 1 ? a3 : a1;
  const float hi = turn == 1 ? a1 : a3;
  // An arc across angle zero has its end below its start, so lo moves down one full turn. From
  // 6.109 to 0.175 (350 to 10 degrees) becomes -0.174 to 0.175.
  const bool wraps = hi < lo;
  if (wraps) lo -= kTwoPi;

  // The box starts from the three points, but the arc can bulge beyond them. Wherever it passes a
  // quarter-turn angle, that side moves out to the circle itself. A wrapped arc is also compared
  // with the same angles less a full turn. The arc from -0.174 to 0.175 passes zero, so only x_max
  // becomes xc + r.
  float x_min = std::min({px[0], px[1], px[2]}), x_max = std::max({px[0], px[1], px[2]});
  float y_min = std::min({py[0], py[1], py[2]}), y_max = std::max({py[0], py[1], py[2]});
  if (lo <= 0.0f && 0.0f <= hi) x_max = xc + r;
  if ((lo <= 1.5707963f && 1.5707963f <= hi) || (wraps && lo <= -4.712389f)) y_max = yc + r;
  if ((lo <= 3.1415925f && 3.1415925f <= hi) || (wraps && lo <= -3.1415925f)) x_min = xc - r;
  if ((lo <= 4.712389f && 4.712389f <= hi) || (wraps && lo <= -1.5707963f)) y_min = yc - r;

  const float h = 0.5f * width;
  // Squared limits avoid a square root for each element: r = 50 and width 9 give 45.5 and 54.5, so
  // d2 must lie between 2070.25 and 2970.25.
  const float inner = (r - h) * (r - h);
  const float outer = (r + h) * (r + h);
  const REGION_RECORD& roi = data.roi;
  // The limits are taken in floating point before they become element
  // numbers, so that a far-away centre cannot overflow the conversion.
  auto element = [](float v, int32_t low, int32_t high) {
    // Turns a position into its element number, 10.3 into 11.
    const float t = std::trunc(v) + 1.0f;
    // Written as a negated comparison so that a NaN also ends at the low limit instead of reaching
    // the cast.
    if (!(t >= static_cast<float>(low))) return low;
    if (t > static_cast<float>(high)) return high;
    return static_cast<int32_t>(t);
  };
  const int32_t row_low = element(y_min - h, roi.y_start, roi.y_end);
  // The lower limit is one before the region, so an arc wholly before it gives an empty loop
  // rather than a pass over the first row.
  const int32_t row_high = std::min(roi.y_end, element(y_max + h, roi.y_start - 1, roi.y_end));
  const int32_t col_low = element(x_min - h, roi.x_start, roi.x_end);
  const int32_t col_high = std::min(roi.x_end, element(x_max + h, roi.x_start - 1, roi.x_end));
  for (int32_t row = row_low; row <= row_high; ++row)
    for (int32_t col = col_low; col <= col_high; ++col) {
      // The centre of element n lies at n - 0.5 in pixel positions.
      const float dx = static_cast<float>(col) - 0.5f - xc;
      const float dy = static_cast<float>(row) - 0.5f - yc;
      const float d2 = dx * dx + dy * dy;
      if (d2 < inner || d2 > outer) continue;
      const float a = positive_angle(dy, dx);
      // The angle runs from 0 to 2 pi but a wrapped lo is negative, so it is tried a full turn
      // lower too: with limits -0.174 and 0.175, 6.2 fails the first test but passes as -0.083.
      if ((lo <= a && a <= hi) || (wraps && lo <= a - kTwoPi && a - kTwoPi <= hi))
        data.mask[data.index(col, row)] = MASKED;
    }
  data.mask_defined = true;
}
