// The mask commands: shapes clicked on the image (typed points without a
// window) against the elements a test works out for itself, the operations
// from the data and the mask, the Boolean operations, 1-D masks, and the
// mask menu with a mask saved and loaded again.
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "dialogue/status.h"
#include "image_record_fixture.h"
#include "imageops/kit/mask_menus.h"
#include "imageops/kit/mask_operations.h"
#include "imageops/kit/mask_shapes.h"
#include "records/main_state.h"

namespace talvo::test::masks_test {
namespace {

using Cells = std::set<std::pair<int32_t, int32_t>>;

class Masks : public ImageOps {};

Cells masked_cells(const IMAGE_RECORD& image) {
  Cells cells;
  for (int32_t y = 1; y <= image.dim.y; ++y)
    for (int32_t x = 1; x <= image.dim.x; ++x)
      if ((image.mask[image.index(x, y)] & 1u) != 0) cells.insert({x, y});
  return cells;
}

Cells cells_where(int32_t nx, int32_t ny, const std::function<bool(int32_t, int32_t)>& inside) {
  Cells cells;
  for (int32_t y = 1; y <= ny; ++y)
    for (int32_t x = 1; x <= nx; ++x)
      if (inside(x, y)) cells.insert({x, y});
  return cells;
}

std::string points(std::initializer_list<std::pair<float, float>> list) {
  std::string text = std::to_string(list.size()) + "\n";
  for (const auto& [x, y] : list) text += std::to_string(x) + "\n" + std::to_string(y) + "\n";
  return text;
}

// Whether (px, py) lies inside or on the polygon, by crossing counts with
// a separate on-edge test: the reference the polygon mask is held to.
bool in_polygon(const std::vector<std::pair<float, float>>& v, float px, float py) {
  bool inside = false;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    const auto [xi, yi] = v[i];
    const auto [xj, yj] = v[j];
    const float cross = (xj - xi) * (py - yi) - (yj - yi) * (px - xi);
    if (std::fabs(cross) < 1e-5f && px >= std::min(xi, xj) - 1e-5f && px <= std::max(xi, xj) + 1e-5f &&
        py >= std::min(yi, yj) - 1e-5f && py <= std::max(yi, yj) + 1e-5f)
      return true;
    if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

TEST_F(Masks, PeaksMaskDiscsOverTheWholeDefinedData) {
  struct Case {
    const char* name;
    float radius;
    float x, y;  // the click
    int32_t cx, cy;
    std::size_t count;
  };
  const Case cases[] = {
      {"diameter 5 in the middle", 2.5f, 10.3f, 10.9f, 11, 11, 21},
      {"diameter 9 in the middle", 4.55f, 10.3f, 10.9f, 11, 11, 69},
      {"diameter 27 at the corner", 13.55f, 0.2f, 0.7f, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IMAGE_RECORD image = make_image(30, 30);
    // The region is small, the disc is not cut to it.
    image.roi = REGION_RECORD{5, 5, 12, 12};
    run(points({{c.x, c.y}}), [&](int32_t& s) { TVO_MASKPEAKS(c.radius, image, s); });
    ASSERT_EQ(status, STATUS_GOOD);
    const Cells expected = cells_where(30, 30, [&](int32_t x, int32_t y) {
      return std::hypot(static_cast<float>(x - c.cx), static_cast<float>(y - c.cy)) <= c.radius;
    });
    EXPECT_EQ(masked_cells(image), expected);
    if (c.count > 0) { EXPECT_EQ(expected.size(), c.count); }
    EXPECT_TRUE(image.mask_defined);
  }
  // No click still switches masking on.
  IMAGE_RECORD image = make_image(8, 8);
  run("0\n", [&](int32_t& s) { TVO_MASKPEAKS(2.5f, image, s); });
  EXPECT_TRUE(masked_cells(image).empty());
  EXPECT_TRUE(image.mask_defined);
}

TEST_F(Masks, PolygonMasksExactlyTheCentresInsideOrOnItsEdges) {
  using Poly = std::vector<std::pair<float, float>>;
  const Poly polygons[] = {
      // Edges through pixel centres: those centres count.
      {{2.5f, 2.5f}, {8.5f, 2.5f}, {8.5f, 6.5f}, {2.5f, 6.5f}},
      {{1.0f, 1.0f}, {15.0f, 3.0f}, {7.2f, 14.1f}},
      // Concave, with a notch.
      {{1.2f, 1.2f}, {14.0f, 1.5f}, {14.0f, 13.0f}, {8.0f, 5.0f}, {2.0f, 13.5f}},
  };
  for (const Poly& p : polygons) {
    IMAGE_RECORD image = make_image(16, 16);
    std::string answers = std::to_string(p.size()) + "\n";
    for (const auto& [x, y] : p) answers += std::to_string(x) + "\n" + std::to_string(y) + "\n";
    run(answers, [&](int32_t& s) { TVO_MASKPOLYGON(true, image, s); });
    ASSERT_EQ(status, STATUS_GOOD);
    const Cells expected =
        cells_where(16, 16, [&](int32_t x, int32_t y) { return in_polygon(p, x - 0.5f, y - 0.5f); });
    EXPECT_EQ(masked_cells(image), expected);
    EXPECT_TRUE(image.mask_defined);
    // Un-masking the same polygon clears the same elements, edges included.
    run(answers, [&](int32_t& s) { TVO_MASKPOLYGON(false, image, s); });
    EXPECT_TRUE(masked_cells(image).empty());
  }
  // One vertex changes nothing, not even the flag.
  IMAGE_RECORD image = make_image(8, 8);
  run(points({{3.0f, 3.0f}}), [&](int32_t& s) { TVO_MASKPOLYGON(true, image, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_FALSE(image.mask_defined);
}

TEST_F(Masks, ArcMasksTheBandInsideTheRegion) {
  struct Case {
    const char* name;
    std::string answers;
  };
  // Centre (10, 10), radius 6, width 2: the upper half of the ring from
  // angle 0 to 180 degrees.
  const Case cases[] = {
      {"start right, end left", points({{16, 10}, {10, 16}, {4, 10}}) + "2\n"},
      {"start left, end right", points({{4, 10}, {10, 16}, {16, 10}}) + "2\n"},
  };
  const auto expected_band = [](int32_t x, int32_t y) {
    const float dx = x - 0.5f - 10.0f;
    const float dy = y - 0.5f - 10.0f;
    const float d2 = dx * dx + dy * dy;
    return d2 >= 25.0f && d2 <= 49.0f && dy >= 0.0f && y <= 18;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IMAGE_RECORD image = make_image(20, 20);
    image.roi = REGION_RECORD{1, 1, 20, 18};
    // Axis values in pixel coordinates: pixel edges at whole numbers.
    for (int32_t i = 0; i < 20; ++i) {
      image.XAXIS[static_cast<std::size_t>(i)] = i + 0.5f;
      image.YAXIS[static_cast<std::size_t>(i)] = i + 0.5f;
    }
    run(c.answers, [&](int32_t& s) { TVO_MASKARC(image, s); });
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(masked_cells(image), cells_where(20, 20, expected_band));
  }
  // A band across angle 0: start below, end above, middle on the right.
  IMAGE_RECORD image = make_image(20, 20);
  run(points({{14.243f, 5.757f}, {16.0f, 10.0f}, {14.243f, 14.243f}}) + "2\n",
      [&](int32_t& s) { TVO_MASKARC(image, s); });
  ASSERT_EQ(status, STATUS_GOOD);
  const Cells wrapped = masked_cells(image);
  EXPECT_TRUE(wrapped.count({17, 11}));
  EXPECT_FALSE(wrapped.count({4, 11}));
  for (const auto& [x, y] : wrapped) EXPECT_GE(x, 13);
  // Three points on a line: a warning and no change.
  IMAGE_RECORD line = make_image(20, 20);
  const std::string out = run(points({{2, 2}, {5, 5}, {9, 9}}), [&](int32_t& s) { TVO_MASKARC(line, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(has_line(out, "WARNING: Arc centre cannot be calculated")) << out;
  EXPECT_TRUE(masked_cells(line).empty());
  EXPECT_FALSE(line.mask_defined);
}

TEST_F(Masks, ThresholdSignificantGrowAndInvert) {
  // Threshold: strictly below 5 in the region (2..4, 1..4) of a 5 x 4 ramp
  // of the column number; an element equal to 5 is left; never un-masks.
  IMAGE_RECORD image = make_image(5, 4);
  for (int32_t y = 1; y <= 4; ++y)
    for (int32_t x = 1; x <= 5; ++x) at(image, x, y) = static_cast<float>(x + 2);
  image.roi = REGION_RECORD{2, 1, 4, 4};
  mask(image, 4, 4);
  image.mask_defined = false;
  run("YES\n5.0\n", [&](int32_t& s) { TVO_MASKTHRESHOLD(false, image, s); });
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(masked_cells(image), (Cells{{2, 1}, {2, 2}, {2, 3}, {2, 4}, {4, 4}}));
  EXPECT_TRUE(image.mask_defined);

  // Invert twice is the identity and leaves the outside alone.
  const Cells before = masked_cells(image);
  run("", [&](int32_t& s) { TVO_MASKINVERT(image, s); });
  EXPECT_EQ(masked_cells(image), (Cells{{3, 1}, {3, 2}, {3, 3}, {3, 4}, {4, 1}, {4, 2}, {4, 3}}));
  run("", [&](int32_t& s) { TVO_MASKINVERT(image, s); });
  EXPECT_EQ(masked_cells(image), before);

  // Grow: one cycle a plus of 5, two a diamond of 13; the edge does not
  // wrap.
  const std::pair<int32_t, std::size_t> grows[] = {{1, 5}, {2, 13}};
  for (const auto& [cycles, count] : grows) {
    IMAGE_RECORD g = make_image(9, 9);
    mask(g, 5, 5);
    run(std::to_string(cycles) + "\n", [&](int32_t& s) { TVO_MASKGROW(false, g, s); });
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(masked_cells(g).size(), count);
  }
  IMAGE_RECORD edge = make_image(6, 3);
  mask(edge, 1, 2);
  run("1\n", [&](int32_t& s) { TVO_MASKGROW(false, edge, s); });
  EXPECT_EQ(masked_cells(edge), (Cells{{1, 1}, {1, 2}, {1, 3}, {2, 2}}));

  // Significant pixels: a spike on a flat image is masked, a flat image
  // gives nothing; masking is switched on either way.
  for (const bool spike : {true, false}) {
    IMAGE_RECORD s9 = make_image(9, 9);
    for (float& v : s9.data) v = 10.0f;
    if (spike) at(s9, 5, 5) = 100.0f;
    run("3\n3\n2.0\n", [&](int32_t& s) { TVO_MASKSIGNIFICANT(s9, s); });
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(masked_cells(s9), (spike ? Cells{{5, 5}} : Cells{}));
    EXPECT_TRUE(s9.mask_defined);
  }
}

TEST_F(Masks, EscapesChangeNothing) {
  IMAGE_RECORD image = make_image(6, 6);
  for (const auto& command : std::vector<std::function<void(int32_t&)>>{
           [&](int32_t& s) { TVO_MASKTHRESHOLD(false, image, s); },
           [&](int32_t& s) { TVO_MASKGROW(false, image, s); },
           [&](int32_t& s) { TVO_MASKPOLYGON(true, image, s); },
           [&](int32_t& s) { TVO_MASKPEAKS(2.5f, image, s); },
       }) {
    mask(image, 3, 3);
    image.mask_defined = false;
    run("\\\\\n", command);
    EXPECT_TRUE(status == STATUS_GOOD || status == STATUS_USER_ESCAPE);
    EXPECT_EQ(masked_cells(image), (Cells{{3, 3}}));
    EXPECT_FALSE(image.mask_defined);
  }
}

TEST_F(Masks, BooleanOperationsOverTheCurrentRegion) {
  struct Case {
    const char* name;
    int32_t operation;
    Cells expected;
  };
  // Current (1,1), (2,2), (4,4) outside the region; memory (2,2), (3,1).
  const Case cases[] = {
      {"and", 0, {{2, 2}, {4, 4}}},
      {"or", 1, {{1, 1}, {2, 2}, {3, 1}, {4, 4}}},
      {"xor", 2, {{1, 1}, {3, 1}, {4, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IMAGE_RECORD current = make_image(4, 4);
    current.roi = REGION_RECORD{1, 1, 3, 3};
    mask(current, 1, 1);
    mask(current, 2, 2);
    mask(current, 4, 4);
    IMAGE_RECORD memory = make_image(4, 4);
    mask(memory, 2, 2);
    mask(memory, 3, 1);
    combine_masks(c.operation, current, memory);
    EXPECT_EQ(masked_cells(current), c.expected);
  }
  // XOR with itself clears the region; a smaller memory changes nothing.
  IMAGE_RECORD current = make_image(4, 4);
  mask(current, 1, 1);
  mask(current, 3, 2);
  combine_masks(2, current, current);
  EXPECT_TRUE(masked_cells(current).empty());
  mask(current, 1, 1);
  IMAGE_RECORD small = make_image(4, 4);
  small.size = DIM_RECORD{3, 4};
  combine_masks(0, current, small);
  EXPECT_EQ(masked_cells(current), (Cells{{1, 1}}));
}

TEST_F(Masks, OneDimensionalRegionsMaskPointsInsideTheRectangle) {
  // A row of 10 values 1..10 (row 2 of 3): the rectangle from 2.2 to 6.9
  // in position and 3.5 to 20 in value masks columns 4 to 7 (values 4..7);
  // column 3 (value 3) lies below the rectangle.
  IMAGE_RECORD row = make_image(10, 3);
  for (int32_t x = 1; x <= 10; ++x) at(row, x, 2) = static_cast<float>(x);
  row.roi = REGION_RECORD{1, 2, 10, 2};
  run(points({{6.9f, 20.0f}, {2.2f, 3.5f}}), [&](int32_t& s) { TVO_1DMASKREGION(true, row, s); });
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(masked_cells(row), (Cells{{4, 2}, {5, 2}, {6, 2}, {7, 2}}));
  EXPECT_FALSE(row.mask_defined);
  // The same on a column switches masking on.
  IMAGE_RECORD column = make_image(3, 10);
  for (int32_t y = 1; y <= 10; ++y) at(column, 2, y) = static_cast<float>(y);
  column.roi = REGION_RECORD{2, 1, 2, 10};
  run(points({{2.2f, 3.5f}, {6.9f, 20.0f}}), [&](int32_t& s) { TVO_1DMASKREGION(true, column, s); });
  EXPECT_EQ(masked_cells(column), (Cells{{2, 4}, {2, 5}, {2, 6}, {2, 7}}));
  EXPECT_TRUE(column.mask_defined);
}

class MaskMenu : public Masks {
 protected:
  void SetUp() override {
    Masks::SetUp();
    main_state().reset();
  }
  void TearDown() override { main_state().reset(); }
};

TEST_F(MaskMenu, ClearToggleAndASavedMaskLoadsUnchanged) {
  IMAGE_RECORD& data = *record_pointers().current_data;
  data = make_image(37, 5);
  *record_pointers().memory_data = make_image(37, 5);
  data.roi = REGION_RECORD{3, 2, 20, 4};
  // A mask that spans word boundaries of the file's rows.
  for (int32_t y = 1; y <= 5; ++y)
    for (int32_t x = 1; x <= 37; ++x)
      if ((x * 7 + y * 3) % 5 == 0 || x == 33) mask(data, x, y);
  const Cells saved = masked_cells(data);
  const std::string file = "mask_round_trip.msk";
  std::remove(file.c_str());
  run("SAVE MASK\n" + file + "\nCLEAR MASK\nEXIT\n", [](int32_t& s) { TVO_MASK(true, s); });
  ASSERT_EQ(status, STATUS_GOOD);
  // Cleared over the whole data, also outside the region, and masking off.
  EXPECT_TRUE(masked_cells(data).empty());
  EXPECT_FALSE(data.mask_defined);
  EXPECT_EQ(mask_menu_items(false)[21], "ENABLE MASK");
  EXPECT_EQ(mask_menu_items(true)[21], "DISABLE MASK");
  const std::string out = run("LOAD MASK\n" + file + "\nDISABLE MASK\nEXIT\n", [](int32_t& s) { TVO_MASK(true, s); });
  ASSERT_EQ(status, STATUS_GOOD) << out;
  // Disabling keeps the elements.
  EXPECT_EQ(masked_cells(data), saved);
  EXPECT_FALSE(data.mask_defined);
  run("ENABLE MASK\nEXIT\n", [](int32_t& s) { TVO_MASK(true, s); });
  EXPECT_TRUE(data.mask_defined);
  EXPECT_EQ(masked_cells(data), saved);
  std::remove(file.c_str());
}

TEST_F(MaskMenu, OneRowRegionOpensTheOneDimensionalMenu) {
  IMAGE_RECORD& data = *record_pointers().current_data;
  data = make_image(10, 3);
  *record_pointers().memory_data = make_image(10, 3);
  data.roi = REGION_RECORD{1, 2, 10, 2};
  mask(data, 3, 1);
  mask(data, 3, 2);
  // "CLEAR MASK" exists in both menus; "MASK REGION" only in the 1-D one.
  run("MASK REGION\n2\n0.0\n-1.0\n10.0\n1.0\nCLEAR MASK\nEXIT\n", [](int32_t& s) { TVO_MASK(true, s); });
  ASSERT_EQ(status, STATUS_GOOD);
  // Only the region is cleared.
  EXPECT_EQ(masked_cells(data), (Cells{{3, 1}}));
}

}  // namespace
}  // namespace talvo::test::masks_test
