/*
 * Mirrors points, images and masks in the line through two given points. The region routines
 * reflect a few centres exactly and derive from them a grid of an origin and two steps, so that an
 * element's mirrored position is a weighted sum rather than a fresh reflection. They then walk the
 * input in storage order and push each element to where it lands: image values are added up, while
 * mask flags overwrite. The output region must be cleared after the input view is made and before
 * the first element is placed.
 */
#include "maths/arrays/reflect.h"

#include <cmath>

#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "maths/arrays/arithmetic.h"
#include "maths/arrays/intersect.h"
#include "maths/arrays/region_frame.h"
#include "maths/arrays/bad_pixels.h"
#include "maths/arrays/trirebin.h"

using namespace talvo;

// Drops a perpendicular from p to the line and goes as far again beyond its foot f, which is the
// midpoint of p and its image. For the line (0,0) to (0,10) and p = (3,4), the second point of the
// perpendicular is (-7,4), the foot is (0,4) and the result is (-3,4).
void MA_REFLECT(float x1, float y1, float x2, float y2, float px, float py, float& rx, float& ry, int32_t& status) {
  const char* position = "Subroutine MA_REFLECT V0.1 ";
  if (status_bad_on_entry(status, position)) return;
  // Equal points define no line; the perpendicular's second point would then fall on p itself.
  if (x1 == x2 && y1 == y2) return status_fail(status, MA_BASE + 21, position);
  int32_t code = 0;
  float fx = 0.0f, fy = 0.0f;
  MA_INTERSECT(x1, y1, x2, y2, px, py, px + (y1 - y2), py + (x2 - x1), code, fx, fy, status);
  rx = 2.0f * fx - px;
  ry = 2.0f * fy - py;
}

namespace {

struct Point {
  float x = 0.0f, y = 0.0f;
};

// The mirrored grid of an input region: the image of the first element's
// centre and the images of one-element steps along x and y.
struct MirrorGrid {
  // Both steps need an x and a y part, since a slanted mirror turns the axes: in the line y = x,
  // dx is (0,1) and dy is (1,0).
  Point origin, dx, dy;
};

// Checks shared by the two region reflections, the grid, and the clearing of
// the output region. False when the routine must return.
bool prepare(const DIM_RECORD& in_dim, const REGION_RECORD& in_region, float x1, float y1, float x2, float y2,
             const DIM_RECORD& out_dim, int32_t& status, std::string_view position, MirrorGrid& g) {
  if (status_bad_on_entry(status, position)) return false;
  IO_REGION_CHECK(in_dim, in_region, status);
  // An output dimension below 1 replaces whatever the region check reported, and x is tested
  // before y.
  if (out_dim.x < 1) status = 1;
  else if (out_dim.y < 1) status = 2;
  if (ma_checks_failed(status, position)) return false;
  // Pixel i spans i - 1 to i, so its centre lies at i - 0.5.
  const float xs = static_cast<float>(in_region.x_start) - 0.5f;
  const float ys = static_cast<float>(in_region.y_start) - 0.5f;
  // The first use of the line, so coincident end points are caught here, before the steps are
  // worked out.
  MA_REFLECT(x1, y1, x2, y2, xs, ys, g.origin.x, g.origin.y, status);
  if (status != STATUS_GOOD) {
    IO_STATUS_SAVE(position);
    return false;
  }
  if (in_region.x_end > in_region.x_start) {
    Point p;
    MA_REFLECT(x1, y1, x2, y2, static_cast<float>(in_region.x_end) - 0.5f, ys, p.x, p.y, status);
    const float n = static_cast<float>(in_region.x_end - in_region.x_start);
    // The step is the distance between the images of the first and last centres divided by the
    // steps between them. Columns 1 to 4 mirrored in x = 2 have end centres at 3.5 and 0.5, giving
    // (0.5 - 3.5) / 3 = -1.
    g.dx = Point{(p.x - g.origin.x) / n, (p.y - g.origin.y) / n};
  }
  if (in_region.y_end > in_region.y_start) {
    Point p;
    MA_REFLECT(x1, y1, x2, y2, xs, static_cast<float>(in_region.y_end) - 0.5f, p.x, p.y, status);
    const float n = static_cast<float>(in_region.y_end - in_region.y_start);
    g.dy = Point{(p.x - g.origin.x) / n, (p.y - g.origin.y) / n};
  }
  return true;
}

// Output element of a position, or false when it is not finite.
bool landing(float px, float py, int64_t& i, int64_t& j) {
  // Tested before the conversion, as infinity and NaN have no integer value; i and j are left
  // unset then.
  if (!std::isfinite(px) || !std::isfinite(py)) return false;
  // Position 2.3 is in element 3, and a position exactly on an edge, such as 3.0, belongs to the
  // upper element, 4.
  i = static_cast<int64_t>(real_to_floor_int(px)) + 1;
  j = static_cast<int64_t>(real_to_floor_int(py)) + 1;
  return true;
}

}  // namespace

// A zero in either sub-pixel count selects sharing by overlapped area; otherwise each element is
// cut into x_subpixels by y_subpixels points, and each point gives its equal share to the one
// output element it falls in.
void MA_RREFLECT(const DIM_RECORD& in_dim, const REGION_RECORD& in_region, const float* in_array, float x1, float y1,
                 float x2, float y2, int32_t x_subpixels, int32_t y_subpixels, const DIM_RECORD& out_dim,
                 const REGION_RECORD& out_region, float* out_array, int32_t& status) {
  const char* position = "Subroutine MA_RREFLECT V0.4 ";
  // Negative sub-pixel counts have no meaning.
  if (status == STATUS_GOOD && x_subpixels < 0) return status_fail(status, MA_BASE + 17, position);
  // Both count checks wait for a good status, so that an error already present on entry is left
  // for prepare to handle.
  if (status == STATUS_GOOD && y_subpixels < 0) return status_fail(status, MA_BASE + 18, position);
  MirrorGrid g;
  if (!prepare(in_dim, in_region, x1, y1, x2, y2, out_dim, status, position, g)) return;
  // Leaves before any address inside the output region is formed.
  if (!region_fits(out_dim, out_region)) return MA_RVALUE(out_dim, out_region, 0.0f, out_array, status);
  // Made ahead of the clearing below, and told where the output lies: were the two arrays to
  // overlap, clearing first would wipe out input still to be read.
  InputView<float> view(in_array, in_dim, in_region,
                        out_array + element(out_dim, out_region.x_start, out_region.y_start),
                        region_span(out_dim, out_region));
  if (!view.ok()) return status_fail(status, MA_NO_MEMORY, position);
  MA_RVALUE(out_dim, out_region, 0.0f, out_array, status);
  if (status != STATUS_GOOD) return;

  if (x_subpixels == 0 || y_subpixels == 0) {
    int32_t wide = 0, tall = 0;
    // Each element's cell is the mirror image of its own unit square: the
    // corner A is the image of the element's corner (x - 1, y - 1), half a
    // step before its reflected centre. Anchoring the cell at the centre
    // instead would shift the whole result by half an element and push the
    // outer half of the edge elements out of an output region that holds
    // the exact mirror image.
    for (int64_t y = in_region.y_start; y <= in_region.y_end; ++y) {
      const float* row = view.at(in_region.x_start, y);
      const float fy = static_cast<float>(y - in_region.y_start) - 0.5f;
      for (int64_t x = in_region.x_start; x <= in_region.x_end; ++x) {
        const float fx = static_cast<float>(x - in_region.x_start) - 0.5f;
        // For columns 1 to 4 mirrored in x = 2, origin.x is 3.5 and the first fx is -0.5, so A is
        // at x = 4 and B at x = 3: element 1 covers output element 4.
        const Point a{g.origin.x + fx * g.dx.x + fy * g.dy.x, g.origin.y + fx * g.dx.y + fy * g.dy.y};
        const Point b{a.x + g.dx.x, a.y + g.dx.y};
        const Point c{a.x + g.dx.x + g.dy.x, a.y + g.dx.y + g.dy.y};
        const Point d{a.x + g.dy.x, a.y + g.dy.y};
        const float v = rebin_carrier(row[x - in_region.x_start]);
        // The cell is split along its diagonal A to C into two triangles, each half of a unit cell
        // because reflection keeps areas.
        trirebin_add(a.x, a.y, b.x, b.y, c.x, c.y, v, 0.5f, out_dim, out_region, wide, tall, out_array);
        trirebin_add(a.x, a.y, c.x, c.y, d.x, d.y, v, 0.5f, out_dim, out_region, wide, tall, out_array);
      }
    }
    return;
  }

  const float nx = static_cast<float>(x_subpixels);
  const float ny = static_cast<float>(y_subpixels);
  const Point sx{g.dx.x / nx, g.dx.y / nx};
  const Point sy{g.dy.x / ny, g.dy.y / ny};
  Point s0;
  // The image of the centre of the first sub-pixel; with two sub-pixels along x the centres lie
  // 0.25 and 0.75 into the element.
  MA_REFLECT(x1, y1, x2, y2, static_cast<float>(in_region.x_start - 1) + 1.0f / (2.0f * nx),
             static_cast<float>(in_region.y_start - 1) + 1.0f / (2.0f * ny), s0.x, s0.y, status);
  // Multiplied in 64 bits, since the product of two large counts can exceed 32.
  const float divisor = static_cast<float>(static_cast<int64_t>(x_subpixels) * y_subpixels);
  for (int64_t y = in_region.y_start; y <= in_region.y_end; ++y) {
    const float* row = view.at(in_region.x_start, y);
    const float fy = static_cast<float>(y - in_region.y_start);
    for (int64_t x = in_region.x_start; x <= in_region.x_end; ++x) {
      const float fx = static_cast<float>(x - in_region.x_start);
      const float share = row[x - in_region.x_start] / divisor;
      for (int32_t b = 0; b < y_subpixels; ++b)
        for (int32_t a = 0; a < x_subpixels; ++a) {
          const float fa = static_cast<float>(a);
          const float fb = static_cast<float>(b);
          // Worked out afresh from s0 for each point instead of by repeated addition, so rounding
          // errors do not build up across the region.
          const float px = s0.x + fa * sx.x + fb * sy.x + fx * g.dx.x + fy * g.dy.x;
          const float py = s0.y + fa * sx.y + fb * sy.y + fx * g.dx.y + fy * g.dy.y;
          int64_t i, j;
          // The order matters: i and j hold values only once landing has succeeded. Shares falling
          // outside the region are dropped.
          if (landing(px, py, i, j) && inside_region(out_region, i, j)) out_array[element(out_dim, i, j)] += share;
        }
    }
  }
}

// Samples each element at four points, a quarter and three quarters of the way along x and y, and
// copies its flag to the output elements they fall in. Output elements that no point reaches keep
// the 0 from the clearing.
void MA_L1REFLECT(const DIM_RECORD& in_dim, const REGION_RECORD& in_region, const uint8_t* in_mask, float x1,
                  float y1, float x2, float y2, const DIM_RECORD& out_dim, const REGION_RECORD& out_region,
                  uint8_t* out_mask, int32_t& status) {
  const char* position = "Subroutine MA_L1REFLECT V0.4 ";
  MirrorGrid g;
  if (!prepare(in_dim, in_region, x1, y1, x2, y2, out_dim, status, position, g)) return;
  if (!region_fits(out_dim, out_region)) return MA_L1VALUE(out_dim, out_region, 0, out_mask, status);
  InputView<uint8_t> view(in_mask, in_dim, in_region,
                          out_mask + element(out_dim, out_region.x_start, out_region.y_start),
                          region_span(out_dim, out_region));
  if (!view.ok()) return status_fail(status, MA_NO_MEMORY, position);
  MA_L1VALUE(out_dim, out_region, 0, out_mask, status);
  if (status != STATUS_GOOD) return;
  // Half steps, which lead from one sample point of an element to the next.
  const Point h{g.dx.x / 2.0f, g.dx.y / 2.0f};
  const Point k{g.dy.x / 2.0f, g.dy.y / 2.0f};
  Point s0;
  MA_REFLECT(x1, y1, x2, y2, static_cast<float>(in_region.x_start - 1) + 0.25f,
             static_cast<float>(in_region.y_start - 1) + 0.25f, s0.x, s0.y, status);
  for (int64_t y = in_region.y_start; y <= in_region.y_end; ++y) {
    const uint8_t* row = view.at(in_region.x_start, y);
    const float fy = static_cast<float>(y - in_region.y_start);
    for (int64_t x = in_region.x_start; x <= in_region.x_end; ++x) {
      const float fx = static_cast<float>(x - in_region.x_start);
      const uint8_t flag = row[x - in_region.x_start];
      for (int b = 0; b < 2; ++b)
        for (int a = 0; a < 2; ++a) {
          const float px = s0.x + fx * g.dx.x + fy * g.dy.x + static_cast<float>(a) * h.x + static_cast<float>(b) * k.x;
          const float py = s0.y + fx * g.dx.y + fy * g.dy.y + static_cast<float>(a) * h.y + static_cast<float>(b) * k.y;
          int64_t i, j;
          // Assigned, not combined: where several points fall in one output element, the last in
          // input row order decides, even if its flag is 0.
          if (landing(px, py, i, j) && inside_region(out_region, i, j)) out_mask[element(out_dim, i, j)] = flag;
        }
    }
  }
}
