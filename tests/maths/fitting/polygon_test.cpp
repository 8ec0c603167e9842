#include "maths/fitting/polygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "function_fixture.h"

using namespace talvo;

namespace polygon_test {
namespace {

class Polygon : public talvo::test::FunctionTest {};

// A polygon prepared in work arrays of the sizes the masking command uses.
struct Prepared {
  std::vector<float> x, y, work;
  std::vector<int16_t> links;
  Prepared(std::vector<float> xs, std::vector<float> ys, int32_t lr = 800, int32_t li = 200)
      : x(std::move(xs)), y(std::move(ys)), work(static_cast<std::size_t>(lr), 0.0f),
        links(static_cast<std::size_t>(2 * li), 0) {
    MA_POLYGON_SETUP(n(), 1, work.data(), lr, links.data(), li, x.data(), y.data(), nullptr, nullptr, nullptr);
  }
  int32_t n() const { return static_cast<int32_t>(x.size()); }
  float side(float px, float py) const {
    float r = 12345.0f;
    MA_POLYGON_SIDE(px, py, r, n(), 1, work.data(), static_cast<int32_t>(work.size()), links.data(),
                    static_cast<int32_t>(links.size() / 2), x.data(), y.data(), nullptr, nullptr, nullptr);
    return r;
  }
};

// Even-odd rule by counting edge crossings to the right, for points off
// the edges.
bool inside_reference(const std::vector<float>& x, const std::vector<float>& y, float px, float py) {
  bool inside = false;
  for (std::size_t i = 0; i + 1 < x.size(); ++i) {
    const float x1 = x[i], y1 = y[i], x2 = x[i + 1], y2 = y[i + 1];
    if ((y1 > py) != (y2 > py)) {
      const double xc = x1 + (double{x2} - x1) * (py - y1) / (double{y2} - y1);
      if (px < xc) inside = !inside;
    }
  }
  return inside;
}

TEST_F(Polygon, UnitSquare) {
  const Prepared sq({0, 1, 1, 0, 0}, {0, 0, 1, 1, 0});
  EXPECT_EQ(sq.links[0], -2);  // two slab boundaries, y = 0 and y = 1
  EXPECT_EQ(sq.links[1], 4);   // four chains
  struct Case {
    float x, y, value;
  };
  for (const Case c : {Case{0.5f, 0.5f, 0.5f}, Case{1.5f, 0.5f, -0.5f}, Case{1.0f, 0.5f, 0.0f},
                       Case{0.0f, 0.5f, 0.0f}, Case{0.5f, 2.0f, -1e38f}, Case{0.5f, -0.1f, -1e38f},
                       Case{0.5f, 0.0f, 0.0f},   // bottom edge
                       Case{0.5f, 1.0f, 0.0f},   // top edge
                       Case{0.0f, 0.0f, 0.0f},   // corners
                       Case{1.0f, 1.0f, 0.0f}, Case{0.2f, 0.7f, 0.2f}, Case{-0.25f, 0.3f, -0.25f}})
    EXPECT_EQ(sq.side(c.x, c.y), c.value) << c.x << "," << c.y;
  // Beside the square on the line of its bottom edge: outside.
  EXPECT_LT(sq.side(2.0f, 0.0f), 0.0f);
  EXPECT_LT(sq.side(-1.0f, 1.0f), 0.0f);
}

TEST_F(Polygon, ConcaveShapeAgainstEvenOddRule) {
  // A U: arms from x 0 to 1 and 2 to 3, joined below y = 1, open to y = 4.
  const Prepared u({0, 3, 3, 2, 2, 1, 1, 0, 0}, {0, 0, 4, 4, 1, 1, 4, 4, 0});
  EXPECT_LT(u.side(1.5f, 2.0f), 0.0f);  // the notch
  EXPECT_GT(u.side(0.5f, 2.0f), 0.0f);  // the arms
  EXPECT_GT(u.side(2.5f, 3.0f), 0.0f);
  EXPECT_GT(u.side(1.5f, 0.5f), 0.0f);  // the base
  EXPECT_EQ(u.side(1.5f, 1.0f), 0.0f);  // the bottom of the notch

  // A star with twelve points: every point of a grid off the edges agrees
  // with the even-odd rule, and positive values are inside.
  std::vector<float> sx, sy;
  for (int i = 0; i <= 24; ++i) {
    const double a = 2.0 * M_PI * (i % 24) / 24.0;
    const double r = i % 2 ? 2.0 : 5.0;
    sx.push_back(static_cast<float>(r * std::cos(a)));
    sy.push_back(static_cast<float>(r * std::sin(a)));
  }
  const Prepared star(sx, sy);
  ASSERT_LT(star.links[0], 0);
  for (int j = -23; j <= 23; ++j)
    for (int i = -23; i <= 23; ++i) {
      const float px = 0.2137f * static_cast<float>(i), py = 0.2291f * static_cast<float>(j);
      const float v = star.side(px, py);
      if (v == 0.0f) continue;
      EXPECT_EQ(v > 0.0f, inside_reference(sx, sy, px, py)) << px << "," << py;
    }
}

TEST_F(Polygon, PreparationErrors) {
  {
    talvo::test::ConsoleCapture console;
    const Prepared open({0, 1, 1, 0}, {0, 0, 1, 1});
    EXPECT_EQ(console.lines(),
              (std::vector<std::string>{"THE DATA IS NOT PERIODIC", " + ERROR RETURN FROM GA05 BECAUSE"}));
    EXPECT_EQ(open.links[0], 3);
    // A query after a failed preparation answers "outside".
    EXPECT_EQ(open.side(0.5f, 0.5f), -1e38f);
  }
  // A zigzag with many turning vertices: too few link pairs, then too
  // small a real work array.
  std::vector<float> zx, zy;
  for (int i = 0; i <= 20; ++i) {
    zx.push_back(static_cast<float>(i));
    zy.push_back(i % 2 ? 1.0f : 0.0f);
  }
  zx.push_back(20.0f), zy.push_back(-1.0f);
  zx.push_back(0.0f), zy.push_back(-1.0f);
  zx.push_back(0.0f), zy.push_back(0.0f);
  {
    talvo::test::ConsoleCapture console;
    const Prepared few_links(zx, zy, 800, 8);
    EXPECT_EQ(console.lines(), (std::vector<std::string>{"lnd IS TOO SMALL", " + ERROR RETURN FROM GA05 BECAUSE"}));
    EXPECT_EQ(few_links.links[0], 2);
    EXPECT_EQ(few_links.side(5.0f, 0.5f), -1e38f);
  }
  {
    talvo::test::ConsoleCapture console;
    const Prepared small_work(zx, zy, 40, 200);
    EXPECT_EQ(console.lines(), (std::vector<std::string>{"iw IS TOO SMALL", " + ERROR RETURN FROM GA05 BECAUSE"}));
    EXPECT_EQ(small_work.links[0], 1);
  }
  // With room enough the same zigzag works.
  const Prepared zigzag(zx, zy);
  EXPECT_GT(zigzag.side(5.0f, 0.2f), 0.0f);
  EXPECT_GT(zigzag.side(5.0f, 0.8f), 0.0f);  // in a tooth
  EXPECT_LT(zigzag.side(4.0f, 0.8f), 0.0f);  // between two teeth
  EXPECT_LT(zigzag.side(4.5f, 0.8f), 0.0f);
  EXPECT_GT(zigzag.side(10.0f, -0.5f), 0.0f);
}

TEST_F(Polygon, DegenerateShapesStayInTheirArrays) {
  // A point, a line walked there and back, a level polygon and one with a
  // vertex that is not a number: every query answers within the arrays.
  const Prepared point({2, 2}, {3, 3});
  EXPECT_EQ(point.side(2.0f, 3.0f), -1e38f);
  const Prepared there_and_back({0, 4, 0}, {0, 2, 0});
  EXPECT_LE(there_and_back.side(2.0f, 1.0f), 0.0f);
  EXPECT_LT(there_and_back.side(3.0f, 1.0f), 0.0f);
  const Prepared level({0, 1, 2, 0}, {1, 1, 1, 1});
  EXPECT_LT(level.side(0.5f, 1.0f), 0.0f);
  const Prepared with_nan({0, 1, NAN, 0, 0}, {0, 0, 1, NAN, 0});
  for (const float py : {-0.5f, 0.0f, 0.5f, 1.0f, NAN}) with_nan.side(0.5f, py);
  // The same preparation queried with smaller arrays than it was made in.
  const Prepared sq({0, 1, 1, 0, 0}, {0, 0, 1, 1, 0});
  float r = 0.0f;
  MA_POLYGON_SIDE(0.5f, 0.5f, r, 5, 1, sq.work.data(), 4, sq.links.data(), 1, sq.x.data(), sq.y.data(), nullptr,
                  nullptr, nullptr);
  EXPECT_EQ(r, -1e38f);
}

}  // namespace
}  // namespace polygon_test
