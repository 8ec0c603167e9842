// Re-binnings and box smoothing read a region without a bad pixel plainly
// and one with bad pixels through the carrier. Both give, bit for bit, the
// results pinned here: FNV-1a hashes of the output arrays' bits as the
// carrier code gives them for every region. A third image holds values too
// large to be read plainly, which must take the carrier's way too. Where a
// routine says that no output element can be bad, none is.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

#include "dialogue/records.h"
#include "dialogue/status.h"
#include "maths/arrays/bad_pixels.h"
#include "maths/arrays/box_smooth.h"
#include "maths/arrays/point_transform.h"
#include "maths/arrays/rebin.h"
#include "maths/arrays/region_frame.h"
#include "maths/arrays/rotate.h"
#include "maths/arrays/translate.h"
#include "support/fnv_hash.h"

namespace talvo::test::clean_region_paths_test {
namespace {

constexpr int32_t kN = 23;
const DIM_RECORD kDim{kN, kN};
const REGION_RECORD kRegion{2, 3, 21, 22};

enum Kind { CLEAN, BAD, HUGE };

// Values of both signs over several decades, zeros and negative zeros among
// them, so that the order of every sum shows in its rounding.
std::vector<float> input(Kind kind) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> mantissa(-1.0f, 1.0f);
  std::uniform_int_distribution<int> decade(-3, 4);
  std::vector<float> v(static_cast<std::size_t>(kN) * kN);
  for (float& f : v) f = mantissa(gen) * std::pow(10.0f, static_cast<float>(decade(gen)));
  v[40] = 0.0f;
  v[41] = -0.0f;
  auto at = [&](int32_t x, int32_t y) -> float& { return v[static_cast<std::size_t>(y - 1) * kN + (x - 1)]; };
  if (kind == BAD) {
    at(5, 7) = std::nanf("");
    at(12, 12) = INFINITY;
    at(20, 4) = -INFINITY;
    at(9, 18) = MA_DIVIDE_BY_ZERO;
  } else if (kind == HUGE) {
    at(6, 8) = 3.0e38f;
    at(7, 8) = 3.0e38f;
    at(15, 15) = -1.0e38f;
  }
  return v;
}

// A routine applied to the input, writing into an output array that starts
// as -7.0 everywhere; it returns whether the output may hold a bad element
// (true when the routine does not say).
using Apply = std::function<bool(const float*, std::vector<float>&, int32_t&)>;

float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

Apply transform(float degrees, float x_shift, float y_shift) {
  return [=](const float* in, std::vector<float>& out, int32_t& status) {
    return transform_region(kDim, kRegion, in, 11.0f, 12.0f, radians(degrees), x_shift, y_shift, 1.0f, 1.0f, kDim,
                            REGION_RECORD{1, 2, 22, 23}, out.data(), status);
  };
}

Apply sub_pixel_rotation(float degrees, int32_t x_subpixels = 1, int32_t y_subpixels = 1) {
  return [=](const float* in, std::vector<float>& out, int32_t& status) {
    MA_RROTATE(kDim, kRegion, in, 11.0f, 12.0f, radians(degrees), 0.5f, 0.0f, x_subpixels, y_subpixels, kDim,
               REGION_RECORD{1, 1, kN, kN}, out.data(), status);
    return true;
  };
}

Apply rebin(int32_t x_bin, int32_t y_bin, bool average) {
  return [=](const float* in, std::vector<float>& out, int32_t& status) {
    REGION_RECORD o{2, 1, 0, 0};
    return rebin_region(false, kDim, kRegion, in, nullptr, x_bin, y_bin, average, kDim, o, out.data(), status);
  };
}

Apply scale(float factor) {
  return [=](const float* in, std::vector<float>& out, int32_t& status) {
    REGION_RECORD o{1, 1, kN, kN};
    MA_RSCALE(kDim, kRegion, in, 1.0f / factor, 1.0f / factor, 0.0f, 0.0f, kDim, o, out.data(), status);
    return true;
  };
}

Apply box(int32_t wx, int32_t wy, bool average) {
  return [=](const float* in, std::vector<float>& out, int32_t& status) {
    MA_TOPHATCON(kDim, kRegion, in, wx, wy, average, kDim, out.data(), status);
    return true;
  };
}

TEST(CleanRegionPaths, EveryRoutineGivesThePinnedResultsWithAndWithoutBadPixels) {
  struct Case {
    const char* name;
    Apply apply;
    bool looks;
    uint64_t pinned[3];  // clean, bad, huge
  };
  const Case cases[] = {
      {"sub-pixel shift", transform(0.0f, 3.3f, -2.6f), true,
       {0x3739808c68589ef2ull, 0xc73a998e55fc3597ull, 0xe635219cafb54688ull}},
      {"sub-pixel shift in X only", transform(0.0f, 0.5f, 1.0f), true,
       {0xd63501a02116c7a0ull, 0x912b5d781fde941aull, 0x75ee18f99060ac11ull}},
      {"sub-pixel shift in Y only", transform(0.0f, -2.0f, 0.25f), true,
       {0x05057c318e215361ull, 0x784feb865422b462ull, 0x6802878b92809d0aull}},
      {"whole-pixel shift", transform(0.0f, 3.0f, -2.0f), true,
       {0xf63a93e734f12ec8ull, 0xac37a32a172a19caull, 0x1c77a9d3acd27dbaull}},
      {"rotation by triangles", transform(30.0f, 0.5f, 0.0f), false,
       {0xd74cf42e250cbb35ull, 0xd97302cba78f2cc4ull, 0x493c95ab6161d4efull}},
      {"quarter turn", transform(90.0f, 0.5f, 0.0f), false,
       {0x420ec748fbf2df9bull, 0x973974dfad9fff7aull, 0x4d9bfd8b0e238fdeull}},
      {"rotation by sub-pixels", sub_pixel_rotation(30.0f), false,
       {0xa7532cc287a304e5ull, 0xd3afbe271c94a191ull, 0x16889e614b7eeaf2ull}},
      {"rotation by 3 x 2 sub-pixels", sub_pixel_rotation(30.0f, 3, 2), false,
       {0x7b4516679736b541ull, 0x704b9a944ea8ad68ull, 0x1bb8e2f5e2e1162eull}},
      {"re-binning by 2", rebin(2, 2, false), true,
       {0xd6fe240243946dbeull, 0x6fb2eaf4cff67ae7ull, 0x961b0639050d5188ull}},
      {"re-binning by 1 x 3, averaged", rebin(1, 3, true), true,
       {0x4b40ea8fbcaf1b84ull, 0x436df91945744009ull, 0x2f1038b4fbd46efdull}},
      {"re-binning by 3 x 2", rebin(3, 2, false), true,
       {0x9a50be80f8aca8e5ull, 0x72026f04b2823559ull, 0xa8b7fa3af33013bfull}},
      {"scaling by 1.5", scale(1.5f), false,
       {0x31620e6e1cf742c8ull, 0x3c79215430e73cc8ull, 0xe5b97741e5a88830ull}},
      {"box 3 x 3, averaged", box(3, 3, true), false,
       {0x11dada343eec4dc9ull, 0xb528c7d308955ebdull, 0x11065bc7126df019ull}},
      {"box 4 x 5, summed", box(4, 5, false), false,
       {0xe5f371e1c6a4babaull, 0x12708523bd794f0aull, 0xa67fa21122b566fcull}},
      {"box 11 x 2, averaged", box(11, 2, true), false,
       {0x1156f7989730305aull, 0xcfc6e3ccaf2daf69ull, 0x5fed9b2973ed3df8ull}},
      {"box 20 x 1, averaged", box(20, 1, true), false,
       {0x856029e7123dfadeull, 0x562170240bfd3dbfull, 0x989f3393dda43c49ull}},
  };
  for (const Case& c : cases) {
    for (Kind kind : {CLEAN, BAD, HUGE}) {
      const std::vector<float> in = input(kind);
      std::vector<float> out(in.size(), -7.0f);
      int32_t status = STATUS_GOOD;
      const bool may_be_bad = c.apply(in.data(), out, status);
      ASSERT_EQ(status, STATUS_GOOD) << c.name;
      const uint64_t h = fnv(out);
      EXPECT_EQ(h, c.pinned[kind]) << c.name << " (" << kind << "): 0x" << std::hex << h;
      if (!may_be_bad) {
        for (float v : out) EXPECT_FALSE(bad_pixel(v)) << c.name;
      }
      // A translation and a re-binning by whole bins find a clean region.
      if (kind == CLEAN && c.looks) EXPECT_FALSE(may_be_bad) << c.name;
    }
  }
}

// Rows longer than the blocks and vectors that a plain reading takes at a
// time, with bad pixels in later blocks, at both ends and in the first and
// last rows: every output element that takes a share of a bad pixel is not
// finite, and every other one is, bit for bit, what the routine gives for the
// image without them.
TEST(CleanRegionPaths, WideRowsMarkExactlyTheOutputsOfTheirBadPixels) {
  constexpr int32_t kW = 300, kH = 8;
  const DIM_RECORD dim{kW, kH};
  const REGION_RECORD region{1, 1, kW, kH};
  auto at = [](int32_t x, int32_t y) {
    return static_cast<std::size_t>(y - 1) * kW + static_cast<std::size_t>(x - 1);
  };
  std::mt19937 gen(11);
  std::uniform_real_distribution<float> value(-50.0f, 50.0f);
  std::vector<float> clean(static_cast<std::size_t>(kW) * kH);
  for (float& f : clean) f = value(gen);
  std::vector<float> with_bad = clean;
  const std::pair<int32_t, int32_t> bad_at[] = {{1, 1}, {2, 4}, {77, 3}, {140, 2}, {201, 5}, {299, 7}, {300, 8}};
  // The marker, finite, is the one that a plain reading would let through.
  const float bad_values[] = {MA_DIVIDE_BY_ZERO, std::nanf(""), MA_DIVIDE_BY_ZERO, INFINITY,
                              MA_DIVIDE_BY_ZERO, -INFINITY,      MA_DIVIDE_BY_ZERO};
  for (std::size_t k = 0; k < std::size(bad_at); ++k) with_bad[at(bad_at[k].first, bad_at[k].second)] = bad_values[k];
  auto bad_input = [&](int64_t x, int64_t y) {
    return x >= 1 && x <= kW && y >= 1 && y <= kH &&
           bad_pixel(with_bad[at(static_cast<int32_t>(x), static_cast<int32_t>(y))]);
  };

  using Run = std::function<bool(const float*, std::vector<float>&, int32_t&)>;
  using TakesBad = std::function<bool(int64_t, int64_t)>;
  auto rebin_by = [&](int32_t bx, int32_t by) {
    return std::pair<Run, TakesBad>{
        [=](const float* in, std::vector<float>& out, int32_t& status) {
          REGION_RECORD o{1, 1, 0, 0};
          return rebin_region(false, dim, region, in, nullptr, bx, by, false, dim, o, out.data(), status);
        },
        [=](int64_t xo, int64_t yo) {
          if (xo > kW / bx || yo > kH / by) return false;
          for (int64_t y = (yo - 1) * by + 1; y <= yo * by; ++y)
            for (int64_t x = (xo - 1) * bx + 1; x <= xo * bx; ++x)
              if (bad_input(x, y)) return true;
          return false;
        }};
  };
  // Shifts whose fractions are not 0: each output element takes a share of
  // each of its four sources.
  auto shift_by = [&](float sx, float sy) {
    const int64_t ix = static_cast<int64_t>(std::floor(sx)), iy = static_cast<int64_t>(std::floor(sy));
    return std::pair<Run, TakesBad>{
        [=](const float* in, std::vector<float>& out, int32_t& status) {
          return translate_region(dim, region, in, sx, sy, 1.0f, 1.0f, dim, region, out.data(), status);
        },
        [=](int64_t xo, int64_t yo) {
          return bad_input(xo - ix - 1, yo - iy - 1) || bad_input(xo - ix, yo - iy - 1) ||
                 bad_input(xo - ix - 1, yo - iy) || bad_input(xo - ix, yo - iy);
        }};
  };
  const std::pair<const char*, std::pair<Run, TakesBad>> cases[] = {
      {"re-binning by 2", rebin_by(2, 2)},
      {"re-binning by 3 x 2", rebin_by(3, 2)},
      {"re-binning by 1 x 3", rebin_by(1, 3)},
      {"shift by (3.3, -2.6)", shift_by(3.3f, -2.6f)},
      {"shift by (-2.5, 0.75)", shift_by(-2.5f, 0.75f)},
  };
  for (const auto& [name, routine] : cases) {
    const auto& [run, takes_bad] = routine;
    std::vector<float> plain(clean.size(), -7.0f), marked(clean.size(), -7.0f);
    int32_t status = STATUS_GOOD;
    EXPECT_FALSE(run(clean.data(), plain, status)) << name;
    EXPECT_TRUE(run(with_bad.data(), marked, status)) << name;
    ASSERT_EQ(status, STATUS_GOOD) << name;
    int64_t taking = 0;
    for (int32_t y = 1; y <= kH; ++y)
      for (int32_t x = 1; x <= kW; ++x) {
        const float v = marked[at(x, y)];
        if (takes_bad(x, y)) {
          ++taking;
          EXPECT_FALSE(std::isfinite(v)) << name << " at " << x << ", " << y;
        } else {
          EXPECT_EQ(std::bit_cast<uint32_t>(v), std::bit_cast<uint32_t>(plain[at(x, y)]))
              << name << " at " << x << ", " << y;
        }
      }
    EXPECT_GT(taking, 0) << name;
  }
}

// Values well below the carrier's size whose bin sums overflow: the
// re-binning cannot say that its output holds no bad element.
TEST(CleanRegionPaths, BinSumsThatOverflowAreLookedAt) {
  const DIM_RECORD dim{8, 4};
  const std::vector<float> in(32, 0.3f * kCarrierSize);
  std::vector<float> out(32, 0.0f);
  int32_t status = STATUS_GOOD;
  REGION_RECORD o{1, 1, 0, 0};
  EXPECT_TRUE(rebin_region(false, dim, REGION_RECORD{1, 1, 8, 4}, in.data(), nullptr, 4, 4, false, dim, o,
                           out.data(), status));
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(std::isinf(out[0]));
}

// The copy of a whole-pixel shift, whose output row starts at any address
// (its values up to a 32-byte boundary are copied apart from the rest):
// every value copied to the bit, nothing written beyond, and a value that
// needs the carrier found wherever it lies.
TEST(CleanRegionPaths, TheCheckedCopyFindsAValueNeedingTheCarrierWhereverItLies) {
  const float needing[] = {MA_DIVIDE_BY_ZERO, std::nanf(""), -INFINITY, -kCarrierSize};
  std::vector<float> in(41);
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<float>(i) * 1.5f - 20.0f;
  alignas(64) std::array<float, 64> out{};
  auto copied_exactly = [&](int64_t offset, int64_t n) {
    for (int64_t i = 0; i < static_cast<int64_t>(out.size()); ++i) {
      const bool inside = i >= offset && i < offset + n;
      const float want = inside ? in[static_cast<std::size_t>(i - offset)] : -7.0f;
      if (std::bit_cast<uint32_t>(out[static_cast<std::size_t>(i)]) != std::bit_cast<uint32_t>(want)) return false;
    }
    return true;
  };
  for (const int64_t n : {0, 1, 7, 8, 9, 17, 31, 41})
    for (int64_t offset = 0; offset < 9; ++offset) {
      out.fill(-7.0f);
      EXPECT_FALSE(copy_carrier_needed(out.data() + offset, in.data(), n)) << n << " values at " << offset;
      EXPECT_TRUE(copied_exactly(offset, n)) << n << " values at " << offset;
      for (int64_t at = 0; at < n; ++at)
        for (const float value : needing) {
          const float kept = in[static_cast<std::size_t>(at)];
          in[static_cast<std::size_t>(at)] = value;
          out.fill(-7.0f);
          EXPECT_TRUE(copy_carrier_needed(out.data() + offset, in.data(), n))
              << n << " values at " << offset << ", " << value << " at " << at;
          EXPECT_TRUE(copied_exactly(offset, n)) << n << " values at " << offset << ", " << value << " at " << at;
          in[static_cast<std::size_t>(at)] = kept;
        }
    }
}

}  // namespace
}  // namespace talvo::test::clean_region_paths_test
