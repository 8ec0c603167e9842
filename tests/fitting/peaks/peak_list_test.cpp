// The peak list over the image: which peaks are marked and how, and the
// list changes of the editor's ADD PEAKS and REMOVE PEAKS.
#include <gtest/gtest.h>

#include <vector>

#include "fitting/peaks/peak_display.h"
#include "fitting/peaks/peak_list_edit.h"
#include "graphics/system/gs_drawing_fixture.h"
#include "graphics/system/graphs/page_regions.h"

namespace talvo::test::peak_list_test {
namespace {

// Two parts of the peak list are tested apart. The drawing tests hand an array of records to
// TVO_DRAW_PEAKS and read back the recorded marker primitives, which show the order, position,
// type and colour of each mark. The edit tests need no window: they call peak_list_add and
// peak_list_remove on plain arrays, where the count goes in and comes back changed and only the
// records below it belong to the list. Both build their records with one helper, which derives the
// 1-based pixel from the position, so 9.5 lies in pixel 10.
TVO_PEAK_RECORD at(int32_t status, float x, float y) {
  TVO_PEAK_RECORD p;
  p.status = status;
  p.x = x;
  p.y = y;
  p.pixel_x = static_cast<int32_t>(x) + 1;
  p.pixel_y = static_cast<int32_t>(y) + 1;
  p.intensity = 100.0f;
  p.sigma = 10.0f;
  return p;
}

// Displayed data region 10..50 x 20..60; colour code c is drawn at 100 + c.
class DrawPeaks : public GsDrawingTest {
 protected:
  // A fatal failure here keeps the test body from running, so no marker is judged against a region
  // that was not set.
  void SetUp() override {
    GsDrawingTest::SetUp();
    GS_SET_DDDR(10.0f, 20.0f, 50.0f, 60.0f, status);
    ASSERT_EQ(status, STATUS_GOOD);
  }
};

TEST_F(DrawPeaks, MarksPeaksInsideTheRegionByStatus) {
  struct Expected {
    float x;
    float y;
    int32_t type;
    int32_t colour;
  };
  const std::vector<TVO_PEAK_RECORD> peaks = {
      at(PEAK_NORMAL, 10.0f, 20.0f),                // on the corner: drawn
      at(PEAK_NORMAL, 50.0f, 60.0f),                // opposite corner: drawn
      at(PEAK_NORMAL, 50.01f, 40.0f),               // just outside: skipped
      at(PEAK_NORMAL, 30.0f, 19.99f),               // just outside: skipped
      at(PEAK_SATURATED, 30.0f, 30.0f),             // yellow cross
      at(PEAK_BAD, 31.0f, 31.0f),                   // red star, only with draw-bad
      at(PEAK_BAD + PEAK_SATURATED, 32.0f, 32.0f),  // yellow star, always
      at(PEAK_NORMAL, 33.0f, 33.0f),                // red cross again after the others
  };
  struct Case {
    bool draw_bad;
    std::vector<Expected> expected;
  };
  // With draw_bad six of the eight records are marked. Without it the plain bad peak at (31, 31)
  // drops out and five remain, while the bad and saturated one at (32, 32) stays in both lists.
  // Colours 103 and 106 are codes 3 and 6 at the offset of 100.
  const Case cases[] = {
      {true,
       {{10, 20, 5, 103}, {50, 60, 5, 103}, {30, 30, 5, 106}, {31, 31, 3, 103}, {32, 32, 3, 106}, {33, 33, 5, 103}}},
      {false, {{10, 20, 5, 103}, {50, 60, 5, 103}, {30, 30, 5, 106}, {32, 32, 3, 106}, {33, 33, 5, 103}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.draw_bad);
    // The recorder keeps what earlier cases drew; without the clear the second case would see 6 +
    // 5 markers.
    fake_x11().primitives.clear();
    TVO_DRAW_PEAKS(c.draw_bad, 10, static_cast<int32_t>(peaks.size()), peaks.data(), status);
    ASSERT_EQ(status, STATUS_GOOD);
    const auto markers = primitives_of("PM");
    // Must be fatal, since the loop below uses the marker index on the expected list as well.
    ASSERT_EQ(markers.size(), c.expected.size());
    for (std::size_t k = 0; k < markers.size(); ++k) {
      SCOPED_TRACE(k);
      // Each peak is a marker primitive of its own with one point, which lets type and colour
      // differ from peak to peak.
      ASSERT_EQ(markers[k].x.size(), 1u);
      EXPECT_FLOAT_EQ(markers[k].x[0], c.expected[k].x);
      EXPECT_FLOAT_EQ(markers[k].y[0], c.expected[k].y);
      EXPECT_EQ(markers[k].attributes.marker_type, c.expected[k].type);
      EXPECT_EQ(markers[k].attributes.marker_colour, c.expected[k].colour);
      EXPECT_FLOAT_EQ(markers[k].attributes.marker_scale, 0.5f);
    }
  }
}

TEST_F(DrawPeaks, AListWithoutRoomIsRefused) {
  const TVO_PEAK_RECORD peak = at(PEAK_NORMAL, 30.0f, 30.0f);
  // One peak with room for none: the call sets an error status and draws nothing at all.
  TVO_DRAW_PEAKS(true, 0, 1, &peak, status);
  EXPECT_EQ(status, TVO_BASE + 1);
  EXPECT_TRUE(primitives_of("PM").empty());
}

TEST(PeakListEdit, AddsClicksWhileThereIsRoom) {
  std::vector<TVO_PEAK_RECORD> peaks(3);
  peaks[0] = at(PEAK_SATURATED, 5.0f, 5.0f);
  int32_t number = 1;
  const std::vector<float> x = {12.3f, 40.0f, 7.9f};
  const std::vector<float> y = {20.6f, 0.2f, 3.0f};

  // Three clicks meet two free places. The first two are taken in order, (7.9, 3.0) is left out,
  // and the return value 1 is the number of clicks that found no room.
  EXPECT_EQ(peak_list_add(x, y, 3, 3, number, peaks.data()), 1);
  ASSERT_EQ(number, 3);
  EXPECT_EQ(peaks[0].status, PEAK_SATURATED);
  for (int32_t k = 1; k < 3; ++k) {
    SCOPED_TRACE(k);
    const TVO_PEAK_RECORD& p = peaks[static_cast<std::size_t>(k)];
    EXPECT_EQ(p.status, PEAK_NORMAL);
    EXPECT_EQ(p.x, x[static_cast<std::size_t>(k - 1)]);
    EXPECT_EQ(p.y, y[static_cast<std::size_t>(k - 1)]);
    // A click gives only a position, so the d-spacing is -1 and intensity and sigma are zero.
    EXPECT_EQ(p.d_spacing, -1.0f);
    EXPECT_EQ(p.intensity, 0.0f);
    EXPECT_EQ(p.sigma, 0.0f);
  }
  // The pixel under the click, so that REMOVE PEAKS can find the peak.
  EXPECT_EQ(peaks[1].pixel_x, 13);
  // Truncation plus one: 20.6 lies in pixel 21, and 0.2 in the first pixel, 1.
  EXPECT_EQ(peaks[1].pixel_y, 21);
  EXPECT_EQ(peaks[2].pixel_x, 41);
  EXPECT_EQ(peaks[2].pixel_y, 1);

  // Already full: nothing is added.
  EXPECT_EQ(peak_list_add(x, y, 2, 3, number, peaks.data()), 2);
  EXPECT_EQ(number, 3);
}

TEST(PeakListEdit, RemovesTheNearestNormalPeakForEachClick) {
  struct Case {
    const char* name;
    std::vector<float> x;
    std::vector<float> y;
    std::vector<int32_t> remaining;  // pixel X of the records left, in order
  };
  // Pixel X 10, 20 (saturated), 30, 40 (bad), 50, 30 again; all in row 10.
  const Case cases[] = {
      {"one click near a peak", {29.0f}, {10.0f}, {10, 20, 40, 50, 30}},
      {"equal distance: the earlier record", {30.0f}, {10.0f}, {10, 20, 40, 50, 30}},
      {"two clicks near one peak", {30.0f, 30.0f}, {10.0f, 10.0f}, {10, 20, 40, 50}},
      {"saturated and bad peaks stay", {20.0f, 40.0f}, {10.0f, 10.0f}, {20, 40, 50, 30}},
      {"far away still removes the nearest", {1000.0f}, {1000.0f}, {10, 20, 30, 40, 30}},
      {"more clicks than normal peaks", {1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, {20, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TVO_PEAK_RECORD> peaks = {at(PEAK_NORMAL, 9.5f, 9.5f),  at(PEAK_SATURATED, 19.5f, 9.5f),
                                          at(PEAK_NORMAL, 29.5f, 9.5f), at(PEAK_BAD, 39.5f, 9.5f),
                                          at(PEAK_NORMAL, 49.5f, 9.5f), at(PEAK_NORMAL, 29.5f, 9.5f)};
    int32_t number = static_cast<int32_t>(peaks.size());
    peak_list_remove(c.x, c.y, static_cast<int32_t>(c.x.size()), number, peaks.data());
    std::vector<int32_t> left;
    // The vector keeps its six elements; only the first number records are the list, closed up in
    // their old order.
    for (int32_t k = 0; k < number; ++k) left.push_back(peaks[static_cast<std::size_t>(k)].pixel_x);
    EXPECT_EQ(left, c.remaining);
  }
}

}  // namespace
}  // namespace talvo::test::peak_list_test
