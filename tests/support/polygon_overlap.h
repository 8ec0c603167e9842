// The exact area that a convex polygon shares with an axis-aligned
// rectangle, found by clipping the polygon against the rectangle's four
// sides in double precision: a reference for the re-binning routines that
// owes nothing to their cuts and differences.
#pragma once

#include <cmath>
#include <vector>

namespace talvo::test {

struct Vertex {
  double x, y;
};

// The area of a polygon given by its vertices in order, either way round.
inline double polygon_area(const std::vector<Vertex>& p) {
  double twice = 0.0;
  for (std::size_t k = 0; k < p.size(); ++k) {
    const Vertex& a = p[k];
    const Vertex& b = p[(k + 1) % p.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return 0.5 * std::fabs(twice);
}

// The part of a convex polygon where side(v) >= 0, side being an affine
// function of the position (one half-plane of the rectangle).
template <typename Side>
std::vector<Vertex> clip_to_half_plane(const std::vector<Vertex>& p, const Side& side) {
  std::vector<Vertex> kept;
  for (std::size_t k = 0; k < p.size(); ++k) {
    const Vertex& a = p[k];
    const Vertex& b = p[(k + 1) % p.size()];
    const double sa = side(a), sb = side(b);
    if (sa >= 0.0) kept.push_back(a);
    if ((sa < 0.0) != (sb < 0.0)) {
      const double t = sa / (sa - sb);
      kept.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
    }
  }
  return kept;
}

// The area of the convex polygon p inside x0 <= x <= x1, y0 <= y <= y1.
inline double overlap_area(std::vector<Vertex> p, double x0, double y0, double x1, double y1) {
  p = clip_to_half_plane(p, [&](const Vertex& v) { return v.x - x0; });
  p = clip_to_half_plane(p, [&](const Vertex& v) { return x1 - v.x; });
  p = clip_to_half_plane(p, [&](const Vertex& v) { return v.y - y0; });
  p = clip_to_half_plane(p, [&](const Vertex& v) { return y1 - v.y; });
  return p.size() < 3 ? 0.0 : polygon_area(p);
}

}  // namespace talvo::test
