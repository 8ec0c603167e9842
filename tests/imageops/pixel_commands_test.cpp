/*
 * Drives the pixel commands with typed answers and checks the status, the prompts and the data
 * they leave. Each call goes through run, which takes the answers as one text and returns what was
 * written, while the command's result is read from status. Answers are consumed in prompt order,
 * so a refused one shifts those after it to the repeated prompt.
 */
#include "imageops/pixel_commands.h"

#include "dialogue/status.h"
#include "image_record_fixture.h"

namespace talvo::test::pixel_commands_test {
namespace {

class PixelCommands : public ImageOps {};

TEST_F(PixelCommands, SetPixelValue) {
  IMAGE_RECORD image = make_image(3, 2, true);
  image.roi = REGION_RECORD{1, 1, 1, 1};  // the region is not consulted
  // 4 is beyond the defined size in X and is asked again.
  const std::string text = run("4\n3\n2\n7.5\n", [&](int32_t& s) { TVO_PIXEL_VALUE(image, s); });
  EXPECT_NE(text.find("Enter integer within given range"), std::string::npos) << text;
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(at(image, 3, 2), 7.5f);
  EXPECT_EQ(var(image, 3, 2), 0.0f);
  // The element set last and its present value are the next defaults.
  run("\n\n\n", [&](int32_t& s) { TVO_PIXEL_VALUE(image, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(at(image, 3, 2), 7.5f);
  // The index outlives the call in shared state, so the empty replies above work only because the
  // first run had set 3.
  EXPECT_EQ(imageops_state().pixel_x, 3);
}

TEST_F(PixelCommands, SetPixelValueEndOfInput) {
  // Input ends at the X, Y and value prompts in turn; 9 is refused twice for X, since the image is
  // 3 wide.
  for (const char* answers : {"", "2\n", "2\n1\n", "9\n9\n"}) {
    IMAGE_RECORD image = make_image(3, 2);
    run(answers, [&](int32_t& s) { TVO_PIXEL_VALUE(image, s); });
    EXPECT_EQ(status, STATUS_USER_ESCAPE) << answers;
    EXPECT_EQ(image.data, image_array<float>(6, 0.0f)) << answers;
  }
}

TEST_F(PixelCommands, SetPixelValueWithoutData) {
  IMAGE_RECORD image = make_image(3, 2);
  image.size = DIM_RECORD{0, 0};
  image.roi = REGION_RECORD{1, 1, 1, 1};
  // Usable answers are supplied, so the error cannot come from input running out.
  const std::string text = run("1\n1\n5\n", [&](int32_t& s) { TVO_PIXEL_VALUE(image, s); });
  EXPECT_EQ(status, TVO_BASE + 1);
  EXPECT_EQ(text.find("X-INDICE"), std::string::npos);
}

TEST_F(PixelCommands, PixelRegion) {
  const DIM_RECORD dim{10, 8};
  const DIM_RECORD size{6, 5};
  REGION_RECORD region{1, 1, 3, 3};
  // Both lower limits are asked before the upper ones: X 2, Y 3, then X 6, Y 5. The last two equal
  // the defined size, the highest values allowed.
  run("2\n3\n6\n5\n", [&](int32_t& s) { TVO_PIXELREGION(dim, size, region, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(region.x_start, 2);
  EXPECT_EQ(region.y_start, 3);
  EXPECT_EQ(region.x_end, 6);
  EXPECT_EQ(region.y_end, 5);
}

TEST_F(PixelCommands, PixelRegionUpperLimitStartsAtNewLower) {
  const DIM_RECORD dim{10, 8};
  const DIM_RECORD size{6, 5};
  REGION_RECORD region{1, 1, 3, 3};
  // X-lower 5 lies above the present x_end 3: the empty reply to
  // "X-UPPER LIMIT" and a typed 4 are refused until 5 to 6 is given.
  const std::string text = run("5\n\n\n4\n6\n\n", [&](int32_t& s) { TVO_PIXELREGION(dim, size, region, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(region.x_start, 5);
  EXPECT_EQ(region.x_end, 6);
  EXPECT_EQ(region.y_start, 1);
  EXPECT_EQ(region.y_end, 3);
}

TEST_F(PixelCommands, PixelRegionEscapeLeavesRegion) {
  const DIM_RECORD dim{10, 8};
  const DIM_RECORD size{6, 5};
  // 7 fits the dimension of 10 but not the defined size of 6, so it is refused. After three good
  // answers the region must still be untouched, so limits may be stored only once all four are in.
  for (const char* answers : {"", "2\n", "2\n2\n", "2\n2\n4\n", "7\n7\n"}) {
    REGION_RECORD region{1, 1, 3, 3};
    run(answers, [&](int32_t& s) { TVO_PIXELREGION(dim, size, region, s); });
    EXPECT_EQ(status, STATUS_USER_ESCAPE) << answers;
    EXPECT_EQ(region.x_start, 1);
    EXPECT_EQ(region.y_start, 1);
    EXPECT_EQ(region.x_end, 3);
    EXPECT_EQ(region.y_end, 3);
  }
}

TEST_F(PixelCommands, PixelRegionBadRecords) {
  struct Case {
    DIM_RECORD dim;
    DIM_RECORD size;
    REGION_RECORD region;
    int32_t code;
  };
  // Codes 5 and 6 are region faults in X and Y, such as an end of 11 in 10 columns or a start of 4
  // after an end of 3. Codes 49 and 50 are size faults in X and Y, such as 9 rows in 8.
  const Case cases[] = {
      {{0, 8}, {6, 5}, {1, 1, 3, 3}, 1},      {{10, 8}, {6, 5}, {0, 1, 3, 3}, 5},
      {{10, 8}, {6, 5}, {1, 4, 3, 3}, 6},     {{10, 8}, {6, 5}, {1, 1, 11, 3}, 5},
      {{10, 8}, {0, 5}, {1, 1, 3, 3}, 49},    {{10, 8}, {6, 9}, {1, 1, 3, 3}, 50},
  };
  for (const Case& c : cases) {
    REGION_RECORD region = c.region;
    const std::string text = run("1\n1\n1\n1\n", [&](int32_t& s) { TVO_PIXELREGION(c.dim, c.size, region, s); });
    EXPECT_EQ(status, TVO_BASE + c.code);
    EXPECT_EQ(text.find("LIMIT"), std::string::npos);
    EXPECT_EQ(region.x_start, c.region.x_start);
  }
}

TEST_F(PixelCommands, BlockCopy) {
  IMAGE_RECORD image = make_image(2, 2);
  const std::string text = run("", [&](int32_t& s) { TVO_BLOCKCOPY(false, image, s); });
  EXPECT_EQ(text, "WARNING: NOT CURRENTLY AVAILABLE\n");
  EXPECT_EQ(status, STATUS_GOOD);
  // Column 3 lies outside the 2 x 2 image, so the region is checked even though no copy is
  // available.
  image.roi.x_end = 3;
  run("", [&](int32_t& s) { TVO_BLOCKCOPY(false, image, s); });
  EXPECT_EQ(status, TVO_BASE + 5);
}

}  // namespace
}  // namespace talvo::test::pixel_commands_test
