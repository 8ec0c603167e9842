/*
 * Estimates a background under an image and subtracts it, by dividing the data in a moving window
 * by a half-ellipsoid profile and keeping the smallest quotient. MA_ROLLINGBALL checks both
 * records, computes the part of the profile it needs once, secures the input against overlap with
 * the output and only then scans the region and writes. fill_profile is the common source of the
 * profile, which MA_DEFINEBALL also gives to callers whose arrays have their own row length.
 */
#include "maths/arrays/rolling_ball.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dialogue/status.h"
#include "maths/arrays/filter_window.h"
#include "maths/arrays/region_frame.h"

using namespace talvo;

namespace {

// Values of the ball's profile over columns i_first ... i_last and rows
// j_first ... j_last of an nx x ny block, stored from profile[0] with first
// dimension i_last - i_first + 1.
void fill_profile(int32_t nx, int32_t ny, int32_t dx, int32_t dy, float angle, int64_t i_first, int64_t i_last,
                  int64_t j_first, int64_t j_last, float* profile) {
  const int64_t width = i_last - i_first + 1;
  // A zero diameter would make a or b zero and turn the quotients below into infinities or NaN.
  // MA_ROLLINGBALL rejects diameters below 1, so this case arises only through MA_DEFINEBALL.
  if (dx == 0 || dy == 0) {
    // The ellipse has no inside.
    for (int64_t j = j_first; j <= j_last; ++j)
      for (int64_t i = i_first; i <= i_last; ++i) profile[(j - j_first) * width + (i - i_first)] = 0.0f;
    return;
  }
  // Element centres lie at i - 0.5, so nx = 5 gives cx = 2.5 and p = 0 in column 3, while nx = 4
  // puts columns 2 and 3 at p = -0.5 and 0.5.
  const float cx = 0.5f * static_cast<float>(nx), cy = 0.5f * static_cast<float>(ny);
  const float a = 0.5f * static_cast<float>(dx), b = 0.5f * static_cast<float>(dy);
  const float cos_t = std::cos(angle), sin_t = std::sin(angle);
  for (int64_t j = j_first; j <= j_last; ++j) {
    const float q = (static_cast<float>(j) - 0.5f) - cy;
    for (int64_t i = i_first; i <= i_last; ++i) {
      const float p = (static_cast<float>(i) - 0.5f) - cx;
      const float u = (p * cos_t + q * sin_t) / a;
      const float v = (-p * sin_t + q * cos_t) / b;
      const float r = u * u + v * v;
      float h = 0.0f;
      if (r < 1.0f) {
        h = std::sqrt(1.0f - r);
        // Cuts off the thin rim, where r exceeds about 0.9775 (1 minus 0.15 squared).
        if (h < 0.15f) h = 0.0f;
      }
      profile[(j - j_first) * width + (i - i_first)] = h;
    }
  }
}

}  // namespace

void MA_DEFINEBALL(int32_t nx, int32_t ny, int32_t dx, int32_t dy, float angle, int32_t dim_x, int32_t dim_y,
                   float* profile, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine MA_DEFINEBALL V0.1 ")) return;
  if (nx < 1 || ny < 1) return;
  if (dim_x == nx) {
    fill_profile(nx, ny, dx, dy, angle, 1, nx, 1, ny, profile);
    return;
  }
  // With dim_x larger than nx, each row is filled by itself with j_first = j_last = j, so it
  // starts at the pointer passed and elements nx + 1 ... dim_x stay untouched.
  for (int64_t j = 1; j <= ny; ++j)
    fill_profile(nx, ny, dx, dy, angle, 1, nx, j, j, profile + (j - 1) * static_cast<int64_t>(dim_x));
}

void MA_ROLLINGBALL(const IMAGE_RECORD& input, int32_t fx, int32_t fy, int32_t dx, int32_t dy,
                    IMAGE_RECORD& output, int32_t& status) {
  const char* position = "Subroutine MA_ROLLINGBALL V0.2 ";
  if (status_bad_on_entry(status, position)) return;

  const REGION_RECORD& roi = input.roi;
  IO_IMAGE_CHECK(input, status);
  image_arrays_check(input, false, status);
  // The input's region also addresses the output, so its ends must fit the output's dimensions.
  // The numbers are bare classes until ma_checks_failed adds the base: 17 is returned as 20017.
  if (status == STATUS_GOOD) {
    if (output.dim.x < 1) {
      status = 1;
    } else if (output.dim.y < 1) {
      status = 2;
    } else if (roi.x_end > output.dim.x) {
      status = 5;
    } else if (roi.y_end > output.dim.y) {
      status = 6;
    } else if (!array_holds(output.data.size(), output.dim)) {
      status = 49;
    } else if (dx < 1 || fx < 1) {
      status = 17;
    } else if (dy < 1 || fy < 1) {
      status = 18;
    }
  }
  if (ma_checks_failed(status, position)) return;

  const int64_t xs = roi.x_start, xe = roi.x_end, ys = roi.y_start, ye = roi.y_end;
  const int64_t lo_x = window_lo(fx), hi_x = window_hi(fx), lo_y = window_lo(fy), hi_y = window_hi(fy);

  // Window element u of the window on x uses profile column u - x + lo_x + 1.
  // Only the columns that some window can reach inside columns 1 ... x_end
  // are computed, so a filter far wider than the image costs nothing extra.
  const int64_t i_first = std::max<int64_t>(1, 1 - xe + lo_x + 1);
  // For fx = 101, lo_x = 50 and a region of columns 1 to 10, i_first is 1 - 10 + 51 = 42 and
  // i_last is 9 + 51 = 60.
  const int64_t i_last = std::min<int64_t>(fx, xe - xs + lo_x + 1);
  const int64_t j_first = std::max<int64_t>(1, 1 - ye + lo_y + 1);
  const int64_t j_last = std::min<int64_t>(fy, ye - ys + lo_y + 1);
  const int64_t width = i_last - i_first + 1;
  std::vector<float> ball;
  if (!try_allocate(ball, static_cast<std::size_t>(width * (j_last - j_first + 1))))
    return status_fail(status, MA_NO_MEMORY, position);
  // The full fx and fy are passed even when the block is cropped, which keeps the profile centred
  // on the whole window.
  fill_profile(fx, fy, dx, dy, 0.0f, i_first, i_last, j_first, j_last, ball.data());

  // The windows read from the array's first element to the region's last.
  float* out = output.data.data();
  const REGION_RECORD read_block{1, 1, roi.x_end, roi.y_end};
  // Without the private copy, a call with overlapping arrays would read elements from which the
  // background has already been taken.
  InputView<float> in(input.data.data(), input.dim, read_block, out + element(output.dim, xs, ys),
                      region_span(output.dim, roi));
  if (!in.ok()) return status_fail(status, MA_NO_MEMORY, position);

  for (int64_t y = ys; y <= ye; ++y) {
    const int64_t r_lo = std::max<int64_t>(1, y - lo_y), r_hi = std::min(ye, y + hi_y);
    for (int64_t x = xs; x <= xe; ++x) {
      const int64_t c_lo = std::max<int64_t>(1, x - lo_x), c_hi = std::min(xe, x + hi_x);
      // The smallest quotient is the scale at which the ball first touches the data: 10 under
      // weight 1 and 4 under weight 0.5 give 10 and 8, so s = 8 and an element of 10 becomes 2.
      float s = MA_HUGE;
      bool found = false;
      for (int64_t v = r_lo; v <= r_hi; ++v) {
        const float* ball_row = ball.data() + (v - y + lo_y + 1 - j_first) * width;
        const float* data_row = in.at(1, v);
        for (int64_t u = c_lo; u <= c_hi; ++u) {
          const float w = ball_row[u - x + lo_x + 1 - i_first];
          // Zeros of the profile fail this test and are never divisors. If no weight passes, found
          // stays false and MA_HUGE does not reach the output.
          if (w > 0.15f) {
            s = std::min(s, data_row[u - 1] / w);
            found = true;
          }
        }
      }
      const float value = *in.at(x, y);
      out[element(output.dim, x, y)] = found ? value - s : value;
    }
  }
}
