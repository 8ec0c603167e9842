/*
 * Checks the routines that change an array's resolution: whole-number rebinning of images and
 * masks, scaling by real factors, and the search for extreme block means. Callers set the start of
 * the output region and the routine fills in its end, so the tests check that end as well as the
 * data. Output arrays are often filled with -1 beforehand, which exposes writes outside the region
 * and writes after a rejected call. The status is shared through the fixture and must be reset
 * after an expected failure.
 */
#include <cmath>
#include <limits>
#include <utility>

#include "array_fixture.h"
#include "maths/arrays/rebin.h"
#include "maths/arrays/rebin_minmax.h"
#include "maths/arrays/region_frame.h"

namespace talvo::test::rebin_test {
namespace {

using Rebin = ArraysTest;

TEST_F(Rebin, WholeBinsSumOrAverage) {
  struct Case {
    int32_t nx, ny, ox, oy;
    bool average;
  };
  // All three cases give 3 by 2 bins. In the 7 by 5 input, column 7 and row 5 do not fill a bin
  // and are dropped.
  const Case cases[] = {{6, 4, 1, 1, false}, {7, 5, 2, 3, true}, {6, 4, 3, 2, true}};
  for (const Case& c : cases) {
    Image in(c.nx, c.ny), out(8, 8, -1.0f);
    in.numbered();
    REGION_RECORD o_region{c.ox, c.oy, 0, 0};
    MA_RREBIN(in.dim, REGION_RECORD{1, 1, c.nx, c.ny}, in.data(), 2, 2, c.average, out.dim, o_region, out.data(),
              status);
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(o_region.x_end, c.ox + 2);
    EXPECT_EQ(o_region.y_end, c.oy + 1);
    for (int y = 1; y <= 8; ++y)
      for (int x = 1; x <= 8; ++x) {
        const int i = x - c.ox, j = y - c.oy;
        // Elements outside the 3 by 2 output block must keep their -1, whichever corner the block
        // starts at.
        if (i < 0 || i > 2 || j < 0 || j > 1) {
          EXPECT_EQ(out.at(x, y), -1.0f);
          continue;
        }
        // Output offset i = 1, j = 0 takes columns 3 and 4 of rows 1 and 2.
        const float s = in.at(2 * i + 1, 2 * j + 1) + in.at(2 * i + 2, 2 * j + 1) + in.at(2 * i + 1, 2 * j + 2) +
                        in.at(2 * i + 2, 2 * j + 2);
        EXPECT_FLOAT_EQ(out.at(x, y), c.average ? s / 4.0f : s);
      }
  }
  Image four(2, 2), out(1, 1);
  four.v = {1, 2, 3, 4};
  REGION_RECORD o{1, 1, 0, 0};
  MA_RREBIN(four.dim, REGION_RECORD{1, 1, 2, 2}, four.data(), 2, 2, true, out.dim, o, out.data(), status);
  EXPECT_EQ(out.v[0], 2.5f);
  MA_RREBIN(four.dim, REGION_RECORD{1, 1, 2, 2}, four.data(), 2, 2, false, out.dim, o, out.data(), status);
  EXPECT_EQ(out.v[0], 10.0f);
}

TEST_F(Rebin, OutputTooSmallWritesFourLines) {
  // Six columns in bins of 2 need three output columns, and there are two.
  Image in(6, 4), out(2, 8, -1.0f);
  REGION_RECORD o{1, 1, 0, 0};
  ConsoleCapture cap;
  MA_RREBIN(in.dim, REGION_RECORD{1, 1, 6, 4}, in.data(), 2, 2, false, out.dim, o, out.data(), status);
  EXPECT_EQ(cap.text(),
            "MA_RREBIN: xendout =        3\nMA_RREBIN: o_dim%x =        2\nMA_RREBIN: xnumbin =        2\n"
            "MA_RREBIN: ROI width =        6\n");
  EXPECT_EQ(status, 20009);
  EXPECT_EQ(position(), "Subroutine MA_RREBIN V0.2");
  EXPECT_EQ(o.x_end, 0);
  // The 16 elements are still -1, so nothing was written before the size check failed.
  EXPECT_DOUBLE_EQ(out.sum(), -16.0);
}

TEST_F(Rebin, BinSizesAreChecked) {
  struct Case {
    int32_t x_bin, y_bin, expected;
  };
  // A size below 1 gives 20017 for x and 20018 for y. A bin larger than the region, such as 7
  // against 6 columns, gives 20005 or 20006 instead.
  const Case cases[] = {{0, 2, 20017}, {2, 0, 20018}, {-3, 1, 20017}, {7, 1, 20005}, {1, 5, 20006}};
  for (const Case& c : cases) {
    Image in(6, 4), out(8, 8, -1.0f);
    REGION_RECORD o{1, 1, 0, 0};
    IO_STATUS_RESET(status);
    ConsoleCapture cap;
    MA_RREBIN(in.dim, REGION_RECORD{1, 1, 6, 4}, in.data(), c.x_bin, c.y_bin, false, out.dim, o, out.data(), status);
    EXPECT_EQ(status, c.expected);
    EXPECT_DOUBLE_EQ(out.sum(), -64.0);
    Mask m(6, 4);
    IO_STATUS_RESET(status);
    MA_MRREBIN(true, in.dim, REGION_RECORD{1, 1, 6, 4}, in.data(), m.data(), c.x_bin, c.y_bin, false, out.dim, o,
               out.data(), status);
    EXPECT_EQ(status, c.expected);
    EXPECT_DOUBLE_EQ(out.sum(), -64.0);
  }
}

TEST_F(Rebin, MaskedBinsScaleToAWholeBin) {
  Image in(4, 2), out(2, 1);
  in.v = {1, 2, 5, 5, 3, 4, 5, 5};
  Mask m(4, 2);
  // Masking does not depend on the mask value: 0xFF here and 1 below both exclude an element.
  m.at(2, 2) = 0xFF;                          // the element holding 4
  m.at(3, 1) = m.at(4, 1) = m.at(3, 2) = m.at(4, 2) = 1;  // the whole second bin
  REGION_RECORD o{1, 1, 0, 0};
  MA_MRREBIN(true, in.dim, REGION_RECORD{1, 1, 4, 2}, in.data(), m.data(), 2, 2, false, out.dim, o, out.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  // The unmasked elements 1, 2 and 3 sum to 6 over three of four places, which scales to 6 * 4 / 3
  // = 8. The average below is 6 / 3 = 2. A bin with no unmasked element gives 0 rather than a
  // division by zero.
  EXPECT_FLOAT_EQ(out.v[0], 8.0f);
  EXPECT_EQ(out.v[1], 0.0f);
  MA_MRREBIN(true, in.dim, REGION_RECORD{1, 1, 4, 2}, in.data(), m.data(), 2, 2, true, out.dim, o, out.data(), status);
  EXPECT_FLOAT_EQ(out.v[0], 2.0f);
  // Without the mask flag the mask is not read.
  MA_MRREBIN(false, in.dim, REGION_RECORD{1, 1, 4, 2}, in.data(), m.data(), 2, 2, false, out.dim, o, out.data(),
             status);
  EXPECT_EQ(out.v, (std::vector<float>{10.0f, 20.0f}));
}

TEST_F(Rebin, MaskBinsTakeTheirLastElement) {
  Mask in(4, 2), out(2, 1, 7);
  in.at(1, 1) = 0xFF;  // first element of the first bin
  in.at(4, 2) = 0xFF;  // last element of the second bin
  REGION_RECORD o{1, 1, 0, 0};
  MA_L1REBIN(in.dim, REGION_RECORD{1, 1, 4, 2}, in.data(), 2, 2, out.dim, o, out.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  // The element with the highest x and y decides for its bin. The flag at (1, 1) is therefore
  // lost, while the one at (4, 2) is kept.
  EXPECT_EQ(out.v, (std::vector<uint8_t>{0, 0xFF}));
  ConsoleCapture cap;
  MA_L1REBIN(in.dim, REGION_RECORD{1, 1, 4, 2}, in.data(), 0, 2, out.dim, o, out.data(), status);
  EXPECT_EQ(cap.text(), "MA_L1REBIN: xnumbin =      0\n");
  EXPECT_EQ(status, 20017);
}

TEST_F(Rebin, ScaleByRealFactors) {
  // Scale 1.0 keeps each element in place, short by 1e-6 along each axis.
  Image a(3, 1), o1(3, 1);
  a.v = {10.0f, 20.0f, 30.0f};
  REGION_RECORD o{1, 1, 0, 0};
  MA_RSCALE(a.dim, REGION_RECORD{1, 1, 3, 1}, a.data(), 1.0f, 1.0f, 0.0f, 0.0f, o1.dim, o, o1.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  // The loss applies once per axis, so 20 becomes about 19.99996. The tolerance of 4e-6 is ten
  // times smaller than that loss, so a result of exactly 20 would fail.
  EXPECT_NEAR(o1.v[1], 20.0 * (1.0 - 1e-6) * (1.0 - 1e-6), 4e-6);
  EXPECT_NE(o1.v[1], 20.0f);
  // Halving a row 1, 2, 3, 4.
  Image r(4, 1), o2(4, 1, -1.0f);
  r.v = {1, 2, 3, 4};
  o = REGION_RECORD{1, 1, 0, 0};
  MA_RSCALE(r.dim, REGION_RECORD{1, 1, 4, 1}, r.data(), 0.5f, 1.0f, 0.0f, 0.0f, o2.dim, o, o2.data(), status);
  EXPECT_EQ(o.x_end, 2);
  // Scaling keeps the total rather than the level: 1 + 2 = 3 and 3 + 4 = 7.
  EXPECT_NEAR(o2.v[0], 3.0f, 1e-4);
  EXPECT_NEAR(o2.v[1], 7.0f, 1e-4);
  EXPECT_EQ(o2.v[2], -1.0f);
  // Doubling: half to element 1, half less 5e-7 to element 2.
  Image one(2, 1), o3(4, 1);
  one.v = {1.0f, 0.0f};
  o = REGION_RECORD{1, 1, 0, 0};
  MA_RSCALE(one.dim, REGION_RECORD{1, 1, 2, 1}, one.data(), 2.0f, 1.0f, 0.0f, 0.0f, o3.dim, o, o3.data(), status);
  EXPECT_EQ(o.x_end, 4);
  EXPECT_NEAR(o3.v[0], 0.5 * (1.0 - 1e-6), 1e-6);
  // The last factor is the loss along y, where the scale is 1.
  EXPECT_NEAR(o3.v[1], (0.5 - 0.5e-6) * (1.0 - 1e-6), 1e-6);
}

TEST_F(Rebin, ScaleAboutAReference) {
  // A position x maps to 50 + (x - 50) * 0.4, which takes the edges 0 and 100 to 30 and 70.
  Image in(100, 1, 1.0f), out(80, 1, -1.0f);
  REGION_RECORD o{1, 1, 0, 0};
  MA_RSCALE(in.dim, REGION_RECORD{1, 1, 100, 1}, in.data(), 0.4f, 1.0f, 50.0f, 0.0f, out.dim, o, out.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  // The image covers [30, 70]: the region ends with element 70.
  EXPECT_EQ(o.x_end, 70);
  // Element 30 covers 29 to 30, just before the image. It lies inside the output region, so it is
  // set to 0 and does not keep its -1.
  EXPECT_EQ(out.at(30, 1), 0.0f);
  // Each output element collects 1 / 0.4 = 2.5 input elements of value 1.
  EXPECT_NEAR(out.at(31, 1), 2.5f, 1e-3);
  EXPECT_NEAR(out.at(70, 1), 2.5f, 1e-3);
  EXPECT_EQ(out.at(71, 1), -1.0f);
}

// The output region ends with the element that holds the far edge of the
// region's image, and the image's whole intensity is in it.
TEST_F(Rebin, ScaleHoldsTheWholeImage) {
  struct Case {
    int32_t start, end;  // columns and rows of the input region
    float scale, reference;
    int32_t out_end;
  };
  // The expected end is reference + (end - reference) * scale, rounded up to a whole element. For
  // the last case, 4.5 + 4.5 * 0.4 = 6.3 gives 7, and for the one before it, 2 + 10 * 4 = 42
  // exactly, with no extra element.
  const Case cases[] = {
      {1, 100, 2.0f, 0.0f, 200},        {1, 8, 2.0f, 0.0f, 16},          {1, 8, 4.0f, 0.0f, 32},
      {1, 7, 1.0f / 0.3f, 0.0f, 24},    {1, 100, 0.4f, 0.0f, 40},        {1, 10, 1.0f / 1.5f, 0.0f, 7},
      {3, 10, 2.0f, 0.0f, 20},          {5, 12, 4.0f, 2.0f, 42},         {1, 9, 1.0f / 2.5f, 4.5f, 7},
  };
  for (const Case& c : cases) {
    const int32_t n = c.end;
    Image in(n, n);
    // An uneven pattern of values from 1 to 11, so that a lost or doubled row or column changes
    // the total.
    for (int32_t y = 1; y <= n; ++y)
      for (int32_t x = 1; x <= n; ++x) in.at(x, y) = static_cast<float>(1 + (3 * x + 7 * y) % 11);
    double total = 0.0;
    for (int32_t y = c.start; y <= c.end; ++y)
      for (int32_t x = c.start; x <= c.end; ++x) total += in.at(x, y);
    // Two spare rows and columns leave room to see a write past the expected end.
    Image out(c.out_end + 2, c.out_end + 2, -1.0f);
    REGION_RECORD o{1, 1, 0, 0};
    MA_RSCALE(in.dim, REGION_RECORD{c.start, c.start, c.end, c.end}, in.data(), c.scale, c.scale, c.reference,
              c.reference, out.dim, o, out.data(), status);
    ASSERT_EQ(status, STATUS_GOOD) << c.end << " at " << c.scale;
    EXPECT_EQ(o.x_end, c.out_end) << c.end << " at " << c.scale;
    EXPECT_EQ(o.y_end, c.out_end) << c.end << " at " << c.scale;
    double sum = 0.0;
    // The sum starts at element 1 even where the image starts later, so elements before the image
    // must have been set to 0 for the total to match.
    for (int32_t y = 1; y <= c.out_end; ++y)
      for (int32_t x = 1; x <= c.out_end; ++x) sum += out.at(x, y);
    EXPECT_NEAR(sum, total, 1e-5 * total) << c.end << " at " << c.scale;
    EXPECT_EQ(out.at(c.out_end + 1, 1), -1.0f);
  }
}

TEST_F(Rebin, ScaleLimits) {
  struct Case {
    float xs, ys, xr;
    int32_t expected;
  };
  // An expected value of 0 stands for STATUS_GOOD. A scale of exactly 10 is accepted and 10.0001
  // is not. A reference that is not a number is reported with the same code as a bad x scale.
  const Case cases[] = {{10.0f, 1.0f, 0.0f, 0},       {10.0001f, 1.0f, 0.0f, 20021}, {1.0f, 0.0f, 0.0f, 20022},
                        {NAN, 1.0f, 0.0f, 20021},      {1.0f, 1.0f, NAN, 20021},      {0.00001f, 1.0f, 0.0f, 0}};
  for (const Case& c : cases) {
    Image in(2, 2, 1.0f), out(30, 30);
    REGION_RECORD o{1, 1, 0, 0};
    IO_STATUS_RESET(status);
    MA_RSCALE(in.dim, REGION_RECORD{1, 1, 2, 2}, in.data(), c.xs, c.ys, c.xr, 0.0f, out.dim, o, out.data(), status);
    EXPECT_EQ(status, c.expected == 0 ? STATUS_GOOD : c.expected) << c.xs;
  }
}

TEST_F(Rebin, ScaleDropsDataMappedBelowTheFirstElement) {
  // Reference 10, scale 2: input element 4 covers [-4, -2) and reaches no
  // output element; element 6 covers [0, 2).
  Image in(6, 1, 1.0f), out(12, 1);
  REGION_RECORD o{1, 1, 0, 0};
  // The large value would show at once if data mapped below element 1 were folded into the first
  // elements.
  in.at(4, 1) = 1000.0f;
  MA_RSCALE(in.dim, REGION_RECORD{1, 1, 6, 1}, in.data(), 2.0f, 1.0f, 10.0f, 0.0f, out.dim, o, out.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NEAR(out.at(1, 1), 0.5f, 1e-5);
  EXPECT_NEAR(out.at(2, 1), 0.5f, 1e-5);
}

TEST_F(Rebin, RangeOfBlockMeans) {
  Image a(5, 4);
  for (int y = 1; y <= 4; ++y) {
    for (int x = 1; x <= 4; ++x) a.at(x, y) = static_cast<float>((y - 1) * 4 + x);
    // Column 5 holds the extremes, but blocks of 2 leave it over, so it counts with blocks of 1
    // and not with blocks of 2.
    a.at(5, y) = y % 2 ? 100.0f : -100.0f;
  }
  float lo = 0, hi = 0;
  MA_REBINMINMAX(a.dim, REGION_RECORD{1, 1, 5, 4}, a.data(), 2, 2, lo, hi, status);
  // The first block is (1 + 2 + 5 + 6) / 4 = 3.5 and the last is (11 + 12 + 15 + 16) / 4 = 13.5.
  EXPECT_EQ(lo, 3.5f);
  EXPECT_EQ(hi, 13.5f);
  MA_REBINMINMAX(a.dim, REGION_RECORD{1, 1, 5, 4}, a.data(), 1, 1, lo, hi, status);
  EXPECT_EQ(lo, -100.0f);
  EXPECT_EQ(hi, 100.0f);
  MA_REBINMIN(a.dim, REGION_RECORD{1, 1, 4, 4}, a.data(), 4, 4, lo, status);
  MA_REBINMAX(a.dim, REGION_RECORD{1, 1, 4, 4}, a.data(), 4, 4, hi, status);
  // A single block covers the 4 by 4 region, so both limits are its mean, 136 / 16.
  EXPECT_EQ(lo, 8.5f);
  EXPECT_EQ(hi, 8.5f);
  EXPECT_EQ(status, STATUS_GOOD);
  // A block wider than the region gives 20017 here, where MA_RREBIN gives 20005.
  MA_REBINMINMAX(a.dim, REGION_RECORD{1, 1, 5, 4}, a.data(), 6, 1, lo, hi, status);
  EXPECT_EQ(status, 20017);
  EXPECT_EQ(position(), "Subroutine MA_REBINMINMAX V0.2");
  IO_STATUS_RESET(status);
  MA_REBINMAX(a.dim, REGION_RECORD{1, 1, 5, 4}, a.data(), 1, 0, hi, status);
  EXPECT_EQ(status, 20018);
  // A rejected call leaves the caller's limit as it was.
  EXPECT_EQ(hi, 8.5f);
}

// The extreme block means against a direct reference, over rows whose
// lengths are not multiples of the block or of the vector width, with
// elements that are not numbers and infinities (a block holding one takes
// no part); a small region and one large enough to be shared out between
// threads.
TEST_F(Rebin, ExtremeMeansSkipValuesThatAreNotNumbers) {
  for (const auto& [nx, ny] : {std::pair<int32_t, int32_t>{37, 6}, {1103, 601}}) {
    Image a(nx, ny);
    for (int32_t y = 1; y <= ny; ++y)
      for (int32_t x = 1; x <= nx; ++x) a.at(x, y) = static_cast<float>((x * 37 + y * 11) % 23) - 9.5f;
    a.at(3, 2) = std::nanf("");
    a.at(30, 5) = std::nanf("");
    a.at(17, 4) = std::numeric_limits<float>::infinity();
    // The last element is the minimum for blocks of 1. Both widths leave a column over for blocks
    // of 2 and 3, so there it must not be counted.
    a.at(nx, ny) = -1.0e6f;
    for (int32_t bin : {1, 2, 3}) {
      SCOPED_TRACE(testing::Message() << nx << " x " << ny << ", bin " << bin);
      float want_lo = MA_HUGE, want_hi = -MA_HUGE;
      for (int32_t q = 0; q < ny / bin; ++q)
        for (int32_t p = 0; p < nx / bin; ++p) {
          float sum = 0.0f;
          // The ordinary values are small multiples of 0.5, so their sums are exact in whatever
          // order they are added, and the results can be compared for equality.
          for (int32_t r = 0; r < bin; ++r)
            for (int32_t k = 0; k < bin; ++k) sum += a.at(1 + p * bin + k, 1 + q * bin + r);
          const float mean = sum / static_cast<float>(bin * bin);
          // One infinity or value that is not a number makes the whole block's mean non-finite,
          // which drops the block.
          if (!std::isfinite(mean)) continue;
          if (mean < want_lo) want_lo = mean;
          if (mean > want_hi) want_hi = mean;
        }
      float lo = 0, hi = 0;
      MA_REBINMINMAX(a.dim, REGION_RECORD{1, 1, nx, ny}, a.data(), bin, bin, lo, hi, status);
      EXPECT_EQ(lo, want_lo);
      EXPECT_EQ(hi, want_hi);
    }
    // A region of nothing but values that are not numbers keeps the limits
    // at their starting values.
    Image n(nx, ny, std::nanf(""));
    float lo = 0, hi = 0;
    MA_REBINMINMAX(n.dim, REGION_RECORD{1, 1, nx, ny}, n.data(), 1, 1, lo, hi, status);
    EXPECT_EQ(lo, MA_HUGE);
    EXPECT_EQ(hi, -MA_HUGE);
  }
  EXPECT_EQ(status, STATUS_GOOD);
}

// Block means beyond 1.7e38, up to the largest of single precision, are
// found, also where a block's single-precision sum passes the largest value
// (blocks of elements near it); a block with an infinite element still
// takes no part.
TEST_F(Rebin, ExtremeMeansSpanTheWholeFloatRange) {
  const float largest = std::numeric_limits<float>::max();
  struct Case {
    const char* what;
    float base, peak;
    int32_t bin;
    float minimum, maximum;
  } cases[] = {
      {"flat 3E38", 3.0e38f, 3.0e38f, 1, 3.0e38f, 3.0e38f},
      {"flat 3E38 in blocks of 2", 3.0e38f, 3.0e38f, 2, 3.0e38f, 3.0e38f},
      {"3E38 with a block at the largest, in blocks of 3", 3.0e38f, largest, 3, 3.0e38f, largest},
      {"-3E38 with a block at 1, in blocks of 2", -3.0e38f, 1.0f, 2, -3.0e38f, 1.0f},
      {"2E38 beside its half, in blocks of 2", 1.0e38f, 2.0e38f, 2, 1.0e38f, 2.0e38f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image a(12, 6, c.base);
    // The peak fills exactly the first block, so its mean is the peak itself and not a mixture
    // with the base.
    for (int32_t y = 1; y <= c.bin; ++y)
      for (int32_t x = 1; x <= c.bin; ++x) a.at(x, y) = c.peak;
    // Both 12 and 6 divide by 1, 2 and 3, so this element falls in the last block for every block
    // size used and is never left over.
    a.at(12, 6) = std::numeric_limits<float>::infinity();
    float lo = 0, hi = 0, only_lo = 0, only_hi = 0;
    const REGION_RECORD all{1, 1, 12, 6};
    MA_REBINMINMAX(a.dim, all, a.data(), c.bin, c.bin, lo, hi, status);
    MA_REBINMIN(a.dim, all, a.data(), c.bin, c.bin, only_lo, status);
    MA_REBINMAX(a.dim, all, a.data(), c.bin, c.bin, only_hi, status);
    EXPECT_FLOAT_EQ(lo, c.minimum);
    EXPECT_FLOAT_EQ(hi, c.maximum);
    // The routines for a single limit must agree exactly with the combined one, overflowing sums
    // included.
    EXPECT_EQ(only_lo, lo);
    EXPECT_EQ(only_hi, hi);
  }
  EXPECT_EQ(status, STATUS_GOOD);
}

}  // namespace
}  // namespace talvo::test::rebin_test
