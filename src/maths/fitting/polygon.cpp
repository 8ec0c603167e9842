#include "maths/fitting/polygon.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dialogue/console/messages.h"

using namespace talvo;

namespace {

constexpr float kFar = 1.0e38f;
// Chain numbers, node numbers and counts are held in 16-bit integers.
constexpr int32_t kMaxShort = 32767;
// Vertex numbers are held in single-precision reals, exact up to 2^24.
constexpr int32_t kMaxVertices = 16777216;

// The caller's arrays seen as the prepared structure (all indices from 1).
struct Prepared {
  int32_t n;           // vertices, the first repeated as the last
  int32_t seg;         // elements per segment of the real work array
  int32_t pairs;       // usable link pairs
  const float* x;
  const float* y;
  const float* work;
  float boundary(int32_t j) const { return work[j - 1]; }
  float chain_end(int32_t c) const { return work[seg + c - 1]; }
  float chain_x_max(int32_t c) const { return work[2 * seg + c - 1]; }
  float chain_x_min(int32_t c) const { return work[3 * seg + c - 1]; }
};

int32_t usable_pairs(int32_t li) { return std::min(li, kMaxShort); }

void report_error(int16_t* links, int32_t li, int16_t code, const char* reason) {
  console_write(reason, true);
  console_write(" + ERROR RETURN FROM GA05 BECAUSE", true);
  if (li >= 1) links[0] = code;
}

// Vertex t steps along the polygon from vertex start, wrapping from n - 1
// back to 1 (vertex n repeats vertex 1).
int32_t vertex_after(int32_t start, int64_t t, int32_t n) {
  return static_cast<int32_t>((start - 1 + t) % (n - 1)) + 1;
}

// Number of edges of the chain from vertex start to vertex end.
int64_t chain_edges(int32_t start, int32_t end, int32_t n) {
  const int64_t len = ((int64_t{end} - start) % (n - 1) + (n - 1)) % (n - 1);
  return len == 0 ? n - 1 : len;
}

// Position 1 to m of the boundary equal to v, found by bisection.
int32_t boundary_index(const float* boundaries, int32_t m, float v) {
  int32_t lo = 1, hi = m;
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (boundaries[mid - 1] < v) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

}  // namespace

void MA_POLYGON_SETUP(int32_t n, int32_t mode, float* work, int32_t lr, int16_t* links, int32_t li, const float* x,
                      const float* y, const float* extra1, const float* extra2, const float* extra3) {
  if (li < 1) return report_error(links, li, 2, "lnd IS TOO SMALL");
  if (n < 2 || x[0] != x[n - 1] || y[0] != y[n - 1]) return report_error(links, li, 3, "THE DATA IS NOT PERIODIC");
  if (n > kMaxVertices) return report_error(links, li, 1, "iw IS TOO SMALL");
  const int32_t seg = std::min(lr / 4, kMaxShort);
  const int32_t pairs = usable_pairs(li);
  float* boundaries = work;
  float* ends = work + seg;
  float* turn_y = work + 2 * seg;       // later the chains' x maxima
  float* turn_vertex = work + 3 * seg;  // later the chains' x minima

  // Turning vertices: where y changes direction or stays level.
  int32_t k = 0;
  for (int32_t i = 1; i <= n - 1; ++i) {
    const float prev = i == 1 ? y[n - 2] : y[i - 2];
    const float next = y[i];
    const float yi = y[i - 1];
    if ((yi - prev) * (next - yi) <= 0.0f) {
      if (k >= seg) return report_error(links, li, 1, "iw IS TOO SMALL");
      turn_y[k] = yi;
      turn_vertex[k] = static_cast<float>(i);
      ++k;
    }
  }

  // Slab boundaries: the distinct turning y values in increasing order.
  std::copy(turn_y, turn_y + k, boundaries);
  std::sort(boundaries, boundaries + k);
  const int32_t m = static_cast<int32_t>(std::unique(boundaries, boundaries + k) - boundaries);
  if (m > pairs) return report_error(links, li, 2, "lnd IS TOO SMALL");
  for (int32_t s = 1; s <= m; ++s) {
    links[2 * (s - 1)] = 0;
    links[2 * (s - 1) + 1] = -1;
  }

  // Chains between successive turning vertices, the first from the last
  // turning vertex round to the first; each enters the list of every slab
  // it crosses, signed by its direction.
  int32_t next_free = m + 1;
  for (int32_t c = 1; c <= k; ++c) {
    const int32_t start = static_cast<int32_t>(turn_vertex[c == 1 ? k - 1 : c - 2]);
    const int32_t end = static_cast<int32_t>(turn_vertex[c - 1]);
    ends[c - 1] = static_cast<float>(end);
    const float ys = y[start - 1];
    const float ye = y[end - 1];
    const int16_t signed_chain = static_cast<int16_t>(ye > ys ? c : -c);
    if (!(ys != ye)) continue;
    const int32_t first_slab = boundary_index(boundaries, m, std::min(ys, ye)) + 1;
    const int32_t last_slab = boundary_index(boundaries, m, std::max(ys, ye));
    for (int32_t s = first_slab; s <= last_slab; ++s) {
      int16_t* head = links + 2 * (s - 1);
      if (head[1] == -1) {
        head[0] = signed_chain;
        head[1] = 0;
        continue;
      }
      if (next_free > pairs) return report_error(links, li, 2, "lnd IS TOO SMALL");
      const int32_t node = next_free++;
      links[2 * (node - 1)] = signed_chain;
      links[2 * (node - 1) + 1] = 0;
      int16_t* last = head;
      while (last[1] != 0) last = links + 2 * (last[1] - 1);
      last[1] = static_cast<int16_t>(node);
    }
  }

  // The x range of each chain; the turning vertices are no longer needed.
  float* x_max = turn_y;
  float* x_min = turn_vertex;
  for (int32_t c = 1; c <= k; ++c) {
    const int32_t start = static_cast<int32_t>(ends[c == 1 ? k - 1 : c - 2]);
    const int32_t end = static_cast<int32_t>(ends[c - 1]);
    const int64_t edges = chain_edges(start, end, n);
    float hi = x[start - 1];
    float lo = x[start - 1];
    for (int64_t t = 1; t <= edges; ++t) {
      const float v = x[vertex_after(start, t, n) - 1];
      hi = std::max(hi, v);
      lo = std::min(lo, v);
    }
    x_max[c - 1] = hi;
    x_min[c - 1] = lo;
  }
  links[0] = static_cast<int16_t>(-m);
  links[1] = static_cast<int16_t>(k);
}

namespace {

// x of the chain at height py, by bisection along its vertices and linear
// interpolation on the edge found.
float chain_x_at(const Prepared& p, int32_t c, int32_t chains, int32_t direction, float py) {
  const int32_t start = static_cast<int32_t>(p.chain_end(c == 1 ? chains : c - 1));
  const int32_t end = static_cast<int32_t>(p.chain_end(c));
  int64_t lo = 0;
  int64_t hi = chain_edges(start, end, p.n);
  while (hi - lo > 1) {
    const int64_t mid = lo + (hi - lo) / 2;
    const float yv = p.y[vertex_after(start, mid, p.n) - 1];
    if (direction > 0 ? yv <= py : yv >= py) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  const int32_t a = vertex_after(start, lo, p.n);
  const int32_t b = vertex_after(start, hi, p.n);
  const float xa = p.x[a - 1], ya = p.y[a - 1], xb = p.x[b - 1], yb = p.y[b - 1];
  if (yb == ya) return xa;
  return xa + (xb - xa) * (py - ya) / (yb - ya);
}

// Walks the chains crossing slab s and counts those passing left of the
// point; distance is lowered to the nearest horizontal distance seen.
// Returns false when the point lies on a chain.
bool count_crossings(const Prepared& p, const int16_t* links, int32_t s, int32_t chains, float px, float py,
                     float& distance, int32_t& crossings) {
  const int16_t* node = links + 2 * (s - 1);
  if (node[1] == -1) return true;
  for (int32_t steps = 0; steps < p.pairs; ++steps) {
    const int32_t c = std::abs(int32_t{node[0]});
    if (c >= 1 && c <= chains) {
      const float right = px - p.chain_x_max(c);
      const float left = px - p.chain_x_min(c);
      if (right > 0.0f) {
        ++crossings;
        distance = std::min(distance, std::fabs(right));
      } else if (left < 0.0f) {
        distance = std::min(distance, std::fabs(left));
      } else {
        const float xc = chain_x_at(p, c, chains, node[0] > 0 ? 1 : -1, py);
        if (px == xc) return false;
        if (px > xc) ++crossings;
        distance = std::min(distance, std::fabs(px - xc));
      }
    }
    const int32_t next = node[1];
    if (next < 1 || next > p.pairs) break;
    node = links + 2 * (next - 1);
  }
  return true;
}

// True when the header and the counts fit the arrays they were read from.
bool prepared_ok(const Prepared& p, const int16_t* links, int32_t& m, int32_t& chains) {
  if (p.pairs < 1 || links[0] >= 0 || p.n < 2) return false;
  m = -int32_t{links[0]};
  chains = links[1];
  if (m > p.seg || m > p.pairs || chains < 1 || chains > p.seg) return false;
  for (int32_t c = 1; c <= chains; ++c) {
    const float v = p.chain_end(c);
    if (!(v >= 1.0f && v <= static_cast<float>(p.n - 1))) return false;
  }
  return true;
}

}  // namespace

void MA_POLYGON_SIDE(float px, float py, float& result, int32_t n, int32_t mode, const float* work, int32_t lr,
                     const int16_t* links, int32_t li, const float* x, const float* y, const float* extra1,
                     const float* extra2, const float* extra3) {
  const Prepared p{n, std::min(lr / 4, kMaxShort), usable_pairs(li), x, y, work};
  int32_t m = 0;
  int32_t chains = 0;
  result = -kFar;
  if (!prepared_ok(p, links, m, chains)) return;

  // The first boundary at or above the point.
  int32_t lo = 1, hi = m + 1;
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (py <= p.boundary(mid)) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  const int32_t j = lo;
  if (j > m || py < p.boundary(1)) return;

  float distance = kFar;
  if (py != p.boundary(j)) {
    int32_t crossings = 0;
    if (!count_crossings(p, links, j, chains, px, py, distance, crossings)) {
      result = 0.0f;
      return;
    }
    result = crossings % 2 == 1 ? distance : -distance;
    return;
  }

  // On a boundary: judged from the slab below and the slab above; beyond
  // the lowest and the highest boundary counts as outside.
  bool below_inside = false;
  if (j > 1) {
    int32_t crossings = 0;
    if (!count_crossings(p, links, j, chains, px, py, distance, crossings)) {
      result = 0.0f;
      return;
    }
    below_inside = crossings % 2 == 1;
  }
  bool above_inside = false;
  if (j < m) {
    int32_t crossings = 0;
    if (!count_crossings(p, links, j + 1, chains, px, py, distance, crossings)) {
      result = 0.0f;
      return;
    }
    above_inside = crossings % 2 == 1;
  }
  if (below_inside != above_inside) {
    result = 0.0f;
  } else {
    result = above_inside ? distance : -distance;
  }
}
