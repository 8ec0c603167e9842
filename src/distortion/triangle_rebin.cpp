#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "distortion/carried_mask.h"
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

// The corners of a pixel moved into output pixel coordinates: lower left,
// lower right, upper left and upper right.
struct pixel_corners {
  float llx, lly, lrx, lry, ulx, uly, urx, ury;
};

// The output elements of the region that the pixel's value reaches: those
// of a share above 0 of either of its two triangles, exactly the elements
// to which the re-binning carries a not-a-number value. The triangles'
// markers go into a scratch image of the output's size, made at the first
// pixel asked about, so that they are cut by the same grid lines as the
// values; the elements are then read back, and cleared, over the cells
// that hold each triangle's span, beyond which the re-binning adds nothing.
class reached_elements {
 public:
  reached_elements(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region) : dim_(dim), region_(region) {}

  // Calls reach(p, q) once for each element (p, q) that the pixel reaches.
  template <typename Reach>
  void visit(const pixel_corners& k, float a1, float a2, Reach&& reach) {
    if (scratch_.empty()) scratch_.assign(static_cast<std::size_t>(dim_.x) * static_cast<std::size_t>(dim_.y), 0.0f);
    mark(k.llx, k.lly, k.lrx, k.lry, k.ulx, k.uly, a1);
    mark(k.urx, k.ury, k.lrx, k.lry, k.ulx, k.uly, a2);
    collect(std::min({k.llx, k.lrx, k.ulx}), std::max({k.llx, k.lrx, k.ulx}), std::min({k.lly, k.lry, k.uly}),
            std::max({k.lly, k.lry, k.uly}), reach);
    collect(std::min({k.urx, k.lrx, k.ulx}), std::max({k.urx, k.lrx, k.ulx}), std::min({k.ury, k.lry, k.uly}),
            std::max({k.ury, k.lry, k.uly}), reach);
  }

 private:
  void mark(float x1, float y1, float x2, float y2, float x3, float y3, float area) {
    int32_t wide = 0;
    int32_t tall = 0;
    talvo::trirebin_add(x1, y1, x2, y2, x3, y3, std::numeric_limits<float>::quiet_NaN(), area, dim_, region_, wide,
                        tall, scratch_.data());
  }

  // The marked elements among the cells of the region that hold a
  // triangle's span, each cleared once it is given to reach. A triangle
  // of more than four cells each way is one the re-binning passes over.
  template <typename Reach>
  void collect(float min_x, float max_x, float min_y, float max_y, Reach& reach) {
    if (!(max_x - min_x < 4.0f && max_y - min_y < 4.0f)) return;
    const int32_t c0 = std::max(talvo::real_to_floor_int(min_x) + 1, region_.x_start);
    const int32_t c1 = std::min(talvo::real_to_floor_int(max_x) + 1, region_.x_end);
    const int32_t r0 = std::max(talvo::real_to_floor_int(min_y) + 1, region_.y_start);
    const int32_t r1 = std::min(talvo::real_to_floor_int(max_y) + 1, region_.y_end);
    for (int32_t q = r0; q <= r1; ++q)
      for (int32_t p = c0; p <= c1; ++p) {
        float& cell = scratch_[static_cast<std::size_t>(q - 1) * static_cast<std::size_t>(dim_.x) + (p - 1)];
        if (cell == 0.0f) continue;
        cell = 0.0f;
        reach(p, q);
      }
  }

  talvo::DIM_RECORD dim_;
  talvo::REGION_RECORD region_;
  std::vector<float> scratch_;
};

// Masks the output elements that the masked pixels of columns xs to
// xs + nc - 1 of the row reach: the row's mask counted from column 1, its
// corners in block row r from column xs. Kept out of line, so that it
// takes no registers from the re-binning loop.
[[gnu::noinline]] void mask_reached_elements(talvo::spline_row_blocks& blocks, int32_t r, int32_t xs, int32_t nc,
                                             const uint8_t* mask_row, reached_elements& reached,
                                             talvo::IMAGE_RECORD& output) {
  const int32_t xe = xs + nc - 1;
  for (int32_t c = talvo::next_masked(mask_row, xs, xe); c <= xe; c = talvo::next_masked(mask_row, c + 1, xe)) {
    const int32_t i = c - xs + 1;
    const pixel_corners k{blocks.dx(i, r),     blocks.dy(i, r),     blocks.dx(i + 1, r),     blocks.dy(i + 1, r),
                          blocks.dx(i, r + 1), blocks.dy(i, r + 1), blocks.dx(i + 1, r + 1), blocks.dy(i + 1, r + 1)};
    const float a1 = talvo::rebin_triangle_area(k.llx, k.lly, k.lrx, k.lry, k.ulx, k.uly);
    const float a2 = talvo::rebin_triangle_area(k.urx, k.ury, k.lrx, k.lry, k.ulx, k.uly);
    if (!(a1 + a2 > 1.0e-6f)) continue;
    reached.visit(k, a1, a2, [&](int32_t p, int32_t q) { output.mask[output.index(p, q)] |= 1u; });
  }
}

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
  reached_elements reached(out_dim, output.roi);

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
      const float a1 = talvo::rebin_triangle_area(llx, lly, lrx, lry, ulx, uly);
      const float a2 = talvo::rebin_triangle_area(urx, ury, lrx, lry, ulx, uly);
      if (!(a1 + a2 > 1.0e-6f)) continue;
      // An over-loaded pixel adds its whole value to each element that
      // takes a share of it, and to no other.
      if (v >= threshold) {
        reached.visit({llx, lly, lrx, lry, ulx, uly, urx, ury}, a1, a2, [&](int32_t p, int32_t q) {
          out[static_cast<std::size_t>(q - 1) * static_cast<std::size_t>(out_dim.x) + (p - 1)] += v;
        });
        continue;
      }
      const float per_area = v / (a1 + a2);
      talvo::trirebin_add(llx, lly, lrx, lry, ulx, uly, per_area, a1, out_dim, output.roi, x_ignored, y_ignored, out);
      talvo::trirebin_add(urx, ury, lrx, lry, ulx, uly, per_area, a2, out_dim, output.roi, x_ignored, y_ignored, out);
    }
    // A masked pixel masks every element that its value has reached.
    if (const uint8_t* mask_row = talvo::carried_mask_row(input, output, y, xs, xe))
      mask_reached_elements(blocks, r, xs, nc, mask_row, reached, output);
    talvo::report_rows_rebinned(y - ys + 1, ye - ys + 1, 200, status);
  }
  if (status != talvo::STATUS_GOOD) return talvo::status_fail(status, status, position);

  talvo::report_correction_times(start_time, start_cpu, status);
  warn_ignored_triangles(x_ignored, "(X-direction).", status);
  warn_ignored_triangles(y_ignored, "(Y-direction).", status);
}
