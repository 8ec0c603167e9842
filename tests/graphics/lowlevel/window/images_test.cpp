// Colour table, sampling and scaling of images, and the images read back
// from the drawing surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include "support/capture.h"
#include "graphics/lowlevel/window/image_scaling.h"
#include "graphics/lowlevel/window/images.h"
#include "graphics/lowlevel/window/primitives.h"
#include "graphics/lowlevel/window/window.h"
#include "window_fixture.h"

namespace talvo::test::images_test {
namespace {

constexpr int H = 300;

TEST(ImageScaling, LinearAndLogarithmicIndices) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    bool log;
    float minimum, maximum, value;
    int32_t index;
  } cases[] = {
      {false, 0, 100, 0, 9},     {false, 0, 100, 50, 133},  {false, 0, 100, 100, 255},
      {false, 0, 100, 150, 255}, {false, 0, 100, -5, 9},    {false, 0, 100, 0.2f, 9},
      {false, 0, 100, nan, 9},   {false, 0, 100, inf, 255}, {false, 5, 5, 5.0f, 9},
      {false, 5, 5, 6, 255},  // an empty range scales by 1
      {true, 1, 1000, 1, 9},     {true, 1, 1000, 0.5f, 9},  {true, 1, 1000, 1000, 255},
      {true, 1, 1000, 5000, 255}, {true, 1, 1000, 20, 115}, {true, 1, 1000, 2, 33},
      {true, 1, 1000, nan, 9},   {true, 1, 1000, -inf, 9},
      // Tiny values are scaled like any others: 1E-30 to 2E-30, the middle
      // of the decade's share at the root of 2.
      {true, 1.0e-30f, 2.0e-30f, 1.0e-30f, 9}, {true, 1.0e-30f, 2.0e-30f, 1.4142136e-30f, 132},
      {true, 1.0e-30f, 2.0e-30f, 2.0e-30f, 255},
      // A range wider than the largest value is scaled whole: 247 colours
      // over 6E38.
      {false, -3e38f, 3e38f, -3e38f, 9},   {false, -3e38f, 3e38f, -1.5e38f, 71}, {false, -3e38f, 3e38f, 1e37f, 137},
      {false, -3e38f, 3e38f, 1e38f, 174},  {false, -3e38f, 3e38f, 1.5e38f, 194}, {false, -3e38f, 3e38f, 3e38f, 255},
      {false, -3e38f, 3e38f, inf, 255},    {false, -3e38f, 3e38f, nan, 9},
      {false, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), 1e38f, 169},
  };
  for (const Case& c : cases) {
    IndexScaling s;
    ASSERT_TRUE(s.set(c.log, c.minimum, c.maximum, 9, 255));
    EXPECT_EQ(s.index(c.value), c.index) << c.log << " " << c.value;
  }
  IndexScaling s;
  EXPECT_FALSE(s.set(true, 0.0f, 100.0f, 9, 255));
  EXPECT_FALSE(s.set(true, -1.0f, 100.0f, 9, 255));
  EXPECT_FALSE(s.set(true, nan, 100.0f, 9, 255));
  EXPECT_FALSE(s.set(true, 5.0f, 5.0f, 9, 255));
  EXPECT_TRUE(s.set(true, 1.0e-13f, 1.0f, 9, 255));
  EXPECT_TRUE(s.set(true, 1.0e-45f, 1.0e-44f, 9, 255));
  // A range of one index gives that index for every value.
  ASSERT_TRUE(s.set(true, 1.0f, 10.0f, 40, 40));
  EXPECT_EQ(s.index(3.0f), 40);
}

TEST(ImageScaling, RowOfIndicesAgreesWithSingleValues) {
  // The row conversion of the window's images and the single-value scaling
  // must give the same index for every element, in both scalings, with
  // masked elements and elements that are not finite in the mask colour,
  // for columns picked out of order and for a straight run of the whole row.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> row = {0.0f, 0.2f, 1.0f, 2.0f, 20.0f, 49.99f, 50.0f, 100.0f,
                            150.0f, -5.0f, nan, inf, -inf, 999.0f, 1000.0f, 5000.0f};
  // A row longer than the groups of values scaled at once, with a few left
  // over.
  // Extreme values in each of the groups of values scaled at once (the
  // groups of thirty-two, of sixteen, and the few left over after them).
  const float big = std::numeric_limits<float>::max();
  const float extremes[] = {big, -big, std::numeric_limits<float>::denorm_min(), -0.0f, nan, -inf};
  row.insert(row.end(), std::begin(extremes), std::end(extremes));
  for (int i = 0; i < 21; ++i) row.push_back(static_cast<float>(i) * 3.7f - 10.0f);
  row.insert(row.end(), std::begin(extremes), std::end(extremes));
  for (int i = 0; i < 5; ++i) row.push_back(static_cast<float>(i) * 25.0f);
  row.insert(row.end(), std::begin(extremes), std::end(extremes));
  std::vector<uint8_t> mask(row.size(), 0);
  mask[3] = 1;
  mask[8] = 4;  // any non-zero byte masks
  mask[35] = 1;
  std::vector<int32_t> straight(row.size());
  for (std::size_t i = 0; i < row.size(); ++i) straight[i] = static_cast<int32_t>(i);
  const std::vector<int32_t> picked = {15, 0, 1, 2, 3, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  struct Case {
    bool log;
    float minimum, maximum;
  };
  // A pixel for every index, each its own.
  uint32_t table[256];
  for (uint32_t i = 0; i < 256; ++i) table[i] = 0x010000u * i + 7u;
  for (const Case c : {Case{false, 0, 100}, Case{false, 5, 5}, Case{true, 1, 1000}, Case{true, 0.5f, 40},
                       Case{false, -3e38f, 3e38f}, Case{false, -big, big}}) {
    IndexScaling s;
    ASSERT_TRUE(s.set(c.log, c.minimum, c.maximum, 9, 250));
    const std::vector<int32_t>* column_lists[] = {&picked, &straight};
    for (const std::vector<int32_t>* columns : column_lists) {
      for (const bool masked : {false, true}) {
        std::vector<uint8_t> out(columns->size(), 0);
        const auto [low, high] = std::minmax_element(columns->begin(), columns->end());
        s.indices(row.data(), masked ? mask.data() : nullptr, columns->data(), static_cast<int32_t>(columns->size()),
                  *low, *high, columns == &straight, 3, out.data());
        for (std::size_t i = 0; i < columns->size(); ++i) {
          const auto k = static_cast<std::size_t>((*columns)[i]);
          const int32_t want = (masked && mask[k] != 0) || !std::isfinite(row[k]) ? 3 : s.index(row[k]);
          EXPECT_EQ(out[i], want) << c.log << " " << c.minimum << " column " << k;
        }
        // The same as pixels in one pass, wherever the row starts against
        // the 16-byte groups its middle is stored in.
        for (std::size_t offset = 0; offset < 4; ++offset) {
          std::vector<uint32_t> pixels(columns->size() + 8, 0xDEADBEEFu);
          s.pixels(row.data(), masked ? mask.data() : nullptr, columns->data(), static_cast<int32_t>(columns->size()),
                   columns == &straight, table, 0xABCDEFu, pixels.data() + offset);
          for (std::size_t i = 0; i < columns->size(); ++i) {
            const uint32_t want = out[i] == 3 ? 0xABCDEFu : table[out[i]];
            EXPECT_EQ(pixels[offset + i], want) << c.log << " offset " << offset << " pixel " << i;
          }
          EXPECT_EQ(pixels[offset + columns->size()], 0xDEADBEEFu);
          if (offset > 0) {
            EXPECT_EQ(pixels[offset - 1], 0xDEADBEEFu);
          }
        }
      }
    }
  }
}

TEST(ImageScaling, NearestElementSampling) {
  // 100 elements into 50 pixels: every second element; into 200 pixels:
  // each element fills two.
  for (int c = 0; c < 50; ++c) EXPECT_EQ(x11_sample_offset(c, 100, 50), 2 * c + 1);
  for (int c = 0; c < 200; ++c) EXPECT_EQ(x11_sample_offset(c, 100, 200), c / 2);
  EXPECT_EQ(x11_sample_offset(2, 3, 3), 2);
  EXPECT_EQ(x11_sample_offset(0, 7, 0), 0);
}

class ColourTable : public DriverTest {};

TEST_F(ColourTable, LoadsWindowAndBitmapColours) {
  std::vector<float> table(3 * 10, 0.0f);
  table[3 * 5] = 1.0f;
  table[3 * 5 + 1] = 0.5f;
  int32_t code = -1;
  PG_X11_COLOURS(0, 5, 5, table.data(), 20, 200, code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(x11_state().window_colours[5], 32767u);  // R 255, G 127, B 0
  EXPECT_EQ(x11_bitmap_colour(5), 32767u);
  int32_t df, dl, imf, iml;
  PG_X11_INQ_COLOURS(df, dl, imf, iml);
  EXPECT_EQ(imf, 20);
  EXPECT_EQ(iml, 200);

  // A last index above 255 or an image range outside 0..255 changes nothing.
  std::vector<float> big(3 * 257, 1.0f);
  PG_X11_COLOURS(0, 0, 256, big.data(), 9, 255, code);
  EXPECT_EQ(code, 1);
  PG_X11_COLOURS(0, 0, 255, big.data(), 9, 256, code);
  EXPECT_EQ(code, 1);
  PG_X11_COLOURS(0, 0, 255, big.data(), 30, 29, code);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(x11_state().window_colours[5], 32767u);
  PG_X11_INQ_COLOURS(df, dl, imf, iml);
  EXPECT_EQ(imf, 20);

  // Indices below 0 are skipped.
  PG_X11_COLOURS(0, -3, 0, big.data(), 9, 255, code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(x11_state().window_colours[0], 0xFFFFFFu);
  int32_t kind = 0, count = -1;
  PG_X11_INQ_COLOURMAPPING(kind, count, code);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(count, 0);
}

class Images : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    table = distinct_colour_table();
    PG_X11_COLOURS(0, 0, 255, table.data(), 9, 255, code);
  }
  std::vector<float> table;
};

TEST_F(Images, ColourIndexArrayRowsRunUpwards) {
  // A 4 x 2 array into 40 x 20 pixels: element (c, r) fills a 10 x 10 block,
  // row 1 at the bottom; 300 wraps to 44.
  std::vector<int32_t> a = {10, 11, 12, 13, 20, 21, 22, 300};
  PG_X11_CA(100, 100, 139, 121, 4, 2, 1, 1, 4, 2, a.data(), code);
  EXPECT_EQ(code, 0);
  Picture p = read_picture();
  // Destination: left 100, top 300 - 121 = 179, width 40, height 121 - 100 - 1 = 20.
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c) {
      int index = a[static_cast<std::size_t>(r * 4 + c)] & 0xFF;
      int x = 100 + 10 * c + 5, y = 179 + 20 - 1 - (10 * r + 5);
      EXPECT_EQ(p.at(x, y), distinct_colour(index)) << c << "," << r;
    }
  int x1, y1, x2, y2;
  ASSERT_TRUE(p.ink_box(x1, y1, x2, y2));
  EXPECT_EQ(x1, 100);
  EXPECT_EQ(x2, 139);
  EXPECT_EQ(y1, 179);
  EXPECT_EQ(y2, 198);
}

TEST_F(Images, ColourIndexArraySubRegionEveryOtherColumn) {
  // Columns 3..12 of a 20-wide array into 5 pixels: columns 4, 6, 8, 10, 12.
  std::vector<int32_t> a(20 * 3);
  for (int i = 0; i < 60; ++i) a[static_cast<std::size_t>(i)] = 100 + i;
  PG_X11_CA(10, 10, 14, 12, 20, 3, 3, 2, 10, 1, a.data(), code);
  EXPECT_EQ(code, 0);
  Picture p = read_picture();
  for (int c = 0; c < 5; ++c) EXPECT_EQ(p.at(10 + c, H - 12), distinct_colour(100 + 20 + 3 + 2 * c));
}

TEST_F(Images, ByteRasterTopRowIsTheFirstRow) {
  std::vector<uint8_t> a = {50, 51, 52, 53, 60, 61, 62, 63, 70, 71, 72, 73};
  // Columns 2..4 of rows 2..3 of a 4 x 3 raster at pixel (30, 40).
  PG_X11_BCA(30, 40, 4, 3, 2, 2, 3, 2, a.data(), code);
  EXPECT_EQ(code, 0);
  Picture p = read_picture();
  EXPECT_EQ(p.at(30, 40), distinct_colour(61));
  EXPECT_EQ(p.at(32, 40), distinct_colour(63));
  EXPECT_EQ(p.at(30, 41), distinct_colour(71));
  EXPECT_EQ(p.at(32, 41), distinct_colour(73));
  EXPECT_EQ(p.inked(0, 0, 399, 299), 6);
}

TEST_F(Images, RealImageScalingAndMask) {
  // One row of values, each in its own pixel.
  std::vector<float> v = {0, 50, 100, 150, -5, 1, 20, 2, 1000, 25};
  std::vector<uint8_t> mask(v.size(), 0);
  mask[9] = 0xFF;
  int n = static_cast<int>(v.size());
  auto draw = [&](bool log, float minimum, float maximum, bool masked) {
    PG_X11_SET_IMAGEMODE(log);
    PG_X11_RMCA(masked, 100, 100, 100 + n - 1, 102, n, 1, 1, 1, n, 1, v.data(), mask.data(),
                minimum, maximum, 5, code);
    EXPECT_EQ(code, 0);
    Picture p = read_picture();
    std::vector<int> out;
    // Destination: top 300 - 102, one row high (one less than the corners).
    for (int i = 0; i < n; ++i) out.push_back(red(p.at(100 + i, H - 102)));
    EXPECT_EQ(p.inked(0, 0, 399, 299), n);
    return out;
  };
  EXPECT_EQ(draw(false, 0, 100, false), (std::vector<int>{9, 133, 255, 255, 9, 11, 58, 14, 255, 71}));
  // The logarithmic pixels agree with the scaling; the masked element takes
  // the masked colour 5.
  std::vector<int> log_pixels = draw(true, 1, 1000, true);
  IndexScaling scaling;
  ASSERT_TRUE(scaling.set(true, 1, 1000, 9, 255));
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(log_pixels[static_cast<std::size_t>(i)], scaling.index(v[static_cast<std::size_t>(i)]));
  EXPECT_EQ(log_pixels[0], 9);
  EXPECT_EQ(log_pixels[6], 115);
  EXPECT_EQ(log_pixels[7], 33);
  EXPECT_EQ(log_pixels[8], 255);
  EXPECT_EQ(log_pixels[9], 5);
}

TEST_F(Images, RealImageValuesFarBeyondTheRangeTakeItsEnds) {
  // The division marker and a huge value lie far above the range 0 to 10;
  // their negatives far below it. The infinities are no values: they take
  // the mask colour 5.
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> v = {1.7e38f, inf, 1.0e9f, -1.7e38f, -inf, -1.0e9f};
  int n = static_cast<int>(v.size());
  PG_X11_SET_IMAGEMODE(false);
  PG_X11_RMCA(false, 100, 100, 100 + n - 1, 102, n, 1, 1, 1, n, 1, v.data(), nullptr, 0.0f, 10.0f, 5, code);
  ASSERT_EQ(code, 0);
  Picture p = read_picture();
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(red(p.at(100 + i, H - 102)));
  EXPECT_EQ(out, (std::vector<int>{255, 5, 255, 9, 5, 9}));
}

TEST_F(Images, RealImageRefusals) {
  std::vector<float> v(6, 1.0f);
  std::vector<uint8_t> mask(6, 0);
  PG_X11_SET_IMAGEMODE(true);
  {
    ConsoleCapture out;
    PG_X11_RMCA(false, 10, 10, 20, 20, 3, 2, 1, 1, 3, 2, v.data(), mask.data(), 0.0f, 10.0f, 5, code);
    EXPECT_EQ(code, 2);
    PG_X11_RMCA(true, 10, 10, 20, 20, 3, 2, 1, 1, 3, 2, v.data(), mask.data(), 0.0f, 10.0f, 5, code);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(out.text(),
              "ERROR: Log scaling range unacceptable\nERROR: Scaling range unacceptable\n");
  }
  PG_X11_SET_IMAGEMODE(false);
  // Regions that do not lie inside the array, and a missing mask.
  struct Case {
    int32_t x_start, y_start, nx, ny;
  } bad[] = {{0, 1, 3, 2}, {1, 0, 3, 2}, {2, 1, 3, 2}, {1, 2, 3, 2}, {1, 1, 0, 2}, {1, 1, 3, -1}};
  for (const Case& c : bad) {
    ConsoleCapture out;
    PG_X11_RMCA(false, 10, 10, 20, 20, 3, 2, c.x_start, c.y_start, c.nx, c.ny, v.data(), nullptr,
                0.0f, 1.0f, 5, code);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(out.text(), "ERROR: Image region lies outside the array\n");
  }
  ConsoleCapture out;
  PG_X11_RMCA(true, 10, 10, 20, 20, 3, 2, 1, 1, 3, 2, v.data(), nullptr, 0.0f, 1.0f, 5, code);
  EXPECT_EQ(code, 1);
  std::vector<int32_t> a(6, 3);
  PG_X11_CA(10, 10, 20, 20, 3, 2, 2, 1, 3, 2, a.data(), code);
  EXPECT_EQ(code, 1);
  std::vector<uint8_t> b(6, 3);
  PG_X11_BCA(10, 10, 3, 2, 1, 1, 3, 3, b.data(), code);
  EXPECT_EQ(code, 1);
  // A destination less than a pixel high.
  PG_X11_CA(10, 10, 20, 11, 3, 2, 1, 1, 3, 2, a.data(), code);
  EXPECT_EQ(code, 1);
  out.text();
  EXPECT_EQ(read_picture().inked(0, 0, 399, 299), 0);
}

TEST_F(Images, ImageFarOutsideTheWindowDrawsOnlyWhatShows) {
  std::vector<float> v = {1, 2, 3, 4};
  PG_X11_RMCA(false, -1.0e9f, -1.0e9f, 1.0e9f, 1.0e9f, 2, 2, 1, 1, 2, 2, v.data(), nullptr, 1.0f,
              4.0f, 5, code);
  EXPECT_EQ(code, 0);
  Picture p = read_picture();
  EXPECT_EQ(p.inked(0, 0, 399, 299), 400 * 300);
}


// An image large enough that its rows are turned into pixels on several
// threads, one element a pixel, over a window of its size.
class LargeImages : public Images {
 protected:
  static constexpr int NX = 800, NY = 700;
  int32_t window_width() const override { return NX; }
  int32_t window_height() const override { return NY + 2; }
  void SetUp() override {
    Images::SetUp();
    values.resize(static_cast<std::size_t>(NX) * NY);
    for (int r = 0; r < NY; ++r)
      for (int c = 0; c < NX; ++c) values[static_cast<std::size_t>(r) * NX + c] = static_cast<float>((c + 3 * r) % 101);
    ASSERT_TRUE(scaling.set(false, 0.0f, 100.0f, 9, 255));
    PG_X11_SET_IMAGEMODE(false);
  }
  // Element (c, r), from 0, is drawn at window column c, row NY - r (the
  // image's top lies one row below the window's top).
  void draw(float maximum) {
    PG_X11_RMCA(false, 0, 0, NX - 1, NY + 1, NX, NY, 1, 1, NX, NY, values.data(), nullptr, 0.0f, maximum, 5, code);
    ASSERT_EQ(code, 0);
  }
  int expected(int c, int r, float maximum) const {
    IndexScaling s;
    s.set(false, 0.0f, maximum, 9, 255);
    return s.index(values[static_cast<std::size_t>(r) * NX + c]);
  }
  std::vector<float> values;
  IndexScaling scaling;
};

TEST_F(LargeImages, EveryRowIsDrawnWhateverThreadTurnsIt) {
  // Every seventh column of every row, in the surface and in the window.
  const auto check = [&](float maximum, const char* when) {
    for (bool from_window : {false, true}) {
      Picture p = read_picture(from_window);
      int wrong = 0;
      for (int r = 0; r < NY; ++r)
        for (int c = 0; c < NX; c += 7) wrong += red(p.at(c, NY - r)) != expected(c, r, maximum);
      EXPECT_EQ(wrong, 0) << (from_window ? "window, " : "surface, ") << when;
      EXPECT_EQ(p.at(5, 0), BLACK) << "above the image, " << when;
    }
  };
  // Drawn straight after a filled rectangle under all of it, which the
  // server fills (a line sent just before keeps it busy): the rectangle must
  // not land on top of the image.
  x11_select_brush(BLACK);
  x11_line(0, 0, 1, 0);
  x11_rectangle(0, 0, NX, NY + 2);
  draw(100.0f);
  check(100.0f, "drawn after the server's rectangle");
  // The same with the server idle: the rectangle is filled in place.
  read_picture(false);
  x11_rectangle(0, 0, NX, NY + 2);
  draw(100.0f);
  check(100.0f, "drawn after a rectangle filled in place");
  // Drawn again once the server has answered everything (reading the
  // picture back waited for it): the pixels go straight into place.
  draw(50.0f);
  check(50.0f, "drawn again");
}

TEST_F(LargeImages, ClippingHoldsForLargeImages) {
  draw(100.0f);
  // A second drawing with another range shows only inside the clipping
  // rectangle (window columns 100..299, rows 200..399).
  PG_X11_CLIP(true, 100, NY + 2 - 400, 300, NY + 2 - 200, code);
  draw(50.0f);
  PG_X11_CLIP(false, 0, 0, 0, 0, code);
  Picture p = read_picture();
  for (int c : {50, 100, 299, 300, 500})
    for (int y : {150, 200, 399, 400, 600}) {
      const int r = NY - y;
      const bool inside = c >= 100 && c < 300 && y >= 200 && y < 400;
      EXPECT_EQ(red(p.at(c, y)), expected(c, r, inside ? 50.0f : 100.0f)) << c << "," << y;
    }
}

}  // namespace
}  // namespace talvo::test::images_test
