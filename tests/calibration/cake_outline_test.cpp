// The outline of a cake region drawn over an image in the recording window
// driver: radial edges, arcs that are ellipses in pixels when the pixel
// sizes differ, the outline drawn before, and "DRAW CAKE" from the keys.
#include <cmath>
#include <string>
#include <vector>

#include "calibration/cake/cake_outline.h"
#include "dialogue/database/database.h"
#include "graphics/system/coordinate_input_fixture.h"

namespace talvo::test::cake_outline_test {
namespace {

constexpr float PI_F = 3.1415925f;

class CakeOutline : public CoordinateTest {
 protected:
  void SetUp() override {
    CoordinateTest::SetUp();
    e.x_beam = 50.0f;
    e.y_beam = 40.0f;
    e.x_pixel_size = 100.0e-6f;
    e.y_pixel_size = 50.0e-6f;
    fake_x11().primitives.clear();
  }
  // The polylines of the outline: solid, width 1, in the graphics
  // system's colour 15 (the driver's colour index 115).
  static std::vector<FakePrimitive> outline() {
    std::vector<FakePrimitive> out;
    for (const FakePrimitive& p : primitives_of("PL"))
      if (p.attributes.line_colour == 115 && p.attributes.line_type == 1 && p.attributes.line_width == 1.0f)
        out.push_back(p);
    return out;
  }
  EXPERIMENT_RECORD e;
};

TEST_F(CakeOutline, EdgesAndArcsOfTheRegion) {
  struct Case {
    const char* name;
    float start, end, inner;
    std::size_t edges, arcs;
  };
  const float r = 2.0e-3f;  // 20 pixels along X, 40 along Y
  for (const Case c : {Case{"full turn from the centre", 0.5f, 0.5f + 6.283185f, 0.0f, 1, 1},
                       Case{"quarter with an inner arc", 0.0f, PI_F / 2.0f, 1.0e-3f, 2, 2},
                       Case{"across the -pi line", 3.0f, -3.0f, 1.0e-3f, 2, 2}}) {
    fake_x11().primitives.clear();
    TVO_DRAW_CAKE(false, e, c.start, c.end, c.inner, r, status);
    ASSERT_EQ(status, STATUS_GOOD) << c.name;
    std::size_t edges = 0;
    std::size_t arcs = 0;
    for (const FakePrimitive& p : outline()) {
      if (p.x.size() == 2) {
        ++edges;
        // An edge runs out from the inner limit to the outer one.
        const float phi = edges == 1 ? c.start : c.end;
        EXPECT_NEAR(p.x[0], 50.0f + c.inner / 100.0e-6f * std::cos(phi), 1e-3) << c.name;
        EXPECT_NEAR(p.y[1], 40.0f + 40.0f * std::sin(phi), 1e-3) << c.name;
      } else if (p.x.size() == 101) {
        ++arcs;
        // Anticlockwise from the start to the end azimuth, an ellipse of the
        // radius over each pixel size.
        const float semi_x = (arcs == 1 && c.inner > 0.0f ? c.inner : r) / 100.0e-6f;
        EXPECT_NEAR(p.x.front(), 50.0f + semi_x * std::cos(c.start), 1e-2) << c.name;
        EXPECT_NEAR(p.y.front(), 40.0f + 2.0f * semi_x * std::sin(c.start), 1e-2) << c.name;
        EXPECT_NEAR(p.x.back(), 50.0f + semi_x * std::cos(c.end), 1e-2) << c.name;
        const float mid_angle = std::atan2((p.y[50] - 40.0f) / 2.0f, p.x[50] - 50.0f);
        const float expected_mid = c.start + 0.5f * (c.end > c.start ? c.end - c.start : c.end - c.start + 6.283185f);
        EXPECT_NEAR(std::remainder(mid_angle - expected_mid, 6.283185f), 0.0f, 1e-3) << c.name;
      }
    }
    EXPECT_EQ(edges, c.edges) << c.name;
    EXPECT_EQ(arcs, c.arcs) << c.name;
    // The beam centre is marked.
    EXPECT_FALSE(primitives_of("PM").empty()) << c.name;
  }
}

TEST_F(CakeOutline, RedrawPreviousDrawsTheLastOutlineAgainFirst) {
  TVO_DRAW_CAKE(false, e, 0.0f, 1.0f, 0.0f, 1.0e-3f, status);
  fake_x11().primitives.clear();
  TVO_DRAW_CAKE(true, e, 2.0f, 3.0f, 0.0f, 2.0e-3f, status);
  ASSERT_EQ(status, STATUS_GOOD);
  const std::vector<FakePrimitive> drawn = outline();
  ASSERT_EQ(drawn.size(), 6u);  // two edges and one arc, twice
  EXPECT_NEAR(drawn[0].x[1], 50.0f + 10.0f, 1e-3);                      // the old start edge
  EXPECT_NEAR(drawn[3].x[1], 50.0f + 20.0f * std::cos(2.0f), 1e-3);     // then the new one
}

TEST_F(CakeOutline, DrawCakeCommandDrawsTheRegionOfTheKeys) {
  int rc = 0;
  IO_SET_RKEYVALUE("CAKE_START_AZIMUTH", 0.0f, rc, status);
  IO_SET_RKEYVALUE("CAKE_END_AZIMUTH", 6.283185f, rc, status);
  IO_SET_RKEYVALUE("CAKE_INNER_LIMIT", 1.0e-3f, rc, status);
  IO_SET_RKEYVALUE("CAKE_OUTER_LIMIT", 3.0e-3f, rc, status);
  TVO_DRAW_CAKE_CMD(e, status);
  ASSERT_EQ(status, STATUS_GOOD);
  const std::vector<FakePrimitive> drawn = outline();
  ASSERT_EQ(drawn.size(), 3u);  // one edge, both full arcs
  EXPECT_NEAR(drawn[0].x[0], 60.0f, 1e-3);
  EXPECT_NEAR(drawn[0].x[1], 80.0f, 1e-3);
  EXPECT_NEAR(drawn[2].y[25], 40.0f + 60.0f, 1e-2);  // a quarter round: 3 mm over 50 microns
}

}  // namespace
}  // namespace talvo::test::cake_outline_test
