/*
 * Moves an image or a mask by a rotation about a centre and a shift. For images, transform_region
 * reduces the angle and picks translation, quarter turns or the general rotation, and
 * MA_2DTRANSFORM is the same call without its result about bad elements. MA_2DROTATE and
 * MA_L1TRANSFORM share one order of steps: check, form the pixel size ratio, secure the input,
 * clear the output region, then place the pixels through a MovingMap. The image is re-binned in
 * bands of output rows, the mask is sampled point by point.
 */
#include "maths/arrays/rotate.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "dialogue/runtime/parallel_rows.h"
#include "maths/arrays/arithmetic.h"
#include "maths/arrays/rotate90.h"
#include "maths/arrays/rotate_bands.h"
#include "maths/arrays/transform_common.h"
#include "maths/arrays/translate.h"
#include "maths/arrays/trirebin.h"

using namespace talvo;

namespace {

// Pixel sizes whose ratio is no finite positive number cannot place a pixel.
bool ratio_of(float x_pixel_size, float y_pixel_size, float& b) {
  // A zero x size gives infinity or NaN and sizes of opposite sign give a negative ratio, all of
  // which are refused; two negative sizes pass.
  b = y_pixel_size / x_pixel_size;
  return std::isfinite(b) && b > 0.0f;
}

}  // namespace

void MA_2DTRANSFORM(const DIM_RECORD& dim, const REGION_RECORD& region, const float* array, float x_centre,
                    float y_centre, float angle, float x_shift, float y_shift, float x_pixel_size, float y_pixel_size,
                    const DIM_RECORD& out_dim, const REGION_RECORD& out_region, float* out_array, int32_t& status) {
  transform_region(dim, region, array, x_centre, y_centre, angle, x_shift, y_shift, x_pixel_size, y_pixel_size,
                   out_dim, out_region, out_array, status);
}

bool talvo::transform_region(const DIM_RECORD& dim, const REGION_RECORD& region, const float* array, float x_centre,
                             float y_centre, float angle, float x_shift, float y_shift, float x_pixel_size,
                             float y_pixel_size, const DIM_RECORD& out_dim, const REGION_RECORD& out_region,
                             float* out_array, int32_t& status) {
  const char* position = "Subroutine MA_2DTRANSFORM V0.5 ";
  if (transform_checks_fail(dim, region, out_dim, out_region, status, position)) return false;
  // fmod keeps the sign of the angle, so negative results are raised by one turn: -1 becomes
  // 5.283185.
  float r = std::fmod(angle, 6.283185f);
  if (r < 0.0f) r = r + 6.283185f;
  // The test uses the angle as given. A full turn of 6.283185 is not caught here; it leaves r = 0
  // and goes to MA_2DROTATE90.
  if (std::fabs(angle) <= 0.00001f)
    return translate_region(dim, region, array, x_shift, y_shift, x_pixel_size, y_pixel_size, out_dim, out_region,
                            out_array, status);
  // q is the excess over the last whole quarter turn: r = 1.5712 gives about 0.0004 and counts as
  // a quarter turn, while an angle just below one leaves q near 1.57 and takes the general
  // rotation.
  const float q = std::fmod(r, 1.5707963f);
  if (q < 0.001f)
    MA_2DROTATE90(dim, region, array, x_centre, y_centre, r, x_shift, y_shift, x_pixel_size, y_pixel_size, out_dim,
                  out_region, out_array, status);
  else
    MA_2DROTATE(dim, region, array, x_centre, y_centre, r, x_shift, y_shift, x_pixel_size, y_pixel_size, out_dim,
                out_region, out_array, status);
  // The rotations do not look: their output may hold bad elements.
  return true;
}

void MA_2DROTATE(const DIM_RECORD& dim, const REGION_RECORD& region, const float* array, float x_centre,
                 float y_centre, float angle, float x_shift, float y_shift, float x_pixel_size, float y_pixel_size,
                 const DIM_RECORD& out_dim, const REGION_RECORD& out_region, float* out_array, int32_t& status) {
  const char* position = "Subroutine MA_2DROTATE V0.3 ";
  if (transform_checks_fail(dim, region, out_dim, out_region, status, position)) return;
  float b = 1.0f;
  if (!ratio_of(x_pixel_size, y_pixel_size, b)) return status_fail(status, MA_BASE + 21, position);
  // This must come before MA_RVALUE, which would otherwise clear input elements that share memory
  // with the output region.
  InputView<float> in(array, dim, region, out_array + element(out_dim, out_region.x_start, out_region.y_start),
                      region_span(out_dim, out_region));
  if (!in.ok()) return status_fail(status, MA_NO_MEMORY, position);
  MA_RVALUE(out_dim, out_region, 0.0f, out_array, status);
  if (status != STATUS_GOOD) return;
  const MovingMap m{x_centre, y_centre, x_shift, y_shift, b, std::sin(angle), std::cos(angle)};
  const TriangleRotation rotation(in, region, m, out_dim, out_region, out_array);
  // Bands of output rows on several threads; the work follows the number of
  // input pixels, which each band takes its share of.
  const int out_rows = out_region.y_end - out_region.y_start + 1;
  // Widened to 64 bits before multiplying, as 50000 x 50000 pixels already exceed a 32-bit
  // integer.
  const int64_t in_pixels = (static_cast<int64_t>(region.x_end) - region.x_start + 1) *
                            (static_cast<int64_t>(region.y_end) - region.y_start + 1);
  // An input of 1000 x 1000 pixels over 500 output rows gives 2000 per row. The lower bound
  // matters when there are fewer input pixels than output rows and the division yields 0.
  const int per_row =
      static_cast<int>(std::clamp<int64_t>(in_pixels / out_rows, 1, std::numeric_limits<int>::max()));
  // Blocks count from 0 with end excluded, while fill_rows takes first and last row inclusive:
  // with y_start = 11, the block 0 to 4 becomes rows 11 to 14.
  for_row_blocks(out_rows, per_row, [&](int first, int end) {
    rotation.fill_rows(out_region.y_start + first, out_region.y_start + end - 1);
  });
}

void MA_L1TRANSFORM(const DIM_RECORD& dim, const REGION_RECORD& region, const uint8_t* mask, float x_centre,
                    float y_centre, float angle, float x_shift, float y_shift, float x_pixel_size, float y_pixel_size,
                    const DIM_RECORD& out_dim, const REGION_RECORD& out_region, uint8_t* out_mask, int32_t& status) {
  const char* position = "Subroutine MA_L1TRANSFORM V0.3 ";
  if (transform_checks_fail(dim, region, out_dim, out_region, status, position)) return;
  float b = 1.0f;
  if (!ratio_of(x_pixel_size, y_pixel_size, b)) return status_fail(status, MA_BASE + 21, position);
  InputView<uint8_t> in(mask, dim, region, out_mask + element(out_dim, out_region.x_start, out_region.y_start),
                        region_span(out_dim, out_region));
  if (!in.ok()) return status_fail(status, MA_NO_MEMORY, position);
  // Elements that no sample reaches keep this 0.
  MA_L1VALUE(out_dim, out_region, 0, out_mask, status);
  if (status != STATUS_GOOD) return;
  const MovingMap m{x_centre, y_centre, x_shift, y_shift, b, std::sin(angle), std::cos(angle)};
  // Coordinates are tested for being finite before they become integers. X = 2.3 falls in element
  // 3, which covers 2 to 3. The flag is assigned, not combined, so where several samples land in
  // one element the last one decides, even if it is 0; changing the loop order below can therefore
  // change the mask.
  auto sample = [&](float p, float q, uint8_t flag) {
    const float X = m.X(p, q);
    const float Y = m.Y(p, q);
    if (!std::isfinite(X) || !std::isfinite(Y)) return;
    const int64_t i = floor_cell(X) + 1;
    const int64_t j = floor_cell(Y) + 1;
    if (inside_region(out_region, i, j)) out_mask[element(out_dim, i, j)] = flag;
  };
  for (int64_t y = region.y_start; y <= region.y_end; ++y) {
    const uint8_t* row = in.at(region.x_start, y);
    // Each pixel is sampled at four points half a pixel apart: pixel 5 on x at 4.5 and 5.0, and
    // likewise on y. A single sample per pixel could skip output elements once the grid is turned.
    for (float k : {0.0f, 0.5f}) {
      const float q = static_cast<float>(y) - 0.5f + k;
      for (int64_t x = region.x_start; x <= region.x_end; ++x) {
        const uint8_t flag = row[x - region.x_start];
        sample(static_cast<float>(x) - 0.5f, q, flag);
        sample(static_cast<float>(x), q, flag);
      }
    }
  }
}
