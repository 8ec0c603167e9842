// The hidden-line plot of images of many shapes draws exactly the lines
// pinned here: FNV-1a hashes of the PostScript page, byte for byte, and of
// the bits of every point drawn in the window. The images are powder-like
// rings with noise, a smooth peak, clamped and flat parts, bad values,
// regions of one or two rows, one or two columns, and wide regions. The
// work of hiding a row grows with the points of the row and its horizon.
// Printed, the plot's many small pieces take a few bytes for each line of
// the image, and Ghostscript renders them as it renders the same pieces
// drawn one by one, to within a dot at 300 dots per inch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <limits>
#include <string>
#include <vector>

#include "dialogue/records.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/support/ghostscript.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/session/postscript_output.h"
#include "graphics/system/three_d/hidden_lines_3d.h"
#include "graphics/system/three_d/horizon_3d.h"
#include "gs_drawing_fixture.h"
#include "lines_3d_images.h"
#include "maths/arrays/region_frame.h"
#include "support/file_text.h"
#include "support/fnv_hash.h"

namespace talvo::test::hidden_lines_test {
namespace {

// Reproducible values spread evenly over [0, 1).
struct Noise {
  uint32_t state = 12345u;
  float next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
  }
};

using Values = std::function<float(float x, float y, Noise& noise)>;

// Rings about a centre off the middle, each a Lorentzian in the radius,
// over a background with counting noise.
float powder(float x, float y, Noise& noise) {
  const float dx = x - 41.3f;
  const float dy = y - 37.8f;
  const float r = std::sqrt(dx * dx + dy * dy);
  float value = 50.0f;
  const float radii[] = {9.0f, 17.5f, 24.0f, 31.0f, 44.0f};
  const float heights[] = {900.0f, 400.0f, 650.0f, 200.0f, 300.0f};
  for (int k = 0; k < 5; ++k) {
    const float d = (r - radii[k]) / 1.3f;
    value += heights[k] / (1.0f + d * d);
  }
  return value + 40.0f * (noise.next() - 0.5f) * std::sqrt(value / 50.0f);
}

float smooth(float x, float y, Noise&) {
  const float dx = (x - 30.0f) / 12.0f;
  const float dy = (y - 20.0f) / 9.0f;
  return 1000.0f / (1.0f + dx * dx + dy * dy) + 0.5f * x;
}

// Plateaus of equal values, steps between them, and bad values among them.
float plateaus_and_bad(float x, float y, Noise& noise) {
  const int ix = static_cast<int>(x);
  const int iy = static_cast<int>(y);
  if (ix == 7 && iy == 5) return std::numeric_limits<float>::quiet_NaN();
  if (ix == 20 && iy % 4 == 1) return std::numeric_limits<float>::infinity();
  if (ix == 33 && iy == 12) return -std::numeric_limits<float>::infinity();
  if (ix == 12 && iy == 18) return MA_DIVIDE_BY_ZERO;
  if (iy >= 8 && iy <= 14) return 500.0f;  // a flat band
  if (ix >= 25 && ix <= 30) return 200.0f + 100.0f * static_cast<float>(iy / 6);
  return 100.0f + 300.0f * noise.next();
}

float noise_only(float, float, Noise& noise) { return 1000.0f * noise.next(); }

float constant(float, float, Noise&) { return 7.0f; }

struct PlotCase {
  const char* name;
  int32_t nx;
  int32_t ny;
  REGION_RECORD roi;
  Values values;
  uint64_t postscript;  // the pinned hashes
  uint64_t window;
  int32_t scale_mode = 0;  // the image scaling; 1 the minimum and maximum below
  float minimum = 0.0f;
  float maximum = 0.0f;
  bool mask = false;  // the record's mask in use, every third element masked
};

void PrintTo(const PlotCase& c, std::ostream* out) { *out << c.name; }

IMAGE_RECORD image_of(const PlotCase& c) {
  IMAGE_RECORD image;
  image.defined = true;
  image.dim = image.size = {c.nx, c.ny};
  image.roi = c.roi;
  Noise noise;
  for (int32_t j = 1; j <= c.ny; ++j)
    for (int32_t i = 1; i <= c.nx; ++i)
      image.data.push_back(c.values(static_cast<float>(i), static_cast<float>(j), noise));
  for (int32_t i = 0; i < c.nx; ++i) image.XAXIS.push_back(static_cast<float>(i) + 0.5f);
  for (int32_t j = 0; j < c.ny; ++j) image.YAXIS.push_back(static_cast<float>(j) + 0.5f);
  if (c.mask) {
    image.mask_defined = true;
    for (std::size_t k = 0; k < image.data.size(); ++k) image.mask.push_back(k % 3 == 0 ? 1 : 0);
  }
  image.title = c.name;
  image.x_axis_label = "Columns";
  image.y_axis_label = "Rows";
  image.z_axis_label = "Intensity";
  return image;
}

// The bits of every point of every line drawn in the window.
uint64_t window_lines() {
  uint64_t h = kFnvStart;
  for (const FakePrimitive& p : primitives_of("PL")) {
    h = fnv(p.x, h);
    h = fnv(p.y, h);
  }
  return h;
}

class HiddenLinePlot : public GsDrawingTest, public ::testing::WithParamInterface<PlotCase> {};

TEST_P(HiddenLinePlot, DrawsThePinnedLines) {
  const PlotCase& c = GetParam();
  const IMAGE_RECORD image = image_of(c);
  GS_CAL_COLOURS(status);
  GS_SET_IMAGESCALE(c.scale_mode, c.minimum, c.maximum, status);
  ASSERT_EQ(status, STATUS_GOOD);

  {
    ConsoleCapture out;
    GS_3DLINES(true, image, status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  const uint64_t window = window_lines();

  const std::string name = std::string("hidden_lines_") + c.name + ".ps";
  print_lines_3d(image, name, status);
  ASSERT_EQ(status, STATUS_GOOD);
  const std::string page = read_file(name);
  ASSERT_FALSE(page.empty());
  const uint64_t postscript = fnv_bytes(page);

  EXPECT_EQ(postscript, c.postscript) << c.name << ": PostScript 0x" << std::hex << postscript;
  EXPECT_EQ(window, c.window) << c.name << ": window 0x" << std::hex << window;
}

const PlotCase kCases[] = {
    {"powder", 96, 80, {1, 1, 96, 80}, powder, 0x790f30f97e6ea448ull, 0x7e56d3000754f38ull},
    {"powder_region", 120, 90, {7, 5, 110, 70}, powder, 0xc0b5b45b133d04fbull, 0xe60c0c7948894f83ull},
    {"powder_clamped", 96, 80, {1, 1, 96, 80}, powder, 0x2c6ce7ea7e483e7cull, 0x3ffed49c3fc532f8ull, 1, 120.0f,
     400.0f},
    {"smooth", 80, 64, {1, 1, 80, 64}, smooth, 0x5ce6e677a91740d5ull, 0x7fa049b261156610ull},
    {"plateaus_and_bad", 48, 40, {1, 1, 48, 40}, plateaus_and_bad, 0xf95fa4ed3463b96bull, 0xb3d480580cdf1795ull, 1,
     0.0f, 600.0f, true},
    {"flat", 30, 20, {1, 1, 30, 20}, constant, 0xab65b7f7482d0584ull, 0x83cca7cdac10f322ull, 1, 0.0f, 10.0f},
    {"one_row", 50, 4, {1, 2, 50, 2}, noise_only, 0x8d754a44c48c8cbull, 0xd4fcac2299787937ull},
    {"two_rows", 50, 2, {1, 1, 50, 2}, noise_only, 0x9e63215009607e6dull, 0xf54711510d6442cdull},
    {"one_column", 10, 30, {4, 1, 4, 30}, noise_only, 0xd6e0b90267840c60ull, 0x6027c2b9960524a3ull},
    {"two_columns", 10, 30, {4, 1, 5, 30}, noise_only, 0xe52979eeec25f43ull, 0x882eadff9a11a74eull},
    {"wide", 700, 3, {1, 1, 700, 3}, noise_only, 0x558fc4b2e574f66cull, 0x7e569799dedd5a86ull},
    {"tall", 6, 200, {1, 1, 6, 200}, noise_only, 0xb6282a91773eca13ull, 0x4c6567ab36896afeull},
};

INSTANTIATE_TEST_SUITE_P(Images, HiddenLinePlot, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PlotCase>& info) { return std::string(info.param.name); });

// The rows of a powder image of n x n elements walked against their
// horizons as the plot walks them. Each row reads the places of a few
// horizon points for each point of row and horizon; one pass over the
// horizon for each segment of the row would read the horizon n times.
TEST(HiddenLineWork, EachRowWalksItsHorizonOnce) {
  for (const int32_t n : {60, 240}) {
    const float scale = static_cast<float>(n) / 96.0f;
    const PlotCase c{"powder", n, n, {1, 1, n, n},
                     [scale](float x, float y, Noise& noise) { return powder(x / scale, y / scale, noise); }, 0, 0};
    const IMAGE_RECORD image = image_of(c);
    const float zmin = 0.0f;
    const float zmax = 1500.0f;
    const float ny = static_cast<float>(n);
    std::vector<GS_PROFILE_POINT> row;
    std::vector<GS_PROFILE_POINT> horizon;
    std::vector<GS_PROFILE_POINT> next;
    std::vector<GS_PROFILE_POINT> pieces;
    gs_hidden_line_row(image, 1, zmin, zmax, ny, row);
    horizon = row;
    for (int32_t j = 2; j <= n; ++j) {
      gs_hidden_line_row(image, j, zmin, zmax, ny, row);
      const std::size_t reads = gs_hide_row(row, horizon, zmin - (zmax - zmin), ny, pieces, next);
      ASSERT_LE(reads, 6 * (row.size() + horizon.size())) << "n " << n << ", row " << j;
      horizon.swap(next);
    }
  }
}

// A powder image of nx by ny elements, its rings as on an image of 96 by 96.
IMAGE_RECORD powder_image(int32_t nx, int32_t ny) {
  const float scale = static_cast<float>(std::max(nx, ny)) / 96.0f;
  return image_of({"powder", nx, ny, {1, 1, nx, ny},
                   [scale](float x, float y, Noise& noise) { return powder(x / scale, y / scale, noise); }, 0, 0});
}

using HiddenLinePage = GsDrawingTest;

// Hidden-line removal cuts the rows of a noisy image into many pieces, most
// far shorter than a device unit: a page held 30 to 120 bytes for each
// line of the image (from one column to the next), and more the more rows
// stand in front. Pieces that meet end to start are now written as runs
// of steps: at most 12 bytes a line, the bound of a 2048 x 2048 page of at
// most 50 MB; a shallow stack of wide rows, most of each row in sight and
// its columns far apart on the page, at most twice that.
TEST_F(HiddenLinePage, APrintedPageHoldsAFewBytesForEachLineOfTheImage) {
  GS_CAL_COLOURS(status);
  GS_SET_IMAGESCALE(0, 0.0f, 0.0f, status);
  struct Case {
    int32_t nx;
    int32_t ny;
    double bytes_a_line;
  };
  const Case cases[] = {{256, 256, 12.0}, {128, 384, 12.0}, {64, 64, 12.0}, {384, 128, 24.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.nx) + " x " + std::to_string(c.ny));
    const std::string name = "lines_" + std::to_string(c.nx) + "x" + std::to_string(c.ny) + ".ps";
    print_lines_3d(powder_image(c.nx, c.ny), name, status);
    ASSERT_EQ(status, STATUS_GOOD);
    const auto lines = static_cast<double>(c.nx - 1) * static_cast<double>(c.ny);
    // The prolog, the frame, its axes and its texts take some 10 kB.
    const auto bytes = static_cast<double>(std::filesystem::file_size(name));
    EXPECT_LE(bytes - 20000.0, c.bytes_a_line * lines) << bytes / lines << " bytes a line";
    std::string errors;
    EXPECT_TRUE(ghostscript_runs(name, errors)) << errors;
  }
}

// The pieces of a powder image's rows behind its front row, a row at a
// time, as the plot finds them.
PG_PIECES_MAKER powder_pieces(std::shared_ptr<const IMAGE_RECORD> image, float zmin, float zmax) {
  return [image, zmin, zmax](const PG_PIECES_SINK& sink, int32_t& status) {
    const REGION_RECORD& roi = image->roi;
    const auto ny = static_cast<float>(roi.y_end - roi.y_start + 1);
    std::vector<GS_PROFILE_POINT> row;
    std::vector<GS_PROFILE_POINT> horizon;
    std::vector<GS_PROFILE_POINT> next;
    std::vector<GS_PROFILE_POINT> pieces;
    std::vector<float> x;
    std::vector<float> y;
    gs_hidden_line_row(*image, roi.y_start, zmin, zmax, ny, horizon);
    for (int32_t j = roi.y_start + 1; j <= roi.y_end && status == STATUS_GOOD; ++j) {
      gs_hidden_line_row(*image, j, zmin, zmax, ny, row);
      gs_hide_row(row, horizon, zmin - (zmax - zmin), ny, pieces, next);
      horizon.swap(next);
      x.clear();
      y.clear();
      for (const GS_PROFILE_POINT& p : pieces) {
        x.push_back(p.x);
        y.push_back(p.y);
      }
      if (pieces.size() >= 2) sink(static_cast<int32_t>(pieces.size() / 2), x.data(), y.data(), status);
    }
  };
}

// The pieces printed on a page of their own in the line style given:
// through the plot's road for pieces, or each as a polyline of two points.
void print_pieces(const PG_PIECES_MAKER& maker, bool one_by_one, int32_t type, float width, int32_t n,
                  const std::string& name, int32_t& status) {
  std::remove(name.c_str());
  fake_x11().events = {enter_line(name)};
  bool open = false;
  GS_ON_PRINT(true, open, status);
  if (!open) return;
  const auto size = static_cast<float>(n);
  PG_VIEWPORT(0.05f, 0.05f, 0.65f, 0.9f, status);
  PG_DATAWINDOW(0.0f, -200.0f, 1.5f * size + 1.0f, 2400.0f, status);
  GS_LINESTYLE(type, width, 1, status);
  if (one_by_one) {
    maker(
        [](int32_t pieces, const float* x, const float* y, int32_t& s) {
          for (int32_t i = 0; i < pieces && s == STATUS_GOOD; ++i) PG_POLYLINE(2, x + 2 * i, y + 2 * i, s);
        },
        status);
  } else {
    PG_MADE_LINE_PIECES(std::make_shared<const PG_PIECES_MAKER>(maker), 0, status);
  }
  GS_OFF_PRINT(status);
  GS_CLOSE_PS(status);
}

// Pieces that meet end to start are written as runs of steps, pieces
// shorter than a device unit and pieces going on in one direction merged:
// every dark dot of either page lies within a dot of a dark dot of the
// other. A dashed line starts its dashes again with each piece, from its
// left or lower end: its pieces are written one by one, as before.
TEST_F(HiddenLinePage, PrintedPiecesLookAsTheSamePiecesDrawnOneByOne) {
  const int32_t n = 160;
  const auto image = std::make_shared<const IMAGE_RECORD>(powder_image(n, n));
  const PG_PIECES_MAKER maker = powder_pieces(image, 0.0f, 1500.0f);
  struct Style {
    const char* name;
    int32_t type;
    float width;
  };
  const Style styles[] = {{"plot", 1, 2.0f}, {"thin", 0, 0.5f}, {"dashed", 2, 1.0f}, {"dotted", 3, 2.0f}};
  GS_CAL_COLOURS(status);
  for (const Style& style : styles) {
    SCOPED_TRACE(style.name);
    const std::string runs = std::string("pieces_") + style.name + ".ps";
    const std::string single = std::string("pieces_one_by_one_") + style.name + ".ps";
    print_pieces(maker, false, style.type, style.width, n, runs, status);
    print_pieces(maker, true, style.type, style.width, n, single, status);
    ASSERT_EQ(status, STATUS_GOOD);
    if (style.type > 1) {
      EXPECT_EQ(read_file(runs), read_file(single));
      continue;
    }
    EXPECT_LT(std::filesystem::file_size(runs), std::filesystem::file_size(single) / 4);
    GreyPage merged;
    GreyPage separate;
    std::string errors;
    ASSERT_TRUE(ghostscript_grey_page(runs, 300, merged, errors)) << errors;
    ASSERT_TRUE(ghostscript_grey_page(single, 300, separate, errors)) << errors;
    ASSERT_EQ(merged.width, separate.width);
    ASSERT_EQ(merged.height, separate.height);
    EXPECT_GT(dark_dots_apart(merged, GreyPage{}), 20000u) << "dark dots of the page";
    EXPECT_EQ(dark_dots_apart(merged, separate), 0u);
    EXPECT_EQ(dark_dots_apart(separate, merged), 0u);
  }
}

}  // namespace
}  // namespace talvo::test::hidden_lines_test
