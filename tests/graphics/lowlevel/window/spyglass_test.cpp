// What the spy-glass shows for a cursor position: the element under it, the
// block around it cut at the region's edges, the scaling range and the
// read-out. No window is needed.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/lowlevel/window/cursor_tracking.h"
#include "window_fixture.h"

namespace talvo::test::spyglass_test {
namespace {

class Spyglass : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    X11State& st = x11_state();
    st.client_width = 500;
    st.client_height = 400;
    st.page_scale = 500;
    data.resize(100 * 10);
    for (std::size_t k = 0; k < data.size(); ++k) data[k] = static_cast<float>(k + 1);
    // A 100 x 10 image over page x 0..1 and y 0..0.8.
    float page[4] = {0.0f, 0.0f, 1.0f, 0.8f}, glass[4] = {0, 0, 100, 100};
    int32_t code = -1;
    PG_X11_SPYGLASS(1, 100, 10, 1, 1, 100, 10, data.data(), page, glass, 21, 21, code);
    EXPECT_EQ(code, 0);
  }
  std::vector<float> data;
};

TEST_F(Spyglass, ElementUnderTheCursorAndReadout) {
  struct Case {
    int cx, cy;
    int32_t ix, iy, col_lo, col_hi, col_short, row_lo, row_hi, row_short;
    const char* readout;
  } cases[] = {
      // Element (17, 5) of a 100-wide array: its value is element 417.
      {82, 225, 17, 5, 7, 27, 0, 1, 10, 5, "X=   17, Y=    5, I=417"},
      // The far corner of the image: kept on the last column and row.
      {500, 0, 100, 10, 90, 100, 10, 1, 10, 10, "X=  100, Y=   10, I=1000"},
      // Column 3: the block holds columns 1 to 13, cut by 8 on the left;
      // rows cut at both ends count the cut at the top.
      {12, 390, 3, 1, 1, 13, -8, 1, 10, 1, "X=    3, Y=    1, I=3"},
  };
  for (const Case& c : cases) {
    SpyglassView v;
    ASSERT_TRUE(x11_spyglass_view(x11_state().spyglass, c.cx, c.cy, v)) << c.cx;
    EXPECT_EQ(v.ix, c.ix);
    EXPECT_EQ(v.iy, c.iy);
    EXPECT_EQ(v.col_lo, c.col_lo);
    EXPECT_EQ(v.col_hi, c.col_hi);
    EXPECT_EQ(v.col_short, c.col_short);
    EXPECT_EQ(v.row_lo, c.row_lo);
    EXPECT_EQ(v.row_hi, c.row_hi);
    EXPECT_EQ(v.row_short, c.row_short);
    EXPECT_EQ(v.readout, c.readout);
  }
}

TEST_F(Spyglass, OutsideTheImageShowsNothing) {
  SpyglassView v;
  EXPECT_FALSE(x11_spyglass_view(x11_state().spyglass, 501, 200, v));
  EXPECT_FALSE(x11_spyglass_view(x11_state().spyglass, 200, 401, v));
  EXPECT_FALSE(x11_spyglass_view(x11_state().spyglass, 200, 0 - 1, v));
  int32_t code = -1;
  PG_X11_SPYGLASS(0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, 0, 0, code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(x11_state().spyglass.on, 0);
}

TEST_F(Spyglass, ScalingRangeOfTheBlock) {
  SpyglassView v;
  ASSERT_TRUE(x11_spyglass_view(x11_state().spyglass, 82, 225, v));
  EXPECT_FLOAT_EQ(v.minimum, 7.0f);    // element (7, 1)
  EXPECT_FLOAT_EQ(v.top, 927.0f);      // element (27, 10)

  // All elements equal: the scale runs from the value to the value + 1.
  std::fill(data.begin(), data.end(), 7.0f);
  ASSERT_TRUE(x11_spyglass_view(x11_state().spyglass, 82, 225, v));
  EXPECT_FLOAT_EQ(v.minimum, 7.0f);
  EXPECT_FLOAT_EQ(v.top, 8.0f);

  // Logarithmic scaling with no positive minimum starts at 1e-10.
  x11_state().image_log = true;
  std::fill(data.begin(), data.end(), 0.0f);
  data[416] = 5.0f;
  ASSERT_TRUE(x11_spyglass_view(x11_state().spyglass, 82, 225, v));
  EXPECT_FLOAT_EQ(v.minimum, 1.0e-10f);
  EXPECT_FLOAT_EQ(v.top, 5.0f);
  std::fill(data.begin(), data.end(), -1.0f);
  ASSERT_TRUE(x11_spyglass_view(x11_state().spyglass, 82, 225, v));
  EXPECT_FLOAT_EQ(v.top, 2.0e-10f);
}

// Values all beyond 1.7E38, linear and logarithmic: the block's own
// extremes, where a search from 1.7E38 took that as the minimum.
TEST_F(Spyglass, ScalingRangeOfABlockBeyond1Point7E38) {
  for (std::size_t k = 0; k < data.size(); ++k) data[k] = 2.0e38f + static_cast<float>(k) * 1.0e35f;
  for (const bool log : {false, true}) {
    x11_state().image_log = log;
    SpyglassView v;
    ASSERT_TRUE(x11_spyglass_view(x11_state().spyglass, 82, 225, v));
    EXPECT_FLOAT_EQ(v.minimum, data[6]) << log;  // element (7, 1)
    EXPECT_FLOAT_EQ(v.top, data[926]) << log;    // element (27, 10)
  }
}

}  // namespace
}  // namespace talvo::test::spyglass_test
