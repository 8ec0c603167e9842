// The hidden-line plot of images of many shapes draws exactly the lines
// pinned here: FNV-1a hashes of the PostScript page, byte for byte, and of
// the bits of every point drawn in the window. The images are powder-like
// rings with noise, a smooth peak, clamped and flat parts, bad values,
// regions of one or two rows, one or two columns, and wide regions. The
// work of hiding a row grows with the points of the row and its horizon.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <ostream>
#include <limits>
#include <string>
#include <vector>

#include "dialogue/records.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/session/postscript_output.h"
#include "graphics/system/three_d/hidden_lines_3d.h"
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
    {"powder", 96, 80, {1, 1, 96, 80}, powder, 0xe185df23e4c2f624ull, 0x7e56d3000754f38ull},
    {"powder_region", 120, 90, {7, 5, 110, 70}, powder, 0xf70a620d0df6e32ull, 0xe60c0c7948894f83ull},
    {"powder_clamped", 96, 80, {1, 1, 96, 80}, powder, 0x1ffaa09542e14908ull, 0x3ffed49c3fc532f8ull, 1, 120.0f,
     400.0f},
    {"smooth", 80, 64, {1, 1, 80, 64}, smooth, 0x988226b4ce29d548ull, 0x7fa049b261156610ull},
    {"plateaus_and_bad", 48, 40, {1, 1, 48, 40}, plateaus_and_bad, 0x28b40119fb2591bfull, 0xb3d480580cdf1795ull, 1,
     0.0f, 600.0f, true},
    {"flat", 30, 20, {1, 1, 30, 20}, constant, 0x31bb42907997ed0eull, 0x83cca7cdac10f322ull, 1, 0.0f, 10.0f},
    {"one_row", 50, 4, {1, 2, 50, 2}, noise_only, 0x8d754a44c48c8cbull, 0xd4fcac2299787937ull},
    {"two_rows", 50, 2, {1, 1, 50, 2}, noise_only, 0xc0f4432c009e9284ull, 0xf54711510d6442cdull},
    {"one_column", 10, 30, {4, 1, 4, 30}, noise_only, 0xd6e0b90267840c60ull, 0x6027c2b9960524a3ull},
    {"two_columns", 10, 30, {4, 1, 5, 30}, noise_only, 0xaa382dc8b29f5a12ull, 0x882eadff9a11a74eull},
    {"wide", 700, 3, {1, 1, 700, 3}, noise_only, 0x2e8db3949a264dfeull, 0x7e569799dedd5a86ull},
    {"tall", 6, 200, {1, 1, 6, 200}, noise_only, 0x74dd8df14b139f04ull, 0x4c6567ab36896afeull},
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

}  // namespace
}  // namespace talvo::test::hidden_lines_test
