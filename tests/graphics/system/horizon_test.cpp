// The rows of a 3-D line plot hidden behind their horizons give the same
// pieces, bit for bit, as the plain walk kept here as the reference: each
// row segment cut at every horizon point inside it, the horizon's height
// and the row's found afresh on every stretch, and the whole old horizon
// before the row carried into the new one. The new horizon leaves that part
// out, and is otherwise the reference's, bit for bit. The surfaces are powder rings
// with noise, noise alone, a smooth peak, plateaus and steps, values
// limited to a range, and bad values (not a number, infinite); the rows
// are stacked with several shifts and rises, the plot's among them.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "graphics/system/three_d/horizon_3d.h"

namespace talvo::test::horizon_test {
namespace {

using Line = std::vector<GS_PROFILE_POINT>;

// The reference walk.
float ref_linear(const GS_PROFILE_POINT& p, const GS_PROFILE_POINT& q, float x) {
  if (q.x == p.x) return q.y;
  return p.y + (x - p.x) * (q.y - p.y) / (q.x - p.x);
}

void ref_add(Line& line, float x, float y) {
  if (!line.empty() && line.back().x == x && line.back().y == y) return;
  line.push_back({x, y});
}

bool ref_span(const Line& h, std::size_t& k, float a, float b, float& ya, float& yb) {
  while (k + 1 < h.size() && !(h[k + 1].x > a)) ++k;
  if (k + 1 >= h.size() || h[k].x > a || h[k + 1].x < b) return false;
  const float slope = (h[k + 1].y - h[k].y) / (h[k + 1].x - h[k].x);
  ya = h[k].y + (a - h[k].x) * slope;
  yb = h[k].y + (b - h[k].x) * slope;
  return true;
}

void ref_hide_row(const Line& row, const Line& horizon, float low, float reach, Line& pieces, Line& next) {
  pieces.clear();
  next.clear();
  if (row.empty()) {
    next = horizon;
    return;
  }
  std::size_t k = 0;
  while (k < horizon.size() && horizon[k].x < row.front().x) next.push_back(horizon[k++]);
  if (k > 0 && k < horizon.size())
    ref_add(next, row.front().x, std::max(ref_linear(horizon[k - 1], horizon[k], row.front().x), row.front().y));
  std::size_t walk = k > 0 ? k - 1 : 0;
  const auto stretch = [&](const GS_PROFILE_POINT& p, const GS_PROFILE_POINT& q, float a, float b) {
    if (!(b > a)) return;
    const float ra = ref_linear(p, q, a);
    const float rb = ref_linear(p, q, b);
    float ha = low;
    float hb = low;
    if (!ref_span(horizon, walk, a, b, ha, hb)) ha = hb = low;
    const float da = ra - ha;
    const float db = rb - hb;
    if (da >= 0.0f && db >= 0.0f) {
      pieces.insert(pieces.end(), {{a, ra}, {b, rb}});
      ref_add(next, a, ra);
      ref_add(next, b, rb);
    } else if (da < 0.0f && db < 0.0f) {
      ref_add(next, a, ha);
      ref_add(next, b, hb);
    } else {
      const float f = da / (da - db);
      const float cx = a + f * (b - a);
      const float cy = ra + f * (rb - ra);
      if (da >= 0.0f) {
        pieces.insert(pieces.end(), {{a, ra}, {cx, cy}});
        ref_add(next, a, ra);
        ref_add(next, cx, cy);
        ref_add(next, b, hb);
      } else {
        pieces.insert(pieces.end(), {{cx, cy}, {b, rb}});
        ref_add(next, a, ha);
        ref_add(next, cx, cy);
        ref_add(next, b, rb);
      }
    }
  };
  std::size_t inside = k;
  for (std::size_t i = 0; i + 1 < row.size(); ++i) {
    const GS_PROFILE_POINT& p = row[i];
    const GS_PROFILE_POINT& q = row[i + 1];
    if (!(q.x > p.x)) continue;
    while (inside < horizon.size() && !(horizon[inside].x > p.x)) ++inside;
    float a = p.x;
    for (; inside < horizon.size() && !(horizon[inside].x >= q.x); ++inside) {
      const float x = horizon[inside].x;
      if (!(x > p.x)) continue;
      stretch(p, q, a, x);
      a = x;
    }
    stretch(p, q, a, q.x);
  }
  if (row.size() == 1) ref_add(next, row.front().x, row.front().y);
  ref_add(next, row.back().x, low);
  ref_add(next, row.back().x + reach, low);
}

// Reproducible values spread evenly over [0, 1).
struct Noise {
  uint32_t state;
  float next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
  }
};

enum class Surface { powder, noise, smooth, plateaus, bad };

float value(Surface s, int32_t i, int32_t j, int32_t nx, int32_t ny, Noise& noise) {
  const float x = static_cast<float>(i);
  const float y = static_cast<float>(j);
  switch (s) {
    case Surface::powder: {
      const float r = std::hypot(x - 0.43f * static_cast<float>(nx), y - 0.55f * static_cast<float>(ny));
      float v = 50.0f;
      for (const float ring : {3.0f, 9.5f, 17.0f, 31.0f, 46.0f}) {
        const float d = (r - ring) / 1.3f;
        v += 800.0f / (1.0f + d * d);
      }
      return v + 2.0f * std::sqrt(v) * (noise.next() - 0.5f);
    }
    case Surface::noise:
      return 1000.0f * noise.next();
    case Surface::smooth: {
      const float dx = (x - 0.4f * static_cast<float>(nx)) / 9.0f;
      const float dy = (y - 0.3f * static_cast<float>(ny)) / 7.0f;
      return 1000.0f / (1.0f + dx * dx + dy * dy) + 0.5f * x;
    }
    case Surface::plateaus:
      if (j % 9 < 3) return 500.0f;
      if (i % 7 < 2) return 200.0f + 100.0f * static_cast<float>(j / 5);
      return 100.0f + 600.0f * std::floor(4.0f * noise.next()) / 4.0f;
    case Surface::bad: {
      const float u = noise.next();
      if (u < 0.03f) return std::numeric_limits<float>::quiet_NaN();
      if (u < 0.05f) return std::numeric_limits<float>::infinity();
      if (u < 0.07f) return -std::numeric_limits<float>::infinity();
      return 1000.0f * noise.next();
    }
  }
  return 0.0f;
}

struct Stack {
  float shift;  // to the right for each row further back
  float rise;   // upwards for each row further back, of the value range
};

// Row j of a surface of nx x ny as a stack places it, its values limited
// to zmin..zmax.
Line row_of(Surface s, int32_t j, int32_t nx, int32_t ny, const Stack& stack, float zmin, float zmax,
            Noise& noise) {
  Line row;
  const float k = static_cast<float>(j) + 0.5f;
  for (int32_t i = 1; i <= nx; ++i) {
    const float v = std::clamp(value(s, i, j, nx, ny, noise), zmin, zmax);
    row.push_back({static_cast<float>(i) - 0.5f + stack.shift * k, v + k * stack.rise * (zmax - zmin)});
  }
  return row;
}

bool same_bits(const Line& a, const Line& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t n = 0; n < a.size(); ++n)
    if (std::bit_cast<uint32_t>(a[n].x) != std::bit_cast<uint32_t>(b[n].x) ||
        std::bit_cast<uint32_t>(a[n].y) != std::bit_cast<uint32_t>(b[n].y))
      return false;
  return true;
}

// The new horizon is the reference's without the old horizon before the
// row: its last points, bit for bit.
bool same_tail(const Line& reference, const Line& next) {
  if (next.size() > reference.size()) return false;
  return same_bits(Line(reference.end() - static_cast<std::ptrdiff_t>(next.size()), reference.end()), next);
}

TEST(HorizonWalk, HidesEveryRowAsThePlainWalkDoes) {
  const Surface surfaces[] = {Surface::powder, Surface::noise, Surface::smooth, Surface::plateaus, Surface::bad};
  const char* names[] = {"powder", "noise", "smooth", "plateaus", "bad"};
  const int32_t sizes[][2] = {{1, 12}, {2, 9}, {3, 3}, {17, 40}, {64, 64}, {150, 33}, {40, 150}};
  const Stack stacks[] = {{0.5f, 0.5f / 64.0f}, {0.13f, 0.002f}, {1.0f, 0.03f}, {2.7f, 0.0f}, {0.5f, 0.25f}};
  const float ranges[][2] = {{0.0f, 1500.0f}, {120.0f, 400.0f}};
  uint32_t seed = 1u;
  std::size_t rows = 0;
  std::size_t drawn = 0;
  for (std::size_t s = 0; s < std::size(surfaces); ++s)
    for (const auto& size : sizes)
      for (const Stack& stack : stacks)
        for (const auto& range : ranges) {
          const int32_t nx = size[0];
          const int32_t ny = size[1];
          const float zmin = range[0];
          const float zmax = range[1];
          const float low = zmin - (zmax - zmin);
          const float reach = static_cast<float>(ny);
          Noise noise{++seed};
          Line ref_horizon = row_of(surfaces[s], 1, nx, ny, stack, zmin, zmax, noise);
          GS_HORIZON horizon{ref_horizon, {}, {}};
          GS_HORIZON next;
          Line ref_pieces, ref_next, pieces;
          for (int32_t j = 2; j <= ny; ++j) {
            const Line row = row_of(surfaces[s], j, nx, ny, stack, zmin, zmax, noise);
            ref_hide_row(row, ref_horizon, low, reach, ref_pieces, ref_next);
            gs_hide_row(row, horizon, low, reach, pieces, next);
            const std::string where = std::string(names[s]) + " " + std::to_string(nx) + " x " +
                                      std::to_string(ny) + ", shift " + std::to_string(stack.shift) + ", rise " +
                                      std::to_string(stack.rise) + ", range " + std::to_string(zmin) + ".." +
                                      std::to_string(zmax) + ", row " + std::to_string(j);
            ASSERT_TRUE(same_bits(ref_pieces, pieces)) << where;
            ASSERT_TRUE(same_tail(ref_next, next.points)) << where;
            // No later row reads the old horizon before this row's start.
            ASSERT_FALSE(next.points.empty()) << where;
            ASSERT_GE(next.points.front().x, row.front().x) << where;
            ASSERT_EQ(next.kept.size(), next.points.size()) << where;
            ref_horizon.swap(ref_next);
            std::swap(horizon, next);
            ++rows;
            drawn += pieces.size() / 2;
          }
        }
  // The cases draw lines in plenty, not just hide everything.
  EXPECT_GT(drawn, 10 * rows);
}

// An empty row leaves the horizon as it was and draws nothing.
TEST(HorizonWalk, AnEmptyRowKeepsTheHorizon) {
  const Line horizon = {{1.0f, 2.0f}, {2.0f, 5.0f}, {3.0f, -1.0f}};
  Line pieces = {{9.0f, 9.0f}};
  Line next;
  gs_hide_row({}, horizon, -10.0f, 4.0f, pieces, next);
  EXPECT_TRUE(pieces.empty());
  EXPECT_TRUE(same_bits(next, horizon));
}

}  // namespace
}  // namespace talvo::test::horizon_test
