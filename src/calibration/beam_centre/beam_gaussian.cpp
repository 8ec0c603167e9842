/*
 * Finds the centre of a bright spot near a given pixel by least squares, using a rotated 2-D
 * Gaussian on a flat background. TVO_BEAMGAUSSIAN grows a box until a peak stands out, derives
 * start values from it and calls TVO_LSQGAUSSIAN on a wider region. That routine runs MA_MODELFIT
 * repeatedly, with TVO_LSQGAUSSIAN_RESIDUALS supplying the model image. Both share one parameter
 * order that must not change on one side alone: centre x and y, height, two sigmas, angle,
 * background. A missing peak is reported through failed, with the status left good.
 */
#include "calibration/beam_centre/beam_gaussian.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "calibration/calibrant/cone_geometry.h"
#include "maths/fitting/fit_stopped.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "maths/fitting/model_fit.h"
#include "maths/fitting/profiles_1d.h"

using namespace talvo;

namespace {

constexpr const char* kBeamPosition = "Subroutine TVO_BEAMGAUSSIAN V0.4";
constexpr const char* kFitPosition = "Subroutine TVO_LSQGAUSSIAN V0.3";

// 1.8 / (2 sqrt(2 ln 2)): a width estimate from the distance of the box edge.
constexpr float kSigmaFromEdge = 0.7643896f;

struct Box {
  int32_t x_lo, y_lo, x_hi, y_hi;
};

float value_at(const IMAGE_RECORD& data, int32_t x, int32_t y) { return data.data[data.index(x, y)]; }

// Limits of the background block on one axis: ten pixels before the box,
// else ten after it, else from the region's start to the box's start.
void background_range(int32_t lo, int32_t hi, int32_t start, int32_t end, int32_t& first, int32_t& last) {
  // A box starting at 50 gives 40 to 49. One from 5 to 9 in a region ending at 100 has no room
  // before it and gives 10 to 19.
  if (lo >= 11) {
    first = lo - 10;
    last = lo - 1;
  } else if (hi + 10 <= end) {
    first = hi + 1;
    last = hi + 10;
  } else {
    first = start;
    // Ending on lo itself keeps the range from being empty when the box begins at the region's
    // start.
    last = lo;
  }
}

}  // namespace

void TVO_LSQGAUSSIAN_RESIDUALS(void*, bool, const DIM_RECORD&, const REGION_RECORD& region, const float*,
                               const uint8_t*, void*, void*, void*, void*, int32_t, const float* p, int32_t xmaxmod,
                               int32_t, bool, int32_t& stop, float* model, int32_t&) {
  // The floor keeps a trial width of zero or below out of the divisions.
  const float s1 = std::max(p[3], 0.001f);
  const float s2 = std::max(p[4], 0.001f);
  const float c = std::cos(p[5]);
  const float s = std::sin(p[5]);
  int32_t table_status = STATUS_GOOD;
  for (int32_t y = region.y_start; y <= region.y_end; ++y) {
    // Coordinates put the middle of pixel 1 at 0.5, hence the half subtracted from the index.
    const float dy = (static_cast<float>(y) - 0.5f) - p[1];
    for (int32_t x = region.x_start; x <= region.x_end; ++x) {
      const float dx = (static_cast<float>(x) - 0.5f) - p[0];
      const float u = std::fabs(c * dx + s * dy) / s1;
      const float v = std::fabs(c * dy - s * dx) / s2;
      float value = p[6];
      // Beyond 4.5 sigmas along either axis the pixel keeps the background alone, which saves both
      // MA_GAUSSIAN calls.
      if (!(std::max(u, v) > 4.5f))
        value = p[2] * MA_GAUSSIAN(u, 1, table_status) * MA_GAUSSIAN(v, 1, table_status) + p[6];
      // The model array begins at the region's corner, not the image's, and its rows are xmaxmod
      // apart.
      model[static_cast<std::size_t>(y - region.y_start) * static_cast<std::size_t>(xmaxmod) +
            static_cast<std::size_t>(x - region.x_start)] = value;
    }
  }
  stop = 0;
}

void TVO_LSQGAUSSIAN(const DIM_RECORD& dim, const REGION_RECORD& region, const float* data, float& x_c, float& y_c,
                     float& height, float& sigma1, float& sigma2, float& angle, float& background, int32_t& end_code,
                     float& mean_square, int32_t& status) {
  if (status_bad_on_entry(status, kFitPosition)) return;
  int32_t check = STATUS_GOOD;
  IO_REGION_CHECK(dim, region, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kFitPosition);

  float p[7] = {x_c, y_c, height, sigma1, sigma2, angle, background};
  // One scale per parameter, in the order of p. A height of 400 gives 2 * 20 = 40 and a sigma of
  // 10 gives 0.5; the lower limits keep the scales above zero, and the sign tests keep negative
  // values out of the square root.
  const float scales[7] = {0.25f,
                           0.25f,
                           height > 0.0f ? std::max(1.0f, 2.0f * std::sqrt(height)) : 1.0f,
                           std::max(0.1f, sigma1 / 20.0f),
                           std::max(0.1f, sigma2 / 20.0f),
                           0.05f,
                           background > 0.0f ? std::max(1.0f, 3.0f * std::sqrt(background)) : 1.0f};
  bool fixed[7] = {false, false, false, false, false, false, false};

  const int32_t nx = IO_REGION_NX(region);
  const int32_t ny = IO_REGION_NY(region);
  const int64_t npixels = IO_REGION_NPIXELS(region);
  std::vector<float> model;
  try {
    model.assign(static_cast<std::size_t>(npixels), 0.0f);
  } catch (const std::bad_alloc&) {
    return status_fail(status, TVO_BASE + 1002, kFitPosition);
  }

  int32_t calls = 0;
  float sum_squares = 0.0f;
  FIT_PROGRESS progress;
  auto fit = [&]() {
    MA_MODELFIT(nullptr, 0, TVO_LSQGAUSSIAN_RESIDUALS, false, false, true, dim, region, data, nullptr, nullptr, 1,
                300, 5.0e-5f, 100.0f, 5.0e-7f, nullptr, nullptr, nullptr, nullptr, 7, fixed, scales, nx, ny, false, p,
                model.data(), &progress, end_code, calls, sum_squares, status);
  };
  // Each pass starts from the parameters the previous one left in p.
  for (int pass = 0; pass < 4 && status == STATUS_GOOD; ++pass) fit();
  if (status != STATUS_GOOD) return;
  // The last fit frees just the centre, with height, widths, angle and background held at their
  // fitted values.
  for (int i = 2; i < 7; ++i) fixed[i] = true;
  fit();
  model = std::vector<float>();
  if (status != STATUS_GOOD) return;
  if (end_code > 0) say("WARNING: Problem fitting the Gaussian");
  say_fit_stopped(end_code, calls, progress, "");
  // Checked before the outputs are written, so the caller's arguments keep their start values on
  // this failure.
  for (float v : p)
    if (!std::isfinite(v)) return status_fail(status, TVO_BASE + 1014, kFitPosition);

  x_c = p[0];
  y_c = p[1];
  height = p[2];
  sigma1 = p[3];
  sigma2 = p[4];
  angle = p[5];
  background = p[6];
  mean_square = sum_squares / static_cast<float>(npixels);
  say("INFO: Number of function calls = " + format_i(calls, 6));
}

void TVO_BEAMGAUSSIAN(const IMAGE_RECORD& data, int32_t x, int32_t y, int32_t& failed, float& x_c, float& y_c,
                      int32_t& status) {
  if (status_bad_on_entry(status, kBeamPosition)) return;
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kBeamPosition);
  const REGION_RECORD& roi = data.roi;

  // Grow a box around the click until its maximum stands clear of its border.
  Box box{std::max(x - 1, roi.x_start), std::max(y - 1, roi.y_start), std::min(x + 1, roi.x_end),
          std::min(y + 1, roi.y_end)};
  int32_t xm = x;
  int32_t ym = y;
  float box_max = 0.0f;
  bool found = false;
  for (;;) {
    // An empty box (a click outside the region of interest) holds no peak.
    if (box.x_lo > box.x_hi || box.y_lo > box.y_hi) break;
    // The flag makes the first pixel the starting maximum, so a box of negative values works too.
    bool first = true;
    for (int32_t j = box.y_lo; j <= box.y_hi; ++j)
      for (int32_t i = box.x_lo; i <= box.x_hi; ++i) {
        const float v = value_at(data, i, j);
        if (first || v > box_max) {
          box_max = v;
          xm = i;
          ym = j;
          first = false;
        }
      }
    float edge_max = value_at(data, box.x_lo, box.y_lo);
    for (int32_t j = box.y_lo; j <= box.y_hi; ++j)
      edge_max = std::max({edge_max, value_at(data, box.x_lo, j), value_at(data, box.x_hi, j)});
    for (int32_t i = box.x_lo; i <= box.x_hi; ++i)
      edge_max = std::max({edge_max, value_at(data, i, box.y_lo), value_at(data, i, box.y_hi)});
    // With a border maximum of 100 the peak must exceed 150. The border belongs to the box, so on
    // positive data a maximum that passes lies inside it.
    if (box_max > 1.5f * edge_max) {
      found = true;
      break;
    }
    // The box already covers the whole region and cannot grow, so without this exit the loop would
    // not end.
    if (box.x_lo <= roi.x_start && box.y_lo <= roi.y_start && box.x_hi >= roi.x_end && box.y_hi >= roi.y_end) break;
    // Sides that have reached the region's edge stay there while the others move out by one pixel.
    box = Box{std::max(box.x_lo - 1, roi.x_start), std::max(box.y_lo - 1, roi.y_start),
              std::min(box.x_hi + 1, roi.x_end), std::min(box.y_hi + 1, roi.y_end)};
  }
  if (!found) {
    say("ERROR: Problem with finding initial parameters for the Gaussian fit");
    // The centre arguments are still untouched here, so the caller keeps its old centre.
    failed = 1;
    return;
  }

  // Background: the smallest value of a ten by ten block beside the box.
  int32_t bx0, bx1, by0, by1;
  background_range(box.x_lo, box.x_hi, roi.x_start, roi.x_end, bx0, bx1);
  background_range(box.y_lo, box.y_hi, roi.y_start, roi.y_end, by0, by1);
  float background = value_at(data, bx0, by0);
  for (int32_t j = by0; j <= by1; ++j)
    for (int32_t i = bx0; i <= bx1; ++i) background = std::min(background, value_at(data, i, j));

  // A distance of 5 pixels gives a start sigma of about 3.8.
  float sigma = kSigmaFromEdge * static_cast<float>(std::min({std::abs(xm - box.x_hi), std::abs(ym - box.y_lo),
                                                              std::abs(xm - box.x_lo)}));
  float xc = static_cast<float>(xm) - 0.5f;
  float yc = static_cast<float>(ym) - 0.5f;
  x_c = xc;
  y_c = yc;
  float height = box_max - background;
  float sigma1 = sigma;
  // The widths start slightly unequal because with equal ones the angle would have no effect on
  // the model, leaving the fit no direction in which to turn it.
  float sigma2 = 0.95f * sigma;
  float angle = 0.0f;

  // Six sigmas on either side take in background around the peak; a sigma of 4 reaches 24 pixels
  // out, cut off at the region of interest.
  const REGION_RECORD region{std::max(real_to_int(xm - 6.0f * sigma), roi.x_start),
                             std::max(real_to_int(ym - 6.0f * sigma), roi.y_start),
                             std::min(real_to_int(xm + 6.0f * sigma) + 1, roi.x_end),
                             std::min(real_to_int(ym + 6.0f * sigma) + 1, roi.y_end)};
  int32_t end_code = FIT_RUNNING;
  float mean_square = 0.0f;
  TVO_LSQGAUSSIAN(data.dim, region, data.data.data(), xc, yc, height, sigma1, sigma2, angle, background, end_code,
                  mean_square, status);
  if (status != STATUS_GOOD) return;
  // A positive end code counts as failure, yet the fitted centre is still handed back.
  failed = end_code > 0 ? end_code : 0;
  x_c = xc;
  y_c = yc;

  say("INFO: X-centre = " + format_g(xc, 14, 7) + " (pixels)");
  say("      Y-centre = " + format_g(yc, 14, 7) + " (pixels)");
  say("      Gaussian peak intensity = " + format_g(height, 14, 7));
  say("      Angle of first axis = " + format_g(angle * 180.0f / CAL_PI, 14, 7) + " (degrees))");
  say("      Sigma of first axis = " + format_g(sigma1, 14, 7) + " (pixels))");
  say("      Sigma of second axis = " + format_g(sigma2, 14, 7) + " (pixels))");
  say("      Background average intensity = " + format_g(background, 14, 7));
}
