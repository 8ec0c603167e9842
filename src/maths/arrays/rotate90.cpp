#include "maths/arrays/rotate90.h"

#include <algorithm>
#include <cmath>

#include "maths/arrays/arithmetic.h"
#include "maths/arrays/bad_pixels.h"
#include "maths/arrays/transform_common.h"
#include "maths/arrays/translate.h"

using namespace talvo;

namespace {

// Lower-left corner of the landed square of input pixel (x, y) after n
// quarter turns about (xc, yc) and the translation (tx, ty).
void landing_corner(int32_t n, float xc, float yc, float tx, float ty, float x, float y, float& lx, float& ly) {
  switch (n) {
    case 1:
      lx = xc + yc + tx - y;
      ly = yc - xc + ty + x - 1.0f;
      break;
    case 2:
      lx = 2.0f * xc + tx - x;
      ly = 2.0f * yc + ty - y;
      break;
    default:
      lx = xc - yc + tx + y - 1.0f;
      ly = xc + yc + ty - x;
      break;
  }
}

// Exactly representable half-integers: the landing element then follows from
// integer arithmetic with the same result as the per-element computation.
bool exact_half_integer(float v) { return std::fabs(v) < 4194304.0f && 2.0f * v == std::round(2.0f * v); }

// Whole-pixel placement: each input element adds its value to the element
// that holds the moved centre of its pixel.
void place_whole(int32_t n, const InputView<float>& in, const REGION_RECORD& region, float xc, float yc, float tx,
                 float ty, const DIM_RECORD& out_dim, const REGION_RECORD& out_region, float* out) {
  if (exact_half_integer(xc) && exact_half_integer(yc) && exact_half_integer(tx) && exact_half_integer(ty)) {
    // The moved centre of pixel (x, y) lands in (kx + ax * x + bx * y,
    // ky + ay * x + by * y). The input elements that land inside the output
    // region form a rectangle, found first, so the loop needs no tests.
    float lx0, ly0;
    landing_corner(n, xc, yc, tx, ty, 0.0f, 0.0f, lx0, ly0);
    const int64_t kx = floor_cell(lx0 + 0.5f) + 1;
    const int64_t ky = floor_cell(ly0 + 0.5f) + 1;
    const int64_t ax = n == 2 ? -1 : 0, bx = n == 1 ? -1 : (n == 3 ? 1 : 0);
    const int64_t ay = n == 1 ? 1 : (n == 3 ? -1 : 0), by = n == 2 ? -1 : 0;
    // Input range of a coordinate c with output k0 + s * c in [lo, hi], s = +-1.
    auto range = [](int64_t k0, int64_t s, int64_t lo, int64_t hi, int64_t& c0, int64_t& c1) {
      c0 = s > 0 ? lo - k0 : k0 - hi;
      c1 = s > 0 ? hi - k0 : k0 - lo;
    };
    int64_t xa, xb, ya, yb;
    if (ax != 0) {  // half turn: columns from output x, rows from output y
      range(kx, ax, out_region.x_start, out_region.x_end, xa, xb);
      range(ky, by, out_region.y_start, out_region.y_end, ya, yb);
    } else {  // odd turns: columns from output y, rows from output x
      range(ky, ay, out_region.y_start, out_region.y_end, xa, xb);
      range(kx, bx, out_region.x_start, out_region.x_end, ya, yb);
    }
    xa = std::max<int64_t>(xa, region.x_start);
    xb = std::min<int64_t>(xb, region.x_end);
    ya = std::max<int64_t>(ya, region.y_start);
    yb = std::min<int64_t>(yb, region.y_end);
    // Blocks of 8 x 8 inside blocks of 256 x 256: an inner block touches
    // eight lines read and eight written, within the cache's ways; the outer
    // blocks keep partly used lines in cache until they are completed.
    constexpr int64_t B = 8, C = 256;
    for (int64_t yc0 = ya; yc0 <= yb; yc0 += C)
      for (int64_t xc0 = xa; xc0 <= xb; xc0 += C) {
        const int64_t yc1 = std::min<int64_t>(yb, yc0 + C - 1);
        const int64_t xc1 = std::min<int64_t>(xb, xc0 + C - 1);
        for (int64_t y0 = yc0; y0 <= yc1; y0 += B)
          for (int64_t x0 = xc0; x0 <= xc1; x0 += B) {
            const int64_t y1 = std::min<int64_t>(yc1, y0 + B - 1);
            const int64_t x1 = std::min<int64_t>(xc1, x0 + B - 1);
            if (ax != 0) {
              // Half turn: an input row is an output row, reversed.
              for (int64_t y = y0; y <= y1; ++y) {
                const float* row = in.at(x0, y);
                int64_t offset = static_cast<int64_t>(element(out_dim, kx + ax * x0 + bx * y, ky + by * y));
                for (int64_t x = 0; x <= x1 - x0; ++x, --offset) out[offset] += row[x];
              }
              continue;
            }
            // Odd turns: an input column is an output row; the output is
            // written along its rows.
            const float* rows[B];
            for (int64_t y = y0; y <= y1; ++y) rows[y - y0] = in.at(x0, y);
            for (int64_t x = x0; x <= x1; ++x) {
              int64_t offset = static_cast<int64_t>(element(out_dim, kx + bx * y0, ky + ay * x));
              for (int64_t y = 0; y <= y1 - y0; ++y, offset += bx) out[offset] += rows[y][x - x0];
            }
          }
      }
    return;
  }
  for (int64_t y = region.y_start; y <= region.y_end; ++y) {
    const float* row = in.at(region.x_start, y);
    for (int64_t x = region.x_start; x <= region.x_end; ++x) {
      float lx, ly;
      landing_corner(n, xc, yc, tx, ty, static_cast<float>(x), static_cast<float>(y), lx, ly);
      const float cx = lx + 0.5f;
      const float cy = ly + 0.5f;
      if (!std::isfinite(cx) || !std::isfinite(cy)) continue;
      const int64_t i = floor_cell(cx) + 1;
      const int64_t j = floor_cell(cy) + 1;
      if (inside_region(out_region, i, j)) out[element(out_dim, i, j)] += rebin_carrier(row[x - region.x_start]);
    }
  }
}

void share_turned(int32_t n, const InputView<float>& in, const REGION_RECORD& region, float xc, float yc, float tx,
                  float ty, const DIM_RECORD& out_dim, const REGION_RECORD& out_region, float* out) {
  for (int64_t y = region.y_start; y <= region.y_end; ++y) {
    const float* row = in.at(region.x_start, y);
    for (int64_t x = region.x_start; x <= region.x_end; ++x) {
      float lx, ly;
      landing_corner(n, xc, yc, tx, ty, static_cast<float>(x), static_cast<float>(y), lx, ly);
      share_unit_square(lx, ly, row[x - region.x_start], out_dim, out_region, out);
    }
  }
}

// Fraction of an interval [start, start + length) that falls in element k
// (covering [k - 1, k)), given its first and last elements; `middle` is the
// fraction of an element wholly inside.
float fraction(int64_t k, int64_t first, int64_t last, float start, float length, float middle) {
  if (k == first) return std::min(1.0f, (static_cast<float>(k) - start) / length);
  if (k == last) return std::min(1.0f, (start + length - static_cast<float>(k - 1)) / length);
  return std::min(1.0f, middle);
}

// The non-square computation on a cleared output region.
void rotate_non_square(int32_t n, const InputView<float>& in, const REGION_RECORD& region, float xc, float yc,
                       float tx, float ty, float a, float b, const DIM_RECORD& out_dim,
                       const REGION_RECORD& out_region, float* out) {
  if (n == 2) {
    for (int64_t y = region.y_start; y <= region.y_end; ++y) {
      const float* row = in.at(region.x_start, y);
      for (int64_t x = region.x_start; x <= region.x_end; ++x)
        share_unit_square(2.0f * xc + tx - static_cast<float>(x), 2.0f * yc + ty - static_cast<float>(y),
                          row[x - region.x_start], out_dim, out_region, out);
    }
    return;
  }
  for (int64_t y = region.y_start; y <= region.y_end; ++y) {
    const float fy_in = static_cast<float>(y);
    const float u = n == 1 ? (xc - 0.5f + tx) - (fy_in - 0.5f - yc) * b : (fy_in - 0.5f - yc) * b + (xc - 0.5f) + tx;
    if (!std::isfinite(u) || !std::isfinite(u + b)) continue;
    const int64_t i0 = floor_cell(u) + 1;
    const int64_t i1 = floor_cell(u + b) + 1;
    const float* row = in.at(region.x_start, y);
    for (int64_t i = std::max<int64_t>(out_region.x_start, i0); i <= std::min<int64_t>(out_region.x_end, i1); ++i) {
      const float fx = fraction(i, i0, i1, u, b, a);
      for (int64_t x = region.x_start; x <= region.x_end; ++x) {
        const float fx_in = static_cast<float>(x);
        const float v =
            n == 1 ? (fx_in - 0.5f - xc) * a + (yc - 0.5f) + ty : (yc - 0.5f + ty) - (fx_in - 0.5f - xc) * a;
        if (!std::isfinite(v) || !std::isfinite(v + a)) continue;
        const int64_t j0 = floor_cell(v) + 1;
        const int64_t j1 = floor_cell(v + a) + 1;
        const float value = rebin_carrier(row[x - region.x_start]);
        for (int64_t j = std::max<int64_t>(out_region.y_start, j0); j <= std::min<int64_t>(out_region.y_end, j1);
             ++j) {
          const float fy = fraction(j, j0, j1, v, a, b);
          if (fy != 0.0f && fx != 0.0f) out[element(out_dim, i, j)] += fy * fx * value;
        }
      }
    }
  }
}

// Pixel sizes that give no finite positive ratio cannot place a pixel.
bool usable_pixel_sizes(float x_pixel_size, float y_pixel_size, float& a, float& b) {
  a = x_pixel_size / y_pixel_size;
  b = y_pixel_size / x_pixel_size;
  return std::isfinite(a) && std::isfinite(b) && a > 0.0f && b > 0.0f;
}

}  // namespace

void MA_2DROTATE90(const DIM_RECORD& dim, const REGION_RECORD& region, const float* array, float x_centre,
                   float y_centre, float angle, float x_shift, float y_shift, float x_pixel_size, float y_pixel_size,
                   const DIM_RECORD& out_dim, const REGION_RECORD& out_region, float* out_array, int32_t& status) {
  const char* position = "Subroutine MA_2DROTATE90 V0.2 ";
  if (transform_checks_fail(dim, region, out_dim, out_region, status, position)) return;
  const float reduced = std::fmod(angle, 6.283185f);
  const int32_t n = real_to_nearest_int(reduced / 1.5707963f);
  // The output region is cleared before anything is added to it. The
  // routines called below clear it themselves (the translation writes every
  // element), after securing an input that shares the output's memory.
  const bool turns_known = n >= 1 && n <= 3;
  const float a = x_pixel_size / y_pixel_size;
  if (!(std::fabs(a - 1.0f) < 0.0001f)) {
    if (!turns_known) {
      MA_RVALUE(out_dim, out_region, 0.0f, out_array, status);
      if (status != STATUS_GOOD) return;
    }
    MA_SUB2DROT90(dim, region, array, x_centre, y_centre, n, x_shift, y_shift, x_pixel_size, y_pixel_size, out_dim,
                  out_region, out_array, status);
    return;
  }
  if (n == 0) {
    MA_2DTRANSLATE(dim, region, array, x_shift, y_shift, x_pixel_size, y_pixel_size, out_dim, out_region, out_array,
                   status);
    return;
  }
  InputView<float> in(array, dim, region, out_array + element(out_dim, out_region.x_start, out_region.y_start),
                      region_span(out_dim, out_region));
  if (!in.ok()) return status_fail(status, MA_NO_MEMORY, position);
  MA_RVALUE(out_dim, out_region, 0.0f, out_array, status);
  if (status != STATUS_GOOD || !turns_known) return;
  if (is_whole(x_shift) && is_whole(y_shift) && is_whole(2.0f * x_centre) && is_whole(2.0f * y_centre)) {
    const float tx = static_cast<float>(real_to_nearest_int(x_shift));
    const float ty = static_cast<float>(real_to_nearest_int(y_shift));
    place_whole(n, in, region, x_centre, y_centre, tx, ty, out_dim, out_region, out_array);
  } else {
    share_turned(n, in, region, x_centre, y_centre, x_shift, y_shift, out_dim, out_region, out_array);
  }
}

void MA_SUB2DROT90(const DIM_RECORD& dim, const REGION_RECORD& region, const float* array, float x_centre,
                   float y_centre, int32_t turns, float x_shift, float y_shift, float x_pixel_size,
                   float y_pixel_size, const DIM_RECORD& out_dim, const REGION_RECORD& out_region, float* out_array,
                   int32_t& status) {
  const char* position = "Subroutine MA_SUB2DROT90 V0.2 ";
  if (status_bad_on_entry(status, position)) return;
  IO_REGION_CHECK(dim, region, status);
  if (out_dim.x < 1) status = 1;
  else if (out_dim.y < 1) status = 2;
  if (status == STATUS_GOOD) IO_REGION_CHECK(out_dim, out_region, status);
  if (status == STATUS_GOOD && (turns < 1 || turns > 3)) status = 17;
  float a = 1.0f, b = 1.0f;
  if (status == STATUS_GOOD && !usable_pixel_sizes(x_pixel_size, y_pixel_size, a, b)) status = 21;
  if (ma_checks_failed(status, position)) return;
  InputView<float> in(array, dim, region, out_array + element(out_dim, out_region.x_start, out_region.y_start),
                      region_span(out_dim, out_region));
  if (!in.ok()) return status_fail(status, MA_NO_MEMORY, position);
  MA_RVALUE(out_dim, out_region, 0.0f, out_array, status);
  if (status != STATUS_GOOD) return;
  rotate_non_square(turns, in, region, x_centre, y_centre, x_shift, y_shift, a, b, out_dim, out_region, out_array);
}
