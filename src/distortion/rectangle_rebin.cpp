#include <algorithm>
#include <cmath>
#include <limits>

#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "distortion/carried_mask.h"
#include "distortion/spatial_workers.h"
#include "maths/arrays/bad_pixels.h"

namespace talvo {

float overload_threshold(const IMAGE_RECORD& record) {
  return record.overload_value < 0.0f ? std::numeric_limits<float>::infinity() : record.overload_value;
}

void report_rows_rebinned(int32_t done, int32_t total, int32_t every, int32_t& status) {
  if (done % every != 0) return;
  const int32_t percent = real_to_int(static_cast<float>(done) * 100.0f / static_cast<float>(total));
  IO_WRITE("INFO: Number of rows re-binned = " + format_i(done, 6) + " (" + format_i(percent, 3) + "%)", status);
}

void report_correction_times(float start_time, float start_cpu, int32_t& status) {
  float time = 0.0f;
  float cpu = 0.0f;
  IO_TIMES(time, cpu, status);
  IO_WRITE("INFO: Time for correction = " + format_f(time - start_time, 12, 2) + " seconds", status);
  IO_WRITE("INFO: CPU Time for correction = " + format_f(cpu - start_cpu, 12, 2) + " seconds", status);
}

}  // namespace talvo

namespace {

// The output pixel that holds the pixel coordinate v, moved by the given
// amount: pixel i covers [i - 1, i), before the first pixel (0, -1, ...) as
// inside the output. The coordinate is moved by 2^20 pixels, exactly in
// double precision, so that truncation gives the floor; a coordinate more
// than 2^20 pixels before the output, or not a number, counts as lying
// there, and one beyond 2E9 pixels as lying at 2E9: the clamp keeps the
// conversion defined. Taken twice for every pixel, so kept to a few
// instructions without a branch.
inline int32_t pixel_holding(float v, double moved = 0.0) {
  constexpr double kOffset = 1048576.0;
  const double shifted = std::min(2.0e9, std::max(0.0, static_cast<double>(v) + (kOffset + moved)));
  return static_cast<int32_t>(shifted) - 1048576 + 1;
}

// The shares of the output pixels first, first + 1, ... that an interval
// [low, high) of pixel coordinates covers, at most four of them; pixels
// before the first or beyond the last of the output among them, so that
// what leaves the output is a share of no pixel of it. False when the
// interval needs more output pixels or is folded; the single share is then
// 0. The last share is 0 when the interval ends on a pixel edge.
bool interval_shares(float low, float high, int32_t& first, int32_t& last, float shares[4]) {
  first = pixel_holding(low);
  last = pixel_holding(high);
  const float w = high - low;
  switch (last - first) {
    case 0:
      shares[0] = 1.0f;
      return true;
    case 1:
      shares[0] = (static_cast<float>(first) - low) / w;
      shares[1] = 1.0f - shares[0];
      return true;
    case 2:
      shares[0] = (static_cast<float>(first) - low) / w;
      shares[1] = 1.0f / w;
      shares[2] = 1.0f - shares[0] - shares[1];
      return true;
    case 3:
      shares[0] = (static_cast<float>(first) - low) / w;
      shares[1] = 1.0f / w;
      shares[2] = shares[1];
      shares[3] = 1.0f - shares[0] - shares[1] - shares[2];
      return true;
    default:
      last = first;
      shares[0] = 0.0f;
      return false;
  }
}

// The tolerance of the re-binning at a grid line: as the triangle
// re-binning counts a part that passes its last grid line by less than
// this to the element before the line.
constexpr double kEdgeTolerance = 0.005;

// The output pixels first .. last that an interval [low, high) reaches with
// a share that counts: those it covers, less one that it enters by less
// than the tolerance at either end, such as a corner moved onto a grid line
// can miss it by a rounding error. None (last < first) when the interval
// needs more than four output pixels or is folded: the re-binning passes
// over it.
void reached_pixels(float low, float high, int32_t& first, int32_t& last) {
  const int32_t lowest = pixel_holding(low);
  const int32_t highest = pixel_holding(high);
  if (highest - lowest < 0 || highest - lowest > 3) {
    first = 1;
    last = 0;
    return;
  }
  // An interval within the tolerance of one line lies in the pixel that
  // holds it.
  first = std::min(pixel_holding(low, kEdgeTolerance), highest);
  last = std::max(pixel_holding(high, -kEdgeTolerance), first);
}

// The edges of the pixels of a row in output pixel coordinates: pixel i
// (column xs + i - 1) from its left edge, the right edge of the pixel
// before it (first_left for the first), to right(i), and from bottom(i) to
// top(i). Each edge is moved by the mean distortion at its two end corners:
// x and y distortions along the row's lower (dx0, dy0) and upper (dx1,
// dy1) edge row, at column edges 1, 2, ...
struct row_edges {
  const float* dx0;
  const float* dx1;
  const float* dy0;
  const float* dy1;
  const float* x_axis;
  int32_t xs;
  float hx;
  float x1;
  float bottom_base;
  float top_base;

  float first_left() const { return 0.5f * (dx0[0] + dx1[0]) + x_axis[xs - 1] - x1; }
  float right(int32_t i) const { return 0.5f * (dx0[i] + dx1[i]) + x_axis[xs + i - 2] + 2.0f * hx - x1; }
  float bottom(int32_t i) const { return 0.5f * (dy0[i - 1] + dy0[i]) + bottom_base; }
  float top(int32_t i) const { return 0.5f * (dy1[i - 1] + dy1[i]) + top_base; }
};

// Masks the output pixels that the masked pixels among the nc pixels of
// the row reach: those of a share that counts, the same for an over-loaded
// pixel as for any other. The row's mask is counted from column 1. Kept
// out of line, so that it takes no registers from the re-binning loop.
[[gnu::noinline]] void mask_reached_pixels(const row_edges& edges, int32_t nc, const uint8_t* mask_row,
                                           talvo::IMAGE_RECORD& output) {
  const int32_t xe = edges.xs + nc - 1;
  for (int32_t c = talvo::next_masked(mask_row, edges.xs, xe); c <= xe; c = talvo::next_masked(mask_row, c + 1, xe)) {
    const int32_t i = c - edges.xs + 1;
    int32_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    reached_pixels(i == 1 ? edges.first_left() : edges.right(i - 1), edges.right(i), c0, c1);
    reached_pixels(edges.bottom(i), edges.top(i), r0, r1);
    talvo::mask_block(output, std::max(c0, 1), std::min(c1, output.dim.x), std::max(r0, 1),
                      std::min(r1, output.dim.y));
  }
}

// Adds the whole of an over-loaded pixel's value, or a bad pixel's NaN, to
// each output pixel that the rectangle [left, right) x [bottom, top)
// reaches with a share that counts, and to no other. Kept out of line, so that it
// takes no registers from the re-binning loop.
[[gnu::noinline]] void add_whole(float v, float left, float right, float bottom, float top,
                                 talvo::IMAGE_RECORD& output) {
  int32_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
  reached_pixels(left, right, c0, c1);
  reached_pixels(bottom, top, r0, r1);
  c0 = std::max(c0, 1);
  c1 = std::min(c1, output.dim.x);
  r1 = std::min(r1, output.dim.y);
  for (int32_t q = std::max(r0, 1); q <= r1; ++q) {
    float* out_row = output.data.data() + output.index(1, q);
    for (int32_t p = c0; p <= c1; ++p) out_row[p - 1] += v;
  }
}

void warn_ignored(int32_t count, std::string_view direction, int32_t& status) {
  if (count <= 0) return;
  IO_WRITE("WARNING: " + talvo::format_i(count, 10) + " input pixels have been ignored, because they require",
           status);
  IO_WRITE("         re-binning into more than four output pixels " + std::string(direction), status);
}

}  // namespace

void TVO_CORR5_SPATIAL(int32_t xs, int32_t ys, int32_t xe, int32_t ye, const talvo::SPLINE_SURFACE_VALUES& x_distortion,
                       const talvo::SPLINE_SURFACE_VALUES& y_distortion, const talvo::spline_block_arrays& arrays,
                       const talvo::IMAGE_RECORD& input, talvo::IMAGE_RECORD& output, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_CORR5_SPATIAL V0.6";
  if (talvo::status_bad_on_entry(status, position)) return;
  int32_t check = talvo::STATUS_GOOD;
  IO_IMAGE_CROSSCHECK(input, output, check);
  if (check != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::TVO_BASE + check, position);

  talvo::spline_row_blocks blocks(input, xs, xe, x_distortion, y_distortion, arrays, status);
  if (status != talvo::STATUS_GOOD) return talvo::status_fail(status, status, position);
  const float hx = blocks.hx();
  const float hy = blocks.hy();
  const float x1 = input.XAXIS[0];
  const float y1 = input.YAXIS[0];
  const float threshold = talvo::overload_threshold(input);
  const int32_t nc = xe - xs + 1;
  const int32_t out_x = output.dim.x;
  const int32_t out_y = output.dim.y;
  float* out = output.data.data();

  IO_WRITE("INFO: Correcting data for spatial distortion", status);
  float start_time = 0.0f;
  float start_cpu = 0.0f;
  IO_TIMES(start_time, start_cpu, status);

  int32_t x_ignored = 0;
  int32_t y_ignored = 0;
  int32_t s = ys;
  int32_t next_block = ys;
  for (int32_t y = ys; y <= ye && status == talvo::STATUS_GOOD; ++y) {
    if (y == next_block) {
      IO_WRITE("WARNING NOT WORKING AT PRESENT", status);
      s = y;
      blocks.evaluate(s, ye, status);
      if (status != talvo::STATUS_GOOD) break;
      next_block = s + arrays.block_rows - 1;
    }
    const float* row = input.data.data() + input.index(1, y);
    const float bottom_base = input.YAXIS[static_cast<std::size_t>(y - 1)] - y1;
    const int32_t r = y - s + 1;
    const row_edges edges{&blocks.dx(1, r), &blocks.dx(1, r + 1), &blocks.dy(1, r), &blocks.dy(1, r + 1),
                          input.XAXIS.data(), xs, hx, x1, bottom_base, bottom_base + 2.0f * hy};
    float left = edges.first_left();
    for (int32_t i = 1; i <= nc; ++i) {
      const int32_t c = xs + i - 1;
      const float right = edges.right(i);
      const float bottom = edges.bottom(i);
      const float top = edges.top(i);
      float sx[4];
      float sy[4];
      int32_t a = 0;
      int32_t b = 0;
      int32_t a2 = 0;
      int32_t b2 = 0;
      if (!interval_shares(left, right, a, b, sx)) ++x_ignored;
      if (!interval_shares(bottom, top, a2, b2, sy)) ++y_ignored;
      const float low = left;
      left = right;

      // An over-loaded pixel adds its whole value, and a bad pixel is
      // carried as a NaN, into the pixels it reaches, and only into those.
      const float v = talvo::rebin_carrier(row[c - 1]);
      if (v >= threshold || std::isnan(v)) {
        add_whole(v, low, right, bottom, top, output);
        continue;
      }
      const int32_t c0 = std::max(a, 1);
      const int32_t c1 = std::min(b, out_x);
      const int32_t r0 = std::max(a2, 1);
      const int32_t r1 = std::min(b2, out_y);
      for (int32_t q = r0; q <= r1; ++q) {
        float* out_row = out + static_cast<std::size_t>(q - 1) * static_cast<std::size_t>(out_x);
        const float vy = v * sy[q - a2];
        for (int32_t p = c0; p <= c1; ++p) out_row[p - 1] += vy * sx[p - a];
      }
    }
    // A masked pixel masks every pixel that its value has reached.
    if (const uint8_t* mask_row = talvo::carried_mask_row(input, output, y, xs, xe))
      mask_reached_pixels(edges, nc, mask_row, output);
    talvo::report_rows_rebinned(y - ys + 1, ye - ys + 1, 500, status);
  }
  if (status != talvo::STATUS_GOOD) return talvo::status_fail(status, status, position);

  talvo::report_correction_times(start_time, start_cpu, status);
  warn_ignored(x_ignored, "(X-direction).", status);
  warn_ignored(y_ignored, "(Y-direction).", status);
}
