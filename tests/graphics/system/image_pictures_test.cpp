// An image with its colour scale bar drawn for real and looked at: printed
// to PostScript and rendered by Ghostscript, and drawn in the graphics
// window on the virtual display and read back. Chosen pixels are checked:
// the dark and light ends of a grey ramp, a masked cell in red, and the two
// ends of the bar. The window picture is kept as image_screenshot.ppm.
// Bands of chosen values, linear and logarithmic, small, tiny and narrow:
// the grey of each band, looked up on the bar, reads the band's value by
// the bar's numbers.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/lowlevel/colour_table.h"
#include "graphics/support/ghostscript.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/attributes/colour_tables.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/images/image_display.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/session/postscript_output.h"
#include "gs_drawing_fixture.h"
#include "support/file_text.h"
#include "window_picture.h"
// The window driver's header brings the X11 names; it comes after the test
// framework's.
#include "graphics/lowlevel/window/x11_surface.h"

namespace talvo::test::image_pictures_test {
namespace {

constexpr int32_t NX = 8;
constexpr int32_t NY = 4;
constexpr int32_t MASKED_X = 6;  // the masked element, counted from 1
constexpr int32_t MASKED_Y = 3;

// Columns of equal value 1 to 8 from left to right, one element masked.
IMAGE_RECORD column_ramp() {
  IMAGE_RECORD image;
  image.defined = true;
  image.dim = image.size = {NX, NY};
  image.roi = {1, 1, NX, NY};
  for (int32_t y = 1; y <= NY; ++y)
    for (int32_t x = 1; x <= NX; ++x) image.data.push_back(static_cast<float>(x));
  for (int32_t x = 0; x < NX; ++x) image.XAXIS.push_back(static_cast<float>(x) + 0.5f);
  for (int32_t y = 0; y < NY; ++y) image.YAXIS.push_back(static_cast<float>(y) + 0.5f);
  image.mask.assign(static_cast<std::size_t>(NX * NY), 0);
  image.mask[image.index(MASKED_X, MASKED_Y)] = 1;
  image.mask_defined = true;
  image.title = "Column ramp";
  image.x_axis_label = "Column";
  image.y_axis_label = "Row";
  image.z_axis_label = "Value";
  return image;
}

// The grey table over the image colours and the colour codes found in the
// table.
void grey_table(int32_t& status) {
  GS_LUT_STYLE style;
  GS_INQLUTSTYLE(style, status);
  int32_t first = 0;
  int32_t last = 0;
  PG_INQ_IMAGERANGE(first, last, status);
  style.table = 3;
  style.levels = last - first + 1;
  GS_SET_LUTSTYLE(style, status);
  GS_COLOURS(status);
  GS_CAL_COLOURS(status);
}

// The ramp displayed in grey over its whole range.
void draw_ramp(int32_t& status) {
  grey_table(status);
  GS_SET_IMAGESCALE(1, 1.0f, 8.0f, status);
  GS_2DMIMAGE(column_ramp(), status);
}

// Page positions to look at, from the drawn page rectangles.
struct Spots {
  GS_REGION image{};
  GS_REGION bar{};
  // The centre of element (x, y).
  std::pair<float, float> cell(int32_t x, int32_t y) const {
    return {image.x_min + (static_cast<float>(x) - 0.5f) / NX * (image.x_max - image.x_min),
            image.y_min + (static_cast<float>(y) - 0.5f) / NY * (image.y_max - image.y_min)};
  }
  // A point inside the bar at a fraction of its length.
  std::pair<float, float> along_bar(float f) const {
    return {bar.x_min + f * (bar.x_max - bar.x_min), 0.5f * (bar.y_min + bar.y_max)};
  }
};

Spots drawn_spots(int32_t& status) {
  Spots s;
  bool drawn = false;
  GS_INQ_DGPP(s.image.x_min, s.image.y_min, s.image.x_max, s.image.y_max, status);
  GS_INQ_DLUTPC(drawn, s.bar.x_min, s.bar.y_min, s.bar.x_max, s.bar.y_max, status);
  EXPECT_TRUE(drawn);
  return s;
}

struct Rgb {
  int r = 0, g = 0, b = 0;
  int sum() const { return r + g + b; }
  bool grey() const { return std::abs(r - g) < 16 && std::abs(g - b) < 16; }
  bool red() const { return r > 200 && g < 60 && b < 60; }
};

// What every rendering must show, whatever reads its pixels.
template <typename Look>
void expect_ramp_picture(const Spots& s, Look look) {
  const auto [lx, ly] = s.cell(1, 2);
  const auto [rx, ry] = s.cell(NX, 2);
  const auto [mx, my] = s.cell(4, 2);
  const Rgb left = look(lx, ly);
  const Rgb right = look(rx, ry);
  const Rgb middle = look(mx, my);
  EXPECT_TRUE(left.grey() && left.sum() < 3 * 40) << left.r << " " << left.g << " " << left.b;
  EXPECT_TRUE(right.grey() && right.sum() > 3 * 215) << right.r << " " << right.g << " " << right.b;
  EXPECT_TRUE(middle.grey() && middle.sum() > left.sum() + 150 && middle.sum() < right.sum() - 150)
      << middle.r << " " << middle.g << " " << middle.b;
  // The masked element is red; the element beside it shows its grey.
  const auto [kx, ky] = s.cell(MASKED_X, MASKED_Y);
  const Rgb masked = look(kx, ky);
  EXPECT_TRUE(masked.red()) << masked.r << " " << masked.g << " " << masked.b;
  const auto [nx, ny] = s.cell(MASKED_X, MASKED_Y + 1);
  EXPECT_TRUE(look(nx, ny).grey());
  // The bar runs from black to white like the image.
  const auto [b0x, b0y] = s.along_bar(0.02f);
  const auto [b1x, b1y] = s.along_bar(0.98f);
  const auto [bmx, bmy] = s.along_bar(0.5f);
  const Rgb bar_low = look(b0x, b0y);
  const Rgb bar_high = look(b1x, b1y);
  const Rgb bar_middle = look(bmx, bmy);
  EXPECT_TRUE(bar_low.grey() && bar_low.sum() < 3 * 40) << bar_low.r << " " << bar_low.g << " " << bar_low.b;
  EXPECT_TRUE(bar_high.grey() && bar_high.sum() > 3 * 215) << bar_high.r << " " << bar_high.g << " " << bar_high.b;
  EXPECT_TRUE(bar_middle.grey() && bar_middle.sum() > 3 * 80 && bar_middle.sum() < 3 * 180)
      << bar_middle.r << " " << bar_middle.g << " " << bar_middle.b;
}

// Images of eight bands of chosen values, one band a column of NX by NY
// elements, shown with linear or logarithmic scaling over the range of
// their values.
struct Bands {
  const char* what;
  bool log_z;
  std::vector<float> values;
};

const std::vector<Bands>& bands() {
  static const std::vector<Bands> all = {
      // Maxima at and below 0.01 with minima below 1E-5, then the
      // neighbours: a maximum above 0.01, a minimum above 1E-5.
      {"0 to 0.005, logarithmic", true, {0.0f, 5.0e-6f, 1.0e-5f, 3.0e-5f, 1.0e-4f, 3.0e-4f, 1.0e-3f, 5.0e-3f}},
      {"0 to 0.01, logarithmic", true, {0.0f, 1.0e-5f, 3.0e-5f, 1.0e-4f, 3.0e-4f, 1.0e-3f, 3.0e-3f, 1.0e-2f}},
      {"1E-6 to 0.02, logarithmic", true, {1.0e-6f, 3.0e-6f, 1.0e-5f, 1.0e-4f, 1.0e-3f, 3.0e-3f, 1.0e-2f, 2.0e-2f}},
      {"2E-5 to 0.005, logarithmic", true, {2.0e-5f, 5.0e-5f, 1.0e-4f, 3.0e-4f, 1.0e-3f, 2.0e-3f, 3.0e-3f, 5.0e-3f}},
      {"1E-30 to 2E-30, logarithmic",
       true,
       {1.0e-30f, 1.1e-30f, 1.2e-30f, 1.3e-30f, 1.45e-30f, 1.6e-30f, 1.8e-30f, 2.0e-30f}},
      {"1 to 3000, logarithmic", true, {1.0f, 3.0f, 10.0f, 30.0f, 100.0f, 300.0f, 1000.0f, 3000.0f}},
      {"0 to 1000, linear", false, {0.0f, 100.0f, 250.0f, 400.0f, 500.0f, 650.0f, 800.0f, 1000.0f}},
      {"1000 +- 1E-4, linear",
       false,
       {999.9999f, 999.99994f, 999.99994f, 1000.0f, 1000.0f, 1000.00006f, 1000.00006f, 1000.0001f}},
  };
  return all;
}

IMAGE_RECORD bands_image(const Bands& b) {
  IMAGE_RECORD image;
  image.defined = true;
  image.dim = image.size = {NX, NY};
  image.roi = {1, 1, NX, NY};
  for (int32_t y = 1; y <= NY; ++y) image.data.insert(image.data.end(), b.values.begin(), b.values.end());
  for (int32_t x = 0; x < NX; ++x) image.XAXIS.push_back(static_cast<float>(x) + 0.5f);
  for (int32_t y = 0; y < NY; ++y) image.YAXIS.push_back(static_cast<float>(y) + 0.5f);
  image.z_axis_label = "Value";
  return image;
}

// The bands displayed in grey over their range.
void draw_bands(const Bands& b, int32_t& status) {
  grey_table(status);
  GS_SET_IMAGESCALE(0, 0.0f, 1.0f, status);
  PG_SET_LOGZSCALING(b.log_z, status);
  GS_2DMIMAGE(bands_image(b), status);
}

// What the numbers of a bar say: the page x of a value (its logarithm on a
// logarithmic bar) is a + b times it, fitted through the numbers printed
// under the bar.
struct BarNumbers {
  bool log_z = false;
  double a = 0.0;
  double b = 0.0;
  int count = 0;
  double at(double value) const { return a + b * (log_z ? std::log10(value) : value); }
  double value_at(double x) const { return log_z ? std::pow(10.0, (x - a) / b) : (x - a) / b; }
};

// The numbers written under the bar on one printed page (device units of
// the portrait sheet: 180 + 7871 x, 230 + 7871 y), each "(text)" line
// followed by its "x y tx" line.
BarNumbers bar_numbers(const std::vector<std::string>& page, const GS_REGION& bar, bool log_z) {
  std::vector<std::pair<double, double>> points;  // value as the bar scales it, page x
  for (std::size_t i = 0; i + 1 < page.size(); ++i) {
    const std::string& text = page[i];
    if (text.size() < 3 || text.front() != '(' || text.back() != ')') continue;
    const std::string number = text.substr(1, text.size() - 2);
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    int x = 0;
    int y = 0;
    if (end != number.c_str() + number.size() || std::sscanf(page[i + 1].c_str(), "%d %d tx", &x, &y) != 2) continue;
    const double page_x = (x - 180.0) / 7871.0;
    const double page_y = (y - 230.0) / 7871.0;
    if (page_y >= bar.y_min || page_y < bar.y_min - 0.05 || (log_z && !(value > 0.0))) continue;
    points.emplace_back(log_z ? std::log10(value) : value, page_x);
  }
  BarNumbers fit;
  fit.log_z = log_z;
  fit.count = static_cast<int>(points.size());
  if (points.size() < 2) return fit;
  // Sums about the means: numbers far from zero beside their spread (1000
  // +- 1E-4) would lose the slope in sums of their squares.
  const double n = static_cast<double>(points.size());
  double mu = 0.0, mx = 0.0;
  for (const auto& [u, x] : points) {
    mu += u / n;
    mx += x / n;
  }
  double suu = 0.0, sux = 0.0;
  for (const auto& [u, x] : points) {
    suu += (u - mu) * (u - mu);
    sux += (u - mu) * (x - mx);
  }
  fit.b = sux / suu;
  fit.a = mx - fit.b * mu;
  return fit;
}

// Each band's grey looked up along the middle of the bar (the middle of
// the run of bar pixels nearest to it in grey) reads, by the bar's numbers,
// the band's value: within 0.03 decade on a logarithmic bar, 1.5 % of the
// bar's range (a few of its colours) on a linear one. Values beyond the bar's ends take its end
// colours and are not read.
template <typename Look>
void expect_bands_read_on_the_bar(const Bands& b, const Spots& s, const BarNumbers& numbers, Look look) {
  ASSERT_GE(numbers.count, 2) << "the bar has too few numbers to be read";
  const double left = numbers.value_at(s.bar.x_min);
  const double right = numbers.value_at(s.bar.x_max);
  const float y = 0.5f * (s.bar.y_min + s.bar.y_max);
  for (std::size_t i = 0; i < b.values.size(); ++i) {
    const double value = b.values[i];
    if (b.log_z && !(value > 0.0)) continue;
    const double place = (numbers.at(value) - s.bar.x_min) / (s.bar.x_max - s.bar.x_min);
    if (place < 0.02 || place > 0.98) continue;
    const auto [cx, cy] = s.cell(static_cast<int32_t>(i) + 1, 2);
    const int grey = look(cx, cy).sum();
    int best = 1 << 30;
    double sum = 0.0;
    int count = 0;
    for (int k = 0; k <= 2000; ++k) {
      const float x = s.bar.x_min + (s.bar.x_max - s.bar.x_min) * static_cast<float>(k) / 2000.0f;
      const int d = std::abs(look(x, y).sum() - grey);
      if (d < best) {
        best = d;
        sum = 0.0;
        count = 0;
      }
      if (d == best) {
        sum += x;
        ++count;
      }
    }
    const double read = numbers.value_at(sum / count);
    if (b.log_z)
      EXPECT_NEAR(std::log10(read), std::log10(value), 0.03) << b.what << ": " << value << " reads as " << read;
    else
      EXPECT_NEAR(read, value, 0.015 * std::fabs(right - left)) << b.what << ": " << value << " reads as " << read;
  }
}

// The pages of a printed file, each the lines up to its "showpage".
std::vector<std::vector<std::string>> printed_pages(const std::string& name) {
  std::vector<std::vector<std::string>> pages(1);
  std::istringstream file(read_file(name));
  for (std::string line; std::getline(file, line);) {
    if (line == "showpage") {
      pages.emplace_back();
      continue;
    }
    pages.back().push_back(line);
  }
  pages.pop_back();
  return pages;
}

// Each set of bands printed on a page of its own, with where its image and
// bar stand.
void print_bands(const std::string& name, std::vector<Spots>& spots, int32_t& status) {
  std::remove(name.c_str());
  GS_OPEN_PS(name, status);
  for (const Bands& b : bands()) {
    bool open = false;
    GS_ON_PRINT(true, open, status);
    ASSERT_TRUE(open);
    draw_bands(b, status);
    spots.push_back(drawn_spots(status));
    GS_OFF_PRINT(status);
  }
  GS_CLOSE_PS(status);
  ASSERT_EQ(status, STATUS_GOOD);
}

using ImagePrinted = GsDrawingTest;

TEST_F(ImagePrinted, GreyRampWithMaskAndBarRendersInGhostscript) {
  const std::string name = "image_ramp.ps";
  std::remove(name.c_str());
  fake_x11().events = {enter_line(name)};
  bool open = false;
  GS_ON_PRINT(true, open, status);
  ASSERT_TRUE(open);
  draw_ramp(status);
  const Spots spots = drawn_spots(status);
  GS_OFF_PRINT(status);
  GS_CLOSE_PS(status);
  ASSERT_EQ(status, STATUS_GOOD);

  std::vector<Raster> pages;
  std::string errors;
  ASSERT_TRUE(ghostscript_pages(name, pages, errors)) << errors;
  ASSERT_EQ(pages.size(), 1u);
  // Page units to points on the portrait sheet.
  expect_ramp_picture(spots, [&](float x, float y) {
    Rgb c;
    pages[0].at_point((180.0 + 7871.0 * x) / 10.0, (230.0 + 7871.0 * y) / 10.0, c.r, c.g, c.b);
    return c;
  });
}

TEST_F(ImagePrinted, EachBandReadsItsValueOnTheBar) {
  const std::string name = "image_bands.ps";
  std::vector<Spots> spots;
  print_bands(name, spots, status);
  const std::vector<std::vector<std::string>> text = printed_pages(name);
  std::vector<Raster> pages;
  std::string errors;
  ASSERT_TRUE(ghostscript_pages(name, pages, errors)) << errors;
  ASSERT_EQ(pages.size(), bands().size());
  ASSERT_EQ(text.size(), bands().size());
  for (std::size_t k = 0; k < bands().size(); ++k) {
    const Bands& b = bands()[k];
    SCOPED_TRACE(b.what);
    expect_bands_read_on_the_bar(b, spots[k], bar_numbers(text[k], spots[k].bar, b.log_z), [&](float x, float y) {
      Rgb c;
      pages[k].at_point((180.0 + 7871.0 * x) / 10.0, (230.0 + 7871.0 * y) / 10.0, c.r, c.g, c.b);
      return c;
    });
  }
}

using ImageInTheWindow = GsTest;

// The window's picture read back, and its colour at a page position of the
// 500 by 707 portrait window.
struct WindowColours {
  std::vector<uint32_t> pixels;
  int width = 0;
  int height = 0;
  bool read() { return x11_read_colours(false, pixels, width, height); }
  Rgb at(float x, float y) const {
    const int px = std::clamp(static_cast<int>(x * 707.0f), 0, width - 1);
    const int py = std::clamp(static_cast<int>((1.0f - y) * 707.0f), 0, height - 1);
    const uint32_t c = pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
                              static_cast<std::size_t>(px)];
    return Rgb{static_cast<int>(c & 0xFFu), static_cast<int>((c >> 8) & 0xFFu), static_cast<int>((c >> 16) & 0xFFu)};
  }
};

TEST_F(ImageInTheWindow, GreyRampWithMaskAndBarReadsBack) {
  GS_OPEN_GRAPHICS(false, 0, 0, 0, 0, status);
  ASSERT_EQ(status, STATUS_GOOD) << "no window on the display";
  draw_ramp(status);
  const Spots spots = drawn_spots(status);
  GS_UPDATE(status);
  ASSERT_EQ(status, STATUS_GOOD);

  WindowColours window;
  ASSERT_TRUE(window.read());
  ASSERT_EQ(window.width, 500);
  ASSERT_EQ(window.height, 707);
  save_window_picture("image_screenshot.ppm", window.pixels, window.width, window.height);
  expect_ramp_picture(spots, [&](float x, float y) { return window.at(x, y); });
}

// The same bands in the window: the numbers of each bar are those of its
// printed page, at the same places along the bar.
TEST_F(ImageInTheWindow, EachBandReadsItsValueOnTheBar) {
  GS_OPEN_GRAPHICS(false, 0, 0, 0, 0, status);
  ASSERT_EQ(status, STATUS_GOOD) << "no window on the display";
  const std::string name = "image_bands_window.ps";
  std::vector<Spots> printed;
  print_bands(name, printed, status);
  const std::vector<std::vector<std::string>> text = printed_pages(name);
  ASSERT_EQ(text.size(), bands().size());
  for (std::size_t k = 0; k < bands().size(); ++k) {
    const Bands& b = bands()[k];
    SCOPED_TRACE(b.what);
    draw_bands(b, status);
    const Spots spots = drawn_spots(status);
    GS_UPDATE(status);
    ASSERT_EQ(status, STATUS_GOOD);
    WindowColours window;
    ASSERT_TRUE(window.read());
    // The printed numbers at the same fractions of this bar.
    BarNumbers numbers = bar_numbers(text[k], printed[k].bar, b.log_z);
    const double scale = (spots.bar.x_max - spots.bar.x_min) / (printed[k].bar.x_max - printed[k].bar.x_min);
    numbers.a = spots.bar.x_min + (numbers.a - printed[k].bar.x_min) * scale;
    numbers.b *= scale;
    expect_bands_read_on_the_bar(b, spots, numbers, [&](float x, float y) { return window.at(x, y); });
  }
}

}  // namespace
}  // namespace talvo::test::image_pictures_test
