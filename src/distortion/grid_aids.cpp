/*
 * Two aids for working with a calibration grid image. One adds a copy of a clicked peak where the
 * line of peaks would continue, writing into the current data; the other averages the surroundings
 * of the found holes into an over-sampled peak profile in the memory. Both treat pixel i as
 * running from i - 1 to i, so a position becomes a pixel number by truncation plus 1.
 */
#include "distortion/grid_aids.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/console/prompts.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "distortion/distortion_state.h"
#include "graphics/system/input/coordinate_input.h"
#include "graphics/system/input/coordinate_menu.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/graphs/plot_data.h"
#include "maths/fitting/coordinates.h"

using namespace talvo;

namespace talvo {

// The target is the first peak moved by the step from the second peak to the first: peaks at (100,
// 50) and (120, 50) put it at (80, 50). Values are read from around the first peak, less the
// background b, and added to what the target already holds.
void paint_false_peak(IMAGE_RECORD& data, float x1, float y1, float x2, float y2, float xb, float yb) {
  const REGION_RECORD& r = data.roi;
  // Indices read from clicks are held inside the defined image.
  auto pixel = [&](int32_t x, int32_t y) {
    return data.data[data.index(std::clamp(x, 1, data.size.x), std::clamp(y, 1, data.size.y))];
  };
  const float b = pixel(real_to_int(xb) + 1, real_to_int(yb) + 1);
  const float dx = x2 - x1;
  const float dy = y2 - y1;
  // Half the larger separation, 10 pixels in that example, so that the target and source squares
  // at most meet at their edges; the image is changed while it is being read.
  const int32_t h = real_to_nearest_int(std::max(std::fabs(dx / 2.0f), std::fabs(dy / 2.0f)));
  const int32_t cx = real_to_int(x1 - dx) + 1;
  const int32_t cy = real_to_int(y1 - dy) + 1;
  for (int32_t j = std::max(r.y_start, cy - h); j <= std::min(r.y_end, cy + h); ++j)
    for (int32_t i = std::max(r.x_start, cx - h); i <= std::min(r.x_end, cx + h); ++i) {
      const float sx = static_cast<float>(i) - 0.5f + dx;
      const float sy = static_cast<float>(j) - 0.5f + dy;
      // The source point must lie between the centres of the region's first and last pixels, so
      // that it has neighbours on both sides to interpolate between.
      if (!(sx > static_cast<float>(r.x_start) - 0.5f && sx < static_cast<float>(r.x_end) - 0.5f &&
            sy > static_cast<float>(r.y_start) - 0.5f && sy < static_cast<float>(r.y_end) - 0.5f))
        continue;
      // ix is the pixel whose centre is at or just below the source point: 100.75 gives pixel 101,
      // centred at 100.5, and a weight fx of 0.25 for pixel 102. The extra 0.0001 keeps a point
      // that rounding has put just under a centre from falling to the pixel before.
      const int32_t ix = real_to_int(sx + 0.5001f);
      const float fx = sx + 0.5f - static_cast<float>(ix);
      const int32_t iy = real_to_int(sy + 0.5001f);
      const float fy = sy + 0.5f - static_cast<float>(iy);
      data.data[data.index(i, j)] += -b + (1.0f - fy) * ((1.0f - fx) * pixel(ix, iy) + fx * pixel(ix + 1, iy)) +
                                     fy * ((1.0f - fx) * pixel(ix, iy + 1) + fx * pixel(ix + 1, iy + 1));
    }
}

}  // namespace talvo

void TVO_FALSEPEAK(IMAGE_RECORD& data, int32_t& status) {
  constexpr const char* kPosition = "Subroutine TVO_FALSEPEAK ";
  if (status_bad_on_entry(status, kPosition)) return;
  GS_MPLOT(data, status);
  float px[3] = {}, py[3] = {};
  const char* prompts[3] = {"Click on centre of peak next to false peak", "Click on peak away from false peak position",
                            "Click on background"};
  const char* info[3] = {"Click on peak next to false peak to create", "Click on peak away from false peak position",
                         "Click on background"};
  for (int k = 0; k < 3; ++k) {
    int32_t count = 1;
    std::vector<float> x(1), y(1);
    GS_INPS_FCOORDINATES(false, data, prompts[k], 1, {info[k]}, false, 1, count, x, y, status);
    // Escape at a click abandons the command without an error; the data are untouched because
    // painting waits for the third click.
    if (status == STATUS_USER_ESCAPE) {
      status = STATUS_GOOD;
      return;
    }
    if (status != STATUS_GOOD || count < 1) return;
    px[k] = x[0];
    py[k] = y[0];
    if (k < 2) GS_MARK(px[k], py[k], 1.0f, status);
  }
  paint_false_peak(data, px[0], py[0], px[1], py[1], px[2], py[2]);
}

void TVO_LEARNPROFILE(const IMAGE_RECORD& data, const GRID_PEAK_TABLE& t, IMAGE_RECORD& memory, int32_t& status) {
  constexpr const char* kPosition = "Subroutine TVO_LEARNPROFILE ";
  if (status_bad_on_entry(status, kPosition)) return;
  calibration_answers& a = distortion_state().answers;
  const PromptLines kRange = {"Value must be within given range"};
  IO_INPI(true, 1, 100, true, "SIZE OF PROFILE (INPUT PIXELS)", 2,
          {"Enter size of profile to calculate in terms of input pixels",
           "i.e. the number of input pixels whichwill be used to calculate the profile"},
          1, kRange, a.profile_size, status);
  IO_INPI(true, 1, 100, true, "NUMBER OF OVER-SAMPLING SUB-PIXELS", 3,
          {"Enter number of resolution samples per pixel to be used to calculate",
           "the average profile e.g. 2 means that each output pixel corresponds to",
           "half of the original pixel size"},
          1, kRange, a.over_sampling, status);
  if (status != STATUS_GOOD) return;
  const int32_t n = a.over_sampling;
  // The profile's side in sub-pixels: 11 input pixels at 4 samples give 44.
  const int32_t s = a.profile_size * n;
  // The profile goes into the memory, which must hold it.
  if (s > data.dim.x || s > data.dim.y || s > memory.dim.x || s > memory.dim.y) {
    IO_WRITE("WARNING: Program arrays are not big enough to calculate required profile", status);
    return;
  }
  int32_t holes = 0;
  for (int32_t r = 1; r <= t.rows; ++r)
    for (int32_t c = 1; c <= t.columns; ++c) holes += t.found(c, r) ? 1 : 0;
  // The count is the divisor of the mean, so a table without found holes has to stop here.
  if (holes == 0) {
    IO_WRITE("WARNING: No grid peaks have been found; the profile has not been calculated", status);
    return;
  }
  std::vector<double> sum(static_cast<std::size_t>(s) * static_cast<std::size_t>(s), 0.0);
  const int32_t half = (s + 1) / 2;
  const REGION_RECORD& roi = data.roi;
  for (int32_t r = 1; r <= t.rows; ++r)
    for (int32_t c = 1; c <= t.columns; ++c) {
      if (!t.found(c, r)) continue;
      float px = 0.0f, py = 0.0f;
      MA_DC2PIXC(data.dim.x, roi.x_end, data.XAXIS.data(), t.x[t.at(c, r)], px, status);
      MA_DC2PIXC(data.dim.y, roi.y_end, data.YAXIS.data(), t.y[t.at(c, r)], py, status);
      const int32_t zx = real_to_int(px * static_cast<float>(n));
      const int32_t zy = real_to_int(py * static_cast<float>(n));
      for (int32_t oy = 1; oy <= s; ++oy) {
        // Maps a profile element back to the input pixel under it. With n = 2, s = 6 and py =
        // 10.3, zy is 20 and half is 3, so element oy = 3 gives 20 / 2 + 1 = pixel 11.
        // Neighbouring elements may read the same pixel; the finer detail comes from holes lying
        // at different fractions of a pixel.
        const int32_t sy = (zy + oy - half) / n + 1;
        if (sy < roi.y_start || sy > roi.y_end) continue;
        for (int32_t ox = 1; ox <= s; ++ox) {
          const int32_t sx = (zx + ox - half) / n + 1;
          if (sx < roi.x_start || sx > roi.x_end) continue;
          sum[static_cast<std::size_t>(oy - 1) * s + (ox - 1)] += data.data[data.index(sx, sy)];
        }
      }
    }
  // A failed coordinate conversion stops here, before the memory is touched.
  if (status != STATUS_GOOD) return;
  memory.size = DIM_RECORD{s, s};
  IO_IMAGE_ROIFULL(memory, status);
  std::fill(memory.data.begin(), memory.data.end(), 0.0f);
  for (int32_t oy = 1; oy <= s; ++oy)
    for (int32_t ox = 1; ox <= s; ++ox)
      memory.data[memory.index(ox, oy)] =
          static_cast<float>(sum[static_cast<std::size_t>(oy - 1) * s + (ox - 1)] / holes);
  // The axes count sub-pixels, not input pixels.
  for (int32_t k = 1; k <= s; ++k) {
    memory.XAXIS[k - 1] = static_cast<float>(k) - 0.5f;
    memory.YAXIS[k - 1] = static_cast<float>(k) - 0.5f;
  }
  memory.title = "Average Peak Profile";
  memory.x_axis_label = "X-direction";
  memory.y_axis_label = "Y-direction";
  memory.z_axis_label = "Intensity";
  memory.defined = true;
}
