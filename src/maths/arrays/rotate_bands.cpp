#include "maths/arrays/rotate_bands.h"

#include <algorithm>
#include <cmath>

#include "maths/arrays/bad_pixels.h"

namespace talvo {

TriangleRotation::TriangleRotation(const InputView<float>& in, const REGION_RECORD& region, const MovingMap& m,
                                   const DIM_RECORD& out_dim, const REGION_RECORD& out_region, float* out)
    : in_(in), region_(region), m_(m), out_dim_(out_dim), out_region_(out_region), out_(out) {
  // Pixel-size ratios far from 1 can lose the map's precision in the
  // division by b; such images are rare and are done whole row by row.
  if (!(m.b >= 1.0e-6f && m.b <= 1.0e6f)) return;
  const double b = m.b;
  slope_ = static_cast<double>(m.s) / b;
  cos_ = m.c;
  a0_ = static_cast<double>(m.yc) + m.ty - static_cast<double>(m.xc) * slope_;
  // The map's few float operations round by some 1e-7 of the largest term;
  // 1e-5 of the sum of their sizes bounds that, and two rows more cover the
  // tolerance with which a triangle's rows are counted.
  const double p_most = std::max(std::fabs(region.x_start - 1.0), std::fabs(static_cast<double>(region.x_end)));
  const double q_most = std::max(std::fabs(region.y_start - 1.0), std::fabs(static_cast<double>(region.y_end)));
  const double size = (p_most + std::fabs(m.xc)) / b + q_most + 2.0 * std::fabs(m.yc) + std::fabs(m.ty);
  margin_ = 2.0 + 1.0e-5 * size;
  spans_ = std::isfinite(a0_) && std::isfinite(slope_) && std::isfinite(cos_) && std::isfinite(margin_);
}

void TriangleRotation::row_span(int64_t y, int64_t first, int64_t last, int64_t& from, int64_t& to) const {
  from = region_.x_start;
  to = region_.x_end;
  if (!spans_) return;
  // Output row j holds y from j - 1 to j: a triangle reaches rows
  // first..last only when its highest corner is at least first - 1 and its
  // lowest at most last.
  const double low = static_cast<double>(first) - 1.0 - margin_;
  const double high = static_cast<double>(last) + margin_;
  const double a_q0 = a0_ + (static_cast<double>(y) - 1.0 - m_.yc) * cos_;
  const double a_q1 = a0_ + (static_cast<double>(y) - m_.yc) * cos_;
  const double a_lo = std::min(a_q0, a_q1);
  const double a_hi = std::max(a_q0, a_q1);
  // Pixel x has its corners at p = x - 1 and p = x.
  double x_lo = 0.0, x_hi = 0.0;
  if (slope_ > 0.0) {
    x_lo = (low - a_hi) / slope_;
    x_hi = (high - a_lo) / slope_ + 1.0;
  } else if (slope_ < 0.0) {
    x_lo = (high - a_lo) / slope_;
    x_hi = (low - a_hi) / slope_ + 1.0;
  } else {
    if (a_hi < low || a_lo > high) from = to + 1;
    return;
  }
  if (std::isnan(x_lo) || std::isnan(x_hi)) return;
  // One pixel more each side, the bounds kept within the row before they
  // become whole numbers.
  const double x_start = region_.x_start, x_end = region_.x_end;
  from = static_cast<int64_t>(std::ceil(std::clamp(x_lo - 1.0, x_start - 1.0, x_end + 1.0)));
  to = static_cast<int64_t>(std::floor(std::clamp(x_hi + 1.0, x_start - 1.0, x_end + 1.0)));
  from = std::max<int64_t>(from, region_.x_start);
  to = std::min<int64_t>(to, region_.x_end);
}

void TriangleRotation::fill_rows(int64_t first, int64_t last) const {
  REGION_RECORD band = out_region_;
  band.y_start = static_cast<int32_t>(first);
  band.y_end = static_cast<int32_t>(last);
  for (int64_t y = region_.y_start; y <= region_.y_end; ++y) {
    int64_t from = 0, to = 0;
    row_span(y, first, last, from, to);
    if (from > to) continue;
    const float* row = in_.at(region_.x_start, y);
    // Pixel (x, y) is the square from x - 1 to x and y - 1 to y; corners
    // shared with the previous pixel of the row are carried over.
    const float q0 = static_cast<float>(y) - 1.0f;
    const float q1 = static_cast<float>(y);
    float p = from == region_.x_start ? static_cast<float>(from) - 1.0f : static_cast<float>(from - 1);
    float ax = m_.X(p, q0), ay = m_.Y(p, q0);
    float dx = m_.X(p, q1), dy = m_.Y(p, q1);
    for (int64_t x = from; x <= to; ++x) {
      p = static_cast<float>(x);
      const float bx = m_.X(p, q0), by = m_.Y(p, q0);
      const float cx = m_.X(p, q1), cy = m_.Y(p, q1);
      const float v = rebin_carrier(row[x - region_.x_start]);
      trirebin_band(ax, ay, bx, by, cx, cy, v, 0.5f, out_dim_, band, out_);
      trirebin_band(ax, ay, cx, cy, dx, dy, v, 0.5f, out_dim_, band, out_);
      ax = bx;
      ay = by;
      dx = cx;
      dy = cy;
    }
  }
}

}  // namespace talvo
