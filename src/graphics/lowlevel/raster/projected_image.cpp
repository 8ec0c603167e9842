/*
 * Paints an image onto the raster as a four-sided figure whose corners are given in world
 * coordinates. PG_3DMIMAGE checks the image and passes the workstation table's raster on to
 * PG_RAS_3DMIMAGE, which takes its scales and colour range from the same table. There the corners
 * are placed on the raster and each scan line is cut by two sides of the figure. Image coordinates
 * are interpolated along those sides, then between them, and the pixel found there gives the
 * colour. The corners must come in order around the figure, since neighbours are found by index.
 */
#include "graphics/lowlevel/raster/projected_image.h"

#include <algorithm>
#include <cmath>

#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/image_checks.h"
#include "graphics/lowlevel/workstation_table.h"
#include "maths/fitting/geometry.h"

using namespace talvo;

namespace {

// Marks a side with no finite slope; side_x also returns it, with either sign, where a level side
// gives no single crossing.
constexpr float VERTICAL = 1.7e38f;

struct Corner {
  float u = 0.0f;  // raster coordinates
  float v = 0.0f;
  float p = 0.0f;  // image coordinates
  float q = 0.0f;
};

// The line v = slope * u + intercept, except that under a slope of VERTICAL the intercept holds
// the side's raster x.
struct Side {
  float slope = 0.0f;
  float intercept = 0.0f;
};

// The raster x where the scan line meets a side.
float side_x(const Side& side, float y) {
  if (side.slope == 0.0f) return side.intercept == y ? VERTICAL : -VERTICAL;
  if (side.slope == VERTICAL) return side.intercept;
  return (y - side.intercept) / side.slope;
}

struct Boundary {
  float x = 0.0f;
  float p = 0.0f;
  float q = 0.0f;
};

// Image coordinates follow the height reached along the side: from v 10 to 20, a y of 12.5 gives f
// = 0.25, so p running from 0 to 8 is 2. A level side takes those of corner s.
Boundary on_side(const Corner& s, const Corner& t, const Side& side, float y) {
  const float dv = t.v - s.v;
  const float f = dv != 0.0f ? (y - s.v) / dv : 0.0f;
  return {side_x(side, y), s.p + f * (t.p - s.p), s.q + f * (t.q - s.q)};
}

}  // namespace

void PG_3DMIMAGE(float minimum, float maximum, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                 float y4, const IMAGE_RECORD& image, int32_t masked_colour, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_3DMIMAGE V0.4 ";
  if (status_bad_on_entry(status, POSITION)) return;
  IO_IMAGE_CHECK(image, status);
  if (status != STATUS_GOOD) return status_fail(status, PG_BASE + status, POSITION);
  PG_WORKSTATION_TABLE& t = pg_table();
  if (!t.raster_mode) {
    // The status stays good here, so a caller sees only the message.
    pg_message("WARNING: Only raster mode output is presently available for 3-d images");
    return;
  }
  PG_RAS_3DMIMAGE(minimum, maximum, x1, y1, x2, y2, x3, y3, x4, y4, image, masked_colour, t.raster_nx, t.raster_ny,
                  t.raster.data(), status);
}

void PG_RAS_3DMIMAGE(float minimum, float maximum, float x1, float y1, float x2, float y2, float x3, float y3,
                     float x4, float y4, const IMAGE_RECORD& image, int32_t masked_colour, int32_t nx, int32_t ny,
                     uint8_t* raster, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_3DMIMAGE V0.5 ";
  if (status_bad_on_entry(status, "Subroutine PG_RAS_3DMIMAGE V0.5 ")) return;
  IO_IMAGE_CHECK(image, status);
  if (status != STATUS_GOOD) return status_fail(status, PG_BASE + status, POSITION);
  if (nx < 1) return status_fail(status, PG_BASE + 1, POSITION);
  if (ny < 1) return status_fail(status, PG_BASE + 2, POSITION);
  // A region that starts before the array would be addressed outside it.
  const int32_t fault = pg_image_fault(image);
  if (fault != 0) return status_fail(status, PG_BASE + fault, POSITION);
  if (raster == nullptr || image.data.empty()) return;

  const PG_WORKSTATION_TABLE& t = pg_table();
  const int32_t xs = image.roi.x_start;
  const int32_t ys = image.roi.y_start;
  const int32_t xe = image.roi.x_end;
  const int32_t ye = image.roi.y_end;
  // Both ends of the region count: 11 to 20 is 10 pixels.
  const float nxi = static_cast<float>(xe - xs + 1);
  const float nyi = static_cast<float>(ye - ys + 1);

  float range = maximum - minimum;
  // Equal or reversed limits would give a division by zero or a negative scale, so the range
  // becomes 1.
  if (range < 1e-36f) range = 1.0f;
  const float colours = static_cast<float>(t.image_last - t.image_first + 1);
  // A range wider than the largest value has its width taken in double
  // precision.
  const float scale = std::isinf(range) ? static_cast<float>(colours / (static_cast<double>(maximum) - minimum))
                                        : colours / range;

  Corner c[4];
  const float wx[4] = {x1, x2, x3, x4};
  const float wy[4] = {y1, y2, y3, y4};
  const float ip[4] = {0.0f, nxi, nxi, 0.0f};
  const float iq[4] = {0.0f, 0.0f, nyi, nyi};
  float v_min = 0.0f;
  float v_max = 0.0f;
  for (int k = 0; k < 4; ++k) {
    c[k] = {t.raster_x_scale * wx[k] + t.raster_x_offset, t.raster_y_scale * wy[k] + t.raster_y_offset, ip[k], iq[k]};
    v_min = k == 0 ? c[k].v : std::min(v_min, c[k].v);
    v_max = k == 0 ? c[k].v : std::max(v_max, c[k].v);
  }

  // The lowest corner, its neighbours and the corner opposite it.
  int low = 3;
  // Where two neighbouring corners share the smallest v, the one chosen has the other as its next:
  // 0 before 1, 1 before 2, 2 before 3, and 3 before 0. The level side then lies between low and
  // next, and scan lines above it go straight to the side from next to opposite.
  if (c[0].v - v_min < 0.005f && c[3].v - v_min > 0.005f)
    low = 0;
  else if (c[1].v - v_min < 0.5f)
    low = 1;
  else if (c[2].v - v_min < 0.5f)
    low = 2;
  const int next = (low + 1) % 4;
  const int previous = (low + 3) % 4;
  const int opposite = (low + 2) % 4;
  // Boundary a is traced through the previous corner and b through the next; they trade places
  // when next lies further left, so that a is the left one.
  const bool swap = c[next].u < c[previous].u;

  // The sides 1-2, 2-3, 3-4 and 4-1, each as the line between its corners;
  // side k joins corner k and corner k + 1.
  Side sides[4];
  const int ends[4][2] = {{0, 1}, {1, 2}, {3, 2}, {0, 3}};
  for (int k = 0; k < 4; ++k) {
    const Corner& a = c[ends[k][0]];
    const Corner& b = c[ends[k][1]];
    bool defined = false;
    int32_t slope_status = STATUS_GOOD;
    MA_SLOPE(a.u, a.v, b.u, b.v, defined, sides[k].slope, sides[k].intercept, slope_status);
    // A side without a defined line ends the call before any pixel is written, and the status is
    // left as it was.
    if (!defined) return;
    // Nearly level and nearly upright sides are snapped, so side_x never divides by a tiny slope
    // or relies on a huge intercept. An upright side is put midway between its ends.
    if (std::fabs(sides[k].slope) <= 1e-5f) {
      sides[k].slope = 0.0f;
    } else if (std::fabs(sides[k].slope) >= 100000.0f) {
      sides[k].slope = VERTICAL;
      sides[k].intercept = (a.u + b.u) / 2.0f;
    }
  }
  // Expects neighbouring corners, in either order: 2 and 1 give sides[1], while 0 and 3 wrap round
  // to the last side.
  auto side_of = [&](int a, int b) -> const Side& {
    const int lo = std::min(a, b);
    const int hi = std::max(a, b);
    if (lo == 0 && hi == 3) return sides[3];
    return sides[lo];
  };

  // Takes the rows whose centre, r - 0.5, lies within the figure: v from 10 to 20 gives rows 11 to
  // 20, with centres 10.5 to 19.5.
  const int32_t r_first = std::max(real_to_int(v_min + 1.4999f), 1);
  const int32_t r_last = std::min(real_to_int(v_max + 0.5f), ny);
  // The mask is read with the pixel's own index, so one of another size is ignored.
  const bool use_mask = image.mask_defined && image.mask.size() == image.data.size();
  auto colour_of = [&](float p, float q) -> uint8_t {
    // At the far edge p equals the region's width, one column too many; the clamp brings it back
    // to xe.
    const int32_t col = std::clamp(xs + real_to_int(p), xs, xe);
    const int32_t row = std::clamp(ys + real_to_int(q), ys, ye);
    const std::size_t at = image.index(col, row);
    if (use_mask && (image.mask[at] & 1u)) return static_cast<uint8_t>(masked_colour & 0xFF);
    // With limits 0 and 100 and colours 16 to 115 the scale is 1: a value of 50 gives 66, and 100
    // gives 116, which is clamped to 115.
    const int32_t index = real_to_nearest_int((static_cast<double>(image.data[at]) - minimum) * scale) + t.image_first;
    return static_cast<uint8_t>(std::clamp(index, t.image_first, t.image_last) & 0xFF);
  };

  for (int32_t r = r_first; r <= r_last; ++r) {
    const float y = static_cast<float>(r) - 0.5f;
    // Up to the height of the neighbouring corner the boundary is the side from the lowest corner;
    // beyond it, the side on to the opposite corner.
    Boundary a = y <= c[previous].v ? on_side(c[low], c[previous], side_of(low, previous), y)
                                    : on_side(c[previous], c[opposite], side_of(previous, opposite), y);
    Boundary b = y <= c[next].v ? on_side(c[low], c[next], side_of(low, next), y)
                                : on_side(c[next], c[opposite], side_of(next, opposite), y);
    if (swap) std::swap(a, b);
    // Columns touched only in part are included: boundaries at 3.2 and 7.6 give columns 4 to 8.
    const int32_t c_first = std::max(real_to_int(a.x), 0) + 1;
    const int32_t c_last = std::min(real_to_int(b.x) + 1, nx);
    if (c_last < c_first) continue;
    // With raster_origin set the rows are stored in reverse, so row 1 of 100 goes to stored row
    // 100.
    const int32_t raster_row = t.raster_origin ? ny + 1 - r : r;
    uint8_t* line = raster + static_cast<std::size_t>(raster_row - 1) * static_cast<std::size_t>(nx);
    const float span = b.x - a.x;
    // A span this narrow would make the division below unstable, so its columns take the colour at
    // the left boundary.
    if (span <= 0.1f) {
      std::fill(line + (c_first - 1), line + c_last, colour_of(a.p, a.q));
      continue;
    }
    for (int32_t col = c_first; col <= c_last; ++col) {
      // Measured at the column's centre, which can lie just outside the boundaries at either end;
      // f then leaves 0 to 1, and the clamps in colour_of keep the pixel inside the region.
      const float f = (static_cast<float>(col) - 0.5f - a.x) / span;
      line[col - 1] = colour_of(a.p + f * (b.p - a.p), a.q + f * (b.q - a.q));
    }
  }
}
