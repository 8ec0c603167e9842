// The moving-window statistics against a reference that forms every
// window's sums afresh, element by element. On whole counts (and on values
// with a few binary fractional digits) every sum is exact whatever the
// order of the additions, so the means, the standard deviations and the
// marks must agree to the last bit.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "array_fixture.h"
#include "filter_images.h"
#include "maths/arrays/local_statistics.h"
#include "maths/arrays/region_frame.h"

namespace talvo::test::local_statistics_reference_test {
namespace {

using LocalStatisticsReference = ArraysTest;

// The window of (x, y), cut to the defined size, summed column by column.
void reference_statistics(const IMAGE_RECORD& image, int32_t wx, int32_t wy, int32_t mx, std::vector<double>& means,
                          std::vector<double>& sigmas) {
  const int64_t lo_x = (wx - 1) / 2, hi_x = wx / 2, lo_y = (wy - 1) / 2, hi_y = wy / 2;
  for (int64_t x = image.roi.x_start; x <= image.roi.x_end; ++x) {
    for (int64_t y = image.roi.y_start; y <= image.roi.y_end; ++y) {
      double sum = 0.0, squares = 0.0;
      int64_t n = 0;
      for (int64_t c = std::max<int64_t>(1, x - lo_x); c <= std::min<int64_t>(image.size.x, x + hi_x); ++c) {
        for (int64_t r = std::max<int64_t>(1, y - lo_y); r <= std::min<int64_t>(image.size.y, y + hi_y); ++r) {
          const std::size_t e = element(image.dim, c, r);
          if (image.mask_defined && (image.mask[e] & 1u)) continue;
          const double v = image.data[e];
          sum += v;
          squares += v * v;
          ++n;
        }
      }
      double mean = 0.0, sigma = 0.0;
      if (n > 0) {
        mean = sum / static_cast<double>(n);
        if (n > 1) {
          const double dn = static_cast<double>(n);
          sigma = std::sqrt(std::max(0.0, squares - dn * mean * mean) / (dn - 1.0));
        }
      }
      const std::size_t s = static_cast<std::size_t>(y - image.roi.y_start) * static_cast<std::size_t>(mx) +
                            static_cast<std::size_t>(x - image.roi.x_start);
      means[s] = mean;
      sigmas[s] = sigma;
    }
  }
}

// The reference marks: -1 where the value exceeds its mean by more than
// level standard deviations.
void reference_marks(const IMAGE_RECORD& image, int32_t wx, int32_t wy, float level, Mask& marks) {
  const int32_t nx = IO_REGION_NX(image.roi), ny = IO_REGION_NY(image.roi);
  std::vector<double> means(static_cast<std::size_t>(nx) * ny), sigmas(means.size());
  reference_statistics(image, wx, wy, nx, means, sigmas);
  for (int32_t y = image.roi.y_start; y <= image.roi.y_end; ++y)
    for (int32_t x = image.roi.x_start; x <= image.roi.x_end; ++x) {
      const std::size_t s = static_cast<std::size_t>(y - image.roi.y_start) * nx + (x - image.roi.x_start);
      const double v = image.data[image.index(x, y)];
      marks.at(x, y) = (sigmas[s] * static_cast<double>(level) < v - means[s]) ? 0xFF : 0;
    }
}

// Equal to the last bit, or both not a number.
bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0; }

enum class Data { Counts, Eighths, Special };

struct Case {
  const char* name;
  int32_t nx, ny;
  DIM_RECORD size;
  REGION_RECORD roi;
  int32_t wx, wy;
  Data data;
  bool mask_defined;
};

// 0 ... 65535 counts with bright patches, or the same in eighths; Special
// adds a not-a-number and infinities of both signs.
Record filled(const Case& c) {
  Record img(c.nx, c.ny);
  img.r.size = c.size;
  img.r.roi = c.roi;
  uint32_t seed = 77u + static_cast<uint32_t>(c.nx * 31 + c.ny);
  for (int32_t y = 1; y <= c.ny; ++y)
    for (int32_t x = 1; x <= c.nx; ++x) {
      seed = seed * 1664525u + 1013904223u;
      float v = static_cast<float>((seed >> 12) % 200u);
      if ((x / 3 + y / 4) % 7 == 0) v += static_cast<float>((seed >> 8) % 65000u);
      if (c.data == Data::Eighths) v = v / 8.0f - 3000.0f;
      img.at(x, y) = v;
      // Masked elements, and mask bytes whose lowest bit is clear.
      img.mask(x, y) = ((x * 5 + y * 3) % 11 == 0) ? 0x01 : ((x + y) % 13 == 0) ? 0xFE : 0;
    }
  if (c.data == Data::Special) {
    img.at(4, 5) = std::numeric_limits<float>::quiet_NaN();
    img.at(c.nx - 2, 2) = std::numeric_limits<float>::infinity();
    img.at(c.nx - 4, 3) = -std::numeric_limits<float>::infinity();
    img.at(2, c.ny - 1) = std::numeric_limits<float>::infinity();
  }
  img.r.mask_defined = c.mask_defined;
  return img;
}

const Case kCases[] = {
    {"3 x 3 over the whole image", 23, 17, {23, 17}, {1, 1, 23, 17}, 3, 3, Data::Counts, false},
    {"masked, 5 x 7", 23, 17, {23, 17}, {1, 1, 23, 17}, 5, 7, Data::Counts, true},
    {"even windows reach one further up", 23, 17, {23, 17}, {1, 1, 23, 17}, 4, 6, Data::Counts, true},
    {"inner region, window reaches outside it", 23, 17, {23, 17}, {5, 3, 19, 14}, 9, 7, Data::Counts, true},
    {"defined size smaller than the array", 23, 17, {19, 13}, {2, 2, 18, 12}, 6, 5, Data::Eighths, true},
    {"window as wide and tall as the region", 23, 17, {23, 17}, {3, 4, 12, 9}, 10, 6, Data::Counts, false},
    {"single row and single column windows", 30, 20, {30, 20}, {1, 1, 30, 20}, 1, 9, Data::Eighths, true},
    {"a row of the image", 30, 20, {30, 20}, {1, 7, 30, 7}, 11, 1, Data::Counts, true},
    {"1 x 1 window", 12, 9, {12, 9}, {1, 1, 12, 9}, 1, 1, Data::Counts, true},
    {"31 x 31 window over a 40 x 35 image", 40, 35, {40, 35}, {1, 1, 40, 35}, 31, 31, Data::Counts, true},
    {"not-a-number and infinities", 23, 17, {23, 17}, {1, 1, 23, 17}, 5, 3, Data::Special, false},
    {"not-a-number and infinities, masked", 23, 17, {23, 17}, {1, 1, 23, 17}, 4, 4, Data::Special, true},
};

TEST_F(LocalStatisticsReference, MeansAndSigmasAgreeToTheLastBit) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Record img = filled(c);
    // Statistics arrays larger than the region: the rest stays untouched.
    const int32_t mx = IO_REGION_NX(c.roi) + 2, my = IO_REGION_NY(c.roi) + 1;
    std::vector<double> means(static_cast<std::size_t>(mx) * my, -7.0), sigmas(means);
    std::vector<double> want_means(means), want_sigmas(means);
    reference_statistics(img.r, c.wx, c.wy, mx, want_means, want_sigmas);
    IO_STATUS_RESET(status);
    MA_WINDOW_MEANS_SIGMAS(c.wx, c.wy, mx, my, img.r, means.data(), sigmas.data(), status);
    ASSERT_EQ(status, STATUS_GOOD);
    for (std::size_t i = 0; i < means.size(); ++i) {
      EXPECT_TRUE(same(means[i], want_means[i])) << i << ": " << means[i] << " " << want_means[i];
      EXPECT_TRUE(same(sigmas[i], want_sigmas[i])) << i << ": " << sigmas[i] << " " << want_sigmas[i];
    }
  }
}

TEST_F(LocalStatisticsReference, WindowsWiderThanTheImageFitLargeStatisticsArrays) {
  // A 6 x 5 region of a 6 x 5 image, a 31 x 21 window and 40 x 30 arrays:
  // every window holds the whole image.
  const Case c{"", 6, 5, {6, 5}, {1, 1, 6, 5}, 31, 21, Data::Counts, true};
  Record img = filled(c);
  std::vector<double> means(40 * 30, -7.0), sigmas(means), want_means(means), want_sigmas(means);
  reference_statistics(img.r, 31, 21, 40, want_means, want_sigmas);
  MA_WINDOW_MEANS_SIGMAS(31, 21, 40, 30, img.r, means.data(), sigmas.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  for (std::size_t i = 0; i < means.size(); ++i) {
    EXPECT_TRUE(same(means[i], want_means[i])) << i;
    EXPECT_TRUE(same(sigmas[i], want_sigmas[i])) << i;
  }
}

TEST_F(LocalStatisticsReference, MarksAgreeAtEveryLevel) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The significant-pixel marks use a window no larger than the region.
    if (c.wx > IO_REGION_NX(c.roi) || c.wy > IO_REGION_NY(c.roi)) continue;
    Record img = filled(c);
    for (const float level : {0.5f, 1.0f, 2.0f, 3.5f}) {
      SCOPED_TRACE(level);
      Mask want(c.nx, c.ny, 0x42), got(c.nx, c.ny, 0x42);
      reference_marks(img.r, c.wx, c.wy, level, want);
      IO_STATUS_RESET(status);
      MA_SIGNIFICANTPIXELS(img.r, c.wx, c.wy, level, got.dim, got.data(), status);
      ASSERT_EQ(status, STATUS_GOOD);
      EXPECT_EQ(got.v, want.v);
    }
  }
}

TEST_F(LocalStatisticsReference, MarksAboveTheBackgroundLeaveOutTheFirstMarks) {
  // The reference: the first marks added to the image's mask inside the
  // region, then marked again. The marks are written over the ones the
  // statistics still need, and a mask larger than the region keeps its
  // bytes outside it (marked ones too, which do not count).
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.wx > IO_REGION_NX(c.roi) || c.wy > IO_REGION_NY(c.roi)) continue;
    Record img = filled(c);
    for (const float level : {1.0f, 2.0f}) {
      SCOPED_TRACE(level);
      Mask first(c.nx + 1, c.ny + 2, 0x10);
      MA_SIGNIFICANTPIXELS(img.r, c.wx, c.wy, level, first.dim, first.data(), status);
      ASSERT_EQ(status, STATUS_GOOD);

      Record background = img;
      if (!background.r.mask_defined) std::fill(background.r.mask.begin(), background.r.mask.end(), 0);
      background.r.mask_defined = true;
      for (int32_t y = c.roi.y_start; y <= c.roi.y_end; ++y)
        for (int32_t x = c.roi.x_start; x <= c.roi.x_end; ++x)
          if (first.at(x, y) != 0) background.mask(x, y) |= 1u;
      Mask want(first.dim.x, first.dim.y);
      reference_marks(background.r, c.wx, c.wy, level, want);
      for (int32_t y = 1; y <= first.dim.y; ++y)
        for (int32_t x = 1; x <= first.dim.x; ++x)
          if (!inside_region(c.roi, x, y)) want.at(x, y) = 0x10;

      mark_significant_above_background(img.r, c.wx, c.wy, level, first.dim, first.data(), status);
      ASSERT_EQ(status, STATUS_GOOD);
      EXPECT_EQ(first.v, want.v);
    }
  }
}

}  // namespace
}  // namespace talvo::test::local_statistics_reference_test
