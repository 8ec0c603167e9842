// Images in the PostScript file: operator definitions, colour tables,
// blocks of the resolution, linear and logarithmic scaling, and masks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "dialogue/text/number_format.h"
#include "graphics/lowlevel/cell_arrays.h"
#include "graphics/lowlevel/colour_table.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/lowlevel/postscript/ps_images.h"
#include "graphics/lowlevel/postscript/ps_state.h"
#include "ps_test_fixture.h"

namespace talvo::test::ps_images_test {
namespace {

using Lines = std::vector<std::string>;

class PsImageTest : public PsTest {
 protected:
  void open_colour() { open_file(PG_DEVICE_PS_COLOUR_PORTRAIT, "image.ps"); }

  // The cells after the placement line, as bytes; the lines they fill.
  std::vector<int> cells_after_placement(const Lines& lines, std::size_t& placement, std::vector<std::size_t>& widths) {
    placement = 0;
    while (placement < lines.size() && !(lines[placement].size() > 3 &&
                                         lines[placement].compare(lines[placement].size() - 3, 3, " ca") == 0)) {
      ++placement;
    }
    std::vector<int> cells;
    for (std::size_t i = placement + 1; i < lines.size(); ++i) {
      widths.push_back(lines[i].size());
      for (std::size_t k = 0; k + 1 < lines[i].size(); k += 2) cells.push_back(std::stoi(lines[i].substr(k, 2), nullptr, 16));
    }
    return cells;
  }

  IMAGE_RECORD image(int32_t nx, int32_t ny, float value) {
    IMAGE_RECORD r;
    r.dim = {nx, ny};
    r.size = {nx, ny};
    r.roi = {1, 1, nx, ny};
    r.data.assign(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny), value);
    return r;
  }
};

TEST_F(PsImageTest, FirstImageDefinesTheOperatorsAndSendsTheColourTable) {
  open_colour();
  std::vector<int32_t> cells(100);
  for (int i = 0; i < 100; ++i) cells[static_cast<std::size_t>(i)] = i;
  PG_CELLARRAY(0.1f, 0.1f, 0.9f, 0.2f, 100, 1, 1, 1, 100, 1, cells.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  const Lines lines = drawn();
  EXPECT_EQ(lines[0], "/colourtable 768 string def");
  EXPECT_EQ(lines[16], "% Definition of \"ca\" operator");
  EXPECT_EQ(lines[21], "{currentfile pixel_string readhexstring pop  % Input line of pixels");
  EXPECT_EQ(lines[25], "false 3 colorimage grestore} def");
  EXPECT_EQ(lines[26], "ct");
  // 256 entries of six digits, 13 to a line.
  for (int i = 0; i < 19; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(27 + i)].size(), 78u);
  EXPECT_EQ(lines[46].size(), 54u);
  // Entry 43 (red on this system's range) in the third line of the table.
  EXPECT_EQ(lines[27 + 3].substr(6 * 4, 6), "FF0000");
  EXPECT_EQ(lines[47], "pop pop  % Remove status return from stack");
  EXPECT_EQ(lines[48], "/pixel_string   100 string def  % String to hold line of pixels");
  EXPECT_EQ(lines[49], "/rgb_string   300 string def  % String to hold line of rgb values");
  EXPECT_EQ(lines[50], "   967  1017  7263  1804  100    1 ca");
  std::size_t placement = 0;
  std::vector<std::size_t> widths;
  const auto values = cells_after_placement(lines, placement, widths);
  EXPECT_EQ(placement, 50u);
  EXPECT_EQ(widths, (std::vector<std::size_t>{78, 78, 44}));
  ASSERT_EQ(values.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(values[static_cast<std::size_t>(i)], i);
  EXPECT_TRUE(ps_state().image_operators);

  // The second image repeats the table but not the operators.
  PG_CELLARRAY(0.1f, 0.1f, 0.9f, 0.2f, 100, 1, 1, 1, 100, 1, cells.data(), status);
  const Lines second = drawn();
  EXPECT_EQ(second[0], "ct");
  EXPECT_EQ(find_line(second, "/colourtable 768 string def"), -1);
}

// The placement line of an image gives each number its field: one that
// needs more room than its field (an image placed far beyond the page) is
// written whole after a blank, never as asterisks; one in a window far from
// zero beside its width (1000 +- 1E-4) stands on the page.
TEST_F(PsImageTest, ThePlacementLineWritesEveryNumberWhole) {
  open_colour();
  const int32_t cells[4] = {1, 2, 3, 4};
  struct Case {
    float w_low, w_high;  // the data window on both axes
    float x1, y1, x2, y2;
    const char* line;
  };
  const Case cases[] = {
      {0.0f, 1.0f, 0.1f, 0.1f, 0.9f, 0.2f, "   967  1017  7263  1804    4    1 ca"},
      {0.0f, 1.0f, -200.0f, 0.1f, 300.0f, 0.2f, " -1574020  1017 2361480  1804    4    1 ca"},
      {999.9999f, 1000.0001f, 999.9999f, 999.9999f, 1000.0001f, 1000.0001f, "   180   230  8051  8101    4    1 ca"},
  };
  for (const Case& c : cases) {
    PG_DATAWINDOW(c.w_low, c.w_low, c.w_high, c.w_high, status);
    PG_CELLARRAY(c.x1, c.y1, c.x2, c.y2, 4, 1, 1, 1, 4, 1, cells, status);
    ASSERT_EQ(status, STATUS_GOOD);
    std::string placement;
    for (const std::string& line : drawn())
      if (line.size() > 3 && line.compare(line.size() - 3, 3, " ca") == 0) placement = line;
    EXPECT_EQ(placement, c.line);
  }
}

TEST_F(PsImageTest, BlocksOfTheResolution) {
  open_colour();
  struct Case {
    int32_t resolution, nx, ny, across, up;
  };
  const Case cases[] = {{600, 512, 3, 512, 3}, {600, 601, 1, 300, 1}, {100, 400, 8, 100, 8}, {100, 400, 400, 100, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nx << "x" << c.ny);
    PG_SET_RESOLUTION(c.resolution, status);
    std::vector<int32_t> a(static_cast<std::size_t>(c.nx) * static_cast<std::size_t>(c.ny));
    // Each element holds its column within a block of four plus four times
    // its row within the block: a 4 x 4 block averages to 7.5, which rounds
    // to 8.
    for (int32_t y = 0; y < c.ny; ++y)
      for (int32_t x = 0; x < c.nx; ++x) a[static_cast<std::size_t>(y * c.nx + x)] = x % 4 + 4 * (y % 4);
    PG_CELLARRAY(0.0f, 0.0f, 1.0f, 1.0f, c.nx, c.ny, 1, 1, c.nx, c.ny, a.data(), status);
    const Lines lines = drawn();
    std::size_t placement = 0;
    std::vector<std::size_t> widths;
    const auto values = cells_after_placement(lines, placement, widths);
    ASSERT_LT(placement, lines.size());
    EXPECT_EQ(lines[placement - 2], "/pixel_string " + format_i(c.across, 5) + " string def  % String to hold line of pixels");
    EXPECT_EQ(values.size(), static_cast<std::size_t>(c.across) * static_cast<std::size_t>(c.up));
    if (c.nx == 400 && c.ny == 400) {
      for (int v : values) ASSERT_EQ(v, 8);
    }
    if (c.nx == 601) {
      // Blocks of two columns: (0 + 1) / 2 rounds to 1, (2 + 3) / 2 to 3.
      EXPECT_EQ(values[0], 1);
      EXPECT_EQ(values[1], 3);
    }
    if (c.nx == 512) {
      EXPECT_EQ(values[5], 1);
    }
  }
}

TEST_F(PsImageTest, LogarithmicScaling) {
  open_colour();
  PG_SET_IMAGERANGE(8, 255, status);
  PG_SET_LOGZSCALING(true, status);
  IMAGE_RECORD r = image(5, 1, 1.0f);
  r.data = {1000.0f, 1.0f, 999.0f, 0.5f, std::sqrt(1000.0f) * 1.0001f};
  PG_PS_RMCA(0.0f, 0.0f, 1.0f, 1.0f, r, 1.0f, 1000.0f, 3, status);
  ASSERT_EQ(status, STATUS_GOOD);
  std::size_t placement = 0;
  std::vector<std::size_t> widths;
  const auto values = cells_after_placement(drawn(), placement, widths);
  ASSERT_EQ(values.size(), 5u);
  EXPECT_EQ(values[0], 255);
  EXPECT_EQ(values[1], 8);
  EXPECT_EQ(values[2], 254);
  EXPECT_EQ(values[3], 8);
  EXPECT_EQ(values[4], 8 + 123);  // just above the threshold 10 ** (123 * 3 / 247)
}

TEST_F(PsImageTest, LogarithmicRangeIsCheckedBeforeAnythingIsWritten) {
  open_colour();
  PG_SET_LOGZSCALING(true, status);
  const IMAGE_RECORD r = image(4, 4, 1.0f);
  for (float minimum : {0.0f, -1.0f, 1000.0f}) {
    IO_STATUS_RESET(status);
    PG_PS_RMCA(0.0f, 0.0f, 1.0f, 1.0f, r, minimum, 1000.0f, 3, status);
    EXPECT_EQ(status, PG_BAD_LOG_RANGE);
    EXPECT_EQ(trim_blanks(io_error_position()), "Subroutine PG_PS_RMCA V0.4");
    EXPECT_TRUE(drawn().empty());
  }
  // Through the layer the range is adjusted first: minimum 0 becomes 0.01.
  IO_STATUS_RESET(status);
  PG_RMASKCELLARRAY(0.0f, 0.0f, 1.0f, 1.0f, r, 0.0f, 5000.0f, 3, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_FALSE(drawn().empty());
}

TEST_F(PsImageTest, LinearScalingAndMasks) {
  open_colour();
  IMAGE_RECORD r = image(4, 2, 0.0f);
  r.data = {0.0f, 10.0f, 5.0f, -3.0f, 20.0f, 2.5f, 7.5f, 10.0f};
  r.mask_defined = true;
  r.mask.assign(8, 0);
  r.mask[5] = 0xFF;
  PG_PS_RMCA(0.0f, 0.0f, 1.0f, 1.0f, r, 0.0f, 10.0f, 3, status);
  std::size_t placement = 0;
  std::vector<std::size_t> widths;
  auto values = cells_after_placement(drawn(), placement, widths);
  // Image range 49..250 (202 colours): index = nint(v * 20.2) + 49, limited.
  EXPECT_EQ(values, (std::vector<int>{49, 250, 150, 49, 250, 3, 201, 250}));
  // With the mask flag off the mask is not read.
  r.mask_defined = false;
  r.mask.clear();
  PG_PS_RMCA(0.0f, 0.0f, 1.0f, 1.0f, r, 0.0f, 10.0f, 3, status);
  values = cells_after_placement(drawn(), placement, widths);
  EXPECT_EQ(values[5], 49 + 51);
  // A masked element masks its whole block (blocks of two columns).
  PG_SET_RESOLUTION(2, status);
  r.mask_defined = true;
  r.mask.assign(8, 0);
  r.mask[0] = 1;
  PG_PS_RMCA(0.0f, 0.0f, 1.0f, 1.0f, r, 0.0f, 10.0f, 7, status);
  values = cells_after_placement(drawn(), placement, widths);
  EXPECT_EQ(values, (std::vector<int>{7, 69, 250, 226}));
}

TEST_F(PsImageTest, ValuesFarBeyondTheRangeTakeItsEnds) {
  open_colour();
  const float inf = std::numeric_limits<float>::infinity();
  IMAGE_RECORD r = image(6, 1, 0.0f);
  // The division marker and a huge value lie far above the range 0 to 10;
  // their negatives far below it. The infinities are no values: they take
  // the mask colour 3.
  r.data = {1.7e38f, inf, 1.0e9f, -1.7e38f, -inf, -1.0e9f};
  PG_PS_RMCA(0.0f, 0.0f, 1.0f, 1.0f, r, 0.0f, 10.0f, 3, status);
  ASSERT_EQ(status, STATUS_GOOD);
  std::size_t placement = 0;
  std::vector<std::size_t> widths;
  EXPECT_EQ(cells_after_placement(drawn(), placement, widths), (std::vector<int>{250, 3, 250, 49, 3, 49}));
  // So does a NaN, also when the image is drawn without its mask, and a
  // block of elements that holds one.
  r.data = {1.0f, std::numeric_limits<float>::quiet_NaN(), 2.0f, 3.0f, 4.0f, 5.0f};
  pg_ps_real_image(0.0f, 0.0f, 1.0f, 1.0f, r, false, 0.0f, 10.0f, 3, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(cells_after_placement(drawn(), placement, widths)[1], 3);
  PG_SET_RESOLUTION(2, status);
  PG_PS_RMCA(0.0f, 0.0f, 1.0f, 1.0f, r, 0.0f, 10.0f, 3, status);
  EXPECT_EQ(cells_after_placement(drawn(), placement, widths).front(), 3);
}

// A range wider than the largest value is scaled whole: each value's
// colour is its share of the range, as the window shows it.
TEST_F(PsImageTest, ARangeWiderThanTheLargestValueIsScaledWhole) {
  open_colour();
  IMAGE_RECORD r = image(6, 1, 0.0f);
  r.data = {-3.0e38f, -1.0e38f, 0.0f, 1.0e38f, 2.0e38f, 3.0e38f};
  PG_PS_RMCA(0.0f, 0.0f, 1.0f, 1.0f, r, -3.0e38f, 3.0e38f, 3, status);
  ASSERT_EQ(status, STATUS_GOOD);
  std::size_t placement = 0;
  std::vector<std::size_t> widths;
  // Image range 49..250 (202 colours): index = nint((v + 3E38) x 202 / 6E38)
  // + 49, limited.
  EXPECT_EQ(cells_after_placement(drawn(), placement, widths), (std::vector<int>{49, 116, 150, 184, 217, 250}));
}

TEST_F(PsImageTest, GreyFileSendsGreyLevels) {
  open_file(PG_DEVICE_PS_GREY_PORTRAIT, "grey_image.ps");
  PG_WORKSTATION_TABLE& t = pg_table();
  t.colours[200] = {0.2f, 0.4f, 0.6f};
  const uint8_t raster[2] = {200, 43};
  PG_PS_BCA(0.0f, 0.0f, 1.0f, 1.0f, 2, 1, 1, 1, 2, 1, raster, status);
  const Lines lines = drawn();
  EXPECT_EQ(find_line(lines, "ct"), -1);
  EXPECT_EQ(find_line(lines, "/colourtable 768 string def"), -1);
  EXPECT_NE(find_line(lines, "{currentfile pixel_string readhexstring pop} % Input line of pixels"), -1);
  EXPECT_NE(find_line(lines, "image grestore} def"), -1);
  // trunc(255 * (0.5 * 0.2 + 0.39 * 0.4 + 0.11 * 0.6)) = 82; red gives 127.
  EXPECT_EQ(lines.back(), "527F");
}

TEST_F(PsImageTest, ArraysAndRegionsAreChecked) {
  open_colour();
  std::vector<int32_t> a(12, 300);
  PG_PS_CA(0, 0, 1, 1, 0, 3, 1, 1, 1, 1, a.data(), status);
  EXPECT_EQ(status, PG_BAD_VALUE);
  EXPECT_EQ(trim_blanks(io_error_position()), "Subrountie PG_PS_CA V0.9");
  IO_STATUS_RESET(status);
  PG_PS_CA(0, 0, 1, 1, 4, 3, 2, 2, 4, 2, a.data(), status);
  EXPECT_EQ(status, PG_BAD_VALUE);
  IO_STATUS_RESET(status);
  const uint8_t bytes[4] = {1, 2, 3, 4};
  PG_PS_BCA(0, 0, 1, 1, 2, 2, 0, 1, 2, 2, bytes, status);
  EXPECT_EQ(status, PG_BAD_VALUE);
  EXPECT_EQ(trim_blanks(io_error_position()), "Subrountie PG_PS_BCA V0.4");
  EXPECT_TRUE(drawn().empty());
  // Indices beyond the table are drawn as its last entry.
  IO_STATUS_RESET(status);
  PG_PS_CA(0, 0, 1, 1, 4, 3, 1, 1, 1, 1, a.data(), status);
  EXPECT_EQ(drawn().back(), "FF");
}

TEST_F(PsImageTest, ClearAfterAnImageUsesItsOwnOperator) {
  open_colour();
  PG_CLEAR(status);
  EXPECT_EQ(drawn(), Lines{"180 230 5690 8100 ca"});
  const uint8_t raster[1] = {43};
  PG_PS_BCA(0.0f, 0.0f, 1.0f, 1.0f, 1, 1, 1, 1, 1, 1, raster, status);
  drawn();
  PG_CLEAR(status);
  PG_CLEAR(status);
  EXPECT_EQ(drawn(), (Lines{"/cw {/ymax exch def /xmax exch def /ymin exch def /xmin exch def",
                            "newpath xmin ymin moveto xmax ymin lineto xmax ymax lineto xmin ymax lineto",
                            "closepath 1 1 1 setrgbcolor fill} bind def", "180 230 5690 8100 cw",
                            "180 230 5690 8100 cw"}));
}

}  // namespace
}  // namespace talvo::test::ps_images_test
