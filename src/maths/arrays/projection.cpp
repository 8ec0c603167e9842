/*
 * Collapses the part of an image under a quadrilateral into a profile along one of its edges. Each
 * row is cut against the four edges to find its span of columns, and each pixel in the span is
 * dropped onto the projection line and shared over the bins its disc overlaps. Sums and weights
 * build up over all rows, and only the last loop turns them into means, so values holds no usable
 * profile before then. Corners are in pixels, while distances along the line are in metres until
 * divided by the bin width.
 */
#include "maths/arrays/projection.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "maths/arrays/filter_window.h"
#include "maths/arrays/intersect.h"
#include "maths/arrays/region_frame.h"

using namespace talvo;

namespace {

// One edge of the quadrilateral as a line: a slope and an intercept, or
// vertical, or undefined when its two corners coincide.
struct Edge {
  float x0, y0, x1, y1;
  bool defined = false;
  bool vertical = false;
  float slope = 0.0f, intercept = 0.0f;
};

// Coinciding corners leave the edge undefined, and equal x values mark it vertical, so the slope
// is never divided by zero.
Edge make_edge(float x0, float y0, float x1, float y1) {
  Edge e{x0, y0, x1, y1};
  if (x0 == x1) {
    e.defined = y0 != y1;
    e.vertical = e.defined;
    return e;
  }
  e.defined = true;
  e.slope = (y1 - y0) / (x1 - x0);
  e.intercept = y0 - e.slope * x0;
  return e;
}

// Both ends are included and may come in either order; a row centre exactly on a corner therefore
// meets both edges that join there.
bool between(float v, float a, float b) { return v >= std::min(a, b) && v <= std::max(a, b); }

// Widens [xmin, xmax] by the crossings of the edges with the row's centre
// line yc.
void row_span(const Edge edges[4], float yc, float& xmin, float& xmax) {
  for (int i = 0; i < 4; ++i) {
    const Edge& e = edges[i];
    if (!e.defined || !between(yc, e.y0, e.y1)) continue;
    float crossing;
    if (e.vertical) {
      crossing = e.x0;
    } else if (std::fabs(e.slope) <= 0.0001f) {
      // A flat edge counts only when it lies on the centre line, and then
      // with its whole extent.
      if (std::fabs(yc - e.intercept) <= 0.0001f) {
        xmin = std::min({xmin, e.x0, e.x1});
        xmax = std::max({xmax, e.x0, e.x1});
      }
      continue;
    } else {
      crossing = (yc - e.intercept) / e.slope;
    }
    if (!between(crossing, e.x0, e.x1)) continue;
    xmin = std::min(xmin, crossing);
    xmax = std::max(xmax, crossing);
  }
}

}  // namespace

void MA_PROJECTION(const IMAGE_RECORD& image, const EXPERIMENT_RECORD& experiment, const float x_corners[5],
                   const float y_corners[5], float ignored, float bin_width, int32_t max_bins, int32_t& truncated,
                   int32_t& num_bins, float* abscissae, float* values, float* variances, float* weights,
                   int32_t& status) {
  const char* position = "Subroutine MA_PROJECTION V0.5 ";
  if (status_bad_on_entry(status, position)) return;

  const float x1 = x_corners[0], y1 = y_corners[0], x2 = x_corners[1], y2 = y_corners[1];
  const float x_size = experiment.x_pixel_size, y_size = experiment.y_pixel_size;
  // Written as a test for being positive, so that negating it also refuses NaN.
  auto positive = [](float v) { return v > 0.0f && std::isfinite(v); };
  IO_IMAGE_CHECK(image, status);
  image_arrays_check(image, false, status);
  if (status == STATUS_GOOD) {
    if (max_bins < 1) {
      status = 1;
    } else if (!positive(bin_width) || !positive(x_size) || !positive(y_size) || (x1 == x2 && y1 == y2)) {
      // The bins and the footprint need a width, and the line a direction.
      status = 21;
    }
  }
  if (ma_checks_failed(status, position)) return;

  // The flag alone is not enough: the array must also hold the image's dimensions. Otherwise the
  // caller's variances are left untouched.
  const bool with_variances = image.variances_exist && array_holds(image.variances.size(), image.dim);
  const REGION_RECORD& roi = image.roi;

  // Bins along the projection line.
  const float lx = (x2 - x1) * x_size, ly = (y2 - y1) * y_size;
  const float length = std::sqrt(lx * lx + ly * ly);
  // A length of 10 with bins of 3 gives 3.33, so 3 whole bins and one more for the remainder: 4.
  int64_t n = static_cast<int64_t>(real_to_int(length / bin_width)) + 1;
  if (n > max_bins) {
    IO_WRITE("WARNING: There is not enough room for the whole of the required", status);
    IO_WRITE("         projection. The end of the projection will be truncated.", status);
    truncated = 1;
    n = max_bins;
  } else {
    truncated = 0;
  }
  num_bins = static_cast<int32_t>(n);

  // Rows that the quadrilateral can reach, inside the region.
  float y_low = y_corners[0], y_high = y_corners[0];
  for (int i = 1; i < 4; ++i) {
    y_low = std::min(y_low, y_corners[i]);
    y_high = std::max(y_high, y_corners[i]);
  }
  // The range may start a row early: a lowest corner at 2.3 starts at row 2, whose centre 1.5 lies
  // below every edge, so its span stays empty.
  const int64_t y_first = std::max<int64_t>(roi.y_start, real_to_int(y_low));
  const int64_t y_last = std::min<int64_t>(roi.y_end, static_cast<int64_t>(real_to_int(y_high)) + 1);

  for (int64_t k = 0; k < n; ++k) {
    values[k] = 0.0f;
    weights[k] = 0.0f;
    if (with_variances) variances[k] = 0.0f;
  }

  Edge edges[4];
  // Edge 4 runs from corner 4 to corner 5, so the outline closes only if the fifth corner repeats
  // the first.
  for (int i = 0; i < 4; ++i) edges[i] = make_edge(x_corners[i], y_corners[i], x_corners[i + 1], y_corners[i + 1]);

  // The pixel's footprint: a disc of the area of a mean pixel.
  const float radius = (x_size + y_size) * 0.2820948f;
  // The disc's diameter in bins. Overlaps are divided by it, so the fractions of a pixel that lies
  // wholly within the bins add up to 1.
  const float footprint = 2.0f * radius / bin_width;

  for (int64_t y = y_first; y <= y_last; ++y) {
    const float yc = static_cast<float>(y) - 0.5f;
    // Starts as an empty span, with xmin above xmax, so a row that no edge crosses is skipped.
    float xmin = static_cast<float>(roi.x_end) + 1.0f, xmax = -1.0f;
    row_span(edges, yc, xmin, xmax);
    if (xmin <= xmax) {
      const int64_t x_first = std::max<int64_t>(roi.x_start, static_cast<int64_t>(real_to_int(xmin + 0.5f)) + 1);
      const int64_t x_last = std::min<int64_t>(roi.x_end, static_cast<int64_t>(real_to_int(xmax + 0.5f)) + 1);
      for (int64_t x = x_first; x <= x_last; ++x) {
        const std::size_t e = element(image.dim, x, y);
        const float v = image.data[e];
        float fx = x1, fy = y1;
        MA_PERINTERSECT(x1, y1, x2, y2, static_cast<float>(x) - 0.5f, yc, fx, fy, status);
        const float ddx = (fx - x1) * x_size, ddy = (fy - y1) * y_size;
        const float d = std::sqrt(ddx * ddx + ddy * ddy);
        const float lo = (d - radius) / bin_width, hi = (d + radius) / bin_width;
        const int64_t first = static_cast<int64_t>(real_to_int(lo)) + 1;
        const int64_t b_hi = static_cast<int64_t>(real_to_int(hi)) + 1;
        // The loop stops at the last bin available, but b_hi keeps the disc's true end. When the
        // disc runs past bin n, that bin is then still weighted as a fully covered one.
        const int64_t last = std::min(n, b_hi);
        // Shares that fall before the first bin are left out, as those beyond
        // the last are.
        for (int64_t k = std::max<int64_t>(1, first); k <= last; ++k) {
          // With lo = 1.4, hi = 3.4 and a footprint of 2, bin 2 gets 0.6 / 2 = 0.3, bin 3 gets 0.5
          // and bin 4 gets 0.4 / 2 = 0.2. A disc inside a single bin would give more than 1, hence
          // the limit.
          float f;
          if (k == first) {
            f = std::min(1.0f, (static_cast<float>(k) - lo) / footprint);
          } else if (k == b_hi) {
            f = std::min(1.0f, (hi - static_cast<float>(k - 1)) / footprint);
          } else {
            f = std::min(1.0f, 1.0f / footprint);
          }
          values[k - 1] += f * v;
          weights[k - 1] += f;
          // A value scaled by f has its variance scaled by f squared; the division by the squared
          // weight below follows the same rule.
          if (with_variances) variances[k - 1] += f * f * image.variances[e];
        }
      }
    }
    const int64_t done = y - y_first + 1;
    if (done % 200 == 0) {
      const int64_t percent = 100 * done / (y_last - y_first + 1);
      IO_WRITE("INFO: Number of rows treated = " + format_i(done, 6) + " (" + format_i(percent, 3) + "%)", status);
    }
  }

  for (int64_t k = 0; k < n; ++k) {
    // A bin that no pixel reached keeps its zeros instead of becoming 0 / 0; its zero weight tells
    // it apart from a true mean of 0.
    if (weights[k] > 0.0f) {
      values[k] /= weights[k];
      if (with_variances) variances[k] /= weights[k] * weights[k];
    }
    abscissae[k] = static_cast<float>(k + 1) - 0.5f;
  }
}
