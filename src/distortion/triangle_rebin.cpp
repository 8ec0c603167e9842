#include <algorithm>
#include <cmath>

#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "distortion/spatial_workers.h"
#include "maths/arrays/bad_pixels.h"
#include "maths/arrays/trirebin.h"

namespace talvo {

float rebin_triangle_area(float x1, float y1, float x2, float y2, float x3, float y3) {
  // A quotient that is not a number (0 / 0) or infinite never counts as
  // aligned.
  auto aligned = [](float difference, float base) { return std::fabs(difference / base) < 1.0e-5f; };
  if (aligned(x2 - x1, x1)) return std::fabs(0.5f * (y2 - y1) * (x3 - x1));
  if (aligned(x3 - x1, x1)) return std::fabs(0.5f * (x2 - x1) * (y3 - y1));
  if (aligned(x3 - x2, x2)) return std::fabs(0.5f * (x3 - x1) * (y3 - y2));
  if (aligned(y2 - y1, y1)) return std::fabs(0.5f * (x2 - x1) * (y3 - y1));
  if (aligned(y3 - y1, y1)) return std::fabs(0.5f * (y2 - y1) * (x3 - x1));
  if (aligned(y3 - y2, y2)) return std::fabs(0.5f * (x3 - x2) * (y3 - y1));
  // a and b the corners of smallest and largest x, c the third.
  float px[3] = {x1, x2, x3};
  float py[3] = {y1, y2, y3};
  int a = 0;
  int b = 0;
  for (int i = 1; i < 3; ++i) {
    if (px[i] < px[a]) a = i;
    if (px[i] > px[b]) b = i;
  }
  if (a == b) b = (a + 1) % 3;
  const int c = 3 - a - b;
  return std::fabs(0.5f * (px[b] - px[a]) *
                   ((py[c] - py[a]) - (py[b] - py[a]) * (px[c] - px[a]) / (px[b] - px[a])));
}

}  // namespace talvo

namespace {

void warn_ignored_triangles(int32_t count, std::string_view direction, int32_t& status) {
  if (count <= 0) return;
  IO_WRITE("WARNING: " + talvo::format_i(count, 10) + " triangles have been ignored, because they require",
           status);
  IO_WRITE("         re-binning into more than three output pixels " + std::string(direction), status);
}

}  // namespace

void TVO_CORR6_SPATIAL(int32_t xs, int32_t ys, int32_t xe, int32_t ye, const talvo::SPLINE_SURFACE_VALUES& x_distortion,
                       const talvo::SPLINE_SURFACE_VALUES& y_distortion, const talvo::spline_block_arrays& arrays,
                       const talvo::IMAGE_RECORD& input, talvo::IMAGE_RECORD& output, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_CORR6_SPATIAL V0.9";
  if (talvo::status_bad_on_entry(status, position)) return;
  int32_t check = talvo::STATUS_GOOD;
  IO_IMAGE_CROSSCHECK(input, output, check);
  if (check != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::TVO_BASE + check, position);

  talvo::spline_row_blocks blocks(input, xs, xe, x_distortion, y_distortion, arrays, status);
  if (status != talvo::STATUS_GOOD) return talvo::status_fail(status, status, position);
  const float x1 = input.XAXIS[0];
  const float y1 = input.YAXIS[0];
  const float threshold = talvo::overload_threshold(input);
  const int32_t nc = xe - xs + 1;
  const talvo::DIM_RECORD out_dim = output.dim;
  // The region handed to the re-binning is checked here once for the image.
  int32_t region_check = talvo::STATUS_GOOD;
  IO_REGION_CHECK(out_dim, output.roi, region_check);
  if (region_check != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::MA_BASE + region_check, position);
  float* out = output.data.data();

  IO_WRITE("INFO: Starting to correct data for spatial distortion", status);
  float start_time = 0.0f;
  float start_cpu = 0.0f;
  IO_TIMES(start_time, start_cpu, status);

  int32_t x_ignored = 0;
  int32_t y_ignored = 0;
  int32_t s = ys;
  int32_t next_block = ys;
  for (int32_t y = ys; y <= ye && status == talvo::STATUS_GOOD; ++y) {
    if (y == next_block) {
      s = y;
      const int32_t m = blocks.evaluate(s, ye, status);
      if (status != talvo::STATUS_GOOD) break;
      // Distortions become corner positions in output pixel coordinates.
      for (int32_t j = 1; j <= m; ++j) {
        const float fy = blocks.row_edge(j) + 0.5f - y1;
        for (int32_t k = 1; k <= nc + 1; ++k) {
          blocks.dx(k, j) = blocks.column_edge(k) + 0.5f - x1 + blocks.dx(k, j);
          blocks.dy(k, j) = fy + blocks.dy(k, j);
        }
      }
      next_block = s + arrays.block_rows - 1;
    }
    const int32_t r = y - s + 1;
    const float* row = input.data.data() + input.index(1, y);
    for (int32_t i = 1; i <= nc; ++i) {
      // A bad pixel is carried as a NaN into the pixels it shares with.
      const float v = talvo::rebin_carrier(row[xs + i - 2]);
      const float llx = blocks.dx(i, r), lly = blocks.dy(i, r);
      const float lrx = blocks.dx(i + 1, r), lry = blocks.dy(i + 1, r);
      const float ulx = blocks.dx(i, r + 1), uly = blocks.dy(i, r + 1);
      const float urx = blocks.dx(i + 1, r + 1), ury = blocks.dy(i + 1, r + 1);
      if (v >= threshold) {
        const float min_x = std::min({llx, lrx, ulx, urx});
        const float max_x = std::max({llx, lrx, ulx, urx});
        const float min_y = std::min({lly, lry, uly, ury});
        const float max_y = std::max({lly, lry, uly, ury});
        // The pixels that hold the corners, kept to the output: a pixel
        // that lies wholly before the first column or row, or beyond the
        // last, marks none.
        const int32_t c0 = std::clamp(talvo::real_to_floor_int(min_x), 0, out_dim.x) + 1;
        const int32_t c1 = std::min(talvo::real_to_floor_int(max_x), out_dim.x - 1) + 1;
        const int32_t r0 = std::clamp(talvo::real_to_floor_int(min_y), 0, out_dim.y) + 1;
        const int32_t r1 = std::min(talvo::real_to_floor_int(max_y), out_dim.y - 1) + 1;
        for (int32_t q = r0; q <= r1; ++q)
          for (int32_t p = c0; p <= c1; ++p) out[static_cast<std::size_t>(q - 1) * out_dim.x + (p - 1)] += v;
        continue;
      }
      const float a1 = talvo::rebin_triangle_area(llx, lly, lrx, lry, ulx, uly);
      const float a2 = talvo::rebin_triangle_area(urx, ury, lrx, lry, ulx, uly);
      if (!(a1 + a2 > 1.0e-6f)) continue;
      const float per_area = v / (a1 + a2);
      talvo::trirebin_add(llx, lly, lrx, lry, ulx, uly, per_area, a1, out_dim, output.roi, x_ignored, y_ignored, out);
      talvo::trirebin_add(urx, ury, lrx, lry, ulx, uly, per_area, a2, out_dim, output.roi, x_ignored, y_ignored, out);
    }
    talvo::report_rows_rebinned(y - ys + 1, ye - ys + 1, 200, status);
  }
  if (status != talvo::STATUS_GOOD) return talvo::status_fail(status, status, position);

  talvo::report_correction_times(start_time, start_cpu, status);
  warn_ignored_triangles(x_ignored, "(X-direction).", status);
  warn_ignored_triangles(y_ignored, "(Y-direction).", status);
}
