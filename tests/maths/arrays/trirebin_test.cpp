#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "array_fixture.h"
#include "maths/arrays/trirebin.h"
#include "support/polygon_overlap.h"

namespace talvo::test::trirebin_test {
namespace {

// The area of the triangle with the vertices (x[i], y[i]), in 4-byte reals.
float area_of(const float (&x)[3], const float (&y)[3]) {
  return 0.5f * std::fabs((x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]));
}

class TriRebin : public ArraysTest {
 protected:
  void rebin(float x1, float y1, float x2, float y2, float x3, float y3, float intensity, float area) {
    MA_TRIREBIN(x1, y1, x2, y2, x3, y3, intensity, area, out.dim, region, wide, tall, out.data(), status);
  }
  Image out{8, 8};
  REGION_RECORD region{1, 1, 8, 8};
  int32_t wide = 0, tall = 0;
};

TEST_F(TriRebin, TriangleInsideOneElement) {
  rebin(2, 2, 3, 2, 2, 3, 4.0f, 0.5f);
  EXPECT_EQ(out.at(3, 3), 2.0f);
  EXPECT_DOUBLE_EQ(out.sum(), 2.0);
}

TEST_F(TriRebin, TriangleOverThreeElements) {
  rebin(2.5f, 2.5f, 3.5f, 2.5f, 2.5f, 3.5f, 1.0f, 0.5f);
  EXPECT_FLOAT_EQ(out.at(3, 3), 0.25f);
  EXPECT_FLOAT_EQ(out.at(4, 3), 0.125f);
  EXPECT_FLOAT_EQ(out.at(3, 4), 0.125f);
  EXPECT_NEAR(out.at(4, 4), 0.0f, 1e-7);
  EXPECT_NEAR(out.sum(), 0.5, 1e-6);
}

TEST_F(TriRebin, UpperToleranceAndSizeLimits) {
  struct Case {
    float x1, y1, x2, y2, x3, y3;
    int32_t wide, tall;
    double sum;
  };
  // Areas: each triangle's true area is given as its area.
  const Case cases[] = {
      {0.5f, 0.5f, 3.003f, 0.5f, 0.5f, 1.5f, 0, 0, 1.2515},  // sliver beyond x = 3 stays in column 3
      {0.5f, 0.5f, 3.006f, 0.5f, 0.5f, 1.5f, 1, 0, 0.0},     // four columns: skipped
      {0.5f, 0.5f, 2.5f, 0.5f, 0.5f, 4.5f, 0, 1, 0.0},       // three columns, five rows
      {0.5f, 0.5f, 4.5f, 0.5f, 0.5f, 4.5f, 1, 0, 0.0},       // wide wins over tall
  };
  for (const Case& c : cases) {
    Image o(8, 8);
    int32_t w = 0, t = 0;
    const float area = 0.5f * std::fabs((c.x2 - c.x1) * (c.y3 - c.y1) - (c.x3 - c.x1) * (c.y2 - c.y1));
    MA_TRIREBIN(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, 1.0f, area, o.dim, region, w, t, o.data(), status);
    EXPECT_EQ(w, c.wide);
    EXPECT_EQ(t, c.tall);
    EXPECT_NEAR(o.sum(), c.sum, 1e-4);
    for (int y = 1; y <= 8; ++y) EXPECT_EQ(o.at(4, y), 0.0f);
  }
}

TEST_F(TriRebin, OutsideTheRegionChangesNothing) {
  region = REGION_RECORD{3, 3, 6, 6};
  rebin(10.5f, 10.5f, 20.5f, 10.5f, 10.5f, 30.5f, 1.0f, 100.0f);
  rebin(0.5f, 0.5f, 1.5f, 0.5f, 0.5f, 1.5f, 1.0f, 0.5f);
  EXPECT_EQ(wide, 0);
  EXPECT_EQ(tall, 0);
  EXPECT_DOUBLE_EQ(out.sum(), 0.0);
  // Straddling the region's edge: only the shares inside are added.
  rebin(1.5f, 3.2f, 2.5f, 3.2f, 1.5f, 4.2f, 1.0f, 0.5f);
  EXPECT_GT(out.sum(), 0.0);
  EXPECT_LT(out.sum(), 0.5);
  EXPECT_EQ(out.at(2, 3), 0.0f);
}

// The share of each element of an nx x ny output that the re-binning owes a
// triangle, at index (i - 1) + (j - 1) * nx: the exact overlap of the
// triangle with the element's square, except that a part passing the
// triangle's last grid line by less than 0.005 belongs to the element
// before that line (the routine's upper tolerance). With marking (a bad
// pixel's value, which marks the elements it reaches) a part that falls
// short of the first grid line by less than 0.005 belongs likewise to the
// element after that line, unless the triangle ends before the line. Parts
// outside the output are dropped.
std::vector<double> owed_shares(const float (&x)[3], const float (&y)[3], int32_t nx, int32_t ny,
                                bool marking = false) {
  const std::vector<Vertex> triangle{{x[0], y[0]}, {x[1], y[1]}, {x[2], y[2]}};
  // The cells that the coordinates reach along one axis, and the first and
  // last that take their parts: a part in another cell goes to the nearest
  // of those.
  struct Span {
    int64_t first, last;
    int64_t from, to;
  };
  auto span_of = [marking](const float (&v)[3]) {
    const double lo = std::min({v[0], v[1], v[2]});
    const double hi = std::max({v[0], v[1], v[2]});
    const double line = std::floor(hi);
    const double first_line = std::floor(lo) + 1.0;
    Span span{static_cast<int64_t>(std::floor(lo)) + 1, static_cast<int64_t>(line) + 1, 0, 0};
    span.from = span.first + (marking && first_line - lo < 0.005 && hi >= first_line ? 1 : 0);
    span.to = std::max(span.from, span.last - (hi - line < 0.005 && lo < line ? 1 : 0));
    return span;
  };
  const Span sx = span_of(x), sy = span_of(y);
  std::vector<double> owed(static_cast<std::size_t>(nx) * ny, 0.0);
  for (int64_t j = sy.first; j <= sy.last; ++j)
    for (int64_t i = sx.first; i <= sx.last; ++i) {
      const int64_t to_i = std::clamp(i, sx.from, sx.to);
      const int64_t to_j = std::clamp(j, sy.from, sy.to);
      if (to_i < 1 || to_i > nx || to_j < 1 || to_j > ny) continue;
      owed[static_cast<std::size_t>((to_j - 1) * nx + (to_i - 1))] +=
          overlap_area(triangle, static_cast<double>(i - 1), static_cast<double>(j - 1), static_cast<double>(i),
                       static_cast<double>(j));
    }
  return owed;
}

// Re-bins the triangle (given in the coordinates of a 4 x 4 output) into a
// 4 x 4 output whole, and into the 4 x 4 region of a 6 x 6 output whose
// border must stay 0; by the routine itself and by two bands of rows as the
// threads of the rotation do; with an ordinary intensity and a bad pixel's.
// Each element gets the intensity times the share the triangle owes it,
// none gets less than 0, their sum is the triangle's area inside the output
// (conservation), only a share above 0 carries the bad pixel, taken with
// the tolerance on both sides, and nothing is written to the console.
void expect_owed_shares(const float (&x)[3], const float (&y)[3]) {
  const std::vector<double> owed = owed_shares(x, y, 4, 4);
  const std::vector<double> marked = owed_shares(x, y, 4, 4, true);
  double owed_sum = 0.0;
  for (double a : owed) owed_sum += a;
  const float area = static_cast<float>(polygon_area({{x[0], y[0]}, {x[1], y[1]}, {x[2], y[2]}}));
  for (const int32_t border : {0, 1})
    for (const bool bands : {false, true})
      for (const float intensity : {2.5f, NAN}) {
        SCOPED_TRACE(std::string(border ? "4 x 4 region of a 6 x 6 output" : "whole 4 x 4 output") +
                     (bands ? ", by bands" : "") + (std::isnan(intensity) ? ", bad pixel" : ""));
        const float b = static_cast<float>(border);
        const float bx[3] = {x[0] + b, x[1] + b, x[2] + b}, by[3] = {y[0] + b, y[1] + b, y[2] + b};
        Image o(4 + 2 * border, 4 + 2 * border);
        const REGION_RECORD region{1 + border, 1 + border, 4 + border, 4 + border};
        int32_t wide = 0, tall = 0, status = STATUS_GOOD;
        ConsoleCapture cap;
        if (bands) {
          for (const int32_t first : {3, 1}) {
            REGION_RECORD band = region;
            band.y_start = first + border;
            band.y_end = first + 1 + border;
            trirebin_band(bx[0], by[0], bx[1], by[1], bx[2], by[2], intensity, area, o.dim, band, o.data());
          }
        } else {
          MA_TRIREBIN(bx[0], by[0], bx[1], by[1], bx[2], by[2], intensity, area, o.dim, region, wide, tall, o.data(),
                      status);
        }
        EXPECT_EQ(cap.text(), "");
        ASSERT_EQ(status, STATUS_GOOD);
        EXPECT_EQ(wide + tall, 0);
        double sum = 0.0;
        for (int32_t j = 1; j <= o.dim.y; ++j)
          for (int32_t i = 1; i <= o.dim.x; ++i) {
            const float got = o.at(i, j);
            const bool inside = i > border && i <= 4 + border && j > border && j <= 4 + border;
            const std::size_t k = static_cast<std::size_t>((j - 1 - border) * 4 + (i - 1 - border));
            const double share = inside ? owed[k] : 0.0;
            if (std::isnan(intensity)) {
              const double mark = inside ? marked[k] : 0.0;
              EXPECT_EQ(std::isnan(got), mark > 0.0) << "element " << i << "," << j << " owed " << mark;
              continue;
            }
            EXPECT_NEAR(got, intensity * share, 2e-6) << "element " << i << "," << j;
            EXPECT_GE(got, 0.0f) << "element " << i << "," << j;
            sum += got;
          }
        if (!std::isnan(intensity)) {
          EXPECT_NEAR(sum, intensity * owed_sum, 4e-6);
        }
      }
}

// Triangles beside the output on each side, touching its edges and
// corners, with coordinates on grid lines, whole and negative, reaching
// less than 0.005 past a grid line or starting less than that short of
// one, and straddling the output's edges. A
// 4 x 4 output covers 0 <= x, y < 4.
TEST_F(TriRebin, TrianglesAddExactlyTheirOverlapWithTheOutput) {
  struct Case {
    const char* name;
    float x[3], y[3];
  };
  const Case cases[] = {
      {"below left, a corner on (0, 0)", {-1, 0, -1}, {0, 0, -1}},
      {"left, a corner on x = 0", {-1, -1, 0}, {3, 1, 2}},
      {"left, an edge along x = 0", {-0.5f, 0, 0}, {1, 1, 2.5f}},
      {"left, on whole negative numbers", {-2, -1, -2}, {1, 1, 2}},
      {"left, passing x = 0 by 0.003", {-0.5f, 0.003f, -0.5f}, {1, 1.5f, 2}},
      {"below, a corner on y = 0", {1, 2.5f, 1.5f}, {-1, -1, 0}},
      {"below, passing y = 0 by 0.004", {0.5f, 1.5f, 2.2f}, {-0.8f, 0.004f, -0.3f}},
      {"below, from y = -2 to -1", {1.2f, 2.1f, 1.6f}, {-2, -1, -1.5f}},
      {"right, an edge along x = 4", {4, 4, 5}, {1, 2, 1.5f}},
      {"right, a corner on x = 4", {4, 5, 4.5f}, {1, 1.5f, 2.5f}},
      {"above, an edge along y = 4", {1, 2, 1.5f}, {4, 4, 5}},
      {"above right, a corner on (4, 4)", {4, 5, 4}, {4, 4, 5}},
      {"far below left", {-3, -2, -3}, {-3, -3, -2}},
      {"across x = 0 from x = -1", {-1, 0.5f, -1}, {0.25f, 0.25f, 1.25f}},
      {"across x = 0 from x = -1, one row", {-1, 0.5f, -1}, {0.25f, 0.25f, 0.75f}},
      {"across y = 0 from y = -1", {1.5f, 2.5f, 1.2f}, {-1, 0.5f, 1}},
      {"across x = 0 from x = -1 to 2", {-1, 2, 0.5f}, {1, 1, 3}},
      {"across the corner (0, 0)", {-0.6f, 0.7f, 0.1f}, {-0.4f, 0.2f, 0.9f}},
      {"across x = 4", {3.5f, 4.6f, 3.8f}, {2.2f, 2.5f, 3.4f}},
      {"across y = 4 from y = 3", {1, 2, 1.5f}, {3, 3, 5}},
      {"across x = 4 by 0.003", {2.5f, 4.003f, 3}, {1.2f, 1.5f, 2.6f}},
      {"on grid lines inside", {1, 3, 1}, {1, 1, 3}},
      {"a sliver from x = 0 narrower than 0.005", {0, 0.004f, 0}, {1, 1, 1.9f}},
      {"a sliver from x = -1 narrower than 0.005", {-1, -0.996f, -1}, {1, 1, 1.9f}},
      {"starting a rounding error short of x = 1", {0.99999994f, 2, 0.99999994f}, {1, 1, 2}},
      {"starting a rounding error short of (1, 1)", {0.99999994f, 2, 1}, {1, 0.99999994f, 2}},
      {"starting short of y = 2 by 0.003", {1, 2.5f, 1.5f}, {1.997f, 1.997f, 3}},
      {"starting short of x = 3 by 0.004", {2.996f, 3.8f, 2.996f}, {1, 1.5f, 2}},
      {"wholly within 0.005 short of x = 2", {1.996f, 1.999f, 1.996f}, {1, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_owed_shares(c.x, c.y);
  }
}

// Random triangles about a 4 x 4 output, many with vertices on grid lines
// or just past them, held to the shares they owe as above.
TEST_F(TriRebin, RandomTrianglesAboutTheOutputAddTheirOverlap) {
  std::mt19937 gen(17);
  std::uniform_real_distribution<float> pos(-2.0f, 6.0f), d(-1.3f, 1.3f);
  std::uniform_int_distribution<int> kind(0, 5);
  // A coordinate kept, or moved onto its grid line, or just past it.
  auto place = [&](float v) {
    switch (kind(gen)) {
      case 0:
        return std::floor(v);
      case 1:
        return std::floor(v) + 0.003f;
      case 2:
        return std::floor(v) - 0.003f;
      default:
        return v;
    }
  };
  int checked = 0;
  for (int k = 0; k < 400; ++k) {
    float x[3], y[3];
    const float x0 = pos(gen), y0 = pos(gen);
    for (int i = 0; i < 3; ++i) {
      x[i] = place(x0 + (i ? d(gen) : 0.0f));
      y[i] = place(y0 + (i ? d(gen) : 0.0f));
    }
    const float area = static_cast<float>(polygon_area({{x[0], y[0]}, {x[1], y[1]}, {x[2], y[2]}}));
    Image o(4, 4);
    int32_t wide = 0, tall = 0;
    MA_TRIREBIN(x[0], y[0], x[1], y[1], x[2], y[2], 1.0f, area, o.dim, REGION_RECORD{1, 1, 4, 4}, wide, tall,
                o.data(), status);
    if (wide + tall > 0) continue;
    ++checked;
    SCOPED_TRACE(::testing::Message() << "triangle " << k << ": (" << x[0] << ", " << y[0] << ") (" << x[1] << ", "
                                      << y[1] << ") (" << x[2] << ", " << y[2] << ")");
    expect_owed_shares(x, y);
    if (HasFailure()) break;
  }
  EXPECT_GT(checked, 200);
}

// The message of a failed cut is left to the quadrant kernel called on its
// own with a grid point beyond the triangle: it gives four zero areas.
TEST_F(TriRebin, QuadrantKernelBeyondTheTriangleSaysSo) {
  float ll = 1, lr = 1, ul = 1, ur = 1;
  ConsoleCapture cap;
  MA_CAL_TRILINES(0.5f, 0.5f, 1.5f, 0.5f, 0.5f, 1.5f, 0.25f, 1.0f, 0.5f, ll, lr, ul, ur, status);
  EXPECT_EQ(cap.text(), "Three vertices in the same side in MA_CAL_TRILINES\nThis should not happen !!!!!\n");
  EXPECT_EQ(ll + lr + ul + ur, 0.0f);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(TriRebin, BadRegionAndBadEntry) {
  ConsoleCapture cap;
  MA_TRIREBIN(1, 1, 2, 1, 1, 2, 1, 0.5f, out.dim, REGION_RECORD{0, 1, 3, 3}, wide, tall, out.data(), status);
  cap.text();
  EXPECT_EQ(status, 20005);
  EXPECT_EQ(position(), "Subroutine MA_TRIREBIN V0.5");
  EXPECT_DOUBLE_EQ(out.sum(), 0.0);
}

TEST_F(TriRebin, NonFiniteVerticesLieOutside) {
  rebin(NAN, 1, 2, 1, 1, 2, 1, 0.5f);
  rebin(1e30f, 1, -1e30f, 1, 1, 2, 1, 0.5f);
  rebin(INFINITY, 1, 2, 1, 1, 2, 1, 0.5f);
  EXPECT_DOUBLE_EQ(out.sum(), 0.0);
  EXPECT_EQ(wide, 1);
}

TEST_F(TriRebin, QuadrantAreasSumToTheArea) {
  float ll, lr, ul, ur;
  MA_CAL_TRILINES(0.5f, 0.5f, 2.5f, 0.8f, 1.2f, 2.9f, 1.0f, 2.0f, 2.29f, ll, lr, ul, ur, status);
  EXPECT_GE(ll, 0.0f);
  EXPECT_GE(lr, 0.0f);
  EXPECT_GE(ul, 0.0f);
  EXPECT_GE(ur, 0.0f);
  EXPECT_NEAR(ll + lr + ul + ur, 2.29f, 1e-5);
  // A right triangle cut through its corner square.
  MA_CAL_TRILINES(0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 2.0f, 1.0f, 1.0f, 2.0f, ll, lr, ul, ur, status);
  EXPECT_FLOAT_EQ(ll, 1.0f);
  EXPECT_FLOAT_EQ(lr, 0.5f);
  EXPECT_FLOAT_EQ(ul, 0.5f);
  EXPECT_NEAR(ur, 0.0f, 1e-6);
}

// The shares of ordinary triangles of every case, held to the last bit:
// one element, two and three in a column or a row, and the blocks of 2 x 2
// to 3 x 3 elements, inside the array and at its edge. Intensity 2.5.
TEST_F(TriRebin, OrdinaryTrianglesKeepTheirShares) {
  struct Share {
    int32_t x, y;
    float value;
  };
  struct Case {
    float x[3], y[3];
    std::vector<Share> shares;
  };
  const Case cases[] = {
      {{2.2f, 2.7f, 2.3f}, {3.1f, 3.4f, 3.9f}, {{3, 4, 0x1.d999a2p-2f}}},
      {{1.2f, 1.8f, 1.5f}, {2.6f, 2.7f, 3.45f}, {{2, 3, 0x1.a33cd6p-2f}, {2, 4, 0x1.86531cp-3f}}},
      {{3.1f, 3.9f, 3.4f},
       {1.2f, 2.1f, 3.8f},
       {{4, 2, 0x1.3cd3cep-1f}, {4, 3, 0x1.50eb9ap+0f}, {4, 4, 0x1.4f76dep-2f}}},
      {{2.6f, 3.3f, 2.9f}, {4.1f, 4.2f, 4.8f}, {{3, 5, 0x1.8f8b08p-2f}, {4, 5, 0x1.7a83b4p-3f}}},
      {{1.3f, 3.7f, 2.2f},
       {5.05f, 5.2f, 5.9f},
       {{2, 6, 0x1.1493eap-1f}, {3, 6, 0x1.84568p+0f}, {4, 6, 0x1.4be4b2p-2f}}},
      {{2.5f, 3.5f, 2.5f}, {2.5f, 2.5f, 3.5f}, {{3, 3, 0x1.4p-1f}, {4, 3, 0x1.4p-2f}, {3, 4, 0x1.4p-2f}}},
      {{3.0f, 3.75f, 3.25f}, {2.0f, 2.3f, 3.0f}, {{4, 3, 0x1.bp-1f}}},
      {{1.4f, 2.3f, 1.9f},
       {1.2f, 1.6f, 3.7f},
       {{2, 2, 0x1.ae1478p-1f},
        {3, 2, 0x1.3f63fp-2f},
        {2, 3, 0x1.b3334p-1f},
        {3, 3, 0x1.49248ap-2f},
        {2, 4, 0x1.dae14ap-3f},
        {3, 4, 0x1.dddd8ep-8f}}},
      {{1.1f, 3.6f, 2.4f},
       {4.3f, 4.9f, 5.6f},
       {{2, 5, 0x1.70623ep-1f},
        {3, 5, 0x1.d1eb8p-1f},
        {4, 5, 0x1.e47f8p-3f},
        {2, 6, 0x1.999976p-5f},
        {3, 6, 0x1.099998p+0f},
        {4, 6, 0x1.124926p-3f}}},
      {{1.2f, 3.8f, 2.1f},
       {1.7f, 2.4f, 3.9f},
       {{2, 2, 0x1.5ab7f6p-2f},
        {3, 2, 0x1.105148p-5f},
        {2, 3, 0x1.2e8ba8p+0f},
        {3, 3, 0x1.2bbeb4p+1f},
        {4, 3, 0x1.cf8e9p-1f},
        {2, 4, 0x1.c2119cp-3f},
        {3, 4, 0x1.5378dp+0f},
        {4, 4, 0x1.043784p-6f}}},
      {{4.9f, 5.6f, 5.1f}, {0.3f, 0.8f, 1.4f}, {{5, 1, 0x1.ea0e8p-5f}, {6, 1, 0x1.263846p-1f}, {6, 2, 0x1.9fce5ep-3f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x[0]);
    Image o(6, 6);
    Image expected(6, 6);
    for (const Share& s : c.shares) expected.at(s.x, s.y) = s.value;
    const float area = area_of(c.x, c.y);
    MA_TRIREBIN(c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2], 2.5f, area, o.dim, REGION_RECORD{1, 1, 6, 6}, wide,
                tall, o.data(), status);
    EXPECT_EQ(o.v, expected.v);
  }
  EXPECT_EQ(wide + tall, 0);
}

// A sliver narrower than the upper tolerance that starts on a grid line lies
// wholly in the element after the line: all of its intensity goes there,
// with no failed cut and nothing written elsewhere. Slivers 0.004 wide and
// 0.9 long at every whole position of a 5 x 5 array (its corners, edges and
// inside), narrow in x and narrow in y, pointing either way; each is
// re-binned into a 5 x 5 array that is the whole output (a write past it is
// a sanitizer error) and into the 5 x 5 region of a 7 x 7 output whose
// border must stay 0, by the routine and by the band of a parallel pass,
// with an ordinary intensity and with a bad pixel's.
TEST_F(TriRebin, SliversOnAGridLineGoWhollyToTheirElement) {
  struct Shape {
    const char* name;
    float dx[3], dy[3];
  };
  const Shape shapes[] = {
      {"narrow in x", {0.0f, 0.004f, 0.0f}, {0.0f, 0.0f, 0.9f}},
      {"narrow in x, point down", {0.0f, 0.004f, 0.0f}, {0.9f, 0.9f, 0.0f}},
      {"narrow in y", {0.0f, 0.9f, 0.0f}, {0.0f, 0.0f, 0.004f}},
      {"narrow in y, point left", {0.9f, 0.0f, 0.9f}, {0.0f, 0.0f, 0.004f}},
  };
  for (const Shape& s : shapes)
    for (int j = 0; j < 5; ++j)
      for (int k = 0; k < 5; ++k)
        for (const int border : {0, 1})
          for (const bool band : {false, true})
            for (const float intensity : {1.0f, NAN}) {
              SCOPED_TRACE(std::string(s.name) + " at (" + std::to_string(k) + ", " + std::to_string(j) + ")" +
                           (border ? " in a guarded region" : " in the whole array") + (band ? " by a band" : "") +
                           (std::isnan(intensity) ? ", bad pixel" : ""));
              float x[3], y[3];
              for (int i = 0; i < 3; ++i) {
                x[i] = static_cast<float>(k + border) + s.dx[i];
                y[i] = static_cast<float>(j + border) + s.dy[i];
              }
              const float area = area_of(x, y);
              Image o(5 + 2 * border, 5 + 2 * border);
              const REGION_RECORD inner{1 + border, 1 + border, 5 + border, 5 + border};
              int32_t w = 0, t = 0;
              ConsoleCapture cap;
              if (band)
                trirebin_band(x[0], y[0], x[1], y[1], x[2], y[2], intensity, area, o.dim, inner, o.data());
              else
                MA_TRIREBIN(x[0], y[0], x[1], y[1], x[2], y[2], intensity, area, o.dim, inner, w, t, o.data(),
                            status);
              EXPECT_EQ(cap.text(), "");
              ASSERT_EQ(status, STATUS_GOOD);
              EXPECT_EQ(w + t, 0);
              float& element = o.at(k + 1 + border, j + 1 + border);
              if (std::isnan(intensity)) {
                EXPECT_TRUE(std::isnan(element));
                element = 0.0f;
                EXPECT_EQ(o.sum(), 0.0);
              } else {
                EXPECT_EQ(element, area);
                EXPECT_EQ(o.sum(), static_cast<double>(area));
              }
            }
}

// Every triangle within the output: the sum added is intensity x area, and
// no element outside the triangle's bounding cells changes. Cells of 1 to 3
// columns and rows, vertices anywhere (on grid lines too).
TEST_F(TriRebin, RandomTrianglesConserveTheirIntensity) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> pos(1.5f, 7.5f), d(-1.4f, 1.4f);
  for (int k = 0; k < 2000; ++k) {
    float x[3], y[3];
    x[0] = pos(gen);
    y[0] = pos(gen);
    if (k % 10 == 0) x[0] = std::ceil(x[0]);
    if (k % 10 == 5) y[0] = std::ceil(y[0]);
    for (int i = 1; i < 3; ++i) {
      x[i] = x[0] + d(gen);
      y[i] = y[0] + d(gen);
    }
    const double area2 = (double(x[1]) - x[0]) * (double(y[2]) - y[0]) - (double(x[2]) - x[0]) * (double(y[1]) - y[0]);
    const float area = static_cast<float>(std::fabs(area2) * 0.5);
    Image o(10, 10);
    int32_t w = 0, t = 0;
    MA_TRIREBIN(x[0], y[0], x[1], y[1], x[2], y[2], 3.0f, area, o.dim, REGION_RECORD{1, 1, 10, 10}, w, t, o.data(),
                status);
    ASSERT_EQ(status, STATUS_GOOD);
    if (w || t) continue;
    ASSERT_NEAR(o.sum(), 3.0 * area, 2e-5) << k << " " << x[0] << "," << y[0] << " " << x[1] << "," << y[1] << " "
                                             << x[2] << "," << y[2];
    for (float f : o.v) ASSERT_GT(f, -2e-5f) << k;
  }
}

// Correction of a smooth distortion as its callers do it: each input pixel's
// mapped quadrilateral is cut into two triangles, each re-binned with its own
// area and the pixel's value per unit area of the quadrilateral. With the
// whole image inside the output, the output sums to the input.
TEST_F(TriRebin, DistortedImageConservesItsSum) {
  std::mt19937 gen(3);
  std::uniform_real_distribution<float> value(0.0f, 10.0f);
  const int n = 24;
  auto map_x = [](float x, float y) { return 4.0f + x + 0.4f * std::sin(y / 3.0f) + 0.02f * x * y / 10.0f; };
  auto map_y = [](float x, float y) { return 3.0f + y * 1.05f + 0.3f * std::cos(x / 4.0f); };
  auto tri_area = [](float ax, float ay, float bx, float by, float cx, float cy) {
    return static_cast<float>(
        0.5 * std::fabs((double(bx) - ax) * (double(cy) - ay) - (double(cx) - ax) * (double(by) - ay)));
  };
  Image out(40, 40);
  double in_sum = 0.0;
  for (int y = 1; y <= n; ++y)
    for (int x = 1; x <= n; ++x) {
      const float v = value(gen);
      in_sum += v;
      const float px[4] = {float(x - 1), float(x), float(x), float(x - 1)};
      const float py[4] = {float(y - 1), float(y - 1), float(y), float(y)};
      float qx[4], qy[4];
      for (int k = 0; k < 4; ++k) {
        qx[k] = map_x(px[k], py[k]);
        qy[k] = map_y(px[k], py[k]);
      }
      const float a1 = tri_area(qx[0], qy[0], qx[1], qy[1], qx[2], qy[2]);
      const float a2 = tri_area(qx[0], qy[0], qx[2], qy[2], qx[3], qy[3]);
      const float intensity = v / (a1 + a2);
      MA_TRIREBIN(qx[0], qy[0], qx[1], qy[1], qx[2], qy[2], intensity, a1, out.dim, REGION_RECORD{1, 1, 40, 40}, wide,
                  tall, out.data(), status);
      MA_TRIREBIN(qx[0], qy[0], qx[2], qy[2], qx[3], qy[3], intensity, a2, out.dim, REGION_RECORD{1, 1, 40, 40}, wide,
                  tall, out.data(), status);
    }
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(wide + tall, 0);
  EXPECT_NEAR(out.sum(), in_sum, 2e-6 * in_sum);
}

}  // namespace
}  // namespace talvo::test::trirebin_test
